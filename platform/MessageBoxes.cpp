/*
 * Shows the real modal box, or hands the request to the responder when one is set. The responder
 * is kept in one function-local static. The real box always has OK, and also Cancel for OkCancel;
 * the button that ended it decides the answer.
 */
#include "MessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <utility>

#include "Cp1251.h"
#include "QtText.h"

namespace velmora {

namespace {

MessageBoxes::Responder& CurrentResponder() {
  static MessageBoxes::Responder responder;
  return responder;
}

}  // namespace

BoxAnswer MessageBoxes::Show(QWidget* owner, std::string_view caption, std::string_view text, BoxButtons buttons) {
  if (const auto& responder = CurrentResponder())
    return responder(BoxRequest{std::string(caption), std::string(text), buttons});

  QMessageBox box(owner);
  box.setIcon(QMessageBox::NoIcon);
  box.setWindowTitle(ToQString(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(ToQString(text));
  QPushButton* ok = box.addButton(ToQString("ОК"_w), QMessageBox::AcceptRole);
  QPushButton* cancel = nullptr;
  if (buttons == BoxButtons::OkCancel) cancel = box.addButton(ToQString("Отмена"_w), QMessageBox::RejectRole);
  box.setDefaultButton(ok);
  // With no Cancel button, Esc clicks OK.
  box.setEscapeButton(cancel != nullptr ? cancel : ok);
  box.exec();
  // Only a click that ended on OK answers Ok; Esc or the close box with Cancel present answers
  // Cancel.
  return box.clickedButton() == ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

void MessageBoxes::SetResponder(Responder responder) {
  CurrentResponder() = std::move(responder);
}

}  // namespace velmora
