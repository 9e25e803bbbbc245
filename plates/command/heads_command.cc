// vernier-plates heads: see heads_command.h.
#include "plates/command/heads_command.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

#include "console/console_io.h"
#include "plates/command/command_line.h"
#include "plates/input/head_options.h"
#include "plates/input/outside_text.h"
#include "plates/render/heads_text.h"

using console::con_output_failed;
using console::con_write;
using workshop::builtin_heads;
using workshop::DividingHead;

namespace plates::command {

namespace {

// Lists the built-in heads and then the user's, gathered into one string that is written once at
// the end. A heads file that cannot be loaded is therefore refused with status 2 before any of the
// list is printed.
constexpr int EXIT_BAD_INPUT = 2;

int refuse(const std::string& message) {
  std::fprintf(stderr, "vernier-plates heads: %s\n", message.c_str());
  return EXIT_BAD_INPUT;
}

}  // namespace

CLI::Option* declare_heads_command(CLI::App* app, std::string* heads_path) {
  app->description(
      "Lists the dividing heads that vernier-plates plan --head can name: those built in "
      "and those of\nyour heads file, each with its ratio, plates and change gears.");
  app->footer("Exit status: 0 listed, 2 bad input (a heads file that cannot be read).");
  // CLI11 keeps a reference to the string and fills it during the parse, so the caller's string
  // must outlive that parse.
  return app
      ->add_option("--heads", *heads_path,
                   "read your heads from FILE (default ~/.config/vernier/heads.toml)")
      ->type_name("FILE");
}

int run_heads_command(int argc, char** argv) {
  CLI::App app{"", "vernier-plates heads"};
  std::string heads_path;
  CLI::Option* heads_option = declare_heads_command(&app, &heads_path);
  if (const std::optional<int> status =
          parse_command_line(app, argc - 1, argv + 1, [](const std::string& why) {
            // The hint is added here and not in refuse, so that a fault in the heads file comes
            // without it.
            return refuse(why + "\nRun vernier-plates heads --help for the options.");
          })) {
    return *status;
  }
  // The option tests true once it was given on the command line; otherwise nullopt leaves the
  // choice of file to the loader.
  const plates::fault::Result<std::vector<DividingHead>> loaded =
      input::load_user_heads(*heads_option ? std::optional<std::string>(heads_path) : std::nullopt);
  if (!loaded) return refuse(loaded.fault().message);
  const std::vector<DividingHead>& mine = *loaded;
  std::string text = "Built in:\n" + render::heads_list_text(builtin_heads());
  // With no heads of the user's own, the second heading is left out too.
  if (!mine.empty()) {
    const std::string from = *heads_option ? heads_path : input::default_heads_path();
    text += "\nFrom " + input::printable_text(from) + ":\n" + render::heads_list_text(mine);
  }
  con_write(text.c_str());
  // Asked after the write, since a failed write shows only in the console's state.
  return con_output_failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}

}  // namespace plates::command
