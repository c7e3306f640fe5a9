#pragma once
// The main window's own words, for every face that shows the window: its
// message boxes about the core database, the design and settings files and
// the help text, the tooltips of its controls, and the small decisions about
// its core list that need no window. Windows-1251.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ControlIds.h"
#include "Cp1251.h"
#include "DatabaseChecks.h"
#include "Messages.h"
#include "SystemError.h"

namespace velmora {

// The caption of the window's message boxes.
inline constexpr std::string_view kAttentionCaption = "Внимание!"_w;

// What was not done, as the database messages begin.
inline constexpr std::string_view kCoreNotAdded = "Сердечник не добавлен"_w;
inline constexpr std::string_view kCoreNotRemoved = "Сердечник не удален"_w;

inline constexpr std::string_view kMissingDatabaseText =
    "В папке с программой отсутствует файл базы данных сердечников!"_w;
inline constexpr std::string_view kRemoveQuestion = "Вы уверены в удалении этого сердечника из базы?"_w;

// Why an entry was refused, as the window says it.
std::string_view EntryRefusalText(EntryRefusal refusal);

// `notDone` ("Сердечник не добавлен") and why the database file is not
// rewritten.
std::string DatabaseGuardText(DatabaseGuard guard, std::string_view notDone);

// The name was taken: in the list the window showed, or meanwhile in the file.
std::string NameTakenText(std::string_view taken);
std::string NameTakenMeanwhileText(std::string_view taken);
// The core to remove had already gone from the file.
std::string AlreadyRemovedText(std::string_view name);

// A core to add, checked before the database is: its name and its five ring
// texts (ctl::kOD..kLe) in `texts`, and `refusal`, what CoreDatabase's
// CheckEntry says of them. The message and the control to take the user to
// (`nameControl` for the name), or nullopt when it may be added.
std::optional<std::pair<std::string, int>> RefuseCoreToAdd(std::string_view name, const ControlTexts& texts,
                                                           EntryRefusal refusal, int nameControl);

// The item a list shows after the core `name` at `removedIndex` was removed:
// the same core when the list still has it, else the one that took its
// place, or the new last one; -1 when the list is empty.
int ItemAfterRemoval(std::span<const std::string> items, std::string_view name, int removedIndex);

// "Не удалось записать файл "<name>"", with the system's reason when it gave one.
std::string WriteFailureText(std::string_view name, SystemErrorKind kind, std::string_view systemText);
// A value that a design or settings file cannot hold.
std::string UnwritableValueText(std::string_view name, std::string_view key);
// The files that exist but were not read.
std::string NotRegularFileText(std::string_view name);
std::string UnreadableFileText(std::string_view name, SystemErrorKind kind, std::string_view systemText);
std::string TooLargeFileText(std::string_view name, std::uintmax_t limit);
// A save over a file that holds another design.
std::string ReplaceDesignQuestion(std::string_view name);

// The help text, read afresh at every opening; a help text is a few
// kilobytes, and a larger file is refused, not read.
inline constexpr std::string_view kHelpFileName = "ReadMe.txt";
inline constexpr std::uintmax_t kHelpSizeLimit = 16 << 20;
// The help text could not be read: why, as the box says it.
Message HelpNotLoadedMessage(bool tooLarge, std::uintmax_t limit);

// The options window's button for the maker's AL tolerance (%), 0 for none.
std::string MakersToleranceText(double tolerance);

// The tooltips of the window's controls, by control number.
std::span<const std::pair<int, std::string_view>> ControlToolTips();

}  // namespace velmora
