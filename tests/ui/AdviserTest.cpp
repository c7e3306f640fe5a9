// "Подбор сердечника": the adviser opened from the main window, driven by
// keyboard and mouse, with the real search or a scripted one.

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <condition_variable>
#include <mutex>
#include <set>

#include "AdviserDlg.h"
#include "AdviserTable.h"
#include "DesignFile.h"
#include "Encoding.h"
#include "Files.h"
#include "LossVolumePlot.h"
#include "NumberText.h"
#include "QtText.h"
#include "ScriptedDialogs.h"
#include "SearchValues.h"
#include "SettingsFile.h"
#include "TextFit.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

using Column = AdviserTableModel::Column;

// The fixture database: 8 cores × 14 materials × 1 to 3 rings.
constexpr std::size_t kDefaultDesigns = 8 * 14 * 3;

// Fixture over WindowTest. The window's dialogs run the steps queued in dialogs, and
// CaptureRequests can record each SearchPlan the adviser sends. Helpers drive the adviser through
// real clicks and keys.
class AdviserTest : public WindowTest {
 protected:
  // Opens the adviser as the menu does and runs `step` on it, shown, once
  // its first search has ended.
  void Advise(std::function<void(CAdviserDlg&)> step, bool waitForSearch = true) {
    // The step runs once the window opens its dialog. dynamic_cast to a reference throws
    // std::bad_cast if another dialog opens first, which fails the test.
    dialogs.steps.push_back([step = std::move(step), waitForSearch](Dialog& d) {
      auto& adviser = dynamic_cast<CAdviserDlg&>(d);
      ShowForInput(d);
      if (waitForSearch) WaitForSearch(adviser);
      step(adviser);
    });
    // The menu command is what opens the dialog, so the step must be queued before it.
    window->Command(wnd::kAdviser);
  }

  static void WaitForSearch(CAdviserDlg& a) {
    // A fatal assertion in a helper returns only from the helper; the calling step then goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a.Searching(); }, 60000)) << "the search never ended";
  }

  using WindowTest::Click;
  // The using-declarations keep the base class's Click and Retype overloads visible, since a
  // member of the same name would hide them.
  static void Click(CAdviserDlg& a, int id) { QTest::mouseClick(a.Control(id), Qt::LeftButton); }

  using WindowTest::Retype;
  static void Retype(CAdviserDlg& a, int id, const QString& text) {
    auto* edit = static_cast<QLineEdit*>(a.Control(id));
    edit->setFocus();
    // Select all, Delete, then typing puts the new text in as a user's edit would, rather than
    // setting it directly.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    Type(edit, text);
  }

  // Turns on a range (the frequency's or the ripple's, by its switch) and
  // types its three fields.
  static void SetRange(CAdviserDlg& a, int check, const QString& from, const QString& to, const QString& step) {
    // The switch's id picks which three fields are typed: kRangeF gives the frequency's fields,
    // any other id the ripple's.
    const bool frequency = check == CAdviserDlg::kRangeF;
    // A click toggles the switch, so the range must be off beforehand.
    Click(a, check);
    Retype(a, frequency ? CAdviserDlg::kFFrom : CAdviserDlg::kRippleFrom, from);
    Retype(a, frequency ? CAdviserDlg::kFTo : CAdviserDlg::kRippleTo, to);
    Retype(a, frequency ? CAdviserDlg::kFStep : CAdviserDlg::kRippleStep, step);
  }

  static void SearchAgain(CAdviserDlg& a) {
    Click(a, CAdviserDlg::kSearch);
    WaitForSearch(a);
  }

  // Ticks or clears a material with the keyboard, as a user would.
  static void ToggleMaterial(CAdviserDlg& a, int row) {
    QListWidget* list = a.MaterialList();
    list->setFocus();
    // Space toggles the current item's check, so the row is made current first.
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Space);
  }

  static void ClickHeader(CAdviserDlg& a, int column) {
    QTableView* table = a.Table();
    // Scrolls the column into view first, because sectionViewportPosition is relative to the
    // visible part of the header.
    table->scrollTo(table->model()->index(0, column));
    QHeaderView* header = table->horizontalHeader();
    // The middle of the section: half its width in and half the header's height down.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }

  static std::vector<QString> ColumnTexts(const CAdviserDlg& a, int column) {
    std::vector<QString> texts;
    const QAbstractItemModel* model = a.Table()->model();
    // Texts as the table shows them, row by row in its current sorted order.
    for (int row = 0; row < model->rowCount(); ++row) texts.push_back(model->index(row, column).data().toString());
    return texts;
  }

  // The result row the table has selected, or none.
  static std::optional<std::size_t> Selected(const CAdviserDlg& a) {
    const QModelIndexList rows = a.Table()->selectionModel()->selectedRows();
    // Anything but exactly one selected row counts as none. RowAt turns the table's row into an
    // index into Model().Rows().
    if (rows.size() != 1) return std::nullopt;
    return a.Model().RowAt(rows.front().row());
  }

  // Whether the table shows a loss's ranking with the 2 % band: the rows
  // within it of the least loss first, smallest wound volume first, then the
  // others by their loss; and the Δ column each row's loss over the least.
  static void ExpectBandRanking(const CAdviserDlg& a, double SearchRow::*loss) {
    // For example, with a least loss of 2.00 the band ends at 2.04. Rows at or below that come
    // first, ordered by volume, and the rest follow ordered by loss.
    const auto& rows = a.Model().Rows();
    ASSERT_FALSE(rows.empty());
    double least = rows.front().*loss;
    for (const SearchRow& r : rows) least = std::min(least, r.*loss);
    const int count = a.Table()->model()->rowCount();
    bool inBand = true;
    for (int at = 0; at < count; ++at) {
      const SearchRow& r = rows[a.Model().RowAt(at)];
      const bool within = r.*loss <= least * 1.02;
      // inBand starts true, so this can only fail at the first row, which must be within the band.
      EXPECT_TRUE(within || !inBand || at > 0) << "the least loss is within its band";
      if (within) {
        // inBand tells whether the row before was within the band: no row within may follow one
        // beyond it.
        EXPECT_TRUE(inBand) << at << ": a row within the band after one beyond it";
      }
      if (at > 0) {
        const SearchRow& before = rows[a.Model().RowAt(at - 1)];
        if (within) {
          EXPECT_LE(before.volume, r.volume) << at;
        } else if (!(before.*loss <= least * 1.02)) {
          EXPECT_LE(before.*loss, r.*loss) << at;
        }
      }
      inBand = within;
      const QString delta = a.Table()->model()->index(at, Column::kDelta).data().toString();
      // Δ is the percentage over the least loss: 2.03 against 2.00 gives 1.5. The 0.051 tolerance
      // admits rounding to one decimal.
      EXPECT_NEAR(delta.toDouble(), (r.*loss / least - 1) * 100, 0.051) << at;
    }
  }

  // Every heading and every text of the table shows whole in its column,
  // inside the header's margins; the sorted column's heading beside the
  // room the header's own fit keeps for an arrow, its height.
  static void ExpectEveryColumnWhole(const CAdviserDlg& a, int slack = 0) {
    const QTableView* table = a.Table();
    const QHeaderView* header = table->horizontalHeader();
    const QFontMetrics metrics = table->fontMetrics();
    // The header style's margin on each side; the heading's text must fit between both.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < Column::kColumns; ++column) {
      if (header->isSectionHidden(column)) continue;
      SCOPED_TRACE(column);
      int heading = 0;
      // A heading may run over several lines; the widest line decides.
      for (const QString& line : table->model()->headerData(column, Qt::Horizontal).toString().split(QChar(u'\n')))
        heading = std::max(heading, header->fontMetrics().horizontalAdvance(line));
      int cells = 0;
      for (const QString& text : ColumnTexts(a, column)) cells = std::max(cells, metrics.horizontalAdvance(text));
      // Only the column with the sort indicator reserves room for its arrow, taken as a square of
      // the header's height.
      const int arrow = column == header->sortIndicatorSection() ? header->height() : 0;
      EXPECT_LE(heading + margins + arrow + slack, header->sectionSize(column)) << "the heading";
      // Four pixels for a cell's own padding; slack asks for more room still.
      EXPECT_LE(cells + 4 + slack, header->sectionSize(column)) << "a cell";
    }
  }

  static std::size_t Count(const CAdviserDlg& a, int id) {
    // The leading integer of a count label.
    return static_cast<std::size_t>(ParseLeadingInt(a.Text(id)));
  }

  // Opens the header's menu with a right click and clicks the item `name`:
  // whether it was ticked, or nullopt when the menu has no such item.
  static std::optional<bool> ToggleColumn(CAdviserDlg& a, const QString& name) {
    QHeaderView* header = a.Table()->horizontalHeader();
    // A right click 4 pixels into the N column's section, sent straight to the header's viewport
    // as a context-menu event.
    const QPoint at(header->sectionViewportPosition(Column::kN) + 4, header->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
    QMenu* menu = a.ColumnMenu();
    // No menu, or one that never shows, means there is no item to click.
    if (menu == nullptr || !QTest::qWaitForWindowExposed(menu)) return std::nullopt;
    const QList<QAction*> actions = menu->actions();
    const auto item = std::find_if(actions.begin(), actions.end(), [&](QAction* x) { return x->text() == name; });
    if (item == actions.end()) {
      // Closed so that a menu left open does not take the next input.
      menu->close();
      return std::nullopt;
    }
    EXPECT_TRUE((*item)->isCheckable());
    const bool ticked = (*item)->isChecked();
    // Clicking the item toggles it; the return value is its state before the click.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*item).center());
    return ticked;
  }

  // velmora-calc's sweep of `design` as CSV, every row: its standard output.
  static std::string SweepCsv(const DesignInputs& design, QStringList args) {
    // Written in the test's current folder from the given inputs alone.
    WriteFile("design.sav", ComposeDesignFile(design));
    QProcess calc;
    // The calculator at VELMORA_CALC, with args such as a frequency range added after the file
    // name.
    calc.start(QStringLiteral(VELMORA_CALC), QStringList{"--sweep", "--csv", "--top", "0", "design.sav"} + args);
    // Waits up to two minutes; a failing run shows its standard error.
    EXPECT_TRUE(calc.waitForFinished(120000));
    EXPECT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
    return calc.readAllStandardOutput().toStdString();
  }

  // The real search, with the request it was asked kept.
  void CaptureRequests() {
    // Each plan is copied before the real search runs, so requests keeps them in the order they
    // were asked.
    window->SetAdviserSearch([this](const SearchPlan& r, std::atomic<std::size_t>& progress, std::stop_token s) {
      requests.push_back(r);
      return RunAdviserSearch(r, progress, s);
    });
  }

  // Steps to run on the next dialogs the window opens, and the template ids of those opened.
  ScriptedDialogs dialogs;
  // Every plan the adviser has asked for since CaptureRequests.
  std::vector<SearchPlan> requests;
};

