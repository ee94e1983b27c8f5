// The winding calculation: turns, inductances, wire, length and resistance,
// and the screens that turn a design away.
#pragma once

#include <optional>

#include "console/console.h"
#include "console/statement_io.h"
#include "potcore/program.h"
#include "potcore/state.h"

namespace potcore {

// Wire formula of one core size: DiaCalc = a * Turns^-b (mm), and the mean
// length of one turn (cm). The decimals are single-precision values widened
// to double, as the formulas were fitted with them.
struct WindingRow {
  double CoreD;
  double CoreDH;  // CoreD * CoreH
  double a;
  double b;
  double TurnLength;
};

// The row of the core size, recognised by CoreD and CoreD * CoreH (exact);
// nothing for a size without a wire formula.
std::optional<WindingRow> WindingConstants(double CoreD, double CoreH);

// The first series value (from 0.9 down) not greater than DiaCalc; 0.04 when
// none is.
double SelectWire(double DiaCalc);

enum class WindingCheck {
  Ok,
  TooFewTurns,  // the rounded turn count is 0 or below
  TooThin,      // DiaCalc below 0.04 mm: the core is too small
  TooThick,     // DiaCalc 1 mm or more
};

// The range the wire series covers: 0.04 mm passes, 1 mm does not.
WindingCheck RangeTest(double DiaCalc);

// Steps up to the range test: Lbase, Turns, Lnom and the tuned inductances,
// DiaCalc. Every value it stores is finite.
WindingCheck ComputeWinding(PotcoreState& s);
// The steps after it: WireDia from DiaCalc, GapText, WireLength, Rwinding,
// and the figures both the results screen and the report show.
void CompleteWinding(PotcoreState& s);

// The whole calculation with its refusal screens; ends in the results
// screen or in a restart.
Next CalculateWinding(console::StatementIo& io, PotcoreState& s);

}  // namespace potcore
