// The main window on a generated database of 200,000 cores in random order,
// offscreen: its start (the database read, the core list filled and the
// first core calculated), and a core added and deleted through its commands,
// each with the rewrite of the file and the list filled again.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "FileStore.h"
#include "MessageBoxes.h"
#include "RandomOrderDatabase.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {
namespace {

constexpr int kCores = 200000;

// The current folder, with the generated database, while it lives.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ready_ = !WriteWholeFile(CoreDatabase::kFileName, bench::RandomOrderDatabase(kCores));
  }
  ~BenchFolder() {
    std::error_code ignored;
    if (folder_.empty()) return;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  bool Ready() const { return ready_; }

 private:
  std::filesystem::path folder_, previous_;
  bool ready_ = false;
};

// Every message box is answered OK and counted: the delete command asks
// first; any other box means the command did not do what is measured.
int boxes = 0;

std::unique_ptr<CVelmoraDlg> OpenWindow() {
  auto window = std::make_unique<CVelmoraDlg>();
  window->Create();
  window->show();
  QApplication::processEvents();
  return window;
}

void BM_WindowStart200k(benchmark::State& state) {
  const BenchFolder folder;
  if (!folder.Ready()) {
    state.SkipWithError("cannot write the generated database");
    return;
  }
  for (auto _ : state) {
    auto window = OpenWindow();
    state.PauseTiming();
    if (window->ItemCount(wnd::kCoreList) != kCores || window->Inputs().core != "T106")
      state.SkipWithError("the window did not list the cores and select T106");
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowStart200k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowAddCore200k(benchmark::State& state) {
  const BenchFolder folder;
  if (!folder.Ready()) {
    state.SkipWithError("cannot write the generated database");
    return;
  }
  auto window = OpenWindow();
  int added = 0;
  boxes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window->SetCheck(wnd::kAddMode, 1);
    window->Command(wnd::kAddMode);
    window->SetText(wnd::kCoreList, "Bench " + std::to_string(++added));
    const char* typed[] = {"26.9", "14.5", "11.1", "66.7", "61.1"};
    const int fields[] = {ctl::kOD, ctl::kID, ctl::kH, ctl::kAe, ctl::kLe};
    for (int i = 0; i < 5; ++i) window->SetText(fields[i], typed[i]);
    state.ResumeTiming();
    window->Command(wnd::kAddCore);
  }
  if (boxes != 0 || window->ItemCount(wnd::kCoreList) != kCores + added) state.SkipWithError("an addition was refused");
}
BENCHMARK(BM_WindowAddCore200k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowDeleteCore200k(benchmark::State& state) {
  const BenchFolder folder;
  if (!folder.Ready()) {
    state.SkipWithError("cannot write the generated database");
    return;
  }
  auto window = OpenWindow();
  int deleted = 0;
  boxes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    window->Select(wnd::kCoreList, window->ItemCount(wnd::kCoreList) / 2);
    state.ResumeTiming();
    window->Command(wnd::kDeleteCore);
    ++deleted;
  }
  if (boxes != deleted || window->ItemCount(wnd::kCoreList) != kCores - deleted)
    state.SkipWithError("a deletion was refused");
}
BENCHMARK(BM_WindowDeleteCore200k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  velmora::MessageBoxes::SetResponder([](const velmora::BoxRequest&) {
    ++velmora::boxes;
    return velmora::BoxAnswer::Ok;
  });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
