// The core search over the shipped database: 52 rings × 14 materials × 1 to 3
// rings, on one thread, on every hardware thread and on the threads the
// search starts itself, one per CPU the process may use (run under taskset,
// the last two differ), and the whole command
// in-process (database read, sweep, ranking and table); the design space over
// 19 frequencies and 11 ripples as well, in-process and as a whole
// velmora-calc process, ranked or with only its Pareto front; and the whole
// command on a generated database of 200,000 rings with one material and one
// ring, where a lookup that rescans the text for each core would be
// quadratic, and with every material; and one design on that database, by a
// core name it holds and by one it lacks.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "Cli.h"
#include "CoreDatabase.h"
#include "FileStore.h"
#include "LargeDatabase.h"
#include "Presentation.h"
#include "Search.h"
#include "SweepRun.h"
#include "UsableCpus.h"

namespace velmora {
namespace {

// The starting design on every core of the shipped database, every material
// and stacks of 1 to 3 rings.
SearchPlan ShippedPlan() {
  CoreDatabase db;
  db.SetText(ReadWholeFile(VELMORA_SHIPPED_DB).value_or(""));
  SearchPlan plan;
  DesignInputs inputs;
  plan.design = ConvertInputs(inputs);
  plan.cores = api::SweepCores(db);
  plan.materials = MaterialsMatching({});
  plan.maxRings = 3;
  return plan;
}

// Searches and ranks the plan on state.range(0) threads (0: as many as the
// search starts by itself).
void SearchAndRank(benchmark::State& state, const SearchPlan& plan) {
  const auto threads = static_cast<unsigned>(state.range(0));
  state.counters["threads"] = threads == 0 ? UsableCpuCount() : threads;
  for (auto _ : state) {
    auto outcome = RunSearch(plan, threads);
    RankRows(outcome.rows, RankBy::Ptot);
    benchmark::DoNotOptimize(outcome.rows.data());
  }
  state.counters["designs"] = static_cast<double>(plan.Designs());
  state.counters["per_design"] = benchmark::Counter(
      static_cast<double>(plan.Designs()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SweepShippedDatabase(benchmark::State& state) {
  SearchAndRank(state, ShippedPlan());
}
BENCHMARK(BM_SweepShippedDatabase)
    ->Arg(1)
    ->Arg(static_cast<long>(std::max(1u, std::thread::hardware_concurrency())))
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The shipped database × 19 frequencies (50–500 kHz) × 11 ripples (10–60 %):
// 456,456 designs.
void BM_SweepDesignSpace(benchmark::State& state) {
  auto plan = ShippedPlan();
  plan.frequency = SearchRange{50, 500, 25};
  plan.ripple = SearchRange{10, 60, 5};
  SearchAndRank(state, plan);
}
BENCHMARK(BM_SweepDesignSpace)
    ->Arg(1)
    ->Arg(static_cast<long>(std::max(1u, std::thread::hardware_concurrency())))
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

void BM_SweepCommand(benchmark::State& state) {
  NullBuffer null;
  std::ostream out(&null);
  for (auto _ : state) benchmark::DoNotOptimize(cli::RunCalc({"--sweep", "--db", VELMORA_SHIPPED_DB}, out, out));
}
BENCHMARK(BM_SweepCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The design space's command line, ranked whole or, with `pareto`, only its
// Pareto front.
std::vector<std::string> DesignSpace(bool pareto) {
  std::vector<std::string> args = {"--sweep", "--db", VELMORA_SHIPPED_DB, "--freq", "50:500:25", "--ripple", "10:60:5"};
  if (pareto) args.push_back("--pareto");
  return args;
}

void BM_SweepDesignSpaceCommand(benchmark::State& state, bool pareto) {
  const std::vector<std::string> args = DesignSpace(pareto);
  NullBuffer null;
  std::ostream out(&null);
  for (auto _ : state) benchmark::DoNotOptimize(cli::RunCalc(args, out, out));
}
BENCHMARK_CAPTURE(BM_SweepDesignSpaceCommand, ranked, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SweepDesignSpaceCommand, pareto, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// The design space as the user runs it: a whole velmora-calc process, from
// its start to its exit, its output thrown away.
void BM_SweepDesignSpaceProcess(benchmark::State& state, bool pareto) {
  std::vector<std::string> args = {VELMORA_CALC};
  const std::vector<std::string> space = DesignSpace(pareto);
  args.insert(args.end(), space.begin(), space.end());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("velmora-calc did not run to a ranking");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK_CAPTURE(BM_SweepDesignSpaceProcess, ranked, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SweepDesignSpaceProcess, pareto, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// 200,000 rings of assorted sizes from 10 to 60 mm across, in a file of its
// own for the life of the program.
class LargeDatabase {
 public:
  static constexpr int kCores = 200000;

  LargeDatabase() {
    const std::string text = bench::LargeDatabaseText(kCores, false);
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) ::close(fd);
    file_ = pattern;
    if (WriteWholeFile(file_, text)) file_.clear();
  }
  ~LargeDatabase() {
    if (!file_.empty()) std::filesystem::remove(file_);
  }
  LargeDatabase(const LargeDatabase&) = delete;
  LargeDatabase& operator=(const LargeDatabase&) = delete;

  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

// velmora-calc with `args` and --db the generated database, one database for
// every benchmark that needs it.
void RunOnLargeDatabase(benchmark::State& state, std::vector<std::string> args) {
  static const LargeDatabase db;
  if (db.File().empty()) {
    state.SkipWithError("cannot write the generated database");
    return;
  }
  args.push_back("--db");
  args.push_back(db.File().string());
  NullBuffer null;
  std::ostream out(&null);
  for (auto _ : state) benchmark::DoNotOptimize(cli::RunCalc(args, out, out));
}

void BM_SweepCommandLargeDatabase(benchmark::State& state) {
  RunOnLargeDatabase(state, {"--sweep", "--materials", "-26", "--max-rings", "1"});
  state.counters["cores"] = LargeDatabase::kCores;
}
BENCHMARK(BM_SweepCommandLargeDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain sweep on it: every material and 1 to 3 rings, 8,400,000 designs,
// of which only the head of the ranking is kept.
void BM_SweepCommandLargeDatabaseAllMaterials(benchmark::State& state) {
  RunOnLargeDatabase(state, {"--sweep"});
  state.counters["designs"] = LargeDatabase::kCores * 14 * 3;
}
BENCHMARK(BM_SweepCommandLargeDatabaseAllMaterials)->Unit(benchmark::kMillisecond)->UseRealTime();

// One design on the generated database: a --core that names a ring, and one
// that names none and is refused with the nearest names, which are looked for
// in the same one pass over the listing.
void BM_CoreCommandLargeDatabase(benchmark::State& state, const char* core) {
  RunOnLargeDatabase(state, {"--core", core});
  state.counters["cores"] = LargeDatabase::kCores;
}
BENCHMARK_CAPTURE(BM_CoreCommandLargeDatabase, named, "R123456")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CoreCommandLargeDatabase, unknown, "Q1234567")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora
