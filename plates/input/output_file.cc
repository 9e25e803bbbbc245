// The names of the files to write: see output_file.h.
#include "plates/input/output_file.h"

#include <filesystem>
#include <utility>

#include "io/output_identity.h"
#include "plates/input/outside_text.h"

using io::output_identity;

namespace plates::input {

namespace {

// Why the path cannot be written, or "".
std::string path_fault_text(const std::string& option, const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return option + ": no file named";
  // Must come before the leading-dash test below, which would refuse "-" as an option.
  if (path == STANDARD_OUTPUT_NAME) return "";
  const std::string shown = printable_text(path);
  const std::string named = option + " " + shown;
  if (path[0] == '-') {
    return named + ": a file name, not an option, was expected (for a file of that name, give ./" +
           shown + ")";
  }
  std::error_code ec;
  // Follows symlinks, so a link to a folder or a FIFO is refused like its target. With ec nothing
  // is thrown for a file not there yet: its status matches neither test, and only its folder is
  // checked.
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) return named + ": that is a folder; name a file to write";
  if (fs::is_fifo(status)) {
    return named +
           ": that is a FIFO, which would hold the run until something reads it; name a "
           "file to write";
  }
  // A bare name such as s.svg has an empty parent, meaning the current folder, which needs no
  // check.
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    return named + ": there is no folder " + printable_text(folder.string()) + " to write it in";
  }
  return "";
}

}  // namespace

fault::Status output_path_fault(const std::string& option, const std::string& path) {
  std::string why = path_fault_text(option, path);
  if (why.empty()) return {};
  const bool next_option = !path.empty() && path[0] == '-';
  // rfind from position 0 matches only a leading "--": "--csv" gives the field "csv", and "csv"
  // stays as it is.
  return fault::Fault{option.substr(option.rfind("--", 0) == 0 ? 2 : 0), std::move(why),
                      next_option ? fault::Hint::HELP : fault::Hint::NONE};
}

std::string same_output_fault(const std::string& first_option, const std::string& second_option,
                              const std::string& path) {
  if (path == STANDARD_OUTPUT_NAME) {
    return first_option + " - and " + second_option +
           " -: only one output can go to standard output";
  }
  return first_option + " and " + second_option + " name the same file, " + printable_text(path);
}

bool same_output_file(const std::string& a, const std::string& b) {
  // Settled before the file system is asked, where "-" would be the same path as "./-".
  if (a == STANDARD_OUTPUT_NAME || b == STANDARD_OUTPUT_NAME) return a == b;
  std::error_code ec;
  // Finds one existing file under two names, hard links included. When it cannot tell, as with
  // files not yet made, it gives false and the identities decide.
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return output_identity(a) == output_identity(b);
}

}  // namespace plates::input
