// Number tokens: the form check and the exact decimal-to-real rounding.
// The decimal value is converted with exact integer arithmetic, so a token
// of 64 digits rounds as correctly as a short one, and a decimal lying
// exactly on a 40-bit halfway point rounds to even.

#include "coilcalc/number_token.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace coilcalc {

namespace {

constexpr long kExponentLimit = 63;
constexpr long kExponentSaturation = 1'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Just enough of an unsigned big integer for one exact division.
class BigUint {
 public:
  explicit BigUint(std::uint32_t v = 0) {
    if (v != 0) limbs_.push_back(v);
  }

  void MulAdd(std::uint32_t mul, std::uint32_t add) {
    std::uint64_t carry = add;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t t = static_cast<std::uint64_t>(limb) * mul + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  BigUint Shifted(int bits) const {
    BigUint r;
    if (limbs_.empty()) return r;
    const int whole = bits / 32;
    const int part = bits % 32;
    r.limbs_.assign(static_cast<std::size_t>(whole), 0);
    std::uint32_t carry = 0;
    for (std::uint32_t limb : limbs_) {
      r.limbs_.push_back(part == 0 ? limb : (limb << part) | carry);
      carry = part == 0 ? 0 : limb >> (32 - part);
    }
    if (carry != 0) r.limbs_.push_back(carry);
    return r;
  }

  int BitLength() const {
    if (limbs_.empty()) return 0;
    int bits = static_cast<int>(limbs_.size() - 1) * 32;
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  bool IsZero() const { return limbs_.empty(); }

  friend bool operator>=(const BigUint& a, const BigUint& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() > b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] > b.limbs_[i];
    }
    return true;
  }

  // *this -= b, for b <= *this.
  void Subtract(const BigUint& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t t = static_cast<std::int64_t>(limbs_[i]) - borrow -
                       (i < b.limbs_.size() ? static_cast<std::int64_t>(b.limbs_[i]) : 0);
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(t);
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

 private:
  std::vector<std::uint32_t> limbs_;  // least significant first
};

BigUint PowerOfTen(long n) {
  BigUint r(1);
  for (long i = 0; i < n; ++i) r.MulAdd(10, 0);
  return r;
}

}  // namespace

std::optional<DecimalParts> ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  DecimalParts parts;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    parts.negative = text[i] == '-';
    ++i;
  }
  std::string mantissa;  // integer and fraction digits together
  long integerDigits = 0;
  while (i < n && IsDigit(text[i])) {
    mantissa += text[i++];
    ++integerDigits;
  }
  bool point = false;
  if (i < n && text[i] == '.') {
    point = true;
    ++i;
    while (i < n && IsDigit(text[i])) mantissa += text[i++];
  }
  if (integerDigits == 0 && !point) return std::nullopt;  // no mantissa at all

  long exponentPart = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    if (i == n || !IsDigit(text[i])) return std::nullopt;
    while (i < n && IsDigit(text[i])) {
      // Saturates: any such exponent is far outside every limit anyway.
      if (exponentPart < kExponentSaturation) exponentPart = exponentPart * 10 + (text[i] - '0');
      ++i;
    }
    if (negativeExponent) exponentPart = -exponentPart;
  }
  if (i != n) return std::nullopt;

  const std::size_t first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) {
    parts.negative = false;
    parts.exponent = exponentPart;
    return parts;
  }
  const std::size_t last = mantissa.find_last_not_of('0');
  parts.digits = mantissa.substr(first, last - first + 1);
  parts.exponent = integerDigits - 1 - static_cast<long>(first) + exponentPart;
  return parts;
}

std::optional<double> RoundDecimal(const DecimalParts& parts) {
  if (parts.digits.empty()) return 0.0;
  // Outside these the outcome is plain without arithmetic: 1e39 exceeds the
  // largest real, and below 1e-40 nothing can round up to the smallest.
  if (parts.exponent > 39) return std::nullopt;
  if (parts.exponent < -40) return 0.0;

  // value = digits * 10^scale = num / den exactly.
  const long scale = parts.exponent - static_cast<long>(parts.digits.size()) + 1;
  BigUint num;
  for (char d : parts.digits) num.MulAdd(10, static_cast<std::uint32_t>(d - '0'));
  BigUint den(1);
  if (scale > 0) {
    for (long k = 0; k < scale; ++k) num.MulAdd(10, 0);
  } else {
    den = PowerOfTen(-scale);
  }

  // Scale by 2^shift so that the integer quotient has 42 or 43 bits: two or
  // three bits below the 40 kept, plus the remainder as the sticky part.
  const int shift = 42 - (num.BitLength() - den.BitLength());
  if (shift >= 0) {
    num = num.Shifted(shift);
  } else {
    den = den.Shifted(-shift);
  }
  std::uint64_t quotient = 0;
  for (int j = num.BitLength() - den.BitLength(); j >= 0; --j) {
    const BigUint part = den.Shifted(j);
    if (num >= part) {
      num.Subtract(part);
      quotient |= std::uint64_t{1} << j;
    }
  }
  const bool sticky = !num.IsZero();

  int drop = 0;
  while ((quotient >> drop) >= (std::uint64_t{1} << 40)) ++drop;
  std::uint64_t kept = quotient >> drop;
  const std::uint64_t rest = quotient & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;

  const double magnitude = std::ldexp(static_cast<double>(kept), drop - shift);
  if (magnitude > MaxReal()) return std::nullopt;
  if (magnitude < MinReal()) return 0.0;
  return parts.negative ? -magnitude : magnitude;
}

std::optional<Real> ConvertNumberToken(std::string_view token) {
  const std::optional<DecimalParts> parts = ParseDecimal(token);
  if (!parts) return std::nullopt;
  if (parts->exponent < -kExponentLimit || parts->exponent > kExponentLimit) return std::nullopt;
  const std::optional<double> value = RoundDecimal(*parts);
  if (!value) return std::nullopt;
  return Real::FromDouble(*value);  // already on the type: exact
}

Real NumberTokenValue(std::string_view token) {
  const std::optional<Real> value = ConvertNumberToken(token);
  if (!value) throw RunError{106};
  return *value;
}

}  // namespace coilcalc
