#pragma once
// The main window: every input, result and core field, and the commands.
// Each group of commands lives in its own file.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AdviceUndo.h"
#include "AdviserSearch.h"
#include "AdviserSettings.h"
#include "Binding.h"
#include "Calculation.h"
#include "CoreDatabase.h"
#include "CoreGeometry.h"
#include "DesignInputs.h"
#include "DesignReport.h"
#include "DesignResults.h"
#include "Dialog.h"
#include "FileStore.h"
#include "Presentation.h"
#include "WindowControls.h"

namespace velmora {

class ToolTips;
struct AdviserChoice;

class CVelmoraDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 102;

  explicit CVelmoraDlg(QWidget* parent = nullptr);
  ~CVelmoraDlg() override;

  // Operations the commands share.
  void Calculate();
  // Selects the stored material, enables the field the switch-drop mode uses
  // and refreshes the window.
  void ShowLoadedDesign();
  // All of that, then selects the stored core and calculates it.
  void ApplyLoadedDesign();
  // Loads the core database and says so when it is missing or was not read.
  void LoadCoreDatabase();
  void FillCoreList();
  void SelectCoreByName();
  // typing: in add mode, where the ring's fields open and «Удалить из базы»,
  // which would lose the core to come back to, is disabled.
  void EnableCoreFields(bool typing);
  // Design files by bare Windows-1251 name. Reading stores the "core" value
  // as the core name to select and leaves the current core name alone; when
  // it fails, `error` (if given) says why. Writing reports a value the file
  // cannot hold, or a failed write, in a message box that names the file, and
  // is then false.
  bool ReadDesignFile(std::string_view name, ReadError* error = nullptr);
  bool WriteDesignFile(std::string_view name);
  // The same for the settings file, which holds the adviser's filters too.
  bool ReadSettingsFile(ReadError* error = nullptr);
  bool WriteSettingsFile();
  // A file that exists but was not read: "Не удалось прочитать файл ...", or
  // that it is no regular file, or larger than its limit. Nothing for a
  // missing file.
  void ShowReadFailure(std::string_view name, const ReadError& error);
  // The name proposed for saving the current design, Windows-1251.
  std::string ComposeDesignFileName() const;
  // "Не удалось записать файл ..." for a file the window failed to write.
  void ShowWriteFailure(std::string_view name, const WriteError& error);

  // Commands.
  void OnCalculateCommand();
  void OnExitCommand();
  void OnSaveCommand();
  void OnLoadCommand();
  void OnHelpCommand();
  void OnAboutCommand();
  void OnAdviserCommand();
  void OnUndoAdviceCommand();
  void OnPlotsCommand();
  void OnReportCommand();
  void OnOptionsCommand();
  void OnCoreSelected();
  void OnCoreListEdited();
  void OnMaterialSelected();
  void OnAddModeSwitched();
  void OnAddCore();
  void OnDeleteCore();
  void OnSwitchDropModeChanged();

  // The window's state, for the commands of other files and for tests.
  DesignInputs& Inputs() { return inputs_; }
  const ControlTexts& Texts() const { return texts_; }
  const CoreGeometry& Geometry() const { return geometry_; }
  const DesignResults& Results() const { return results_; }
  const WorkingMaterial& Material() const { return material_; }
  // How the last calculation ended and what it told the user.
  const RunRecord& LastRun() const { return lastRun_; }
  const std::string& CoreToSelect() const { return coreToSelect_; }
  int RememberedCoreIndex() const { return coreIndex_; }
  int AddMode() const { return addMode_; }
  const CoreDatabase& Database() const { return database_; }
  ToolTips* Tips() const { return tips_; }
  // The core adviser's search; tests put a scripted one in.
  void SetAdviserSearch(AdviserSearch search) { adviserSearch_ = std::move(search); }
  // The adviser's filters as it last left them.
  const AdviserSettings& AdviserFilters() const { return adviserFilters_; }

  // The binding of every control the two whole-window transfers exchange.
  static std::span<const Binding<CVelmoraDlg>> Bindings();

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnNotify(int id, Notification notification) override;
  void Exchange(bool save) override;

 private:
  void FillMaterialList();
  void SetUpToolTips();
  void SelectStoredMaterial();
  void EnableSwitchDropField();
  // The caption names the calculation options in force, so a refined result
  // is never taken for the plain one.
  void ShowOptionsInForce();
  void LoadCoreData();
  // FillCoreList while a new core's name is typed: the name and the rest of
  // add mode stay.
  void RefillCoreListInAddMode(std::string_view typedName);
  // The first core list item whose text is exactly `name`, -1 for none.
  int CoreItemNamed(std::string_view name) const;
  // After a delete: selects, loads and calculates the core the list shows in
  // the deleted one's place, or the same core when it is still listed.
  void SelectCoreAfterDelete(std::string_view name, int deletedIndex);
  // After a refusal of an input: the focus goes to the input's field, its
  // text selected. False when the refusal names none the user can retype.
  bool FocusRefusedField(const RunEnd& end);
  void FocusAfterFileCommand();
  void ApplyAdvice(const AdviserChoice& choice);
  // The window as "Отменить подбор" gives it back, read before an Apply; the
  // menu item is enabled while there is one.
  AdviceUndo WindowBeforeAdvice() const;
  void SetAdviceUndo(std::optional<AdviceUndo> undo);

  DesignInputs inputs_;
  ControlTexts texts_;  // results, unit labels and core fields by control number
  int addMode_ = 0;
  std::string coreToSelect_ = "T106";
  int coreIndex_ = -1;
  CoreDatabase database_;
  CoreGeometry geometry_;
  DesignResults results_;
  WorkingMaterial material_;
  PresentationState presentation_;
  RunRecord lastRun_;
  ToolTips* tips_ = nullptr;
  AdviserSearch adviserSearch_ = RunAdviserSearch;
  std::optional<AdviceUndo> adviceUndo_;
  AdviserSettings adviserFilters_;
};

}  // namespace velmora
