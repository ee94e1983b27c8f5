/*
 * Matches paper names and turns a paper's height into the printer's page length.
 */
#include "printout/paper.h"

#include <cmath>
#include <cstdint>

namespace printout {

std::optional<Paper> PaperNamed(std::string_view name) {
  auto same = [&](std::string_view want) {
    if (name.size() != want.size()) return false;
    // Setting bit 0x20 lowers an ASCII letter and leaves the digit 4 unchanged.
    for (std::size_t i = 0; i < name.size(); ++i)
      if ((name[i] | 0x20) != want[i]) return false;
    return true;
  };
  if (same("a4")) return kA4;
  if (same("letter")) return kLetter;
  return std::nullopt;
}

Layout LayoutFor(const Paper& paper) {
  const double height = paper.height - kTopMargin - kBottomMargin;
  Layout layout;
  // Rounded down to stay inside the print area: A4 gives 769.8898 * 3 = 2309 units.
  layout.pageLength =
      static_cast<std::int32_t>(std::floor(height / kPointsPerInch * kUnitsPerInchY));
  return layout;
}

}  // namespace printout
