// x87 extended precision, the 80-bit long double of x86-64, done with
// integers: a value is a 64-bit significand times a power of two, and every
// sum, difference, product and quotient is rounded once to 64 bits, half to
// even, as the x87 unit rounds them; a value stored as a double is rounded
// again, to 53 bits.
//
// vernier's alignment rule and the planner's window arithmetic are defined
// by those steps (alignment.h). On x86-64 they are taken with long double
// itself; a build without the 80-bit format (64-bit ARM, whose long double
// has 113 bits, or WebAssembly) takes them with this type instead, so that
// its tables are x86-64's to the byte. Extended names the one the build
// uses: long double, or with VERNIER_PORTABLE_DIVISION_ANGLE this type. The
// tests hold the two to each other on x86-64.
//
// Only what the rule and the planner need is here: finite values, in the
// range of a double's normal numbers wherever one is made or read back, and
// no infinity, NaN or signed zero (a zero result is +0, as x87 gives it when
// rounding to nearest).
#ifndef TABLE_X87_EXTENDED_H_
#define TABLE_X87_EXTENDED_H_

#include <bit>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <numbers>
#include <type_traits>
#include <utility>

namespace table {

namespace x87 {

// The bits of a double are read and made with __builtin_bit_cast, which is
// constexpr as std::bit_cast is, and which the web page's libc++ has too.
class SoftExtended {
 public:
  using u128 = unsigned __int128;

  constexpr SoftExtended() = default;
  // A double converts exactly, as a long double holds every double.
  constexpr SoftExtended(double x) {
    const auto bits = __builtin_bit_cast(uint64_t, x);
    negative_ = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biased != 0) fraction |= uint64_t{1} << 52;
    if (fraction == 0) {
      negative_ = false;
      return;
    }
    *this = rounded(negative_, fraction, (biased == 0 ? 1 : biased) - 1075, false);
  }
  // An integer up to 64 bits converts exactly; a wider one is rounded.
  template <std::integral Integer>
  constexpr SoftExtended(Integer i) {
    if constexpr (std::is_signed_v<Integer>) {
      const bool below = i < 0;
      const auto magnitude =
          below ? u128{0} - static_cast<u128>(static_cast<__int128>(i)) : static_cast<u128>(i);
      *this = rounded(below, magnitude, 0, false);
    } else {
      *this = rounded(false, static_cast<u128>(i), 0, false);
    }
  }
  constexpr SoftExtended(unsigned __int128 i) : SoftExtended(rounded(false, i, 0, false)) {}
  constexpr SoftExtended(__int128 i)
      : SoftExtended(rounded(i < 0, i < 0 ? u128{0} - static_cast<u128>(i) : static_cast<u128>(i),
                             0, false)) {}
  // A long double that holds a value of this type (one read back from it)
  // converts exactly; another is rounded to 64 bits.
  explicit SoftExtended(long double x) {
    if (x == 0) return;
    int e = 0;
    const long double f = std::frexp(std::fabs(x), &e);  // in [0.5, 1)
    // The top 64 bits, and whether any lie below them.
    const long double top = std::ldexp(f, 64);
    const auto whole = static_cast<uint64_t>(top);
    *this = rounded(x < 0, whole, e - 64, top != static_cast<long double>(whole));
  }

  // Stored as a double: rounded to 53 bits, half to even.
  explicit constexpr operator double() const {
    if (significand_ == 0) return 0.0;
    const SoftExtended r = rounded(negative_, significand_, exponent_, false, 53);
    // r's significand has 53 bits at its top: the double's, as an integer,
    // is its significand shifted down by 11.
    const int biased = r.exponent_ + 11 + 1075;
    const uint64_t fraction = r.significand_ >> 11;
    const uint64_t bits = (uint64_t{r.negative_} << 63) | (static_cast<uint64_t>(biased) << 52) |
                          (fraction & ((uint64_t{1} << 52) - 1));
    return __builtin_bit_cast(double, bits);
  }
  // Exactly, where long double has 64 bits or more.
  explicit operator long double() const {
    const long double magnitude = std::ldexp(static_cast<long double>(significand_), exponent_);
    return negative_ ? -magnitude : magnitude;
  }
  // Towards zero, as a conversion of long double to an integer; for a value
  // that fits.
  template <std::integral Integer>
  explicit constexpr operator Integer() const {
    const u128 whole = exponent_ >= 0    ? static_cast<u128>(significand_) << exponent_
                       : exponent_ > -64 ? static_cast<u128>(significand_ >> -exponent_)
                                         : 0;
    const auto value = static_cast<Integer>(whole);
    return negative_ ? static_cast<Integer>(0 - value) : value;
  }

