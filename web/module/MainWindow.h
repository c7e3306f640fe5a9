#pragma once
// The page's main window: its state as the desktop window keeps it (inputs,
// texts, core database, ring, results, material, add mode, core index,
// advice undo, adviser filters), and its commands, which the page sends with
// the window as the user left it and answers with the whole window. Its
// files go through storage as on the desktop: the page hands the module the
// bytes it read, and takes back those written. Texts are Windows-1251 here.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AdviceUndo.h"
#include "AdviserSettings.h"
#include "CoreDatabase.h"
#include "CoreGeometry.h"
#include "DesignInputs.h"
#include "DesignReport.h"
#include "DesignResults.h"
#include "DesignRun.h"
#include "Presentation.h"
#include "WindowControls.h"

namespace velmora::web {

// The controls as the page shows them, by control number; a combo box's
// text is its edit field's.
struct WindowView {
  std::map<int, std::string> texts;
  std::map<int, int> checks;
  std::map<int, bool> enabled;
  std::map<int, std::string> tips;
  std::map<int, std::vector<std::string>> lists;
  std::map<int, int> selected;
  std::string caption;
  std::map<int, bool> menu;
};

// A message box, and a question with its answers.
struct Box {
  std::string caption, text;
};
struct Question {
  std::string caption, text;
  std::vector<std::string> answers;
  // The desktop's question boxes: "OK" (answer 0) and "Отмена".
  static Question OkCancel(std::string_view caption, std::string_view text);
};

// What a command tells the page besides the window.
struct Outcome {
  std::vector<Box> boxes;       // to show in order
  std::optional<Question> ask;  // to answer by sending the command again
  std::optional<int> focus;     // the control to focus, its text selected
  bool calculated = false;      // a calculation ran: its report goes back
};

// The design an adviser hands back: the core, its material and stack, and
// the frequency and ripple when it chose them.
struct AdviceChoice {
  std::string core, material;
  int rings = 1;
  std::optional<std::string> F, ripple;
};

// The main window's session.
class MainWindow {
 public:
  MainWindow();

  // The window's start: the settings file, the core database, the first
  // calculation. `caption` is the template's.
  void Start(std::string caption);

  // The window as the page left it: its texts, checks and selections, read
  // into the controls before a command.
  void TakeView(const WindowView& view);
  const WindowView& View() const { return view_; }
  const Outcome& Result() const { return outcome_; }
  // Begins a command: the outcome of the last one is dropped.
  void BeginCommand() { outcome_ = {}; }

  // The commands.
  void OnCalculate();
  void OnCoreSelected();
  void OnCoreEdited();
  void OnMaterialSelected();
  void OnAddModeSwitched();
  void OnAddCore();
  // `answer`: the delete question's, once the page has asked it.
  void OnDeleteCore(std::optional<int> answer);
  void OnSwitchDropChanged();
  // "Выход", or the page hidden: the window read, as the desktop's exit
  // stores it, for KeepSettings.
  void OnExit();
  // The name proposed for saving, after the calculation the save makes.
  std::string OnSaveDialog();
  // Saves under `name`; `answer` to the replace question once asked.
  void OnSave(std::string name, std::optional<int> answer);
  void OnLoad(std::string_view name);
  // The design's inputs: the options for the options window among them.
  const DesignInputs& Inputs() const { return inputs_; }
  double MakersTolerance() const;
  // The options window opens on the window as it stands.
  void OnOptions() { UpdateData(true); }
  // False, with the message and the option's control in the outcome, when the
  // calculation would refuse an option.
  bool OnSetOptions(const DesignInputs& options);
  // The help text, or nullopt with the message in the outcome.
  std::optional<std::string> OnHelp();
  void OnApplyAdvice(const AdviceChoice& choice);
  void OnUndoAdvice();
  void OnSetAdviserFilters(const AdviserSettings& filters);

  // The last calculation as velmora-calc reports a run.
  api::DesignRun LastDesignRun() const;

  // Writes the settings file when what it would hold differs from what it
  // was last read or written with: the page cannot count on an exit.
  void KeepSettings();

 private:
  // The controls, as Dialog keeps them.
  std::string Text(int id) const;
  void SetText(int id, std::string_view text);
  void Enable(int id, bool on) { view_.enabled[id] = on; }
  void EnableCommand(int id, bool on) { view_.menu[id] = on; }
  void ResetContent(int id);
  void AddItems(int id, std::vector<std::string> items);
  int ItemCount(int id) const;
  std::string ItemText(int id, int index) const;
  int FindPrefix(int id, std::string_view prefix) const;
  int Selection(int id) const;
  void Select(int id, int index);
  void Show(std::string_view caption, std::string_view text);
  bool FocusAndSelectText(int id);
  void Focus(int id) { outcome_.focus = id; }
  // The whole-window transfer.
  void UpdateData(bool save);

  void Calculate();
  void ShowOptionsInForce();
  void ShowLoadedDesign();
  void ApplyLoadedDesign();
  void SelectStoredMaterial();
  void EnableSwitchDropField();
  void LoadCoreDatabase();
  void FillCoreList();
  void RefillCoreListInAddMode(std::string_view typedName);
  int CoreItemNamed(std::string_view name) const;
  void SelectCoreByName();
  void EnableCoreFields(bool typing);
  void SelectCoreAfterDelete(std::string_view name, int deletedIndex);
  bool FocusRefusedField(const RunEnd& end);
  void FocusAfterFileCommand();
  void ShowChangeFailure(const CoreDatabase::Change& change, std::string_view notDone);
  void ShowReadFailure(std::string_view name, const ReadError& error);
  bool ReadSettingsFile(ReadError* error);
  bool ReadDesignFile(std::string_view name, ReadError* error);
  bool WriteInputs(std::string_view name, const AdviserSettings* adviser);
  // The settings file counts as holding the window as it is.
  void KeepSettingsAsWritten();
  AdviceUndo WindowBeforeAdvice() const;
  void SetAdviceUndo(std::optional<AdviceUndo> undo);

  WindowView view_;
  Outcome outcome_;
  std::string templateCaption_;
  DesignInputs inputs_;
  ControlTexts texts_;
  int addMode_ = 0;
  std::string coreToSelect_ = "T106";
  int coreIndex_ = -1;
  CoreDatabase database_;
  CoreGeometry geometry_;
  DesignResults results_;
  WorkingMaterial material_;
  PresentationState presentation_;
  RunRecord lastRun_;
  std::vector<Message> runNotices_;  // the last run's, as velmora-calc records them
  std::optional<api::StopReport> runStop_;
  std::optional<AdviceUndo> adviceUndo_;
  AdviserSettings adviserFilters_;
  std::optional<std::string> settingsKept_;  // the settings file's bytes as last read or written
};

}  // namespace velmora::web
