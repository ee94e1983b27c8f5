// The fixed sequence of the calculator's 23 screens and how keys move
// between them.
#pragma once

namespace coilcalc {

namespace screen {
enum Id : int {
  MainMenu = 1,
  ConductorInductance,
  ThompsonMenu,
  ThompsonFrequency,
  ThompsonCapacitance,
  ThompsonInductance,
  CylinderMenu,
  CylinderInductance,
  CylinderTurns,
  CylinderLength,
  VhfMenu,
  VhfLongMenu,
  VhfInductanceLong,
  VhfTurnsLong,
  VhfShortMenu,
  VhfInductanceShort,
  VhfTurnsShort,
  FlatMenu,
  FlatInductance,
  FlatTurns,
  FlatWidth,
  AntennaMatching,
  ProgramEnd,
};
constexpr int kCount = ProgramEnd;
}  // namespace screen

// The screen that `key` (as ReadKey returned it) leads to from `from`: the
// listed lower-case key's target, otherwise the next screen in order.
int NextScreen(int from, int key);

}  // namespace coilcalc
