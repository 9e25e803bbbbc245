// Writing one output file whole, or not at all.
#ifndef PLATES_OUTPUT_FILE_H_
#define PLATES_OUTPUT_FILE_H_

#include <optional>
#include <string>

// Creates or empties the file at path and writes text to it. Every write and
// the close are checked; on failure the incomplete file is removed (a device
// such as /dev/full is left alone). Returns why it failed, or nothing when
// the file was written whole.
[[nodiscard]] std::optional<std::string> write_output_file(const std::string& path,
                                                           const std::string& text);

// Removes a file written earlier in the run, when a later step has failed.
void remove_output_file(const std::string& path);

#endif  // PLATES_OUTPUT_FILE_H_