// Ctrl+F is typed into the frequency field, so the shortcut must reach the adviser from a focused
// field. A plan frequency of 77 shows the adviser reads what is typed, not the last calculation.
TEST_F(AdviserTest, CtrlFOpensTheAdviserOnTheWindowsDesignAsCalculateReadsIt) {
  Open();
  CaptureRequests();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  Retype(wnd::kF, "77");  // typed, not calculated yet
  dialogs.steps.push_back([](Dialog& d) {
    auto& a = dynamic_cast<CAdviserDlg&>(d);
    EXPECT_EQ(a.windowTitle(), QString::fromUtf8("Подбор сердечника"));
    WaitForSearch(a);
    d.Command(CAdviserDlg::kClose);
  });
  QTest::keyClick(Widget<QLineEdit>(wnd::kF), Qt::Key_F, Qt::ControlModifier);
  // Exactly one dialog opened, the adviser's.
  ASSERT_EQ(dialogs.opened, (std::vector<int>{CAdviserDlg::kTemplateId}));
  ASSERT_EQ(requests.size(), 1u);
  const SearchPlan& r = requests.back();
  EXPECT_EQ(r.design.F, 77);
  // 19 is the fixture's output voltage, untouched here.
  EXPECT_EQ(r.design.U2, 19);
  std::vector<std::string> cores;
  for (const SearchCore& c : r.cores) cores.push_back(c.name);
  EXPECT_EQ(cores,
            (std::vector<std::string>{"T106", "T12", "T130", "T157", "T200", "T400", "T50", std::string("К20х12х6"_w)}))
      << "the window's list order";
  EXPECT_EQ(r.cores[2].geometry.OD, kT130.geometry.OD) << "written with a comma in the database";
  EXPECT_EQ(r.materials.size(), 14u);
  // The default stack of up to three rings, and no ranges.
  EXPECT_EQ(r.maxRings, 3);
  EXPECT_FALSE(r.frequency || r.ripple);
  EXPECT_EQ(Text(wnd::kF), "77") << "closing the adviser changes nothing";
  EXPECT_EQ(Text(wnd::kCoreList), "T106");
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(AdviserTest, TheDefaultSearchListsTheCompletedDesignsLeastLossFirst) {
  Open();
  Advise([](CAdviserDlg& a) {
    // 336 = 8 cores × 14 materials × 3 stack sizes.
    EXPECT_EQ(Count(a, CAdviserDlg::kCalculated), kDefaultDesigns);
    std::size_t stopped = 0;
    // Five stop kinds, each with its own count label from kFirstStopKind on; their sum is the
    // stopped total.
    for (int kind = 0; kind < 5; ++kind) stopped += Count(a, CAdviserDlg::kFirstStopKind + kind);
    EXPECT_EQ(Count(a, CAdviserDlg::kStopped), stopped);
    EXPECT_GT(stopped, 0u) << "T12 is too small for the bias, T50 for the winding";
    const std::size_t shown = static_cast<std::size_t>(a.Table()->model()->rowCount());
    EXPECT_GT(shown, 0u);
    EXPECT_EQ(Count(a, CAdviserDlg::kShown), shown);
    EXPECT_EQ(Count(a, CAdviserDlg::kCompleted), shown + Count(a, CAdviserDlg::kBeyondLimits))
        << "without a range of the ripple no two designs are one choke";
    EXPECT_EQ(Count(a, CAdviserDlg::kCompleted) + stopped, kDefaultDesigns);
    EXPECT_EQ(a.Text(CAdviserDlg::kStatus), "");
    // The bar is full once the search has ended.
    EXPECT_EQ(a.Progress()->value(), a.Progress()->maximum());

    ExpectBandRanking(a, &SearchRow::Ptot);
    EXPECT_EQ(Selected(a), std::optional<std::size_t>(0)) << "the search's first";
    EXPECT_EQ(a.Plot()->Marked(), std::optional<std::size_t>(0));
    EXPECT_FALSE(a.Plot()->Front().empty());
    EXPECT_TRUE(a.IsEnabled(CAdviserDlg::kApply));
    EXPECT_FALSE(a.IsEnabled(CAdviserDlg::kStop));
    EXPECT_EQ(a.focusWidget(), a.Table()) << "Enter applies the design found";
    // ClippedTexts lists every text cut off by its control; each one fails the test.
    for (const std::string& clipped : ClippedTexts(a)) ADD_FAILURE() << clipped;
    a.Command(CAdviserDlg::kClose);
  });
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(AdviserTest, FiltersNarrowTheSearch) {
  Open();
  CaptureRequests();
  // The material rows 2 and 9, the only ones left ticked.
  const std::set<QString> kept = {QStringLiteral("-26"), QStringLiteral("90u Kool Mu")};
  Advise([&](CAdviserDlg& a) {
    // Every material starts ticked, so toggling every row but 2 and 9 leaves just those two.
    for (int row = 0; row < 14; ++row)
      if (row != 2 && row != 9) ToggleMaterial(a, row);
    Retype(a, CAdviserDlg::kMaxRings, "2");
    EXPECT_FALSE(a.IsEnabled(CAdviserDlg::kMaxDT)) << "a limit's field opens with its switch";
    Click(a, CAdviserDlg::kLimitDT);
    EXPECT_TRUE(a.IsEnabled(CAdviserDlg::kMaxDT));
    Retype(a, CAdviserDlg::kMaxDT, "20");
    SearchAgain(a);

    // 8 cores × 2 materials × stacks of 1 and 2 = 32.
    EXPECT_EQ(Count(a, CAdviserDlg::kCalculated), 8u * 2 * 2);
    EXPECT_GT(Count(a, CAdviserDlg::kBeyondLimits), 0u);
    ASSERT_GT(a.Table()->model()->rowCount(), 0);
    for (const QString& material : ColumnTexts(a, Column::kMaterial))
      EXPECT_TRUE(kept.contains(material)) << material.toStdString();
    for (const QString& rings : ColumnTexts(a, Column::kRings)) EXPECT_LE(rings.toInt(), 2);
    // Each ΔT text, read as a number, is no greater than the limit typed.
    for (const QString& dT : ColumnTexts(a, Column::kDT)) EXPECT_LE(dT.toDouble(), 20);
    a.Command(CAdviserDlg::kClose);
  });
  // One plan from the opening search and one from SearchAgain.
  ASSERT_EQ(requests.size(), 2u);
  const SearchPlan& r = requests.back();
  ASSERT_EQ(r.materials.size(), 2u);
  EXPECT_EQ(r.materials[0]->matchKey, "-26");
  EXPECT_EQ(r.materials[1]->matchKey, "90u Kool Mu");
  EXPECT_EQ(r.maxRings, 2);
  EXPECT_EQ(r.maxDT, std::optional<double>(20));
  // The fill and µ/µi limits keep their defaults, on.
  EXPECT_EQ(r.maxFill, std::optional<double>(0.4));
  EXPECT_EQ(r.minMuRatio, std::optional<double>(50));
  // Limits left off and ranges never turned on are absent from the plan.
  EXPECT_FALSE(r.maxOD || r.minLpkRatio || r.frequency || r.ripple);
}

TEST_F(AdviserTest, FiltersThatMakeNoSearchAreRefusedWithAMessage) {
  struct Case {
    const char* name;
    std::function<void(CAdviserDlg&)> set;
    std::string message;
  };
  // The common tail of both range messages, each placed after the range's name.
  const std::string range = std::string(": начало и шаг должны быть больше нуля, а конец - не меньше начала."_w);
  const Case cases[] = {
      {"no material",
       [](CAdviserDlg& a) {
         for (int row = 0; row < 14; ++row) ToggleMaterial(a, row);
       },
       std::string("Отметьте хотя бы один материал."_w)},
      {"no rings", [](CAdviserDlg& a) { Retype(a, CAdviserDlg::kMaxRings, "0"); },
       std::string("Число колец в пакете должно быть от 1 до 10."_w)},
      {"frequency ends before it starts",
       [](CAdviserDlg& a) {
         Click(a, CAdviserDlg::kRangeF);
         Retype(a, CAdviserDlg::kFTo, "40");
       },
       std::string("Частота"_w) + range},
      {"ripple without a step",
       [](CAdviserDlg& a) {
         Click(a, CAdviserDlg::kRangeRipple);
         Retype(a, CAdviserDlg::kRippleStep, "0");
       },
       std::string("Размах пульсации тока"_w) + range},
      {"a limit of zero", [](CAdviserDlg& a) { Retype(a, CAdviserDlg::kMinMu, "0"); },
       std::string("Ограничение \"µ/µi не менее\" должно быть больше нуля."_w)},
      {"too many designs",
       [](CAdviserDlg& a) {
         // The default frequency range with a step of 0,1: 1512336 = 336 designs × 4501
         // frequencies, above the limit.
         Click(a, CAdviserDlg::kRangeF);
         Retype(a, CAdviserDlg::kFStep, "0,1");
       },
       std::string(
           "Слишком много вариантов: 1512336.\nСузьте диапазон частоты или увеличьте его шаг: не более 1000000."_w)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();  // the filters of the last case stay with its window
    // Each case's single message box is counted alone.
    boxes.boxes.clear();
    Advise([&](CAdviserDlg& a) {
      // The rows from the opening search, which the refusal must leave in place.
      const int rows = a.Table()->model()->rowCount();
      c.set(a);
      Click(a, CAdviserDlg::kSearch);
      // A refused search never starts.
      EXPECT_FALSE(a.Searching());
      EXPECT_EQ(a.Table()->model()->rowCount(), rows) << "the last search stays shown";
      a.Command(CAdviserDlg::kClose);
    });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
    EXPECT_EQ(boxes.boxes[0].text, c.message);
  }
}

// A database above what a search may keep with the default filters: 24,000
// cores × 14 materials × 1 to 3 rings, 1,008,000 designs. Most are T12s,
// too small for the bias, so that the search is quick; the T106s complete.
constexpr std::size_t kLargeCores = 24'000;
// i % 12 == 0 makes every twelfth core, 2000 in all, a T106 and the other 22000 T12s. The index
// suffix keeps all 24000 names distinct.
std::string LargeDatabase() {
  std::string text;
  for (std::size_t i = 0; i < kLargeCores; ++i) {
    const Ring& ring = i % 12 == 0 ? kT106 : kT12;
    text += CoreDatabase::ComposeEntry(std::string(ring.name) + "-" + std::to_string(i), ring.texts.OD, ring.texts.ID,
                                       ring.texts.H, ring.texts.Ae, ring.texts.le);
  }
  return text;
}

TEST_F(AdviserTest, OnALargeDatabaseTheDefaultSearchShowsTheHeadOfItsRanking) {
  // Replaces the fixture's database file before the window reads it.
  WriteFile("BaseRingCores.txt", LargeDatabase());
  Open();
  CaptureRequests();
  Advise([](CAdviserDlg& a) {
    // 24000 × 14 × 3 = 1008000 designs, each one calculated.
    EXPECT_EQ(Count(a, CAdviserDlg::kCalculated), kLargeCores * 14 * 3);
    // Rows within the limits: the completed ones less those beyond.
    const std::size_t within = Count(a, CAdviserDlg::kCompleted) - Count(a, CAdviserDlg::kBeyondLimits);
    ASSERT_GT(within, CAdviserDlg::kHeadRows);
    // The table stops at kHeadRows, the head of the ranking, and the note tells how many there
    // were.
    EXPECT_EQ(a.Table()->model()->rowCount(), static_cast<int>(CAdviserDlg::kHeadRows));
    EXPECT_EQ(Count(a, CAdviserDlg::kShown), CAdviserDlg::kHeadRows);
    EXPECT_EQ(a.Text(CAdviserDlg::kNote),
              std::string("Показаны 10000 вариантов с наименьшей полной мощностью потерь из "_w) +
                  std::to_string(within) + std::string(" в пределах ограничений."_w));
    EXPECT_TRUE(a.IsEnabled(CAdviserDlg::kApply));
    EXPECT_TRUE(a.IsEnabled(CAdviserDlg::kSaveTable));
    // A range multiplies the designs, and every one of them is kept.
    SetRange(a, CAdviserDlg::kRangeF, "50", "100", "50");
    Click(a, CAdviserDlg::kSearch);
    EXPECT_FALSE(a.Searching());
    a.Command(CAdviserDlg::kClose);
  });
  // The refused search asked for no plan, so only the opening one is here.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].cores.size(), kLargeCores);
  // Without a range, the opening plan keeps only the head of the ranking.
  EXPECT_EQ(requests[0].keep.rows, SearchKeep::Rows::head);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text,
            std::string("Слишком много вариантов: 2016000.\nС диапазоном частоты подбор берет не более 1000000 "
                        "вариантов, а без него их уже 1008000: выключите диапазон частоты, отметьте меньше материалов "
                        "или уменьшите число колец в пакете."_w));
}

// A search the filters refuse at the opening leaves nothing to apply or save:
// those buttons are off, and Enter does nothing.
TEST_F(AdviserTest, WhenTheFirstSearchIsRefusedOnlyTheSearchButtonIsOn) {
  Open();
  Advise([](CAdviserDlg& a) {
    // 19 frequencies (50 to 500 by 25) × 201 ripples (10 to 60 by 0,25) × 336 = 1283184 designs,
    // over the limit.
    SetRange(a, CAdviserDlg::kRangeF, "50", "500", "25");
    SetRange(a, CAdviserDlg::kRangeRipple, "10", "60", "0,25");
    a.Command(CAdviserDlg::kClose);
  });
  // Only the second opening's refusal is kept; the first opening searched with the defaults.
  boxes.boxes.clear();
  Advise([](CAdviserDlg& a) {
    EXPECT_FALSE(a.Searching());
    EXPECT_EQ(a.Table()->model()->rowCount(), 0);
    EXPECT_TRUE(a.IsEnabled(CAdviserDlg::kSearch));
    for (const int id : {CAdviserDlg::kApply, CAdviserDlg::kSaveTable, CAdviserDlg::kStop})
      EXPECT_FALSE(a.IsEnabled(id)) << id;
    // Return in a table with no rows: there is no design to apply, so the dialog stays.
    QTest::keyClick(a.Table(), Qt::Key_Return);
    EXPECT_FALSE(a.Ended());
    a.Command(CAdviserDlg::kClose);
  });
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text,
            std::string("Слишком много вариантов: 1283184.\nСузьте диапазоны частоты и размаха пульсации тока или "
                        "увеличьте их шаг: не более 1000000."_w));
}

// Cores read until the test lets them go, or a stop request comes.
struct HeldCores {
  // Guards go and reads between the reader's thread and the test.
  std::mutex mutex;
  // condition_variable_any, so that a wait can also end on a stop request.
  std::condition_variable_any released;
  bool go = false;
  // How many times the reader ran.
  int reads = 0;
};

// The adviser reads its cores on its own thread: the window goes on, the bar
// and the status line show the reading, Stop ends it, and the search that
// follows a new reading is the usual one.
TEST_F(AdviserTest, TheCoresAreReadOffTheWindowsThreadWithTheProgressShown) {
  Open();
  auto held = std::make_shared<HeldCores>();
  const CoreDatabase& db = window->Database();
  // The reader reports 40 of 100 read, then waits until the test sets go or the dialog requests a
  // stop.
  const AdviserCoreSource source{100, [held, &db](std::atomic<std::size_t>& read, std::stop_token stop) {
                                   std::unique_lock lock(held->mutex);
                                   ++held->reads;
                                   read = 40;
                                   // This wait returns on a stop request even while go is false,
                                   // which is how Stop ends the first reading.
                                   held->released.wait(lock, stop, [&] { return held->go; });
                                   return AdviserCores(db);
                                 }};
  // Built directly rather than from the window's menu, so this core source replaces the window's
  // own.
  CAdviserDlg a(window->Inputs(), source, RunAdviserSearch, {}, window.get());
  a.Create();
  ShowForInput(a);
  // Within qWaitFor's default five seconds, the reader's 40 reaches the bar.
  EXPECT_TRUE(QTest::qWaitFor([&] { return a.Progress()->value() == 40; }));
  EXPECT_EQ(a.Progress()->maximum(), 100);
  EXPECT_EQ(a.Text(CAdviserDlg::kStatus), std::string("Чтение базы сердечников..."_w));
  EXPECT_TRUE(a.Searching());
  EXPECT_FALSE(a.IsEnabled(CAdviserDlg::kSearch));
  Click(a, CAdviserDlg::kStop);
  WaitForSearch(a);
  // The status after a stopped reading; no search ran, so there are no rows.
  EXPECT_EQ(a.Text(CAdviserDlg::kStatus), std::string("Чтение базы сердечников прервано."_w));
  EXPECT_EQ(a.Table()->model()->rowCount(), 0);
  {
    const std::lock_guard lock(held->mutex);
    // Set under the mutex, so the next reader sees go before it waits and returns at once.
    held->go = true;
  }
  SearchAgain(a);  // reads the cores again, and searches
  // One stopped reading and one completed.
  EXPECT_EQ(held->reads, 2);
  // The cores read are the window's database, so the search counts the usual 336.
  EXPECT_EQ(Count(a, CAdviserDlg::kCalculated), kDefaultDesigns);
  EXPECT_GT(a.Table()->model()->rowCount(), 0);
  a.Command(CAdviserDlg::kClose);
}

TEST_F(AdviserTest, TheFillAndMuLimitsAreOnAndTheOthersOffAtFirst) {
  struct Case {
    const char* name;
    // Switch and field ids, and the limit's offset from kFirstBeyond.
    int check, field, count;
    // The plan's member for this limit.
    std::optional<double> SearchPlan::*limit;
    std::optional<double> on;  // the plan's limit, nullopt when off
    std::string text;
  };
  const Case cases[] = {
      {"fill", CAdviserDlg::kLimitFill, CAdviserDlg::kMaxFill, 0, &SearchPlan::maxFill, 0.4, "0.4"},
      {"µ/µi", CAdviserDlg::kLimitMu, CAdviserDlg::kMinMu, 1, &SearchPlan::minMuRatio, 50, "50"},
      {"Lpk", CAdviserDlg::kLimitLpk, CAdviserDlg::kMinLpk, 2, &SearchPlan::minLpkRatio, std::nullopt, "90"},
      {"ΔT", CAdviserDlg::kLimitDT, CAdviserDlg::kMaxDT, 3, &SearchPlan::maxDT, std::nullopt, "50"},
      {"OD", CAdviserDlg::kLimitOD, CAdviserDlg::kMaxOD, 4, &SearchPlan::maxOD, std::nullopt, "30"},
  };
  Open();
  CaptureRequests();
  Advise([&](CAdviserDlg& a) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Check state 1 when the limit starts on.
      EXPECT_EQ(a.Check(c.check), c.on ? 1 : 0);
      EXPECT_EQ(a.IsEnabled(c.field), c.on.has_value()) << "a limit that is off leaves its field disabled";
      EXPECT_EQ(a.Text(c.field), c.text);
      const std::string count = a.Text(CAdviserDlg::kFirstBeyond + c.count);
      // A limit that is on shows a plain integer count; one that is off shows the off word
      // instead.
      EXPECT_EQ(count, c.on ? FormatInt(ParseLeadingInt(count)) : std::string("нет"_w)) << "a count, or that it is off";
    }
    EXPECT_GT(Count(a, CAdviserDlg::kFirstBeyond), 0u) << "the fixture's design overfills some windows";
    for (const std::string& clipped : ClippedTexts(a)) ADD_FAILURE() << clipped;
    a.Command(CAdviserDlg::kClose);
  });
  ASSERT_EQ(requests.size(), 1u);
  // The opening plan carries each limit's value only when that limit is on.
  for (const Case& c : cases) EXPECT_EQ(requests[0].*c.limit, c.on) << c.name;
}

