// Which file an output writes, to tell two outputs of one run that would be
// the same file, or an output that would overwrite the input.
//
// Apart from the writer in atomic_output.h because it needs
// std::filesystem, which a program that writes one fixed name need not carry.
#ifndef IO_OUTPUT_IDENTITY_H_
#define IO_OUTPUT_IDENTITY_H_

#include <string>

namespace io {

// The file that an output to path would write: the canonical folder and the
// name, through a symlink to the file it names, whether or not the file or
// the link's target exists yet. Two paths with the same identity are one
// file, however their folders are reached.
std::string output_identity(const std::string& path);

}  // namespace io

#endif  // IO_OUTPUT_IDENTITY_H_
