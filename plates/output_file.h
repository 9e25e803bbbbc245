// Writing the output files of a run whole, or not at all.
#ifndef PLATES_OUTPUT_FILE_H_
#define PLATES_OUTPUT_FILE_H_

#include <cstddef>
#include <string>
#include <vector>

// One file to write and all of its text.
struct OutputText {
  std::string path;
  std::string text;
};

// Writes each text to its file. Every write, the sync and the close are
// checked, and the files are put in place only when all of them are
// complete, each replacing any file of its name (through a symlink, the file
// the link names). On failure *failed is the index of the output that
// failed and *error says why; no file is changed, and nothing of this run is
// left behind.
bool write_output_files(const std::vector<OutputText>& outputs, size_t* failed, std::string* error);

// True when the two paths name one file, existing or not: through symlinks
// to it or to the folders on the way.
bool same_output_file(const std::string& a, const std::string& b);

#endif  // PLATES_OUTPUT_FILE_H_
