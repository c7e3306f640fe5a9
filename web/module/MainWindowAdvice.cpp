// The adviser's design applied to the window, and "Отменить подбор" (Ctrl+Z):
// the inputs as they were before it, calculated again. Only the last Apply
// is kept, and only until the user goes on from it.

#include <utility>

#include "MainWindow.h"
#include "NumberText.h"
#include "WindowIds.h"

namespace velmora::web {

AdviceUndo MainWindow::WindowBeforeAdvice() const {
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

void MainWindow::SetAdviceUndo(std::optional<AdviceUndo> undo) {
  adviceUndo_ = std::move(undo);
  EnableCommand(wnd::kUndoAdvice, adviceUndo_.has_value());
}

void MainWindow::OnApplyAdvice(const AdviceChoice& choice) {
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
  OnCoreSelected();
  undo.applied = inputs_;
  SetAdviceUndo(std::move(undo));
}

void MainWindow::OnUndoAdvice() {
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
  EnableCoreFields(addMode_ != 0);
  Select(wnd::kCoreList, addMode_ != 0 ? -1 : coreIndex_);
  if (addMode_ != 0) SetText(wnd::kCoreList, undo.typedCore);
  ShowLoadedDesign();
  Calculate();
  if (addMode_ != 0) {
    showRing();
    UpdateData(false);
  }
}

}  // namespace velmora::web
