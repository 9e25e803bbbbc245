// x87's hex text of a double: see x87_hex_text.h.
#include "console/x87_hex_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace console {

namespace {

// Builds the hex text with integer arithmetic, so the result does not depend on the build's own
// long double. The conversion is parsed into flags, width and precision; the magnitude is split
// into a leading digit, fraction digits and exponent, rounded; then sign, prefix, digits and
// padding are joined. No state outlives a call.
constexpr int FRACTION_DIGITS = 15;  // the 60 bits below the leading digit

struct HexConversion {
  bool left = false, plus = false, blank = false, alternate = false, zeros = false;
  int width = 0;
  int precision = -1;  // none
  bool upper = false;
};

// Advances i past the digits. Finding none succeeds with 0, so "%.La" means precision 0, not the
// -1 of an absent one.
bool read_number(const std::string& s, size_t* i, int* value) {
  *value = 0;
  while (*i < s.size() && s[*i] >= '0' && s[*i] <= '9') {
    // Tested before multiplying, so the value never passes 1000009 and int cannot overflow.
    if (*value > 100000) return false;
    *value = *value * 10 + (s[*i] - '0');
    ++*i;
  }
  return true;
}

bool parse_hex_conversion(const std::string& s, HexConversion* c) {
  if (s.empty() || s[0] != '%') return false;
  size_t i = 1;
  // strchr also finds the terminating NUL, hence the separate test for a NUL inside s.
  for (; i < s.size() && std::strchr("-+ #0", s[i]) != nullptr && s[i] != '\0'; ++i) {
    c->left = c->left || s[i] == '-';
    c->plus = c->plus || s[i] == '+';
    c->blank = c->blank || s[i] == ' ';
    c->alternate = c->alternate || s[i] == '#';
    c->zeros = c->zeros || s[i] == '0';
  }
  if (!read_number(s, &i, &c->width)) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (!read_number(s, &i, &c->precision)) return false;
  }
  // Exactly two characters must remain, which refuses trailing text and any other size letter.
  if (i + 2 != s.size() || s[i] != 'L' || (s[i + 1] != 'a' && s[i + 1] != 'A')) return false;
  c->upper = s[i + 1] == 'A';
  return true;
}

// The leading digit, the fraction's digits and the binary exponent, rounded
// to the precision half to even as the C library rounds them.
struct HexDigits {
  unsigned leading;
  std::string fraction;
  int exponent;
};

// Needs a finite, nonzero magnitude. For 1.0, frexp gives 0.5 and e = 1, the significand is 2^63,
// and the result is digit 8 with exponent -3.
HexDigits hex_digits(double magnitude, int precision, bool upper) {
  int e = 0;
  const double f = std::frexp(magnitude, &e);  // magnitude = f * 2^e, f in [0.5, 1)
  const auto significand = static_cast<uint64_t>(std::ldexp(f, 64));
  HexDigits d{static_cast<unsigned>(significand >> 60), {}, e - 4};
  uint64_t fraction = significand & ((uint64_t{1} << 60) - 1);
  int digits = FRACTION_DIGITS;
  if (precision >= 0 && precision < FRACTION_DIGITS) {
    const int dropped = 4 * (FRACTION_DIGITS - precision);
    const uint64_t rest = fraction & ((uint64_t{1} << dropped) - 1);
    const uint64_t half = uint64_t{1} << (dropped - 1);
    fraction >>= dropped;
    // At precision 0 the leading digit is the last one kept, so its parity settles a tie: 1.1875
    // is 9.5 in leading digits and rounds to a.
    const bool odd = precision > 0 ? (fraction & 1) != 0 : (d.leading & 1) != 0;
    if (rest > half || (rest == half && odd)) {
      ++fraction;
      if (fraction >> (4 * precision) != 0) {  // carried into the leading digit
        fraction = 0;
        // A leading f rounds up to 16, rewritten as 1 with four more in the exponent: 1.99 at
        // precision 0 gives 0x1p+1.
        if (++d.leading == 16) {
          d.leading = 1;
          d.exponent += 4;
        }
      }
    }
    digits = precision;
  }
  const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  for (int i = digits - 1; i >= 0; --i) d.fraction += hex[(fraction >> (4 * i)) & 0xf];
  if (precision < 0) {
    while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
  } else if (precision > FRACTION_DIGITS) {
    d.fraction.append(static_cast<size_t>(precision - FRACTION_DIGITS), '0');
  }
  return d;
}

}  // namespace

bool x87_hex_text(const std::string& conversion, double x, std::string* text) {
  HexConversion c;
  // text is left untouched on every false return.
  if (!std::isfinite(x) || x == 0 || !parse_hex_conversion(conversion, &c)) return false;
  const HexDigits d = hex_digits(std::fabs(x), c.precision, c.upper);
  const std::string sign = std::signbit(x) ? "-" : c.plus ? "+" : c.blank ? " " : "";
  const std::string prefix = c.upper ? "0X" : "0x";
  std::string body(1, (c.upper ? "0123456789ABCDEF" : "0123456789abcdef")[d.leading]);
  if (!d.fraction.empty() || c.alternate) body += '.';
  body += d.fraction;
  body += c.upper ? 'P' : 'p';
  body += d.exponent < 0 ? '-' : '+';
  body += std::to_string(std::abs(d.exponent));
  const size_t length = sign.size() + prefix.size() + body.size();
  const auto width = static_cast<size_t>(c.width);
  // Compared first because the unsigned subtraction would wrap.
  const size_t pad = width > length ? width - length : 0;
  // Tested before zeros, so '-' overrides '0'. Zeros go after the prefix: "%010La" of 1.0 gives
  // 0x00008p-3.
  if (c.left) {
    *text = sign + prefix + body + std::string(pad, ' ');
  } else if (c.zeros) {
    *text = sign + prefix + std::string(pad, '0') + body;
  } else {
    *text = std::string(pad, ' ') + sign + prefix + body;
  }
  return true;
}

}  // namespace console
