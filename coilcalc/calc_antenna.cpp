// Base capacitance and inductance that match a short mobile antenna to its
// coaxial cable.
#include "coilcalc/calculators.h"

namespace coilcalc {

namespace {

// The constants of this calculator, each rounded once from its decimal text.
struct Constants {
  Real twoPi = Real::FromDecimal("6.28318530718");
  Real thousand = Real::FromDecimal("1000");
  Real giga = Real::FromDecimal("1000000000");
};

}  // namespace

void AntennaMatching(ScreenIo& io, CoilcalcState& s) {
  const Constants& k = BuiltOnce<Constants>();

  io.SetStep(1);
  s.f = io.AskNumber(10, 5, "Zadej kmitocet [MHz]: ");
  s.R = io.AskNumber(10, 6, "Zadej vstup.odpor anteny [Ohm]: ");
  s.Z = io.AskNumber(10, 7, "Zadej impedanci koaxu [Ohm]: ");

  // Capacitance [pF]: its root fails first when R is above Z.
  io.SetStep(2);
  Real w = k.twoPi * s.f;
  w = w * k.thousand;
  w = w * s.R;
  w = w * s.Z;
  Real root = (s.Z - s.R) * s.R;
  root = Sqrt(root);
  root = root * k.giga;
  s.C = root / w;

  // Inductance [uH], computed afresh rather than from the terms above.
  io.SetStep(3);
  Real v = k.twoPi * s.f;
  v = v * k.thousand;
  const Real rootL = Sqrt((s.Z - s.R) * s.R);
  s.L = (rootL / v) * k.thousand;

  io.SetStep(4);
  WriteResult(io, 13, "Patni kapacita anteny [pF]   = ", 41, s.C, 4, 1, "=====");
  WriteResult(io, 15, "Patni indukcnost anteny [uH] = ", 41, s.L, 3, 2, "====");
}

}  // namespace coilcalc
