// The calculator's program-wide quantities, all 0 at start.
#pragma once

#include "coilcalc/real.h"

namespace coilcalc {

struct CoilcalcState {
  // Shared: inductance [uH], capacitance [pF], frequency [MHz].
  Real L, C, f;
  // Straight conductor over ground foil [mm], terms and result [uH].
  Real d, lcon, h, L1, L2, Lcond;
  // Antenna matching: input resistance and cable impedance [ohm].
  Real R, Z;
  // Coils: diameter, length (cylinder cm, VHF mm), turns.
  Real D, l, N;
  // Small VHF coil: ratios and shape coefficient.
  Real x, y, k;
  // Flat coil: winding width [cm].
  Real c;
};

}  // namespace coilcalc
