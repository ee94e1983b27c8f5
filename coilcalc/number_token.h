// Reading a typed number token as a calculator real.
//
// Accepted form (the whole token): an optional "+" or "-"; then digits,
// optionally followed by "." and more digits (maybe none), or "." followed
// by digits (maybe none); then optionally "E" or "e", an optional sign and
// one or more digits. So ".", "+." and "-." all read as 0.
//
// Decimal exponent: the power of ten of the first significant digit once the
// "E" part is applied (the exponent in normalised scientific form: "1e3",
// "1000" and "0.001e6" all have 3, "0.000001e-5" has -11) must lie in
// -63..63. For a zero mantissa there is no such digit and the "E" part
// itself must lie in -63..63 ("0e63" reads 0, "0e64" does not).
//
// Value: the exact decimal value is rounded once to the real type (40-bit
// significand, nearest, ties to even), however many digits it has. A
// rounded value above the largest real cannot be read; a nonzero value that
// rounds below the smallest positive real reads as 0, as every result below
// the range does (which is also why the exponent limit reaches down to -63).
// Zero is read as +0, whatever its sign.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "coilcalc/real.h"

namespace coilcalc {

// Longest token that the number input takes from the line buffer.
inline constexpr std::size_t kMaxNumberTokenLength = 64;

// Characters above the blank form tokens; all others separate them.
constexpr bool IsNumberTokenChar(char c) { return static_cast<unsigned char>(c) > ' '; }

// The value of a whole token, or nullopt when it cannot be read (error 106):
// wrong form, decimal exponent outside -63..63, or above the real range.
std::optional<Real> ConvertNumberToken(std::string_view token);

// The same, but stops with RunError{106} when the token cannot be read.
Real NumberTokenValue(std::string_view token);

// The parts of a number of the accepted form, before any limit is applied.
struct DecimalParts {
  bool negative = false;
  std::string digits;  // significant digits, the first nonzero; empty for 0
  long exponent = 0;   // power of ten of the first digit (for 0: the E part)
};

// Splits text of the accepted form; nullopt when it has another form.
std::optional<DecimalParts> ParseDecimal(std::string_view text);

// The value rounded once to the real type (an exact double of it): below the
// range 0, nullopt above it.
std::optional<double> RoundDecimal(const DecimalParts& parts);

}  // namespace coilcalc
