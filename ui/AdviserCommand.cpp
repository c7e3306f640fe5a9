// "Подбор сердечника...": the adviser on the window's design and its core
// list, and the design it hands back, calculated.

#include <string_view>
#include <unordered_set>

#include "AdviserDlg.h"
#include "AdviserSearch.h"
#include "MessageBoxes.h"
#include "NumberText.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {

std::vector<SearchCore> AdviserCores(std::span<const std::string> names, const CoreDatabase& db) {
  std::vector<SearchCore> cores;
  // A repeated name loads its first entry, as selecting it does: one design is enough.
  std::unordered_set<std::string_view> seen;
  seen.reserve(names.size());
  const CoreDatabase::Index index(db);  // a lookup on the whole text per core is quadratic
  for (const std::string& name : names) {
    if (!seen.insert(name).second) continue;
    SearchCore core{name, {}};
    ControlTexts texts;
    index.ReadRing(core.name, texts, core.geometry);
    cores.push_back(std::move(core));
  }
  return cores;
}

std::vector<SearchCore> CVelmoraDlg::AdviserCores() const {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(ItemCount(wnd::kCoreList)));
  for (int i = 0; i < ItemCount(wnd::kCoreList); ++i) names.push_back(ItemText(wnd::kCoreList, i));
  return velmora::AdviserCores(names, database_);
}

void CVelmoraDlg::OnAdviserCommand() {
  UpdateData(true);
  std::vector<SearchCore> cores = AdviserCores();
  if (cores.empty()) {
    MessageBoxes::Show(this, "Внимание!"_w,
                       "В базе нет ни одного сердечника: подбирать не из чего.\nДобавьте сердечники в базу "
                       "или положите файл \"BaseRingCores.txt\" в папку с программой."_w);
    return;
  }
  CAdviserDlg dialog(inputs_, std::move(cores), adviserSearch_, adviserFilters_, this);
  const int result = dialog.RunModal();
  adviserFilters_ = dialog.Settings();  // closed or applied, the filters stay as the user left them
  if (result != kOk || !dialog.Choice()) return;
  ApplyAdvice(*dialog.Choice());
}

void CVelmoraDlg::ApplyAdvice(const AdviserChoice& choice) {
  UpdateData(true);
  AdviceUndo undo = WindowBeforeAdvice();
  if (addMode_ != 0) {  // the chosen core replaces the one being typed in
    addMode_ = 0;
    EnableCoreFields(false);
  }
  inputs_.mater = choice.material;
  inputs_.rings = FormatInt(choice.rings);
  if (choice.F) inputs_.F = *choice.F;
  if (choice.ripple) inputs_.Irip = *choice.ripple;
  SelectStoredMaterial();
  UpdateData(false);
  for (int i = 0; i < ItemCount(wnd::kCoreList); ++i)
    if (ItemText(wnd::kCoreList, i) == choice.core) {
      Select(wnd::kCoreList, i);
      break;
    }
  OnCoreSelected();  // reads the window, loads the core and calculates
  undo.applied = inputs_;
  SetAdviceUndo(std::move(undo));
}

}  // namespace velmora
