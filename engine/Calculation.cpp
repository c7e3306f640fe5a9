#include "Calculation.h"

#include "CoreLoss.h"
#include "InputCheck.h"
#include "Magnetics.h"
#include "Messages.h"
#include "OperatingPoint.h"
#include "Winding.h"
#include "WindingLoss.h"

namespace velmora {

Outcome Calculate(DesignInputs& inputs, CoreGeometry& core, WorkingMaterial& material, DesignResults& results,
                  ControlTexts& texts, CalcObserver& observer) {
  ConvertInputs(inputs);
  core.rings = inputs.num.rings;
  results.delta = SkinDepth(inputs.num.F);
  LimitRipple(inputs);
  if (auto refusal = CheckInputs(inputs.num, core)) {
    observer.Stop(StopKind::Validation, *refusal, Refresh::BeforeMessage);
    return Outcome::Stopped;
  }

  switch (SolveOperatingPoint(inputs, results)) {
    case OperatingPointCheck::OutputTooLow:
      observer.Stop(StopKind::OutputTooLow, OutputTooLowMessage(), Refresh::BeforeMessage);
      return Outcome::Stopped;
    case OperatingPointCheck::OutputTooHigh:
      observer.Stop(StopKind::OutputTooHigh, OutputTooHighMessage(), Refresh::BeforeMessage);
      return Outcome::Stopped;
    case OperatingPointCheck::Passed:
      break;
  }

  PrepareStack(inputs, core, texts);
  LoadMaterial(inputs.mater, material.row);
  IntegrateCurve(material.row, results);
  if (!FindTurns(material.row, core, results)) {
    observer.Stop(StopKind::FieldTooHigh, FieldTooHighMessage(), Refresh::AfterMessage);
    return Outcome::Stopped;
  }

  ComputeWoundCurrents(inputs, results);
  // Written before the fit check, so they stay when the winding does not fit.
  WriteRipplePercentages(inputs, results, texts);
  ComputeFluxAndCoreLoss(material.row, core, inputs.num.F, results);
  ComputeNeededCopper(inputs.num.j, results);

  ChooseWire(inputs, core, results, observer);
  LayWinding(core, results);
  if (!WindingFits(results)) {
    observer.Stop(StopKind::NoFit, NoFitMessage(), Refresh::BeforeMessage);
    return Outcome::Stopped;
  }

  ComputeWindingLoss(core, results);
  return Outcome::Completed;
}

}  // namespace velmora
