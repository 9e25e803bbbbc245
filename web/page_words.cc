// The console text in the page's words: see page_words.h.
#include "web/page_words.h"

#include <string>

namespace web {

namespace {

struct Phrase {
  const char* command;  // as plates/render words it
  const char* page;
};

// Each as the command's text has it, in full, so that nothing else is
// touched; the fields are named as the page labels them.
constexpr Phrase PHRASES[] = {
    {"No plates to drill (no --diameter)", "No plates to drill (no pitch circle given)"},
    {"give --diameter to plan plates to drill", "give a pitch circle to plan plates to drill"},
    {"needs a head with change gears (--head bs, or --gears)",
     "needs a dividing head with change gears (bs, or change gears given)"},
    {"No plan: no change gears (--gears)",
     "No plan: no change gears (give them under Change gears)"},
    {"largest error (the --tolerance it needs)", "largest error (the tolerance it needs)"},
    {"No plan: the head has no dial (--dial)",
     "No plan: the head has no dial (give one under Crank's dial)"},
};

// "a tolerance of 47.37 seconds of arc (--tolerance 47.37)": the page says
// it once, without the option.
constexpr const char* TOLERANCE_OPTION = " (--tolerance ";

void replace_all(std::string* text, const std::string& from, const std::string& to) {
  for (size_t at = text->find(from); at != std::string::npos;
       at = text->find(from, at + to.size())) {
    text->replace(at, from.size(), to);
  }
}

void drop_tolerance_options(std::string* text) {
  for (size_t at = text->find(TOLERANCE_OPTION); at != std::string::npos;
       at = text->find(TOLERANCE_OPTION, at)) {
    const size_t end = text->find_first_of(")\n", at + 1);
    if (end == std::string::npos || (*text)[end] != ')') break;
    text->erase(at, end + 1 - at);
  }
}

}  // namespace

std::string page_words(std::string text) {
  for (const Phrase& p : PHRASES) replace_all(&text, p.command, p.page);
  drop_tolerance_options(&text);
  return text;
}

}  // namespace web
