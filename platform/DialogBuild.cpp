// Building a dialog from its template: the window, its menu bar with its
// drop-down menus, every control at its place in dialog units with its
// adapter, the radio pairs and the keyboard order.

#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "ControlAdapters.h"
#include "Dialog.h"
#include "FocusMark.h"
#include "GroupFrame.h"
#include "Icons.h"
#include "MenuKeys.h"
#include "SingleLineValidator.h"
#include "ValueLabel.h"

namespace velmora {

namespace {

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

// Labels, frames and icons only show something; every other control takes
// input. A custom area takes it only when the tab line names it, through the
// widget its owner makes its focus proxy.
bool TakesInput(ControlKind kind) {
  return kind != ControlKind::Label && kind != ControlKind::Group && kind != ControlKind::Icon &&
         kind != ControlKind::Custom;
}

// A radio button of a pair. Qt makes a grouped radio button that takes the
// focus a tab stop, and its partner none; here the dialog's tab line alone
// decides, so a click leaves both as they were.
class PairRadio final : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    std::vector<std::pair<QAbstractButton*, Qt::FocusPolicy>> policies;
    const QList<QAbstractButton*> pair = group() != nullptr ? group()->buttons() : QList<QAbstractButton*>{this};
    for (QAbstractButton* button : pair) policies.emplace_back(button, button->focusPolicy());
    QRadioButton::focusInEvent(event);
    for (const auto& [button, policy] : policies) button->setFocusPolicy(policy);
  }
};

// A field's whole text in its tooltip while the field is too narrow for it.
void ShowCutTextInToolTip(QLineEdit* edit) {
  const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
  const int room = edit->contentsRect().width() - 2 * frame - 4;  // and the field's own margin of 2 a side
  const QString text = edit->text();
  edit->setToolTip(edit->fontMetrics().horizontalAdvance(text) > room ? text : QString());
}

}  // namespace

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
      if (!item.dropDown) {
        AddMenuItem(menuBar_, item);
        continue;
      }
      QMenu* menu = menuBar_->addMenu(QString::fromStdString(item.text));
      for (const MenuItem& inner : item.items) AddMenuItem(menu, inner);
    }
    TakeMenuKeys(menuBar_);
    layout->setMenuBar(menuBar_);
  }
  client_ = new QWidget(this);
  client_->setFixedSize(units_.X(template_.width), units_.Y(template_.height));
  layout->addWidget(client_);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  for (const ControlTemplate& c : template_.controls) {
    std::unique_ptr<ControlAdapter> control = MakeControl(c);
    QWidget* widget = control->Widget();
    widget->setGeometry(units_.Rect(c.x, c.y, c.width, c.height));
    widget->setFocusPolicy(Qt::NoFocus);
    if (c.kind == ControlKind::Group) widget->lower();  // a frame behind the controls it surrounds
    if (c.id != kNoId) controls_[c.id] = std::move(control);
  }
  SetUpTabOrder();
}

void Dialog::AddMenuItem(QWidget* menu, const MenuItem& item) {
  auto* action = new QAction(QString::fromStdString(item.text), menu);
  menu->addAction(action);
  if (item.IsSeparator()) {
    action->setSeparator(true);
    return;
  }
  // A drop-down menu shows the shortcut beside the item. The menus live in the
  // window, so their shortcuts work wherever the focus is in it.
  if (!item.shortcut.empty())
    action->setShortcut(QKeySequence::fromString(QString::fromStdString(item.shortcut), QKeySequence::PortableText));
  const int command = item.command;
  commands_[command] = action;
  connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
}

