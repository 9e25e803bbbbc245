// An output file that is written whole or not at all.
//
// A machinist drills from what these programs write, so a file that was cut
// short by a full disk, a size limit or a signal must never be left where the
// old one was, and a run that fails must leave the old file as it was. An
// AtomicOutput writes to a temporary file beside the file it replaces, in the
// same folder (through any symlink to the file the link names, so that the
// link stays a link), and renames it into place only once every byte has
// reached the disk. Several outputs of one run are renamed only when all of
// them are complete.
//
// The temporary files of a run are removed on every signal whose default is
// to end the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1,
// SIGALRM, the real-time signals, ...), which then ends it with that
// signal's status as before; a signal that the process inherited ignored, or
// that has a handler of its own (a sanitizer's), is left so. A file that grows
// past the size limit (ulimit -f) fails with EFBIG instead of ending the
// process by SIGXFSZ, so the program reports it like any failed write.
//
// A name that is a FIFO or a device (/dev/null, a terminal) has no old file
// to keep and cannot be renamed over: it is written in place, as before.
#ifndef IO_ATOMIC_OUTPUT_H_
#define IO_ATOMIC_OUTPUT_H_

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>

namespace io {

class AtomicOutput {
 public:
  AtomicOutput() = default;
  AtomicOutput(AtomicOutput&& other) noexcept;
  AtomicOutput& operator=(AtomicOutput&& other) noexcept;
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;
  // An output that was never committed is discarded.
  ~AtomicOutput();

  // Starts writing the file at path. Returns false, with the reason in
  // *error, when it cannot be created: the folder is missing or not
  // writable, or the file exists and may not be written. A new file gets the
  // mode a new file would (0666 less the umask); a file that is replaced
  // keeps its mode, and its owner where the process may give it.
  bool open(const std::string& path, std::string* error);

  // The stream to write to, fully buffered; callers may change its buffering
  // with setvbuf() before the first write. Its errors are found by commit.
  std::FILE* stream() const { return stream_; }

  // Writes size bytes to the stream, keeping the reason of the first failure
  // for commit to report. Returns false when the write failed.
  bool write(const void* data, size_t size);

  // Flushes, syncs and closes the file and puts it in place. Returns false,
  // with the reason in *error, when any write failed or the file could not be
  // completed or renamed; the temporary file is then removed and the old
  // file is as it was.
  bool commit(std::string* error);

  // Drops what was written: removes the temporary file, leaving the old file
  // as it was. A file written in place is left as it is.
  void discard();

  // Starts writing to standard output, in place ("-" as a file name): a
  // descriptor of its own on what descriptor 1 is. Returns false, with the
  // reason, when descriptor 1 is not open.
  bool open_standard_output(std::string* error);

  // The name given to open(), or "-".
  const std::string& path() const { return path_; }
  // True while the file is open and neither committed nor discarded.
  bool is_open() const { return stream_ != nullptr; }
  // True when the name is a FIFO or a device, written in place.
  bool in_place() const { return in_place_; }

 private:
  friend bool finish_outputs(std::span<AtomicOutput* const>, size_t*, std::string*);
  friend bool place_outputs(std::span<AtomicOutput* const>, size_t*, std::string*);
  bool finish(std::string* error);
  void release_slot();

  std::string path_;       // the name asked for
  std::string target_;     // the file it names, through any symlinks
  std::string temporary_;  // the file being written; empty when in place
  std::FILE* stream_ = nullptr;
  int slot_ = -1;  // the entry of the table of temporaries removed on a signal
  int write_errno_ = 0;
  bool in_place_ = false;
};

// Finishes every output and, only when all of them are complete, renames
// each into place; the usual signals are held off during the renames, so a
// signal does not leave some outputs in place and others not. Returns false
// when one failed, with its index in *failed and the reason in *error; every
// output not yet in place is then discarded. Renames do not fail in the
// usual ways a write does (the folder was writable a moment ago), but should
// a later one fail, the outputs renamed before it stay in place.
bool commit_outputs(std::span<AtomicOutput* const> outputs, size_t* failed, std::string* error);

// commit_outputs in two, for a program that has more to do between a
// complete set of outputs and putting it in place (its text to standard
// output, which may still fail): finish_outputs flushes, syncs and closes
// every output, discarding them all when one fails; place_outputs renames
// them, every ending signal but a fault held off meanwhile.
bool finish_outputs(std::span<AtomicOutput* const> outputs, size_t* failed, std::string* error);
bool place_outputs(std::span<AtomicOutput* const> outputs, size_t* failed, std::string* error);

// For a program that reports a standard output that cannot be written:
// from now on a write to a pipe whose reader has gone fails with EPIPE, to
// be said and end the run with a status, instead of ending the process by
// SIGPIPE; a SIGPIPE sent by another process still ends it, the unfinished
// files removed. (A program that does not call this ends by SIGPIPE.)
void take_broken_pipes_as_errors();

// Holds off every ending signal but a fault for the rest of the process,
// which then exits with its own status: a signal that comes after this,
// while the outputs are put in place, neither leaves them half in place nor
// ends the run as failed once they are. Called just before place_outputs by
// a program whose last act that is.
void hold_signals_until_exit();

// Follows path through symlinks to the name of the file that an output to
// path writes, which need not exist yet (a dangling link names the file it
// would create). Returns 0, or the errno of the failure.
int follow_output_links(const std::string& path, std::string* target);

}  // namespace io

#endif  // IO_ATOMIC_OUTPUT_H_
