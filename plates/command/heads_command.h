// vernier-plates heads: lists the dividing heads that --head can name, the
// built-in ones and the user's (head_options.h), each with its ratio, plates
// and change gears.
//
//   vernier-plates heads [--heads FILE]
#ifndef PLATES_COMMAND_HEADS_COMMAND_H_
#define PLATES_COMMAND_HEADS_COMMAND_H_

// argv[0] is the program, argv[1] "heads".
int run_heads_command(int argc, char** argv);

#endif  // PLATES_COMMAND_HEADS_COMMAND_H_
