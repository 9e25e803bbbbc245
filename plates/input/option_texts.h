// The options of vernier-plates plan as named texts, the form in which both
// the command line and the web page's fields hand them to the reader
// (plan_input.h), and what is wrong with one of them.
//
// Each option given is its field's name and the text given: "n" for N, else
// the option's long name without its dashes ("diameter", "no-table"); a
// flag given has any text. An option not given is absent, so that an
// option given empty ("-d ''") is still told from one left out.
#ifndef PLATES_INPUT_OPTION_TEXTS_H_
#define PLATES_INPUT_OPTION_TEXTS_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>

using OptionTexts = std::map<std::string, std::string, std::less<>>;

// The text of the option named, or null when it was not given.
inline const std::string* option_text(const OptionTexts& texts, std::string_view name) {
  const auto found = texts.find(name);
  return found == texts.end() ? nullptr : &found->second;
}

// A fault in the input: the field it concerns and the message, one line of
// printable text (what the user typed in it is escaped, outside_text.h). The
// command prints it and, for a mistake in the options themselves (a value
// that is no value of its kind, an option taken for a file name), a pointer
// to --help after it; the page shows it beside the field.
struct InputFault {
  std::string field;
  std::string message;
  bool help_hint = false;
};

#endif  // PLATES_INPUT_OPTION_TEXTS_H_
