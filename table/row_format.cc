// Row formatting: see row_format.h.
//
// Every field of a table row has a fixed width for the table's own numbers,
// so each is filled from a constant of blanks and its digits written from the
// right, two at a time; no text is moved once written and no library call is
// made for a row.
#include "table/row_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace table {

namespace {

using U128 = unsigned __int128;

// Fourteen blanks, then fourteen apostrophes. The fourteen bytes from offset
// n are blanks up to and including column 13 - n and apostrophes after it:
// the label column of a label of n characters besides its letter, with the
// letter still to be put in and the digits to overwrite the last apostrophes.
constexpr char BLANKS_THEN_APOSTROPHES[] = "              ''''''''''''''";
static_assert(sizeof BLANKS_THEN_APOSTROPHES == 2 * LABEL_COLUMN_WIDTH + 1);
constexpr const char* BLANKS = BLANKS_THEN_APOSTROPHES;

// The digit arithmetic below is written for this layout.
static_assert(ANGLE_DECIMALS == 4 && ANGLE_WIDTH == 10 && DIVISION_WIDTH == 8);
static_assert(COLUMN_GAP.size() == 2);

constexpr uint64_t DIVISIONS_IN_WIDTH = 100000000;  // 10^8: eight digits at most
constexpr uint64_t DEGREES_IN_WIDTH = 100000;       // five digits, the point and four decimals

// "00" to "99", so that one division by 100 gives two digits.
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
      text[static_cast<size_t>(2 * i) + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs DIGIT_PAIRS;

void put_pair(char* out, uint64_t v) {
  memcpy(out, DIGIT_PAIRS.text + 2 * v, 2);
}

// Writes the digits of v so that they end just before end; returns where
// they begin.
char* digits_before(char* end, uint64_t v) {
  while (v >= 100) {
    end -= 2;
    put_pair(end, v % 100);
    v /= 100;
  }
  if (v >= 10) {
    end -= 2;
    put_pair(end, v);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

size_t digit_count(uint64_t v) {
  size_t count = 1;
  while (v >= 10) {
    v /= 10;
    ++count;
  }
  return count;
}

// v in decimal, right-aligned in width columns or written whole when it has
// more digits; returns the length.
size_t right_aligned(char* out, uint64_t v, size_t width) {
  const size_t count = digit_count(v);
  const size_t length = count < width ? width : count;
  memset(out, ' ', length - count);
  digits_before(out + length, v);
  return length;
}

size_t format_division(char* out, uint64_t division) {
  if (division >= DIVISIONS_IN_WIDTH) return right_aligned(out, division, DIVISION_WIDTH);
  memcpy(out, BLANKS, DIVISION_WIDTH);
  digits_before(out + DIVISION_WIDTH, division);
  return DIVISION_WIDTH;
}

// angle * 10^4 rounded to an integer as printf rounds: to nearest, ties to
// even, from the exact binary value angle = mantissa * 2^-shift. With
// 0 <= angle < 1e10, shift is at least 19 and the result fits 64 bits.
//
// Below 2^-11 degree (zero and the subnormals included) the shifted-out
// fraction needs 128 bits; no table angle but those of the first divisions
// of the largest N is that small, so that case is kept out of the row loop.
[[gnu::noinline]] uint64_t ten_thousandths_of_tiny(uint64_t mantissa, int shift) {
  if (shift >= 127) return 0;  // below 2^-70: far below half a unit of the last decimal
  const U128 scaled = static_cast<U128>(mantissa) * 10000;
  auto units = static_cast<uint64_t>(scaled >> shift);
  const U128 remainder = scaled & ((U128{1} << shift) - 1);
  const U128 half = U128{1} << (shift - 1);
  if (remainder > half || (remainder == half && (units & 1) != 0)) ++units;
  return units;
}

[[gnu::always_inline]] inline uint64_t ten_thousandths(double angle) {
  uint64_t bits;
  memcpy(&bits, &angle, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52);  // the sign bit is 0 here
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0) return ten_thousandths_of_tiny(mantissa, 1074);  // zero or subnormal
  mantissa |= uint64_t{1} << 52;
  const int shift = 1075 - biased;
  if (shift >= 64) return ten_thousandths_of_tiny(mantissa, shift);
  const U128 scaled = static_cast<U128>(mantissa) * 10000;
  auto units = static_cast<uint64_t>(scaled >> shift);
  const uint64_t remainder = static_cast<uint64_t>(scaled) & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  if (remainder > half || (remainder == half && (units & 1) != 0)) ++units;
  return units;
}

[[gnu::always_inline]] inline size_t angle_text(char* out, double angle) {
  // Angles of the table lie in [0, 360]; anything else goes to printf, whose
  // text of any double fits ANGLE_TEXT_CAPACITY.
  if (std::signbit(angle) || !(angle < 1e10)) {
    return static_cast<size_t>(snprintf(out, ANGLE_TEXT_CAPACITY, "%10.4f", angle));
  }
  const uint64_t units = ten_thousandths(angle);
  const uint64_t degrees = units / 10000;
  const uint64_t decimals = units % 10000;
  size_t length = ANGLE_WIDTH;
  if (degrees < DEGREES_IN_WIDTH) {
    memcpy(out, BLANKS, ANGLE_WIDTH);
    digits_before(out + ANGLE_WIDTH - 5, degrees);
  } else {
    length = right_aligned(out, degrees, 0) + 5;
  }
  out[length - 5] = '.';
  put_pair(out + length - 4, decimals / 100);
  put_pair(out + length - 2, decimals % 100);
  return length;
}

// The label of letter-plate hole j and number-plate hole k in its column.
size_t format_label(char* out, uint64_t j, uint64_t k) {
  const uint64_t apostrophes = j / LABEL_CYCLE;
  const char letter = LABEL_ALPHABET[j % LABEL_CYCLE];
  const uint64_t number = k + 1;
  const size_t digits = digit_count(number);
  if (apostrophes + digits < LABEL_COLUMN_WIDTH) {
    const size_t after_letter = static_cast<size_t>(apostrophes) + digits;
    memcpy(out, BLANKS_THEN_APOSTROPHES + after_letter, LABEL_COLUMN_WIDTH);
    out[LABEL_COLUMN_WIDTH - 1 - after_letter] = letter;
    digits_before(out + LABEL_COLUMN_WIDTH, number);
    return LABEL_COLUMN_WIDTH;
  }
  // Longer than the column: written whole.
  const size_t length = 1 + static_cast<size_t>(apostrophes) + digits;
  out[0] = letter;
  memset(out + 1, '\'', static_cast<size_t>(apostrophes));
  digits_before(out + length, number);
  return length;
}

// Most of the work of a row.
[[gnu::always_inline]] inline size_t row_start_text(char* out, uint64_t division, double angle) {
  size_t length = format_division(out, division);
  memcpy(out + length, COLUMN_GAP.data(), COLUMN_GAP.size());
  length += COLUMN_GAP.size();
  length += angle_text(out + length, angle);
  memcpy(out + length, COLUMN_GAP.data(), COLUMN_GAP.size());
  return length + COLUMN_GAP.size();
}

}  // namespace

size_t format_row(char* out, uint64_t division, double angle, uint64_t j, uint64_t k) {
  size_t length = row_start_text(out, division, angle);
  length += format_label(out + length, j, k);
  out[length] = '\n';
  return length + 1;
}

size_t format_angle(char* out, double angle) {
  return angle_text(out, angle);
}

}  // namespace table
