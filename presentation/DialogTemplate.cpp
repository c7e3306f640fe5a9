/*
 * Turns a dialog template's text into a DialogTemplate. ParseDialogTemplate splits the text into
 * lines and Tokenize splits each line into bare words and quoted texts; the first word picks how
 * the rest fill the window's fields, its menu or its list of controls. Number, Text, Expect and
 * Shortcut check single fields and throw TemplateError through Fail, naming the line. A drop-down
 * menu stays open from its 'menu popup' line to 'menu end', and menu lines in between go into it.
 * After the last line, Check tests the template as a whole.
 */
#include "DialogTemplate.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace velmora {

// Searches in template order and returns the first control with that number, or null when none has
// it.
const ControlTemplate* DialogTemplate::Find(int controlId) const {
  for (const auto& c : controls)
    if (c.id == controlId) return &c;
  return nullptr;
}

namespace {

// Keeps whether a field was quoted, so a quoted "-" or "edit" is never read as a number or a
// keyword.
struct Token {
  std::string text;
  bool quoted = false;
};

[[noreturn]] void Fail(int line, const std::string& what) {
  throw TemplateError("dialog template, line " + std::to_string(line) + ": " + what);
}

// Spaces, tabs and CRs separate fields. A bare word also ends at a quote, so abc"x" gives two
// tokens: abc and the text x.
std::vector<Token> Tokenize(std::string_view line, int lineNo) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '"') {
      Token t{{}, true};
      ++i;
      for (;;) {
        if (i >= line.size()) Fail(lineNo, "unterminated text");
        const char d = line[i++];
        if (d == '"') break;
        if (d == '\\') {
          if (i >= line.size()) Fail(lineNo, "unterminated text");
          const char e = line[i++];
          // Only \n becomes a line feed; any other escaped character stands for itself, so \"
          // gives " and \t gives t.
          t.text += e == 'n' ? '\n' : e;
        } else {
          t.text += d;
        }
      }
      tokens.push_back(std::move(t));
    } else {
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') ++i;
      tokens.push_back({std::string(line.substr(start, i - start)), false});
    }
  }
  return tokens;
}

// "-" gives kNoId (-1). from_chars must consume the whole field, so "12a", "+5" and out-of-range
// values all fail.
int Number(const Token& t, int lineNo) {
  if (t.quoted) Fail(lineNo, "number expected, text found");
  if (t.text == "-") return kNoId;
  int value = 0;
  const char* end = t.text.data() + t.text.size();
  const auto [ptr, ec] = std::from_chars(t.text.data(), end, value);
  if (ec != std::errc() || ptr != end) Fail(lineNo, "bad number '" + t.text + "'");
  return value;
}

// The result refers into the token and lives only as long as the token vector does.
const std::string& Text(const Token& t, int lineNo) {
  if (!t.quoted) Fail(lineNo, "quoted text expected, found '" + t.text + "'");
  return t.text;
}

void Expect(const std::vector<Token>& tokens, std::size_t count, int lineNo) {
  if (tokens.size() != count) Fail(lineNo, "expected " + std::to_string(count) + " fields");
}

constexpr std::array<std::pair<std::string_view, ControlKind>, 10> kKinds = {{
    {"label", ControlKind::Label},
    {"button", ControlKind::Button},
    {"edit", ControlKind::Edit},
    {"radio", ControlKind::Radio},
    {"check", ControlKind::Check},
    {"group", ControlKind::Group},
    {"combo", ControlKind::Combo},
    {"list", ControlKind::List},
    {"icon", ControlKind::Icon},
    {"custom", ControlKind::Custom},
}};

// StyleNames reports names in this order.
constexpr std::array<std::pair<std::string_view, unsigned>, 13> kStyles = {{
    {"default", style::kDefault},
    {"center", style::kCenter},
    {"right", style::kRight},
    {"vcenter", style::kVCenter},
    {"readonly", style::kReadOnly},
    {"multiline", style::kMultiLine},
    {"vscroll", style::kVScroll},
    {"hscroll", style::kHScroll},
    {"digits", style::kDigits},
    {"sorted", style::kSorted},
    {"editable", style::kEditable},
    {"noborder", style::kNoBorder},
    {"wrap", style::kWrap},
}};

