// The main window's controls, its start and "Рассчитать!".

#include "MainWindow.h"

#include <utility>

#include "DesignFile.h"
#include "Encoding.h"
#include "Labels.h"
#include "Materials.h"
#include "TextCompare.h"
#include "WindowIds.h"
#include "WindowMessages.h"

namespace velmora::web {

namespace {

// Shows the run's messages, and keeps them for the report. A refresh in the
// page is the window sent back after the command, so the order of the box
// and the refresh needs nothing here.
class PageObserver : public CalcObserver {
 public:
  // Binds to the caller's containers by reference, so each message the run reports lands straight
  // in the outcome's boxes and the run's records. The observer must not outlive them; Calculate
  // keeps it as a local for that reason.
  PageObserver(std::vector<Box>& boxes, std::vector<Message>& shown, std::vector<Message>& notices,
               std::optional<api::StopReport>& stop)
      : boxes_(boxes), shown_(shown), notices_(notices), stop_(stop) {}

  // A notice is kept twice: once among the notices for the report, and once, through Show, as a
  // shown message with its box.
  void Notice(const Message& message) override {
    notices_.push_back(message);
    Show(message);
  }
  // The stop is assigned, not appended, so a second Stop in one run would replace the first
  // report. It is also shown like a notice.
  void Stop(StopKind kind, const Message& message, Refresh) override {
    stop_ = api::StopReport{kind, message};
    Show(message);
  }

