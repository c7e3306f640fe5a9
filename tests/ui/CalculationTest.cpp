#include <QLabel>
#include <algorithm>

#include "DesignFile.h"
#include "Encoding.h"
#include "Labels.h"
#include "NumberText.h"
#include "Presentation.h"
#include "ToolTips.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

using CalculationTest = WindowTest;

TEST_F(CalculationTest, EnterInAnyEditFieldCalculatesAndKeepsTheWindowOpen) {
  Open();
  for (const int id : {wnd::kUmin, wnd::kUmax, wnd::kU2, wnd::kI2, wnd::kIrip, wnd::kF, wnd::kRds, wnd::kUd, wnd::kJ,
                       wnd::kDprov, wnd::kRings}) {
    SCOPED_TRACE(id);
    Retype(wnd::kIrip, "250");  // a calculation limits it to 200
    Widget<QLineEdit>(id)->setFocus();
    QTest::keyClick(Widget<QLineEdit>(id), Qt::Key_Return);
    EXPECT_EQ(Text(wnd::kIrip), "200");
    EXPECT_FALSE(window->Ended());
    EXPECT_TRUE(window->isVisible());
  }
  Retype(wnd::kU2, "19,5");
  QTest::keyClick(Widget<QLineEdit>(wnd::kU2), Qt::Key_Enter);
  EXPECT_EQ(Text(wnd::kU2), "19.5");
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CalculationTest, EveryStopShowsItsMessageInTheRightOrderAndLeavesTheInputs) {
  struct Case {
    const char* name;
    const char* u2;      // typed into the output voltage
    int core;            // picked in the core list, -1 for none
    Stop stop;           // whose message shows (the texts are the presentation's, tested there)
    bool refreshFirst;   // the window shows the blanked results while the box is open
    bool newCoreFields;  // An and Ve belong to the core the stop happened on
    bool ripplesShown;   // the stop came after the ripple percentages were written
  };
  const Case cases[] = {
      {"output too low", "10,5", -1, Stop::OutputTooLow, true, false, false},
      {"output too high", "200", -1, Stop::OutputTooHigh, true, false, false},
      {"field too high", "19", 1, Stop::FieldTooHigh, false, true, false},
      {"winding does not fit", "19", 6, Stop::NoFit, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.boxes.clear();
    Open();
    const std::string lreq = Text(ctl::kLreq), an = Text(ctl::kAn), unit = Text(ctl::kRwUnit);
    ASSERT_FALSE(lreq.empty());
    std::string shownWhileOpen = "(no box)";
    boxes.onBox = [&](const BoxRequest&) { shownWhileOpen = Text(ctl::kLreq); };
    Retype(wnd::kU2, QString::fromLatin1(c.u2));
    if (c.core >= 0)
      Pick(wnd::kCoreList, c.core);
    else
      Click(wnd::kCalculate);
    boxes.onBox = nullptr;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const Message message = StopMessage(c.stop, InputField::None);
    EXPECT_EQ(boxes.boxes[0].caption, message.caption);
    EXPECT_EQ(boxes.boxes[0].text, message.text);
    EXPECT_EQ(shownWhileOpen, c.refreshFirst ? "" : lreq);
    for (int id : BlankedControls()) {
      const bool ripple = id == ctl::kRippleUmin || id == ctl::kRippleUmax;
      EXPECT_EQ(Text(id).empty(), !(ripple && c.ripplesShown)) << id;
    }
    EXPECT_EQ(Text(ctl::kRwUnit), unit) << "the resistance unit keeps its text";
    EXPECT_EQ(Text(wnd::kU2), QString::fromLatin1(c.u2).replace(',', '.').toStdString());
    EXPECT_EQ(Text(wnd::kUmin), "10.8");
    EXPECT_NE(Text(ctl::kAn), "");
    EXPECT_EQ(Text(ctl::kAn) != an, c.newCoreFields);
  }
}

TEST_F(CalculationTest, ADesiredDiameterOffTheTableIsReplacedAfterANotice) {
  Open();
  Retype(wnd::kDprov, "1,07");
  Click(wnd::kUseD);  // its whole handler is the calculation
  ASSERT_EQ(boxes.boxes.size(), 1u);
  const Message notice = DiameterReplacedMessage(1.07, 1.08);
  EXPECT_EQ(boxes.boxes[0].caption, notice.caption);
  EXPECT_EQ(boxes.boxes[0].text, notice.text);
  EXPECT_EQ(Text(wnd::kDprov), "1.080");
  EXPECT_EQ(Text(ctl::kDw), "1.08");
  Click(wnd::kCalculate);
  EXPECT_EQ(boxes.boxes.size(), 1u) << "the standard size brings no second notice";
}

TEST_F(CalculationTest, InductanceAndResistanceUnitsFollowTheValues) {
  struct Case {
    const char* name;
    int core;
    const char* current;
    const char* frequency;
    std::string inductanceUnit;
    std::string resistanceUnit;
  };
  const Case cases[] = {
      {"millihenries and ohms", 0, "0.3", "5", std::string("мГн"_w), std::string("Ом"_w)},
      {"microhenries and microohms", 5, "30", "300", std::string("мкГн"_w), std::string("мкОм"_w)},
      {"microhenries and milliohms", 0, "6.8", "100", std::string("мкГн"_w), std::string("мОм"_w)},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Retype(wnd::kI2, QString::fromLatin1(c.current));
    Retype(wnd::kF, QString::fromLatin1(c.frequency));
    Pick(wnd::kCoreList, c.core);
    ASSERT_TRUE(boxes.boxes.empty());
    for (int unit : {ctl::kLreqUnit, ctl::kLUnit, ctl::kL0Unit}) EXPECT_EQ(Text(unit), c.inductanceUnit) << unit;
    EXPECT_EQ(Text(ctl::kRwUnit), c.resistanceUnit);
    for (int value : {ctl::kLreq, ctl::kL, ctl::kL0, ctl::kRw}) {
      const std::string text = Text(value);
      ASSERT_GT(text.size(), 4u) << value;
      EXPECT_EQ(text[text.size() - 4], '.') << text;
      EXPECT_LT(ParseLeadingDouble(text), 1000.0001) << text;
    }
  }
}

TEST_F(CalculationTest, TheTwoValueTooltipsDescribeTheLastCompletedCalculation) {
  Open();
  ToolTips* tips = window->Tips();
  const std::string inductance = tips->ToolText(ctl::kL);
  EXPECT_TRUE(inductance.starts_with(std::string("Индуктивность сердечника, нГн/виток^2\n"_w))) << inductance;
  EXPECT_NE(inductance.find("\nЭффективная магнитная проницаемость\n"_w), std::string::npos);
  const std::string flux = tips->ToolText(ctl::kBpk);
  EXPECT_TRUE(flux.starts_with(std::string("Амплитуда переменной составляющей индукции 0."_w))) << flux;
  EXPECT_TRUE(flux.ends_with(" T"));

  // The label left of the value is inside the value's tool, and a real hover shows the tip.
  QLabel* label = nullptr;
  for (auto* l : window->Client()->findChildren<QLabel*>())
    if (l->text() == QString::fromUtf8("Индуктивность дросселя")) label = l;
  ASSERT_NE(label, nullptr);
  const QPoint onLabel = label->geometry().center();
  EXPECT_EQ(tips->TextAt(onLabel), inductance);
  QTest::mouseMove(label, label->rect().center());
  QTRY_VERIFY_WITH_TIMEOUT(tips->Shown() != nullptr, 2000);
  EXPECT_EQ(tips->Shown()->text(), QString::fromStdString(Utf8FromCp1251(inductance)));

  // A stopped run leaves them as they were.
  Retype(wnd::kU2, "200");
  Click(wnd::kCalculate);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(tips->ToolText(ctl::kL), inductance);
  EXPECT_EQ(tips->ToolText(ctl::kBpk), flux);
}

// The current limit's row tells the inductance left at that current, the
// current density's the RMS density, and the core loss's, for Kool Mu, the
// loss by the maker's current data; over the rows' labels too.
TEST_F(CalculationTest, TheLimitDensityAndCoreLossRowsTellWhatTheirValuesLeaveUnsaid) {
  Open();
  ToolTips* tips = window->Tips();
  const auto overLabel = [&](int id) {
    const QRect value = Widget<QWidget>(id)->geometry();
    return tips->TextAt(QPoint(value.left() - 100, value.center().y()));
  };
  const std::string limit = tips->ToolText(ctl::kIlimit);
  EXPECT_EQ(limit, CurrentLimitTip(window->Results()));
  EXPECT_TRUE(limit.starts_with(std::string("L при этом токе "_w))) << limit;
  EXPECT_EQ(overLabel(ctl::kIlimit), limit);
  const std::string density = tips->ToolText(ctl::kJmax);
  EXPECT_EQ(density, CurrentDensityTip(window->Results()));
  EXPECT_EQ(overLabel(ctl::kJmax), density);
  EXPECT_EQ(tips->ToolText(ctl::kPcore), "") << "iron powder has no newer data";

  Pick(wnd::kMaterialList, 9);  // 90u Kool Mu
  const std::string loss = tips->ToolText(ctl::kPcore);
  EXPECT_TRUE(loss.starts_with(std::string("Потери по текущим данным Kool Mu\n"_w))) << loss;
  EXPECT_EQ(overLabel(ctl::kPcore), loss);
  EXPECT_NE(tips->ToolText(ctl::kIlimit), limit);
}

TEST_F(CalculationTest, TheSupplyCurrentTooltipListsTheRmsCurrentsOfTheLastRun) {
  // A thick ring with a small hole, in which no winding fits.
  WriteFile("BaseRingCores.txt", DatabaseText({kT106, {"Thick", "12", "5", "10", "34", "25"}}));
  Open();
  ToolTips* tips = window->Tips();
  const std::string firstLine("Действующие токи:"_w);
  // Over the right-hand value of the row as well as the left-hand one.
  const auto shown = [&] {
    const std::string tip = tips->ToolText(ctl::kIpkUmin);
    EXPECT_EQ(tips->TextAt(Widget<QWidget>(ctl::kIpkUmax)->geometry().center()), tip);
    return tip;
  };
  const std::string first = shown();
  EXPECT_EQ(first, RmsCurrentsTip(window->Results()));
  EXPECT_TRUE(first.starts_with(firstLine + "\n")) << first;
  // The capacitor's current is the one its row shows, in the row's unit.
  EXPECT_TRUE(first.ends_with(" " + Text(ctl::kIcap) + " " + std::string(label::kCapacitorAmpere))) << first;

  Retype(wnd::kI2, "6");
  Click(wnd::kCalculate);
  ASSERT_TRUE(boxes.boxes.empty());
  const std::string second = shown();
  EXPECT_EQ(second, RmsCurrentsTip(window->Results()));
  EXPECT_NE(second, first) << "follows every completed calculation";

  // A stop before the currents leaves no currents of the design before.
  Retype(wnd::kU2, "200");
  Click(wnd::kCalculate);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(shown(), firstLine);

  // A winding that does not fit stops after the currents: they are this run's.
  Retype(wnd::kU2, "19");
  Retype(wnd::kI2, "5");
  Pick(wnd::kCoreList, 1);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  ASSERT_EQ(boxes.boxes[1].text, StopMessage(Stop::NoFit, InputField::None).text);
  EXPECT_EQ(shown(), RmsCurrentsTip(window->Results()));
  EXPECT_NE(shown(), second);
}

TEST_F(CalculationTest, AfterARefusedInputTheFocusIsOnItsFieldWithTheTextSelected) {
  struct Case {
    const char* name;
    int mode;  // the drop-mode button clicked first, 0 for none
    int field;
    const char* typed;
  };
  const Case cases[] = {
      {"zero frequency", 0, wnd::kF, "0"},
      {"negative current", 0, wnd::kI2, "-1"},
      {"no number", 0, wnd::kU2, "x"},
      {"Umax below Umin", 0, wnd::kUmax, "10,7"},
      {"infinite diode drop", 0, wnd::kUd, "-1e400"},
      {"infinite wire diameter", 0, wnd::kDprov, "9e9999"},
      {"infinite Rds(on)", 0, wnd::kRds, "1e999"},
      {"infinite Uнас. in its mode", wnd::kUnasMode, wnd::kUnas, "1e999"},
      {"a stack above 100 rings", 0, wnd::kRings, "101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.boxes.clear();
    Open();
    if (c.mode != 0) Click(c.mode);
    Retype(c.field, QString::fromLatin1(c.typed));
    Click(wnd::kCalculate);  // the button takes the focus
    ASSERT_EQ(boxes.boxes.size(), 1u);
    ASSERT_EQ(boxes.boxes[0].caption, std::string("Внимание! Ошибка!"_w));
    EXPECT_EQ(FocusedControl(), c.field);
    const std::string shown = Text(c.field);  // commas already points
    EXPECT_EQ(SelectedText(c.field).toStdString(), shown);
    EXPECT_FALSE(shown.empty());
  }

  // A refusal that names a value of the ring, whose field takes no input, or
  // no field at all leaves the focus where it was.
  WriteFile("BaseRingCores.txt", DatabaseText({kT106, {"Flat", "10", "12", "5", "20", "30"}}));
  boxes.boxes.clear();
  Open();
  const int before = FocusedControl();
  Pick(wnd::kCoreList, 0);  // its outer diameter is below the inner one
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(FocusedControl(), before);
  Click(wnd::kCalculate);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(FocusedControl(), wnd::kCalculate);
  Pick(wnd::kCoreList, 1);
  Retype(wnd::kU2, "200");
  Click(wnd::kCalculate);
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_EQ(boxes.boxes[2].text, StopMessage(Stop::OutputTooHigh, InputField::None).text);
  EXPECT_EQ(FocusedControl(), wnd::kCalculate);

  // A settings file with a refused value opens on that value, not on "Рассчитать!".
  DesignInputs stored;
  stored.j = "-5";
  ASSERT_EQ(WriteDesignFile("Velmora.ini", stored), std::nullopt);
  boxes.boxes.clear();
  Open();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(FocusedControl(), wnd::kJ);
  EXPECT_EQ(SelectedText(wnd::kJ), QStringLiteral("-5"));
}

TEST_F(CalculationTest, EachDropModeButtonOpensItsOwnFieldAtOnce) {
  Open();
  // Clicked in turn, the selected one again included; rds = 1 for Rds(on).
  const std::pair<int, int> clicks[] = {
      {wnd::kUnasMode, 0}, {wnd::kUnasMode, 0}, {wnd::kRdsMode, 1}, {wnd::kRdsMode, 1}, {wnd::kUnasMode, 0}};
  for (const auto& [radio, rds] : clicks) {
    SCOPED_TRACE(radio);
    Click(radio);
    EXPECT_EQ(window->IsEnabled(wnd::kUnas), rds == 0);
    EXPECT_EQ(window->IsEnabled(wnd::kRds), rds == 1);
    EXPECT_EQ(Widget<QRadioButton>(wnd::kRdsMode)->isChecked(), rds == 1);
  }

  // The field just opened takes the user's drop, and the run uses it as typed.
  Retype(wnd::kUnas, "0,35");
  Click(wnd::kCalculate);
  ASSERT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(window->Inputs().rds, 0);
  EXPECT_EQ(Text(wnd::kUnas), "0.35") << "Uнас. mode does not rewrite the drop";
  EXPECT_EQ(window->Results().Usw_Umin, 0.35);
  EXPECT_EQ(window->Results().Usw_Umax, 0.35);

  // Back in Rds(on) mode the run computes the drop and shows it in the closed field.
  Click(wnd::kRdsMode);
  Retype(wnd::kRds, "0.05");
  Click(wnd::kCalculate);
  EXPECT_EQ(window->Inputs().Rds, "0.05");
  EXPECT_NE(window->Results().Usw_Umin, 0.35);
  EXPECT_EQ(Text(wnd::kUnas), FormatFixed(std::max(window->Results().Usw_Umin, window->Results().Usw_Umax), 3));
}

}  // namespace
}  // namespace velmora::testing
