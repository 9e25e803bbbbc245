// The step sheet's text read back: see step_sheet_text.h.
#include "reference/step_sheet_text.h"

#include <cstdio>
#include <regex>
#include <sstream>

namespace reference {

namespace {

bool all_digits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::vector<SheetTextPage> read_step_sheet_text(const std::string& text, bool with_turns,
                                                std::string* error) {
  // The degree sign is matched as its two UTF-8 bytes, because the text is handled byte by byte.
  // Minutes, seconds and hundredths need exactly two digits each.
  static const std::regex ANGLE(R"(\d{1,3}\xc2\xb0\d\d'\d\d\.\d\d")");
  static const std::regex LABEL(R"([A-Za-z]'*[1-9]\d*)");
  static const std::regex PAGE(R"(page (\d+) of (\d+))");
  std::vector<SheetTextPage> pages;
  error->clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\f', start);
    if (end == std::string::npos) end = text.size();
    SheetTextPage page;
    page.text = text.substr(start, end - start);
    // Steps over the form feed. For the last page, end is the text's size, so start passes it and
    // the loop ends.
    start = end + 1;
    std::smatch m;
    if (std::regex_search(page.text, m, PAGE)) {
      page.page = std::stoull(m[1]);
      page.pages = std::stoull(m[2]);
    }
    std::istringstream lines(page.text);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::vector<std::string> w;
      for (std::string word; words >> word;) w.push_back(word);
      for (size_t i = 0; i < w.size();) {
        if (w[i] == "=" && i + 3 < w.size() && w[i + 1] == "division" && w[i + 2] == "0,") {
          page.full_turn = true;
          break;
        }
        // A step begins with a number and an angle; anything else on the
        // line is not a step (headers, the plan in words).
        if (!(all_digits(w[i]) && i + 1 < w.size() && std::regex_match(w[i + 1], ANGLE))) {
          ++i;
          continue;
        }
        SheetTextStep step{std::stoull(w[i]), w[i + 1], std::nullopt, ""};
        size_t j = i + 2;
        if (with_turns) {
          // A failure here or at the holes returns only the pages finished before; the page being
          // read is dropped, so a caller must look at *error and not just at the result.
          if (j >= w.size() || !all_digits(w[j])) {
            *error = "no turns in the step of line: " + line;
            return pages;
          }
          step.turns = std::stoull(w[j++]);
        }
        if (j + 1 < w.size() && w[j] == "not" && w[j + 1] == "reached") {
          j += 2;
        } else if (j < w.size() && std::regex_match(w[j], LABEL)) {
          step.holes = w[j++];
        } else {
          *error = "no pair of holes in the step of line: " + line;
          return pages;
        }
        page.steps.push_back(step);
        // Goes on just after this step, so that steps set side by side are all read. With turns, a
        // step with a pair takes four words and one not reached takes five.
        i = j;
      }
    }
    pages.push_back(std::move(page));
  }
  // pdftotext ends the text with a form feed: no page after it.
  if (!pages.empty() && pages.back().text.find_first_not_of(" \n") == std::string::npos) {
    pages.pop_back();
  }
  return pages;
}

// Works in whole numbers, so no floating-point rounding can enter: adding n before dividing by 2n
// rounds half up. For d = 1, n = 7, 129600000/7 gives h = 18514286, printed as 51°25'42.86". With
// d = n the result is 360 degrees, not 0. n must not be 0.
std::string expected_division_angle(uint64_t d, uint64_t n) {
  const unsigned __int128 scale = 360ULL * 3600 * 100;
  const auto h =
      static_cast<uint64_t>((d * scale * 2 + n) / (2 * static_cast<unsigned __int128>(n)));
  char text[64];
  std::snprintf(
      text, sizeof text, "%llu\xc2\xb0%02llu'%02llu.%02llu\"",
      static_cast<unsigned long long>(h / 360000), static_cast<unsigned long long>(h / 6000 % 60),
      static_cast<unsigned long long>(h / 100 % 60), static_cast<unsigned long long>(h % 100));
  return text;
}

}  // namespace reference
