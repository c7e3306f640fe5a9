// The adviser's scatter plot with 300,000 designs, offscreen at 800 × 500:
// the rows handed to it (their logarithms and the Pareto front), a paint of
// the whole widget, and a click that finds the nearest point.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cmath>
#include <vector>

#include "LossVolumePlot.h"

namespace velmora {
namespace {

constexpr std::size_t kDesigns = 300'000;

// A trade-off cloud between 0.5 and 100 cm³ of wound volume, thick near its
// lower edge, as a search's rows spread. Its smooth edge puts some 11,000
// rows on the front, where a real search has tens: the worst case for it.
std::vector<SearchRow> Rows() {
  std::vector<SearchRow> rows(kDesigns);
  for (std::size_t i = 0; i < kDesigns; ++i) {
    const double n = static_cast<double>(i + 1);
    const double u = std::fmod(n * 0.6180339887498949, 1.0), v = std::fmod(n * 0.7548776662466927, 1.0);
    rows[i].volume = 0.5 * std::pow(200.0, u);
    rows[i].Ptot = 2 / std::pow(rows[i].volume, 0.6) * (1 + 4 * v * v * v);
  }
  return rows;
}

void BM_PlotSetRows300k(benchmark::State& state) {
  const std::vector<SearchRow> rows = Rows();
  LossVolumePlot plot;
  plot.resize(800, 500);
  for (auto _ : state) {
    plot.SetRows(rows);
    benchmark::DoNotOptimize(plot.Front().data());
  }
}
BENCHMARK(BM_PlotSetRows300k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlotPaint300k(benchmark::State& state) {
  LossVolumePlot plot;
  plot.resize(800, 500);
  plot.SetRows(Rows());
  plot.Mark(plot.Front()[plot.Front().size() / 2]);
  QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    plot.render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
  state.counters["front"] = static_cast<double>(plot.Front().size());
}
BENCHMARK(BM_PlotPaint300k)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlotClick300k(benchmark::State& state) {
  LossVolumePlot plot;
  plot.resize(800, 500);
  plot.SetRows(Rows());
  std::size_t picked = 0;
  plot.onPointClicked = [&](std::size_t row) { picked = row; };
  const QPointF at = plot.PointOf(plot.Front().front());
  for (auto _ : state) {
    QMouseEvent press(QEvent::MouseButtonPress, at, plot.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&plot, &press);
  }
  if (picked != plot.Front().front()) state.SkipWithError("the click picked another row");
}
BENCHMARK(BM_PlotClick300k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
