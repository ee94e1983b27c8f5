// The calculator's real type: every operation against the exact rational
// result rounded once to 40 bits (and its range rules and error codes).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "coilcalc/real.h"
#include "reference.h"

using coilcalc::Real;
using coilcalc::RunError;

namespace {

// Any value of the type: a 40-bit significand with its top bit set and an
// exponent over the whole range, or one of the values at the edges.
Real PickReal(FuzzedDataProvider& in) {
  const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
  const bool negative = (kind & 0x80) != 0;
  double v = 0;
  switch (kind & 0x0F) {
    case 0: v = 0; break;
    case 1: v = fuzzref::MinReal40(); break;
    case 2: v = fuzzref::MaxReal40(); break;
    case 3: v = 1; break;
    default: {
      const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
      const std::uint64_t significand = (bits & ((std::uint64_t{1} << 39) - 1)) | (std::uint64_t{1} << 39);
      // Exponents near the middle are the common case; the edges matter too.
      const int exp = (kind & 0x40) ? in.ConsumeIntegralInRange<int>(-128 - 39, 127 - 39)
                                    : in.ConsumeIntegralInRange<int>(-20 - 39, 20 - 39);
      v = std::ldexp(static_cast<double>(significand), exp);
      if (v > fuzzref::MaxReal40()) v = fuzzref::MaxReal40();
      if (v < fuzzref::MinReal40()) v = fuzzref::MinReal40();
    }
  }
  return Real::FromDouble(negative ? -v : v);  // exact: v is on the type
}

std::string Show(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a (%.17g)", x, x);
  return buf;
}

// What an operation gave: a value or an error code.
struct Outcome {
  int error = 0;
  double value = 0;
};

template <typename Op>
Outcome Run(Op op) {
  Outcome o;
  try {
    o.value = op().ToDouble();
  } catch (const RunError& e) {
    o.error = e.code;
  }
  return o;
}

Outcome FromReference(const fuzzref::Rounded40& r) {
  Outcome o;
  if (r.overflow) o.error = 205;
  o.value = r.value;
  return o;
}

void Check(const char* op, double a, double b, const Outcome& got, const Outcome& want) {
  // The type has no -0: a zero result must be +0 like the reference's.
  const bool same = got.error == want.error &&
                    (got.error != 0 || (got.value == want.value &&
                                        std::signbit(got.value) == std::signbit(want.value)));
  if (!same)
    fuzzref::Disagree(std::string(op) + " of " + Show(a) + " and " + Show(b) + ": got " +
                      (got.error ? "error " + std::to_string(got.error) : Show(got.value)) +
                      ", exact " +
                      (want.error ? "error " + std::to_string(want.error) : Show(want.value)));
}

// The square root rounded to 40 bits from an integer square root: no tie
// is possible (the square of a 41-bit midpoint has too many bits).
Outcome SqrtReference(double x) {
  Outcome o;
  if (x < 0) {
    o.error = 207;
    return o;
  }
  if (x == 0) return o;
  int e2 = 0;
  const double f = std::frexp(x, &e2);
  // x = m * 2^e with m a 53-bit integer; make the exponent even and the
  // integer big enough for a root of far more than 40 bits.
  mpz_class m(std::ldexp(f, 53));
  long e = e2 - 53;
  long shift = 100;
  if ((e - shift) % 2 != 0) ++shift;
  m <<= static_cast<mp_bitcnt_t>(shift);
  e -= shift;
  mpz_class root, rem;
  mpz_sqrtrem(root.get_mpz_t(), rem.get_mpz_t(), m.get_mpz_t());
  // sqrt(x) = (root + something in [0, 1)) * 2^(e/2); the fraction never
  // reaches the 40-bit rounding point by itself, and rem > 0 breaks ties.
  mpq_class value(root);
  if (rem > 0) value += mpq_class(1, 4);
  return FromReference(fuzzref::Round40(value * fuzzref::Pow2q(e / 2)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const Real a = PickReal(in);
  const Real b = PickReal(in);
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  const mpq_class qx = fuzzref::Exact(x);
  const mpq_class qy = fuzzref::Exact(y);

  Check("+", x, y, Run([&] { return a + b; }), FromReference(fuzzref::Round40(qx + qy)));
  Check("-", x, y, Run([&] { return a - b; }), FromReference(fuzzref::Round40(qx - qy)));
  Check("*", x, y, Run([&] { return a * b; }), FromReference(fuzzref::Round40(qx * qy)));
  Outcome quotient;
  if (y == 0)
    quotient.error = 200;
  else
    quotient = FromReference(fuzzref::Round40(qx / qy));
  Check("/", x, y, Run([&] { return a / b; }), quotient);
  Check("sqrt", x, 0, Run([&] { return coilcalc::Sqrt(a); }), SqrtReference(x));

  // Ln and Exp go through long double and may be off in the last bit: they
  // are checked to be within one unit of the 40-bit result, with the right
  // errors.
  const Outcome ln = Run([&] { return coilcalc::Ln(a); });
  if (x <= 0) {
    if (ln.error != 207) fuzzref::Disagree("ln of " + Show(x) + " gave no error 207");
  } else if (ln.error != 0 || std::fabs(ln.value - std::log(x)) > std::ldexp(std::fabs(std::log(x)), -38) + 1e-300) {
    fuzzref::Disagree("ln of " + Show(x) + " gave " + Show(ln.value));
  }
  const double ex = std::exp(y);
  const Outcome exp = Run([&] { return coilcalc::Exp(b); });
  if (ex > fuzzref::MaxReal40() * (1 + std::ldexp(1.0, -39))) {
    if (exp.error != 205) fuzzref::Disagree("exp of " + Show(y) + " gave no error 205");
  } else if (ex < fuzzref::MinReal40() * (1 - std::ldexp(1.0, -39))) {
    if (exp.error != 0 || exp.value != 0) fuzzref::Disagree("exp of " + Show(y) + " not 0");
  } else if (exp.error == 0 && std::fabs(exp.value - ex) > std::ldexp(ex, -38) &&
             !(exp.value == 0 && ex < fuzzref::MinReal40() * (1 + std::ldexp(1.0, -38)))) {
    fuzzref::Disagree("exp of " + Show(y) + " gave " + Show(exp.value));
  }
  return 0;
}
