// velmora-layout: every dialog template of the window and the page's own
// words as one JSON, which the browser edition's page is laid out from.
//   velmora-layout <out.json> <template.dlg>...
// Templates are parsed by the window's own parser; texts go out as UTF-8.

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "DesignReport.h"
#include "DialogTemplate.h"
#include "Encoding.h"
#include "PageWords.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// Reads each dialog template file named after the output path, parses it, turns it into JSON
// (controls with their style names, radio pairs, tab order and the menu, with drop-downs nested by
// recursion) and collects the results by template id. It then adds the page's words, converted
// from CP1251 to UTF-8, and writes one object holding "templates" and "words". An unreadable or
// unparsable template, or a second template with the same id, ends the run with 1 before anything
// is written. Fewer than two arguments end it with 2.
Json MenuJson(const std::vector<MenuItem>& items) {
  Json out = Json::array();
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      out.push_back({{"separator", true}});
    } else if (item.dropDown) {
      out.push_back({{"text", item.text}, {"items", MenuJson(item.items)}});
    } else {
      Json command = {{"command", item.command}, {"text", item.text}};
      if (!item.shortcut.empty()) command["shortcut"] = item.shortcut;
      out.push_back(std::move(command));
    }
  }
  return out;
}

Json TemplateJson(const DialogTemplate& t) {
  Json controls = Json::array();
  for (const ControlTemplate& c : t.controls) {
    Json styles = Json::array();
    // Styles go out as the names StyleNames returns, not as bits.
    for (std::string_view name : StyleNames(c.styles)) styles.push_back(name);
    controls.push_back({{"kind", KindName(c.kind)},
                        {"id", c.id},
                        {"x", c.x},
                        {"y", c.y},
                        {"width", c.width},
                        {"height", c.height},
                        {"text", c.text},
                        {"styles", std::move(styles)}});
  }
  Json radios = Json::array();
  // Each radio pair becomes a two-element array [first, second].
  for (const auto& [first, second] : t.radioPairs) radios.push_back({first, second});
  return {{"id", t.id},
          {"width", t.width},
          {"height", t.height},
          {"caption", t.caption},
          {"font", {{"family", t.fontFamily}, {"points", t.fontPoints}}},
          {"minimize", t.minimizeBox},
          {"icon", t.iconId},
          {"menu", MenuJson(t.menu)},
          {"controls", std::move(controls)},
          {"tab", t.tabOrder},
          {"radios", std::move(radios)}};
}

Json WordsJson() {
  namespace w = page_words;
  // Keys are what the page looks texts up by; ordered_json keeps this order in the output.
  const std::pair<const char*, std::string_view> words[] = {
      {"folderStore", w::kFolderStore},
      {"folderNeedsPermission", w::kFolderNeedsPermission},
      {"opfsStore", w::kOpfsStore},
      {"indexedDbStore", w::kIndexedDbStore},
      {"pickFolder", w::kPickFolder},
      {"offerFolder", w::kOfferFolder},
      {"browserStore", w::kBrowserStore},
      {"import", w::kImport},
      {"export", w::kExport},
      {"noFolderPicker", w::kNoFolderPicker},
      {"programName", report_label::kProgram},
      {"commandFailed", w::kCommandFailed},
      {"ok", w::kOk},
  };
  Json out = Json::object();
  for (const auto& [key, text] : words) out[key] = Utf8FromCp1251(text);
  return out;
}

int Run(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: velmora-layout <out.json> <template.dlg>...\n";
    return 2;
  }
  std::map<int, Json> templates;  // by number, so the output does not hang on the order of the files
  for (int i = 2; i < argc; ++i) {
    // Binary mode hands the parser the file's bytes unchanged, with CP1251 texts and line ends as
    // they are.
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << "velmora-layout: cannot read " << argv[i] << '\n';
      return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
      const DialogTemplate t = ParseDialogTemplate(text);
      // emplace refuses an id already present, so a duplicate stops the run instead of silently
      // replacing the earlier template.
      if (!templates.emplace(t.id, TemplateJson(t)).second) {
        std::cerr << "velmora-layout: " << argv[i] << ": a second template " << t.id << '\n';
        return 1;
      }
    } catch (const TemplateError& e) {
      std::cerr << "velmora-layout: " << argv[i] << ": " << e.what() << '\n';
      return 1;
    }
  }
  Json all = {{"templates", Json::object()}, {"words", WordsJson()}};
  // JSON keys must be strings, so ids are converted; the map's numeric order puts "9" before
  // "100", and ordered_json keeps that.
  for (auto& [id, t] : templates) all["templates"][std::to_string(id)] = std::move(t);
  // Opened only after every template has parsed, so a failed run never truncates an existing
  // output file.
  std::ofstream out(argv[1], std::ios::binary);
  out << all.dump() << '\n';
  // Closing flushes first, so a failed final write also shows in the stream state tested next.
  out.close();
  if (!out) {
    std::cerr << "velmora-layout: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  return velmora::Run(argc, argv);
}
