// The calculator's real number. Values are doubles restricted to a 40-bit
// significand and the range [2^-128, (2 - 2^-39) * 2^126]; every operation
// rounds its exact result once, to nearest with ties to even.
//
// Rounding a double result to 40 bits a second time would be wrong when the
// double lands exactly on a 40-bit halfway point although the exact result
// was slightly off it. So every operation computes the double nearest to the
// exact result together with the sign of what that double is off by (an
// exact error term: TwoSum, fma for products, quotients and roots), and the
// sign breaks the apparent tie.
//
// Range rule: the value is first rounded to 40 bits with an unbounded
// exponent; a rounded magnitude below 2^-128 then becomes 0, one above the
// largest value is error 205. Zero is always +0 (the type has no -0).

#include "coilcalc/real.h"

#include <cmath>

#include "coilcalc/number_token.h"

namespace coilcalc {

namespace {

constexpr int kSignificandBits = 40;
const double kMinReal = std::ldexp(1.0, -128);
const double kMaxReal = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);  // about 1.7e38

int SignOf(double x) { return (x > 0) - (x < 0); }

// Rounds `nearest` to 40 bits. `nearest` must be the double nearest to the
// exact result x, and `offSign` the sign of x - nearest. A 40-bit halfway
// point fits a double, so only when `nearest` sits exactly on one can x lie
// on the other side of it; everywhere else rounding `nearest` is rounding x.
double RoundTo40(double nearest, int offSign) {
  if (std::isnan(nearest)) throw RunError{207};
  if (std::isinf(nearest)) throw RunError{205};
  if (nearest == 0) return 0.0;
  const bool negative = nearest < 0;
  if (negative) offSign = -offSign;
  int exp2 = 0;
  const double fraction = std::frexp(std::fabs(nearest), &exp2);  // [0.5, 1)
  const double scaled = std::ldexp(fraction, kSignificandBits);   // exact
  double kept = std::floor(scaled);                               // 40 bits
  const double rest = scaled - kept;                              // exact
  bool up = rest > 0.5;
  if (rest == 0.5) {
    up = offSign > 0 || (offSign == 0 && std::fmod(kept, 2.0) != 0);
  }
  if (up) kept += 1;  // 2^40 at most, still exact
  const double magnitude = std::ldexp(kept, exp2 - kSignificandBits);
  if (magnitude > kMaxReal) throw RunError{205};
  if (magnitude < kMinReal) return 0.0;
  return negative ? -magnitude : magnitude;
}

}  // namespace

Real Real::FromDouble(double x) {
  Real r;
  r.v_ = RoundTo40(x, 0);
  return r;
}

Real Real::FromDecimal(std::string_view literal) {
  const std::optional<DecimalParts> parts = ParseDecimal(literal);
  if (!parts) throw RunError{106};
  const std::optional<double> value = RoundDecimal(*parts);
  if (!value) throw RunError{205};
  return FromDouble(*value);  // already on the type: exact
}

Real operator+(Real a, Real b) {
  // TwoSum: s + err is exactly a + b (no overflow or underflow is possible
  // for values of this range).
  const double s = a.v_ + b.v_;
  const double bv = s - a.v_;
  const double err = (a.v_ - (s - bv)) + (b.v_ - bv);
  Real r;
  r.v_ = RoundTo40(s, SignOf(err));
  return r;
}

Real operator-(Real a, Real b) { return a + (-b); }

Real operator*(Real a, Real b) {
  const double p = a.v_ * b.v_;
  const double err = std::fma(a.v_, b.v_, -p);  // exact: 80-bit product
  Real r;
  r.v_ = RoundTo40(p, SignOf(err));
  return r;
}

Real operator/(Real a, Real b) {
  if (b.v_ == 0) throw RunError{200};
  const double q = a.v_ / b.v_;
  // a - q*b, whose sign with b's tells on which side of q the true quotient is.
  const double rem = std::fma(-q, b.v_, a.v_);
  Real r;
  r.v_ = RoundTo40(q, SignOf(rem) * SignOf(b.v_));
  return r;
}

Real Sqrt(Real a) {
  const double x = a.ToDouble();
  if (x < 0) throw RunError{207};
  if (x == 0) return Real();
  const double s = std::sqrt(x);
  const double rem = std::fma(-s, s, x);  // sign of x - s^2 = sign of sqrt(x) - s
  return Real::FromDouble(RoundTo40(s, SignOf(rem)));
}

// Ln and Exp are computed in long double and that result is rounded once to
// 40 bits; the long double result itself is not correctly rounded, so these
// two may differ from the true value in the last bit.
namespace {
double RoundLong(long double x) {
  if (std::isnan(x)) throw RunError{207};
  if (std::fabs(x) > 2.0L * kMaxReal) throw RunError{205};
  const double nearest = static_cast<double>(x);
  const long double off = x - static_cast<long double>(nearest);  // exact
  return RoundTo40(nearest, (off > 0) - (off < 0));
}
}  // namespace

Real Ln(Real a) {
  const double x = a.ToDouble();
  if (x <= 0) throw RunError{207};
  return Real::FromDouble(RoundLong(std::log(static_cast<long double>(x))));
}

Real Exp(Real a) {
  return Real::FromDouble(RoundLong(std::exp(static_cast<long double>(a.ToDouble()))));
}

double MaxReal() { return kMaxReal; }
double MinReal() { return kMinReal; }

}  // namespace coilcalc