TEST_F(AdviserTest, ADesignOverTheFillLimitIsRemovedAndCounted) {
  Open();
  Advise([](CAdviserDlg& a) {
    // Both default limits off: the search keeps every completed design.
    Click(a, CAdviserDlg::kLimitFill);
    Click(a, CAdviserDlg::kLimitMu);
    SearchAgain(a);
    EXPECT_EQ(Count(a, CAdviserDlg::kBeyondLimits), 0u);
    const std::vector<SearchRow> all = a.Model().Rows();
    constexpr double kFill = 0.35;
    // A fill over 0.35 is what the fill limit, set to 0,35, removes.
    const auto over = [](const SearchRow& r) { return r.fill > kFill; };
    const auto removed = static_cast<std::size_t>(std::count_if(all.begin(), all.end(), over));
    ASSERT_GT(removed, 0u);
    // Some rows are over and some are not, so the limit is seen both to drop and to keep.
    ASSERT_LT(removed, all.size());

    // Toggled back on, then set below its default of 0.4.
    Click(a, CAdviserDlg::kLimitFill);
    Retype(a, CAdviserDlg::kMaxFill, "0,35");  // a comma, as the main window takes it
    SearchAgain(a);
    // The fill count and the total beyond both equal the rows found over 0.35.
    EXPECT_EQ(Count(a, CAdviserDlg::kFirstBeyond), removed);
    EXPECT_EQ(Count(a, CAdviserDlg::kBeyondLimits), removed);
    EXPECT_EQ(a.Text(CAdviserDlg::kFirstBeyond + 1), std::string("нет"_w)) << "µ/µi is off";
    std::vector<SearchRow> kept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(kept), [&](const SearchRow& r) { return !over(r); });
    // The kept rows stay in their earlier order: the limit only removes.
    EXPECT_EQ(a.Model().Rows(), kept);
    a.Command(CAdviserDlg::kClose);
  });
}

