#pragma once
// One adapter per kind of control. The dialog reaches every control through
// the same few operations; only the adapter knows the widget class behind its
// kind, holding it typed from the moment it is made, so nothing is cast. An
// operation a kind does not have does nothing (and reads as empty, 0 or -1).

#include <span>
#include <string>
#include <string_view>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;

namespace velmora {

class GroupFrame;
class ValueLabel;

class ControlAdapter {
 public:
  virtual ~ControlAdapter() = default;

  virtual QWidget* Widget() const = 0;

  // The control's text in Windows-1251: a caption, an edit field's content,
  // a list's selected item.
  virtual std::string Text() const { return {}; }
  virtual void SetText(std::string_view) {}
  // Selects the whole text of an edit field, or of a combo's edit field.
  virtual void SelectText() {}

  // Check boxes and radio buttons.
  virtual bool Checked() const { return false; }
  virtual void SetChecked(bool) {}

  // Combo boxes and list boxes. Each item keeps its Windows-1251 bytes, so
  // a text read back is the text put in, whatever Unicode made of it.
  virtual int Count() const { return 0; }
  virtual std::string ItemText(int) const { return {}; }
  // Inserts at `index`; the selection stays on the item it was on.
  virtual void Insert(int, std::string_view) {}
  // Inserts them all at `index`, in their order, as one change of the list:
  // a long list filled item by item moves its items once per insertion.
  virtual void InsertAll(int, std::span<const std::string>) {}
  virtual void Clear() {}
  virtual int Selection() const { return -1; }
  // -1 selects nothing.
  virtual void Select(int) {}
};

// Icons and anything else that only shows itself.
class PlainAdapter final : public ControlAdapter {
 public:
  explicit PlainAdapter(QWidget* widget) : widget_(widget) {}
  QWidget* Widget() const override;

 private:
  QWidget* widget_;
};

class LabelAdapter final : public ControlAdapter {
 public:
  explicit LabelAdapter(QLabel* label) : label_(label) {}
  QWidget* Widget() const override;
  std::string Text() const override;
  void SetText(std::string_view cp1251) override;

 private:
  QLabel* label_;
};

// A right-aligned label: a value, whose whole text is read back whatever
// shorter form the label shows.
class ValueAdapter final : public ControlAdapter {
 public:
  explicit ValueAdapter(ValueLabel* label) : label_(label) {}
  QWidget* Widget() const override;
  std::string Text() const override;
  void SetText(std::string_view cp1251) override;

 private:
  ValueLabel* label_;
};

class GroupAdapter final : public ControlAdapter {
 public:
  explicit GroupAdapter(GroupFrame* frame) : frame_(frame) {}
  QWidget* Widget() const override;
  std::string Text() const override;
  void SetText(std::string_view cp1251) override;

 private:
  GroupFrame* frame_;
};

// Push buttons, check boxes and radio buttons.
class ButtonAdapter final : public ControlAdapter {
 public:
  explicit ButtonAdapter(QAbstractButton* button) : button_(button) {}
  QWidget* Widget() const override;
  std::string Text() const override;
  void SetText(std::string_view cp1251) override;
  bool Checked() const override;
  void SetChecked(bool checked) override;

 private:
  QAbstractButton* button_;
};

class LineEditAdapter final : public ControlAdapter {
 public:
  explicit LineEditAdapter(QLineEdit* edit) : edit_(edit) {}
  QWidget* Widget() const override;
  std::string Text() const override;
  void SetText(std::string_view cp1251) override;
  void SelectText() override;

 private:
  QLineEdit* edit_;
};

// Multi-line fields keep CR LF in the model and show plain line breaks.
class TextEditAdapter final : public ControlAdapter {
 public:
  explicit TextEditAdapter(QPlainTextEdit* edit) : edit_(edit) {}
  QWidget* Widget() const override;
  std::string Text() const override;
  void SetText(std::string_view cp1251) override;
  void SelectText() override;

 private:
  QPlainTextEdit* edit_;
};

// A drop-down list; its text is the edit field's when it has one.
class ComboAdapter final : public ControlAdapter {
 public:
  explicit ComboAdapter(QComboBox* combo) : combo_(combo) {}
  QWidget* Widget() const override;
  std::string Text() const override;
  void SetText(std::string_view cp1251) override;
  void SelectText() override;
  int Count() const override;
  std::string ItemText(int index) const override;
  void Insert(int index, std::string_view cp1251) override;
  void InsertAll(int index, std::span<const std::string> cp1251) override;
  void Clear() override;
  int Selection() const override;
  void Select(int index) override;

 private:
  QComboBox* combo_;
};

// A list box; its text is the selected item's.
class ListAdapter final : public ControlAdapter {
 public:
  explicit ListAdapter(QListWidget* list) : list_(list) {}
  QWidget* Widget() const override;
  std::string Text() const override;
  int Count() const override;
  std::string ItemText(int index) const override;
  void Insert(int index, std::string_view cp1251) override;
  void InsertAll(int index, std::span<const std::string> cp1251) override;
  void Clear() override;
  // The focused row counts only when it is selected.
  int Selection() const override;
  void Select(int index) override;

 private:
  QListWidget* list_;
};

}  // namespace velmora
