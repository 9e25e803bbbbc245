// The answer line in bounded memory: see answer_line.h.
#include "console/answer_line.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "console/console_io.h"
#include "console/format_class.h"

namespace console {

namespace {

// A string target keeps at most this much of the line.
constexpr size_t TEXT_KEPT = STRING_TARGET_SIZE - 1;
// How far past the end of a number the scanner may look: sscanf reads "1e+"
// before it finds that no exponent follows, "infinity" is eight letters.
constexpr uint64_t SCAN_LOOKAHEAD = 16;
// An integer scan keeps 21 digits: more than any 64-bit magnitude has, so a
// longer number stays too large for every type.
constexpr size_t INTEGER_DIGITS = 21;
// The exponents are counted up to this magnitude and no further. The place
// of the point moves at most four bits a character, so it would take 2^59
// characters (decades of reading) to come near this; a written exponent
// beyond it outweighs any place of the point a line can reach.
constexpr int64_t EXPONENT_COUNT_LIMIT = int64_t{1} << 61;
// The exponent of the rewritten number is written within this. A mantissa
// from 0.1 (or 1/16) with an exponent this large overflows every real type,
// and with one this small underflows it, so a larger one could not change the
// value.
constexpr int64_t EXPONENT_TEXT_LIMIT = 100000;

bool is_decimal_digit(char c) {
  return c >= '0' && c <= '9';
}

int hex_digit_value(char c) {
  if (is_decimal_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int64_t counted(int64_t value) {
  return std::clamp(value, -EXPONENT_COUNT_LIMIT, EXPONENT_COUNT_LIMIT);
}

}  // namespace

void AnswerText::take(std::string_view piece) {
  for (const char c : piece) {
    if (ended_) return;
    if (c == '\0') {
      ended_ = true;
      return;
    }
    if (scan_ == AnswerScan::TEXT) {
      if (kept_.size() < TEXT_KEPT) kept_.push_back(c);
      continue;
    }
    // Both scanners skip every leading blank, however many.
    if (in_blanks_ && std::isspace(static_cast<unsigned char>(c))) continue;
    in_blanks_ = false;
    if (kept_.size() < ANSWER_VERBATIM_SIZE) kept_.push_back(c);
    take_number_character(c);
    ++length_;
  }
}

void AnswerText::take_number_character(char c) {
  const bool real = scan_ == AnswerScan::REAL;
  switch (state_) {
    case State::SIGN:
      if (c == '+' || c == '-') {
        negative_ = c == '-';
        state_ = State::FIRST;
        return;
      }
      [[fallthrough]];
    case State::FIRST:
      state_ = State::WHOLE;
      if (real && c == '0') {
        mantissa_digit(c, false);
        state_ = State::AFTER_ZERO;
        return;
      }
      break;
    case State::AFTER_ZERO:
      state_ = State::WHOLE;
      if (c == 'x' || c == 'X') {
        // "0x" begins a hexadecimal mantissa; its 0 is no digit of it.
        hex_ = true;
        mantissa_has_digit_ = false;
        return;
      }
      break;
    default:
      break;
  }
  const bool is_digit = hex_ ? hex_digit_value(c) >= 0 : is_decimal_digit(c);
  const bool is_exponent_mark =
      real && mantissa_has_digit_ && (hex_ ? c == 'p' || c == 'P' : c == 'e' || c == 'E');
  switch (state_) {
    case State::WHOLE:
    case State::FRACTION:
      if (is_digit) {
        mantissa_digit(c, state_ == State::FRACTION);
        return;
      }
      if (real && state_ == State::WHOLE && c == '.') {
        state_ = State::FRACTION;
        return;
      }
      if (is_exponent_mark) {
        state_ = State::EXPONENT_MARK;
        return;
      }
      break;
    case State::EXPONENT_MARK:
      if (c == '+' || c == '-') {
        exponent_negative_ = c == '-';
        state_ = State::EXPONENT_SIGN;
        return;
      }
      [[fallthrough]];
    case State::EXPONENT_SIGN:
    case State::EXPONENT_DIGITS:
      if (is_decimal_digit(c)) {
        exponent_digit(c);
        state_ = State::EXPONENT_DIGITS;
        return;
      }
      break;
    default:
      return;  // DONE
  }
  state_ = State::DONE;
  number_end_ = length_;
}

void AnswerText::mantissa_digit(char c, bool in_fraction) {
  const int value = hex_ ? hex_digit_value(c) : c - '0';
  const int64_t step = hex_ ? 4 : 1;
  mantissa_has_digit_ = true;
  if (digits_.empty() && value == 0) {
    // A leading zero: before the point it changes nothing, after it the
    // value is a place smaller.
    if (in_fraction) point_exponent_ = counted(point_exponent_ - step);
    return;
  }
  if (!in_fraction) point_exponent_ = counted(point_exponent_ + step);
  size_t limit = hex_ ? ANSWER_HEX_DIGITS : ANSWER_DECIMAL_DIGITS;
  if (scan_ == AnswerScan::INTEGER) limit = INTEGER_DIGITS;
  if (digits_.size() < limit) {
    digits_.push_back(c);
  } else if (value != 0) {
    sticky_ = true;
  }
}

void AnswerText::exponent_digit(char c) {
  exponent_has_digit_ = true;
  const int64_t digit = c - '0';
  exponent_ = exponent_ > (EXPONENT_COUNT_LIMIT - digit) / 10 ? EXPONENT_COUNT_LIMIT
                                                              : exponent_ * 10 + digit;
}

std::string AnswerText::text() const {
  if (scan_ == AnswerScan::TEXT) return kept_;
  // The scanner looks no further than a few characters past the number, so
  // when those are kept the kept characters read as the whole line does.
  if (length_ <= ANSWER_VERBATIM_SIZE) return kept_;
  if (state_ == State::DONE && number_end_ + SCAN_LOOKAHEAD <= ANSWER_VERBATIM_SIZE) return kept_;
  return rewritten_number();
}

// Only a number of more than ANSWER_VERBATIM_SIZE - SCAN_LOOKAHEAD
// characters gets here, so it has a mantissa of digits (and, for a real, a
// well-formed exponent or none); what scanners do with stray short texts
// such as "0x" or "1e+" never reaches this.
std::string AnswerText::rewritten_number() const {
  std::string text = negative_ ? "-" : "";
  if (digits_.empty()) return text + "0";
  if (scan_ == AnswerScan::INTEGER) return text + digits_;
  int64_t exponent = point_exponent_;
  if (exponent_has_digit_) exponent += exponent_negative_ ? -exponent_ : exponent_;
  text += hex_ ? "0x0." : "0.";
  text += digits_;
  // A rounding boundary lies on a digit within the kept ones, so any
  // nonzero digit past them rounds as a 1 just past them does.
  if (sticky_) text += '1';
  text += hex_ ? 'p' : 'e';
  text += std::to_string(std::clamp(exponent, -EXPONENT_TEXT_LIMIT, EXPONENT_TEXT_LIMIT));
  return text;
}

std::string read_answer(AnswerScan scan) {
  AnswerText answer(scan);
  con_read_line([&answer](std::string_view piece) { answer.take(piece); });
  return answer.text();
}

}  // namespace console
