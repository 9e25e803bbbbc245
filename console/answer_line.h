// The answer line of a prompt, read whole in memory that does not grow with
// it.
//
// vin reads one line, however long, and takes the value it begins with. A
// line may be megabytes long, or endless (standard input from /dev/zero), so
// it is never held: its characters pass through an AnswerText, which keeps
// only what can decide the value and gives back a short text that the
// value's scanner reads exactly as it would read the whole line.
//
// For a string the value is the line itself, cut to the target's room, so
// its first STRING_TARGET_SIZE - 1 characters are all that can matter. A
// number can begin after any count of blanks and hold any count of digits,
// so there no prefix of fixed length is enough: the blanks are dropped, and a
// number longer than a short line is written out again in a form of bounded
// length with the same value (see AnswerText::text).
#ifndef CONSOLE_ANSWER_LINE_H_
#define CONSOLE_ANSWER_LINE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// How the value's scanner reads the line.
enum class AnswerScan : int8_t {
  TEXT,     // a string or a character: the line's first characters as they are
  INTEGER,  // blanks, an optional sign, decimal digits (value_io's integer scan)
  REAL,     // as sscanf reads a float or double under e, f or g: decimal or hex
};

// The characters of the line after its first blanks that are kept as they
// are; a line whose number ends well inside them is scanned from them.
constexpr size_t ANSWER_VERBATIM_SIZE = 256;
// The significant digits of a longer number that are kept: more than the 767
// that can decide the rounding of a decimal text to a double, and more than
// the 54 bits of a hexadecimal one. Any digit beyond them counts only as
// nonzero or not.
constexpr size_t ANSWER_DECIMAL_DIGITS = 800;
constexpr size_t ANSWER_HEX_DIGITS = 40;

class AnswerText {
 public:
  explicit AnswerText(AnswerScan scan) : scan_(scan) {}

  // The next characters of the line, in order. The line is C text: it ends
  // at its first NUL byte, and nothing after that counts.
  void take(std::string_view piece);

  // The text to scan. For TEXT, the line's first characters. For a number,
  // the line without its leading blanks when it is short or its number ends
  // early; else sign, the kept digits (and a 1 for any nonzero digit beyond
  // them) and the exponent they need, as "-0.123e45" or "0x0.1fp-3".
  std::string text() const;

 private:
  enum class State : int8_t {
    SIGN,             // before the optional sign
    FIRST,            // before the first character of the mantissa
    AFTER_ZERO,       // a real's mantissa began with 0: it may be hexadecimal
    WHOLE,            // digits before the point
    FRACTION,         // digits after the point
    EXPONENT_MARK,    // just after e or p
    EXPONENT_SIGN,    // just after the exponent's sign
    EXPONENT_DIGITS,  // in the exponent's digits
    DONE,             // the number has ended; the rest of the line is ignored
  };

  void take_number_character(char c);
  void mantissa_digit(char c, bool in_fraction);
  void exponent_digit(char c);
  std::string rewritten_number() const;

  AnswerScan scan_;
  bool ended_ = false;     // a NUL has ended the line's text
  bool in_blanks_ = true;  // still in the blanks that lead the line
  std::string kept_;       // TEXT: the first characters; a number: the first after the blanks
  uint64_t length_ = 0;    // characters after the leading blanks
  State state_ = State::SIGN;
  uint64_t number_end_ = 0;  // where the number ended, once state_ is DONE
  bool negative_ = false;
  bool hex_ = false;
  bool mantissa_has_digit_ = false;
  std::string digits_;          // significant digits of the mantissa, from the first nonzero one
  bool sticky_ = false;         // a nonzero digit beyond digits_
  int64_t point_exponent_ = 0;  // value = 0.digits_ times the base (10, or 2 per bit) to this
  bool exponent_negative_ = false;
  bool exponent_has_digit_ = false;
  int64_t exponent_ = 0;
};

// Reads the answer line from the console, whole, and returns the text of an
// AnswerText of it; end of input gives an empty text, as an empty line does.
std::string read_answer(AnswerScan scan);

}  // namespace console

#endif  // CONSOLE_ANSWER_LINE_H_
