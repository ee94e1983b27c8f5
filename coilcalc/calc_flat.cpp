// Flat spiral coil etched on copper-clad board: Wheeler's flat-spiral formula
// in centimetres with rounded constants, L = r^2 N^2 / (20 r + 28 c), r = D / 2.
#include "coilcalc/calculators.h"

namespace coilcalc {

namespace {

// The constants of this calculator, each rounded once from its decimal text.
struct Constants {
  Real two = Real::FromDecimal("2");
  Real radiusFactor = Real::FromDecimal("20");
  Real widthFactor = Real::FromDecimal("28");
};

// The mean radius is not kept; every use divides afresh.
Real Radius(const CoilcalcState& s) { return s.D / BuiltOnce<Constants>().two; }

}  // namespace

void FlatInductance(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();
  io.SetStep(1);
  s.D = io.AskNumber(10, 5, "Zadej stredni prumer civky  [cm]: ");
  s.c = io.AskNumber(10, 6, "Zadej sirku plocheho vinuti [cm]: ");
  s.N = io.AskNumber(10, 7, "Zadej pocet zavitu              : ");

  io.SetStep(2);
  const Real a = k.widthFactor * s.c;
  const Real b = Radius(s) * k.radiusFactor;
  const Real sum = b + a;
  const Real n2 = s.N * s.N;
  const Real r2 = Radius(s) * Radius(s);
  const Real p = n2 * r2;
  s.L = p / sum;
  WriteResult(io, 13, "Indukcnost [\xE6H] = ", 29, s.L, 9, 7, "=========");
}

void FlatTurns(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();
  io.SetStep(1);
  s.L = io.AskNumber(10, 5, "Zadej indukcnost civky [\xE6H]:      ");
  s.D = io.AskNumber(10, 6, "Zadej stredni prumer civky [cm]:  ");
  s.c = io.AskNumber(10, 7, "Zadej sirku plocheho vinuti [cm]: ");

  io.SetStep(2);
  const Real q = Radius(s) * Radius(s);
  const Real a = k.widthFactor * s.c;
  const Real b = Radius(s) * k.radiusFactor;
  const Real sum = b + a;
  s.N = Sqrt((sum * s.L) / q);
  WriteResult(io, 13, "Pocet zavitu = ", 26, s.N, 3, 1, "===");
}

void FlatWidth(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();
  io.SetStep(1);
  s.L = io.AskNumber(10, 5, "Zadej indukcnost civky [\xE6H]:      ");
  s.D = io.AskNumber(10, 6, "Zadej stredni prumer civky [cm]:  ");
  s.N = io.AskNumber(10, 7, "Zadej pocet zavitu                ");

  io.SetStep(2);
  const Real b = Radius(s) * k.radiusFactor;
  const Real n2 = s.N * s.N;
  const Real r2 = Radius(s) * Radius(s);
  const Real p = n2 * r2;
  // Too few turns for L give a zero or negative width; it is shown as it is.
  s.c = ((p / s.L) - b) / k.widthFactor;
  WriteResult(io, 13, "Sirka plochy vinuti [cm] = ", 38, s.c, 4, 2, "====");
}

}  // namespace coilcalc
