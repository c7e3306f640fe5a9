// The main window on a generated database of 200,000 cores in random order,
// offscreen: its start (the database read, the core list filled and the
// first core calculated), and a core added and deleted through its commands,
// each with the rewrite of the file and the list filled again.
//
// And the program's start as a process on the shipped database, beside a bare
// Qt dialog of 90 fields: both are this program started again in a mode that
// quits at the window's first paint, on the display it was given (Xvfb, say),
// one after the other in each iteration, so that their ratio comes from one
// run under the same load. Either mode also runs alone, to be measured from
// outside: `/usr/bin/time -v bench_window --start-window` in a folder that
// holds "BaseRingCores.txt" gives the start's peak memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FileStore.h"
#include "MessageBoxes.h"
#include "RandomOrderDatabase.h"
#include "VelmoraApp.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {
namespace {

constexpr int kCores = 200000;

// The current folder, with the generated database (or the shipped one), while it lives.
class BenchFolder {
 public:
  explicit BenchFolder(bool shipped = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    if (shipped) {
      std::error_code error;
      ready_ = std::filesystem::copy_file(VELMORA_SHIPPED_DB, CoreDatabase::kFileName, error);
    } else {
      ready_ = !WriteWholeFile(CoreDatabase::kFileName, bench::RandomOrderDatabase(kCores));
    }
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

// The modes this program starts itself in.
constexpr const char* kStartWindow = "--start-window";
constexpr const char* kStartBareDialog = "--start-bare-dialog";

// Ends the dialog's event loop once its first paint has been handled.
class QuitOnFirstPaint : public QObject {
 public:
  explicit QuitOnFirstPaint(QDialog& dialog) : dialog_(dialog) { dialog.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_ && event->type() == QEvent::Paint && !quitting_) {
      quitting_ = true;
      QTimer::singleShot(0, &dialog_, [this] { dialog_.done(0); });
    }
    return false;
  }

 private:
  QDialog& dialog_;
  bool quitting_ = false;
};

// The child's whole life in either mode: the program's start as main() has
// it, or a plain QDialog of 90 fields in the default look.
int StartAndQuit(int argc, char** argv, bool window) {
  if (window) {
    VelmoraApplication application(argc, argv);
    CVelmoraApp::SetUpLook();
    CVelmoraDlg dialog;
    const QuitOnFirstPaint quit(dialog);
    dialog.RunModal();
    return dialog.Results().Lreq > 0 ? 0 : 1;  // the first calculation has run
  }
  QApplication application(argc, argv);
  QDialog dialog;
  auto* grid = new QGridLayout(&dialog);
  for (int i = 0; i < 90; ++i)
    grid->addWidget(new QLineEdit(QStringLiteral("12.5")), i / 6, i % 6);  // a typed value each
  const QuitOnFirstPaint quit(dialog);
  dialog.exec();
  return 0;
}

// One start of this program in that mode: its wall time and its processor
// time (user and system), in seconds; ran is false if it failed.
struct Start {
  bool ran = false;
  double wall = 0, cpu = 0;
};

Start TimedStart(const char* mode) {
  char self[] = "/proc/self/exe";
  std::string modeArg = mode;
  char* argv[] = {self, modeArg.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = 0;
  rusage usage{};
  Start result;
  result.ran = posix_spawn(&pid, self, &actions, nullptr, argv, environ) == 0 &&
               wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  result.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

// The ratios are of the sums over all iterations: the window's wall time
// over the bare dialog's, and the same for processor time, which a busy
// machine disturbs less.
void BM_WindowStartBesideBareDialog(benchmark::State& state) {
  const BenchFolder folder(true);
  if (!folder.Ready()) {
    state.SkipWithError("cannot copy the shipped database");
    return;
  }
  Start window, bare;
  for (auto _ : state) {
    const Start bareStart = TimedStart(kStartBareDialog);
    const Start windowStart = TimedStart(kStartWindow);
    if (!bareStart.ran || !windowStart.ran) {
      state.SkipWithError("a start failed (is there a display? run under Xvfb)");
      return;
    }
    bare.wall += bareStart.wall;
    bare.cpu += bareStart.cpu;
    window.wall += windowStart.wall;
    window.cpu += windowStart.cpu;
    state.SetIterationTime(windowStart.wall);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = 1e3 * bare.wall / n;
  state.counters["window_ms"] = 1e3 * window.wall / n;
  state.counters["ratio"] = window.wall / bare.wall;
  state.counters["cpu_ratio"] = window.cpu / bare.cpu;
}
BENCHMARK(BM_WindowStartBesideBareDialog)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(5);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], velmora::kStartWindow) == 0) return velmora::StartAndQuit(argc, argv, true);
  if (argc == 2 && std::strcmp(argv[1], velmora::kStartBareDialog) == 0)
    return velmora::StartAndQuit(argc, argv, false);
  // Offscreen for the benchmarks in this process only: the starts above
  // inherit the environment's display.
  std::vector<char*> args(argv, argv + argc);
  char platform[] = "-platform", offscreen[] = "offscreen";
  args.insert(args.begin() + 1, {platform, offscreen});
  int qtArgc = static_cast<int>(args.size());
  args.push_back(nullptr);
  QApplication application(qtArgc, args.data());
  velmora::MessageBoxes::SetResponder([](const velmora::BoxRequest&) {
    ++velmora::boxes;
    return velmora::BoxAnswer::Ok;
  });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
