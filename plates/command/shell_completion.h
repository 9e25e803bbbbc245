// Shell completion for vernier-plates, made from the commands as CLI11
// declares them (the same declarations the runs parse with), so that no
// list of options is kept twice: `vernier-plates completion bash|zsh|fish`
// prints the script, and the build makes and installs one for each shell.
//
// Each option completes by its names; its value from what the declaration
// says of it: a FILE is a file's name, a type of choices (a4|letter) those
// choices, --method the methods and --head the heads built in, anything
// else nothing (a number is typed).
#ifndef PLATES_COMMAND_SHELL_COMPLETION_H_
#define PLATES_COMMAND_SHELL_COMPLETION_H_

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plates::command {

// A command of the program and how CLI11 declares it; the first of a list
// is the program itself (the table command), the rest its subcommands.
struct CompletedCommand {
  std::string name;  // "plan"; empty for the program itself
  const CLI::App* app;
};

// The shells there is a script for.
constexpr const char* COMPLETION_SHELLS[] = {"bash", "zsh", "fish"};

// The script that completes program's commands in shell; nothing for a
// shell there is none for.
std::optional<std::string> completion_script(std::string_view shell, std::string_view program,
                                             const std::vector<CompletedCommand>& commands);

}  // namespace plates::command

#endif  // PLATES_COMMAND_SHELL_COMPLETION_H_
