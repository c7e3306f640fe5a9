// Which value each control of the main window shows: the single table both
// whole-window transfers walk.

#include "VelmoraDlg.h"
#include "WindowIds.h"

namespace velmora {

// Exchange hands this one table to Transfer for both directions. Each entry pairs a control number
// with an accessor that returns a reference. String fields give it in the second slot; int fields
// put nullptr there and give it in the third. The kUnasMode entry stores inputs_.rds, the value
// EnableSwitchDropField compares with 1. Results, unit labels and core fields all share the text
// accessor, keyed by their own number.
std::span<const Binding<CVelmoraDlg>> CVelmoraDlg::Bindings() {
  using B = Binding<CVelmoraDlg>;
  using D = CVelmoraDlg;
  // Results, unit labels and core fields live in texts_ under their own number.
  constexpr auto text = [](D& d, int id) -> std::string& { return d.texts_[id]; };
  // Being a function-local static, the table is built once, on the first call, and lives until the
  // program ends, so the returned span never dangles.
  static const B table[] = {
      {wnd::kStepUp, nullptr, [](D& d, int) -> int& { return d.inputs_.chopper; }},
      {wnd::kUmin, [](D& d, int) -> std::string& { return d.inputs_.Umin; }},
      {wnd::kUmax, [](D& d, int) -> std::string& { return d.inputs_.Umax; }},
      {wnd::kU2, [](D& d, int) -> std::string& { return d.inputs_.U2; }},
      {wnd::kI2, [](D& d, int) -> std::string& { return d.inputs_.I2; }},
      {wnd::kIrip, [](D& d, int) -> std::string& { return d.inputs_.Irip; }},
      {wnd::kF, [](D& d, int) -> std::string& { return d.inputs_.F; }},
      {wnd::kRds, [](D& d, int) -> std::string& { return d.inputs_.Rds; }},
      {wnd::kUnasMode, nullptr, [](D& d, int) -> int& { return d.inputs_.rds; }},
      {wnd::kUnas, [](D& d, int) -> std::string& { return d.inputs_.Unas; }},
      {wnd::kUd, [](D& d, int) -> std::string& { return d.inputs_.Ud; }},
      {wnd::kJ, [](D& d, int) -> std::string& { return d.inputs_.j; }},
      {wnd::kDprov, [](D& d, int) -> std::string& { return d.inputs_.dprov; }},
      {wnd::kUseD, nullptr, [](D& d, int) -> int& { return d.inputs_.use_D; }},
      {wnd::kRings, [](D& d, int) -> std::string& { return d.inputs_.rings; }},
      {wnd::kAddMode, nullptr, [](D& d, int) -> int& { return d.addMode_; }},
      {ctl::kOD, text},
      {ctl::kID, text},
      {ctl::kH, text},
      {ctl::kAe, text},
      {ctl::kAn, text},
      {ctl::kLe, text},
      {ctl::kVe, text},
      {ctl::kLreq, text},
      {ctl::kLreqUnit, text},
      {ctl::kL, text},
      {ctl::kLUnit, text},
      {ctl::kL0, text},
      {ctl::kL0Unit, text},
      {ctl::kN, text},
      {ctl::kDw, text},
      {ctl::kNs, text},
      {ctl::kFill, text},
      {ctl::kJmax, text},
      {ctl::kWireLength, text},
      {ctl::kRw, text},
      {ctl::kRwUnit, text},
      {ctl::kBpk, text},
      {ctl::kPcore, text},
      {ctl::kPw, text},
      {ctl::kPtot, text},
      {ctl::kDT, text},
      {ctl::kIlimit, text},
      {ctl::kIinUmin, text},
      {ctl::kIinUmax, text},
      {ctl::kIpkUmin, text},
      {ctl::kIpkUmax, text},
      {ctl::kRippleUmin, text},
      {ctl::kRippleUmax, text},
      {ctl::kEffUmin, text},
      {ctl::kEffUmax, text},
      {ctl::kDUmin, text},
      {ctl::kDUmax, text},
      {ctl::kIcap, text},
  };
  // The span takes its length from the array, so an added entry needs no other change.
  return table;
}

}  // namespace velmora
