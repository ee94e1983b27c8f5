// Paper sizes for the rendered pages, and the printer layout on them.
#pragma once

#include <optional>
#include <string_view>

#include "printout/escp.h"

namespace printout {

struct Paper {
  const char* name;
  double width, height;  // PostScript points
};

inline constexpr Paper kA4{"a4", 595.2756, 841.8898};
inline constexpr Paper kLetter{"letter", 612.0, 792.0};

// The print area: 80 columns at 10 per inch (8 inches) in the middle of the
// sheet, half an inch free at the top and at the bottom.
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kTopMargin = 36.0, kBottomMargin = 36.0;
inline constexpr double kPrintWidth = 8 * kPointsPerInch;

// "a4" or "letter", in any case.
std::optional<Paper> PaperNamed(std::string_view name);
// The paper of the locale's LC_PAPER when it is letter, otherwise A4.
Paper LocalePaper();
// The page length the printer feeds on this paper: the print area's height.
Layout LayoutFor(const Paper& paper);

}  // namespace printout
