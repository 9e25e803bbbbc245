// The options of vernier-plates plan as named texts, the form in which both
// the command line and the web page's fields hand them to the reader
// (plan_input.h). What is wrong with one of them is a fault::Fault
// (plates/fault/fault.h) whose field is the option's name here: the command
// prints it, and the page shows it beside the field.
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

namespace plates::input {

using OptionTexts = std::map<std::string, std::string, std::less<>>;

// The text of the option named, or null when it was not given.
inline const std::string* option_text(const OptionTexts& texts, std::string_view name) {
  const auto found = texts.find(name);
  return found == texts.end() ? nullptr : &found->second;
}

}  // namespace plates::input

#endif  // PLATES_INPUT_OPTION_TEXTS_H_
