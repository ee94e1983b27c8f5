#include "printout/paper.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdint>

namespace printout {

std::optional<Paper> PaperNamed(std::string_view name) {
  auto same = [&](std::string_view want) {
    if (name.size() != want.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
      if ((name[i] | 0x20) != want[i]) return false;
    return true;
  };
  if (same("a4")) return kA4;
  if (same("letter")) return kLetter;
  return std::nullopt;
}

Paper LocalePaper() {
#ifdef _NL_PAPER_HEIGHT
  // Asked of a locale object, so the program's own locale stays as it is.
  const locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return kA4;
  const auto height = reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, loc));
  const auto width = reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc));
  freelocale(loc);
  return height == 279 && width == 216 ? kLetter : kA4;  // millimetres
#else
  return kA4;  // no paper in this system's locales
#endif
}

Layout LayoutFor(const Paper& paper) {
  const double height = paper.height - kTopMargin - kBottomMargin;
  Layout layout;
  layout.pageLength = static_cast<std::int32_t>(std::floor(height / kPointsPerInch * kUnitsPerInchY));
  return layout;
}

}  // namespace printout
