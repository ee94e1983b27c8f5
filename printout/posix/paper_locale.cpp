// The locale's paper size, from its LC_PAPER part where the C library has it.
#include <langinfo.h>
#include <locale.h>

#include <cstdint>

#include "printout/paper.h"

namespace printout {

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

}  // namespace printout
