/*
 * Tests for the calculator's --plot SVG output, run in-process through Calc in a fresh temporary
 * folder that starts with a two-core database. A small XML reader (Unescape, ValidUtf8, ReadXml)
 * turns the SVG text into a flat list of elements, each carrying the ids of its enclosing groups.
 * Plot::Run appends the plot and JSON options, then returns the parsed report, the raw SVG text
 * and that element list. ById, Axis and CurveAt find markers, build a Scale from an axis's tick
 * labels, and read a curve's y, so the tests can compare marker positions with the report's
 * numbers in data units. Further tests cover stopped runs, refused or unwritable targets, hidden
 * files beside the target, streaming to standard output through a real process, and control
 * characters in names.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QXmlStreamReader>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <variant>

#include "CliTestSupport.h"
#include "Cp1251.h"
#include "Encoding.h"
#include "Materials.h"
#include "NumberText.h"

namespace velmora {
namespace {

using namespace testing_cli;

// A small XML reader, enough to tell a well-formed document from a broken
// one and to look at the SVG's elements.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;                 // character data directly inside, entities resolved
  std::vector<std::string> groups;  // ids of the enclosing <g> elements
};

// Resolves only the five predefined XML entities. It returns nullopt for a raw '<', for an '&'
// with no later ';', and for any other entity name, numeric references included. For example,
// "a&lt;b" gives "a<b", while "&nbsp;" is refused.
std::optional<std::string> Unescape(std::string_view raw) {
  static const std::map<std::string_view, char> kEntities = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '<') return std::nullopt;
    if (raw[i] != '&') {
      out += raw[i];
      continue;
    }
    // The search runs from the '&', so everything up to the next ';' must form a known entity
    // name, or the text is refused.
    const std::size_t semicolon = raw.find(';', i);
    if (semicolon == std::string_view::npos) return std::nullopt;
    const auto entity = kEntities.find(raw.substr(i + 1, semicolon - i - 1));
    if (entity == kEntities.end()) return std::nullopt;
    out += entity->second;
    // Leaving i on the semicolon lets the loop's ++i resume right after the entity.
    i = semicolon;
  }
  return out;
}

// Checks only the byte structure. The lead byte's high bits set the length: 0xxxxxxx gives one
// byte, 110xxxxx two, 1110xxxx three and 11110xxx four. Each following byte must then match
// 10xxxxxx.
bool ValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // For example, 0xC0 >> 5 is 6, so 0xC0 starts a two-byte sequence; in "<a>\xC0</a>" the next
    // byte '<' fails the continuation check. A stray continuation byte (0x80 to 0xBF) gets length
    // 0 and is refused.
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text is refused rather than read past the end.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// The elements in document order, or why the document is not well-formed.
std::variant<std::vector<Element>, std::string> ReadXml(std::string_view doc) {
  // The whole text's encoding is checked first, so the scanning below can treat it as plain bytes.
  if (!ValidUtf8(doc)) return "not UTF-8";
  std::vector<Element> elements;
  // Indexes into elements of the currently open elements, innermost last. Indexes stay valid as
  // elements grows, which pointers would not.
  std::vector<std::size_t> open;
  // Becomes true once the outermost element ends, so any start tag after that is a second root.
  bool rootClosed = false;
  std::size_t i = 0;
  // Only a declaration at the very start is skipped. Any other "<?" or "<!" that is not a comment
  // reaches the start-tag branch and fails there as an empty tag name.
  if (doc.starts_with("<?xml")) {
    i = doc.find("?>");
    if (i == std::string_view::npos) return "unterminated declaration";
    i += 2;
  }
  const auto isNameChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
  };
  const auto skipSpace = [&] {
    while (i < doc.size() && std::isspace(static_cast<unsigned char>(doc[i]))) ++i;
  };
  const auto readName = [&] {
    const std::size_t start = i;
    while (i < doc.size() && isNameChar(doc[i])) ++i;
    return std::string(doc.substr(start, i - start));
  };
  while (i < doc.size()) {
    if (doc[i] != '<') {
      // find gives npos when no '<' remains; min clamps that to the end, so the rest is taken as
      // text.
      const std::size_t end = std::min(doc.find('<', i), doc.size());
      const auto text = Unescape(doc.substr(i, end - i));
      if (!text) return "bad character data";
      // Outside the root only whitespace is allowed, such as the newline after the declaration in
      // the test below.
      if (open.empty()) {
        if (text->find_first_not_of(" \t\r\n") != std::string::npos) return "text outside the root";
      } else {
        // Text goes to the innermost open element, so "<a>x<b/>y</a>" gives a the text "xy".
        elements[open.back()].text += *text;
      }
      i = end;
    } else if (doc.substr(i).starts_with("<!--")) {
      i = doc.find("-->", i);
      if (i == std::string_view::npos) return "unterminated comment";
      i += 3;
    } else if (doc.substr(i).starts_with("</")) {
      i += 2;
      const std::string name = readName();
      skipSpace();
      // The end tag must name the innermost open element and close with '>' after optional spaces.
      // "<a><b></a></b>" fails here at "</a>".
      if (open.empty() || elements[open.back()].name != name || i >= doc.size() || doc[i] != '>')
        return "mismatched end tag " + name;
      open.pop_back();
      rootClosed = open.empty();
      ++i;
    } else {
      ++i;
      // A start tag after the root has closed is refused, as with "<a/><b/>".
      if (rootClosed) return "a second root";
      Element e;
      e.name = readName();
      if (e.name.empty()) return "empty tag name";
      // Collects the ids of all enclosing g elements that have an id, outermost first. So
      // groups.back() is the nearest identified group, which Axis and CurveAt rely on.
      for (const std::size_t at : open)
        if (elements[at].name == "g" && elements[at].attributes.contains("id"))
          e.groups.push_back(elements[at].attributes["id"]);
      for (;;) {
        skipSpace();
        if (i >= doc.size()) return "unterminated tag " + e.name;
        // The loop stops with i on the '>' or on the '/' of "/>".
        if (doc[i] == '>' || doc.substr(i).starts_with("/>")) break;
        const std::string key = readName();
        // The name must be followed directly by '=', with no spaces. "<a x=1/>" passes this check
        // but fails the quote check below.
        if (key.empty() || i >= doc.size() || doc[i] != '=') return "bad attribute in " + e.name;
        ++i;
        if (i >= doc.size() || (doc[i] != '"' && doc[i] != '\'')) return "unquoted attribute " + key;
        const char quote = doc[i++];
        // The value ends at the next quote of the same kind, so the other kind may appear inside
        // it.
        const std::size_t end = doc.find(quote, i);
        if (end == std::string_view::npos) return "unterminated attribute " + key;
        const auto value = Unescape(doc.substr(i, end - i));
        // emplace reports false for a name already present, which refuses "<a x='1' x='2'/>".
        if (!value || !e.attributes.emplace(key, *value).second) return "bad or repeated attribute " + key;
        i = end + 1;
      }
      // A self-closing element is stored but never opened. If it is the root, it closes the
      // document at once.
      const bool empty = doc[i] == '/';
      i += empty ? 2 : 1;
      elements.push_back(std::move(e));
      if (!empty) open.push_back(elements.size() - 1);
      rootClosed = empty && open.empty();
    }
  }
  if (!open.empty()) return "unclosed " + elements[open.back()].name;
  if (elements.empty()) return "no root";
  return elements;
}

// Each broken case trips a different check: crossed end tags, an unquoted value, an unknown
// entity, a second root, an unclosed root, a repeated attribute, a raw '<' in text, and invalid
// UTF-8.
TEST(XmlReader, RefusesBrokenDocuments) {
  for (const char* doc : {"<a><b></a></b>", "<a x=1/>", "<a>&nbsp;</a>", "<a/><b/>", "<a>", "<a x='1' x='2'/>",
                          "<a>1 < 2</a>", "<a>\xC0</a>"}) {
    SCOPED_TRACE(doc);
    EXPECT_TRUE(std::holds_alternative<std::string>(ReadXml(doc)));
  }
  EXPECT_TRUE(
      std::holds_alternative<std::vector<Element>>(ReadXml("<?xml version=\"1.0\"?>\n<a b=\"&lt;\"><c/>x</a>")));
}

// from_chars must consume the whole text, or a failure is recorded. The test still goes on, with
// the value parsed so far or 0.
double Number(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

// Data to pixels along one axis of a chart, from its first and last tick
// labels (each label's text is its value, its x or y the tick's position).
struct Scale {
  // The value and pixel position of the first tick (v0, p0) and of the last tick (v1, p1).
  double v0, p0, v1, p1;
  bool log;
  double operator()(double v) const {
    const auto f = [&](double x) { return log ? std::log(x) : x; };
    // Linear interpolation in the value, or in its logarithm. Linear: with 0 at 50 px and 10 at
    // 450 px, 2.5 maps to 50 + 0.25 * 400 = 150. Log: with 1 at 100 px and 100 at 300 px, 10 maps
    // to 100 + 0.5 * 200 = 200.
    return p0 + (f(v) - f(v0)) / (f(v1) - f(v0)) * (p1 - p0);
  }
};

class Plot : public InFreshFolder {
 protected:
  void SetUp() override {
    InFreshFolder::SetUp();
    // Each test's folder starts with a database holding T106 and T50, so runs without --db find
    // their cores.
    WriteFile("BaseRingCores.txt", DatabaseText({kT106, kT50}));
  }

  // The report of the run and the elements of the plot it wrote.
  struct Plotted {
    json report;
    std::vector<Element> svg;
    std::string text;
  };
  static Plotted Run(std::vector<std::string> args, int expectedCode) {
    // The options go after the caller's arguments, so a design file given by the caller stays
    // first. The report comes out as JSON and the plot is written to design.svg.
    args.insert(args.end(), {"--json", "--plot", "design.svg"});
    const auto r = Calc(args);
    EXPECT_EQ(r.code, expectedCode) << r.err;
    Plotted p{json::parse(r.out), {}, ReadFile("design.svg")};
    auto read = ReadXml(p.text);
    // If the SVG is not well-formed, svg stays empty, so later ById calls return null and the
    // tests' ASSERTs stop them.
    if (const auto* problem = std::get_if<std::string>(&read))
      ADD_FAILURE() << "not well-formed: " << *problem;
    else
      p.svg = std::move(std::get<std::vector<Element>>(read));
    return p;
  }

  // Returns the first element whose id matches, or nullptr if none does.
  static const Element* ById(const std::vector<Element>& svg, const std::string& id) {
    for (const auto& e : svg)
      if (e.attributes.contains("id") && e.attributes.at("id") == id) return &e;
    return nullptr;
  }

  // Uses text elements of the given tick class whose nearest identified group is `group`. Each
  // label's text gives the value, and the `position` attribute (x or y) gives the pixel.
  static Scale Axis(const std::vector<Element>& svg, const std::string& group, const std::string& tickClass,
                    const std::string& position, bool log) {
    std::vector<std::pair<double, double>> ticks;
    for (const auto& e : svg)
      if (e.name == "text" && e.attributes.contains("class") && e.attributes.at("class") == tickClass &&
          !e.groups.empty() && e.groups.back() == group)
        ticks.emplace_back(Number(e.text), Number(e.attributes.at(position)));
    // At least three ticks are expected. Below two, a placeholder scale (0 to 0, 1 to 1) is
    // returned to avoid dividing by zero while the failure is recorded.
    EXPECT_GE(ticks.size(), 3u) << group << " " << tickClass;
    if (ticks.size() < 2) return {0, 0, 1, 1, false};
    // The ends are the first and last labels in document order.
    return {ticks.front().first, ticks.front().second, ticks.back().first, ticks.back().second, log};
  }

  // The y of the group's curve at x, between its polyline's points.
  static double CurveAt(const std::vector<Element>& svg, const std::string& group, double x) {
    // Looks through every polyline in the group and returns from the first segment, in any of
    // them, whose x span contains x.
    for (const auto& e : svg) {
      if (e.name != "polyline" || e.groups.empty() || e.groups.back() != group) continue;
      std::vector<std::pair<double, double>> points;
      std::string all = e.attributes.at("points");
      // Points are separated by single spaces and written as "x,y". For example, "10,20 30,40"
      // gives (10,20) and (30,40).
      for (std::size_t at = 0; at < all.size();) {
        const std::size_t space = std::min(all.find(' ', at), all.size());
        const std::string point = all.substr(at, space - at);
        const std::size_t comma = point.find(',');
        points.emplace_back(Number(point.substr(0, comma)), Number(point.substr(comma + 1)));
        at = space + 1;
      }
      // Segments are matched by ascending x. An x that lands on a shared point takes the earlier
      // segment.
      for (std::size_t k = 1; k < points.size(); ++k)
        if (points[k - 1].first <= x && x <= points[k].first) {
          const auto [x0, y0] = points[k - 1];
          const auto [x1, y1] = points[k];
          // A vertical segment yields its first y, which avoids dividing by zero. Between (10,100)
          // and (20,80), x = 15 gives 90.
          return x1 == x0 ? y0 : y0 + (x - x0) / (x1 - x0) * (y1 - y0);
        }
    }
    // Returning NAN also makes any EXPECT_NEAR against the result fail.
    ADD_FAILURE() << "no curve in " << group << " at x = " << x;
    return NAN;
  }
};

constexpr double kPixel = 0.03;  // coordinates are written to 0.01 px

TEST_F(Plot, IsASelfContainedSvgWithRussianTitleAndAxes) {
  const auto plain = Calc({});
  const auto withPlot = Calc({"--plot", "design.svg"});
  EXPECT_EQ(withPlot.code, 0);
  // Adding --plot must leave the standard-output report unchanged, byte for byte.
  EXPECT_EQ(withPlot.out, plain.out);  // the report is unchanged
  const auto p = Run({}, 0);
  ASSERT_FALSE(p.svg.empty());
  const auto& root = p.svg.front();
  EXPECT_EQ(root.name, "svg");
  EXPECT_EQ(root.attributes.at("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_TRUE(root.attributes.contains("viewBox"));
  // With no href or url( references, the drawing needs nothing outside the file.
  EXPECT_EQ(p.text.find("href"), std::string::npos);  // nothing outside the file
  EXPECT_EQ(p.text.find("url("), std::string::npos);

  const auto title = std::find_if(p.svg.begin(), p.svg.end(), [](const Element& e) { return e.name == "title"; });
  ASSERT_NE(title, p.svg.end());
  // The title must hold the core name, the material, the ring count, and the turns formatted as in
  // the report's N.
  for (const std::string& part :
       std::vector<std::string>{"T106", "-26 желтый-белый MicroMetals", "колец: 1",
                                "витков: " + FormatInt(p.report["results"]["N"].get<int>())}) {
    SCOPED_TRACE(part);
    EXPECT_NE(title->text.find(part), std::string::npos);
  }
  std::string texts;
  // All character data is joined with newlines. A label ending in "\n" below therefore matches
  // only an element whose text ends there. The field label, which has no "\n", is matched as a
  // prefix.
  for (const auto& e : p.svg) texts += e.text + "\n";
  // Both y axes have a title, turned to read upwards.
  for (const char* axisTitle : {"Индуктивность L, мкГн", "Проницаемость µ/µнач, %"}) {
    SCOPED_TRACE(axisTitle);
    const auto it = std::find_if(p.svg.begin(), p.svg.end(), [&](const Element& e) { return e.text == axisTitle; });
    ASSERT_NE(it, p.svg.end());
    // rfind with position 0 serves as a starts-with check.
    EXPECT_EQ(it->attributes.at("transform").rfind("rotate(-90 ", 0), 0u);
    EXPECT_GT(Number(it->attributes.at("x")), 0);
  }
  for (const char* label : {"Постоянный ток дросселя I, А\n", "Индуктивность L, мкГн\n", "Напряженность поля H, А/м",
                            "Проницаемость µ/µнач, %\n"}) {
    SCOPED_TRACE(label);
    EXPECT_NE(texts.find(label), std::string::npos);
  }
}

TEST_F(Plot, MarksTheOperatingPointsWhereTheCalculationPutsThem) {
  const auto p = Run({"--rings", "2"}, 0);
  const auto& r = p.report["results"];
  // The initial permeability of material -26, used to turn the report's mu into a percentage on
  // the roll-off axis.
  const double mu_i = FindMaterial("-26"_w)->mu_i;

  // Inductance against current: the bias point has the calculated L, both
  // points lie on the drawn curve, and the required inductance is a line.
  const Scale I = Axis(p.svg, "inductance", "xtick", "x", false);
  const Scale L = Axis(p.svg, "inductance", "ytick", "y", false);
  const Element* bias = ById(p.svg, "Idc");
  const Element* peak = ById(p.svg, "Ipk");
  const Element* required = ById(p.svg, "Lreq");
  ASSERT_TRUE(bias && peak && required);
  EXPECT_EQ(peak->name, "circle");
  // Report values go through the scales, so the markers are checked in data units rather than
  // fixed pixels.
  EXPECT_NEAR(Number(bias->attributes.at("cx")), I(r["Idc"]), kPixel);
  EXPECT_NEAR(Number(bias->attributes.at("cy")), L(r["L"]), kPixel);
  EXPECT_NEAR(Number(peak->attributes.at("cx")), I(r["Ipk"]), kPixel);
  // The required inductance is drawn as a horizontal line: both ends have the same y text.
  EXPECT_EQ(required->attributes.at("y1"), required->attributes.at("y2"));
  EXPECT_NEAR(Number(required->attributes.at("y1")), L(r["Lreq"]), kPixel);
  // The looser 0.5 px allows for the straight segments between the polyline's points.
  for (const Element* point : {bias, peak})
    EXPECT_NEAR(Number(point->attributes.at("cy")), CurveAt(p.svg, "inductance", Number(point->attributes.at("cx"))),
                0.5);
  // The curve starts at the inductance without current, and the axis runs
  // over the working range and on past the current limit: lines mark the
  // limit and the current at which the curve crosses the required L.
  EXPECT_NEAR(CurveAt(p.svg, "inductance", I(0)), L(r["L0"]), kPixel);
  // Where Ipk falls along the current axis, as a fraction of its span. With an axis from 0 to 10 A
  // and Ipk at 4 A, this gives 0.4.
  const double peakAt = (r["Ipk"].get<double>() - I.v0) / (I.v1 - I.v0);
  EXPECT_GT(peakAt, 0.15);
  EXPECT_LT(peakAt, 0.9);
  const Element* limit = ById(p.svg, "Ilimit");
  const Element* crossing = ById(p.svg, "ILreq");
  ASSERT_TRUE(limit && crossing);
  for (const Element* line : {limit, crossing}) EXPECT_EQ(line->name, "line");
  // The limit and crossing lines are vertical, so their x1 alone gives the current they mark.
  EXPECT_NEAR(Number(limit->attributes.at("x1")), I(r["Ilimit"]), kPixel);
  EXPECT_NEAR(Number(crossing->attributes.at("x1")), I(r["ILreq"]), kPixel);
  // The curve must reach the required inductance at the crossing line, within the polyline
  // tolerance.
  EXPECT_NEAR(CurveAt(p.svg, "inductance", Number(crossing->attributes.at("x1"))), L(r["Lreq"]), 0.5);

  // Roll-off on a logarithmic field axis: the bias field has the calculated
  // permeability.
  const Scale H = Axis(p.svg, "rolloff", "xtick", "x", true);
  // Field uses a logarithmic scale, while permeability, in percent of the initial value, stays
  // linear.
  const Scale mu = Axis(p.svg, "rolloff", "ytick", "y", false);
  const Element* biasField = ById(p.svg, "Hdc");
  const Element* peakField = ById(p.svg, "Hpk");
  ASSERT_TRUE(biasField && peakField);
  EXPECT_NEAR(Number(biasField->attributes.at("cx")), H(r["Hdc"]), kPixel);
  // The report's mu becomes a percentage of mu_i: a mu half of mu_i is plotted at 50.
  EXPECT_NEAR(Number(biasField->attributes.at("cy")), mu(100 * r["mu"].get<double>() / mu_i), kPixel);
  EXPECT_NEAR(Number(peakField->attributes.at("cx")), H(r["Hpk"]), kPixel);
  for (const Element* point : {biasField, peakField})
    EXPECT_NEAR(Number(point->attributes.at("cy")), CurveAt(p.svg, "rolloff", Number(point->attributes.at("cx"))), 0.5);
}

// Beyond the end of the material's curve the inductance is not defined: the
// peak is a vertical line there. A run stopped at the fit check still has its
// turns and is plotted.
TEST_F(Plot, DrawsAPeakBeyondTheCurveAsALine) {
  // A small core with a large ripple and the МП60 material pushes the peak field past the end of
  // that material's curve.
  const auto file = Design("ripple.sav", [](DesignInputs& in) {
    in.core = "T50";
    in.Irip = "150";
    in.mater = "МП60 Россия"_w;
  });
  // The run exits with 1 because it stops at the fit check, yet a plot is still expected.
  const auto p = Run({file}, 1);
  const auto& r = p.report["results"];
  ASSERT_EQ(p.report["stop"]["kind"], "no_fit");
  ASSERT_GT(r["Hpk"].get<double>(), 6400);  // МП60's curve ends there
  const Scale I = Axis(p.svg, "inductance", "xtick", "x", false);
  const Scale H = Axis(p.svg, "rolloff", "xtick", "x", true);
  const Element* peak = ById(p.svg, "Ipk");
  const Element* peakField = ById(p.svg, "Hpk");
  ASSERT_TRUE(peak && peakField);
  // With no inductance defined past the curve, the peak is marked by a line instead of a circle.
  EXPECT_EQ(peak->name, "line");
  EXPECT_EQ(peakField->name, "line");
  EXPECT_NEAR(Number(peak->attributes.at("x1")), I(r["Ipk"]), kPixel);
  EXPECT_NEAR(Number(peakField->attributes.at("x1")), H(r["Hpk"]), kPixel);
  // The bias point still lies on the curve and stays a circle.
  EXPECT_EQ(ById(p.svg, "Idc")->name, "circle");
}

TEST_F(Plot, WritesNoPlotWithoutTurnsAndNoReportWhenTheFileFails) {
  // With Umax lowered to 30, the run stops before turns exist. The report is still printed,
  // standard error says there is no plot, and no file is created.
  const auto low = Design("low.sav", [](DesignInputs& in) { in.Umax = "30"; });
  const auto stopped = Calc({low, "--plot", "design.svg"});
  EXPECT_EQ(stopped.code, 1);
  EXPECT_NE(stopped.out, "");  // the report of the stop
  EXPECT_NE(stopped.err.find("no plot"), std::string::npos);
  EXPECT_FALSE(fs::exists("design.svg"));

  // A target in a folder that does not exist gives code 2 with nothing on standard output.
  const auto unwritable = Calc({"--plot", "missing/design.svg"});
  EXPECT_EQ(unwritable.code, 2);
  EXPECT_EQ(unwritable.out, "");
  EXPECT_NE(unwritable.err, "");
}

// "--plot plot.svg" once deleted a user's hidden copies of the plot, taken
// for temporaries that a killed write left.
TEST_F(Plot, KeepsTheUsersHiddenFilesBesideIt) {
  // Three hidden names beside plot.svg that look like leftover temporary files. Each is back-dated
  // an hour, so any age-based cleanup would count it stale.
  const std::string copies[] = {".plot.svg.backup", ".plot.svg.1234.backup", ".plot.svg.Ab12Z9"};
  for (const auto& copy : copies) {
    WriteFile(copy, "a user's copy");
    // utimensat gets both the access and modification times, each an hour in the past.
    const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), old, 0), 0);
  }
  ASSERT_EQ(Calc({"--plot", "plot.svg"}).code, 0);
  for (const auto& copy : copies) EXPECT_EQ(ReadFile(copy), "a user's copy") << copy;
}

// "--plot BaseRingCores.txt" once replaced the database with the SVG.
TEST_F(Plot, NeverReplacesAFileTheRunReads) {
  const std::string database = ReadFile("BaseRingCores.txt");
  const std::string design = ReadFile(Design("my.sav", [](DesignInputs&) {}));
  fs::create_symlink("BaseRingCores.txt", "link.txt");
  // The cases are: the database by name, by a ./ path, or through the link; the link given as the
  // database while the plot names its target; and the design file as both input and plot. Each
  // must be refused.
  const std::vector<std::string> cases[] = {
      {"--plot", "BaseRingCores.txt"}, {"--plot", "./BaseRingCores.txt"},
      {"--plot", "link.txt"},          {"--db", "link.txt", "--plot", "BaseRingCores.txt"},
      {"--plot", "my.sav", "my.sav"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1]);
    const auto r = Calc(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--plot"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile("BaseRingCores.txt"), database);
    EXPECT_EQ(ReadFile("my.sav"), design);
    EXPECT_TRUE(fs::is_symlink("link.txt"));
  }
}

// As root, "--plot /dev/stdout" once replaced the file the link leads to (a
// pipe's is none: /dev/stdout itself) with the SVG. It is a stream: written
// straight, ahead of the report.
TEST_F(Plot, GoesStraightDownTheStandardOutput) {
  // Runs the real executable through a pipe, so /dev/stdout is the process's own standard output
  // rather than a file.
  const std::string command = std::string(VELMORA_CALC) + " --json --plot /dev/stdout";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  // Reads until end of file, collecting the SVG and the report in the order they were written.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0);
  // The SVG must come first and the JSON report right after it. Seven is the length of "</svg>\n",
  // which splits the output there.
  const std::size_t report = out.find("</svg>\n{");
  ASSERT_NE(report, std::string::npos) << out.substr(0, 200);
  EXPECT_TRUE(std::holds_alternative<std::vector<Element>>(ReadXml(out.substr(0, report + 7))));
  EXPECT_EQ(json::parse(out.substr(report + 7))["status"], "ok");
  // The stream target must still be a symbolic link afterwards.
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

// A core name holding control characters once gave an SVG that XML parsers
// refuse ("PCDATA invalid Char value 1") and an HTML page holding them too.
// Each is U+FFFD now; TAB, LF and CR are no control characters there.
TEST_F(Plot, ReplacesControlCharactersThatXmlRefuses) {
  // Five control bytes sit between "Bad" and the tab. Each must show as one U+FFFD, while the tab
  // is kept.
  const std::string name = "Bad\x01\x0B\x1B\x7F\x98\tname";
  WriteFile("BaseRingCores.txt", DatabaseText({RingEntry(name, kT106)}));
  const auto r = Calc({"--core", "Bad", "--plot", "bad.svg", "--report", "bad.html"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string shown = "Bad\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\tname";

  const std::string svg = ReadFile("bad.svg");
  // Qt's reader acts as an independent parser, checking characters that ReadXml lets through.
  QXmlStreamReader reader(QByteArray::fromStdString(svg));
  QString title;
  while (!reader.atEnd())
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"title")
      title = reader.readElementText();
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line " << reader.lineNumber();
  EXPECT_TRUE(title.contains(QString::fromStdString(shown))) << title.toStdString();

  const std::string html = ReadFile("bad.html");
  EXPECT_NE(html.find(shown), std::string::npos);
  // Scans the HTML bytes: C0 controls other than tab, LF and CR, DEL, and encoded C1 controls must
  // not appear.
  for (std::size_t i = 0; i < html.size(); ++i) {
    const auto byte = static_cast<unsigned char>(html[i]);
    // C1 controls, U+0080 to U+009F, are encoded in UTF-8 as 0xC2 followed by 0x80 to 0x9F.
    // Checking for a following byte below 0xA0 covers exactly that range.
    const bool c1 = byte == 0xC2 && i + 1 < html.size() && static_cast<unsigned char>(html[i + 1]) < 0xA0;
    ASSERT_FALSE((byte < 0x20 && std::string_view("\t\n\r").find(html[i]) == std::string_view::npos) || byte == 0x7F ||
                 c1)
        << "a control character at " << i;
  }
}

}  // namespace
}  // namespace velmora
