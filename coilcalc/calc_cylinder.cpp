// Single-layer cylindrical air coil: Wheeler's formula in centimetres,
// L = D^2 N^2 / (45.72 D + 101.6 l), and its two closed-form inversions.
#include "coilcalc/calculators.h"

namespace coilcalc {

namespace {

// The constants of this calculator, each rounded once from its decimal text.
struct Constants {
  Real lengthFactor = Real::FromDecimal("101.6");
  Real diameterFactor = Real::FromDecimal("45.72");
};

}  // namespace

void CylinderInductance(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();
  io.SetStep(1);
  s.D = io.AskNumber(10, 5, "Zadej prumer civky [cm]: ");
  s.l = io.AskNumber(10, 6, "Zadej delku vinuti [cm]: ");
  s.N = io.AskNumber(10, 7, "Zadej pocet zavitu     : ");

  io.SetStep(2);
  const Real a = k.lengthFactor * s.l;
  const Real b = k.diameterFactor * s.D;
  const Real sum = b + a;
  const Real d2 = s.D * s.D;
  const Real n2 = s.N * s.N;
  const Real p = d2 * n2;
  s.L = p / sum;
  WriteResult(io, 13, "Indukcnost [\xE6H]= ", 30, s.L, 6, 3, "======");
}

void CylinderTurns(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();
  io.SetStep(1);
  s.L = io.AskNumber(10, 5, "Zadej indukcnost [\xE6H]  : ");
  s.D = io.AskNumber(10, 6, "Zadej prumer civky [cm]: ");
  s.l = io.AskNumber(10, 7, "Zadej delku vinuti [cm]: ");

  io.SetStep(2);
  const Real a = k.lengthFactor * s.l;
  const Real b = k.diameterFactor * s.D;
  const Real sum = b + a;
  const Real q = sum * s.L;
  s.N = Sqrt(q) / s.D;
  WriteResult(io, 13, "Pocet zavitu = ", 28, s.N, 4, 1, "====");
}

void CylinderLength(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();
  io.SetStep(1);
  s.L = io.AskNumber(10, 5, "Zadej indukcnost [\xE6H]  : ");
  s.D = io.AskNumber(10, 6, "Zadej prumer civky [cm]: ");
  s.N = io.AskNumber(10, 7, "Zadej pocet zavitu     : ");

  io.SetStep(2);
  const Real a = k.lengthFactor * s.L;
  const Real b = (k.diameterFactor * s.D) * s.L;
  const Real d2 = s.D * s.D;
  const Real n2 = s.N * s.N;
  const Real p = d2 * n2;
  // Too few turns for L give a negative length; it is shown as it is.
  s.l = (p - b) / a;
  WriteResult(io, 13, "Delka vinuti [cm]= ", 32, s.l, 4, 2, "====");
}

}  // namespace coilcalc
