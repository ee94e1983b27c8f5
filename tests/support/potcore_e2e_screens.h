// How the potcore end-to-end suites recognise its screens in the emulator.
#pragma once

#include "support/vterm_harness.h"

namespace potcore_e2e {

inline constexpr const char* kBin = COIL_POTCORE_BIN;

inline bool TitleShown(const vtharness::Terminal& t) {
  return t.Text(10, 27, 13) == "K A R V E L O" && t.Text(25, 51, 11) == " Konec = 4 ";
}

// The catalogue with its first question.
inline bool CoreQuestion(const vtharness::Terminal& t) {
  return t.Text(21, 20, 37) == "Zvolte z tabulky TYP jadra <1-10>  ? ";
}

}  // namespace potcore_e2e
