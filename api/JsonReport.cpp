/*
 * Builds the --json output of a run and writes it out as text. JsonReport assembles one ordered
 * object whose keys come out in the order the code inserts them: status, stop, warnings, notices,
 * core, inputs, results and texts. Results keeps only the fields the run reached, judged by
 * run.end, and Inputs mirrors the design file's keys; both convert Windows-1251 texts to UTF-8.
 * WriteJson serializes through its own Write rather than dump, to control how numbers are written
 * and which containers stay on one line.
 */
#include "JsonReport.h"

#include <cmath>

#include "DesignFile.h"
#include "Encoding.h"
#include "NumberText.h"

namespace velmora::api {

namespace {

using nlohmann::ordered_json;

// Both texts of a message are Windows-1251 and are converted; JsonReport merges this pair in after
// the stop's kind.
ordered_json MessageJson(const Message& m) {
  return {{"caption", Utf8FromCp1251(m.caption)}, {"message", Utf8FromCp1251(m.text)}};
}

ordered_json Results(const DesignRun& run) {
  const auto& r = run.results;
  const auto& g = run.core;
  ordered_json out = ordered_json::object();
  // Every field the run computed: those of the stages before the one it
  // ended in, and of that stage all when it ran to its end, or else those
  // computed before the check that stopped it (`beforeCheck`).
  const RunEnd& end = run.end;
  // A field is written when its stage comes before the reached one, or is the reached one and
  // either that stage ran to its end or the field comes before the stopping check. Example: a run
  // stopped at a check in Magnetics keeps every Inputs, OperatingPoint and Stack field plus N, mu,
  // AL, AL0 and Hdc, but not L, L0, Lmin, Lmax or any Currents field.
  const auto put = [&](Stage stage, const char* name, const auto& value, bool beforeCheck = true) {
    if (stage < end.reached || (stage == end.reached && (beforeCheck || end.stageDone))) out[name] = value;
  };
  using S = Stage;
  put(S::Inputs, "delta", r.delta);
  for (const auto& [name, value] : {std::pair{"Usw_Umin", r.Usw_Umin},
                                    {"Usw_Umax", r.Usw_Umax},
                                    {"D_Umin", r.D_Umin},
                                    {"D_Umax", r.D_Umax},
                                    {"Iin_Umin", r.Iin_Umin},
                                    {"Iin_Umax", r.Iin_Umax}})
    put(S::OperatingPoint, name, value);
  // These come after the operating-point check, so a run stopped there leaves them out.
  for (const auto& [name, value] :
       {std::pair{"VT_Umin", r.VT_Umin}, {"VT_Umax", r.VT_Umax}, {"VTmax", r.VTmax}, {"Lreq", r.Lreq}, {"Idc", r.Idc}})
    put(S::OperatingPoint, name, value, false);
  put(S::Stack, "AeTotal", g.AeTotal);
  put(S::Stack, "An", g.An);
  put(S::Stack, "Ve", g.Ve);
  put(S::Stack, "Bend", r.Bend);
  // Copied into a vector of doubles so it goes in as a JSON array of numbers.
  put(S::Stack, "Bcurve", std::vector<double>(r.Bcurve.begin(), r.Bcurve.end()));
  put(S::Magnetics, "N", r.N);
  put(S::Magnetics, "mu", r.mu);
  put(S::Magnetics, "AL", r.AL);
  put(S::Magnetics, "AL0", r.AL0);
  put(S::Magnetics, "L", r.L, false);
  put(S::Magnetics, "L0", r.L0, false);
  put(S::Magnetics, "Lmin", r.Lmin, false);
  put(S::Magnetics, "Lmax", r.Lmax, false);
  put(S::Magnetics, "Hdc", r.Hdc);
  for (const auto& [name, value] : {std::pair{"dI_Umin", r.dI_Umin},
                                    {"dI_Umax", r.dI_Umax},
                                    {"dImax", r.dImax},
                                    {"Ipk_Umin", r.Ipk_Umin},
                                    {"Ipk_Umax", r.Ipk_Umax},
                                    {"Ipk", r.Ipk},
                                    {"Irms_Umin", r.Irms_Umin},
                                    {"Irms_Umax", r.Irms_Umax},
                                    {"Irms", r.Irms},
                                    {"Icap_Umin", r.Icap_Umin},
                                    {"Icap_Umax", r.Icap_Umax},
                                    {"Icap", r.Icap},
                                    {"eff_Umin", r.eff_Umin},
                                    {"eff_Umax", r.eff_Umax}})
    put(S::Currents, name, value);
  for (const auto& [name, value] :
       {std::pair{"Hpk", r.Hpk}, {"Bpk", r.Bpk}, {"Bac", r.Bac}, {"Pv", r.Pv}, {"Ilimit", r.Ilimit}})
    put(S::Flux, name, value);
  put(S::Flux, "Lpk", r.Lpk);
  put(S::Flux, "LpkRatio", r.LpkRatio);
  for (const auto& [name, value] : {std::pair{"LpkMin", r.LpkMin},
                                    {"LpkMinRatio", r.LpkMinRatio},
                                    {"ILreq", r.ILreq},
                                    {"ILreqMargin", r.ILreqMargin}})
    put(S::Flux, name, value);
  put(S::Flux, "ILreqPastCurve", r.ILreqPastCurve);
  put(S::Flux, "LIlimit", r.LIlimit);
  put(S::Flux, "PcoreFit", r.PcoreFit);
  put(S::Winding, "Iac", r.Iac);
  put(S::Winding, "Aneed", r.Aneed);
  put(S::Winding, "wire", r.wire);
  put(S::Winding, "dw", r.dw);
  put(S::Winding, "Ns", r.Ns);
  for (const auto& [name, value] :
       {std::pair{"Astrand", r.Astrand}, {"Aeff", r.Aeff}, {"Acu", r.Acu}, {"Jmax", r.Jmax}, {"fill", r.fill}})
    put(S::Winding, name, value);
  put(S::Layout, "pitch", r.pitch);
  ordered_json layers = ordered_json::array();
  // Each layer becomes a two-field object; Write puts each one on its own single line inside the
  // indented array.
  for (const auto& layer : r.layers) layers.push_back({{"count", layer.count}, {"turn_len", layer.turn_len}});
  put(S::Layout, "layers", layers);
  put(S::Layout, "Nfit", r.Nfit);
  put(S::Layout, "passes", r.passes);
  for (const auto& [name, value] : {std::pair{"wireLength", r.wireLength},
                                    {"Rw", r.Rw},
                                    {"Pcore", r.Pcore},
                                    {"Pw", r.Pw},
                                    {"Ptot", r.Ptot},
                                    {"dT", r.dT},
                                    {"Aocc", r.Aocc},
                                    {"ODw", r.ODw},
                                    {"Hw", r.Hw},
                                    {"Sw", r.Sw},
                                    {"Tw", r.Tw}})
    put(S::Losses, name, value);
  // The refinements' values, when their option is on.
  const CalcOptions options = OptionsOf(run.inputs);
  // With an option off these fields are absent, even when the Losses stage was reached.
  if (options.acloss) {
    put(S::Losses, "Pac", r.Pac);
    put(S::Losses, "RacRdc", r.RacRdc);
  }
  if (options.tsw > 0) {
    put(S::Losses, "Psw", r.Psw);
    put(S::Losses, "Pconv", r.Pconv);
  }
  return out;
}

ordered_json Inputs(const DesignInputs& in) {
  // u converts a Windows-1251 text; chopper, rds and use_D go in as they are, unconverted.
  const auto u = [](const std::string& text) { return Utf8FromCp1251(text); };
  // In the order of the design file's keys.
  ordered_json inputs = {{"core", u(in.core)},  {"mater", u(in.mater)}, {"chopper", in.chopper}, {"F", u(in.F)},
                         {"j", u(in.j)},        {"rds", in.rds},        {"Rds", u(in.Rds)},      {"Unas", u(in.Unas)},
                         {"Umin", u(in.Umin)},  {"Umax", u(in.Umax)},   {"U2", u(in.U2)},        {"I2", u(in.I2)},
                         {"Irip", u(in.Irip)},  {"Ud", u(in.Ud)},       {"dprov", u(in.dprov)},  {"use_D", in.use_D},
                         {"rings", u(in.rings)}};
  // The options as the design file holds them: only those off their
  // defaults, the switches as numbers.
  for (const auto& [key, text] : StoredOptions(in)) {
    // These two switches are written as 1, and their stored text is not used.
    if (key == option_key::kAcloss || key == option_key::kLossfit)
      inputs[std::string(key)] = 1;
    else
      inputs[std::string(key)] = u(text);
  }
  return inputs;
}

bool AllPrimitive(const ordered_json& value) {
  // True for an empty container too, so an empty array prints flat as [].
  return std::all_of(value.begin(), value.end(), [](const auto& item) { return item.is_primitive(); });
}

// Arrays of plain values, and objects of plain values inside arrays (the
// layers), go on one line; everything else is indented.
void Write(const ordered_json& value, int indent, bool oneLine, std::string& out) {
  // Writes the comma before every item but the first, then either one space on a single line, or a
  // newline and depth spaces.
  const auto separate = [&](bool first, int depth) {
    if (!first) out += ',';
    if (oneLine) {
      if (!first) out += ' ';
    } else {
      out += '\n' + std::string(static_cast<std::size_t>(depth), ' ');
    }
  };
  switch (value.type()) {
    case ordered_json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        // Object members sit two columns deeper than the object's own indent, and the closing
        // brace returns to that indent.
        separate(first, indent + 2);
        first = false;
        // The key goes through ordered_json's dump so that it is quoted and escaped as a JSON
        // string.
        out += ordered_json(key).dump() + ": ";
        Write(item, indent + 2, oneLine, out);
      }
      // An empty object prints as {} with no line break.
      if (!oneLine && !value.empty()) out += '\n' + std::string(static_cast<std::size_t>(indent), ' ');
      out += '}';
      return;
    }
    case ordered_json::value_t::array: {
      // An array is flat when a caller forced one line or all its items are plain: Bcurve comes
      // out as [a, b, c], while layers, which holds objects, stays indented.
      const bool flat = oneLine || AllPrimitive(value);
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (flat) {
          if (!first) out += ", ";
        } else {
          if (!first) out += ',';
          out += '\n' + std::string(static_cast<std::size_t>(indent + 2), ' ');
        }
        first = false;
        // An item inherits flatness, and an object of plain values inside an indented array is
        // written on one line, as each layer is.
        Write(item, indent + 2, flat || (item.is_object() && AllPrimitive(item)), out);
      }
      if (!flat && !value.empty()) out += '\n' + std::string(static_cast<std::size_t>(indent), ' ');
      out += ']';
      return;
    }
    case ordered_json::value_t::number_float: {
      const double number = value.get<double>();
      // JSON has no text for NaN or infinity, so those become null; finite numbers use
      // FormatRoundTrip.
      out += std::isfinite(number) ? FormatRoundTrip(number) : "null";
      return;
    }
    case ordered_json::value_t::number_integer:
      out += FormatInt(value.get<long long>());
      return;
    case ordered_json::value_t::number_unsigned:
      // Unsigned values go through the same integer formatting as signed ones.
      out += FormatInt(static_cast<long long>(value.get<unsigned long long>()));
      return;
    default:
      // Strings, booleans and null are left to dump, which quotes and escapes strings.
      out += value.dump();
      return;
  }
}

}  // namespace

