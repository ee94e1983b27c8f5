// The number token conversion of the calculator's number input: the form
// check, the exponent limit and the value against an exact rational
// reference rounded once to 40 bits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "coilcalc/number_token.h"
#include "reference.h"

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The accepted form, written out once more from its description: sign,
// digits [ "." digits ] or "." digits (either run may be empty, not both
// missing the point), then [ ("E" | "e") [sign] digit+ ], nothing else.
struct Form {
  bool negative = false;
  std::string mantissa;  // all mantissa digits, point removed
  long pointAfter = 0;   // how many of them stand before the point
  bool expNegative = false;
  std::string expDigits;
};

std::optional<Form> ReadForm(std::string_view t) {
  Form f;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) f.negative = t[i++] == '-';
  const std::size_t intStart = i;
  while (i < t.size() && Digit(t[i])) f.mantissa += t[i++];
  f.pointAfter = static_cast<long>(i - intStart);
  bool point = false;
  if (i < t.size() && t[i] == '.') {
    point = true;
    ++i;
    while (i < t.size() && Digit(t[i])) f.mantissa += t[i++];
  }
  if (f.mantissa.empty() && !point) return std::nullopt;  // no digit and no point
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) f.expNegative = t[i++] == '-';
    while (i < t.size() && Digit(t[i])) f.expDigits += t[i++];
    if (f.expDigits.empty()) return std::nullopt;
  }
  if (i != t.size()) return std::nullopt;
  return f;
}

// The exponent as a big integer (it may have any number of digits).
mpz_class ExponentOf(const Form& f) {
  mpz_class e = 0;
  if (!f.expDigits.empty()) e = mpz_class(f.expDigits, 10);
  return f.expNegative ? mpz_class(-e) : e;
}

// nullopt: cannot be read; otherwise the value.
std::optional<double> Reference(std::string_view token) {
  const std::optional<Form> f = ReadForm(token);
  if (!f) return std::nullopt;
  const mpz_class e = ExponentOf(*f);
  const std::size_t first = f->mantissa.find_first_not_of('0');
  if (first == std::string::npos) {
    // Zero: its exponent part itself must lie in the limit.
    if (e < -63 || e > 63) return std::nullopt;
    return 0.0;
  }
  // Power of ten of the first significant digit.
  const mpz_class lead = e + (f->pointAfter - 1 - static_cast<long>(first));
  if (lead < -63 || lead > 63) return std::nullopt;
  const mpz_class digits(f->mantissa, 10);
  const long scale = e.get_si() + f->pointAfter - static_cast<long>(f->mantissa.size());
  const fuzzref::Rounded40 r = fuzzref::Round40(mpq_class(digits) * fuzzref::Pow10q(scale));
  if (r.overflow) return std::nullopt;
  return f->negative ? -r.value : r.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view token(reinterpret_cast<const char*>(data), size);
  std::optional<coilcalc::Real> got;
  got = coilcalc::ConvertNumberToken(token);
  std::optional<double> want = Reference(token);
  if (want && *want == 0) want = 0.0;  // zero reads as +0, whatever its sign
  if (got.has_value() != want.has_value())
    fuzzref::Disagree(fuzzref::Show(token) + (got ? " was read" : " was refused"));
  if (got) {
    const double g = got->ToDouble();
    if (g != *want || std::signbit(g) != std::signbit(*want)) {
      char buf[128];
      std::snprintf(buf, sizeof buf, ": got %a, exact %a", g, *want);
      fuzzref::Disagree(fuzzref::Show(token) + buf);
    }
  }
  // The throwing form agrees with the optional one.
  try {
    const coilcalc::Real r = coilcalc::NumberTokenValue(token);
    if (!got || r.ToDouble() != got->ToDouble()) fuzzref::Disagree(fuzzref::Show(token) + ": value forms differ");
  } catch (const coilcalc::RunError& e) {
    if (got || e.code != 106) fuzzref::Disagree(fuzzref::Show(token) + ": error forms differ");
  }
  return 0;
}
