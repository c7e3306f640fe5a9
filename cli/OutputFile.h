#pragma once
// What --plot and --report may replace: a file of the kind they write, named
// for it, never a design, a database or anything else that a mistyped option
// would put in its place.

#include <optional>
#include <string>

namespace velmora::cli {

enum class OutputKind { Svg, Pdf, Html };

// Why `file` must not be written as `kind`, or nullopt. A name must end in
// the kind's extension (".svg", ".pdf", ".html", in any case), and a regular
// file already there must be empty or begin as a file of that kind does: an
// SVG with "<?xml", "<svg" or "<!DOCTYPE svg", HTML with "<!DOCTYPE html" or
// "<html" in any case (each after an optional byte order mark and white
// space), a PDF with "%PDF-". A FIFO, a device, a folder and the file behind
// the standard output or error take any name and are not read: how they are
// written, or why not, is the writer's concern.
std::optional<std::string> OutputFileProblem(const std::string& file, OutputKind kind);

}  // namespace velmora::cli
