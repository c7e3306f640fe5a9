#pragma once
// What an output may replace: a file of the kind it writes, or an empty one,
// never the core database nor anything else that a mistyped name or a link
// would put in its place. The window and velmora-calc ask the same rule.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "OutputKind.h"

namespace velmora {

struct OutputProblem {
  OutputRefusal refusal;
  std::string reason;  // Unreadable: the system's description, UTF-8
};

// The extension a name of `kind` ends in (".csv", ".pdf", ".html", ".svg",
// ".png"; any case), or "" for a design, whose name may hold ".sav" anywhere.
std::string_view OutputExtension(OutputKind kind);

// Why `file` must not be written as `kind`, or nullopt. What a link leads to
// is what is judged. A FIFO, a device, a folder and the file behind the
// standard output or error are not read: how they are written, or why not, is
// the writer's concern. Otherwise the name must end in the kind's extension,
// the file must not be `database` (by identity, whatever the names), and a
// regular file already there must be empty or begin as a file of its kind
// does, after a byte order mark and white space where the kind is text:
// - CSV: "core,material," — the header of the table velmora-calc's sweep and
//   the adviser write; a CSV of another program is not theirs to replace;
// - PDF: "%PDF-";
// - HTML: "<!DOCTYPE html" or "<html", in any case;
// - SVG: "<?xml", "<svg" or "<!DOCTYPE svg";
// - PNG: the PNG signature;
// - design: "[INI_DATA]".
// Whether `bytes` begin as a file of `kind` does, by the starts above.
bool BeginsAsKind(std::string_view bytes, OutputKind kind);

std::optional<OutputProblem> OutputFileProblem(const std::filesystem::path& file, OutputKind kind,
                                               const std::filesystem::path& database);

}  // namespace velmora
