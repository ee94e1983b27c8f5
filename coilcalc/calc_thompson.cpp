// The LC resonance formula solved for frequency, capacitance or inductance.
#include "coilcalc/calculators.h"

namespace coilcalc {

namespace {

// The constants of this calculator, each rounded once from its decimal text.
struct Constants {
  // 10^6 / (4 pi^2) for uH, pF and MHz, rounded as the calculator has always
  // used it.
  Real thompson = Real::FromDecimal("25330");
};

}  // namespace

void ThompsonFrequency(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();
  io.SetStep(1);
  s.L = io.AskNumber(10, 5, "Zadej indukcnost [\xE6H] : ");
  s.C = io.AskNumber(10, 6, "Zadej kapacitu [pF]    : ");

  io.SetStep(2);
  // Divided by each factor in turn, never by their product.
  s.f = Sqrt((k.thompson / s.L) / s.C);
  WriteResult(io, 13, "Kmitocet [MHz]= ", 26, s.f, 9, 6, "=========");
}

void ThompsonCapacitance(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();
  io.SetStep(1);
  s.L = io.AskNumber(10, 5, "Zadej indukcnost [\xE6H] : ");
  s.f = io.AskNumber(10, 6, "Zadej kmitcet [MHz]   : ");

  io.SetStep(2);
  // The square first, so an overflowing frequency fails before L is used.
  const Real f2 = s.f * s.f;
  s.C = (k.thompson / s.L) / f2;
  WriteResult(io, 13, "Kapacita [pF]= ", 26, s.C, 7, 1, "=======");
}

void ThompsonInductance(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();
  io.SetStep(1);
  s.C = io.AskNumber(10, 5, "Zadej kapacitu [pF]  : ");
  s.f = io.AskNumber(10, 6, "Zadej kmitocet [MHz] : ");

  io.SetStep(2);
  const Real f2 = s.f * s.f;
  s.L = (k.thompson / s.C) / f2;
  WriteResult(io, 13, "Indukcnost [\xE6H]= ", 30, s.L, 6, 3, "======");
}

}  // namespace coilcalc
