// The shells' completion scripts: see shell_completion.h.
#include "plates/command/shell_completion.h"

#include <cstddef>
#include <string>
#include <vector>

#include "workshop/dividing_head.h"
#include "workshop/indexing_methods.h"

using workshop::ALL_METHODS;
using workshop::builtin_heads;
using workshop::DividingHead;
using workshop::Method;
using workshop::method_name;

namespace plates::command {

namespace {

// Counted in bytes. The cut in first_clause() keeps at most this many, so that a shell's list
// shows each option on a short line.
constexpr size_t DESCRIPTION_MAX = 72;

// What a script says of an option: its names and what its value is.
struct OptionWords {
  // Kept with their dashes, short names before long ones. The fish writer tells the two kinds
  // apart by length, so the dashes must stay.
  std::vector<std::string> names;  // "-d", "--diameter"
  bool takes_value = false;
  bool files = false;
  // Empty when no choices are known. The writers join these with blanks, so a choice has to be a
  // single word to be offered whole.
  std::vector<std::string> choices;
  std::string type;         // as --help shows it: FLOAT, FILE, a4|letter
  std::string description;  // its first clause, on one line
};

// The words of a command: its options, whether its positional is a file,
// and its summary (its description up to the first colon).
struct CommandWords {
  // Empty for the program itself, which each writer turns into the case for "no subcommand typed".
  std::string name;
  std::string summary;
  std::vector<OptionWords> options;
  bool positional = false;
  bool positional_files = false;
  std::string positional_name;
};

// Newlines become blanks before the cut, since a description goes into one line of a script.
// Without ; or : the find gives npos and the whole text stays. A longer text is cut at the last
// blank at or before index 72, so a blank exactly there leaves 72 bytes; with no blank it is cut
// at 72 flat.
std::string first_clause(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  text = text.substr(0, text.find_first_of(";:"));
  if (text.size() > DESCRIPTION_MAX) {
    const size_t space = text.rfind(' ', DESCRIPTION_MAX);
    text = text.substr(0, space == std::string::npos ? DESCRIPTION_MAX : space);
  }
  return text;
}

// Gives one part more than there are separators: "a4|letter" gives two, and an empty text gives
// one empty part. For the last part end is npos, and substr() clamps the huge count to the end of
// the text.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The value's choices where the program knows them.
std::vector<std::string> choices_of(const CLI::Option& option) {
  // A type that spells out its choices wins over the option's name, so --method and --head are
  // looked up only when their type holds no |.
  const std::string type = option.get_type_name();
  if (type.find('|') != std::string::npos) return split(type, '|');
  std::vector<std::string> choices;
  if (option.check_lname("method")) {
    for (Method m : ALL_METHODS) choices.emplace_back(method_name(m));
  } else if (option.check_lname("head")) {
    for (const DividingHead& h : builtin_heads()) choices.push_back(h.name);
  }
  return choices;
}

// Copies what the writers need out of the CLI11 declaration, so that none of them touches CLI11. A
// positional is noted on the command and left out of the options; with several, the last one's
// name and type are kept.
CommandWords command_words(const CompletedCommand& command) {
  CommandWords words{
      command.name, first_clause(command.app->get_description()), {}, false, false, ""};
  for (const CLI::Option* option : command.app->get_options()) {
    if (option->get_positional()) {
      words.positional = true;
      words.positional_files = option->get_type_name() == "FILE";
      words.positional_name = option->get_name();
      continue;
    }
    OptionWords o;
    for (const std::string& s : option->get_snames()) o.names.push_back("-" + s);
    for (const std::string& l : option->get_lnames()) o.names.push_back("--" + l);
    // A flag expects no values, so its minimum is 0 and nothing is completed after it.
    o.takes_value = option->get_expected_min() > 0;
    o.type = option->get_type_name();
    o.files = o.type == "FILE";
    o.choices = choices_of(*option);
    o.description = first_clause(option->get_description());
    words.options.push_back(std::move(o));
  }
  return words;
}

std::string joined(const std::vector<std::string>& words, const char* separator = " ") {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : separator) + w;
  return text;
}

// Text inside single quotes, for bash, zsh and fish alike: each quote ends
// the quoting, is given escaped, and begins it again.
std::string single_quoted(const std::string& text) {
  // For example, it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Writes one arm of the script's "case $command in". The arm only fills shell variables that the
// common code after esac reads, except that an option with choices answers and returns at once.
std::string bash_command(const CommandWords& c, const std::vector<std::string>& subcommands) {
  std::vector<std::string> names, files, values;
  std::string cases;
  for (const OptionWords& o : c.options) {
    for (const std::string& n : o.names) {
      names.push_back(n);
      if (o.files) files.push_back(n);
      if (o.takes_value) values.push_back(n);
    }
    if (!o.choices.empty()) {
      cases += "        " + joined(o.names, "|") + ") COMPREPLY=($(compgen -W " +
               single_quoted(joined(o.choices)) + " -- \"$cur\")); return ;;\n";
    }
  }
  std::string text = "    " + (c.name.empty() ? std::string("*") : c.name) + ")\n";
  text += "      options=" + single_quoted(joined(names)) + "\n";
  // The blanks at both ends let the script look for " $prev " as a whole word. In " --csv --svg "
  // they make the first and last names match too, and keep --c from matching --csv.
  text += "      files=" + single_quoted(" " + joined(files) + " ") + "\n";
  text += "      values=" + single_quoted(" " + joined(values) + " ") + "\n";
  if (c.positional_files) text += "      positional_files=1\n";
  if (c.name.empty()) text += "      commands=" + single_quoted(joined(subcommands)) + "\n";
  if (!cases.empty()) text += "      case $prev in\n" + cases + "      esac\n";
  return text + "      ;;\n";
}

// The generated function finds the subcommand, lets its arm set the variables, then tries the
// cases in order: a file, a typed value, an option name, and last the subcommands and the
// positional's files.
std::string bash_script(std::string_view program, const std::vector<CommandWords>& commands) {
  std::vector<std::string> subcommands;
  for (const CommandWords& c : commands) {
    if (!c.name.empty()) subcommands.push_back(c.name);
  }
  std::string function = "_" + std::string(program) + "_completion";
  // The hyphens are replaced in the function's name only: vernier-plates gives
  // _vernier_plates_completion, while the complete line keeps the program's own name.
  for (char& c : function) {
    if (c == '-') c = '_';
  }
  std::string text = "# bash completion for " + std::string(program) + ", made by `" +
                     std::string(program) + " completion bash` from its own options.\n";
  text += function + "() {\n";
  text += "  local cur=${COMP_WORDS[COMP_CWORD]} prev=\n";
  text += "  (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}\n";
  text += "  local command= options= files= values= commands= positional_files=\n";
  // The command is set only once the cursor is past word 1. While "plan" itself is being typed it
  // stays empty, so the word still completes as a subcommand.
  text += "  case ${COMP_WORDS[1]} in " + joined(subcommands, "|") +
          ") (( COMP_CWORD > 1 )) && command=${COMP_WORDS[1]} ;; esac\n";
  text += "  case $command in\n";
  // The program itself last: its case is the one for every other word.
  for (size_t i = commands.size(); i-- > 0;) text += bash_command(commands[i], subcommands);
  text += "  esac\n";
  // This test comes before the one on $values: a FILE option that takes a value is in both lists,
  // and the other test would answer with nothing.
  text +=
      "  if [[ $files == *\" $prev \"* ]]; then COMPREPLY=($(compgen -f -- \"$cur\")); return; "
      "fi\n";
  text += "  if [[ $values == *\" $prev \"* ]]; then COMPREPLY=(); return; fi\n";
  text +=
      "  if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W \"$options\" -- \"$cur\")); return; "
      "fi\n";
  text += "  COMPREPLY=()\n";
  text += "  if [[ -z $command ]] && (( COMP_CWORD == 1 )); then\n";
  text += "    COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n";
  text += "  fi\n";
  // Appends with +=, so that at word 1 file names join the subcommands already in the reply.
  text += "  if [[ -n $positional_files ]]; then COMPREPLY+=($(compgen -f -- \"$cur\")); fi\n";
  text += "}\n";
  text += "complete -o filenames -F " + function + " " + std::string(program) + "\n";
  return text;
}

// zsh's _arguments takes [, ], : and \ in a description escaped.
std::string zsh_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Gives each name a specification of its own, such as --drill[...]:FLOAT: for an option with a
// typed value. The text ends without a newline, because zsh_script() may continue the same command
// with a positional.
std::string zsh_arguments(const CommandWords& c) {
  std::string text = "_arguments -s -S";
  for (const OptionWords& o : c.options) {
    for (const std::string& n : o.names) {
      std::string spec = n + "[" + zsh_escaped(o.description) + "]";
      if (o.takes_value) {
        spec += ":" + zsh_escaped(o.type.empty() ? "value" : o.type) + ":";
        if (o.files) {
          spec += "_files";
        } else if (!o.choices.empty()) {
          spec += "(" + joined(o.choices) + ")";
        } else {
          // An action of one blank makes _arguments show the type as a message and offer no
          // matches.
          spec += " ";
        }
      }
      text += " \\\n        " + single_quoted(spec);
    }
  }
  return text;
}

// The function keeps the program's hyphens, unlike in bash and fish. The #compdef line has to be
// the first of the script, since that is where zsh's completion system looks for it.
std::string zsh_script(std::string_view program, const std::vector<CommandWords>& commands) {
  const std::string function = "_" + std::string(program);
  std::vector<std::string> subcommands;
  for (const CommandWords& c : commands) {
    if (!c.name.empty()) subcommands.push_back(c.name);
  }
  std::string text = "#compdef " + std::string(program) + "\n";
  text += "# zsh completion for " + std::string(program) + ", made by `" + std::string(program) +
          " completion zsh` from its own options.\n";
  text += function + "() {\n";
  text += "  local curcontext=$curcontext state line\n";
  text += "  typeset -A opt_args\n";
  text += "  local command=\n";
  text += "  case $words[2] in " + joined(subcommands, "|") +
          ") (( CURRENT > 2 )) && command=$words[2] ;; esac\n";
  // Drops the program's name so that _arguments sees the subcommand as the command word. For
  // "vernier-plates plan --d" CURRENT goes from 3 to 2, and positionals are counted from after
  // "plan".
  text += "  if [[ -n $command ]]; then shift words; (( CURRENT-- )); fi\n";
  text += "  case $command in\n";
  for (size_t i = commands.size(); i-- > 0;) {
    const CommandWords& c = commands[i];
    text += "    " + (c.name.empty() ? std::string("*") : c.name) + ")\n";
    text += "      " + zsh_arguments(c);
    if (c.name.empty()) {
      // The action ->first completes nothing itself but sets $state, so that the lines below can
      // offer subcommands and files together for the first word.
      text += " \\\n        '1: :->first' && return 0\n";
      text += "      if [[ $state == first ]]; then\n";
      std::string pairs;
      for (const CommandWords& sub : commands) {
        if (sub.name.empty()) continue;
        // Each pair one word of the list: its blanks escaped too.
        std::string summary;
        for (char ch : zsh_escaped(sub.summary))
          summary += ch == ' ' ? std::string("\\ ") : std::string(1, ch);
        // The colon between name and summary is escaped because a plain one separates the fields
        // of the _alternative specification.
        pairs += sub.name + "\\:" + summary + " ";
      }
      text += "        _alternative " + single_quoted("commands:command:((" + pairs + "))") +
              (c.positional_files ? " " + single_quoted("files:" + c.positional_name + ":_files")
                                  : "") +
              "\n";
      text += "      fi\n";
    } else if (c.positional) {
      text += " \\\n        " + single_quoted(":" + c.positional_name + ": ") + "\n";
    } else {
      text += "\n";
    }
    text += "      ;;\n";
  }
  text += "  esac\n";
  text += "}\n";
  // When zsh autoloads the script, its text runs as the body of the function, so the first
  // completion has to call the function just defined. When the script is sourced instead, it only
  // registers the function.
  text += "if [[ $funcstack[1] == " + function + " ]]; then\n";
  text += "  " + function + " \"$@\"\n";
  text += "else\n";
  text += "  compdef " + function + " " + std::string(program) + "\n";
  text += "fi\n";
  return text;
}

// fish takes \ and ' escaped inside single quotes.
std::string fish_quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

// Fish gets a flat list of complete lines instead of one function with cases. Each option's line
// carries a condition that compares the helper function's output with the command's name.
std::string fish_script(std::string_view program, const std::vector<CommandWords>& commands) {
  const std::string p(program);
  std::string function = "__" + p + "_command";
  for (char& c : function) {
    if (c == '-') c = '_';
  }
  std::vector<std::string> subcommands;
  for (const CommandWords& c : commands) {
    if (!c.name.empty()) subcommands.push_back(c.name);
  }
  std::string text = "# fish completion for " + p + ", made by `" + p +
                     " completion fish` from its own options.\n";
  text += "function " + function + "\n";
  text += "    set -l words (commandline -opc)\n";
  text += "    if set -q words[2]; and contains -- $words[2] " + joined(subcommands) + "\n";
  text += "        echo $words[2]\n";
  text += "    else\n";
  // A dash stands for "no subcommand", so that the test in each condition has a word to compare;
  // an empty output would leave it one argument short.
  text += "        echo -\n";
  text += "    end\n";
  text += "end\n";
  // Turns file names off for the whole program; the lines with -F below turn them on again where a
  // file is wanted.
  text += "complete -c " + p + " -f\n";
  for (const CommandWords& c : commands) {
    const std::string when =
        " -n " + fish_quoted("test (" + function + ") = " + (c.name.empty() ? "-" : c.name));
    if (!c.name.empty()) {
      // commandline -opc gives the words before the cursor, so a count of 1 means only the
      // program's name is there and a subcommand may follow.
      text += "complete -c " + p + " -n " + fish_quoted("test (count (commandline -opc)) -eq 1") +
              " -a " + c.name + " -d " + fish_quoted(c.summary) + "\n";
    } else if (c.positional_files) {
      text += "complete -c " + p + when + " -F\n";
    }
    for (const OptionWords& o : c.options) {
      std::string line = "complete -c " + p + when;
      for (const std::string& n : o.names)
        line += (n.size() == 2 ? " -s " : " -l ") + n.substr(n.size() == 2 ? 1 : 2);
      // Files are tested first, then choices, then any other value. -r asks for a value, and -x
      // asks for one while also keeping file names out.
      if (o.files) {
        line += " -r -F";
      } else if (!o.choices.empty()) {
        line += " -x -a " + fish_quoted(joined(o.choices));
      } else if (o.takes_value) {
        line += " -x";
      }
      text += line + " -d " + fish_quoted(o.description) + "\n";
    }
  }
  return text;
}

}  // namespace

// Every declaration is read before the shell is looked at, so each app must already be declared
// and still alive during the call. The shell's name must match exactly. COMPLETION_SHELLS is not
// consulted here, so a new shell needs a branch here as well as an entry there.
std::optional<std::string> completion_script(std::string_view shell, std::string_view program,
                                             const std::vector<CompletedCommand>& commands) {
  std::vector<CommandWords> words;
  for (const CompletedCommand& c : commands) words.push_back(command_words(c));
  if (shell == "bash") return bash_script(program, words);
  if (shell == "zsh") return zsh_script(program, words);
  if (shell == "fish") return fish_script(program, words);
  return std::nullopt;
}

}  // namespace plates::command
