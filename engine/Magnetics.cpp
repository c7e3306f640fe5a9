#include "Magnetics.h"

#include <array>
#include <cmath>
#include <numbers>

#include "Counts.h"
#include "NumberText.h"

namespace velmora {
namespace {

constexpr int kTurnIterations = 10;
constexpr double kGridStep = 100;  // A/m, step of Bcurve and the first roll-off grid point
constexpr int kLastGridIndex = 9;  // c9 at 25600 A/m

// A/m at roll-off grid point k >= 1.
double GridField(int k) {
  return kGridStep * std::ldexp(1.0, k - 1);
}

// The last roll-off point before the first 0 (at least c1).
int LastGridIndex(const CoreMaterial& m) {
  int k = 1;
  while (k < kLastGridIndex && m.rolloff[k + 1] != 0) ++k;
  return k;
}

// Where each curve point H = 100·g A/m lies on the roll-off grid: the segment
// k and log2 of H over the segment's start, worked out exactly as
// RolloffFactor does. The curve is integrated in every calculation and these
// positions never change, so they are computed once.
struct GridPosition {
  int k = 0;
  double octave = 0;
};

const std::array<GridPosition, 257>& CurvePositions() {
  static const std::array<GridPosition, 257> positions = [] {
    std::array<GridPosition, 257> p{};
    for (int g = 1; g < static_cast<int>(p.size()); ++g) {
      const double ratio = g;  // H / 100 A/m
      const double octaves = std::log2(ratio);
      if (octaves >= kLastGridIndex - 1) {
        p[g] = {kLastGridIndex, 0};
        continue;
      }
      const int k = static_cast<int>(octaves) + 1;
      p[g] = {k, std::log2(ratio / std::ldexp(1.0, k - 1))};
    }
    return p;
  }();
  return positions;
}

// RolloffFactor(m, 100·g) without the logarithms.
double GridRolloffFactor(const CoreMaterial& m, int g) {
  const GridPosition& p = CurvePositions()[g];
  if (p.octave == 0) return m.rolloff[p.k];  // on a grid point
  return m.rolloff[p.k] - p.octave * (m.rolloff[p.k] - m.rolloff[p.k + 1]);
}

}  // namespace

void PrepareStack(DesignInputs& inputs, CoreGeometry& core, ControlTexts& texts) {
  if (inputs.num.rings == 0) {
    inputs.num.rings = 1;
    inputs.rings = FormatInt(inputs.num.rings);
  }
  core.rings = inputs.num.rings;
  core.AeTotal = core.rings * core.Ae;                    // mm²
  core.An = core.ID * core.ID * std::numbers::pi * 0.25;  // mm²
  core.Ve = core.AeTotal * core.le / 1000;                // cm³
  texts[ctl::kAn] = FormatFixed(core.An, 1);
  texts[ctl::kVe] = FormatFixed(core.Ve, 2);
}

void LoadMaterial(std::string_view name, CoreMaterial& working) {
  const CoreMaterial* row = FindMaterial(name);
  if (row == nullptr) return;
  working.displayName = row->displayName;
  working.matchKey = row->matchKey;
  working.family = row->family;
  working.mu_i = row->mu_i;
  working.rolloff = row->rolloff;
  // The power-law formula has no k3, so a power-law row leaves it alone.
  const std::size_t coefficients = row->family == LossFamily::ironPowder ? 4 : 3;
  for (std::size_t i = 0; i < coefficients; ++i) working.k[i] = row->k[i];
}

int CurveEndPoint(const CoreMaterial& m) {
  return static_cast<int>(GridField(LastGridIndex(m)) / kGridStep);
}

bool FieldInRange(const CoreMaterial& m, double H) {
  return H < kGridStep || H < GridField(LastGridIndex(m));  // NaN is out of range
}

double RolloffFactor(const CoreMaterial& m, double H) {
  const auto& c = m.rolloff;
  if (!(H >= kGridStep)) return c[0] - (H / kGridStep) * (c[0] - c[1]);
  const double octaves = std::log2(H / kGridStep);
  if (octaves >= kLastGridIndex - 1) return c[kLastGridIndex];  // 25600 A/m, the last grid point
  const int k = static_cast<int>(octaves) + 1;                  // GridField(k) <= H < GridField(k + 1)
  return c[k] - std::log2((H / kGridStep) / std::ldexp(1.0, k - 1)) * (c[k] - c[k + 1]);
}

void IntegrateCurve(const CoreMaterial& m, DesignResults& r) {
  const int end = CurveEndPoint(m);
  r.Bcurve[0] = 0;
  double muPrev = m.mu_i * RolloffFactor(m, 0);  // at H - 100 A/m
  for (int g = 1; g <= end; ++g) {
    const double mu = m.mu_i * GridRolloffFactor(m, g);                          // at H = 100·g A/m
    r.Bcurve[g] = r.Bcurve[g - 1] + (kMu0 * mu + kMu0 * muPrev) * 0.5 * 0.0001;  // T, trapezoid rule
    muPrev = mu;
  }
  r.Bend = r.Bcurve[end];
}

bool FindTurns(const CoreMaterial& m, const CoreGeometry& core, DesignResults& r) {
  r.mu = m.mu_i;
  r.AL0 = kMu0 * m.mu_i * core.AeTotal / core.le / 1000;  // µH per turn²
  r.AL = r.AL0;
  double N = 0;
  for (int i = 0; i < kTurnIterations; ++i) {
    N = std::ceil(std::sqrt(r.Lreq / r.AL));  // turns, a double until the field is known
    r.N = SaturatingInt(N);
    r.Hdc = N * r.Idc / core.le * 1000;  // A/m
    if (!FieldInRange(m, r.Hdc)) return false;
    r.mu = m.mu_i * RolloffFactor(m, r.Hdc);
    r.AL = kMu0 * r.mu * core.AeTotal / core.le / 1000;
  }
  r.L = r.AL * N * N;    // µH
  r.L0 = r.AL0 * N * N;  // µH
  return true;
}

}  // namespace velmora
