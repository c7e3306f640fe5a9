#pragma once
// A dialog window built from a template: its controls are reached by number,
// texts go in and out as Windows-1251, and commands and notifications arrive
// through virtual functions. Enter runs the default button (or the focused
// push button), Esc and the close box run the cancel command 2.
//
// Controls by number and the two whole-window transfers (Exchange) are a
// deliberate design: a window's layout stays data, and every command reads
// the whole window, works on plain values and shows them all again.
//
// One file per job: Dialog.cpp the modal lifecycle, DialogBuild.cpp building
// from the template, DialogKeys.cpp Enter, Esc and the close box, and
// DialogControls.cpp the access by number, through one adapter per control
// kind (ControlAdapters.h).

#include <QDialog>
#include <QFont>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BuiltInTemplates.h"
#include "DialogFont.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QMenuBar;

namespace velmora {

class ControlAdapter;

class Dialog : public QDialog {
 public:
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  enum class Notification { SelectionChanged, EditChanged, DoubleClicked };

  // Runs instead of the modal loop while set (tests): it gets the dialog
  // created and initialised but not shown, may drive it, and RunModal then
  // returns the result the dialog ended with, or kCancel when it did not end.
  using ModalResponder = std::function<void(Dialog&)>;
  static void SetModalResponder(ModalResponder responder);

  explicit Dialog(int templateId, QWidget* parent = nullptr);
  explicit Dialog(DialogTemplate dialogTemplate, QWidget* parent = nullptr);
  ~Dialog() override;

  // Creates the controls and runs OnInitDialog, then the modal loop; returns
  // the result passed to EndDialog.
  int RunModal();
  // Creates the controls and runs OnInitDialog, without showing the window.
  // Does nothing the second time.
  void Create();
  void EndDialog(int result);
  bool Ended() const { return ended_; }
  int EndResult() const { return endResult_; }

  // Runs the command of a control or menu item, as a click would.
  void Command(int id) { OnCommand(id); }
  // A menu item by its command; a disabled one, and its shortcut, do nothing.
  // Throws std::out_of_range for a command the menu lacks.
  void EnableCommand(int command, bool enable);
  bool IsCommandEnabled(int command) const;

  const DialogTemplate& Template() const { return template_; }
  const DialogUnits& Units() const { return units_; }
  // The widget the controls live in; its coordinates are the window's.
  QWidget* Client() const { return client_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  QWidget* Control(int id) const;
  ControlKind KindOf(int id) const;

  std::string Text(int id) const;
  void SetText(int id, std::string_view cp1251);
  void Enable(int id, bool enable);
  bool IsEnabled(int id) const;
  void Focus(int id);
  // Takes the user to a field: the focus, with the field's whole text
  // selected, so that typing replaces it. False, and nothing changes, when
  // the field is disabled.
  bool FocusAndSelectText(int id);

  // Check boxes: 0 clear, 1 ticked.
  int Check(int id) const;
  void SetCheck(int id, int value);
  // A radio pair by its first button: 0 or 1 for the button that is selected,
  // -1 for none; setting any other value selects neither.
  int RadioPair(int firstId) const;
  void SetRadioPair(int firstId, int value);

  // Combo boxes and list boxes. A sorted list places each new item after the
  // items that equal or precede it ignoring case.
  void ResetContent(int id);
  int AddItem(int id, std::string_view cp1251);
  // AddItem for each of them in turn, into an empty list in one change of
  // the list (sorted once, where the list is sorted): a long list stays quick.
  void AddItems(int id, std::vector<std::string> cp1251);
  int ItemCount(int id) const;
  std::string ItemText(int id, int index) const;
  // The first item beginning with `prefix` ignoring case, -1 when none does.
  int FindPrefix(int id, std::string_view prefix) const;
  // The selected item; in a list box the focused row counts only when selected.
  int Selection(int id) const;
  // An index outside the list selects nothing and empties a combo's edit field.
  void Select(int id, int index);

 protected:
  // Runs once the controls exist, before the window is shown. The default
  // shows the values: UpdateData(false).
  virtual void OnInitDialog();
  // Buttons, check boxes, radio buttons, menu commands, Enter and Esc. The
  // default ends the dialog: 1 after reading the window, 2 at once.
  virtual void OnCommand(int id);
  virtual void OnNotify(int id, Notification notification);
  // The whole-window transfers: `save` reads the controls into the owner's
  // values, else the values go into the controls.
  virtual void Exchange(bool save);
  void UpdateData(bool save) { Exchange(save); }

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // Building from the template (DialogBuild.cpp).
  void Build();
  // A command or separator of the menu bar or of a drop-down menu.
  void AddMenuItem(QWidget* menu, const MenuItem& item);
  std::unique_ptr<ControlAdapter> MakeControl(const ControlTemplate& c);
  void JoinRadioPair(int id, QAbstractButton* radio);
  void SetUpTabOrder();
  std::vector<int> TabOrder() const;
  // Links the controls in keyboard order; again once the owner has filled its
  // custom areas, so that Tab reaches the widgets in them.
  void LinkTabOrder();
  // Enter, Esc and the close box (DialogKeys.cpp).
  void Watch(QWidget* widget, int id);
  int DefaultCommand() const;
  void HandleKey(QKeyEvent* event, QObject* target);
  // The adapter of a control; throws std::out_of_range for a number the
  // window lacks (DialogControls.cpp).
  ControlAdapter& Adapter(int id) const;

  DialogTemplate template_;
  QFont font_;
  DialogUnits units_;
  QMenuBar* menuBar_ = nullptr;
  QWidget* client_ = nullptr;
  std::map<int, std::unique_ptr<ControlAdapter>> controls_;
  std::map<int, QAction*> commands_;    // the menu's items by command
  std::map<int, QButtonGroup*> pairs_;  // by first button
  bool created_ = false;
  bool ended_ = false;
  int endResult_ = kCancel;
  int quiet_ = 0;  // > 0 while the program itself changes controls: no notifications
};

}  // namespace velmora
