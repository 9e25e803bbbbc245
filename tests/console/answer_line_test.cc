// The answer line kept in bounded memory: whatever the line, the short text
// an AnswerText keeps must scan exactly as the whole line does. The oracle
// is the C library itself, sscanf and strtoll on the whole line.
#include "console/answer_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "console/value_io.h"

namespace {

std::string kept_text(AnswerScan scan, const std::string& line) {
  AnswerText answer(scan);
  // In uneven pieces, as a stream delivers them.
  for (size_t at = 0; at < line.size();) {
    const size_t size = std::min<size_t>(line.size() - at, 1 + at % 97);
    answer.take(std::string_view(line).substr(at, size));
    at += size;
  }
  return answer.text();
}

#pragma GCC diagnostic push
// The oracle scans with each of the conversions vin can build.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename Real>
std::string scanned_real(const char* text, const char* format) {
  Real value = -7;
  const int count = std::sscanf(text, format, &value);
  if (count != 1) return "no value";
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  char shown[64];
  std::snprintf(shown, sizeof shown, "%a", static_cast<double>(value));
  return shown;
}
#pragma GCC diagnostic pop

void expect_real_scans_alike(const std::string& line) {
  const std::string kept = kept_text(AnswerScan::REAL, line);
  ASSERT_LE(kept.size(), ANSWER_VERBATIM_SIZE + ANSWER_DECIMAL_DIGITS + 16);
  for (const char* format : {"%lf", "%le", "%lg", "%lG"}) {
    EXPECT_EQ(scanned_real<double>(kept.c_str(), format),
              scanned_real<double>(line.c_str(), format))
        << format << " kept [" << kept.substr(0, 80) << "]";
  }
  for (const char* format : {"%f", "%E"}) {
    EXPECT_EQ(scanned_real<float>(kept.c_str(), format), scanned_real<float>(line.c_str(), format))
        << format << " kept [" << kept.substr(0, 80) << "]";
  }
}

// What the integer scan depends on: the sign, and the number as strtoll and
// strtoull read it with their range errors.
std::string scanned_integer(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  char* end;
  errno = 0;
  const long long s = std::strtoll(text, &end, 10);
  const bool signed_range = errno == ERANGE;
  if (end == text) return "no value";
  errno = 0;
  const unsigned long long u = std::strtoull(text, &end, 10);
  const bool unsigned_range = errno == ERANGE;
  return std::string(*p == '-' ? "minus " : "") + std::to_string(s) +
         (signed_range ? " range " : " ") + std::to_string(u) + (unsigned_range ? " range" : "");
}

std::string repeat(size_t count, char c) {
  return std::string(count, c);
}

TEST(AnswerText, TextKeepsTheLinesFirstCharactersUpToANul) {
  const std::string long_line = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFG" + repeat(100000, 'x');
  EXPECT_EQ(kept_text(AnswerScan::TEXT, long_line), long_line.substr(0, STRING_TARGET_SIZE - 1));
  EXPECT_EQ(kept_text(AnswerScan::TEXT, "  leading blanks stay"), "  leading blanks stay");
  EXPECT_EQ(kept_text(AnswerScan::TEXT, std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(kept_text(AnswerScan::TEXT, ""), "");
}

TEST(AnswerText, LongRealsScanAsTheWholeLine) {
  // 1 + 2^-53 lies halfway between two doubles: it rounds to even, down, and
  // any nonzero digit however far on rounds it up.
  const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  const std::string lines[] = {
      repeat(100000, ' ') + "1.5",
      repeat(100000, ' ') + "-0x1.8p3",
      repeat(100000, ' ') + "inf",
      repeat(100000, '\t') + "nan(123)",
      repeat(100000, ' ') + "0x",
      repeat(100000, ' ') + "1e+x",
      repeat(100000, '0') + "1.5",
      repeat(100000, '0') + "x1p3",
      "-" + repeat(100000, '0'),
      "." + repeat(100000, '0') + "1e100003",
      repeat(100000, '1') + "e-99990",
      repeat(100000, '1') + "." + repeat(100000, '9') + "e-100000",
      repeat(100000, '9'),
      "-" + repeat(100000, '9') + "e-100001",
      "0." + repeat(100000, '0') + "1",
      "0." + repeat(100000, '0') + "1e100001",
      "1e" + repeat(100000, '0') + "5",
      "1e-" + repeat(100000, '9'),
      "1e+" + repeat(100000, '9'),
      "2.5e" + repeat(100000, ' '),
      "12" + repeat(100000, 'x'),
      halfway + repeat(100000, '0'),
      halfway + repeat(100000, '0') + "1",
      "0x1" + repeat(100000, '0') + "p-400000",
      "0x1.00000000000008" + repeat(100000, '0'),
      "0x1.00000000000008" + repeat(100000, '0') + "1",
      "0x." + repeat(100000, '0') + "1p400003",
      "0x" + repeat(100000, 'f') + "p-400000",
      "+" + repeat(1000, '3') +
          std::string("\0"
                      "999",
                      4),
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 40) + "... (" + std::to_string(line.size()) + " bytes)");
    expect_real_scans_alike(line);
  }
}

// Lines of random runs of the characters a number is made of, long and
// short, so that the kept text is cut in every part of a number.
TEST(AnswerText, RandomNumberLikeLinesScanAsTheWholeLine) {
  std::mt19937 random(1296000);
  const std::string alphabet = "0000123456789.eEpPxX+- \taf";
  for (int i = 0; i < 3000; ++i) {
    std::string line;
    const int runs = 1 + static_cast<int>(random() % 6);
    for (int r = 0; r < runs; ++r) {
      const char c = alphabet[random() % alphabet.size()];
      const size_t length = random() % 4 == 0 ? 200 + random() % 2000 : 1 + random() % 3;
      if (c >= '1' && c <= '9') {
        for (size_t k = 0; k < length; ++k) line.push_back(static_cast<char>('0' + random() % 10));
      } else {
        line += repeat(length, c);
      }
    }
    SCOPED_TRACE(line.substr(0, 60));
    expect_real_scans_alike(line);
    EXPECT_EQ(scanned_integer(kept_text(AnswerScan::INTEGER, line).c_str()),
              scanned_integer(line.c_str()));
    if (HasFailure()) return;
  }
}

TEST(AnswerText, LongIntegersScanAsTheWholeLine) {
  const std::string lines[] = {
      repeat(100000, ' ') + "12",
      repeat(100000, '0') + "12",
      "-" + repeat(100000, '0'),
      "+" + repeat(100000, '0') + "4294967295",
      repeat(100000, '9'),
      "-" + repeat(100000, '9'),
      "12" + repeat(100000, 'x'),
      repeat(100000, ' ') + "x12",
      repeat(300, '0') + "1" + repeat(19, '0'),
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 40));
    const std::string kept = kept_text(AnswerScan::INTEGER, line);
    EXPECT_LE(kept.size(), ANSWER_VERBATIM_SIZE);
    EXPECT_EQ(scanned_integer(kept.c_str()), scanned_integer(line.c_str()));
  }
}

}  // namespace
