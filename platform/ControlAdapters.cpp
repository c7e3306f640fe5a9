/*
 * Maps each adapter's operations onto its Qt widget, turning Windows-1251 text into QString and
 * back through ToQString and FromQString. Combo and list items also keep their original bytes
 * beside the text they show, so ItemText returns the bytes that were inserted rather than a
 * reconversion of the shown text. The combo's insertions put back the selection index and edit
 * text that inserting rows would otherwise move. A list's selection is read from its selected rows
 * only, never from its current row.
 */
#include "ControlAdapters.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardItemModel>

#include "GroupFrame.h"
#include "QtText.h"
#include "ValueLabel.h"

namespace velmora {

namespace {

// The role under which each item keeps its original bytes; ItemText reads this role, not the
// display text, so a byte that does not survive the trip through Unicode still comes back
// unchanged.
constexpr int kItemBytes = Qt::UserRole;  // an item's Windows-1251 text

// Copies the bytes as they are, with no conversion, and sizes the array by the view, so no
// terminating zero is counted.
QByteArray Bytes(std::string_view cp1251) {
  return QByteArray(cp1251.data(), static_cast<qsizetype>(cp1251.size()));
}

}  // namespace

QWidget* PlainAdapter::Widget() const {
  return widget_;
}

QWidget* LabelAdapter::Widget() const {
  return label_;
}

std::string LabelAdapter::Text() const {
  return FromQString(label_->text());
}

void LabelAdapter::SetText(std::string_view cp1251) {
  label_->setText(ToQString(cp1251));
}

QWidget* ValueAdapter::Widget() const {
  return label_;
}

std::string ValueAdapter::Text() const {
  return FromQString(label_->Value());
}

void ValueAdapter::SetText(std::string_view cp1251) {
  label_->SetValue(ToQString(cp1251));
}

QWidget* GroupAdapter::Widget() const {
  return frame_;
}

std::string GroupAdapter::Text() const {
  return FromQString(frame_->Title());
}

void GroupAdapter::SetText(std::string_view cp1251) {
  frame_->SetTitle(ToQString(cp1251));
}

QWidget* ButtonAdapter::Widget() const {
  return button_;
}

std::string ButtonAdapter::Text() const {
  return FromQString(button_->text());
}

void ButtonAdapter::SetText(std::string_view cp1251) {
  button_->setText(ToQString(cp1251));
}

bool ButtonAdapter::Checked() const {
  return button_->isChecked();
}

void ButtonAdapter::SetChecked(bool checked) {
  button_->setChecked(checked);
}

QWidget* LineEditAdapter::Widget() const {
  return edit_;
}

std::string LineEditAdapter::Text() const {
  return FromQString(edit_->text());
}

void LineEditAdapter::SetText(std::string_view cp1251) {
  edit_->setText(ToQString(cp1251));
  // A text too long for a field the user cannot change shows its beginning,
  // not its end; one the user types in keeps the cursor at its end.
  if (!edit_->isEnabled() || edit_->isReadOnly()) edit_->setCursorPosition(0);
}

void LineEditAdapter::SelectText() {
  edit_->selectAll();
}

QWidget* TextEditAdapter::Widget() const {
  return edit_;
}

std::string TextEditAdapter::Text() const {
  // The widget holds plain line breaks, and each is turned into CR LF on reading: "a\r\nb", shown
  // as two lines, reads back as "a\r\nb", and a lone "\n" put in also comes back as "\r\n".
  return FromQString(edit_->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
}

void TextEditAdapter::SetText(std::string_view cp1251) {
  edit_->setPlainText(ToQString(cp1251).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TextEditAdapter::SelectText() {
  edit_->selectAll();
}

QWidget* ComboAdapter::Widget() const {
  return combo_;
}

std::string ComboAdapter::Text() const {
  return FromQString(combo_->currentText());
}

void ComboAdapter::SetText(std::string_view cp1251) {
  // A combo without an edit field shows its selected item as its text, so SetText leaves it alone;
  // Select is the way to change it.
  if (combo_->isEditable()) combo_->setEditText(ToQString(cp1251));
}

void ComboAdapter::SelectText() {
  if (QLineEdit* edit = combo_->lineEdit()) edit->selectAll();
}

int ComboAdapter::Count() const {
  return combo_->count();
}

std::string ComboAdapter::ItemText(int index) const {
  // An item that was not put in through Insert or InsertAll has no bytes under this role and reads
  // as empty.
  return combo_->itemData(index, kItemBytes).toByteArray().toStdString();
}

void ComboAdapter::Insert(int index, std::string_view cp1251) {
  // Inserting into an empty combo would select the item; the selection stays as it was.
  const int selected = combo_->currentIndex();
  // The typed text is kept because setting the current index rewrites an editable combo's field.
  const QString edit = combo_->currentText();
  combo_->insertItem(index, ToQString(cp1251), Bytes(cp1251));
  // For example, with the selection on 2, inserting at 1 moves it to 3, and inserting at 3 leaves
  // it on 2; -1 is set back to -1, undoing the selection that Qt makes in an empty combo.
  combo_->setCurrentIndex(selected < 0 ? -1 : (selected >= index ? selected + 1 : selected));
  if (combo_->isEditable()) combo_->setEditText(edit);
}

void ComboAdapter::InsertAll(int index, std::span<const std::string> cp1251) {
  // A combo whose model is not a QStandardItemModel falls back to inserting the items one by one.
  auto* model = qobject_cast<QStandardItemModel*>(combo_->model());
  if (model == nullptr) {
    for (const std::string& text : cp1251) Insert(index++, text);
    return;
  }
  const int selected = combo_->currentIndex();
  const QString edit = combo_->currentText();
  // The items the combo's own insertion makes, all in one insertion of rows.
  QList<QStandardItem*> items;
  items.reserve(static_cast<qsizetype>(cp1251.size()));
  for (const std::string& text : cp1251) {
    auto* item = new QStandardItem(ToQString(text));
    item->setData(Bytes(text), kItemBytes);
    items.append(item);
  }
  // All the rows go in through one insertion, and the model takes ownership of the items.
  model->invisibleRootItem()->insertRows(index, items);
  const int added = static_cast<int>(cp1251.size());
  // For example, with the selection on 4, inserting three items at 2 moves it to 7.
  combo_->setCurrentIndex(selected < 0 ? -1 : (selected >= index ? selected + added : selected));
  if (combo_->isEditable()) combo_->setEditText(edit);
}

void ComboAdapter::Clear() {
  combo_->clear();
  // The edit field is emptied as well, so that Text reads empty after Clear.
  if (combo_->isEditable()) combo_->setEditText({});
}

int ComboAdapter::Selection() const {
  return combo_->currentIndex();
}

void ComboAdapter::Select(int index) {
  combo_->setCurrentIndex(index);
  // The field is set to the chosen item's text, or emptied for -1, so that Text follows the new
  // selection.
  if (combo_->isEditable()) combo_->setEditText(index < 0 ? QString() : combo_->itemText(index));
}

QWidget* ListAdapter::Widget() const {
  return list_;
}

std::string ListAdapter::Text() const {
  return ItemText(Selection());  // empty without a selection
}

int ListAdapter::Count() const {
  return list_->count();
}

std::string ListAdapter::ItemText(int index) const {
  const QListWidgetItem* item = list_->item(index);
  // item() gives null for an index outside the list, such as -1, and that reads as empty.
  return item == nullptr ? std::string() : item->data(kItemBytes).toByteArray().toStdString();
}

void ListAdapter::Insert(int index, std::string_view cp1251) {
  auto* item = new QListWidgetItem(ToQString(cp1251));
  item->setData(kItemBytes, Bytes(cp1251));
  // The list widget takes ownership of the item.
  list_->insertItem(index, item);
}

void ListAdapter::InsertAll(int index, std::span<const std::string> cp1251) {
  // The items go in one row at a time, in their order, each at the index after the one before.
  for (const std::string& text : cp1251) Insert(index++, text);
}

void ListAdapter::Clear() {
  list_->clear();
}

int ListAdapter::Selection() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  // With the single selection that Build gives lists, this is the one selected row; a current row
  // that is not selected gives -1.
  return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void ListAdapter::Select(int index) {
  list_->setCurrentRow(index);
  // A negative index also clears the selection, because Selection reads the selected rows, not the
  // current one.
  if (index < 0) list_->clearSelection();
}

}  // namespace velmora
