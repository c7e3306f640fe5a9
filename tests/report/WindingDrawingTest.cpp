#include <gtest/gtest.h>

#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QXmlStreamReader>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "Cp1251.h"
#include "FigurePainter.h"
#include "GuiApplication.h"
#include "ReportedRun.h"
#include "Rings.h"
#include "WindingDrawing.h"

namespace velmora {
namespace {

struct DrawnCase {
  const char* name;
  std::function<void(DesignInputs&)> edit;
  std::vector<int> turnsPerLayer;
  int strands;
};

// The starting design winds 12 and 5 turns of two strands; a light current
// one layer of one strand; a heavy one many strands; a stack of three.
const DrawnCase kCases[] = {
    {"the starting design", {}, {12, 5}, 2},
    {"one layer, one strand", [](DesignInputs& in) { in.I2 = "1"; }, {36}, 1},
    {"many strands",
     [](DesignInputs& in) {
       in.I2 = "12";
       in.use_D = 1;
       in.dprov = "0.6";
     },
     {},
     0},
    {"a stack of three", [](DesignInputs& in) { in.rings = "3"; }, {}, 0},
};

WindingInstructions WindingOf(const DrawnCase& c) {
  const testing::ReportedRun run(testing::kT106, c.edit);
  EXPECT_TRUE(run.record.end.Completed());
  const DesignReport report = run.Report();
  EXPECT_TRUE(report.winding);
  return report.winding.value_or(WindingInstructions{});
}

// The drawing's SVG parses, and holds one line for every turn of every layer
// and one for each lead.
TEST(WindingDrawing, TheSvgHasOneMarkPerTurnAndTheLeads) {
  for (const DrawnCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const WindingInstructions w = WindingOf(c);
    if (!c.turnsPerLayer.empty()) {
      EXPECT_EQ(w.turnsPerLayer, c.turnsPerLayer);
      EXPECT_EQ(w.strands, c.strands);
    }
    const std::string svg = WindingSvg(w, "Эскиз намотки"_w, 800, 340);
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    std::map<int, int> turns;  // per layer
    int leads = 0, texts = 0;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      const QString id = xml.attributes().value("id").toString();
      if (xml.name() == QLatin1String("text")) ++texts;
      if (xml.name() != QLatin1String("line")) continue;
      if (id == "start" || id == "end") ++leads;
      const QStringList parts = id.split('-');
      if (parts.size() == 3 && parts[0] == "turn") ++turns[parts[1].toInt()];
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    std::vector<int> drawn;
    for (const auto& [layer, count] : turns) {
      EXPECT_EQ(layer, static_cast<int>(drawn.size()) + 1);
      drawn.push_back(count);
    }
    EXPECT_EQ(drawn, w.turnsPerLayer);
    EXPECT_EQ(std::accumulate(drawn.begin(), drawn.end(), 0), w.turns);
    EXPECT_EQ(leads, 2);
    EXPECT_GE(texts, 6);
  }
}

// Painted as the plots window and the page paint it: every text inside the
// rectangle and apart from the others.
TEST(WindingDrawing, PaintsEveryTextWholeAndApart) {
  testing::EnsureGuiApplication();
  for (const DrawnCase& c : kCases)
    for (const QSize size : {QSize(800, 340), QSize(900, 460), QSize(600, 500)}) {
      SCOPED_TRACE(::testing::Message() << c.name << " " << size.width() << "x" << size.height());
      QImage image(size, QImage::Format_RGB32);
      QPainter painter(&image);
      const QRectF area(QPointF(0, 0), QSizeF(size));
      const std::vector<QRectF> texts =
          PaintWinding(painter, area, WindingOf(c), "Эскиз намотки"_w, QGuiApplication::font());
      painter.end();
      for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(area.contains(texts[i])) << i;
        for (std::size_t k = i + 1; k < texts.size(); ++k)
          EXPECT_FALSE(texts[i].intersects(texts[k])) << "text " << i << " overlaps text " << k;
      }
    }
}

}  // namespace
}  // namespace velmora