ordered_json JsonReport(const DesignRun& run) {
  ordered_json out;
  // The status is "stopped" exactly when run.stop holds a value; stop is then an object, and
  // otherwise null.
  out["status"] = run.stop ? "stopped" : "ok";
  if (run.stop) {
    // update appends caption and message after kind, so the stop object reads kind, caption,
    // message.
    ordered_json stop = {{"kind", Describe(run.stop->kind).name}};
    stop.update(MessageJson(run.stop->message));
    out["stop"] = stop;
  } else {
    out["stop"] = nullptr;
  }
  // Warnings are already UTF-8 and go in unconverted.
  out["warnings"] = run.warnings;
  out["notices"] = ordered_json::array();
  for (const auto& n : run.notices) out["notices"].push_back(MessageJson(n));
  const auto& g = run.core;
  out["core"] = {
      {"name", Utf8FromCp1251(run.inputs.core)}, {"OD", g.OD}, {"ID", g.ID}, {"H", g.H}, {"Ae", g.Ae}, {"le", g.le}};
  out["inputs"] = Inputs(run.inputs);
  out["results"] = Results(run);
  ordered_json texts = ordered_json::object();
  // JSON keys are strings, so each control id is written in decimal; these entries follow the
  // iteration order of run.texts, and the tooltip entries come after them.
  for (const auto& [id, text] : run.texts) texts[FormatInt(id)] = Utf8FromCp1251(text);
  // The tooltips as the window shows them: the L row's with the inductance
  // checks below its values.
  texts["tip1037"] = Utf8FromCp1251(InductanceTip(run.presentation));
  texts["tip1043"] = Utf8FromCp1251(run.presentation.tip1043);
  texts["tip1107"] = Utf8FromCp1251(run.presentation.tip1107);
  texts["tip1108"] = Utf8FromCp1251(run.presentation.tip1108);
  texts["tip1109"] = Utf8FromCp1251(run.presentation.tip1109);
  texts["tip1010"] = Utf8FromCp1251(run.presentation.tip1010);
  texts["tip1008"] = Utf8FromCp1251(run.presentation.tip1008);
  texts["tip1105"] = Utf8FromCp1251(run.presentation.tip1105);
  out["texts"] = texts;
  return out;
}

std::string WriteJson(const ordered_json& value) {
  std::string out;
  // Writing starts at indent 0 and not on one line, and a final newline ends the text.
  Write(value, 0, false, out);
  return out + '\n';
}

}  // namespace velmora::api
