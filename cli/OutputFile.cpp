/*
 * Turns storage's verdict on an output file into one line for stderr. OutputFileProblem decides
 * whether the file may be written as the given kind, and each refusal names the file in quotes.
 */
#include "OutputFile.h"

#include "FileStore.h"
#include "OutputRule.h"

namespace velmora::cli {

namespace {

// In the order of OutputKind.
constexpr const char* kKindNames[] = {"a CSV table",  "a PDF document", "an HTML page",
                                      "an SVG image", "a PNG image",    "a design file"};

}  // namespace

std::optional<std::string> OutputFileRefusal(const std::string& file, OutputKind kind, const std::string& database) {
  const auto problem = OutputFileProblem(PathFromUtf8(file), kind, PathFromUtf8(database));
  if (!problem) return std::nullopt;
  const std::string quoted = "\"" + file + "\"";
  // WrongExtension, Database and Unreadable return from inside the switch; OtherKind falls through
  // to the wording below.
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
  // The kind's value indexes kKindNames, so the array must keep OutputKind's order.
  const std::string name = kKindNames[static_cast<int>(kind)];
  return quoted + " is there and is not " + name + "; only " + name +
         " is replaced: choose another file, or remove it first";
}

}  // namespace velmora::cli
