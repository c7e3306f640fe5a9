#pragma once
// Design files ("*.sav") and the settings file: "[INI_DATA]" and seventeen
// key lines "key\t= value\r\n", Windows-1251; the last, "rings", came later
// and a file without it holds one ring. After them the calculation options,
// each only when it differs from its default, so that a design without
// options is written as before and a file without them reads as the defaults.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DesignInputs.h"
#include "FileStore.h"

namespace velmora {

inline constexpr std::string_view kSettingsFileName = "Velmora.ini";

// The largest design or settings file that is read, in bytes (1 MiB): one the
// program writes holds a few hundred bytes.
inline constexpr std::uintmax_t kDesignFileSizeLimit = 1 << 20;

// The bytes of a design file for these inputs. The stack is written as
// StoredRings makes it.
std::string ComposeDesignFile(const DesignInputs& inputs);

// The key lines of that file, key and value text in file order.
std::vector<std::pair<std::string_view, std::string>> DesignFileLines(const DesignInputs& inputs);

// Stores the values of a design file text into `inputs`. Missing keys give
// empty texts, 0 switches and one ring, and the options' defaults: an option
// key without a value reads as its default text too, a switch as 1 when its
// leading whole number is not 0 and as 0 otherwise (a damaged "yes" is off),
// and the texts ALtol, Ta and tsw as they are, for the calculation to read
// and to refuse when out of range or without a number. The "core" value is
// the name of the core to select. Each key is found only at the start of a
// line of the section "[INI_DATA]" (see GetKeyValue), which runs to the next
// line that begins with "[", so every file ComposeDesignFile makes reads back
// whole, whatever its texts hold.
void ParseDesignFile(std::string_view text, DesignInputs& inputs);

// The keys of the lines every design file holds, in file order; keys that
// differ only in case ("rds", "Rds") are different keys.
std::span<const std::string_view> DesignFileKeys();

// The keys of the calculation options, in file order after those: ALtol, Ta,
// acloss, lossfit, tsw.
std::span<const std::string_view> OptionKeys();

// The option lines a design file holds for `inputs`, key and value text in
// file order: a text that is neither empty nor the default ("8", "40",
// "0.5"), a switch that is on as "1". Empty at the defaults.
std::vector<std::pair<std::string_view, std::string>> StoredOptions(const DesignInputs& inputs);

// Stores `value` under `key` as a key line "key = value" of a design file
// would: it ends at its first control byte and loses its outer spaces, a
// switch takes its leading whole number, the stack goes through StoredRings.
// False, with `inputs` unchanged, when no design-file or option key is `key`.
bool SetDesignValue(std::string_view key, std::string_view value, DesignInputs& inputs);

// The stack field's text as a design file stores it: its leading whole
// number, or "1" when there is none or it is below one; a number too large
// for an int keeps its digits. What is read back is digits the field can
// show, and whatever the field can hold ("", "0", "007") calculates as
// before.
std::string StoredRings(std::string_view text);

// The key of the first text, in file order, that a design file cannot hold:
// a CR or LF would start a line of its own, and a NUL would end the file's
// text when it is read. Empty when every value can be written.
std::string_view UnwritableKey(const DesignInputs& inputs);

// A design that UnwritableKey refuses is a caller's error: WriteDesignFile
// then throws std::invalid_argument and writes nothing.
std::optional<WriteError> WriteDesignFile(const std::filesystem::path& file, const DesignInputs& inputs);

// The whole file up to its first NUL. False, with `inputs` unchanged and
// `error` (if given) saying why, when the file cannot be read, is no regular
// file, or is larger than kDesignFileSizeLimit.
bool ReadDesignFile(const std::filesystem::path& file, DesignInputs& inputs, ReadError* error = nullptr);

// A window takes a design it read: the core that the file names is the one
// to select (returned), and until it is selected the current core's name
// stays, so that the window's inputs keep naming the core it shows.
std::string AdoptReadDesign(DesignInputs& inputs, DesignInputs read);

// The proposed name of a design file (Windows-1251), e.g.
// "T106 -26  100кГц, 10,8В, 19Вх6,8А.sav". A control character (and 0x98,
// which Windows-1251 leaves unassigned) becomes "_".
std::string ComposeDesignFileName(std::string_view core, std::string_view mater, std::string_view F,
                                  std::string_view Umin, std::string_view U2, std::string_view I2);

}  // namespace velmora

namespace velmora {

// `stem` + `extension` (Windows-1251), the stem shortened at its end so that
// the name fits a folder's limit of 255 bytes as UTF-8 on disk.
std::string FittedFileName(std::string_view cp1251Stem, std::string_view extension);

// The name proposed for saving `inputs` (ComposeDesignFileName of its core,
// material, F, Umin, U2 and I2), shortened to a name the file system takes,
// whatever the length of the core's.
std::string ProposedDesignFileName(const DesignInputs& inputs);

// Whether a file name (UTF-8, as a folder or the page's store holds it) is
// one the open dialog lists: it ends in ".sav", any case, and Windows-1251
// can write it. Its Windows-1251 form, or nullopt.
std::optional<std::string> ListedDesignFileName(std::string_view utf8Name);

// Whether a design name names a file of the current folder: no "/", no "\"
// (a folder's on Windows), and neither "." nor "..".
bool IsBareName(std::string_view cp1251Name);

// Whether `file` holds a design other than `inputs`: the proposed name
// leaves the stack out, so a variant of a saved design takes its name. A
// file of another kind, or one that cannot be read, holds none: it is the
// output rule's to refuse.
bool HoldsAnotherDesign(const std::filesystem::path& file, const DesignInputs& inputs);

}  // namespace velmora
