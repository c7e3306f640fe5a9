/*
 * Tests the plots window that the main window's "Графики..." command opens. RunPlots queues one
 * step into ScriptedDialogs and then runs the command, so the step runs on the open window inside
 * its modal run and then cancels it. The save tests queue one ScriptedSaveFiles answer before each
 * kSave command, then read the files written into the fixture's temporary folder. They check the
 * SVG as XML and the PNG as an image. Message boxes come from the fixture's scripted boxes; a test
 * clears them when it wants to count only its own.
 */
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QXmlStreamReader>
#include <filesystem>
#include <set>

#include "PlotsDlg.h"
#include "ScriptedDialogs.h"
#include "TextFit.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Adds the scripted plots window and save dialog to the main window fixture. Both members install
// their responders when they are built and remove them when destroyed, so they answer only within
// one test.
class PlotsTest : public WindowTest {
 protected:
  // Runs "Графики..." and, if the window opens, hands it to `step`; it
  // closes after the step.
  void RunPlots(std::function<void(CPlotsDlg&)> step) {
    // The step must be queued before OnPlotsCommand: the responder takes the front step when the
    // dialog opens. A step queued later would go to the next dialog.
    dialogs.steps.push_back([step = std::move(step)](Dialog& d) {
      // A fatal assertion here returns from this lambda only, so neither the step nor the Cancel
      // below runs.
      auto* plots = dynamic_cast<CPlotsDlg*>(&d);
      ASSERT_NE(plots, nullptr);
      step(*plots);
      // Cancel ends the modal run, so OnPlotsCommand returns and the test goes on with what the
      // step captured.
      d.Command(Dialog::kCancel);
    });
    window->OnPlotsCommand();
  }

  ScriptedDialogs dialogs;
  ScriptedSaveFiles files;
};

