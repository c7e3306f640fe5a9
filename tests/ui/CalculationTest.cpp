#include <QLabel>

#include "Encoding.h"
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
    const char* u2;  // typed into the output voltage
    int core;        // picked in the core list, -1 for none
    std::string caption;
    std::string text;
    bool refreshFirst;   // the window shows the blanked results while the box is open
    bool newCoreFields;  // An and Ve belong to the core the stop happened on
    bool ripplesShown;   // the stop came after the ripple percentages were written
  };
  const Case cases[] = {
      {"output too low", "10,5", -1, std::string("Внимание! Ошибка!"_w),
       std::string("Выходное напряжение слишком мало по сравнению с максимальным входным напряжением.\n"
                   "Исправьте исходные данные."_w),
       true, false, false},
      {"output too high", "200", -1, std::string("Внимание! Ошибка!"_w),
       std::string("Выходное напряжение слишком велико по сравнению с минимальным входным напряжением.\n"
                   "Исправьте исходные данные."_w),
       true, false, false},
      {"field too high", "19", 1, std::string("Внимание!"_w),
       std::string("Напряженность магнитного поля получается слишком велика.\nРасчеты прерваны.\nВыберите "
                   "сердечник с меньшей проницаемостью\nили выберите сердечник большего размера."_w),
       false, true, false},
      {"winding does not fit", "19", 6, std::string("Внимание!"_w),
       std::string("Расчеты прерваны.\nНевозможно разместить такое количество провода в окне "
                   "магнитопровода.\n   1. Выберите сердечник большего размера.\n   2. Увеличьте число "
                   "магнитопроводов в пакете."_w),
       true, true, true},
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
    EXPECT_EQ(boxes.boxes[0].caption, c.caption);
    EXPECT_EQ(boxes.boxes[0].text, c.text);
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
  EXPECT_EQ(boxes.boxes[0].caption, std::string("Внимание!"_w));
  EXPECT_EQ(boxes.boxes[0].text,
            std::string("Указанный желаемый диаметр первичной обмотки 1.07 заменен на ближайший стандартный "
                        "диаметр 1.08"_w));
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
  EXPECT_EQ(tips->ToolText(ctl::kIpkUmin), std::string("Действующие токи:"_w));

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

TEST_F(CalculationTest, SwitchingTheDropModeKeepsTheFieldsEnablingAndUsesTheShownDrop) {
  Open();
  const std::string drop = Text(wnd::kUnas);
  Click(wnd::kUnasMode);
  EXPECT_FALSE(window->IsEnabled(wnd::kUnas));
  EXPECT_TRUE(window->IsEnabled(wnd::kRds));
  Click(wnd::kCalculate);
  EXPECT_EQ(window->Inputs().rds, 0);
  EXPECT_EQ(Text(wnd::kUnas), drop) << "Uнас. mode does not rewrite the drop";
  // The run took the shown drop as the switch's drop at both supply ends.
  EXPECT_EQ(window->Results().Usw_Umin, ParseLeadingDouble(drop));
  EXPECT_EQ(window->Results().Usw_Umax, ParseLeadingDouble(drop));
}

}  // namespace
}  // namespace velmora::testing
