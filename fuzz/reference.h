// Exact references for the fuzz targets, in rational arithmetic (GMP), so
// that they share no code and no rounding trick with what they check.
#pragma once

#include <gmpxx.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace fuzzref {

// Stops the run with a message; libFuzzer then saves the input.
[[noreturn]] inline void Disagree(const std::string& what) {
  std::fprintf(stderr, "DISAGREEMENT: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline mpz_class Pow2(long n) {
  mpz_class r = 1;
  mpz_mul_2exp(r.get_mpz_t(), r.get_mpz_t(), static_cast<mp_bitcnt_t>(n));
  return r;
}

inline mpz_class Pow10(unsigned long n) {
  mpz_class r;
  mpz_ui_pow_ui(r.get_mpz_t(), 10, n);
  return r;
}

// 2^e as a rational, for any sign of e.
inline mpq_class Pow2q(long e) {
  if (e >= 0) return mpq_class(Pow2(e));
  mpq_class q(mpz_class(1), Pow2(-e));
  q.canonicalize();
  return q;
}

inline mpq_class Pow10q(long e) {
  if (e >= 0) return mpq_class(Pow10(static_cast<unsigned long>(e)));
  mpq_class q(mpz_class(1), Pow10(static_cast<unsigned long>(-e)));
  q.canonicalize();
  return q;
}

// The exact value of a finite double.
inline mpq_class Exact(double x) {
  mpq_class q;
  mpq_set_d(q.get_mpq_t(), x);  // exact for finite doubles
  return q;
}

inline mpz_class Floor(const mpq_class& q) {
  mpz_class r;
  mpz_fdiv_q(r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
  return r;
}

// floor(log2 a) for a > 0.
inline long FloorLog2(const mpq_class& a) {
  long k = static_cast<long>(mpz_sizeinbase(a.get_num_mpz_t(), 2)) -
           static_cast<long>(mpz_sizeinbase(a.get_den_mpz_t(), 2));
  while (a < Pow2q(k)) --k;
  while (a >= Pow2q(k + 1)) ++k;
  return k;
}

// floor(log10 a) for a > 0.
inline long FloorLog10(const mpq_class& a) {
  const double approx = (static_cast<double>(mpz_sizeinbase(a.get_num_mpz_t(), 2)) -
                         static_cast<double>(mpz_sizeinbase(a.get_den_mpz_t(), 2))) *
                        0.30102999566398;
  long k = static_cast<long>(std::floor(approx));
  while (a < Pow10q(k)) --k;
  while (a >= Pow10q(k + 1)) ++k;
  return k;
}

// The calculator's real: 40 significant bits, the exact value rounded once
// to nearest with ties to even at an unbounded exponent; then a magnitude
// below 2^-128 is 0 and one above (2 - 2^-39) * 2^126 does not exist.
struct Rounded40 {
  bool overflow = false;
  double value = 0;
};

inline double MaxReal40() { return std::ldexp(2.0 - std::ldexp(1.0, -39), 126); }
inline double MinReal40() { return std::ldexp(1.0, -128); }

inline Rounded40 Round40(const mpq_class& x) {
  Rounded40 r;
  if (x == 0) return r;
  const bool negative = x < 0;
  const mpq_class a = negative ? mpq_class(-x) : x;
  const long e = FloorLog2(a) - 39;  // 2^39 <= a / 2^e < 2^40
  const mpq_class scaled = a / Pow2q(e);
  mpz_class kept = Floor(scaled);
  const mpq_class rest = scaled - mpq_class(kept);
  const mpq_class half(1, 2);
  if (rest > half || (rest == half && mpz_odd_p(kept.get_mpz_t()))) kept += 1;
  const mpq_class magnitude = mpq_class(kept) * Pow2q(e);
  if (magnitude > Exact(MaxReal40())) {
    r.overflow = true;
    return r;
  }
  if (magnitude < Exact(MinReal40())) return r;  // below the range: 0
  const double m = std::ldexp(kept.get_d(), static_cast<int>(e));  // exact
  r.value = negative ? -m : m;
  return r;
}

// Decimal digits of a rounded nonnegative value n * 10^-decimals: the
// integer part ("" when 0) and exactly `decimals` fraction digits.
struct FixedDigits {
  std::string integer;
  std::string fraction;
};

inline FixedDigits Split(const mpz_class& n, unsigned long decimals) {
  std::string s = n.get_str();
  if (s.size() <= decimals) s.insert(0, decimals + 1 - s.size(), '0');
  FixedDigits d;
  d.integer = s.substr(0, s.size() - decimals);
  d.fraction = s.substr(s.size() - decimals);
  if (d.integer == "0") d.integer.clear();
  return d;
}

// Half up on the magnitude at the unit 10^unitExp: floor(a / unit + 1/2).
inline mpz_class RoundHalfUp(const mpq_class& a, long unitExp) {
  return Floor(a / Pow10q(unitExp) + mpq_class(1, 2));
}

// A byte string for a disagreement message: printable ASCII as it is,
// anything else as \xNN, in double quotes.
inline std::string Show(std::string_view bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    char buf[8];
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      s += static_cast<char>(c);
    } else {
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      s += buf;
    }
  }
  return "\"" + s + "\"";
}

}  // namespace fuzzref