TEST_F(PlotsTest, ShowTheDesignOfTheWindowsInputsCalculatedFirst) {
  Open();
  Retype(wnd::kRings, QStringLiteral("2"));  // typed, not yet calculated
  std::string title;
  QString caption;
  RunPlots([&](CPlotsDlg& d) {
    caption = d.windowTitle();
    title = d.Shown().title;
    // The tab widget takes the place and size of the template's figure area control.
    EXPECT_EQ(d.Tabs()->geometry(), d.Control(CPlotsDlg::kFigureArea)->geometry());
    EXPECT_EQ(d.Tabs()->currentWidget(), d.View());  // the figures first
  });
  // Exactly one dialog opened, and it was the plots template.
  EXPECT_EQ(dialogs.opened, std::vector<int>{CPlotsDlg::kTemplateId});
  EXPECT_EQ(caption, QStringLiteral("Графики"));
  EXPECT_NE(title.find("T106 · -26 желтый-белый MicroMetals · колец: 2"_w), std::string::npos) << title;
  // The turns in the title match the text that the main window's turns field now shows.
  EXPECT_NE(title.find(std::string("витков: "_w) + Text(ctl::kN)), std::string::npos) << title;
  EXPECT_EQ(window->Geometry().rings, 2);
  // Calculating the typed inputs first raised no message.
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PlotsTest, CtrlGOpensThem) {
  Open();
  // The Ctrl+G shortcut reaches the window only while it is active, so the test waits for that
  // before the key click.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  dialogs.steps.push_back([](Dialog& d) { d.Command(Dialog::kCancel); });
  QTest::keyClick(Widget<QLineEdit>(wnd::kF), Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(dialogs.opened, std::vector<int>{CPlotsDlg::kTemplateId});
}

// The turns are all the figures need: a winding that does not fit is still
// drawn, a run that stopped before the turns is not.
TEST_F(PlotsTest, SayWhyThereAreNoFiguresWhenTheRunStoppedBeforeTheTurns) {
  // Part one: T50's winding does not fit, but the turns were found, so the window still opens.
  Open();
  Pick(wnd::kCoreList, 6);  // T50: the winding does not fit
  boxes.boxes.clear();
  RunPlots([](CPlotsDlg& d) {
    EXPECT_EQ(d.Drawing(), nullptr);  // no winding to draw
    // With no drawing, only the figures' tab exists.
    EXPECT_EQ(d.Tabs()->count(), 1);
  });
  EXPECT_EQ(dialogs.opened, std::vector<int>{CPlotsDlg::kTemplateId});
  ASSERT_EQ(boxes.boxes.size(), 1u);  // the calculation's own message

  // These are cleared so that the second part counts only its own dialogs and boxes.
  dialogs.opened.clear();
  dialogs.steps.clear();
  boxes.boxes.clear();
  Retype(wnd::kUmax, QStringLiteral("30"));  // above the output of a step-up converter
  // No step is queued here; the window is not expected to open at all.
  window->OnPlotsCommand();
  EXPECT_TRUE(dialogs.opened.empty());
  // Two boxes: first the calculation's own message, then the plots command's warning.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].caption, "Внимание!"_w);
  EXPECT_EQ(boxes.boxes[1].text, "Графики не построены: расчет остановлен раньше, чем найдено число витков."_w);
}

// The type index follows the order of request.types, checked below.
TEST_F(PlotsTest, SaveAsSvgOrPngByTheExtensionElseByTheChosenType) {
  struct Case {
    const char* chosen;
    std::size_t type;  // 0 SVG, 1 PNG
    const char* written;
    bool png;
  };
  // A ".svg" or ".png" ending decides the format whatever type was chosen, in any letter case
  // ("b.PNG" stays PNG). A name without one gets the chosen type's extension appended.
  const Case cases[] = {
      {"a.svg", 1, "a.svg", false},  // the extension decides
      {"b.PNG", 0, "b.PNG", true},
      {"c", 0, "c.svg", false},  // else the chosen type
      {"d", 1, "d.png", true},
  };
  Open();
  QSize shown;
  RunPlots([&](CPlotsDlg& d) {
    // Taken while the window is shown, because the saved sizes are compared with the view's
    // on-screen size.
    shown = d.View()->size();
    for (const Case& c : cases) {
      // One answer is queued per kSave, so each save takes the case in turn.
      files.answers.push_back(SaveFileChoice{c.chosen, c.type});
      d.Command(CPlotsDlg::kSave);
    }
  });
  EXPECT_TRUE(boxes.boxes.empty());
  // One save dialog request for each case, in the order of the cases.
  ASSERT_EQ(files.requests.size(), std::size(cases));
  const SaveFileRequest& request = files.requests.front();
  EXPECT_EQ(request.caption, "Сохранить графики"_w);
  // The proposed name is the same for every request, so the first one stands for all of them.
  EXPECT_EQ(request.proposedName, "T106 -26  100кГц, 10,8В, 19Вх6,8А.svg"_w);
  ASSERT_EQ(request.types.size(), 2u);
  EXPECT_EQ(request.types[0].extension, "svg");
  EXPECT_EQ(request.types[1].extension, "png");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ASSERT_TRUE(fs::exists(c.written));
    if (c.png) {
      QImage image;
      ASSERT_TRUE(image.load(QString::fromUtf8(c.written), "PNG"));
      // For example, a 600x400 view gives a 1200x800 PNG.
      EXPECT_EQ(image.size(), shown * 2);  // twice the screen's pixels
      EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
      int painted = 0;
      // Every second pixel in each direction is sampled, a quarter of the image. For a 1200x800
      // image that is 240000 samples, so more than 4800 must be non-white.
      for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) painted += image.pixel(x, y) != qRgb(255, 255, 255);
      EXPECT_GT(painted, image.width() * image.height() / 4 / 50);  // more than a fiftieth
      // Skips the SVG checks below.
      continue;
    }
    const std::string bytes = ReadFile(c.written);
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    std::set<QString> ids;
    QString root, width;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      // The first start element is the root; only its width is read.
      if (root.isEmpty()) {
        root = xml.name().toString();
        width = xml.attributes().value(QStringLiteral("width")).toString();
      }
      // Every element's id is collected, at any depth.
      if (xml.attributes().hasAttribute(QStringLiteral("id")))
        ids.insert(xml.attributes().value(QStringLiteral("id")).toString());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, QStringLiteral("svg"));
    // The width attribute is read as a plain number and must equal the view's width, so the SVG is
    // laid out at the shown size.
    EXPECT_EQ(width.toDouble(), shown.width());  // laid out as shown
    // Each named id must appear somewhere in the file.
    for (const char* id : {"inductance", "rolloff", "Idc", "Ipk", "Lreq", "Hdc", "Hpk"})
      EXPECT_TRUE(ids.contains(QString::fromLatin1(id))) << id;
  }
}

