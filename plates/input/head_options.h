// The options of vernier-plates plan that name a dividing head and the
// methods to plan with: --head, --heads, --gears, --dial, --method and
// --angle, and --ratio and --have as they read with a head (plates as
// groups). Any of the first six puts the command in the methods' mode (plan_text.h);
// without them the command is as it always was.
//
// The user's heads come from --heads FILE, else, when --head names a head
// that is not built in, from heads.toml in the user's configuration folder
// ($XDG_CONFIG_HOME/vernier, else ~/.config/vernier); the file's format is
// heads_file.h's.
#ifndef PLATES_INPUT_HEAD_OPTIONS_H_
#define PLATES_INPUT_HEAD_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include "plates/fault/fault.h"
#include "plates/input/option_texts.h"
#include "workshop/angle_steps.h"
#include "workshop/dividing_head.h"
#include "workshop/indexing_methods.h"

namespace plates::input {

// What the options name, read and checked.
struct HeadChoice {
  workshop::DividingHead head;
  std::string name;  // "" when no --head
  std::optional<workshop::AngleStep> angle;
  std::optional<workshop::Method> forced;
};

// The head's options among the options given ("head", "heads", "gears",
// "dial", "method", "angle", and "ratio" and "have" as they read with a head), read
// and checked, each on its own. Returns what is wrong with each, in the
// order the command checks them; *choice is whole only when nothing is.
fault::Status resolve_head(const OptionTexts& texts, HeadChoice* choice);

// The user's heads: from path when given, else from the configuration
// folder's file when it exists (none when it does not). The fault, --heads's
// where path is given and else --head's, names the file and the line.
fault::Result<std::vector<workshop::DividingHead>> load_user_heads(
    const std::optional<std::string>& path);

// The configuration folder's heads file; "" when neither XDG_CONFIG_HOME nor
// HOME is set.
std::string default_heads_path();

}  // namespace plates::input

#endif  // PLATES_INPUT_HEAD_OPTIONS_H_
