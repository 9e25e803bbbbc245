// Files as tests read them back: whole, byte for byte, and the names a run
// left in a directory.
#ifndef TESTS_FILE_CONTENTS_H_
#define TESTS_FILE_CONTENTS_H_

#include <string>
#include <vector>

// The whole file; empty when it cannot be read.
std::string read_file(const std::string& path);

// The names of the entries of dir, sorted.
std::vector<std::string> files_in(const std::string& dir);

#endif  // TESTS_FILE_CONTENTS_H_
