// The plan's console text in the page's own words. The command's text
// names its options ("No plates to drill (no --diameter)"), which on the
// page are fields ("no pitch circle given"); the command's bytes are pinned
// by its goldens, so the page rewords its copy here, and only the phrases
// that name an option: the rest is the command's text as it is.
#ifndef WEB_PAGE_WORDS_H_
#define WEB_PAGE_WORDS_H_

#include <string>

namespace web {

// The text with every option it names said as the page's field. A line
// that gives a whole command ("To write it: vernier-plates plan ...") is
// left as it is: it is a command to run.
std::string page_words(std::string text);

}  // namespace web

#endif  // WEB_PAGE_WORDS_H_