std::unique_ptr<ControlAdapter> Dialog::MakeControl(const ControlTemplate& c) {
  const QString text = QString::fromStdString(c.text);
  const int id = c.id;
  const int width = units_.X(c.x + c.width) - units_.X(c.x);
  switch (c.kind) {
    case ControlKind::Label: {
      if (c.Has(style::kRight)) {
        auto* value = new ValueLabel(client_);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        value->SetValue(text);
        return std::make_unique<ValueAdapter>(value);
      }
      auto* label = new QLabel(text, client_);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(HorizontalAlignment(c) | Qt::AlignTop);
      return std::make_unique<LabelAdapter>(label);
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(c.Has(style::kWrap) ? WrapText(text, fontMetrics(), width - 6) : text, client_);
      button->setAutoDefault(false);
      button->setDefault(c.Has(style::kDefault));
      MarkFocus(button);
      connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
      Watch(button, id);
      return std::make_unique<ButtonAdapter>(button);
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
        return std::make_unique<TextEditAdapter>(edit);
      }
      auto* edit = new QLineEdit(client_);
      edit->setAlignment(HorizontalAlignment(c));
      edit->setReadOnly(c.Has(style::kReadOnly));
      edit->setFrame(!c.Has(style::kNoBorder));
      edit->setTextMargins(0, 0, 0, 0);
      connect(edit, &QLineEdit::textChanged, edit, [edit] { ShowCutTextInToolTip(edit); });
      // Digits only refuses control characters along with everything else.
      if (c.Has(style::kDigits))
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
      else
        edit->setValidator(new SingleLineValidator(edit));
      Watch(edit, id);
      return std::make_unique<LineEditAdapter>(edit);
    }
    case ControlKind::Radio: {
      auto* radio = new PairRadio(text, client_);
      radio->setAutoExclusive(false);
      MarkFocus(radio);
      connect(radio, &QRadioButton::clicked, this, [this, id] { OnCommand(id); });
      Watch(radio, id);
      JoinRadioPair(id, radio);
      return std::make_unique<ButtonAdapter>(radio);
    }
    case ControlKind::Check: {
      auto* check = new QCheckBox(c.Has(style::kWrap) ? WrapText(text, fontMetrics(), width - 20) : text, client_);
      MarkFocus(check);
      connect(check, &QCheckBox::clicked, this, [this, id] { OnCommand(id); });
      Watch(check, id);
      return std::make_unique<ButtonAdapter>(check);
    }
    case ControlKind::Group: {
      return std::make_unique<GroupAdapter>(new GroupFrame(text, HorizontalAlignment(c), client_));
    }
    case ControlKind::Combo: {
      auto* combo = new QComboBox(client_);
      combo->setEditable(c.Has(style::kEditable));
      combo->setInsertPolicy(QComboBox::NoInsert);
      combo->setMaxVisibleItems(30);
      if (QLineEdit* edit = combo->lineEdit()) {
        combo->setCompleter(nullptr);
        // Only a choice in the list selects an item: a typed text that leaves
        // the field names a core to add, or is undone by the owner.
        QObject::disconnect(edit, &QLineEdit::editingFinished, combo, nullptr);
        edit->setAlignment(Qt::AlignLeft);
        edit->setValidator(new SingleLineValidator(edit));
        connect(edit, &QLineEdit::textEdited, this, [this, id] {
          if (quiet_ == 0) OnNotify(id, Notification::EditChanged);
        });
        Watch(edit, id);
      }
      connect(combo, &QComboBox::activated, this, [this, id] {
        if (quiet_ == 0) OnNotify(id, Notification::SelectionChanged);
      });
      Watch(combo, id);
      return std::make_unique<ComboAdapter>(combo);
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
      return std::make_unique<ListAdapter>(list);
    }
    case ControlKind::Custom:
      return std::make_unique<PlainAdapter>(new QWidget(client_));
    case ControlKind::Icon: {
      auto* label = new QLabel(client_);
      const QRect rect = units_.Rect(c.x, c.y, c.width, c.height);
      label->setPixmap(IconResource(std::stoi(c.text)).pixmap(std::min(rect.width(), rect.height())));
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return std::make_unique<PlainAdapter>(label);
    }
  }
  return std::make_unique<PlainAdapter>(new QWidget(client_));
}

// The pair's first button is 0, its second 1, in whichever order the
// template lists them.
void Dialog::JoinRadioPair(int id, QAbstractButton* radio) {
  for (const auto& [first, second] : template_.radioPairs) {
    if (id != first && id != second) continue;
    QButtonGroup*& group = pairs_[first];
    if (group == nullptr) group = new QButtonGroup(this);
    group->addButton(radio, id == first ? 0 : 1);
  }
}

void Dialog::SetUpTabOrder() {
  for (const auto& [id, control] : controls_)
    if (TakesInput(KindOf(id))) control->Widget()->setFocusPolicy(Qt::ClickFocus);
  for (int id : TabOrder()) Control(id)->setFocusPolicy(Qt::StrongFocus);
  LinkTabOrder();
}

std::vector<int> Dialog::TabOrder() const {
  if (!template_.tabOrder.empty()) return template_.tabOrder;
  // Without a tab line, every control that takes input, in template order.
  std::vector<int> order;
  for (const ControlTemplate& c : template_.controls)
    if (c.id != kNoId && TakesInput(c.kind)) order.push_back(c.id);
  return order;
}

void Dialog::LinkTabOrder() {
  const std::vector<int> order = TabOrder();
  QWidget* previous = nullptr;
  for (int id : order) {
    QWidget* widget = Control(id);
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
  // A control outside the tab line that got the focus (a radio button, by the
  // mouse or by its letter) passes Tab on to the tab stop that follows it in
  // the window, and Shift+Tab back to the one before that.
  const auto position = [&](int id) { return std::find(order.begin(), order.end(), id); };
  const auto& controls = template_.controls;
  for (auto c = controls.begin(); c != controls.end(); ++c) {
    if (c->id == kNoId || !TakesInput(c->kind) || position(c->id) != order.end()) continue;
    const auto next =
        std::find_if(c + 1, controls.end(), [&](const ControlTemplate& n) { return position(n.id) != order.end(); });
    if (next == controls.end()) continue;
    const auto at = position(next->id);
    QWidget::setTabOrder(Control(at == order.begin() ? order.back() : *(at - 1)), Control(c->id));
  }
}

}  // namespace velmora