// One key with its modifiers: "Ctrl+F", "Shift+F10". Which keys a toolkit
// knows by name is its own check; here only the shape, which rules out a
// sequence of several keys ("Ctrl+F, Ctrl+G").
const std::string& Shortcut(const Token& t, int lineNo) {
  const std::string& text = Text(t, lineNo);
  std::string_view rest = text;
  // Each '+' with something after it splits off one modifier. A final '+' stays in rest, so
  // "Ctrl++" leaves the key "+", which is accepted; "Ctrl+Shift+F5" leaves "F5".
  for (std::size_t plus; (plus = rest.find('+')) != std::string_view::npos && plus + 1 < rest.size();) {
    const std::string_view modifier = rest.substr(0, plus);
    if (modifier != "Ctrl" && modifier != "Shift" && modifier != "Alt" && modifier != "Meta")
      Fail(lineNo, "bad shortcut '" + text + "'");
    rest.remove_prefix(plus + 1);
  }
  // A comma or a space in the key fails this check, which rules out a sequence such as "Ctrl+F,
  // Ctrl+G".
  const bool plainKey = !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-';
  });
  if (!plainKey) Fail(lineNo, "bad shortcut '" + text + "'");
  return text;
}

// Returns the first entry whose name matches, typed as the table's value (ControlKind or
// unsigned).
template <class Table>
auto Lookup(const Table& table, std::string_view name) -> std::optional<decltype(table[0].second)> {
  for (const auto& [key, value] : table)
    if (key == name) return value;
  return std::nullopt;
}

// tokens[0] is the kind word that the caller has already looked up. Style words are OR-ed
// together, so repeating one changes nothing.
ControlTemplate ParseControl(ControlKind kind, const std::vector<Token>& tokens, int lineNo) {
  if (tokens.size() < 7) Fail(lineNo, "a control needs: kind id x y width height \"text\"");
  ControlTemplate c;
  c.kind = kind;
  c.id = Number(tokens[1], lineNo);
  c.x = Number(tokens[2], lineNo);
  c.y = Number(tokens[3], lineNo);
  c.width = Number(tokens[4], lineNo);
  c.height = Number(tokens[5], lineNo);
  c.text = Text(tokens[6], lineNo);
  for (std::size_t i = 7; i < tokens.size(); ++i) {
    const auto s = Lookup(kStyles, tokens[i].text);
    if (!s || tokens[i].quoted) Fail(lineNo, "unknown style '" + tokens[i].text + "'");
    c.styles |= *s;
  }
  return c;
}

// A width or height of 0 is also taken as a missing 'dialog' line. Only numbered controls must be
// unique, because many labels may share kNoId.
void Check(const DialogTemplate& t) {
  if (t.id == 0 || t.width <= 0 || t.height <= 0) throw TemplateError("dialog template: no 'dialog' line");
  std::vector<int> ids;
  for (const auto& c : t.controls)
    if (c.id != kNoId) ids.push_back(c.id);
  // After sorting, any duplicate number sits beside its twin, so adjacent_find finds it.
  std::sort(ids.begin(), ids.end());
  if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
    throw TemplateError("dialog template " + std::to_string(t.id) + ": a control number is used twice");
  auto isRadio = [&](int id) {
    const ControlTemplate* c = t.Find(id);
    return c != nullptr && c->kind == ControlKind::Radio;
  };
  for (int id : t.tabOrder)
    if (t.Find(id) == nullptr)
      throw TemplateError("dialog template " + std::to_string(t.id) + ": tab order names unknown control " +
                          std::to_string(id));
  for (const auto& [first, second] : t.radioPairs)
    if (!isRadio(first) || !isRadio(second))
      throw TemplateError("dialog template " + std::to_string(t.id) + ": a radio pair names no radio button");
}

}  // namespace

// Returns an empty view for a value missing from the table.
std::string_view KindName(ControlKind kind) {
  for (const auto& [name, value] : kKinds)
    if (value == kind) return name;
  return {};
}

// Bits that no style name covers are left out.
std::vector<std::string_view> StyleNames(unsigned styles) {
  std::vector<std::string_view> names;
  for (const auto& [name, bit] : kStyles)
    if ((styles & bit) != 0) names.push_back(name);
  return names;
}

