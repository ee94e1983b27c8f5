// The design state: every program-wide variable of the designer. A fresh
// PotcoreState is the state at start and after Restart.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace potcore {

struct CoreSlot {
  double D = 0;        // mm, first figure of the size
  double H = 0;        // mm, second figure
  double AL = 0;       // nH per turn squared
  double ALPlus = 0;   // %
  double ALMinus = 0;  // %
  double TuneMin = 0;  // %
  double TuneMax = 0;  // %
  std::string Gap;     // " ano  " or "  ne  "
  std::string Maker;   // 9 characters
};

struct PotcoreState {
  std::array<CoreSlot, 11> CoreCatalogue{};  // slot 0: the own core's gap flag

  std::int16_t CoreType = 0;  // 1-10 catalogue row, 0 own core
  double CoreD = 0, CoreH = 0;
  double AL = 0;
  double ALPlus = 0, ALMinus = 0;    // % on entry, fractions after the dialog
  double TuneMin = 0, TuneMax = 0;   // likewise
  std::string Maker;
  std::string GapText;
  double Lreq = 0;    // H
  double Leads = 0;   // 1, 2 or 3
  double Tuning = 0;  // 1 with slug, 2 without
  double Turns = 0;   // a design exists while above 0
  std::string DashLine;
  double Pi = 0;
  int SizeChoice = 0;  // own-core size key 1-4

  // Results of the winding calculation.
  double TuningSpread = 0;  // k
  double Lbase = 0;         // H
  double Lnom = 0;          // H
  double LtunedMin = 0, LtunedMid = 0, LtunedMax = 0;  // H
  double DiaCalc = 0;       // mm
  double TurnLength = 0;    // cm
  double WireDia = 0;       // mm
  double WireLength = 0;    // m
  double Rwinding = 0;      // ohm
};

// floor(x * 1e6 + 0.5) / 1000: henry to millihenry, three decimals.
double RoundMilli(double x);

}  // namespace potcore
