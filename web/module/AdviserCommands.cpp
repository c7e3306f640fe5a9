// The core adviser's commands: its window opened on the filters the
// settings file keeps, the search on one thread with the table's texts, the
// counts and the scatter, the table's order, its CSV, and the design
// "Применить" hands to the main window. The last search is kept for the
// commands on its rows, named by its number; after a new module the page
// searches again.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AdviserDesign.h"
#include "AdviserFilters.h"
#include "AdviserPlan.h"
#include "AdviserRows.h"
#include "Command.h"
#include "DesignFile.h"
#include "Encoding.h"
#include "FigureLayout.h"
#include "LossVolume.h"
#include "Materials.h"
#include "ModuleFiles.h"
#include "Presentation.h"
#include "SearchCsv.h"
#include "SettingsFile.h"
#include "SweepRun.h"

namespace velmora::web {

namespace {

using C = AdviserControls;

// The scatter's text, in px: the dialog's font as the page sets it.
constexpr double kScatterFontSize = 11;
// Passed to the scatter's layout as its line height.
constexpr int kScatterLineHeight = 14;

// The one search kept between commands. number is how requests name it, plan is what was searched,
// designs is plan.Designs(), and rows is the ranked, sortable table that owns the results.
struct ShownSearch {
  unsigned number = 0;
  AdviserPlan plan;
  std::size_t designs = 0;
  AdviserRows rows;
};

// Holds at most one search. Each search that gets past its checks replaces the held one, so a
// request naming an older number finds nothing.
std::unique_ptr<ShownSearch>& LastSearch() {
  static std::unique_ptr<ShownSearch> last;
  return last;
}

// Replaces any boxes already in the reply with a list holding just this message, converted from
// Windows-1251 to UTF-8.
void Box(const Message& message, Json& reply) {
  Json box;
  box["caption"] = Utf8FromCp1251(message.caption);
  box["text"] = Utf8FromCp1251(message.text);
  reply["boxes"] = Json::array({std::move(box)});
}

// Keys are the control ids as decimal text: control 1202 becomes "1202".
Json Texts(const ControlTexts& texts) {
  Json json = Json::object();
  for (const auto& [id, text] : texts) json[std::to_string(id)] = Utf8FromCp1251(text);
  return json;
}

// The search the request names, or nullptr when it is not the last one.
ShownSearch* NamedSearch(const Json& request) {
  // Null when nothing has been searched, "search" is missing or not a non-negative integer, or it
  // names an earlier search (search 3 after search 4 replaced it).
  const auto number = request.find("search");
  ShownSearch* last = LastSearch().get();
  if (last == nullptr || number == request.end() || !number->is_number_unsigned() ||
      number->get<unsigned>() != last->number)
    return nullptr;
  return last;
}

void NoSuchSearch(Json& reply) {
  Fail(reply, "the search is no longer held: search again");
}

// For example {255, 0, 16} becomes "rgb(255,0,16)".
std::string Css(Rgb rgb) {
  return "rgb(" + std::to_string(rgb.r) + "," + std::to_string(rgb.g) + "," + std::to_string(rgb.b) + ")";
}

// The scatter laid out for the plot's size in the request: the frame, the
// ticks with their labels, each row's point (null where the axes cannot show
// it), the front, and the words.
Json Scatter(const ShownSearch& shown, const Json& request) {
  // Numbers in the request's "plot" override these. A fractional width such as 300.7 is truncated
  // to 300 by get<int>.
  int width = 532, height = 368;  // the template's area at the page's scale
  if (const auto plot = request.find("plot"); plot != request.end() && plot->is_object()) {
    if (const auto w = plot->find("width"); w != plot->end() && w->is_number()) width = w->get<int>();
    if (const auto h = plot->find("height"); h != plot->end() && h->is_number()) height = h->get<int>();
  }
  // Both sides are clamped to 50..10000 px, so a width of 20 becomes 50.
  width = std::clamp(width, 50, 10'000);
  height = std::clamp(height, 50, 10'000);
  LossVolumePoints points;
  points.SetRows(shown.rows.Rows());
  points.ShowPconv(shown.rows.Loss() == RankBy::Pconv);
  // Tick label widths come from the font-size estimate, rounded up to whole px for the layout.
  const EstimatedMeasure measure(kScatterFontSize);
  const LossVolumeFrame frame = LayOutLossVolume(
      points, width, height, kScatterLineHeight,
      [&](std::string_view text) { return static_cast<int>(std::ceil(measure.Width(TextRole::Tick, text))); },
      kLossVolumeRingReach + kLossVolumeMargin);
  // Keeps one decimal place: 123.456 becomes 123.5.
  const auto round = [](double px) { return std::round(px * 10) / 10; };
  Json scatter;
  scatter["width"] = width;
  scatter["height"] = height;
  scatter["frame"] = {{"left", frame.left}, {"top", frame.top}, {"width", frame.width}, {"height", frame.height}};
  // The axes are logarithmic, so a tick is placed by its natural log: a tick at 10 sits at
  // frame.X(ln 10).
  const auto ticks = [&](const LogAxis& axis, bool x) {
    Json list = Json::array();
    for (const double t : axis.ticks)
      list.push_back({{"text", TickText(t)}, {"at", round(x ? frame.X(std::log(t)) : frame.Y(std::log(t)))}});
    return list;
  };
  scatter["xticks"] = ticks(frame.x, true);
  scatter["yticks"] = ticks(frame.y, false);
  Json at = Json::array();
  for (std::size_t i = 0; i < points.Size(); ++i) {
    const double lnLoss = points.LnLoss()[i];
    // Pushing null rather than skipping keeps entry i of "points" matched to row i of the table.
    if (std::isnan(lnLoss))
      at.push_back(nullptr);
    else
      at.push_back({round(frame.X(points.LnVolume()[i])), round(frame.Y(lnLoss))});
  }
  scatter["points"] = std::move(at);
  // The cloud's pixels by their shade: x, y, x, y, ... in the plot's px.
  std::vector<std::uint32_t> count, scratch;
  // count is filled as a grid of cells, and densest is its highest count, which CloudShade scales
  // each cell's count against.
  const std::uint32_t densest = CountCloud(points, frame, count, scratch);
  // Cells are read row by row, each row frame.width + 3 cells wide, starting at (left-1, top-1).
  // With width 400 the row length is 403, so cell 806 lands at x = left-1, y = top+1.
  const auto rowLength = static_cast<std::size_t>(frame.width + 3);
  // Grouping pixels by their CSS colour sends each shade's text once.
  std::map<std::string, std::vector<int>> cloud;
  for (std::size_t cell = 0; cell < count.size(); ++cell)
    if (count[cell] != 0) {
      std::vector<int>& pixels = cloud[Css(CloudShade(count[cell], densest))];
      pixels.push_back(frame.left - 1 + static_cast<int>(cell % rowLength));
      pixels.push_back(frame.top - 1 + static_cast<int>(cell / rowLength));
    }
  scatter["cloud"] = cloud;
  scatter["colours"] = {{"front", Css(kFrontColour)},
                        {"mark", Css(kMarkColour)},
                        {"grid", Css(kGridColour)},
                        {"sparse", Css(kCloudSparse)},
                        {"dense", Css(kCloudDense)}};
  scatter["front"] = points.Front();
  scatter["xTitle"] = kVolumeTitle;
  scatter["yTitle"] = points.PconvShown() ? kPconvTitle : kPtotTitle;
  scatter["legend"] = {kCloudLegend, kFrontLegend};
  // The empty-plot text is sent only when the front has no points.
  if (points.Front().empty()) scatter["empty"] = points.EmptyText();
  return scatter;
}

// What follows the table's order: the first row (selected), the Δ column's
// texts by result row, the line on a range's end, and the scatter.
void Ordered(const ShownSearch& shown, const Json& request, Json& reply) {
  // "order" lists, for each shown position, the result row shown there. "delta" is indexed by
  // result row, so the page can pair them.
  const AdviserRows& rows = shown.rows;
  Json order = Json::array(), delta = Json::array();
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    order.push_back(rows.RowAt(i));
    delta.push_back(rows.Cell(i, AdviserRows::kDelta));
  }
  reply["order"] = std::move(order);
  reply["delta"] = std::move(delta);
  // Built from the row shown first; the text is empty when the table has no rows.
  reply["edge"] = rows.Size() > 0 ? Utf8FromCp1251(EdgeLine(shown.plan.plan, rows.Rows()[rows.RowAt(0)])) : "";
  reply["scatter"] = Scatter(shown, request);
}

// Refuses on a bad design or database. It then replies with the stored filters, the window's
// texts, and the buttons disabled until a search has rows. It also sends the material catalogue,
// each column's key, heading and flags, and the switches with their field ids.
void AdviserOpen(const Json& request, Json& reply) {
  auto design = DesignOf(request);
  if (auto* problem = std::get_if<std::string>(&design)) return Fail(reply, std::move(*problem));
  auto db = StoredDatabase();
  if (auto* problem = std::get_if<std::string>(&db)) return Fail(reply, std::move(*problem));
  // An empty database gives a box with "refused" true rather than a failed reply.
  if (std::get<CoreDatabase>(db).EntryNames().empty()) {  // the main window's list holds every name
    Box(NoCoresToAdvise(), reply);
    reply["refused"] = true;
    return;
  }
  DesignInputs stored;
  AdviserSettings settings;
  ReadSettingsFile(std::filesystem::path(kSettingsFileName), stored, settings);  // none: the defaults
  const CalcOptions options = OptionsOf(std::get<DesignInputs>(design));

  reply["filters"] = FiltersJson(settings);
  ControlTexts labels = AdviserStopLabels();
  // merge leaves an id already in labels untouched, so a stop label wins over a count text on the
  // same id.
  labels.merge(AdviserCountTexts({}, nullptr, 0));
  Json window;
  window["texts"] = Texts(labels);
  window["enabled"] = {
      {std::to_string(C::kStop), false}, {std::to_string(C::kApply), false}, {std::to_string(C::kSaveTable), false}};
  reply["window"] = std::move(window);
  Json materials = Json::array();
  for (const CoreMaterial& m : MaterialCatalogue())
    materials.push_back({{"name", Utf8FromCp1251(m.displayName)}, {"key", Utf8FromCp1251(m.matchKey)}});
  reply["materials"] = std::move(materials);
  Json columns = Json::array();
  for (int column = 0; column < AdviserRows::kColumns; ++column)
    columns.push_back({{"key", AdviserRows::Key(column)},
                       {"heading", AdviserRows::Heading(column)},
                       {"menu", AdviserRows::MenuName(column)},
                       {"tip", AdviserRows::Tip(column)},
                       {"text", AdviserRows::ShowsText(column)},
                       {"counted", AdviserRows::Counted(column, options)}});
  reply["columns"] = std::move(columns);
  reply["switches"] = Json::array();
  for (const AdviserSwitch& s : kAdviserSwitches) {
    Json fields = Json::array();
    for (const int id : s.fields)
      if (id != 0) fields.push_back(id);
    reply["switches"].push_back({{"check", s.check}, {"fields", std::move(fields)}});
  }
}

// Parses the design and database, then composes a plan from the request's filters. It runs the
// search on one thread, ranks the rows by Ptot and stores the result as the new last search. The
// reply carries its number, texts, cells and ordering.
void AdviserSearch(const Json& request, Json& reply) {
  auto design = DesignOf(request);
  if (auto* problem = std::get_if<std::string>(&design)) return Fail(reply, std::move(*problem));
  auto db = StoredDatabase();
  if (auto* problem = std::get_if<std::string>(&db)) return Fail(reply, std::move(*problem));
  const std::vector<SearchCore> cores = api::SweepCores(std::get<CoreDatabase>(db));
  // No usable cores gives a message box, not a failure, and the held search stays as it was.
  if (cores.empty()) return Box(NoCoresToAdvise(), reply);
  const auto filters = request.find("filters");
  // A request without "filters" searches on the default settings.
  const AdviserSettings settings = FiltersOf(filters == request.end() ? Json() : *filters);
  std::variant<AdviserPlan, Message> composed = ComposeAdviserPlan(std::get<DesignInputs>(design), cores, settings);
  // A refused plan also leaves the held search and its number unchanged.
  if (const auto* refused = std::get_if<Message>(&composed)) return Box(*refused, reply);

  auto shown = std::make_unique<ShownSearch>();
  // Numbers count up from 1, so the page can tell a reply about the held search from one about a
  // search it replaced.
  shown->number = LastSearch() ? LastSearch()->number + 1 : 1;
  shown->plan = std::move(std::get<AdviserPlan>(composed));
  const SearchPlan& plan = shown->plan.plan;
  shown->designs = plan.Designs();
  SearchOutcome result = RunSearch(plan, 1);  // the page has one thread
  // The first order is by Ptot within the plan's band; AdviserSort re-sorts later.
  RankRows(result.rows, RankBy::Ptot, shown->plan.band);
  std::vector<std::string> materials;
  for (const CoreMaterial* m : plan.materials) materials.emplace_back(m->matchKey);
  // An aliasing shared_ptr with no owner. It points at plan.cores inside this ShownSearch, so rows
  // must not be kept past the life of shown->plan.
  const std::shared_ptr<const std::vector<SearchCore>> named(std::shared_ptr<void>(), &plan.cores);
  // The counts and the end note read result.rows, so they must come before SetResult moves those
  // rows away.
  ControlTexts texts = AdviserCountTexts(plan, &result, shown->designs);
  const std::string note = NoteAtEnd(plan, result);
  // The note at the start of the search is shown only when the end of the search leaves no note.
  texts[C::kNote] = note.empty() ? NoteAtStart(plan) : note;
  shown->rows.SetResult(named, std::move(materials), std::move(result.rows), shown->plan.band);

  const AdviserRows& rows = shown->rows;
  reply["search"] = shown->number;
  Json window;
  window["texts"] = Texts(texts);
  const bool any = rows.Size() > 0;
  // Apply and Save table are enabled only when at least one row was found.
  window["enabled"] = {{std::to_string(C::kApply), any}, {std::to_string(C::kSaveTable), any}};
  reply["window"] = std::move(window);
  Json cells = Json::array();
  // Cells are sent in result-row order; "order" from Ordered says how they are shown.
  for (std::size_t row = 0; row < rows.Size(); ++row) {
    Json line = Json::array();
    for (int column = 0; column < AdviserRows::kColumns; ++column) line.push_back(rows.Cell(row, column));
    cells.push_back(std::move(line));
  }
  reply["rows"] = std::move(cells);
  Ordered(*shown, request, reply);
  // The new search replaces the old one only after its whole reply is built.
  LastSearch() = std::move(shown);
}

// Re-sorts the held table in place and replies with the new order, the Δ texts, the edge line and
// a fresh scatter.
void AdviserSort(const Json& request, Json& reply) {
  ShownSearch* shown = NamedSearch(request);
  if (shown == nullptr) return NoSuchSearch(reply);
  const auto column = request.find("column");
  if (column == request.end() || !column->is_string()) return Fail(reply, "the sort names no column");
  // ColumnOf gives a negative value for a key no column has.
  const int sorted = AdviserRows::ColumnOf(column->get_ref<const std::string&>());
  if (sorted < 0) return Fail(reply, "the table has no column " + column->get<std::string>());
  const auto descending = request.find("descending");
  // Descending only when "descending" is the boolean true; anything else sorts ascending.
  shown->rows.Sort(sorted, descending != request.end() && descending->is_boolean() && descending->get<bool>());
  Ordered(*shown, request, reply);
}

// Replies with the table as base64 CSV text and the file name to save it under.
void AdviserCsv(const Json& request, Json& reply) {
  const ShownSearch* shown = NamedSearch(request);
  if (shown == nullptr) return NoSuchSearch(reply);
  // As velmora-calc --sweep --csv writes it: UTF-8, the rows in the table's order.
  reply["csv"] = EncodeBase64(Utf8FromCp1251(SearchCsv(shown->plan.plan, shown->rows.ShownRows())));
  reply["name"] = Utf8FromCp1251(kAdviserTableFile);
}

void AdviserChoiceCommand(const Json& request, Json& reply) {
  const ShownSearch* shown = NamedSearch(request);
  if (shown == nullptr) return NoSuchSearch(reply);
  const auto row = request.find("row");
  // "row" is an index into the result rows, not a shown position; it must be below the row count.
  if (row == request.end() || !row->is_number_unsigned() || row->get<std::size_t>() >= shown->rows.Size())
    return Fail(reply, "the table has no such row");
  const SearchRow& chosen = shown->rows.Rows()[row->get<std::size_t>()];
  const AdviserChoice choice = ChoiceOf(shown->plan.plan, chosen);
  const auto optional = [](const std::optional<std::string>& text) {
    // An absent F or ripple becomes JSON null.
    return text ? Json(Utf8FromCp1251(*text)) : Json(nullptr);
  };
  reply["choice"] = {{"core", Utf8FromCp1251(choice.core)},
                     {"material", Utf8FromCp1251(choice.material)},
                     {"rings", choice.rings},
                     {"F", optional(choice.F)},
                     {"ripple", optional(choice.ripple)}};
  reply["tip"] = ApplyTip(shown->plan.plan, chosen);
}

// The filters as the settings file's adviser section holds them (UTF-8),
// which the main window's setAdviserFilters keeps.
void AdviserSection(const Json& request, Json& reply) {
  const auto filters = request.find("filters");
  reply["section"] = Utf8FromCp1251(ComposeAdviserSection(FiltersOf(filters == request.end() ? Json() : *filters)));
}

// Each registration adds its command to the registry when these objects are constructed.
const CommandRegistration kRegistrations[] = {
    {"adviserOpen", AdviserOpen}, {"adviserSearch", AdviserSearch},        {"adviserSort", AdviserSort},
    {"adviserCsv", AdviserCsv},   {"adviserChoice", AdviserChoiceCommand}, {"adviserSection", AdviserSection},
};

}  // namespace

}  // namespace velmora::web
