// The adviser's scatter plot on its own, offscreen: its axes hold every point
// and the ring, its front is taken on the loss shown, and a cloud of 300,000
// designs is shaded by density with the front drawn over it.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <numbers>
#include <vector>

#include "LossVolumePlot.h"
#include "QtTestSupport.h"

namespace velmora::testing {
namespace {

// px at least between the outside of the ring and the frame.
constexpr double kMargin = 2;

SearchRow Design(double volume, double Ptot, double Pconv = 0) {
  SearchRow row;
  row.volume = volume;
  row.Ptot = Ptot;
  row.Pconv = Pconv;
  return row;
}

// A widget of its own, sized but never shown: its pixels come from grab().
class LossVolumePlotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }

  void Plot(const std::vector<SearchRow>& rows, QSize size, SearchValue loss = SearchValue::Ptot) {
    plot.resize(size);
    plot.SetRows(rows);
    plot.SetLoss(loss);
  }

  // How far a row's point is from the nearest side of the frame; negative
  // outside it.
  double Clearance(std::size_t row) const {
    const QPointF at = plot.PointOf(row);
    const QRectF frame(plot.PlotRect());  // its lines run along left, top, right + 1 and bottom + 1
    return std::min({at.x() - frame.left(), frame.right() - at.x(), at.y() - frame.top(), frame.bottom() - at.y()});
  }

  QColor Pixel(const QImage& image, QPointF at) const {
    return image.pixelColor(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
  }

  static bool Orange(const QColor& c) { return c.red() > 180 && c.green() > 60 && c.green() < 130 && c.blue() < 40; }
  static bool Red(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

  LossVolumePlot plot;
};

TEST_F(LossVolumePlotTest, HoldsEveryPointAndTheRingInsideTheFrame) {
  // The lowest loss and the smallest volume are on the front, at the ends of
  // the scale, where the points once lay on the frame.
  const std::vector<SearchRow> front = {Design(1, 5, 50),   Design(2, 2, 20), Design(5, 1, 10),
                                        Design(10, 1.2, 9), Design(3, 4, 40), Design(8, 3, 30)};
  struct Case {
    const char* name;
    std::vector<SearchRow> rows;
    QSize size;
    SearchValue loss;
  };
  const Case cases[] = {
      {"front at the ends, on ticks", front, {800, 500}, SearchValue::Ptot},
      {"the same on Pconv", front, {800, 500}, SearchValue::Pconv},
      {"the same, small", front, {260, 180}, SearchValue::Ptot},
      {"one design", {Design(0.37, 0.81)}, {400, 300}, SearchValue::Ptot},
      {"one volume", {Design(2, 0.1), Design(2, 0.2), Design(2, 5)}, {400, 300}, SearchValue::Ptot},
      {"just past a tick", {Design(1.0001, 0.5001), Design(4.999, 19.99)}, {400, 300}, SearchValue::Ptot},
      {"many decades", {Design(0.002, 3e4), Design(900, 1e-3), Design(3, 3)}, {800, 500}, SearchValue::Ptot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plot(c.rows, c.size, c.loss);
    ASSERT_FALSE(plot.Front().empty());
    for (std::size_t row = 0; row < c.rows.size(); ++row)
      EXPECT_GE(Clearance(row), LossVolumePlot::kRingReach + kMargin) << "row " << row;
  }
  // Squeezed below any room for the axes, it still paints.
  for (const QSize size : {QSize(60, 40), QSize(110, 90)}) {
    Plot(front, size);
    EXPECT_FALSE(plot.grab().isNull());
  }
}

TEST_F(LossVolumePlotTest, TakesTheFrontOnTheLossShownAndPicksItsPoints) {
  // Row 1 beats row 2 on Ptot, row 2 beats row 1 on Pconv; row 3 has no
  // Pconv and is left out on it.
  const std::vector<SearchRow> rows = {Design(1, 4, 6), Design(3, 1, 5), Design(2, 2, 3), Design(6, 3, 0)};
  struct Case {
    SearchValue loss;
    std::vector<std::size_t> front;
  };
  const Case cases[] = {{SearchValue::Ptot, {0, 2, 1}}, {SearchValue::Pconv, {0, 2}}};
  Plot(rows, {600, 400});
  plot.Mark(1);
  std::vector<std::size_t> clicked;
  plot.onPointClicked = [&](std::size_t row) { clicked.push_back(row); };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.loss));
    plot.SetLoss(c.loss);
    EXPECT_EQ(plot.Loss(), c.loss);
    EXPECT_EQ(plot.Front(), c.front);
    EXPECT_EQ(plot.Marked(), std::optional<std::size_t>(1)) << "the mark stays with its design";
    clicked.clear();
    for (std::size_t row = 0; row < 3; ++row) {
      QTest::mouseClick(&plot, Qt::LeftButton, {}, (plot.PointOf(row) + QPointF(2, -1)).toPoint());
      EXPECT_GE(Clearance(row), LossVolumePlot::kRingReach + kMargin);
    }
    EXPECT_EQ(clicked, (std::vector<std::size_t>{0, 1, 2}));
  }
  // Where row 3 is on Ptot, nothing is on Pconv.
  plot.SetLoss(SearchValue::Ptot);
  const QPoint row3 = plot.PointOf(3).toPoint();
  plot.SetLoss(SearchValue::Pconv);
  EXPECT_TRUE(std::isnan(plot.PointOf(3).y()));
  clicked.clear();
  QTest::mouseClick(&plot, Qt::LeftButton, {}, row3);
  EXPECT_TRUE(clicked.empty());
}

