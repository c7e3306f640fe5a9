// The modal lifecycle: creating the window once, running it (or handing it to
// the test responder), ending it, and the default command handling.

#include "Dialog.h"

#include <utility>

#include "ControlAdapters.h"

namespace velmora {

namespace {

Dialog::ModalResponder& Responder() {
  static Dialog::ModalResponder responder;
  return responder;
}

}  // namespace

void Dialog::SetModalResponder(ModalResponder responder) {
  Responder() = std::move(responder);
}

Dialog::Dialog(int templateId, QWidget* parent) : Dialog(BuiltInTemplate(templateId), parent) {}

Dialog::Dialog(DialogTemplate dialogTemplate, QWidget* parent)
    : QDialog(parent),
      template_(std::move(dialogTemplate)),
      font_(DialogFont(template_.fontFamily, template_.fontPoints)),
      units_(font_) {
  CheckShortcuts(template_);
}

Dialog::~Dialog() = default;

int Dialog::RunModal() {
  Create();
  if (ended_) return endResult_;
  if (const auto& responder = Responder()) {
    responder(*this);
    return ended_ ? endResult_ : kCancel;
  }
  exec();
  return endResult_;
}

void Dialog::Create() {
  if (created_) return;
  created_ = true;
  Build();
  OnInitDialog();
  LinkTabOrder();  // the widgets the owner put into custom areas take their places
  if (focusWidget() == nullptr && !template_.tabOrder.empty()) Focus(template_.tabOrder.front());
}

void Dialog::EndDialog(int result) {
  ended_ = true;
  endResult_ = result;
  done(result);
}

void Dialog::OnInitDialog() {
  UpdateData(false);
}

void Dialog::OnCommand(int id) {
  if (id == kOk) {
    UpdateData(true);
    EndDialog(kOk);
  } else if (id == kCancel) {
    EndDialog(kCancel);
  }
}

void Dialog::OnNotify(int, Notification) {}

void Dialog::Exchange(bool) {}

}  // namespace velmora