TEST_F(AdviserTest, RipplesThatGiveTheSameChokeShowItOnceWithTheRippleItReaches) {
  Open();
  Advise([](CAdviserDlg& a) {
    // 20 to 30 by 1: eleven ripples per design.
    SetRange(a, CAdviserDlg::kRangeRipple, "20", "30", "1");
    SearchAgain(a);
    const std::vector<SearchRow>& rows = a.Model().Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(Count(a, CAdviserDlg::kShown), rows.size());
    // Rows within the limits outnumber the rows shown, as those with the same turns merge into
    // one.
    EXPECT_GT(Count(a, CAdviserDlg::kCompleted) - Count(a, CAdviserDlg::kBeyondLimits), rows.size())
        << "some ripples asked for give the same turns";
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t k = i + 1; k < rows.size(); ++k) EXPECT_FALSE(rows[i].SameChoke(rows[k])) << i << " and " << k;
    const std::vector<QString> ripples = ColumnTexts(a, Column::kRipple);
    bool reachedOther = false;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      const SearchRow& r = rows[a.Model().RowAt(row)];
      EXPECT_EQ(ripples[static_cast<std::size_t>(row)].toStdString(), ValueText(r, SearchValue::ripple));
      // A reached ripple more than 0.5 away from the one asked for marks a row where the two
      // differ.
      reachedOther = reachedOther || std::abs(r.rippleReached - r.ripple) > 0.5;
    }
    EXPECT_TRUE(reachedOther) << "the column shows the ripple reached, not the one asked for";
    a.Command(CAdviserDlg::kClose);
  });
}

TEST_F(AdviserTest, TheFirstRowIsTheFirstOfTheSweepOfTheSameDesign) {
  // 48 to 12 V, 10 A, 200 kHz, step-down, on the shipped rings: the least
  // loss overfills a stack of three T68.
  WriteFile("BaseRingCores.txt", ReadFile(VELMORA_SHIPPED_CORES));
  Open();
  // Step-down mode is set before the voltages are typed.
  Click(wnd::kStepDown);
  for (const auto& [id, text] :
       {std::pair{wnd::kUmin, "48"}, {wnd::kUmax, "48"}, {wnd::kU2, "12"}, {wnd::kI2, "10"}, {wnd::kF, "200"}})
    Retype(id, text);  // typed: the adviser reads the window as "Рассчитать!" does
  std::optional<SearchRow> first;
  std::string core, material;
  Advise([&](CAdviserDlg& a) {
    ASSERT_GT(a.Table()->model()->rowCount(), 0);
    // The table's first row, through RowAt, not the first entry of Rows().
    first = a.Model().Rows()[a.Model().RowAt(0)];
    core = FromQString(a.Table()->model()->index(0, Column::kCore).data().toString());
    a.Command(CAdviserDlg::kClose);
  });
  ASSERT_TRUE(first);
  // The sweep of the window's inputs; the data line right after the header is compared.
  const QStringList lines = QString::fromStdString(SweepCsv(window->Inputs(), {})).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 2);
  const QStringList keys = lines[0].split(','), values = lines[1].split(',');
  ASSERT_EQ(keys.size(), values.size());
  // Looks a value up by its header name, so the CSV's column order does not matter.
  const auto value = [&](const char* key) { return values[keys.indexOf(QString::fromUtf8(key))].toStdString(); };
  // The table's core text is converted back to UTF-8 to match the CSV.
  EXPECT_EQ(value("core"), Utf8FromCp1251(core));
  EXPECT_EQ(value("material"), Utf8FromCp1251(MaterialCatalogue()[first->material].displayName));
  EXPECT_EQ(value("rings"), FormatInt(first->rings));
  EXPECT_EQ(value("N"), FormatInt(first->N));
  EXPECT_EQ(value("dw"), FormatRoundTrip(first->dw));
  EXPECT_EQ(value("fill"), FormatRoundTrip(first->fill));
  EXPECT_EQ(value("Ptot"), FormatRoundTrip(first->Ptot));
  // The fill stays within the default 0.4 limit.
  EXPECT_LE(first->fill, 0.4);
}

