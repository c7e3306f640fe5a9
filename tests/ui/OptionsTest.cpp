/*
 * Drives the options dialog through queued ScriptedDialogs steps, each run when the next dialog
 * opens, while the fixture's `boxes` records every message box. The tests check that Cancel
 * changes nothing, that OK recalculates and names the options in the caption and the rows' tips,
 * and that a text without a usable number is refused with focus left on it. They also check that
 * the maker's tolerance is offered by material and that options outlive a design file and a
 * restart through Velmora.ini.
 */
#include <QPushButton>
#include <string>

#include "Cp1251.h"
#include "DesignFile.h"
#include "FileBytes.h"
#include "Messages.h"
#include "OptionsDlg.h"
#include "QtText.h"
#include "ScriptedDialogs.h"
#include "ToolTips.h"
#include "WindowFixture.h"

namespace velmora::testing {
namespace {

using OptionsTest = WindowTest;

// A step that types the options' texts and switches and ends with `command`.
ScriptedDialogs::Step SetOptions(std::string altol, std::string ta, int acloss, std::string tsw,
                                 int command = Dialog::kOk) {
  // Captures by value, so the step still holds its texts when it runs later, inside the window's
  // call.
  return [=](Dialog& d) {
    d.SetText(COptionsDlg::kALtol, altol);
    d.SetText(COptionsDlg::kTa, ta);
    d.SetCheck(COptionsDlg::kAcloss, acloss);
    d.SetText(COptionsDlg::kTsw, tsw);
    d.Command(command);
  };
}

std::string Caption(const CVelmoraDlg& w) {
  // The title arrives as UTF-8 and is converted to Windows-1251; characters outside that code page
  // are lost.
  return Cp1251FromUtf8Lossy(w.windowTitle().toStdString());
}

TEST_F(OptionsTest, CtrlROpensTheOptionsAndOkRecalculatesWithTheCaptionNamingThem) {
  Open();
  ScriptedDialogs dialogs;
  // Baselines taken before any option is set, for the Cancel and back-to-defaults checks below.
  const std::string plainCaption = Caption(*window);
  const int plainTurns = std::stoi(Text(ctl::kN));
  const std::string plainPw = Text(ctl::kPw);

  // Cancel leaves everything as it was.
  dialogs.steps.push_back(SetOptions("8", "40", 1, "30", Dialog::kCancel));
  // Ctrl+R opens the dialog and the queued step answers it; `opened` lists the template of each
  // dialog shown.
  QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
  ASSERT_EQ(dialogs.opened, std::vector<int>{COptionsDlg::kTemplateId});
  EXPECT_EQ(window->Inputs().ALtol, "0");
  EXPECT_EQ(Caption(*window), plainCaption);

  dialogs.steps.push_back(SetOptions("8", "40", 1, "30"));
  QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_GT(std::stoi(Text(ctl::kN)), plainTurns);
  EXPECT_NE(Text(ctl::kPw), plainPw);
  EXPECT_TRUE(Caption(*window).starts_with(plainCaption));
  for (const std::string_view part : {"допуск AL 8 %"_w, "Ta 40 °C"_w, "потери от переменного тока"_w, "tsw 30"_w})
    EXPECT_NE(Caption(*window).find(part), std::string::npos) << part;

  // The values are in the rows' tips.
  ToolTips* tips = window->Tips();
  EXPECT_NE(tips->ToolText(ctl::kL).find("Индуктивность при допуске AL ±8 %"_w), std::string::npos);
  EXPECT_NE(tips->ToolText(ctl::kPw).find("Pac"), std::string::npos);
  EXPECT_NE(tips->ToolText(ctl::kPtot).find("Psw"), std::string::npos);
  EXPECT_NE(tips->ToolText(ctl::kDT).find("Температура обмотки"_w), std::string::npos);

  // Back to the defaults: the plain numbers and caption come back.
  dialogs.steps.push_back(SetOptions("0", "25", 0, "0"));
  // The menu command reaches the same dialog as Ctrl+R.
  window->Command(wnd::kOptions);
  EXPECT_EQ(std::stoi(Text(ctl::kN)), plainTurns);
  EXPECT_EQ(Text(ctl::kPw), plainPw);
  EXPECT_EQ(Caption(*window), plainCaption);
  EXPECT_EQ(tips->ToolText(ctl::kPw), "");
}

// OK takes no option the calculation would refuse, a text without a number
// included: the message names the option, and the dialog stays open on it.
TEST_F(OptionsTest, OkRefusesAnOptionWithoutANumberAndStaysOnIt) {
  Open();
  ScriptedDialogs dialogs;
  const DesignInputs before = window->Inputs();
  const std::string turns = Text(ctl::kN);
  const struct {
    int control;
    InputField field;
  } options[] = {{COptionsDlg::kALtol, InputField::ALtol},
                 {COptionsDlg::kTa, InputField::Ta},
                 {COptionsDlg::kTsw, InputField::tsw}};
  for (const auto& option : options) {
    // "1e999" overflows a double, so it is refused like the infinities.
    for (const char* text : {"NaN", "nan", "inf", "-inf", "abc", "1e999"}) {
      SCOPED_TRACE(text);
      boxes.boxes.clear();
      bool ended = true;
      int focused = 0;
      // Captured by reference: the step runs inside window->Command below, while these locals are
      // alive. Return goes down OK's path; the step records whether that ended the dialog and
      // which control holds focus, then cancels so the next text can be tried.
      dialogs.steps.push_back([&](Dialog& d) {
        ShowForInput(d);
        d.SetText(option.control, text);
        QTest::keyClick(&d, Qt::Key_Return);
        ended = d.Ended();
        if (QWidget* w = d.focusWidget()) focused = w->property("controlId").toInt();
        d.Command(Dialog::kCancel);
      });
      window->Command(wnd::kOptions);
      // Exactly one box per refused text.
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].text, StopMessage(Stop::OptionOutOfRange, option.field).text);
      EXPECT_FALSE(ended);
      EXPECT_EQ(focused, option.control);
    }
  }
  EXPECT_EQ(window->Inputs().ALtol, before.ALtol);
  EXPECT_EQ(window->Inputs().Ta, before.Ta);
  EXPECT_EQ(window->Inputs().tsw, before.tsw);
  EXPECT_EQ(Text(ctl::kN), turns);