  friend constexpr SoftExtended operator-(SoftExtended x) {
    if (x.significand_ != 0) x.negative_ = !x.negative_;
    return x;
  }
  friend constexpr SoftExtended operator+(SoftExtended x, SoftExtended y) { return sum(x, y); }
  friend constexpr SoftExtended operator-(SoftExtended x, SoftExtended y) { return sum(x, -y); }
  friend constexpr SoftExtended operator*(SoftExtended x, SoftExtended y) {
    return rounded(x.negative_ != y.negative_, static_cast<u128>(x.significand_) * y.significand_,
                   x.exponent_ + y.exponent_, false);
  }
  friend constexpr SoftExtended operator/(SoftExtended x, SoftExtended y) {
    if (x.significand_ == 0) return {};
    // 127 bits of dividend by 64 of divisor leaves 63 or 64 bits of
    // quotient; 32 more below them, and the remainder as sticky, decide the
    // rounding exactly.
    const u128 dividend = static_cast<u128>(x.significand_) << 63;
    const u128 high = dividend / y.significand_;
    const u128 rest = (dividend % y.significand_) << 32;
    const u128 quotient = (high << 32) | (rest / y.significand_);
    return rounded(x.negative_ != y.negative_, quotient, x.exponent_ - 95 - y.exponent_,
                   rest % y.significand_ != 0);
  }
  friend constexpr bool operator==(SoftExtended x, SoftExtended y) {
    return x.negative_ == y.negative_ && x.significand_ == y.significand_ &&
           (x.significand_ == 0 || x.exponent_ == y.exponent_);
  }
  friend constexpr std::strong_ordering operator<=>(SoftExtended x, SoftExtended y) {
    if (x.negative_ != y.negative_) {
      return x.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    const std::strong_ordering magnitude = compare_magnitudes(x, y);
    return x.negative_ ? 0 <=> magnitude : magnitude;
  }

  constexpr SoftExtended magnitude() const {
    SoftExtended x = *this;
    x.negative_ = false;
    return x;
  }
  // The greatest whole value not above this, and the least not below it.
  constexpr SoftExtended floor() const { return whole(negative_); }
  constexpr SoftExtended ceil() const { return whole(!negative_); }

 private:
  static constexpr int bit_length(u128 v) {
    const auto high = static_cast<uint64_t>(v >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<uint64_t>(v));
  }

  // The value (negative ? -1 : 1) * magnitude * 2^exponent, where sticky
  // says the exact value lies a little above magnitude, rounded to the
  // given number of bits, half to even.
  static constexpr SoftExtended rounded(bool negative, u128 magnitude, int exponent, bool sticky,
                                        int bits = 64) {
    SoftExtended r;
    if (magnitude == 0) return r;
    const int drop = bit_length(magnitude) - bits;
    if (drop > 0) {
      const u128 kept = magnitude >> drop;
      const u128 rest = magnitude & ((u128{1} << drop) - 1);
      const u128 half = u128{1} << (drop - 1);
      const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
      magnitude = kept + (up ? 1 : 0);
      exponent += drop;
      if (bit_length(magnitude) > bits) {  // rounded up to the next power of two
        magnitude >>= 1;
        exponent += 1;
      }
    }
    // Normalized: the significand's top bit is bit 63.
    const int shift = 64 - bit_length(magnitude);
    r.negative_ = negative;
    r.significand_ = static_cast<uint64_t>(magnitude) << shift;
    r.exponent_ = exponent - shift;
    return r;
  }

  static constexpr std::strong_ordering compare_magnitudes(SoftExtended x, SoftExtended y) {
    if (x.significand_ == 0 || y.significand_ == 0) {
      return (x.significand_ != 0) <=> (y.significand_ != 0);
    }
    if (x.exponent_ != y.exponent_) return x.exponent_ <=> y.exponent_;
    return x.significand_ <=> y.significand_;
  }

  // x + y, exact, then rounded: the larger operand's significand is placed
  // at bit 125, the smaller shifted to its scale, the bits shifted out kept
  // as sticky. Where they are shifted out the larger has 62 bits to spare,
  // so a difference keeps far more than 64.
  static constexpr SoftExtended sum(SoftExtended x, SoftExtended y) {
    if (compare_magnitudes(x, y) == std::strong_ordering::less) std::swap(x, y);
    if (y.significand_ == 0) return x;
    const int exponent = x.exponent_ - 62;
    const u128 large = static_cast<u128>(x.significand_) << 62;
    const int shift = exponent - y.exponent_;  // at most 62 + (x's exponent - y's) >= -62
    u128 small = 0;
    bool sticky = false;
    if (shift <= 0) {
      small = static_cast<u128>(y.significand_) << -shift;
    } else if (shift < 128) {
      small = static_cast<u128>(y.significand_) >> shift;
      sticky = (static_cast<u128>(y.significand_) & ((u128{1} << shift) - 1)) != 0;
    } else {
      sticky = true;
    }
    if (x.negative_ == y.negative_) return rounded(x.negative_, large + small, exponent, sticky);
    // The exact difference lies between large - small - 1 and large - small.
    return rounded(x.negative_, large - small - (sticky ? 1 : 0), exponent, sticky);
  }

  // Cut to a whole value towards zero, then one away from zero when a
  // fraction was cut and away is the way asked.
  constexpr SoftExtended whole(bool away_from_zero) const {
    if (significand_ == 0 || exponent_ >= 0) return *this;
    const bool below_one = exponent_ <= -64;
    const uint64_t kept = below_one ? 0 : significand_ >> -exponent_;
    const bool fraction = below_one || (significand_ & ((uint64_t{1} << -exponent_) - 1)) != 0;
    const u128 magnitude = static_cast<u128>(kept) + (fraction && away_from_zero ? 1 : 0);
    return rounded(negative_, magnitude, 0, false);
  }

  bool negative_ = false;
  uint64_t significand_ = 0;  // 0, or with its top bit set
  int exponent_ = 0;
};

}  // namespace x87

// The type the build takes the rule's steps in.
#ifdef VERNIER_PORTABLE_DIVISION_ANGLE
using Extended = x87::SoftExtended;
#else
using Extended = long double;
#endif

// fabs, floor and ceil in either type.
inline long double extended_abs(long double x) {
  return std::fabs(x);
}
inline long double extended_floor(long double x) {
  return std::floor(x);
}
inline long double extended_ceil(long double x) {
  return std::ceil(x);
}
constexpr x87::SoftExtended extended_abs(x87::SoftExtended x) {
  return x.magnitude();
}
constexpr x87::SoftExtended extended_floor(x87::SoftExtended x) {
  return x.floor();
}
constexpr x87::SoftExtended extended_ceil(x87::SoftExtended x) {
  return x.ceil();
}

// pi rounded to 64 bits, as std::numbers::pi_v<long double> is on x86-64.
template <typename Real = Extended>
constexpr Real extended_pi() {
  if constexpr (std::is_same_v<Real, long double>) {
    return std::numbers::pi_v<long double>;
  } else {
    return Real(uint64_t{0xc90fdaa22168c235}) * Real(0x1p-62);
  }
}

// n / d rounded once: the literal of a decimal fraction, as 1e-9L is
// 1 / 10^9 rounded once.
template <typename Real = Extended>
constexpr Real extended_ratio(uint64_t n, uint64_t d) {
  return static_cast<Real>(n) / static_cast<Real>(d);
}

}  // namespace table

#endif  // TABLE_X87_EXTENDED_H_