TEST_F(AdviserTest, AHeaderClickSortsByTheNumbersNotByTheirTexts) {
  Open();
  Advise([](CAdviserDlg& a) {
    // One click on a new column sorts it ascending.
    ClickHeader(a, Column::kN);
    const std::vector<QString> turns = ColumnTexts(a, Column::kN);
    ASSERT_GE(turns.size(), 2u);
    EXPECT_LT(turns.front().size(), turns.back().size()) << "a text sort would put 10 before 9";

    for (const int column :
         {Column::kRings,    Column::kRipple,  Column::kN,     Column::kL,     Column::kL0,   Column::kLpk,
          Column::kLpkRatio, Column::kMuRatio, Column::kBpk,   Column::kWire,  Column::kFill, Column::kLayers,
          Column::kPcore,    Column::kPw,      Column::kPtot,  Column::kDelta, Column::kDT,   Column::kTw,
          Column::kODw,      Column::kHw,      Column::kVolume}) {
      SCOPED_TRACE(column);
      // The wire sorts by its diameter, the number after "×".
      auto number = [column](const QString& text) {
        return (column == Column::kWire ? text.section(QChar(0x00D7), 1) : text).toDouble();
      };
      for (const bool ascending : {true, false}) {
        // Clicks only as needed: a first click on another column sorts it ascending, the next one
        // descending.
        if (a.Table()->horizontalHeader()->sortIndicatorSection() != column || !ascending) ClickHeader(a, column);
        EXPECT_EQ(a.Table()->horizontalHeader()->sortIndicatorOrder(),
                  ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        const std::vector<QString> texts = ColumnTexts(a, column);
        // Total loss ascending follows the band ranking, not a plain sort.
        if (column == Column::kPtot && ascending)
          ExpectBandRanking(a, &SearchRow::Ptot);
        else
          EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end(), [&](const QString& x, const QString& y) {
            return ascending ? number(x) < number(y) : number(x) > number(y);
          }));
        // Each sort selects the new first row.
        EXPECT_EQ(Selected(a), std::optional(a.Model().RowAt(0))) << "the first row is selected";
      }
    }

    // Cores in the order of the window's list, materials in the catalogue's.
    ClickHeader(a, Column::kCore);
    const std::vector<QString> cores = ColumnTexts(a, Column::kCore);
    // The window's list order, not an alphabetical one.
    const QStringList order = {"T106", "T12", "T130", "T157", "T200", "T400", "T50", QString::fromUtf8("К20х12х6")};
    EXPECT_TRUE(std::is_sorted(cores.begin(), cores.end(), [&](const QString& x, const QString& y) {
      return order.indexOf(x) < order.indexOf(y);
    }));
    a.Command(CAdviserDlg::kClose);
  });
}

// The calculation options of the window's design, through the settings file.
void WriteOptions(bool acloss, const char* tsw) {
  DesignInputs inputs;
  inputs.core = kT106.name;
  inputs.acloss = acloss ? 1 : 0;
  // A tsw of "0" is how these tests turn the switching loss off.
  inputs.tsw = tsw;
  WriteFile("Velmora.ini", ComposeDesignFile(inputs));
}

// After a sort the first row is the one in view, selected, named by Apply's
// tooltip and applied; the columns are fitted anew, so that no cell is cut.
TEST_F(AdviserTest, AfterASortTheFirstRowIsSelectedShownAndApplied) {
  Open();
  SearchRow chosen;
  bool ended = false;
  Advise([&](CAdviserDlg& a) {
    QTableView* table = a.Table();
    // Row 5 is selected and scrolled to, so the sort must move both.
    table->selectRow(5);
    table->scrollTo(table->model()->index(5, 0));
    ClickHeader(a, Column::kN);
    ClickHeader(a, Column::kN);  // the most turns first: a row far from the first one
    ASSERT_EQ(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().row(), 0);
    EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->model()->index(0, Column::kN)).center()))
        << "scrolled into view";
    chosen = a.Model().Rows()[a.Model().RowAt(0)];
    // Apply's tooltip names the selected row's core and turns.
    const QString tip = a.Control(CAdviserDlg::kApply)->toolTip();
    EXPECT_TRUE(tip.contains(table->model()->index(0, Column::kCore).data().toString())) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("%1 витков").arg(chosen.N))) << tip.toStdString();
    ExpectEveryColumnWhole(a);
    for (const std::string& clipped : ClippedTexts(a)) ADD_FAILURE() << clipped;
    // The screen's room permitting, the window opens with rows enough.
    const int rows = table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
    // Or else the window is as tall as the screen allows, within 40 pixels for its frame.
    EXPECT_TRUE(rows >= CAdviserDlg::kOpeningRows ||
                a.frameGeometry().height() >= a.screen()->availableGeometry().height() - 40)
        << rows << " rows";
    Click(a, CAdviserDlg::kApply);
    // Apply ends the dialog with kOk.
    ended = a.Ended() && a.EndResult() == Dialog::kOk;
  });
  ASSERT_TRUE(ended);
  EXPECT_EQ(Text(ctl::kN), FormatInt(chosen.N));
  // The window recalculated the chosen design: the same total loss, exactly.
  EXPECT_EQ(window->Results().Ptot, chosen.Ptot);
}

