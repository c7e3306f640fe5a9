// The main window's commands as the page sends them: the window transfer in
// and out (UTF-8), and the boxes, question, focus, calculation report and
// design of each reply.

#include <charconv>
#include <optional>
#include <string>

#include "Command.h"
#include "DesignFile.h"
#include "Encoding.h"
#include "JsonReport.h"
#include "Labels.h"
#include "MainWindow.h"
#include "NumberText.h"
#include "SettingsFile.h"
#include "TextCompare.h"
#include "WindowIds.h"
#include "WindowMessages.h"

namespace velmora::web {

namespace {

// The one session of the page.
std::optional<MainWindow>& Session() {
  // A function-local static: there is one session for the module, empty until "start" creates it.
  static std::optional<MainWindow> session;
  return session;
}

// A field of a request's object, or null: the page's JSON is checked, never
// trusted, since nothing may throw across the module's edge.
const Json& Field(const Json& object, const char* key) {
  // Being static, the returned reference stays valid. A missing key and a non-object both give
  // this null value.
  static const Json none;
  if (!object.is_object()) return none;
  const auto it = object.find(key);
  return it == object.end() ? none : *it;
}

// A non-string gives an empty text.
std::string Cp1251Of(const Json& value) {
  return value.is_string() ? Cp1251FromUtf8Lossy(value.get<std::string>()) : std::string();
}

// The whole key must parse as an int. "12a", "" and out-of-range numbers give nullopt; "-5"
// parses.
std::optional<int> ControlOf(const std::string& key) {
  int id = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
  if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return id;
}

// Only texts, checks and selections are read, matching what TakeView takes. A non-object window
// gives an empty view, which changes nothing.
WindowView ViewOf(const Json& window) {
  WindowView view;
  if (!window.is_object()) return view;
  // A part that is missing or not an object is skipped, as is each key that is not a control
  // number.
  const auto each = [&window](const char* part, auto take) {
    const auto it = window.find(part);
    if (it == window.end() || !it->is_object()) return;
    for (const auto& [key, value] : it->items())
      if (const std::optional<int> id = ControlOf(key)) take(*id, value);
  };
  each("texts", [&view](int id, const Json& value) { view.texts[id] = Cp1251Of(value); });
  // A nonzero number or true gives 1. Anything else, such as the string "1", gives 0; 0.5 gives 1.
  each("checks", [&view](int id, const Json& value) {
    view.checks[id] = value.is_number() ? (value.get<double>() != 0) : value.is_boolean() && value.get<bool>();
  });
  // Only an integer selection is kept; 2.0 or null becomes -1.
  each("selected",
       [&view](int id, const Json& value) { view.selected[id] = value.is_number_integer() ? value.get<int>() : -1; });
  return view;
}

// Control numbers become decimal string keys. Texts, tips and list items are converted to UTF-8,
// checks are sent as 0 or 1, and the caption is sent as held.
Json WindowJson(const WindowView& view) {
  Json out = Json::object();
  Json texts = Json::object(), checks = Json::object(), enabled = Json::object(), tips = Json::object(),
       lists = Json::object(), selected = Json::object(), menu = Json::object();
  for (const auto& [id, text] : view.texts) texts[std::to_string(id)] = Utf8FromCp1251(text);
  for (const auto& [id, on] : view.checks) checks[std::to_string(id)] = on != 0 ? 1 : 0;
  for (const auto& [id, on] : view.enabled) enabled[std::to_string(id)] = on;
  for (const auto& [id, text] : view.tips) tips[std::to_string(id)] = Utf8FromCp1251(text);
  for (const auto& [id, items] : view.lists) {
    Json list = Json::array();
    for (const std::string& item : items) list.push_back(Utf8FromCp1251(item));
    lists[std::to_string(id)] = std::move(list);
  }
  for (const auto& [id, index] : view.selected) selected[std::to_string(id)] = index;
  for (const auto& [id, on] : view.menu) menu[std::to_string(id)] = on;
  out["texts"] = std::move(texts);
  out["checks"] = std::move(checks);
  out["enabled"] = std::move(enabled);
  out["tips"] = std::move(tips);
  out["lists"] = std::move(lists);
  out["selected"] = std::move(selected);
  out["caption"] = view.caption;
  out["menu"] = std::move(menu);
  return out;
}

// An array of [key, value] pairs rather than an object, so the file's line order is kept.
Json DesignJson(const DesignInputs& inputs) {
  Json design = Json::array();
  for (const auto& [key, value] : DesignFileLines(inputs))
    design.push_back(Json::array({std::string(key), Utf8FromCp1251(value)}));
  return design;
}

// The reply every window command gives: the window, what the command tells
// the user, the calculation it made, and the design.
Json Reply(MainWindow& window) {
  // Boxes, ask, focus and run appear only when the command produced them; window and design are
  // always sent.
  Json reply = {{"ok", true}};
  const Outcome& outcome = window.Result();
  if (!outcome.boxes.empty()) {
    Json boxes = Json::array();
    for (const Box& box : outcome.boxes)
      boxes.push_back({{"caption", Utf8FromCp1251(box.caption)}, {"text", Utf8FromCp1251(box.text)}});
    reply["boxes"] = std::move(boxes);
  }
  if (outcome.ask) {
    Json answers = Json::array();
    for (const std::string& answer : outcome.ask->answers) answers.push_back(Utf8FromCp1251(answer));
    reply["ask"] = {{"caption", Utf8FromCp1251(outcome.ask->caption)},
                    {"text", Utf8FromCp1251(outcome.ask->text)},
                    {"answers", std::move(answers)}};
  }
  if (outcome.focus) reply["focus"] = *outcome.focus;
  if (outcome.calculated) reply["run"] = api::JsonReport(window.LastDesignRun());
  reply["window"] = WindowJson(window.View());
  reply["design"] = DesignJson(window.Inputs());
  return reply;
}

// A missing or non-integer answer counts as the question not yet asked.
std::optional<int> AnswerOf(const Json& request) {
  const auto it = request.find("answer");
  if (it == request.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

// A command of the started window: the page's window taken first, the
// settings file kept after.
template <typename Run>
Json WindowCommand(const Json& request, Run run) {
  // The order matters. The last outcome is dropped, the page's controls are taken, the command
  // runs, the settings are kept, and then the reply is built from the final state.
  std::optional<MainWindow>& session = Session();
  // Commands before "start" get this error without touching any state.
  if (!session) return {{"ok", false}, {"error", "the window has not started"}};
  session->BeginCommand();
  // Without a window the controls stay as the module left them.
  if (const auto window = request.find("window"); window != request.end()) session->TakeView(ViewOf(*window));
  Json extra = run(*session);
  session->KeepSettings();
  Json reply = Reply(*session);
  // The command's own fields are copied last, so they override reply fields of the same name.
  for (auto& [key, value] : extra.items()) reply[key] = value;
  return reply;
}

// A command that takes nothing but the window and answers with it alone.
template <void (MainWindow::*Command)()>
Json Plain(const Json& request) {
  return WindowCommand(request, [](MainWindow& w) {
    (w.*Command)();
    return Json::object();
  });
}

// Text options are converted; the two flags are sent as their stored numbers.
Json OptionsJson(const DesignInputs& inputs) {
  return {{"ALtol", Utf8FromCp1251(inputs.ALtol)},
          {"Ta", Utf8FromCp1251(inputs.Ta)},
          {"acloss", inputs.acloss},
          {"lossfit", inputs.lossfit},
          {"tsw", Utf8FromCp1251(inputs.tsw)}};
}

// What each button, switch and menu command of the window does, as the
// desktop window's command table has it: a command of the module, or one of
// the page's windows ("save", "load", "help", "about", "options", "adviser",
// "plots", "report"). The lists say when their selection or text changes.
Json Actions() {
  // Several controls share a command: kUseD recalculates, and both radios switch the drop mode.
  Json commands = Json::object();
  for (const auto& [id, action] : {std::pair<int, const char*>{wnd::kCalculate, "calculate"},
                                   {wnd::kUseD, "calculate"},
                                   {wnd::kExit, "exit"},
                                   {wnd::kSave, "save"},
                                   {wnd::kLoad, "load"},
                                   {wnd::kAddCore, "addCore"},
                                   {wnd::kDeleteCore, "deleteCore"},
                                   {wnd::kAddMode, "addMode"},
                                   {wnd::kHelp, "help"},
                                   {wnd::kAbout, "about"},
                                   {wnd::kAdviser, "adviser"},
                                   {wnd::kUndoAdvice, "undoAdvice"},
                                   {wnd::kPlots, "plots"},
                                   {wnd::kReport, "report"},
                                   {wnd::kOptions, "options"},
                                   {wnd::kUnasMode, "switchDrop"},
                                   {wnd::kRdsMode, "switchDrop"}})
    commands[std::to_string(id)] = action;
  // The list controls' numbers go along so the page knows which ones report selection changes.
  return {{"commands", std::move(commands)}, {"coreList", wnd::kCoreList}, {"materialList", wnd::kMaterialList}};
}

// Emplacing replaces any earlier session, so a second start drops all of its state.
Json Start(const Json& request) {
  Session().emplace();
  MainWindow& window = *Session();
  window.BeginCommand();
  const Json& caption = Field(request, "caption");
  // A missing or non-string caption gives an empty template.
  window.Start(caption.is_string() ? caption.get<std::string>() : std::string());
  window.KeepSettings();
  Json reply = Reply(window);
  // The action table is sent only with the start reply.
  reply["actions"] = Actions();
  return reply;
}

Json DeleteCore(const Json& request) {
  return WindowCommand(request, [&request](MainWindow& w) {
    w.OnDeleteCore(AnswerOf(request));
    return Json::object();
  });
}

Json SaveDialog(const Json& request) {
  return WindowCommand(request, [](MainWindow& w) { return Json{{"name", Utf8FromCp1251(w.OnSaveDialog())}}; });
}

Json Save(const Json& request) {
  return WindowCommand(request, [&request](MainWindow& w) {
    w.OnSave(Cp1251Of(Field(request, "name")), AnswerOf(request));
    return Json::object();
  });
}

// "Загрузить"'s list: of the store's file names (UTF-8) those the desktop's
// open dialog lists, in its sorted list's order.
Json OpenDialog(const Json& request) {
  // Needs no session: the names are only filtered and sorted. Non-string entries and names
  // ListedDesignFileName rejects are skipped.
  std::vector<std::string> names;
  if (const Json& given = Field(request, "names"); given.is_array())
    for (const Json& name : given)
      if (name.is_string())
        if (std::optional<std::string> listed = ListedDesignFileName(name.get<std::string>()))
          names.push_back(*std::move(listed));
  SortIgnoringCase(names);
  Json listed = Json::array();
  for (const std::string& name : names) listed.push_back(Utf8FromCp1251(name));
  return {{"names", std::move(listed)}};
}

Json Load(const Json& request) {
  return WindowCommand(request, [&request](MainWindow& w) {
    w.OnLoad(Cp1251Of(Field(request, "name")));
    return Json::object();
  });
}

// OnOptions reads the window first, so the options shown match the current inputs.
Json Options(const Json& request) {
  return WindowCommand(request, [](MainWindow& w) {
    w.OnOptions();
    Json rows = Json::array();
    for (const OptionRow& row : OptionRows())
      rows.push_back({{"key", std::string(row.key)},
                      {"label", Utf8FromCp1251(row.label)},
                      {"explanation", Utf8FromCp1251(row.explanation)},
                      {"switch", row.field == InputField::None}});
    // A tolerance of 0 stands for no known value and is sent as an empty string.
    const double tolerance = w.MakersTolerance();
    return Json{{"options", OptionsJson(w.Inputs())},
                {"rows", std::move(rows)},
                {"makersTolerance", tolerance > 0 ? FormatRoundTrip(tolerance) : std::string()},
                {"makersToleranceText", Utf8FromCp1251(MakersToleranceText(tolerance))}};
  });
}

// A missing text option becomes an empty string.
Json SetOptions(const Json& request) {
  return WindowCommand(request, [&request](MainWindow& w) {
    const Json& options = Field(request, "options");
    DesignInputs typed;
    typed.ALtol = Cp1251Of(Field(options, "ALtol"));
    typed.Ta = Cp1251Of(Field(options, "Ta"));
    typed.tsw = Cp1251Of(Field(options, "tsw"));
    // Only numbers count: nonzero gives 1, and anything else, a boolean included, gives 0.
    const auto flag = [&options](const char* key) {
      const Json& value = Field(options, key);
      return value.is_number() && value.get<double>() != 0 ? 1 : 0;
    };
    typed.acloss = flag("acloss");
    typed.lossfit = flag("lossfit");
    // True when OnSetOptions refuses, so the page keeps the options window open.
    return Json{{"refused", !w.OnSetOptions(typed)}};
  });
}

Json Help(const Json& request) {
  return WindowCommand(request, [](MainWindow& w) {
    const std::optional<std::string> text = w.OnHelp();
    return text ? Json{{"text", Utf8FromCp1251(*text)}} : Json::object();
  });
}

// Only the window and design go back; the page shows its own about window.
Json About(const Json& request) {
  return WindowCommand(request, [](MainWindow&) { return Json::object(); });
}

Json ApplyAdvice(const Json& request) {
  return WindowCommand(request, [&request](MainWindow& w) {
    const Json& choice = Field(request, "choice");
    AdviceChoice advice;
    advice.core = Cp1251Of(Field(choice, "core"));
    advice.material = Cp1251Of(Field(choice, "material"));
    const Json& rings = Field(choice, "rings");
    // A missing or non-integer ring count gives 1.
    advice.rings = rings.is_number_integer() ? rings.get<int>() : 1;
    // F and ripple are set only when given as strings; otherwise OnApplyAdvice keeps the inputs'
    // values.
    if (const Json& f = Field(choice, "F"); f.is_string()) advice.F = Cp1251Of(f);
    if (const Json& ripple = Field(choice, "ripple"); ripple.is_string()) advice.ripple = Cp1251Of(ripple);
    w.OnApplyAdvice(advice);
    return Json::object();
  });
}

// The filters as the settings file's adviser section holds them (UTF-8).
Json SetAdviserFilters(const Json& request) {
  return WindowCommand(request, [&request](MainWindow& w) {
    w.OnSetAdviserFilters(ParseAdviserSection(Cp1251Of(Field(request, "filters"))));
    return Json::object();
  });
}

// The reply's fields from a command of this file.
template <Json (*Run)(const Json&)>
void Handle(const Json& request, Json& reply) {
  // Each field is moved into the shared reply, replacing any field of the same name already there.
  Json result = Run(request);
  for (auto& [key, value] : result.items()) reply[key] = std::move(value);
}

// Command names as the page sends them, each with its handler.
const CommandRegistration registrations[] = {
    {"start", Handle<Start>},
    {"calculate", Handle<Plain<&MainWindow::OnCalculate>>},
    {"coreSelected", Handle<Plain<&MainWindow::OnCoreSelected>>},
    {"coreEdited", Handle<Plain<&MainWindow::OnCoreEdited>>},
    {"materialSelected", Handle<Plain<&MainWindow::OnMaterialSelected>>},
    {"addMode", Handle<Plain<&MainWindow::OnAddModeSwitched>>},
    {"addCore", Handle<Plain<&MainWindow::OnAddCore>>},
    {"deleteCore", Handle<DeleteCore>},
    {"switchDrop", Handle<Plain<&MainWindow::OnSwitchDropChanged>>},
    {"saveDialog", Handle<SaveDialog>},
    {"save", Handle<Save>},
    {"openDialog", Handle<OpenDialog>},
    {"load", Handle<Load>},
    {"options", Handle<Options>},
    {"setOptions", Handle<SetOptions>},
    {"help", Handle<Help>},
    {"about", Handle<About>},
    {"exit", Handle<Plain<&MainWindow::OnExit>>},
    {"applyAdvice", Handle<ApplyAdvice>},
    {"undoAdvice", Handle<Plain<&MainWindow::OnUndoAdvice>>},
    {"setAdviserFilters", Handle<SetAdviserFilters>},
};

}  // namespace

}  // namespace velmora::web
