// vernier-plates heads: lists the dividing heads that --head can name, the
// built-in ones and the user's (head_options.h), each with its ratio, plates
// and change gears.
//
//   vernier-plates heads [--heads FILE]
#ifndef PLATES_COMMAND_HEADS_COMMAND_H_
#define PLATES_COMMAND_HEADS_COMMAND_H_

#include <CLI/CLI.hpp>
#include <string>

namespace plates::command {

// The command as CLI11 declares it, --heads read into heads_path: what the
// run parses and the shells' completion is made from. Returns --heads.
CLI::Option* declare_heads_command(CLI::App* app, std::string* heads_path);

// argv[0] is the program, argv[1] "heads".
int run_heads_command(int argc, char** argv);

}  // namespace plates::command

#endif  // PLATES_COMMAND_HEADS_COMMAND_H_