// The drawing of the winding on its own tab, saved from there as shown: one
// line for each of the starting design's 17 turns.
TEST_F(PlotsTest, TheDrawingOfTheWindingHasATabAndIsSavedFromIt) {
  Open();
  QSize shown;
  RunPlots([&](CPlotsDlg& d) {
    // The window is shown for real, so the drawing has its laid-out size and can be grabbed.
    ShowForInput(d);
    ASSERT_NE(d.Drawing(), nullptr);
    EXPECT_EQ(d.Tabs()->count(), 2);
    EXPECT_EQ(d.Tabs()->tabText(1), QStringLiteral("Эскиз намотки"));
    // Save writes whatever the current tab shows, so the drawing tab is made current first.
    d.Tabs()->setCurrentWidget(d.Drawing());
    shown = d.Drawing()->size();
    EXPECT_FALSE(d.Drawing()->grab().toImage().isNull());
    // "drawing" with type 0 is written as drawing.svg, which is read below.
    files.answers.push_back(SaveFileChoice{"drawing", 0});
    d.Command(CPlotsDlg::kSave);
  });
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].caption, "Сохранить эскиз намотки"_w);
  EXPECT_EQ(files.requests[0].proposedName, "T106 -26  100кГц, 10,8В, 19Вх6,8А намотка.svg"_w);
  QXmlStreamReader xml(QByteArray::fromStdString(ReadFile("drawing.svg")));
  int turns = 0;
  QString width;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    // Takes the width of the svg element; if several appear, the last one wins.
    if (xml.name() == QLatin1String("svg")) width = xml.attributes().value(QStringLiteral("width")).toString();
    // The bool adds 0 or 1. An element without an id yields an empty value, which does not start
    // with "turn-".
    turns += xml.attributes().value(QStringLiteral("id")).startsWith(QLatin1String("turn-"));
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(turns, 17);
  EXPECT_EQ(width.toDouble(), shown.width());
}

TEST_F(PlotsTest, ACancelledOrFailedSaveLeavesNoFile) {
  Open();
  // A snapshot of the temporary folder's entries, to prove that neither save adds one.
  const std::set<fs::path> before(fs::directory_iterator("."), fs::directory_iterator());
  // The first save is cancelled; the second names a folder that does not exist, so the write
  // fails.
  files.answers = {std::nullopt, SaveFileChoice{"missing/plots.svg", 0}};
  RunPlots([](CPlotsDlg& d) {
    d.Command(CPlotsDlg::kSave);
    d.Command(CPlotsDlg::kSave);
  });
  EXPECT_EQ(std::set<fs::path>(fs::directory_iterator("."), fs::directory_iterator()), before);
  // Only the failed write raises a box; the cancel is silent.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Внимание!"_w);
  // rfind(..., 0) == 0 checks that the text starts with the message; the text may go on after it.
  EXPECT_EQ(boxes.boxes[0].text.rfind("Не удалось записать файл \"missing/plots.svg\""_w, 0), 0u)
      << boxes.boxes[0].text;
}

// The window opens at its template's size and may grow; the figure grows
// with it and the buttons keep to the bottom right corner.
TEST_F(PlotsTest, TheFigureGrowsWithTheWindow) {
  Open();
  RunPlots([](CPlotsDlg& d) {
    ShowForInput(d);
    // Every text must show whole at the template's size before any resizing.
    for (const std::string& clipped : ClippedTexts(d)) ADD_FAILURE() << clipped;
    const QSize view = d.View()->size();
    const QRect save = d.Control(CPlotsDlg::kSave)->geometry();
    const QSize grow(240, 130);
    d.resize(d.size() + grow);
    // The layout may not reach the new size at once, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.View()->size() == view + grow; })) << d.View()->width();
    // The save button moves by exactly the growth, which keeps it to the bottom right corner.
    EXPECT_EQ(d.Control(CPlotsDlg::kSave)->geometry(), save.translated(grow.width(), grow.height()));
    // Asks for a size smaller than the template's, which the window must not shrink its view
    // below.
    d.resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(d.View()->width(), view.width());
    EXPECT_GE(d.View()->height(), view.height());
  });
}

}  // namespace
}  // namespace velmora::testing
