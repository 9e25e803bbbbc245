// The names of the files a run is to write, checked before any work
// starts: each a name that can be a file, and no two of them one file.
// The writing itself is command/write_outputs.h's.
#ifndef PLATES_INPUT_OUTPUT_FILE_H_
#define PLATES_INPUT_OUTPUT_FILE_H_

#include <optional>
#include <string>

#include "plates/fault/fault.h"

namespace plates::input {

// The file name that writes an output to standard output, so that it can be
// piped; at most one output of a run may have it. (A file of that name is
// "./-".)
constexpr const char* STANDARD_OUTPUT_NAME = "-";

// True when the two paths name one file, existing or not: through symlinks
// to it or to the folders on the way; "-" is standard output, one with
// itself and with no file.
bool same_output_file(const std::string& a, const std::string& b);

// The message for two options that name one file, path as the first gives
// it, escaped; or that both send their output to standard output.
std::string same_output_fault(const std::string& first_option, const std::string& second_option,
                              const std::string& path);

// Why the path an option names cannot be an output file, found before any
// work starts: an empty name, an option taken for the name (CLI11 takes the
// next argument whatever it is, so "--csv --svg s.svg" would write a file
// named --svg; "-" alone is standard output), a folder, a folder that
// does not exist, or a FIFO, which would hold the run until something reads
// it. A device such as /dev/null is a file to write. The fault is the
// option's (field: its name without "--"), its message showing the path
// escaped (outside_text.h); a name taken from the next option is a mistake
// in the options, pointed to --help.
fault::Status output_path_fault(const std::string& option, const std::string& path);

}  // namespace plates::input

#endif  // PLATES_INPUT_OUTPUT_FILE_H_
