#include "OutputFile.h"

#include "OutputRule.h"

namespace velmora::cli {

namespace {

const char* KindName(OutputKind kind) {
  switch (kind) {
    case OutputKind::Csv:
      return "a CSV table";
    case OutputKind::Pdf:
      return "a PDF document";
    case OutputKind::Html:
      return "an HTML page";
    case OutputKind::Svg:
      return "an SVG image";
    case OutputKind::Png:
      return "a PNG image";
    case OutputKind::Design:
      return "a design file";
  }
  return "";
}

}  // namespace

std::optional<std::string> OutputFileRefusal(const std::string& file, OutputKind kind, const std::string& database) {
  const auto problem = OutputFileProblem(file, kind, database);
  if (!problem) return std::nullopt;
  const std::string quoted = "\"" + file + "\"";
  switch (problem->refusal) {
    case OutputRefusal::WrongExtension:
      return quoted + " does not end in " + std::string(OutputExtension(kind));
    case OutputRefusal::Database:
      return quoted + " is the core database; choose another file";
    case OutputRefusal::Unreadable:
      return quoted + " is there but cannot be read to see what it holds (" + problem->reason +
             "); choose another file";
    case OutputRefusal::OtherKind:
      break;
  }
  const std::string name = KindName(kind);
  return quoted + " is there and is not " + name + "; only " + name +
         " is replaced: choose another file, or remove it first";
}

}  // namespace velmora::cli