TEST_F(LossVolumePlotTest, ShadesThreeHundredThousandDesignsAndDrawsTheFrontAndTheRingOverThem) {
  // A trade-off cloud between 0.5 and 100 cm³, thick near its lower edge, with
  // 2000 copies of one design inside it and one design alone above it.
  constexpr std::size_t kDesigns = 300'000, kCopies = 2000;
  auto lowest = [](double volume) { return 2 / std::pow(volume, 0.6); };
  std::vector<SearchRow> rows;
  rows.reserve(kDesigns);
  for (double i = 1; rows.size() < kDesigns - kCopies - 1; ++i) {
    const double u = std::fmod(i * 0.6180339887498949, 1.0), v = std::fmod(i * 0.7548776662466927, 1.0);
    const double volume = 0.5 * std::pow(200.0, u);
    rows.push_back(Design(volume, lowest(volume) * (1 + 4 * v * v * v)));
  }
  const std::size_t dense = rows.size();
  rows.insert(rows.end(), kCopies, Design(5, lowest(5) * 3));
  const std::size_t alone = rows.size();
  rows.push_back(Design(10, lowest(10) * 40));

  Plot(rows, {800, 500});
  const QImage image = plot.grab().toImage();
  const QColor crowd = Pixel(image, plot.PointOf(dense)), single = Pixel(image, plot.PointOf(alone));
  EXPECT_NE(single, QColor(Qt::white)) << "a lone design shows";
  EXPECT_LT(crowd.lightness() + 60, single.lightness()) << "where designs crowd the cloud is darker";

  const std::vector<std::size_t>& front = plot.Front();
  ASSERT_GT(front.size(), 10u);
  for (const std::size_t row : front) {
    ASSERT_TRUE(Orange(Pixel(image, plot.PointOf(row)))) << "front row " << row;
    ASSERT_GE(Clearance(row), LossVolumePlot::kRingReach + kMargin) << "front row " << row;
  }

  // Most of the ring's circle is its red, over the front and the cloud.
  const std::size_t marked = front[front.size() / 2];
  plot.Mark(marked);
  const QImage ringed = plot.grab().toImage();
  const QPointF centre = plot.PointOf(marked);
  int red = 0, samples = 0;
  for (double angle = 0; angle < 2 * std::numbers::pi; angle += std::numbers::pi / 24, ++samples)
    red += Red(Pixel(ringed, centre + 7 * QPointF(std::cos(angle), std::sin(angle))));
  EXPECT_GT(red, samples * 3 / 4);
}

}  // namespace
}  // namespace velmora::testing
