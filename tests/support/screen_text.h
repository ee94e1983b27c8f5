// A row of the cell model as the tests compare it: its bytes without the
// trailing blanks.
#pragma once

#include <string>

#include "console/screen.h"

namespace screen_text {

inline std::string Trimmed(const console::ScreenModel& m, int row) {
  std::string s(m.RowBytes(row));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

}  // namespace screen_text
