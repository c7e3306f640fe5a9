#include "Cli.h"

#include <ostream>

#include "JsonReport.h"
#include "Options.h"
#include "Session.h"
#include "TextReport.h"

namespace velmora::cli {

int RunCalc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, out, err);
  if (const int* exit = std::get_if<int>(&parsed)) return *exit;
  const auto& options = std::get<Options>(parsed);

  auto prepared = PrepareRun(options);
  if (const auto* problem = std::get_if<std::string>(&prepared)) {
    err << "velmora-calc: " << *problem << '\n';
    return kExitUsage;
  }
  auto& run = std::get<DesignRun>(prepared);
  const Outcome outcome = Execute(run);
  out << (options.json ? WriteJson(JsonReport(run)) : TextReport(run));
  out.flush();
  return outcome == Outcome::Completed ? kExitCompleted : kExitStopped;
}

}  // namespace velmora::cli
