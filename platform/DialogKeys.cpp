// Enter, Esc and the close box. Enter runs the default button, or the push
// button that has the focus; Esc and the close box run the cancel command.
// They are the dialog's keys whichever control has the focus, except that an
// editable multi-line field types its line breaks. Undo (Ctrl+Z) belongs to
// an edit field while it has typing to undo, and to the window's menu after.

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "Dialog.h"

namespace velmora {

void Dialog::Watch(QWidget* widget, int id) {
  widget->setProperty("controlId", id);
  widget->installEventFilter(this);
}

int Dialog::DefaultCommand() const {
  for (const ControlTemplate& c : template_.controls)
    if (c.kind == ControlKind::Button && c.Has(style::kDefault)) return c.id;
  return kOk;
}

namespace {

// The edit field of a line edit or of an editable combo box, else null.
QLineEdit* LineEditOf(QObject* control) {
  if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(control);
}

}  // namespace

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
  // A line edit claims Undo before the shortcuts even with nothing to undo
  // (a program's setText empties its history), which would keep the window's
  // Undo from ever running from a field. Left unclaimed, the key reaches the
  // window's shortcut, or, when there is none, the field, where it does nothing.
  if (event->type() == QEvent::ShortcutOverride) {
    const QLineEdit* edit = LineEditOf(watched);
    if (edit != nullptr && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) && !edit->isUndoAvailable())
      return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool escape = key->key() == Qt::Key_Escape;
    auto* text = qobject_cast<QPlainTextEdit*>(watched);
    const bool typesLines = enter && text != nullptr && !text->isReadOnly();
    if ((enter || escape) && !typesLines && key->modifiers() == Qt::NoModifier) {
      HandleKey(key, watched);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Dialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if ((enter || event->key() == Qt::Key_Escape) && event->modifiers() == Qt::NoModifier) {
    HandleKey(event, this);
    return;
  }
  QDialog::keyPressEvent(event);
}

void Dialog::HandleKey(QKeyEvent* event, QObject* target) {
  event->accept();
  if (event->key() == Qt::Key_Escape) {
    OnCommand(kCancel);
    return;
  }
  // A focused push button takes Enter itself; anywhere else it runs the default button.
  if (auto* button = qobject_cast<QPushButton*>(target)) {
    OnCommand(button->property("controlId").toInt());
    return;
  }
  OnCommand(DefaultCommand());
}

void Dialog::closeEvent(QCloseEvent* event) {
  if (ended_) {
    event->accept();
    return;
  }
  event->ignore();
  OnCommand(kCancel);
}

void Dialog::reject() {
  if (!ended_) OnCommand(kCancel);
}

}  // namespace velmora
