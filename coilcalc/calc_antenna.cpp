// Base capacitance and inductance that match a short mobile antenna to its
// coaxial cable.
#include "coilcalc/calculators.h"

namespace coilcalc {

void AntennaMatching(ScreenIo& io, CoilcalcState& s) {
  static const Real kTwoPi = Real::FromDecimal("6.28318530718");
  static const Real kThousand = Real::FromDecimal("1000");
  static const Real kGiga = Real::FromDecimal("1000000000");

  io.SetStep(1);
  s.f = io.AskNumber(10, 5, "Zadej kmitocet [MHz]: ");
  s.R = io.AskNumber(10, 6, "Zadej vstup.odpor anteny [Ohm]: ");
  s.Z = io.AskNumber(10, 7, "Zadej impedanci koaxu [Ohm]: ");

  // Capacitance [pF]: its root fails first when R is above Z.
  io.SetStep(2);
  Real w = kTwoPi * s.f;
  w = w * kThousand;
  w = w * s.R;
  w = w * s.Z;
  Real root = (s.Z - s.R) * s.R;
  root = Sqrt(root);
  root = root * kGiga;
  s.C = root / w;

  // Inductance [uH], computed afresh rather than from the terms above.
  io.SetStep(3);
  Real v = kTwoPi * s.f;
  v = v * kThousand;
  const Real rootL = Sqrt((s.Z - s.R) * s.R);
  s.L = (rootL / v) * kThousand;

  io.SetStep(4);
  WriteResult(io, 13, "Patni kapacita anteny [pF]   = ", 41, s.C, 4, 1, "=====");
  WriteResult(io, 15, "Patni indukcnost anteny [uH] = ", 41, s.L, 3, 2, "====");
}

}  // namespace coilcalc
