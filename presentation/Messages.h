#pragma once
// Every message box text a calculation can show, those of the files the
// window writes, the words of the file messages that name a system error or
// the core database's lock, and the notice of a core database in the wrong
// encoding; Windows-1251.

#include <optional>
#include <string>
#include <string_view>

#include "Calculation.h"
#include "Encoding.h"
#include "OutputKind.h"
#include "SystemError.h"

namespace velmora {

// A message box: its caption and its text.
struct Message {
  std::string caption;
  std::string text;
};

// Why a design's figures are not drawn: its run stopped before the turns were
// found.
Message FiguresNotDrawnMessage();

// The message of a calculation that stopped; a refusal names `field`, an
// option out of range its label, key and range.
Message StopMessage(Stop stop, InputField field);

// The notice of iron powder at a winding temperature where it ages (the
// text of AgingWarning), or nothing. The run does not show it itself: the
// warning is in the temperature row's tooltip.
std::optional<Message> AgingNotice(const DesignResults& results);

// The notice that the desired wire diameter (mm) was replaced by the standard
// one.
Message DiameterReplacedMessage(double desired, double standard);

// Why the file `name` was not written as `kind` (both Windows-1251);
// `reason` is the system's, for an unreadable file.
Message OutputRefusedMessage(std::string_view name, OutputKind kind, OutputRefusal refusal,
                             std::string_view reason = {});

// A design name that is no bare name of the current folder.
Message NotABareDesignNameMessage(std::string_view name);

// A system error in the user's words, with the system's own text (Windows-1251)
// as a detail: "нет места на диске (No space left on device)". An error of no
// known kind is told by the system's text alone.
std::string SystemReasonText(SystemErrorKind kind, std::string_view systemText);

// Why the lock file `lockName` could not be used, and what to do about it,
// as a clause after "Сердечник не добавлен: ". `systemText` is the system's
// text (Windows-1251), empty when the problem has none.
std::string LockFileProblemText(LockFileProblem problem, std::string_view lockName, SystemErrorKind kind,
                                std::string_view systemText);

// Another program kept writing the core database `fileName` while it was
// read back: why a change was not made, as a clause after "Сердечник не
// добавлен: ", and what the window says when it lists the cores of such a
// read.
std::string BeingWrittenText(std::string_view fileName);
std::string IncompleteDatabaseText(std::string_view fileName);

// The notice that the core database `fileName` (Windows-1251) is UTF-8 or
// UTF-16 text: its cores are not listed, the file is left as it is, and how
// to mend it.
Message NotCp1251DatabaseMessage(std::string_view fileName, UnicodeForm form);

}  // namespace velmora
