#pragma once

#include <span>
#include <vector>

namespace velmora {

// One layer of the winding in the ring's hole; entry 0 is the bare ring.
struct WindingLayer {
  int count = 0;        // wires the layer holds
  double turn_len = 0;  // mm, length of one turn in this layer
};

// Everything one calculation computes. Units: V, A, kHz, µs, µH, mm, mm², cm³,
// A/m, T, mW/cm³, W, °C. _Umin/_Umax: at the minimum/maximum supply voltage.
struct DesignResults {
  double delta = 0;  // mm, skin depth in copper at F

  // Operating point.
  double Usw_Umin = 0, Usw_Umax = 0;           // V, switch drop
  double D_Umin = 0, D_Umax = 0;               // duty ratio
  double Iin_Umin = 0, Iin_Umax = 0;           // A, average input current
  double VT_Umin = 0, VT_Umax = 0, VTmax = 0;  // V·µs
  double Lreq = 0;                             // µH
  double Idc = 0;                              // A

  // Magnetics under DC bias.
  int N = 0;
  double mu = 0;
  double AL = 0, AL0 = 0;          // µH per turn²
  double L = 0, L0 = 0;            // µH
  double Lmin = 0, Lmax = 0;       // µH, L at the AL tolerance's ends: L·(1 ∓ ALtol/100)
  double Hdc = 0;                  // A/m
  std::span<const double> Bcurve;  // T at H = 100·g A/m up to the end of the material's curve (the material's own)
  double Bend = 0;                 // T, at the end of the curve

  // Currents with the wound inductance.
  double dI_Umin = 0, dI_Umax = 0, dImax = 0;
  double Ipk_Umin = 0, Ipk_Umax = 0, Ipk = 0;
  double Irms_Umin = 0, Irms_Umax = 0, Irms = 0;
  double Icap_Umin = 0, Icap_Umax = 0, Icap = 0;
  double eff_Umin = 0, eff_Umax = 0;  // %, without winding loss

  // Flux swing and core loss.
  double Hpk = 0;     // A/m
  double Bpk = 0;     // T
  double Bac = 0;     // T
  double Pv = 0;      // mW/cm³
  double Ilimit = 0;  // A
  // The inductance at the peak current: the permeability at Hpk from the
  // material's roll-off, whatever the options.
  double Lpk = 0;       // µH
  double LpkRatio = 0;  // Lpk / Lreq
  // The worst case of both: Lpk at the least AL of the tolerance,
  // Lpk·(1 − ALtol/100); Lpk itself without one.
  double LpkMin = 0;       // µH
  double LpkMinRatio = 0;  // LpkMin / Lreq
  // The DC current at which the winding's inductance on the material's curve
  // falls to Lreq: 0 when L0 is below it already. When the curve ends before
  // it does, ILreq is the current at the curve's end and ILreqPastCurve is
  // set: the current lies beyond it.
  double ILreq = 0;        // A
  double ILreqMargin = 0;  // ILreq / Ipk
  bool ILreqPastCurve = false;
  double LIlimit = 0;  // µH, the inductance at Ilimit, read as Lpk is
  // W, the core loss by the maker's current data for a Kool Mu row
  // (CurrentKoolMuLoss), whatever lossfit: with it, Pcore itself; 0 for the
  // other rows.
  double PcoreFit = 0;

  // Winding.
  double Iac = 0;    // A, RMS of the ripple component
  double Aneed = 0;  // mm²
  int wire = 0;      // row of the wire table
  double dw = 0;     // mm
  int Ns = 0;
  double Astrand = 0, Aeff = 0, Acu = 0;  // mm²
  double Jmax = 0;                        // A/mm²
  double fill = 0;
  int Nfit = 0;
  double pitch = 0;  // mm
  std::vector<WindingLayer> layers;
  int passes = 0;

  // Resistance, losses, temperature.
  double wireLength = 0;               // m
  double Rw = 0;                       // Ohm
  double Pcore = 0, Pw = 0, Ptot = 0;  // W
  double dT = 0;                       // °C
  double Aocc = 0;                     // mm²
  double ODw = 0;                      // mm
  double Hw = 0;                       // mm
  double Sw = 0;                       // cm²
  double Tw = 0;                       // °C, the winding: the ambient plus dT

  // The refinements' values; 0 while their option is off.
  double Pac = 0;     // W, what the ripple's AC resistance adds to Pw (acloss), at the supply end of Pw
  double RacRdc = 0;  // the AC resistance factor at F (acloss)
  double Psw = 0;     // W, the switch's transition loss (tsw), at the supply end of Pconv
  double Pconv = 0;   // W, the converter's loss: Ptot, Psw and the switch's and diode's conduction (tsw)

  // Iron powder at Tw of 85 °C or more: it ages there. A warning; the run
  // goes on.
  bool coreAging = false;
};

}  // namespace velmora
