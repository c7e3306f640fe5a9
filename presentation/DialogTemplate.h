#pragma once
// A dialog described as data: the window's caption, size and menu and every
// control with its number, kind, text, position and size in dialog units.
// Templates are small UTF-8 text files (resources/dialogs/*.dlg); see
// ParseDialogTemplate for the format.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Custom: an empty area the owning window fills with a widget of its own
// (a table, a plot), so that its place is data like every other control's.
enum class ControlKind { Label, Button, Edit, Radio, Check, Group, Combo, List, Icon, Custom };

// Styles a control may carry, as bit flags.
namespace style {
inline constexpr unsigned kDefault = 1u << 0;    // the default push button (Enter)
inline constexpr unsigned kCenter = 1u << 1;     // centred text (labels, edits, group captions)
inline constexpr unsigned kRight = 1u << 2;      // right-aligned text; a label so is a value (ValueLabel)
inline constexpr unsigned kVCenter = 1u << 3;    // text centred vertically (check boxes)
inline constexpr unsigned kReadOnly = 1u << 4;   // edit field the user cannot change
inline constexpr unsigned kMultiLine = 1u << 5;  // edit field of several lines
inline constexpr unsigned kVScroll = 1u << 6;    // vertical scroll bar
inline constexpr unsigned kHScroll = 1u << 7;    // horizontal scroll bar (else long lines wrap)
inline constexpr unsigned kDigits = 1u << 8;     // edit field that takes digits only
inline constexpr unsigned kSorted = 1u << 9;     // list kept sorted ignoring case
inline constexpr unsigned kEditable = 1u << 10;  // drop-down list with an edit field
inline constexpr unsigned kNoBorder = 1u << 11;  // edit field without its sunken edge
inline constexpr unsigned kWrap = 1u << 12;      // button or check box text may wrap
}  // namespace style

inline constexpr int kNoId = -1;

struct ControlTemplate {
  ControlKind kind = ControlKind::Label;
  int id = kNoId;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
  std::string text;                         // UTF-8
  unsigned styles = 0;

  bool Has(unsigned s) const { return (styles & s) != 0; }
};

// A command, a separator, or a drop-down menu of commands and separators.
// In a command's text "&" marks the letter that chooses it with Alt (or, in
// an open menu, alone); "&&" is an "&" itself.
struct MenuItem {
  int command = 0;  // 0 for a separator or a drop-down menu
  std::string text;
  std::string shortcut;  // "Ctrl+F" and the like; empty for none
  bool dropDown = false;
  std::vector<MenuItem> items;  // a drop-down menu's

  bool IsSeparator() const { return command == 0 && !dropDown; }
};

struct DialogTemplate {
  int id = 0;
  int width = 0, height = 0;  // dialog units
  std::string caption;
  std::string fontFamily = "MS Shell Dlg";
  int fontPoints = 8;
  bool minimizeBox = false;
  int iconId = 0;                         // 0: no icon of its own
  std::vector<MenuItem> menu;             // the menu bar's items
  std::vector<ControlTemplate> controls;  // in template order, which is the z-order
  std::vector<int> tabOrder;              // control numbers the keyboard visits, in order
  std::vector<std::pair<int, int>> radioPairs;

  const ControlTemplate* Find(int controlId) const;
};

class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The names a template writes kinds and styles by ("edit", "center"), for
// those who hand a parsed template on (the browser edition's layout).
std::string_view KindName(ControlKind kind);
std::vector<std::string_view> StyleNames(unsigned styles);

// Parses one template. Lines (blank lines and lines starting with '#' are
// skipped; texts are double-quoted with \" \\ and \n escapes):
//   dialog <id> <width> <height>
//   caption "<text>"
//   font "<family>" <points>
//   minimize                          window has a minimise button
//   icon <icon id>
//   menu <command> "<text>" ["<shortcut>"] | menu separator
//   menu popup "<text>"               a drop-down menu of the menu lines
//   menu end                          that follow, up to this line
//   <kind> <id|-> <x> <y> <width> <height> "<text>" [style ...]
//   tab <id> <id> ...                 keyboard order (may span several lines)
//   radios <first id> <second id>     a pair of radio buttons
// Kinds: label button edit radio check group combo list icon custom.
// Shortcuts are one key with its modifiers, "+"-joined ("Ctrl+F", "Ctrl+Shift+F5";
// the modifiers Ctrl, Shift, Alt, Meta). In the texts
// of buttons, check boxes, radio buttons and menu items "&" marks the letter
// that Alt chooses it by ("&&" for an "&"); labels, group captions, edit
// fields and the caption show "&" as it is.
// Styles: default center right vcenter readonly multiline vscroll hscroll
// digits sorted editable noborder wrap.
// Throws TemplateError naming the line on any fault.
DialogTemplate ParseDialogTemplate(std::string_view text);

}  // namespace velmora