TEST_F(AdviserTest, TheLossColumnsOfTheOptionsShowWhenTheirOptionsAreOn) {
  struct Case {
    const char* name;
    bool acloss;
    const char* tsw;
    bool rangeF;
    bool note;  // that the switching loss is not counted
  };
  // The note about the switching loss appears only with tsw = 0 and a frequency range.
  const Case cases[] = {
      {"no option", false, "0", false, false},
      {"no option, a range of frequencies", false, "0", true, true},
      {"the AC loss, a range of frequencies", true, "0", true, true},
      {"the switching loss", false, "30", false, false},
      {"both, a range of frequencies", true, "30", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteOptions(c.acloss, c.tsw);
    Open();
    Advise([&](CAdviserDlg& a) {
      if (c.rangeF) {
        Click(a, CAdviserDlg::kRangeF);
        // The frequency range runs from its default start to 200.
        Retype(a, CAdviserDlg::kFTo, "200");
        SearchAgain(a);
      }
      const bool tsw = std::string_view(c.tsw) != "0";
      QHeaderView* header = a.Table()->horizontalHeader();
      // Pac is shown only with the AC loss option; Psw and Pconv only with a switching time.
      EXPECT_EQ(!header->isSectionHidden(Column::kPac), c.acloss);
      EXPECT_EQ(!header->isSectionHidden(Column::kPsw), tsw);
      EXPECT_EQ(!header->isSectionHidden(Column::kPconv), tsw);
      EXPECT_EQ(a.Text(CAdviserDlg::kNote),
                c.note ? std::string("Потери переключения не учтены: время переключения tsw = 0 (Параметры расчета)."_w)
                       : "");
      const auto& rows = a.Model().Rows();
      ASSERT_FALSE(rows.empty());
      // Pconv exceeds Ptot on some row only when the switching loss is counted.
      EXPECT_EQ(std::any_of(rows.begin(), rows.end(), [](const SearchRow& r) { return r.Pconv > r.Ptot; }), tsw);
      if (tsw) {  // the converter's loss ranks the designs, the frequencies among them
        ClickHeader(a, Column::kPconv);
        ExpectBandRanking(a, &SearchRow::Pconv);
        const SearchRow& best = rows[a.Model().RowAt(0)];
        // Every row is within 2 % of the first one by Pconv.
        for (const SearchRow& r : rows) EXPECT_LE(best.Pconv, r.Pconv * 1.02);
        EXPECT_EQ(a.Plot()->Loss(), SearchValue::Pconv) << "the scatter follows the ranking";
        ClickHeader(a, Column::kPtot);
        EXPECT_EQ(a.Plot()->Loss(), SearchValue::Ptot);
      }
      a.Command(CAdviserDlg::kClose);
    });
  }
}

TEST_F(AdviserTest, AtSixteenHundredByOneThousandTheTableTakesTheRoomAndEveryColumnFits) {
  for (const bool options : {false, true}) {
    SCOPED_TRACE(options ? "with every loss column" : "at the default options");
    WriteOptions(options, options ? "30" : "0");
    Open();
    Advise([](CAdviserDlg& a) {
      QTableView* table = a.Table();
      // Sizes before the resize, to show the table takes all the growth.
      const QSize before = a.size(), area = a.Control(CAdviserDlg::kTable)->size();
      const QPoint apply = a.Control(CAdviserDlg::kApply)->pos();
      a.resize(1600, 1000);
      ASSERT_TRUE(QTest::qWaitFor([&] { return a.size() == QSize(1600, 1000); }));
      const QSize grown = a.size() - before;
      // The table grows by exactly what the dialog grew, and Apply moves by the same amount.
      EXPECT_EQ(a.Control(CAdviserDlg::kTable)->size(), area + grown);
      EXPECT_EQ(a.Control(CAdviserDlg::kApply)->pos(), apply + QPoint(grown.width(), grown.height()));
      QHeaderView* header = table->horizontalHeader();
      // The scroll bar follows the columns' widths a moment later.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !table->horizontalScrollBar()->isVisible(); }, 1000));
      // All columns together fit within the viewport's width.
      EXPECT_LE(header->length(), table->viewport()->width());
      ExpectEveryColumnWhole(a, 8);  // with room to spare
      for (const std::string& clipped : ClippedTexts(a)) ADD_FAILURE() << clipped;
      a.Command(CAdviserDlg::kClose);
    });
  }
}

TEST_F(AdviserTest, ARightClickOnTheHeaderHidesAndShowsColumns) {
  Open();
  Advise([](CAdviserDlg& a) {
    QHeaderView* header = a.Table()->horizontalHeader();
    const QString hw = QString::fromUtf8("Hобм, мм");
    // Hw starts shown, so its item is ticked and clicking it hides the column.
    EXPECT_EQ(ToggleColumn(a, hw), std::optional(true)) << "shown, and ticked so";
    EXPECT_TRUE(header->isSectionHidden(Column::kHw));
    EXPECT_FALSE(header->isSectionHidden(Column::kODw));
    EXPECT_EQ(ToggleColumn(a, hw), std::optional(false));
    EXPECT_FALSE(header->isSectionHidden(Column::kHw));
    EXPECT_EQ(ToggleColumn(a, QString::fromUtf8("Сердечник")), std::nullopt) << "the core names the row";
    EXPECT_EQ(ToggleColumn(a, QString::fromUtf8("Pconv, Вт")), std::nullopt) << "no switching loss: no values";
    a.Command(CAdviserDlg::kClose);
  });
}

// The filters a user changed: two materials, the stack, a range, two limits
// and a column.
AdviserSettings ChangedFilters() {
  // The same changes the first step of the test below makes: two materials off, two rings, a
  // frequency range from 100 to 200 by 50, µ/µi off, Lpk on at 95, Hw hidden.
  AdviserSettings s;
  s.materialsOff = {"-8", std::string("МП140"_w)};
  s.maxRings = "2";
  s.frequency = {1, "100", "200", "50"};
  s.minMuRatio.on = 0;
  s.minLpkRatio = {1, "95"};
  s.hiddenColumns = {"Hw"};
  return s;
}

// What the adviser shows and asks for: the filters of ChangedFilters.
void ExpectChangedFilters(const CAdviserDlg& a, const SearchPlan& plan) {
  EXPECT_EQ(a.MaterialList()->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(a.MaterialList()->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(a.MaterialList()->item(13)->checkState(), Qt::Unchecked);
  EXPECT_EQ(a.Text(CAdviserDlg::kMaxRings), "2");
  EXPECT_EQ(a.Check(CAdviserDlg::kRangeF), 1);
  EXPECT_TRUE(a.IsEnabled(CAdviserDlg::kFFrom));
  EXPECT_EQ(a.Text(CAdviserDlg::kFTo), "200");
  EXPECT_EQ(a.Check(CAdviserDlg::kLimitMu), 0);
  EXPECT_FALSE(a.IsEnabled(CAdviserDlg::kMinMu));
  EXPECT_EQ(a.Text(CAdviserDlg::kMinLpk), "95");
  EXPECT_TRUE(a.Table()->horizontalHeader()->isSectionHidden(Column::kHw));
  // 14 materials less the two cleared.
  EXPECT_EQ(plan.materials.size(), 12u);
  EXPECT_EQ(plan.maxRings, 2);
  ASSERT_TRUE(plan.frequency);
  // 100, 150 and 200: three frequencies.
  EXPECT_EQ(plan.frequency->Count(), 3u);
  EXPECT_EQ(plan.minMuRatio, std::nullopt);
  EXPECT_EQ(plan.minLpkRatio, std::optional<double>(95));
  // The fill limit was never touched, so it stays on at 0.4.
  EXPECT_EQ(plan.maxFill, std::optional<double>(0.4));
}

TEST_F(AdviserTest, TheFiltersStayFromOneOpeningToTheNextAndAcrossARestart) {
  Open();
  CaptureRequests();
  Advise([](CAdviserDlg& a) {
    ToggleMaterial(a, 0);
    ToggleMaterial(a, 13);
    Retype(a, CAdviserDlg::kMaxRings, "2");
    SetRange(a, CAdviserDlg::kRangeF, "100", "200", "50");
    Click(a, CAdviserDlg::kLimitMu);
    Click(a, CAdviserDlg::kLimitLpk);
    Retype(a, CAdviserDlg::kMinLpk, "95");
    EXPECT_EQ(ToggleColumn(a, QString::fromUtf8("Hобм, мм")), std::optional(true));
    a.Command(CAdviserDlg::kClose);  // without a search: kept all the same
  });
  // Closing without a search still hands the filters to the window.
  EXPECT_EQ(window->AdviserFilters(), ChangedFilters());

  // Opened again, and left by "Применить".
  Advise([&](CAdviserDlg& a) {
    // The second opening's first search is the second plan.
    ASSERT_EQ(requests.size(), 2u);
    ExpectChangedFilters(a, requests.back());
    a.Command(CAdviserDlg::kApply);
  });
  EXPECT_EQ(window->AdviserFilters(), ChangedFilters());

  // A saved design holds the design alone; the settings file the filters too.
  dialogs.steps.push_back([](Dialog& d) { d.Command(Dialog::kOk); });
  // The queued step confirms the save dialog.
  window->Command(wnd::kSave);
  const std::string saved = ReadFile(PathFromName(window->ComposeDesignFileName()));
  // The saved design file has no adviser section.
  EXPECT_EQ(saved, ComposeDesignFile(window->Inputs()));
  // Exit writes the settings file: the design, then the adviser's section.
  window->Command(wnd::kExit);
  const std::string settings = ReadFile("Velmora.ini");
  EXPECT_EQ(settings, ComposeDesignFile(window->Inputs()) + ComposeAdviserSection(ChangedFilters()));

  // A new window reads Velmora.ini, as after a restart.
  window.reset();
  Open();
  CaptureRequests();
  EXPECT_EQ(window->AdviserFilters(), ChangedFilters());
  // Drops the plans recorded so far, so only the reopened adviser's plan counts.
  requests.clear();
  Advise([&](CAdviserDlg& a) {
    ASSERT_EQ(requests.size(), 1u);
    ExpectChangedFilters(a, requests.back());
    a.Command(CAdviserDlg::kClose);
  });
}

TEST_F(AdviserTest, ASettingsFileWithoutTheSectionGivesTheDefaultsAndABadValueItsFieldsDefault) {
  DesignInputs design;
  design.core = kT106.name;
  struct Case {
    const char* name;
    std::string file;
    AdviserSettings expected;
  };
  AdviserSettings badStack = ChangedFilters();
  // Only the stack falls back to its default; the other changed filters are read.
  badStack.maxRings = AdviserSettings{}.maxRings;
  std::string bad = ComposeDesignFile(design) + ComposeAdviserSection(ChangedFilters());
  // "max_rings\t= 2" is 13 characters, replaced so the stack reads 20, beyond the 1 to 10 the
  // stack accepts.
  bad.replace(bad.find("max_rings\t= 2"), 13, "max_rings\t= 20");
  const Case cases[] = {
      {"no section", ComposeDesignFile(design), {}},
      {"a stack of 20", bad, badStack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("Velmora.ini", c.file);
    Open();
    EXPECT_EQ(window->AdviserFilters(), c.expected);
    Advise([&](CAdviserDlg& a) {
      // 3 in both cases: the default stack.
      EXPECT_EQ(a.Text(CAdviserDlg::kMaxRings), "3");
      EXPECT_EQ(a.Check(CAdviserDlg::kRangeF), c.expected.frequency.on);
      EXPECT_EQ(a.Check(CAdviserDlg::kLimitMu), c.expected.minMuRatio.on);
      a.Command(CAdviserDlg::kClose);
    });
    // A bad value takes its default quietly, with no message.
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

// A value in the settings file longer than its field holds is read as the
// field shows it, and written back so.
TEST_F(AdviserTest, AValueLongerThanItsFieldIsReadShownAndWrittenAsTheFieldHoldsIt) {
  DesignInputs design;
  design.core = kT106.name;
  AdviserSettings cut;
  // kAdviserFieldLimit − 2 fives after "0." make exactly kAdviserFieldLimit characters.
  cut.maxOD.value = "0." + std::string(kAdviserFieldLimit - 2, '5');
  std::string file = ComposeDesignFile(design) + ComposeAdviserSection(cut);
  // Three more fives just before the max_od line's CRLF make the stored value longer than a field
  // holds.
  file.insert(file.find("\r\n", file.find("max_od\t= ")), "555");
  WriteFile("Velmora.ini", file);
  Open();
  // Read cut to the field's length, so it equals cut.
  EXPECT_EQ(window->AdviserFilters(), cut);
  Advise([&](CAdviserDlg& a) {
    for (const int id :
         {CAdviserDlg::kMaxRings, CAdviserDlg::kFFrom, CAdviserDlg::kFTo, CAdviserDlg::kFStep, CAdviserDlg::kRippleFrom,
          CAdviserDlg::kRippleTo, CAdviserDlg::kRippleStep, CAdviserDlg::kMaxFill, CAdviserDlg::kMinMu,
          CAdviserDlg::kMinLpk, CAdviserDlg::kMaxDT, CAdviserDlg::kMaxOD})
      EXPECT_EQ(static_cast<std::size_t>(qobject_cast<QLineEdit*>(a.Control(id))->maxLength()), kAdviserFieldLimit)
          << id;
    EXPECT_EQ(a.Text(CAdviserDlg::kMaxOD), cut.maxOD.value);
    a.Command(CAdviserDlg::kClose);
  });
  EXPECT_EQ(window->AdviserFilters(), cut);
  window->Command(wnd::kExit);
  // Exit writes the cut value back.
  EXPECT_EQ(ReadFile("Velmora.ini"), ComposeDesignFile(window->Inputs()) + ComposeAdviserSection(cut));
}

TEST_F(AdviserTest, SaveTableWritesTheCsvOfTheSweepInTheTablesOrder) {
  struct Case {
    const char* name;
    bool options;           // the AC and the switching loss
    QStringList frequency;  // velmora-calc's range, also typed into the adviser
  };
  const Case cases[] = {
      {"the default search", false, {}},
      {"a range of frequencies with the options' losses", true, {"--freq", "100:200:50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteOptions(c.options, c.options ? "30" : "0");
    Open();
    ScriptedSaveFiles files;
    for (const char* file : {"table.csv", "sorted.csv"})
      std::filesystem::remove(file);  // new files: no replace question
    // Answers to the two save dialogs in turn: first the table as searched, then the one sorted by
    // turns.
    files.answers = {SaveFileChoice{"table.csv", 0}, SaveFileChoice{"sorted.csv", 0}};
    std::vector<QString> turns;
    Advise([&](CAdviserDlg& a) {
      if (!c.frequency.isEmpty()) {
        SetRange(a, CAdviserDlg::kRangeF, "100", "200", "50");
        SearchAgain(a);
      }
      ASSERT_TRUE(a.IsEnabled(CAdviserDlg::kSaveTable));
      // Saved in the search's order.
      Click(a, CAdviserDlg::kSaveTable);
      ClickHeader(a, Column::kN);
      turns = ColumnTexts(a, Column::kN);
      // Saved again after one click on N, sorted by turns ascending.
      Click(a, CAdviserDlg::kSaveTable);
      a.Command(CAdviserDlg::kClose);
    });
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[0].caption, std::string("Сохранить таблицу"_w));
    EXPECT_EQ(files.requests[0].proposedName, std::string("Подбор сердечника.csv"_w));
    ASSERT_EQ(files.requests[0].types.size(), 1u);
    EXPECT_EQ(files.requests[0].types[0].extension, "csv");

    const std::string table = ReadFile("table.csv");
    // The sweep's UTF-8 CSV in the table's encoding; nullopt would mean a character that encoding
    // cannot hold.
    const std::optional<std::string> sweep = Cp1251FromUtf8(SweepCsv(window->Inputs(), c.frequency));
    ASSERT_TRUE(sweep);
    EXPECT_EQ(table, *sweep) << "the same columns, values and ranking, in Windows-1251";
    EXPECT_NE(table.find("К20х12х6"_w), std::string::npos);
    // The Pconv heading appears only with the options' losses.
    EXPECT_EQ(table.find("Pconv") != std::string::npos, c.options);

    // Sorted by the turns: the same lines in the table's order.
    const QStringList sorted = QString::fromLatin1(ReadFile("sorted.csv")).split('\n', Qt::SkipEmptyParts);
    QStringList lines = QString::fromLatin1(table).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(sorted.size(), lines.size());
    // The N column's index, taken from the header line.
    const qsizetype n = lines[0].split(QChar(u',')).indexOf("N");
    for (std::size_t row = 0; row < turns.size(); ++row)
      EXPECT_EQ(sorted[static_cast<int>(row) + 1].split(',')[n], turns[row]) << row;
    lines.sort();
    QStringList resorted = sorted;
    resorted.sort();
    // Once sorted, both files hold the same lines: only the order differs.
    EXPECT_EQ(resorted, lines);
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

TEST_F(AdviserTest, ThePlotAndTheTableShowTheSameDesign) {
  Open();
  Advise([](CAdviserDlg& a) {
    // A point of the front other than the selected least loss, with no other point near it.
    LossVolumePlot* plot = a.Plot();
    // A point is alone when no other point lies within 3 pixels: a squared distance under 9.
    auto alone = [&](std::size_t k) {
      for (std::size_t i = 0; i < a.Model().Rows().size(); ++i) {
        const QPointF d = plot->PointOf(i) - plot->PointOf(k);
        if (i != k && d.x() * d.x() + d.y() * d.y() < 9) return false;
      }
      return true;
    };
    const auto& front = plot->Front();
    // Index 0 is the row selected at first, so clicking it would change nothing.
    const auto point = std::find_if(front.begin(), front.end(), [&](std::size_t k) { return k != 0 && alone(k); });
    ASSERT_NE(point, front.end());
    QTest::mouseClick(plot, Qt::LeftButton, {}, plot->PointOf(*point).toPoint());
    // Clicking the point selects its row in the table.
    EXPECT_EQ(Selected(a), std::optional(*point));
    EXPECT_EQ(plot->Marked(), std::optional(*point));

    a.Table()->selectRow(3);
    EXPECT_EQ(plot->Marked(), std::optional(a.Model().RowAt(3)));
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(2, 2));  // far from any point
    // A click far from every point leaves the mark and the selection as they were.
    EXPECT_EQ(plot->Marked(), std::optional(a.Model().RowAt(3)));
    a.Command(CAdviserDlg::kClose);
  });
}

TEST_F(AdviserTest, ApplyWritesTheDesignIntoTheMainWindowWhichCalculatesIt) {
  struct Case {
    const char* name;
    bool ranges;
    // Applies the design at the table's row `row`.
    std::function<void(CAdviserDlg&, int row)> apply;
  };
  const Case cases[] = {
      {"the button, with ranges", true,
       [](CAdviserDlg& a, int row) {
         a.Table()->selectRow(row);
         Click(a, CAdviserDlg::kApply);
       }},
      {"Enter in the table, with ranges", true,
       [](CAdviserDlg& a, int row) {
         a.Table()->selectRow(row);
         a.Table()->setFocus();
         QTest::keyClick(a.Table(), Qt::Key_Return);
       }},
      {"a double-click on the row, without ranges", false,
       [](CAdviserDlg& a, int row) {
         QTableView* table = a.Table();
         const QPoint at = table->visualRect(table->model()->index(row, Column::kPtot)).center();
         // A single click selects the row, then the double click applies it.
         QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
         QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    SearchRow chosen;
    std::string core, material;
    bool ended = false;
    Advise([&](CAdviserDlg& a) {
      if (c.ranges) {
        SetRange(a, CAdviserDlg::kRangeF, "100", "150", "50");
        SetRange(a, CAdviserDlg::kRangeRipple, "20", "30", "10");
        SearchAgain(a);
      }
      const int row = 2;  // not the first: Apply takes the selected one
      ASSERT_GT(a.Table()->model()->rowCount(), row);
      chosen = a.Model().Rows()[a.Model().RowAt(row)];
      core = FromQString(a.Table()->model()->index(row, Column::kCore).data().toString());
      // Falls back to the first catalogue material; the loop takes the material whose matchKey the
      // row shows.
      material = std::string(MaterialCatalogue()[0].displayName);
      for (const CoreMaterial& m : MaterialCatalogue())
        if (ToQString(m.matchKey) == a.Table()->model()->index(row, Column::kMaterial).data().toString())
          material = m.displayName;
      c.apply(a, row);
      ended = a.Ended() && a.EndResult() == Dialog::kOk;
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(Text(wnd::kCoreList), core);
    EXPECT_EQ(Text(wnd::kMaterialList), material);
    EXPECT_EQ(Text(wnd::kRings), FormatInt(chosen.rings));
    // Without ranges, the window's frequency and ripple, 100 and 25, stay.
    EXPECT_EQ(Text(wnd::kF), c.ranges ? FormatRoundTrip(chosen.F) : "100");
    EXPECT_EQ(Text(wnd::kIrip), c.ranges ? FormatRoundTrip(chosen.ripple) : "25");
    if (c.ranges) {
      // With ranges, the row must differ from the window's own 100 and 25, or Apply would not show
      // that it wrote them.
      EXPECT_TRUE(chosen.F != 100 || chosen.ripple != 25) << "pick another row";
    }
    // Calculated: the window's results are the row's.
    EXPECT_EQ(Text(ctl::kN), FormatInt(chosen.N));
    // Ptot is shown to three decimals.
    EXPECT_EQ(Text(ctl::kPtot), FormatFixed(chosen.Ptot, 3));
    EXPECT_EQ(window->Results().Ptot, chosen.Ptot);
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

TEST_F(AdviserTest, ApplyingInAddModeLeavesItForTheChosenCore) {
  Open();
  // Add mode is on before the adviser opens.
  Click(wnd::kAddMode);
  ASSERT_EQ(window->AddMode(), 1);
  std::string core;
  Advise([&](CAdviserDlg& a) {
    core = FromQString(a.Table()->model()->index(0, Column::kCore).data().toString());
    a.Command(CAdviserDlg::kApply);
  });
  // Applying leaves add mode: the switch is off and the core fields are disabled but filled from
  // the database.
  EXPECT_EQ(window->AddMode(), 0);
  EXPECT_EQ(window->Check(wnd::kAddMode), 0);
  EXPECT_EQ(Text(wnd::kCoreList), core);
  for (const int id : {ctl::kOD, ctl::kID, ctl::kH, ctl::kAe, ctl::kLe}) {
    EXPECT_FALSE(window->IsEnabled(id)) << id;
    EXPECT_FALSE(Text(id).empty()) << id;
  }
  // The applied design was calculated.
  EXPECT_FALSE(Text(ctl::kPtot).empty());
}

// A search that has done a few designs and then waits until it is stopped.
struct WaitingSearch {
  // Designs reported done before the wait.
  std::size_t done = 7;
  // Set once the stop request ends the wait.
  bool stopped = false;

  SearchOutcome operator()(const SearchPlan&, std::atomic<std::size_t>& progress, std::stop_token stop) {
    progress = done;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate never holds, so only a stop request on the token ends this wait.
    wake.wait(lock, stop, [] { return false; });
    stopped = true;
    SearchOutcome result;
    result.calculated = done;
    // One result row with Ptot and volume of 1; the other six designs are counted as NoFit stops.
    result.rows.push_back({});
    result.rows.back().Ptot = result.rows.back().volume = 1;
    result.stopped[static_cast<std::size_t>(StopKind::NoFit)] = done - 1;
    return result;
  }
};

TEST_F(AdviserTest, CancelStopsARunningSearchAndShowsWhatItFound) {
  Open();
  auto search = std::make_shared<WaitingSearch>();
  // The shared_ptr lets the copy the window holds and the test see the same stopped flag.
  window->SetAdviserSearch(
      [search](const SearchPlan& r, std::atomic<std::size_t>& p, std::stop_token s) { return (*search)(r, p, s); });
  // waitForSearch is false, since this search never ends by itself.
  Advise(
      [&](CAdviserDlg& a) {
        // The window goes on working while the search runs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return a.Progress()->value() == 7; }));
        // The bar's maximum is the 336 designs planned; its value is the 7 reported.
        EXPECT_EQ(a.Progress()->maximum(), static_cast<int>(kDefaultDesigns));
        EXPECT_TRUE(a.Searching());
        EXPECT_FALSE(a.IsEnabled(CAdviserDlg::kSearch));
        EXPECT_FALSE(a.IsEnabled(CAdviserDlg::kApply));
        Click(a, CAdviserDlg::kStop);
        WaitForSearch(a);
        EXPECT_TRUE(search->stopped);
        // The status gives 7 done out of 336.
        EXPECT_EQ(a.Text(CAdviserDlg::kStatus), std::string("Подбор прерван: рассчитано 7 из 336."_w));
        EXPECT_EQ(Count(a, CAdviserDlg::kCalculated), 7u);
        EXPECT_EQ(Count(a, CAdviserDlg::kFirstStopKind + static_cast<int>(StopKind::NoFit)), 6u);
        EXPECT_EQ(a.Table()->model()->rowCount(), 1) << "what it found is shown";
        EXPECT_TRUE(a.IsEnabled(CAdviserDlg::kSearch));
        EXPECT_FALSE(a.IsEnabled(CAdviserDlg::kStop));
        for (const std::string& clipped : ClippedTexts(a)) ADD_FAILURE() << clipped;

        // Esc while a search runs stops it and closes the window.
        search->stopped = false;
        // A new search waits again; Esc must then stop it before the dialog closes.
        Click(a, CAdviserDlg::kSearch);
        EXPECT_TRUE(a.Searching());
        QTest::keyClick(a.Table(), Qt::Key_Escape);
        EXPECT_TRUE(search->stopped);
        EXPECT_TRUE(a.Ended());
        // Esc ends the dialog as Cancel.
        EXPECT_EQ(a.EndResult(), Dialog::kCancel);
      },
      false);
  // Cancelling changes nothing in the window.
  EXPECT_EQ(Text(wnd::kCoreList), "T106");
}

TEST_F(AdviserTest, ASearchWhereEveryDesignStopsShowsOnlyTheCounts) {
  Open();
  Retype(wnd::kU2, "10,5");  // below the supply: every design stops at once
  Advise([](CAdviserDlg& a) {
    EXPECT_EQ(Count(a, CAdviserDlg::kCalculated), kDefaultDesigns);
    EXPECT_EQ(Count(a, CAdviserDlg::kCompleted), 0u);
    EXPECT_EQ(Count(a, CAdviserDlg::kStopped), kDefaultDesigns);
    // Only OutputTooLow counts, all 336 designs; each stop kind's label shows its summary from
    // kStopKinds.
    for (int kind = 0; kind < static_cast<int>(kStopKindCount); ++kind) {
      EXPECT_EQ(Count(a, CAdviserDlg::kFirstStopKind + kind),
                kind == static_cast<int>(StopKind::OutputTooLow) ? kDefaultDesigns : 0u)
          << kind;
      EXPECT_EQ(a.Text(CAdviserDlg::kFirstStopLabel + kind), kStopKinds[kind].summary) << kind;
    }
    EXPECT_EQ(a.Text(CAdviserDlg::kStatus), std::string("Ни один вариант не завершен в пределах ограничений."_w));
    for (const std::string& clipped : ClippedTexts(a)) ADD_FAILURE() << clipped;
    EXPECT_EQ(a.Table()->model()->rowCount(), 0);
    EXPECT_TRUE(a.Plot()->Front().empty());
    EXPECT_FALSE(a.IsEnabled(CAdviserDlg::kApply));
    EXPECT_FALSE(a.IsEnabled(CAdviserDlg::kSaveTable)) << "no table to save";
    QTest::keyClick(a.Table(), Qt::Key_Return);
    EXPECT_FALSE(a.Ended()) << "nothing to apply";
    a.Command(CAdviserDlg::kClose);
  });
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(AdviserTest, EnterInAFilterSearchesAgainInsteadOfApplying) {
  Open();
  Advise([](CAdviserDlg& a) {
    Retype(a, CAdviserDlg::kMaxRings, "1");
    // Return in the rings field starts a new search rather than closing the dialog through Apply.
    QTest::keyClick(a.Control(CAdviserDlg::kMaxRings), Qt::Key_Return);
    EXPECT_FALSE(a.Ended());
    WaitForSearch(a);
    // One ring each: 8 cores × 14 materials.
    EXPECT_EQ(Count(a, CAdviserDlg::kCalculated), 8u * 14);
    a.Command(CAdviserDlg::kClose);
  });
}

TEST_F(AdviserTest, WithoutCoresTheAdviserSaysSoAndDoesNotOpen) {
  // An empty database file leaves no cores to search.
  WriteFile("BaseRingCores.txt", "");
  Open();
  window->Command(wnd::kAdviser);
  // The adviser dialog never opens, and a single message box explains why.
  EXPECT_TRUE(dialogs.opened.empty());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
  EXPECT_EQ(boxes.boxes[0].text,
            std::string("В базе нет ни одного сердечника: подбирать не из чего.\nДобавьте сердечники в базу или "
                        "положите файл \"BaseRingCores.txt\" в папку с программой."_w));
}

}  // namespace
}  // namespace velmora::testing
