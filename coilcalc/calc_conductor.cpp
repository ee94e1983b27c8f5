// Straight conductor of circular section parallel to a ground foil. The
// formulas are the classic ones written for the radius (2h/d, and d in the
// correction term), so the screen asks for the radius.
#include "coilcalc/calculators.h"

namespace coilcalc {

namespace {

// The constants of this calculator, each rounded once from its decimal text.
struct Constants {
  Real two = Real::FromDecimal("2");
  Real four = Real::FromDecimal("4");
  Real logFactor = Real::FromDecimal("0.43429");  // log10(e)
  Real logCoefficient = Real::FromDecimal("0.0004605");
  Real correction = Real::FromDecimal("0.0002");
};

}  // namespace

void ConductorInductance(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();

  io.SetStep(1);
  s.d = io.AskNumber(10, 5, "Zadej polomer vodice [mm]:                 ");
  s.lcon = io.AskNumber(10, 6, "Zadej delku vodice [mm] :                  ");
  s.h = io.AskNumber(10, 7, "Zadej vysku vodice nad zemnici folii [mm]: ");

  // First (logarithmic) term, one rounded operation at a time.
  io.SetStep(2);
  Real s1 = Sqrt(s.lcon * s.lcon + (s.h * s.h) * k.four);
  s1 = s1 + s.lcon;
  Real s2 = Sqrt(s.lcon * s.lcon + s.d * s.d);
  s2 = s2 + s.lcon;
  const Real ratio = s2 / s1;
  Real q = (k.two * s.h) / s.d;
  q = q * ratio;
  q = Ln(q);
  q = q * k.logFactor;
  s.L1 = (k.logCoefficient * s.lcon) * q;

  // Second (correction) term.
  io.SetStep(3);
  const Real a = k.two * s.h;
  const Real b = s.lcon / k.four;
  const Real p = Sqrt(s.lcon * s.lcon + s.d * s.d);
  const Real t = Sqrt(s.lcon * s.lcon + (s.h * s.h) * k.four);
  s.L2 = ((((t - p) + b) - a) + s.d) * k.correction;

  io.SetStep(4);
  s.Lcond = s.L1 + s.L2;
  io.WriteAt(10, 13, "Vysledna indukcnost vzhledem zemnici folii [\xE6H] :");
  io.WriteAt(59, 14, "========");
  // Six decimals never fit in 7 places, so the number starts right after the colon.
  io.WriteNumberAt(59, 13, s.Lcond, 7, 6);
}

}  // namespace coilcalc
