/*
 * Writes a design run as plain text in the window's layout: the messages, then the inputs, the
 * core and the results. A Report appends each section to one Windows-1251 buffer during a single
 * Compose call. Labels are padded by byte count, and the buffer becomes UTF-8 only at the end.
 * Values are looked up by control id in the run's texts, and an id without a text reads as empty.
 */
#include "TextReport.h"

#include "Encoding.h"
#include "Labels.h"

namespace velmora::cli {

namespace {

// Everything is composed in Windows-1251, where a character is a byte, so
// padding lines up; the whole report is converted at the end.
constexpr std::size_t kLabelWidth = 50;
constexpr std::size_t kValueWidth = 10;

std::string PadRight(std::string_view text, std::size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string out;
  if (text.size() < width) out.append(width - text.size(), ' ');
  return out.append(text);
}

// "(*)" marks the chosen one of a pair, e.g. the step-up and step-down choices printed side by
// side.
std::string Radio(bool on, std::string_view text) {
  return (on ? "(*) " : "( ) ") + std::string(text);
}

// Continuation lines of a multi-line text, indented under its first line.
std::string Indented(std::string_view text, std::string_view indent) {
  // The indent opens the first line too and follows every newline, so "a\nb" with "  " gives "
  // a\n  b"; a trailing newline leaves an indent-only tail.
  std::string out(indent);
  for (const char c : text) {
    out += c;
    if (c == '\n') out += indent;
  }
  return out;
}

class Report {
 public:
  explicit Report(const api::DesignRun& run) : run_(run) {}

  std::string Compose() {
    Messages();
    Inputs();
    Core();
    Results();
    return Utf8FromCp1251(out_);
  }

 private:
  // The static empty string lets a missing id return a reference that outlives the call.
  const std::string& Text(int id) const {
    static const std::string empty;
    const auto it = run_.texts.find(id);
    return it == run_.texts.end() ? empty : it->second;
  }

  void Line(std::string_view label, std::string_view rest) {
    // Trailing spaces are dropped, so an empty value leaves just the label; the loop stops at the
    // previous line's newline, so earlier lines are untouched.
    out_ += "  " + PadRight(label, kLabelWidth) + std::string(rest);
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
    out_ += '\n';
  }

  void Messages() {
    std::vector<Message> all = run_.notices;
    // The stop's message is written after every notice.
    if (run_.stop) all.push_back(run_.stop->message);
    for (const auto& m : all) out_ += "[" + m.caption + "]\n" + m.text + "\n\n";
  }

  void Inputs() {
    const auto& in = run_.inputs;
    out_ += std::string(label::kInputs) + "\n";
    out_ += "  " + Radio(in.chopper == 0, label::kStepUp) + "  " + Radio(in.chopper == 1, label::kStepDown) + "\n";
    using enum InputField;
    Line(FieldLabel(Umin), in.Umin + "  " + in.Umax);
    Line(FieldLabel(U2), in.U2);
    Line(FieldLabel(I2), in.I2);
    Line(FieldLabel(Irip), in.Irip);
    Line(FieldLabel(F), in.F);
    // The Rds and Unas values are padded to kValueWidth so their radio marks line up; rds 1 marks
    // the Rds mode and rds 0 the Unas mode.
    Line(FieldLabel(Rds), PadRight(in.Rds, kValueWidth) + "  " + Radio(in.rds == 1, label::kRdsMode));
    Line(FieldLabel(Unas), PadRight(in.Unas, kValueWidth) + "  " + Radio(in.rds == 0, label::kUnasMode));
    Line(FieldLabel(Ud), in.Ud);
    Line(FieldLabel(j), in.j);
    Line(FieldLabel(dprov), in.dprov);
    out_ += (in.use_D == 1 ? "  [x] " : "  [ ] ") + std::string(label::kUseDesiredWire) + "\n";
    // While options are in force, as the window says it.
    if (const std::string options = OptionsInForce(OptionsOf(in)); !options.empty()) out_ += "  " + options + "\n";
    out_ += "\n";
  }

  void Core() {
    const auto& in = run_.inputs;
    out_ += std::string(label::kCore) + ": " + in.core + "\n";
    Line(label::kMaterial, in.mater);
    Line(FieldLabel(InputField::rings), in.rings);
    for (const CoreRow& r : CoreRows())
      Line(r.label, PadRight(Text(r.control), kValueWidth) + " " + std::string(r.unit));
    out_ += '\n';
  }

  // Left out when a stop left every result empty; so are the rows it left
  // empty.
  void Results() {
    // start marks where the results begin, so the heading is inserted there only if some result or
    // supply line was written after it.
    const std::size_t start = out_.size();
    for (const ResultRow& r : ResultRows()) {
      if (Text(r.control).empty()) continue;
      // A row with a nonzero unitControl takes its unit from that control's text; otherwise its
      // fixed unit is used.
      const std::string_view unit = r.unitControl != 0 ? std::string_view(Text(r.unitControl)) : r.unit;
      Line(r.label, PadLeft(Text(r.control), kValueWidth) + " " + std::string(unit));
      // The window shows these tooltips when the pointer rests on the rows.
      const PresentationState& tips = run_.presentation;
      const std::string tip = r.control == ctl::kL        ? InductanceTip(tips)
                              : r.control == ctl::kBpk    ? tips.tip1043
                              : r.control == ctl::kPw     ? tips.tip1107
                              : r.control == ctl::kPtot   ? tips.tip1108
                              : r.control == ctl::kDT     ? tips.tip1109
                              : r.control == ctl::kIlimit ? tips.tip1010
                              : r.control == ctl::kJmax   ? tips.tip1008
                              : r.control == ctl::kPcore  ? tips.tip1105
                                                          : std::string();
      if (!tip.empty()) out_ += Indented(tip, "      ") + "\n";
    }
    bool header = false;
    for (const SupplyRow& r : SupplyRows()) {
      const std::string min = r.atUmin != 0 ? Text(r.atUmin) : std::string();
      const std::string& max = Text(r.atUmax);
      if (min.empty() && max.empty()) continue;
      // The supply heading is written once, before the first row with a value at Umin or Umax; a
      // row whose atUmin is 0 has no Umin value.
      if (!header) {
        Line(label::kSupply, PadLeft(label::kAtUmin, kValueWidth) + " " + PadLeft(label::kAtUmax, kValueWidth));
        header = true;
      }
      Line(r.label, PadLeft(min, kValueWidth) + " " + PadLeft(max, kValueWidth) + " " + std::string(r.unit));
    }
    if (out_.size() > start) out_.insert(start, std::string(label::kResults) + "\n");
  }

  const api::DesignRun& run_;
  std::string out_;
};

}  // namespace

std::string TextReport(const api::DesignRun& run) {
  return Report(run).Compose();
}

}  // namespace velmora::cli
