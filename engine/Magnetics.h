#pragma once
// The stack, the working material, its magnetisation curve and the turns that
// reach the required inductance while the permeability falls under DC bias.

#include <string_view>

#include "ControlIds.h"
#include "CoreGeometry.h"
#include "DesignInputs.h"
#include "DesignResults.h"
#include "Materials.h"

namespace velmora {

inline constexpr double kMu0 = 1.2566370614359172;  // µH/m, 0.4π

// Normalises the ring count (0 is one ring, and the text becomes "1"), derives
// AeTotal, An and Ve, and writes the An and Ve texts.
void PrepareStack(DesignInputs& inputs, CoreGeometry& core, ControlTexts& texts);

// Copies the catalogue row named in `name` into the working copy; a name that
// matches no row keeps the copy as it is.
void LoadMaterial(std::string_view name, CoreMaterial& working);

// Index g of the last point of the curve (H = 100·g A/m): the grid field of the
// last non-zero roll-off value.
int CurveEndPoint(const CoreMaterial& m);

// True while H (A/m) lies below the end of the material's roll-off curve.
bool FieldInRange(const CoreMaterial& m, double H);

// muRel: the roll-off factor at H (A/m), linear below 100 A/m, linear in log H
// between the grid points above.
double RolloffFactor(const CoreMaterial& m, double H);

// Bcurve from 0 up to the curve's end, and Bend; later entries are left alone.
void IntegrateCurve(const CoreMaterial& m, DesignResults& r);

// Ten turn iterations under the bias r.Idc towards r.Lreq; fills N, Hdc, mu,
// AL, AL0, L and L0. False when the bias field leaves the curve (N and Hdc then
// hold the failing iteration's values).
bool FindTurns(const CoreMaterial& m, const CoreGeometry& core, DesignResults& r);

}  // namespace velmora
