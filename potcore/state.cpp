#include "potcore/state.h"

#include <cfloat>
#include <cmath>

namespace potcore {

double RoundMilli(double x) {
  const double scaled = x * 1e6;
  if (std::isfinite(scaled)) return std::floor(scaled + 0.5) / 1000;
  // Only an inductance near the top of the double range gets here; at that
  // size the rounding is a no-op, and the result is held at the largest
  // finite value rather than becoming infinite.
  const double milli = x * 1000;
  if (std::isfinite(milli)) return milli;
  return std::copysign(DBL_MAX, x);
}

}  // namespace potcore
