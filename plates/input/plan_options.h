// The options of vernier-plates plan, declared once: each one's name as the
// command line and the page's fields give it, the kind of value it takes,
// its default, its help and where the page shows it. The command line
// (command/command_line.h) declares its options from this table, --help and
// the shells' completion come from what it declares, the reader of the
// named texts (plan_input.h) takes the defaults from here, and the page
// (web/planner_binding.cc) takes its fields and its query string from
// here too; chart's and design's options are tables of the same rows
// (tool_options.h), driving their commands and the page's views of them. The step sheet's and the
// drilling programs' options are a part of the table that the table command and design share.
#ifndef PLATES_INPUT_PLAN_OPTIONS_H_
#define PLATES_INPUT_PLAN_OPTIONS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plates/input/option_texts.h"

namespace plates::input {

// A flag is given or not; any other option takes a text, and an argument
// is a text given without an option's name (N).
enum class OptionKind { TEXT, FLAG, ARGUMENT };

// The output an option means something with alone: given without it, the
// option is refused.
enum class OptionNeeds { NOTHING, PDF, GCODE, ROTARY };

struct OptionRow {
  // The named text's name: the option's long name without its dashes
  // ("diameter" for --diameter), and an argument's name in lower case ("n"
  // for N).
  std::string_view field;
  // The one-letter name beside the long one ("-d"), "" for none.
  std::string_view letter;
  OptionKind kind;
  // What --help calls its value ("FILE"); "" for none.
  std::string_view value_name;
  // The text that stands for the option left out, "" for none; --help
  // shows it in brackets when shown_in_help.
  std::string_view default_text;
  bool default_in_help;
  std::string_view help;
  OptionNeeds needs;
  // The place of its field on the page, from 1, in the page's order (the
  // order of its fields and query string); 0 where the page has none.
  int page_place;
  // The page's label of its field; "{unit}" in it stands for the unit of
  // the lengths, which the page changes with the inch field.
  std::string_view label;
  // Given, the plan is made with every method of a dividing head
  // (head_options.h), not for a pair of plates on the spindle alone.
  bool asks_methods;
  // Read as the chart reads it (chart_input.h): every row of chart's, so
  // that chart and design share a row, and those design hands the chart's
  // reader; design's others are its plate's (design_input.h).
  bool read_as_chart;
};

// Every option of plan, in the order of --help.
std::span<const OptionRow> plan_options();

// The step sheet's and the drilling programs' options: --pdf to
// --rotary-positive, in the order of --help.
std::span<const OptionRow> sheet_program_options();

// The rows of a table (plan's, or chart's or design's of tool_options.h)
// the page has fields for, in the page's order.
std::vector<const OptionRow*> page_rows(std::span<const OptionRow> rows);

// The row of the option named by its field; null for none.
const OptionRow* find_option(std::string_view field);

// The names of the option as the command line takes them: "-d,--diameter",
// "--ratio", "N".
std::string command_line_names(const OptionRow& row);

// The text given for the option, else its default ("" for none).
std::string text_or_default(const OptionTexts& texts, std::string_view field);

}  // namespace plates::input

#endif  // PLATES_INPUT_PLAN_OPTIONS_H_
