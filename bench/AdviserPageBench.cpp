// The adviser's search as the page runs it, natively: the module's
// adviserSearch command on the shipped database, on one thread, with its
// reply written as JSON. The browser's figure for the same command comes from
// tests/web/browser/adviser-bench.mjs; together they give the page's factor.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Command.h"
#include "ModuleFiles.h"

namespace velmora {
namespace {

void BM_AdviserSearchCommand(benchmark::State& state) {
  std::ifstream file(VELMORA_SHIPPED_DB, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  web::Json request = {{"command", "adviserSearch"}};
  request["design"] = web::Json::array({web::Json::array({"core", "T106"})});
  request["files"] = {{"BaseRingCores.txt", web::EncodeBase64(bytes.str())}};
  // The store takes the database once, as with the page's first call.
  const web::Json first = web::Json::parse(web::HandleRequest(request.dump()));
  if (first["ok"] != true || !first.contains("rows")) return state.SkipWithError("the search failed");
  state.counters["rows"] = static_cast<double>(first["rows"].size());
  request.erase("files");
  const std::string text = request.dump();
  for (auto _ : state) benchmark::DoNotOptimize(web::HandleRequest(text));
}
BENCHMARK(BM_AdviserSearchCommand)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace velmora
