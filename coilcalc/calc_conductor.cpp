// Straight conductor of circular section parallel to a ground foil.
#include "coilcalc/calculators.h"

namespace coilcalc {

void ConductorInductance(ScreenIo& io, CoilcalcState& s) {
  static const Real kTwo = Real::FromDecimal("2");
  static const Real kFour = Real::FromDecimal("4");
  static const Real kLogFactor = Real::FromDecimal("0.43429");
  static const Real kLogCoefficient = Real::FromDecimal("0.0004605");
  static const Real kCorrection = Real::FromDecimal("0.0002");

  io.SetStep(1);
  s.d = io.AskNumber(10, 5, "Zadej prumer vodice [mm]:                  ");
  s.lcon = io.AskNumber(10, 6, "Zadej delku vodice [mm] :                  ");
  s.h = io.AskNumber(10, 7, "Zadej vysku vodice nad zemnici folii [mm]: ");

  // First (logarithmic) term, one rounded operation at a time.
  io.SetStep(2);
  Real s1 = Sqrt(s.lcon * s.lcon + (s.h * s.h) * kFour);
  s1 = s1 + s.lcon;
  Real s2 = Sqrt(s.lcon * s.lcon + s.d * s.d);
  s2 = s2 + s.lcon;
  const Real ratio = s2 / s1;
  Real q = (kTwo * s.h) / s.d;
  q = q * ratio;
  q = Ln(q);
  q = q * kLogFactor;
  s.L1 = (kLogCoefficient * s.lcon) * q;

  // Second (correction) term.
  io.SetStep(3);
  const Real a = kTwo * s.h;
  const Real b = s.lcon / kFour;
  const Real p = Sqrt(s.lcon * s.lcon + s.d * s.d);
  const Real t = Sqrt(s.lcon * s.lcon + (s.h * s.h) * kFour);
  s.L2 = ((((t - p) + b) - a) + s.d) * kCorrection;

  io.SetStep(4);
  s.Lcond = s.L1 + s.L2;
  io.WriteAt(10, 13, "Vysledna indukcnost vzhledem zemnici folii [\xE6H] :");
  io.WriteAt(59, 14, "========");
  // Six decimals never fit in 7 places, so the number starts right after the colon.
  io.WriteNumberAt(59, 13, s.Lcond, 7, 6);
}

}  // namespace coilcalc
