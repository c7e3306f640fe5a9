// "Отменить подбор" (Ctrl+Z): the inputs as they were before the adviser's
// design was applied, calculated again. Only the last Apply is kept, and only
// until the user goes on from it: a calculation of other inputs, a design
// file loaded or a change of the core list drops it. A recalculation of the
// same inputs (the plots, the report, saving) keeps it.

#include <optional>
#include <utility>

#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {

AdviceUndo CVelmoraDlg::WindowBeforeAdvice() const {
  AdviceUndo undo;
  undo.inputs = inputs_;
  undo.geometry = geometry_;
  undo.material = material_;
  undo.addMode = addMode_;
  undo.coreIndex = coreIndex_;
  undo.typedCore = Text(wnd::kCoreList);
  for (const int id : wnd::kCoreFields)
    if (const auto text = texts_.find(id); text != texts_.end()) undo.coreFields.insert(*text);
  return undo;
}

void CVelmoraDlg::SetAdviceUndo(std::optional<AdviceUndo> undo) {
  adviceUndo_ = std::move(undo);
  EnableCommand(wnd::kUndoAdvice, adviceUndo_.has_value());
}

void CVelmoraDlg::OnUndoAdviceCommand() {
  if (!adviceUndo_) return;
  const AdviceUndo undo = std::move(*adviceUndo_);
  SetAdviceUndo(std::nullopt);
  inputs_ = undo.inputs;
  geometry_ = undo.geometry;
  material_ = undo.material;
  addMode_ = undo.addMode;
  coreIndex_ = undo.coreIndex;
  const auto showRing = [&] {
    for (const auto& [id, text] : undo.coreFields) texts_[id] = text;
  };
  showRing();
  // The list and the ring's fields as the add mode switch leaves them.
  EnableCoreFields(addMode_ != 0);
  Select(wnd::kCoreList, addMode_ != 0 ? -1 : coreIndex_);
  if (addMode_ != 0) SetText(wnd::kCoreList, undo.typedCore);
  ShowLoadedDesign();
  Calculate();
  if (addMode_ != 0) {
    // The calculation shows the window and volume of the ring it used, which
    // is not the ring being typed in.
    showRing();
    UpdateData(false);
  }
}

}  // namespace velmora
