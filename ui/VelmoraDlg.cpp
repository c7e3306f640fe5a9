#include "VelmoraDlg.h"

#include "DesignFile.h"
#include "Files.h"
#include "Materials.h"
#include "ToolTips.h"
#include "WindowIds.h"

namespace velmora {

CVelmoraDlg::CVelmoraDlg(QWidget* parent) : Dialog(kTemplateId, parent) {}

CVelmoraDlg::~CVelmoraDlg() = default;

void CVelmoraDlg::OnInitDialog() {
  Dialog::OnInitDialog();  // the controls show the starting values; the icon comes with the template
  FillMaterialList();
  SetUpToolTips();
  RemoveStaleTemporariesOfWindowFiles();
  // Without the file the starting values stay, silently; a file that is
  // there but cannot be read, or a device or FIFO in its place, is named.
  if (ReadError error{}; !ReadSettingsFile(&error)) ShowReadFailure(kSettingsFileName, error);
  ShowLoadedDesign();
  LoadCoreDatabase();
  FillCoreList();
  SelectCoreByName();
  EnableCoreFields(false);
  SetAdviceUndo(std::nullopt);  // nothing to take back yet
  // A settings file whose value the first calculation refused opens on that value.
  if (!FocusRefusedField(lastRun_.end)) Focus(Template().tabOrder.front());
}

// The window's command table.
void CVelmoraDlg::OnCommand(int id) {
  switch (id) {
    case wnd::kCalculate:
    case wnd::kUseD:
      OnCalculateCommand();
      break;
    case wnd::kExit:
      OnExitCommand();
      break;
    case wnd::kSave:
      OnSaveCommand();
      break;
    case wnd::kLoad:
      OnLoadCommand();
      break;
    case wnd::kAddCore:
      OnAddCore();
      break;
    case wnd::kDeleteCore:
      OnDeleteCore();
      break;
    case wnd::kAddMode:
      OnAddModeSwitched();
      break;
    case wnd::kHelp:
      OnHelpCommand();
      break;
    case wnd::kAbout:
      OnAboutCommand();
      break;
    case wnd::kAdviser:
      OnAdviserCommand();
      break;
    case wnd::kUndoAdvice:
      OnUndoAdviceCommand();
      break;
    case wnd::kPlots:
      OnPlotsCommand();
      break;
    case wnd::kReport:
      OnReportCommand();
      break;
    case wnd::kOptions:
      OnOptionsCommand();
      break;
    case wnd::kUnasMode:
    case wnd::kRdsMode:
      OnSwitchDropModeChanged();
      break;
    default:
      break;  // the converter pair: its value counts when a command reads the window
  }
}

void CVelmoraDlg::OnNotify(int id, Notification notification) {
  if (id == wnd::kCoreList && notification == Notification::SelectionChanged) OnCoreSelected();
  if (id == wnd::kCoreList && notification == Notification::EditChanged) OnCoreListEdited();
  if (id == wnd::kMaterialList && notification == Notification::SelectionChanged) OnMaterialSelected();
}

void CVelmoraDlg::Exchange(bool save) {
  Transfer(*this, *this, Bindings(), save);
}

void CVelmoraDlg::FillMaterialList() {
  for (const CoreMaterial& m : MaterialCatalogue()) AddItem(wnd::kMaterialList, m.displayName);
}

void CVelmoraDlg::SelectStoredMaterial() {
  // An empty name selects nothing rather than the first entry, so the list
  // never shows a material the calculation does not use.
  const int index = inputs_.mater.empty() ? -1 : FindPrefix(wnd::kMaterialList, inputs_.mater);
  Select(wnd::kMaterialList, index);
}

void CVelmoraDlg::EnableSwitchDropField() {
  Enable(wnd::kUnas, inputs_.rds != 1);
  Enable(wnd::kRds, inputs_.rds == 1);
}

// The mode's own field opens at once, so the next calculation never runs with
// a drop the user cannot change.
void CVelmoraDlg::OnSwitchDropModeChanged() {
  UpdateData(true);
  EnableSwitchDropField();
}

void CVelmoraDlg::ShowLoadedDesign() {
  SelectStoredMaterial();
  EnableSwitchDropField();
  ShowOptionsInForce();
  UpdateData(false);
}

void CVelmoraDlg::ApplyLoadedDesign() {
  SetAdviceUndo(std::nullopt);  // a design of its own: the Apply before it is not taken back
  ShowLoadedDesign();
  SelectCoreByName();
}

}  // namespace velmora