  // A blank text is the default, and is taken.
  boxes.boxes.clear();
  // Blank and whitespace-only texts are the defaults, the same values as before, so the turns stay
  // as they were.
  dialogs.steps.push_back(SetOptions("", " ", 0, ""));
  window->Command(wnd::kOptions);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(Text(ctl::kN), turns);
}

TEST_F(OptionsTest, TheMakersToleranceIsProposedForItsMaterial) {
  Open();
  const struct {
    std::string_view material;
    std::string altol;  // after the button, when it is enabled
  } cases[] = {
      {"-26 желтый-белый MicroMetals"_w, "10"},
      {"60u Kool Mu Magnetics"_w, "8"},
      {"МП140 Россия"_w, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.material));
    // A fresh script for each material, so no unused step carries over to the next case.
    ScriptedDialogs dialogs;
    window->Inputs().mater = c.material;
    // Reloaded into the window so the dialog sees the new material.
    window->ShowLoadedDesign();
    bool enabled = false;
    dialogs.steps.push_back([&](Dialog& d) {
      enabled = d.IsEnabled(COptionsDlg::kMakersTolerance);
      // Pressed even when disabled; for a material with no tolerance, ALtol must stay "0".
      d.Command(COptionsDlg::kMakersTolerance);
      d.Command(Dialog::kOk);
    });
    window->Command(wnd::kOptions);
    EXPECT_EQ(enabled, !c.altol.empty());
    EXPECT_EQ(window->Inputs().ALtol, c.altol.empty() ? "0" : c.altol);
    // Reset so that each case starts from "0".
    window->Inputs().ALtol = "0";
  }
}

TEST_F(OptionsTest, TheOptionsSurviveADesignFileAndARestart) {
  Open();
  ScriptedDialogs dialogs;
  dialogs.steps.push_back(SetOptions("8", "40", 1, "30"));
  window->Command(wnd::kOptions);
  const std::string refined = Caption(*window);
  const std::string turns = Text(ctl::kN);

  ASSERT_TRUE(window->WriteDesignFile("refined.sav"));
  dialogs.steps.push_back(SetOptions("0", "25", 0, "0"));
  window->Command(wnd::kOptions);
  ASSERT_NE(Caption(*window), refined);
  // The file is read, applied and recalculated in that order before the caption is compared.
  ASSERT_TRUE(window->ReadDesignFile("refined.sav"));
  window->ApplyLoadedDesign();
  window->Calculate();
  EXPECT_EQ(Caption(*window), refined);
  EXPECT_EQ(Text(ctl::kN), turns);

  // Exiting writes Velmora.ini with a tab before "=" and CRLF line ends; Open then builds a new
  // window that reads it back.
  window->OnExitCommand();
  const std::string ini = ReadFile("Velmora.ini");
  EXPECT_NE(ini.find("ALtol\t= 8\r\n"), std::string::npos) << ini;
  Open();
  EXPECT_EQ(Caption(*window), refined);
  EXPECT_EQ(Text(ctl::kN), turns);
}

}  // namespace
}  // namespace velmora::testing
