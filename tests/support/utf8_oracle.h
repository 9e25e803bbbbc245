// Whether a text is valid UTF-8, as the C library's iconv decides: an oracle
// independent of the program's own decoder.
#ifndef TESTS_UTF8_ORACLE_H_
#define TESTS_UTF8_ORACLE_H_

#include <string>

bool iconv_takes_as_utf8(const std::string& text);

#endif  // TESTS_UTF8_ORACLE_H_
