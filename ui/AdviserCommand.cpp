// "Подбор сердечника...": the adviser on the window's design and its core
// list, and the design it hands back, calculated.

#include <string>

#include "AdviserDlg.h"
#include "AdviserSearch.h"
#include "CoreRecords.h"
#include "MessageBoxes.h"
#include "NumberText.h"
#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {

std::vector<SearchCore> AdviserCores(const CoreDatabase& db, std::atomic<std::size_t>* read, std::stop_token stop) {
  const CoreRecords records(db, stop, read);
  std::vector<SearchCore> cores;
  // A repeated name loads its first entry, as selecting it does: one design is enough.
  const std::vector<std::size_t> order = records.ListOrder(true);
  cores.reserve(order.size());
  for (const std::size_t at : order) {
    if (stop.stop_requested()) break;
    cores.push_back({std::string(records.All()[at].name), records.All()[at].Ring()});
  }
  return cores;
}

void CVelmoraDlg::OnAdviserCommand() {
  UpdateData(true);
  if (ItemCount(wnd::kCoreList) == 0) {  // the list holds every name of the database
    const Message message = NoCoresToAdvise();
    MessageBoxes::Show(this, message.caption, message.text);
    return;
  }
  // The modal adviser leaves the database as it is while it reads it.
  const AdviserCoreSource cores{database_.Text().size(), [this](std::atomic<std::size_t>& read, std::stop_token stop) {
                                  return velmora::AdviserCores(database_, &read, std::move(stop));
                                }};
  CAdviserDlg dialog(inputs_, cores, adviserSearch_, adviserFilters_, this);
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
  if (const int item = CoreItemNamed(choice.core); item >= 0) Select(wnd::kCoreList, item);
  OnCoreSelected();  // reads the window, loads the core and calculates
  undo.applied = inputs_;
  SetAdviceUndo(std::move(undo));
}

}  // namespace velmora
