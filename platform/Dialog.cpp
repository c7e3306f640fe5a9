#include "Dialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "GroupFrame.h"
#include "Icons.h"
#include "QtText.h"
#include "TextCompare.h"

namespace velmora {

namespace {

Dialog::ModalResponder& Responder() {
  static Dialog::ModalResponder responder;
  return responder;
}

constexpr int kItemBytes = Qt::UserRole;  // an item's Windows-1251 text

Qt::Alignment HorizontalAlignment(const ControlTemplate& c) {
  if (c.Has(style::kCenter)) return Qt::AlignHCenter;
  if (c.Has(style::kRight)) return Qt::AlignRight;
  return Qt::AlignLeft;
}

// Breaks a caption into lines at spaces so that each fits `width`, for
// buttons and check boxes whose text may wrap.
QString WrapText(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  QString out, line;
  for (const QString& word : text.split(u' ')) {
    const QString candidate = line.isEmpty() ? word : line + u' ' + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
      out += line + u'\n';
      line = word;
    } else {
      line = candidate;
    }
  }
  return out + line;
}

// Multi-line fields keep CR LF in the model and show plain line breaks.
QString ToMultiLine(std::string_view cp1251) {
  return ToQString(cp1251).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Labels, frames and icons only show something; every other control takes input.
bool TakesInput(ControlKind kind) {
  return kind != ControlKind::Label && kind != ControlKind::Group && kind != ControlKind::Icon;
}

int SelectedRow(const QListWidget* list) {
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->row(selected.front());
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
      units_(font_) {}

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

void Dialog::Build() {
  setFont(font_);
  setWindowTitle(QString::fromStdString(template_.caption));
  Qt::WindowFlags flags = (parentWidget() == nullptr ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (template_.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  setWindowFlags(flags);
  if (template_.iconId != 0) setWindowIcon(IconResource(template_.iconId));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (!template_.menu.empty()) {
    menuBar_ = new QMenuBar(this);
    for (const MenuItem& item : template_.menu) {
      if (item.command == 0) {
        menuBar_->addSeparator();
        continue;
      }
      QAction* action = menuBar_->addAction(QString::fromStdString(item.text));
      const int command = item.command;
      connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    }
    layout->setMenuBar(menuBar_);
  }
  client_ = new QWidget(this);
  client_->setFixedSize(units_.X(template_.width), units_.Y(template_.height));
  layout->addWidget(client_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  for (const ControlTemplate& c : template_.controls) {
    QWidget* widget = MakeControl(c);
    widget->setGeometry(units_.Rect(c.x, c.y, c.width, c.height));
    widget->setFocusPolicy(Qt::NoFocus);
    if (c.kind == ControlKind::Group) widget->lower();  // a frame behind the controls it surrounds
    if (c.id != kNoId) controls_[c.id] = widget;
  }
  for (const auto& [first, second] : template_.radioPairs) {
    auto* group = new QButtonGroup(this);
    group->addButton(static_cast<QRadioButton*>(controls_.at(first)), 0);
    group->addButton(static_cast<QRadioButton*>(controls_.at(second)), 1);
    pairs_[first] = group;
  }
  SetUpTabOrder();
}

QWidget* Dialog::MakeControl(const ControlTemplate& c) {
  const QString text = QString::fromStdString(c.text);
  const int id = c.id;
  const int width = units_.X(c.x + c.width) - units_.X(c.x);
  switch (c.kind) {
    case ControlKind::Label: {
      auto* label = new QLabel(text, client_);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(HorizontalAlignment(c) | Qt::AlignTop);
      return label;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(c.Has(style::kWrap) ? WrapText(text, fontMetrics(), width - 6) : text, client_);
      button->setAutoDefault(false);
      button->setDefault(c.Has(style::kDefault));
      connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
      Watch(button, id);
      return button;
    }
    case ControlKind::Edit: {
      if (c.Has(style::kMultiLine)) {
        auto* edit = new QPlainTextEdit(client_);
        edit->setReadOnly(c.Has(style::kReadOnly));
        edit->setVerticalScrollBarPolicy(c.Has(style::kVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(c.Has(style::kHScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setLineWrapMode(c.Has(style::kHScroll) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        if (c.Has(style::kNoBorder)) edit->setFrameStyle(QFrame::NoFrame);
        Watch(edit, id);
        return edit;
      }
      auto* edit = new QLineEdit(client_);
      edit->setAlignment(HorizontalAlignment(c));
      edit->setReadOnly(c.Has(style::kReadOnly));
      edit->setFrame(!c.Has(style::kNoBorder));
      edit->setTextMargins(0, 0, 0, 0);
      if (c.Has(style::kDigits))
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
      Watch(edit, id);
      return edit;
    }
    case ControlKind::Radio: {
      auto* radio = new QRadioButton(text, client_);
      radio->setAutoExclusive(false);
      connect(radio, &QRadioButton::clicked, this, [this, id] { OnCommand(id); });
      Watch(radio, id);
      return radio;
    }
    case ControlKind::Check: {
      auto* check = new QCheckBox(c.Has(style::kWrap) ? WrapText(text, fontMetrics(), width - 20) : text, client_);
      connect(check, &QCheckBox::clicked, this, [this, id] { OnCommand(id); });
      Watch(check, id);
      return check;
    }
    case ControlKind::Group: {
      return new GroupFrame(text, HorizontalAlignment(c), client_);
    }
    case ControlKind::Combo: {
      auto* combo = new QComboBox(client_);
      combo->setEditable(c.Has(style::kEditable));
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setMaxVisibleItems(30);
      if (QLineEdit* edit = combo->lineEdit()) {
        combo->setCompleter(nullptr);
        edit->setAlignment(Qt::AlignLeft);
        connect(edit, &QLineEdit::textEdited, this, [this, id] {
          if (quiet_ == 0) OnNotify(id, Notification::EditChanged);
        });
        Watch(edit, id);
      }
      connect(combo, &QComboBox::activated, this, [this, id] {
        if (quiet_ == 0) OnNotify(id, Notification::SelectionChanged);
      });
      Watch(combo, id);
      return combo;
    }
    case ControlKind::List: {
      auto* list = new QListWidget(client_);
      list->setVerticalScrollBarPolicy(c.Has(style::kVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      // The selection, not the current row: focus reaching the list by Tab
      // makes the first row current without selecting it.
      connect(list, &QListWidget::itemSelectionChanged, this, [this, id] {
        if (quiet_ == 0) OnNotify(id, Notification::SelectionChanged);
      });
      connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { OnNotify(id, Notification::DoubleClicked); });
      Watch(list, id);
      return list;
    }
    case ControlKind::Icon: {
      auto* label = new QLabel(client_);
      const QRect rect = units_.Rect(c.x, c.y, c.width, c.height);
      label->setPixmap(IconResource(std::stoi(c.text)).pixmap(std::min(rect.width(), rect.height())));
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
  }
  return new QWidget(client_);
}

// Enter and Esc are the dialog's keys whichever control has the focus.
void Dialog::Watch(QWidget* widget, int id) {
  widget->setProperty("controlId", id);
  widget->installEventFilter(this);
}

void Dialog::SetUpTabOrder() {
  std::vector<int> order = template_.tabOrder;
  if (order.empty()) {
    // Without a tab line, every control that takes input, in template order.
    for (const ControlTemplate& c : template_.controls)
      if (c.id != kNoId && TakesInput(c.kind)) order.push_back(c.id);
  }
  for (const auto& [id, widget] : controls_)
    if (TakesInput(KindOf(id))) widget->setFocusPolicy(Qt::ClickFocus);
  QWidget* previous = nullptr;
  for (int id : order) {
    QWidget* widget = controls_.at(id);
    widget->setFocusPolicy(Qt::StrongFocus);
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

int Dialog::DefaultCommand() const {
  for (const ControlTemplate& c : template_.controls)
    if (c.kind == ControlKind::Button && c.Has(style::kDefault)) return c.id;
  return kOk;
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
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

QWidget* Dialog::Control(int id) const {
  const auto it = controls_.find(id);
  if (it == controls_.end()) throw std::out_of_range("no control " + std::to_string(id));
  return it->second;
}

ControlKind Dialog::KindOf(int id) const {
  const ControlTemplate* c = template_.Find(id);
  if (c == nullptr) throw std::out_of_range("no control " + std::to_string(id));
  return c->kind;
}

std::string Dialog::Text(int id) const {
  QWidget* w = Control(id);
  switch (KindOf(id)) {
    case ControlKind::Label:
      return FromQString(static_cast<QLabel*>(w)->text());
    case ControlKind::Button:
    case ControlKind::Radio:
    case ControlKind::Check:
      return FromQString(static_cast<QAbstractButton*>(w)->text());
    case ControlKind::Edit:
      if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        return FromQString(multi->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
      return FromQString(static_cast<QLineEdit*>(w)->text());
    case ControlKind::Group:
      return FromQString(static_cast<GroupFrame*>(w)->Title());
    case ControlKind::Combo:
      return FromQString(static_cast<QComboBox*>(w)->currentText());
    case ControlKind::List:
      return ItemText(id, Selection(id));  // empty without a selection
    case ControlKind::Icon:
      return {};
  }
  return {};
}

void Dialog::SetText(int id, std::string_view cp1251) {
  QWidget* w = Control(id);
  ++quiet_;
  switch (KindOf(id)) {
    case ControlKind::Label:
      static_cast<QLabel*>(w)->setText(ToQString(cp1251));
      break;
    case ControlKind::Button:
    case ControlKind::Radio:
    case ControlKind::Check:
      static_cast<QAbstractButton*>(w)->setText(ToQString(cp1251));
      break;
    case ControlKind::Edit:
      if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        multi->setPlainText(ToMultiLine(cp1251));
      else
        static_cast<QLineEdit*>(w)->setText(ToQString(cp1251));
      break;
    case ControlKind::Group:
      static_cast<GroupFrame*>(w)->SetTitle(ToQString(cp1251));
      break;
    case ControlKind::Combo:
      if (auto* combo = static_cast<QComboBox*>(w); combo->isEditable()) combo->setEditText(ToQString(cp1251));
      break;
    case ControlKind::List:
    case ControlKind::Icon:
      break;
  }
  --quiet_;
}

void Dialog::Enable(int id, bool enable) {
  Control(id)->setEnabled(enable);
}

bool Dialog::IsEnabled(int id) const {
  return Control(id)->isEnabled();
}

void Dialog::Focus(int id) {
  Control(id)->setFocus(Qt::OtherFocusReason);
}

int Dialog::Check(int id) const {
  return static_cast<QAbstractButton*>(Control(id))->isChecked() ? 1 : 0;
}

void Dialog::SetCheck(int id, int value) {
  static_cast<QAbstractButton*>(Control(id))->setChecked(value != 0);
}

int Dialog::RadioPair(int firstId) const {
  const QButtonGroup* group = pairs_.at(firstId);
  return group->checkedId();  // -1 when neither is selected
}

void Dialog::SetRadioPair(int firstId, int value) {
  QButtonGroup* group = pairs_.at(firstId);
  // An exclusive group cannot clear its last button; clear both outside it.
  group->setExclusive(false);
  group->button(0)->setChecked(value == 0);
  group->button(1)->setChecked(value == 1);
  group->setExclusive(true);
}

void Dialog::ResetContent(int id) {
  ++quiet_;
  if (auto* combo = qobject_cast<QComboBox*>(Control(id))) {
    combo->clear();
    if (combo->isEditable()) combo->setEditText({});
  } else if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
    list->clear();
  }
  --quiet_;
}

int Dialog::AddItem(int id, std::string_view cp1251) {
  const ControlTemplate* c = template_.Find(id);
  const bool sorted = c != nullptr && c->Has(style::kSorted);
  int index = ItemCount(id);
  if (sorted) {
    // After every item that equals or precedes the new one.
    int low = 0, high = index;
    while (low < high) {
      const int mid = (low + high) / 2;
      if (CompareIgnoringCase(ItemText(id, mid), cp1251) <= 0)
        low = mid + 1;
      else
        high = mid;
    }
    index = low;
  }
  const QByteArray bytes(cp1251.data(), static_cast<qsizetype>(cp1251.size()));
  ++quiet_;
  if (auto* combo = qobject_cast<QComboBox*>(Control(id))) {
    // Inserting into an empty combo would select the item; the selection stays as it was.
    const int selected = combo->currentIndex();
    const QString edit = combo->currentText();
    combo->insertItem(index, ToQString(cp1251), bytes);
    combo->setCurrentIndex(selected < 0 ? -1 : (selected >= index ? selected + 1 : selected));
    if (combo->isEditable()) combo->setEditText(edit);
  } else if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
    auto* item = new QListWidgetItem(ToQString(cp1251));
    item->setData(kItemBytes, bytes);
    list->insertItem(index, item);
  }
  --quiet_;
  return index;
}

int Dialog::ItemCount(int id) const {
  if (auto* combo = qobject_cast<QComboBox*>(Control(id))) return combo->count();
  if (auto* list = qobject_cast<QListWidget*>(Control(id))) return list->count();
  return 0;
}

std::string Dialog::ItemText(int id, int index) const {
  QVariant bytes;
  if (auto* combo = qobject_cast<QComboBox*>(Control(id))) {
    bytes = combo->itemData(index, kItemBytes);
  } else if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
    if (const QListWidgetItem* item = list->item(index)) bytes = item->data(kItemBytes);
  }
  return bytes.toByteArray().toStdString();
}

int Dialog::FindPrefix(int id, std::string_view prefix) const {
  const int count = ItemCount(id);
  for (int i = 0; i < count; ++i)
    if (StartsWithIgnoringCase(ItemText(id, i), prefix)) return i;
  return -1;
}

int Dialog::Selection(int id) const {
  if (auto* combo = qobject_cast<QComboBox*>(Control(id))) return combo->currentIndex();
  if (auto* list = qobject_cast<QListWidget*>(Control(id))) return SelectedRow(list);
  return -1;
}

void Dialog::Select(int id, int index) {
  const int count = ItemCount(id);
  if (index < 0 || index >= count) index = -1;
  ++quiet_;
  if (auto* combo = qobject_cast<QComboBox*>(Control(id))) {
    combo->setCurrentIndex(index);
    if (combo->isEditable()) combo->setEditText(index < 0 ? QString() : combo->itemText(index));
  } else if (auto* list = qobject_cast<QListWidget*>(Control(id))) {
    list->setCurrentRow(index);
    if (index < 0) list->clearSelection();
  }
  --quiet_;
}

}  // namespace velmora
