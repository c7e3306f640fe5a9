// "run": one calculation as velmora-calc --set ... [--core ...] [--rings ...]
// --json makes it, its object written by the same code.

#include "Command.h"
#include "ContractRequest.h"
#include "JsonReport.h"

namespace velmora::web {

namespace {

void Run(const Json& request, Json& reply) {
  api::RunRequest run;
  if (auto problem = ReadRunRequest(request, false, run)) return Fail(reply, *problem);
  auto prepared = api::PrepareRun(run);
  if (const auto* problem = std::get_if<std::string>(&prepared)) return Fail(reply, *problem);
  auto& design = std::get<api::DesignRun>(prepared);
  api::Execute(design);
  reply["json"] = api::JsonReport(design);
}

const CommandRegistration registration("run", Run);

}  // namespace

}  // namespace velmora::web
