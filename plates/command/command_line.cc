// The command line's options: see command_line.h.
#include "plates/command/command_line.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console_io.h"
#include "plates/fault/fault.h"

using console::con_output_failed;
using console::con_write;
using console::con_write_line;

namespace plates::command {

input::OptionTexts GivenOptions::texts() const {
  input::OptionTexts texts;
  for (const Entry& e : entries_) {
    if (e.option->count() > 0) texts[std::string(e.row->field)] = *e.text;
  }
  return texts;
}

CLI::Option* GivenOptions::option(std::string_view field) const {
  for (const Entry& e : entries_) {
    if (e.row->field == field) return e.option;
  }
  return nullptr;
}

bool GivenOptions::given(std::string_view field) const {
  const CLI::Option* o = option(field);
  return o != nullptr && o->count() > 0;
}

const std::string& GivenOptions::text(std::string_view field) const {
  static const std::string NONE;
  for (const Entry& e : entries_) {
    if (e.row->field == field) return *e.text;
  }
  return NONE;
}

std::optional<std::string> GivenOptions::given_text(std::string_view field) const {
  return given(field) ? std::optional<std::string>(text(field)) : std::nullopt;
}

void GivenOptions::remove(CLI::App* app, std::string_view field) {
  for (auto e = entries_.begin(); e != entries_.end(); ++e) {
    if (e->row->field == field) {
      app->remove_option(e->option);
      entries_.erase(e);
      return;
    }
  }
}

void add_options(CLI::App* app, std::span<const input::OptionRow> rows, GivenOptions* given) {
  // An option that means something only with its output says so when it is
  // read (input/sheet_program_options.h): CLI11's needs() would say so on
  // every line of --help.
  for (const input::OptionRow& row : rows) {
    const std::string names = input::command_line_names(row);
    const std::string help(row.help);
    std::string& text = given->texts_.emplace_back(row.default_text);
    CLI::Option* option = nullptr;
    if (row.kind == input::OptionKind::FLAG) {
      option = app->add_flag(names, given->flags_.emplace_back(false), help);
    } else {
      option = app->add_option(names, text, help)->type_name(std::string(row.value_name));
      if (row.default_in_help) option->capture_default_str();
    }
    given->entries_.push_back({&row, option, &text});
  }
}

void add_sheet_program_options(CLI::App* app, GivenOptions* given) {
  add_options(app, input::sheet_program_options(), given);
}

void add_plan_options(CLI::App* app, PlanArgs* args) {
  add_options(app, input::plan_options(), args);
}

input::OptionTexts plan_option_texts(const PlanArgs& args) {
  return args.texts();
}

namespace {

// The edits (a letter added, dropped, changed, or two swapped) from one
// name to another.
size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The option of app nearest to the name typed: one it begins, else the
// fewest edits away, if that is few for the name's length.
std::optional<std::string> nearest_option(const CLI::App& app, std::string_view typed) {
  const std::string_view bare = typed.substr(std::min(typed.find_first_not_of('-'), typed.size()));
  std::optional<std::string> best;
  // A letter or two is too little to guess from.
  size_t best_distance = bare.size() < 3 ? 0 : std::max<size_t>(2, bare.size() / 3) + 1;
  for (const CLI::Option* option : app.get_options()) {
    if (option == app.get_help_ptr()) continue;  // --help is no option mistyped
    for (const std::string& name : option->get_lnames()) {
      if (bare.size() >= 3 && name.compare(0, bare.size(), bare) == 0) return "--" + name;
      const size_t distance = edit_distance(bare, name);
      if (distance < best_distance) {
        best_distance = distance;
        best = "--" + name;
      }
    }
  }
  return best;
}

bool looks_like_number(std::string_view arg) {
  return arg.size() >= 2 && (std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.');
}

// The first argument that names no option of app, as the fault of no field
// whose words name it. The values of the options that take one are
// skipped, so that a value such as --web -1 is not taken for an option.
fault::Status unknown_option(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg.size() < 2 || arg[0] != '-' || looks_like_number(arg)) continue;
    const bool long_name = arg[1] == '-';
    const std::string_view name = long_name ? arg.substr(0, arg.find('=')) : arg.substr(0, 2);
    // -diameter, a long name after one dash, would be -d with iameter.
    if (!long_name && arg.size() > 2 &&
        app.get_option_no_throw("--" + std::string(arg.substr(1))) != nullptr) {
      return fault::Fault{"", std::string(arg) + ": an option of one dash is one letter; did you " +
                                  "mean -" + std::string(arg) + "?"};
    }
    const CLI::Option* option = app.get_option_no_throw(std::string(name));
    if (option == nullptr) {
      const std::optional<std::string> nearest = nearest_option(app, name);
      return fault::Fault{"", std::string(name) + ": no such option" +
                                  (nearest ? "; did you mean " + *nearest + "?" : std::string())};
    }
    const bool value_attached = long_name ? name.size() < arg.size() : arg.size() > 2;
    if (option->get_expected_min() > 0 && !value_attached) ++i;
  }
  return {};
}

// What CLI11 found wrong, in the command's words.
std::string parse_fault(const CLI::App& app, const CLI::ParseError& e) {
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    std::vector<std::string> extra = app.remaining();
    if (!extra.empty() && extra.front() == "--") extra.erase(extra.begin());
    std::string takes;
    for (const CLI::Option* option : app.get_options()) {
      if (option->get_positional()) takes += (takes.empty() ? "" : " and ") + option->get_name();
    }
    return (extra.empty() ? std::string("an argument") : extra.front()) +
           ": one argument too many; " +
           (takes.empty() ? std::string("the command takes options only")
                          : "the command takes " + takes + " once, and options");
  }
  if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
    for (const CLI::Option* option : app.get_options()) {
      if (option->get_required() && option->count() == 0) {
        return option->get_name() + " is required";
      }
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr ||
      dynamic_cast<const CLI::ConversionError*>(&e) != nullptr) {
    // CLI11 names the option first: "--drill: 1 required FLOAT missing",
    // "Could not convert: --no-table = x".
    std::string what = e.what();
    const size_t dashes = what.find("--");
    if (dashes != std::string::npos) what = what.substr(dashes);
    const std::string name = what.substr(0, what.find_first_of(": ="));
    const CLI::Option* option = app.get_option_no_throw(name);
    if (option != nullptr && option->count() > 1) return name + ": given twice; give it once";
    if (option != nullptr && option->get_expected_min() > 0) {
      return name + ": no value given, as " + name + " " + option->get_type_name();
    }
    if (option != nullptr) return name + ": takes no value";
  }
  return e.what();
}

}  // namespace

std::optional<int> parse_command_line(CLI::App& app, int argc, char** argv,
                                      const std::function<int(const std::string&)>& refuse) {
  // An option mistyped is said first, whatever else its absence leaves
  // missing: "--hed bs" is not "--diameter is required".
  if (fault::Status known = unknown_option(app, argc, argv); !known) {
    return refuse(known.fault().message);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    con_write(app.help().c_str());
    return con_output_failed() ? EXIT_FAILURE : EXIT_SUCCESS;
  } catch (const CLI::CallForVersion& version) {
    con_write_line(version.what());
    return con_output_failed() ? EXIT_FAILURE : EXIT_SUCCESS;
  } catch (const CLI::ParseError& e) {
    return refuse(parse_fault(app, e));
  }
  return std::nullopt;
}

}  // namespace plates::command
