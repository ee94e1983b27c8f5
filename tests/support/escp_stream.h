// Printer byte streams as the printout tests write them.
#pragma once

#include <initializer_list>
#include <string>

namespace escp_stream {

// The bytes given by their codes, NUL included.
inline std::string S(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

inline const std::string kEsc = "\x1b";
// The tab stops the report sets (ESC D 8 40 58 NUL).
inline const std::string kReportTabs = S({27, 'D', 8, 40, 58, 0});

}  // namespace escp_stream