DialogTemplate ParseDialogTemplate(std::string_view text) {
  DialogTemplate t;
  // Skipped lines are counted as well, so error messages give the file's own line numbers.
  int lineNo = 0;
  int dropDownLine = 0;  // the line of the drop-down menu being read, 0 outside one
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    const std::string_view line = text.substr(0, eol);
    // A last line without an LF is still read, and a final LF adds no empty line.
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    ++lineNo;
    const std::vector<Token> tokens = Tokenize(line, lineNo);
    // The '#' test runs only on a bare first word, so a line starting with a quoted text reaches
    // the error below.
    if (tokens.empty() || (!tokens[0].quoted && tokens[0].text.starts_with('#'))) continue;
    const std::string& word = tokens[0].text;
    if (tokens[0].quoted) Fail(lineNo, "line starts with a text");
    if (word == "dialog") {
      Expect(tokens, 4, lineNo);
      t.id = Number(tokens[1], lineNo);
      t.width = Number(tokens[2], lineNo);
      t.height = Number(tokens[3], lineNo);
    } else if (word == "caption") {
      Expect(tokens, 2, lineNo);
      t.caption = Text(tokens[1], lineNo);
    } else if (word == "font") {
      Expect(tokens, 3, lineNo);
      t.fontFamily = Text(tokens[1], lineNo);
      t.fontPoints = Number(tokens[2], lineNo);
    } else if (word == "minimize") {
      Expect(tokens, 1, lineNo);
      t.minimizeBox = true;
    } else if (word == "icon" && tokens.size() == 2) {
      t.iconId = Number(tokens[1], lineNo);
    } else if (word == "menu") {
      // This helper is only called after the token count has been checked, so tokens[1] always
      // exists.
      const auto keyword = [&](std::string_view name) { return !tokens[1].quoted && tokens[1].text == name; };
      // This is chosen before the line is handled. It is the open drop-down's list while one is
      // open, otherwise the menu bar.
      std::vector<MenuItem>& items = dropDownLine != 0 ? t.menu.back().items : t.menu;
      if (tokens.size() < 2) Fail(lineNo, "a menu item needs: menu command \"text\" [\"keys\"]");
      if (tokens.size() == 3 && keyword("popup")) {
        if (dropDownLine != 0) Fail(lineNo, "a drop-down menu inside another");
        MenuItem menu;
        menu.dropDown = true;
        menu.text = Text(tokens[2], lineNo);
        if (menu.text.empty()) Fail(lineNo, "a drop-down menu needs a title");
        t.menu.push_back(std::move(menu));
        dropDownLine = lineNo;
      } else if (tokens.size() == 2 && keyword("end")) {
        if (dropDownLine == 0) Fail(lineNo, "'menu end' without 'menu popup'");
        if (items.empty()) Fail(lineNo, "an empty drop-down menu");
        dropDownLine = 0;
      } else if (tokens.size() == 2 && keyword("separator")) {
        // A default MenuItem has command 0 and is not a drop-down, which is exactly what
        // IsSeparator tests.
        items.emplace_back();
      } else {
        if (tokens.size() != 3 && tokens.size() != 4)
          Fail(lineNo, "a menu item needs: menu command \"text\" [\"keys\"]");
        MenuItem item;
        item.command = Number(tokens[1], lineNo);
        // Command 0 marks separators and drop-downs, and "-" yields -1, so both are refused here.
        if (item.command <= 0) Fail(lineNo, "a menu command needs a number above 0");
        item.text = Text(tokens[2], lineNo);
        if (tokens.size() == 4) item.shortcut = Shortcut(tokens[3], lineNo);
        items.push_back(std::move(item));
      }
    } else if (word == "tab") {
      // Numbers are appended, so the order can continue over several 'tab' lines.
      for (std::size_t i = 1; i < tokens.size(); ++i) t.tabOrder.push_back(Number(tokens[i], lineNo));
    } else if (word == "radios") {
      Expect(tokens, 3, lineNo);
      t.radioPairs.emplace_back(Number(tokens[1], lineNo), Number(tokens[2], lineNo));
    } else if (const auto kind = Lookup(kKinds, word)) {
      t.controls.push_back(ParseControl(*kind, tokens, lineNo));
    } else {
      Fail(lineNo, "unknown line '" + word + "'");
    }
  }
  // The error names the line of the unclosed 'menu popup'.
  if (dropDownLine != 0) Fail(dropDownLine, "a drop-down menu without 'menu end'");
  Check(t);
  return t;
}

}  // namespace velmora
