#include "potcore/results.h"

#include <cfloat>
#include <cmath>
#include <string_view>

#include "potcore/program.h"

namespace potcore {

namespace {

constexpr std::string_view kValueMask = "#####.###";
constexpr std::string_view kTurnsMask = "#####.#";
constexpr int kValueCol = 43;
constexpr int kUnitCol = 63;

double Finite(double x) { return std::isfinite(x) ? x : std::copysign(DBL_MAX, x); }

// Length and resistance are shown to three decimals, halves going up.
double Round3(double x) {
  const double scaled = 1000 * x;
  return std::isfinite(scaled) ? std::floor(scaled + 0.5) / 1000 : x;
}

void Header(console::Console& con, const PotcoreState& s, std::string_view title,
            int dashFg, int titleBg) {
  con.SetColour(dashFg);
  con.PrintSpaces(3);
  con.PrintItem(s.DashLine);
  con.SetColour(15, titleBg);
  con.PrintItem(title);
  con.SetColour(dashFg, 0);
  con.PrintItem(s.DashLine);
  con.SetColour(console::Console::kKeep, 0);
  con.NewLine();
}

void SectionHeader(console::Console& con, const PotcoreState& s, std::string_view title) {
  Header(con, s, title, 15, 12);
}

void Label(console::Console& con, std::string_view text) {
  con.SetColour(11);
  con.PrintSpaces(10);
  con.PrintItem(text);
}

void Unit(console::Console& con, std::string_view unit) {
  con.SetColour(10);
  con.TabTo(kUnitCol);
  con.PrintItem(unit);
  con.NewLine();
}

// The value row of the inductance sections and of the winding parameters:
// the blanks up to the value in the label's colour.
void ValueRow(console::Console& con, std::string_view label, std::string_view mask,
              double value, std::string_view unit) {
  Label(con, label);
  con.TabTo(kValueCol);
  con.SetColour(14);
  con.PrintItem(console::FormatUsing(mask, value));
  Unit(con, unit);
}

// The rows for the slug's end positions, whose blanks are already yellow.
void TunedRow(console::Console& con, std::string_view label, double henry) {
  Label(con, label);
  con.SetColour(14);
  con.TabTo(kValueCol);
  con.PrintItem(console::FormatUsing(kValueMask, RoundMilli(henry)));
  Unit(con, "[mH]");
}

}  // namespace

void ShowResults(console::Console& con, const PotcoreState& s) {
  Where where(con, loc::kShowResults);
  const bool slug = s.Tuning == 1;
  con.ClearScreen();
  Header(con, s, "    V Y S L E D K Y    ", 13, 13);
  con.NewLine();
  if (!slug) con.NewLine();

  Label(con, "Hrncove jadro ");
  con.PrintItem(s.GapText);
  con.SetColour(14);
  con.TabTo(46);
  con.PrintItem(s.CoreD);
  con.PrintItem("x");
  con.PrintItem(s.CoreH);
  if (s.CoreType > 0) {
    con.SetColour(10);
    con.TabTo(62);
    con.PrintItem(s.Maker);
  }
  con.NewLine();

  Label(con, "AL faktor");
  con.SetColour(14);
  con.TabTo(46);
  con.PrintItem(s.AL);
  con.NewLine();

  Label(con, "Tolerance AL");
  con.SetColour(14);
  con.TabTo(45);
  con.PrintItem("+");
  con.PrintItem(Finite(100 * s.ALPlus));
  con.PrintItem(" -");
  con.PrintItem(Finite(100 * s.ALMinus));
  Unit(con, "[%]");

  if (slug) {
    SectionHeader(con, s, "  L s dolad. jaderkem  ");
    con.NewLine();
    ValueRow(con, "L-stredni", kValueMask, RoundMilli(s.LtunedMid), "[mH]");
    TunedRow(con, "L-min  (dol.jad. v min.)", s.LtunedMin);
    TunedRow(con, "L-max  (dol.jad. v max.)", s.LtunedMax);
  }
  con.NewLine();

  SectionHeader(con, s, " L  bez dolad. jaderka ");
  con.NewLine();
  ValueRow(con, "L jmenovita", kValueMask, RoundMilli(s.Lnom), "[mH]");
  ValueRow(con, "L s toleranci AL+", kValueMask, RoundMilli(Finite((1 + s.ALPlus) * s.Lnom)),
           "[mH]");
  ValueRow(con, "L s toleranci AL-", kValueMask, RoundMilli(Finite((1 - s.ALMinus) * s.Lnom)),
           "[mH]");
  con.NewLine();

  SectionHeader(con, s, "    Parametry vinuti   ");
  con.NewLine();
  ValueRow(con, "Pocet zavitu", kTurnsMask, s.Turns, "zavitu");
  ValueRow(con, "Prumer dratu  (CuT)", kValueMask, s.WireDia, "[mm]");
  ValueRow(con, "Delka dratu   (+20cm)", kValueMask, Round3(s.WireLength), "[m]");
  ValueRow(con, "Odpor vinuti", kValueMask, Round3(s.Rwinding), "[ohm]");
}

}  // namespace potcore
