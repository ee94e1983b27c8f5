// The calculator's real number: a 40-bit significand, range about 2.9e-39
// to 1.7e38. Every operation rounds to it; failures are run-time errors.
#pragma once

#include <compare>
#include <string_view>

namespace coilcalc {

// A run-time error of the calculator (106, 200, 205, 207); the program's
// top level turns it into the error stop.
struct RunError {
  int code;
};

class Real {
 public:
  constexpr Real() = default;
  // A decimal constant, rounded once to the type (to nearest, ties to even).
  static Real FromDecimal(std::string_view literal);
  // Rounds a double to the type: below the range gives 0, above it error 205.
  static Real FromDouble(double x);
  // The exact value (every Real is a double exactly).
  constexpr double ToDouble() const { return v_; }

  friend Real operator+(Real a, Real b);
  friend Real operator-(Real a, Real b);
  friend Real operator*(Real a, Real b);
  friend Real operator/(Real a, Real b);  // divisor 0: error 200
  friend Real operator-(Real a) {
    Real r;
    r.v_ = -a.v_;
    return r;
  }
  friend constexpr bool operator==(Real a, Real b) { return a.v_ == b.v_; }
  friend constexpr auto operator<=>(Real a, Real b) { return a.v_ <=> b.v_; }

 private:
  double v_ = 0;
};

Real Sqrt(Real a);  // negative: error 207
Real Ln(Real a);    // 0 or negative: error 207
Real Exp(Real a);   // above the range: error 205

// A table of constants, built on first use (so that no constant is converted
// from its decimal text before the conversion's own statics exist) and kept.
template <typename Table>
const Table& BuiltOnce() {
  static const Table table;
  return table;
}

// Largest value of the type, and the smallest positive one.
double MaxReal();
double MinReal();

}  // namespace coilcalc
