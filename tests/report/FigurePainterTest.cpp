/*
 * Paints each design case's figure into canvases of several sizes, legend fonts and offsets, and
 * checks what a window, image or page would show. The parameterized test computes a figure with
 * Calculate(...).Draw() and paints it with PaintFigure into a black image larger than the figure's
 * rectangle. It then checks the returned text rectangles, the white ground, the untouched margin
 * and the marks. The last test checks the pixel size and scale of the image FigureImage returns.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <tuple>
#include <vector>

#include "FigureDesigns.h"
#include "FigurePainter.h"
#include "GuiApplication.h"

namespace velmora::testing_figure {
namespace {

struct Canvas {
  int width, height;
  qreal points;    // the legend's font; 0 for the system's
  QPointF origin;  // of the figure's rectangle in a larger image
};

void PrintTo(const Canvas& c, std::ostream* out) {
  *out << c.width << "x" << c.height << " at " << (c.points > 0 ? c.points : 0) << " pt from (" << c.origin.x() << ", "
       << c.origin.y() << ")";
}

// The fourth canvas sets a 16 pt legend; the last offsets the figure's rectangle so painting must
// follow the area, not the image's origin.
const Canvas kCanvases[] = {
    {800, 930, 0, {}}, {900, 460, 0, {}}, {640, 520, 0, {}}, {700, 640, 16, {}}, {820, 500, 0, {60, 35}},
};

class FigurePainterTest : public ::testing::TestWithParam<std::tuple<DesignCase, Canvas>> {
 protected:
  static void SetUpTestSuite() { testing::EnsureGuiApplication(); }
};

// What a window, an image or a page shows: every label whole and apart, on
// a white ground, with the marks painted.
TEST_P(FigurePainterTest, PaintsEveryLabelWholeAndApart) {
  const auto& [design, canvas] = GetParam();
  const Figure figure = Calculate(design).Draw();
  QFont font = QGuiApplication::font();
  if (canvas.points > 0) font.setPointSizeF(canvas.points);
  const QRectF area(canvas.origin, QSizeF(canvas.width, canvas.height));
  // The image reaches 40 px past the area's bottom-right; the last canvas spans (60,35) to
  // (880,535), giving a 920x575 image.
  QImage image((area.bottomRight() + QPointF(40, 40)).toPoint().x(),
               (area.bottomRight() + QPointF(40, 40)).toPoint().y(), QImage::Format_RGB32);
  // Black ground, so an unfilled area or paint spilled outside it shows.
  image.fill(Qt::black);
  QPainter painter(&image);
  const std::vector<QRectF> texts = PaintFigure(painter, area, figure, font);
  painter.end();

  EXPECT_GE(texts.size(), 20u);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(area.contains(texts[i])) << texts[i].x() << " " << texts[i].y() << " " << texts[i].width() << "x"
                                         << texts[i].height();
    for (std::size_t k = i + 1; k < texts.size(); ++k)
      EXPECT_LT(texts[i].intersected(texts[k]).width() * texts[i].intersected(texts[k]).height(), 1e-6)
          << "text " << i << " overlaps text " << k;
  }
  // Inset by one pixel so the corners tested lie inside the painted area despite rounding at its
  // border.
  const QRect inside = area.toRect().adjusted(1, 1, -1, -1);
  for (const QPoint corner : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()})
    EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(area.toRect().bottomRight() + QPoint(20, 20)), QColor(Qt::black));  // nothing outside

  // at() throws if the figure has no panel or mark, failing the test instead of reading past the
  // end.
  const Rgb bias = figure.panels.at(0).marks.at(0).colour;
  const QRgb biasPixel = qRgb(bias.r, bias.g, bias.b);
  int biasPixels = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) biasPixels += image.pixel(x, y) == biasPixel;
  EXPECT_GT(biasPixels, 20);  // at least the two dots at the bias
}

INSTANTIATE_TEST_SUITE_P(DesignsAndCanvases, FigurePainterTest,
                         ::testing::Combine(::testing::ValuesIn(DesignCases()), ::testing::ValuesIn(kCanvases)),
                         [](const auto& row) { return "case" + std::to_string(row.index); });

TEST_F(FigurePainterTest, AnImageHasTheScaleItsCopyAsksFor) {
  const Figure figure = Calculate(DesignCases().front()).Draw();
  // 450x300 asked at scale 2 gives 900x600 pixels but keeps 450x300 as the device-independent
  // size.
  const QImage image = FigureImage(figure, QSize(450, 300), 2, QGuiApplication::font());
  EXPECT_EQ(image.size(), QSize(900, 600));
  EXPECT_EQ(image.deviceIndependentSize(), QSizeF(450, 300));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}

}  // namespace
}  // namespace velmora::testing_figure