 private:
  // Every shown message goes both to the run's messages and to the boxes, in the order the run
  // reports them.
  void Show(const Message& message) {
    shown_.push_back(message);
    boxes_.push_back({message.caption, message.text});
  }
  std::vector<Box>& boxes_;
  std::vector<Message>& shown_;
  std::vector<Message>& notices_;
  std::optional<api::StopReport>& stop_;
};

// The window's own field of each input a refusal can name.
constexpr std::pair<InputField, int> kInputFields[] = {
    {InputField::Umin, wnd::kUmin}, {InputField::Umax, wnd::kUmax},   {InputField::U2, wnd::kU2},
    {InputField::I2, wnd::kI2},     {InputField::Irip, wnd::kIrip},   {InputField::F, wnd::kF},
    {InputField::Rds, wnd::kRds},   {InputField::Unas, wnd::kUnas},   {InputField::Ud, wnd::kUd},
    {InputField::j, wnd::kJ},       {InputField::dprov, wnd::kDprov}, {InputField::rings, wnd::kRings},
};

// The controls whose texts the calculation and the database write.
constexpr int kShownTexts[] = {
    ctl::kOD,      ctl::kID,       ctl::kH,       ctl::kAe,         ctl::kAn,         ctl::kLe,      ctl::kVe,
    ctl::kLreq,    ctl::kLreqUnit, ctl::kL,       ctl::kLUnit,      ctl::kL0,         ctl::kL0Unit,  ctl::kN,
    ctl::kDw,      ctl::kNs,       ctl::kFill,    ctl::kJmax,       ctl::kWireLength, ctl::kRw,      ctl::kRwUnit,
    ctl::kBpk,     ctl::kPcore,    ctl::kPw,      ctl::kPtot,       ctl::kDT,         ctl::kIlimit,  ctl::kIinUmin,
    ctl::kIinUmax, ctl::kIpkUmin,  ctl::kIpkUmax, ctl::kRippleUmin, ctl::kRippleUmax, ctl::kEffUmin, ctl::kEffUmax,
    ctl::kDUmin,   ctl::kDUmax,    ctl::kIcap,
};

}  // namespace

// Answer 0 is "OK" and answer 1 is the cancel answer, by their order in the list.
Question Question::OkCancel(std::string_view caption, std::string_view text) {
  return {std::string(caption), std::string(text), {"OK", std::string("Отмена"_w)}};
}

// Material names are listed in catalogue order.
MainWindow::MainWindow() {
  for (const CoreMaterial& m : MaterialCatalogue()) view_.lists[wnd::kMaterialList].emplace_back(m.displayName);
  // Indexing creates an empty core list, so the list is present in the window before the database
  // fills it.
  view_.lists[wnd::kCoreList];
  for (const auto& [id, text] : ControlToolTips()) view_.tips[id] = text;
  // The value tools start with their rows' words; the result rows' have none
  // until a calculation gives one.
  view_.tips[ctl::kL] = label::kPermeability;
  view_.tips[ctl::kBpk] = label::kAcFlux;
  view_.tips[ctl::kIpkUmin] = label::kRmsCurrents;
  // Indexing creates empty tips for these result rows, so they exist in the view until Calculate
  // writes them.
  for (const int id : {ctl::kPw, ctl::kPtot, ctl::kDT, ctl::kIlimit, ctl::kJmax, ctl::kPcore}) view_.tips[id];
  // Writes the default inputs and texts into the controls.
  UpdateData(false);
}

// The settings file is read first, so the design it holds is what ShowLoadedDesign shows. The
// database must be loaded before the core list is filled and the stored core selected. A failed
// read only adds a box, and the start goes on with the inputs as they stand.
void MainWindow::Start(std::string caption) {
  templateCaption_ = std::move(caption);
  if (ReadError error{}; !ReadSettingsFile(&error)) ShowReadFailure(kSettingsFileName, error);
  ShowLoadedDesign();
  LoadCoreDatabase();
  FillCoreList();
  SelectCoreByName();
  EnableCoreFields(false);
  // Also disables the undo command in the menu.
  SetAdviceUndo(std::nullopt);
  // FocusAndSelectText refuses a disabled field. In that case, or when the last run was not
  // refused, the Calculate button gets the focus.
  if (!FocusRefusedField(lastRun_.end)) Focus(wnd::kCalculate);
  // Without a settings file the window starts as a reload would: nothing to
  // write until the user changes something.
  if (!settingsKept_) KeepSettingsAsWritten();
}

// The controls.

std::string MainWindow::Text(int id) const {
  // Reading never creates an entry; a control with no text reads as empty.
  const auto it = view_.texts.find(id);
  return it == view_.texts.end() ? std::string() : it->second;
}

void MainWindow::SetText(int id, std::string_view text) {
  view_.texts[id] = std::string(text);
}

// Only the items and the selection are cleared; the edit field's text stays.
void MainWindow::ResetContent(int id) {
  view_.lists[id].clear();
  view_.selected[id] = -1;
}

// Only the batch passed in is sorted before it is appended. The whole list is therefore sorted
// when it was empty beforehand, as after ResetContent.
void MainWindow::AddItems(int id, std::vector<std::string> items) {
  // The core list is sorted, as its template says: stable, ignoring case.
  if (id == wnd::kCoreList) SortIgnoringCase(items);
  std::vector<std::string>& list = view_.lists[id];
  list.insert(list.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

// A list never created counts as empty.
int MainWindow::ItemCount(int id) const {
  const auto it = view_.lists.find(id);
  return it == view_.lists.end() ? 0 : static_cast<int>(it->second.size());
}

// An index outside the list, -1 included, gives an empty string; Select relies on this.
std::string MainWindow::ItemText(int id, int index) const {
  if (index < 0 || index >= ItemCount(id)) return {};
  return view_.lists.at(id)[static_cast<std::size_t>(index)];
}

// Linear scan that returns the first match. When a prefix fits several items, the earliest in list
// order wins.
int MainWindow::FindPrefix(int id, std::string_view prefix) const {
  for (int i = 0, count = ItemCount(id); i < count; ++i)
    if (StartsWithIgnoringCase(ItemText(id, i), prefix)) return i;
  return -1;
}

int MainWindow::Selection(int id) const {
  const auto it = view_.selected.find(id);
  return it == view_.selected.end() ? -1 : it->second;
}

// For example, index 7 in a 3-item list is stored as -1.
void MainWindow::Select(int id, int index) {
  if (index < 0 || index >= ItemCount(id)) index = -1;
  view_.selected[id] = index;
  SetText(id, ItemText(id, index));  // an index outside the list empties the edit field
}

// Boxes are queued in call order, and the page shows them after the command returns.
void MainWindow::Show(std::string_view caption, std::string_view text) {
  outcome_.boxes.push_back({std::string(caption), std::string(text)});
}

// A control with no entry in enabled counts as enabled; only an explicit false refuses it. The
// false return lets callers fall back to another focus.
bool MainWindow::FocusAndSelectText(int id) {
  if (const auto it = view_.enabled.find(id); it != view_.enabled.end() && !it->second) return false;
  outcome_.focus = id;
  return true;
}

// Caption, enabled, tips, lists and menu of the incoming view are ignored.
void MainWindow::TakeView(const WindowView& view) {
  // What the user can change: the texts of the fields, the checks and the
  // lists' selections. The lists' items, the enabled states and the tips
  // stay the module's.
  for (const auto& [id, text] : view.texts) view_.texts[id] = text;
  for (const auto& [id, on] : view.checks) view_.checks[id] = on;
  // Selections are checked against the module's own items, so a stale index from the page becomes
  // -1. For example, index 5 in a 3-item list becomes -1.
  for (const auto& [id, index] : view.selected) view_.selected[id] = index >= 0 && index < ItemCount(id) ? index : -1;
}

// With save true the controls are read into the inputs and texts; with false they are written from
// them.
void MainWindow::UpdateData(bool save) {
  // Maps a radio pair to 0, 1 or -1, and the first check wins if both are set. Neither checked
  // reads as -1; writing -1 clears both checks.
  const auto pair = [this, save](int first, int second, int& value) {
    if (save) {
      value = view_.checks[first] != 0 ? 0 : view_.checks[second] != 0 ? 1 : -1;
    } else {
      view_.checks[first] = value == 0;
      view_.checks[second] = value == 1;
    }
  };
  // Any nonzero check reads as 1.
  const auto check = [this, save](int id, int& value) {
    if (save)
      value = view_.checks[id] != 0 ? 1 : 0;
    else
      view_.checks[id] = value != 0;
  };
  const auto text = [this, save](int id, std::string& value) {
    if (save)
      value = Text(id);
    else
      SetText(id, value);
  };
  pair(wnd::kStepUp, wnd::kStepDown, inputs_.chopper);
  text(wnd::kUmin, inputs_.Umin);
  text(wnd::kUmax, inputs_.Umax);
  text(wnd::kU2, inputs_.U2);
  text(wnd::kI2, inputs_.I2);
  text(wnd::kIrip, inputs_.Irip);
  text(wnd::kF, inputs_.F);
  text(wnd::kRds, inputs_.Rds);
  pair(wnd::kUnasMode, wnd::kRdsMode, inputs_.rds);
  text(wnd::kUnas, inputs_.Unas);
  text(wnd::kUd, inputs_.Ud);
  text(wnd::kJ, inputs_.j);
  text(wnd::kDprov, inputs_.dprov);
  check(wnd::kUseD, inputs_.use_D);
  text(wnd::kRings, inputs_.rings);
  check(wnd::kAddMode, addMode_);
  // The result controls go both ways too, so a save also takes the page's texts for them into
  // texts_.
  for (const int id : kShownTexts) text(id, texts_[id]);
}

// The design and the calculation.

void MainWindow::SelectStoredMaterial() {
  // An empty stored material is not searched as a prefix. It selects nothing, and the material
  // field is emptied.
  const int index = inputs_.mater.empty() ? -1 : FindPrefix(wnd::kMaterialList, inputs_.mater);
  Select(wnd::kMaterialList, index);
}

// rds is 1 only when the second radio (kRdsMode) is checked; then Rds is editable. For 0 or -1,
// Unas is editable instead.
void MainWindow::EnableSwitchDropField() {
  Enable(wnd::kUnas, inputs_.rds != 1);
  Enable(wnd::kRds, inputs_.rds == 1);
}

// The radios are read first, so rds already reflects the click.
void MainWindow::OnSwitchDropChanged() {
  UpdateData(true);
  EnableSwitchDropField();
}

// The caption is rebuilt from the template each time, so options never accumulate. It is held in
// UTF-8: the template arrives as the page sent it, and WindowJson passes it through, so only the
// options text is converted.
void MainWindow::ShowOptionsInForce() {
  view_.caption = templateCaption_;
  if (const std::string options = OptionsInForce(OptionsOf(inputs_)); !options.empty())
    view_.caption += " \u2014 " + Utf8FromCp1251(options);
}

// The material selection, field states and caption are set before the controls are written from
// the inputs.
void MainWindow::ShowLoadedDesign() {
  SelectStoredMaterial();
  EnableSwitchDropField();
  ShowOptionsInForce();
  UpdateData(false);
}

// A loaded design replaces what an undo would restore, so the undo is dropped before the design is
// shown.
void MainWindow::ApplyLoadedDesign() {
  SetAdviceUndo(std::nullopt);
  ShowLoadedDesign();
  SelectCoreByName();
}

// Only a validation stop names a field. A field missing from kInputFields, or a disabled one,
// returns false.
bool MainWindow::FocusRefusedField(const RunEnd& end) {
  if (end.Kind() != StopKind::Validation) return false;
  for (const auto& [field, id] : kInputFields)
    if (field == end.field) return FocusAndSelectText(id);
  return false;
}

void MainWindow::Calculate() {
  UpdateData(true);
  // The undo lives only while the inputs equal those the advice applied. For example, editing F
  // after an Apply and then calculating drops the undo and disables its command.
  if (adviceUndo_ && inputs_ != adviceUndo_->applied) SetAdviceUndo(std::nullopt);
  // The records are cleared before the observer binds to them, so the report holds this run alone.
  lastRun_ = {};
  runNotices_.clear();
  runStop_.reset();
  PageObserver observer(outcome_.boxes, lastRun_.messages, runNotices_, runStop_);
  ShowOptionsInForce();
  const RunEnd end = RunCalculation(inputs_, geometry_, material_, results_, texts_, presentation_, observer);
  lastRun_.end = end;
  // Set even for a refused run, so the reply still carries its report.
  outcome_.calculated = true;
  // This tip is updated whatever the end. The tips below change only on a completed run, so a
  // refused run leaves their earlier texts.
  view_.tips[ctl::kIpkUmin] = presentation_.tip1132;
  if (!end.Completed()) {
    UpdateData(false);
    FocusRefusedField(end);
    return;
  }
  view_.tips[ctl::kL] = InductanceTip(presentation_);
  view_.tips[ctl::kBpk] = presentation_.tip1043;
  view_.tips[ctl::kPw] = presentation_.tip1107;
  view_.tips[ctl::kPtot] = presentation_.tip1108;
  view_.tips[ctl::kDT] = presentation_.tip1109;
  view_.tips[ctl::kIlimit] = presentation_.tip1010;
  view_.tips[ctl::kJmax] = presentation_.tip1008;
  view_.tips[ctl::kPcore] = presentation_.tip1105;
  UpdateData(false);
  // The aging notice is checked only when the options differ from the defaults. It is added after
  // the run's own messages, so its box comes last.
  if (!OptionsOf(inputs_).IsDefault())
    if (const std::optional<Message> aging = AgingNotice(results_)) {
      lastRun_.messages.push_back(*aging);
      Show(aging->caption, aging->text);
    }
}

api::DesignRun MainWindow::LastDesignRun() const {
  api::DesignRun run;
  run.inputs = inputs_;
  run.core = geometry_;
  run.material = material_;
  run.results = results_;
  run.texts = texts_;
  run.presentation = presentation_;
  run.notices = runNotices_;
  run.stop = runStop_;
  run.end = lastRun_.end;
  // The warning needs a completed run and non-empty text. It does not depend on the options,
  // unlike the notice in Calculate.
  if (const std::string aging = AgingWarning(results_); run.end.Completed() && !aging.empty())
    run.warnings.push_back(Utf8FromCp1251(aging));
  return run;
}

void MainWindow::OnCalculate() {
  Calculate();
}

// An unknown material gives 0; the options reply turns 0 into an empty value.
double MainWindow::MakersTolerance() const {
  const CoreMaterial* row = FindMaterial(inputs_.mater);
  return row != nullptr ? MakersALTolerance(*row) : 0;
}

// A refused option leaves the inputs untouched.
bool MainWindow::OnSetOptions(const DesignInputs& options) {
  if (const InputField refused = OptionOutOfRange(OptionsOf(options)); refused != InputField::None) {
    const Message message = StopMessage(Stop::OptionOutOfRange, refused);
    Show(message.caption, message.text);
    // The options window stays open on the option, its controls in the
    // order of OptionRows from 1001 on.
    int control = 1001;
    for (const OptionRow& row : OptionRows()) {
      if (row.field == refused) break;
      ++control;
    }
    outcome_.focus = control;
    return false;
  }
  // The window is read first, so main-window edits survive the UpdateData(false) below.
  UpdateData(true);
  inputs_.ALtol = options.ALtol;
  inputs_.Ta = options.Ta;
  inputs_.tsw = options.tsw;
  inputs_.acloss = options.acloss;
  inputs_.lossfit = options.lossfit;
  UpdateData(false);
  Calculate();
  // Set after the run, so it replaces any field focus the run's refusal set.
  Focus(wnd::kCalculate);
  return true;
}

}  // namespace velmora::web
