// Whole-or-absent output files: see atomic_output.h.
#include "io/atomic_output.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "console/console_io.h"

using console::con_clear_status_from_signal;

namespace io {

namespace {

// The temporaries that a signal must remove. A fixed table, because the
// handler may only read memory and call unlink(): it cannot follow pointers
// into strings that the program may be changing. An entry's path is written
// before it is marked in use, and a signal is never taken in between.
constexpr int MAX_PENDING_OUTPUTS = 16;
struct PendingSlot {
  volatile sig_atomic_t in_use;
  char path[PATH_MAX];
};
PendingSlot pending[MAX_PENDING_OUTPUTS];

// Every signal whose default action ends the process, but for the real-time
// ones, which are added from SIGRTMIN to SIGRTMAX (glibc keeps the first few
// for itself and moves SIGRTMIN past them). A signal caught by a handler of
// someone else's (a sanitizer's SIGSEGV) or inherited ignored is left so.
constexpr int ENDING_SIGNALS[] = {SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                  SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
// Those a program's own fault raises at the instruction at fault: held off,
// they would end it without the handler all the same, so they are not held.
constexpr int FAULT_SIGNALS[] = {SIGILL, SIGTRAP, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

template <typename F>
void for_each_ending_signal(F f) {
  for (int signo : ENDING_SIGNALS) f(signo);
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) f(signo);
}

// The signals held while a set of outputs is put in place: every ending
// signal that is not a fault.
sigset_t held_signals() {
  sigset_t set;
  sigemptyset(&set);
  for_each_ending_signal([&](int signo) { sigaddset(&set, signo); });
  for (int signo : FAULT_SIGNALS) sigdelset(&set, signo);
  return set;
}

// Symlinks followed before giving up, as the kernel does.
constexpr int MAX_LINK_HOPS = 40;
// Room in a file name for the temporary's dot and random suffix.
constexpr size_t MAX_TEMPORARY_BASE = NAME_MAX - 16;

// Set by take_broken_pipes_as_errors(): a SIGPIPE that a write of this
// process raised is left to that write to fail with EPIPE.
volatile sig_atomic_t broken_pipe_is_error = 0;

extern "C" void remove_pending_and_reraise(int signo, siginfo_t* info, void*) {
  // A write to a pipe whose reader has gone raises SIGPIPE as if this
  // process had sent it; one sent by another has that process's id.
  if (signo == SIGPIPE && broken_pipe_is_error && info != nullptr && info->si_code == SI_USER &&
      info->si_pid == getpid()) {
    return;
  }
  for (PendingSlot& slot : pending) {
    if (slot.in_use) unlink(slot.path);
  }
  // A progress line on the terminal goes too, so the shell's prompt starts
  // on a clean line.
  con_clear_status_from_signal();
  // The default action back: the signal stays blocked until the handler
  // returns, then ends the process with the status the caller expects from
  // it (a fault, raised again by its instruction, ends it at once).
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signo, &default_action, nullptr);
  raise(signo);
}

// Does nothing: its being there makes a write past the file-size limit fail
// with EFBIG, which the writer reports, instead of ending the process.
extern "C" void note_file_size_limit(int) {}

void install_handlers_once() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for_each_ending_signal([](int signo) {
    struct sigaction old {};
    if (sigaction(signo, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) != 0 ||
        old.sa_handler != SIG_DFL) {
      return;
    }
    struct sigaction action {};
    action.sa_sigaction = remove_pending_and_reraise;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    sigaction(signo, &action, nullptr);
  });
  struct sigaction old {};
  if (sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
    struct sigaction action {};
    action.sa_handler = note_file_size_limit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
  }
}

// Holds off the signals that remove temporaries while the table changes or
// a set of outputs is renamed.
class SignalHold {
 public:
  SignalHold() {
    const sigset_t set = held_signals();
    sigprocmask(SIG_BLOCK, &set, &saved_);
  }
  ~SignalHold() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;

 private:
  sigset_t saved_;
};

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);  // with its slash, so "/x" gives "/"
}

// A name for the temporary, unique by its random suffix and created with
// O_EXCL, beside target: ".NAME.XXXXXX", hidden from a plain listing.
std::string temporary_name(const std::string& target) {
  static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6];
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // No entropy yet: the process id and the clock still differ between runs.
    static unsigned counter = 0;
    const unsigned long mix = static_cast<unsigned long>(getpid()) * 2654435761UL ^
                              static_cast<unsigned long>(std::time(nullptr)) ^ ++counter * 40503UL;
    for (size_t i = 0; i < sizeof random; ++i)
      random[i] = static_cast<unsigned char>(mix >> (i * 5));
  }
  const std::string folder = folder_of(target);
  std::string name = folder + "." + target.substr(folder.size(), MAX_TEMPORARY_BASE) + ".";
  for (unsigned char r : random) name += LETTERS[r % (sizeof LETTERS - 1)];
  return name;
}

int take_slot(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < MAX_PENDING_OUTPUTS; ++i) {
    if (pending[i].in_use) continue;
    std::memcpy(pending[i].path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    pending[i].in_use = 1;
    return i;
  }
  return -1;
}

}  // namespace

AtomicOutput::AtomicOutput(AtomicOutput&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      stream_(std::exchange(other.stream_, nullptr)),
      slot_(std::exchange(other.slot_, -1)),
      write_errno_(other.write_errno_),
      in_place_(other.in_place_) {}

AtomicOutput& AtomicOutput::operator=(AtomicOutput&& other) noexcept {
  if (this != &other) {
    discard();
    path_ = std::move(other.path_);
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    stream_ = std::exchange(other.stream_, nullptr);
    slot_ = std::exchange(other.slot_, -1);
    write_errno_ = other.write_errno_;
    in_place_ = other.in_place_;
  }
  return *this;
}

AtomicOutput::~AtomicOutput() {
  discard();
}

bool AtomicOutput::open(const std::string& path, std::string* error) {
  discard();
  path_ = path;
  target_.clear();
  temporary_.clear();
  write_errno_ = 0;
  in_place_ = false;
  auto fail = [&](int code) {
    *error = std::strerror(code);
    return false;
  };

  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (!exists && errno != ENOENT) return fail(errno);
  if (exists && !S_ISREG(existing.st_mode)) {
    // A FIFO or a device takes the data as it comes; a folder fails here.
    in_place_ = true;
    stream_ = std::fopen(path.c_str(), "w");
    return stream_ != nullptr || fail(errno);
  }
  if (const int code = follow_output_links(path, &target_)) return fail(code);
  // Renaming over a file needs only the folder to be writable; the file
  // itself must be, as it would have to be to be written in place.
  if (exists && faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return fail(errno);

  install_handlers_once();
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    const std::string name = temporary_name(target_);
    SignalHold hold;
    const int slot = take_slot(name);
    if (slot < 0) return fail(name.size() >= PATH_MAX ? ENAMETOOLONG : EMFILE);
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int code = errno;
      pending[slot].in_use = 0;
      if (code != EEXIST) return fail(code);
      continue;
    }
    slot_ = slot;
    temporary_ = name;
  }
  if (fd < 0) return fail(EEXIST);
  if (exists) {
    // As the old file was: the owner where this process may give it (root
    // may), then the mode, which a change of owner may have cut.
    if (existing.st_uid != geteuid() || existing.st_gid != getegid()) {
      (void)!fchown(fd, existing.st_uid, existing.st_gid);
    }
    (void)!fchmod(fd, existing.st_mode & 07777);
  }
  stream_ = fdopen(fd, "w");
  if (stream_ == nullptr) {
    const int code = errno;
    ::close(fd);
    discard();
    return fail(code);
  }
  return true;
}

bool AtomicOutput::write(const void* data, size_t size) {
  if (size == 0) return !std::ferror(stream_);
  if (std::fwrite(data, 1, size, stream_) == size) return true;
  if (write_errno_ == 0) write_errno_ = errno != 0 ? errno : EIO;
  return false;
}

// Everything written must be on the disk before the rename makes it the
// file: otherwise a crash soon after could leave an empty file in its place.
bool AtomicOutput::finish(std::string* error) {
  if (stream_ == nullptr) {
    *error = std::strerror(EBADF);
    return false;
  }
  int code = 0;
  if (std::ferror(stream_)) code = write_errno_ != 0 ? write_errno_ : (errno != 0 ? errno : EIO);
  if (std::fflush(stream_) != 0 && code == 0) code = errno;
  if (std::ferror(stream_) && code == 0) code = write_errno_ != 0 ? write_errno_ : EIO;
  if (!in_place_ && code == 0 && fdatasync(fileno(stream_)) != 0) code = errno;
  if (std::fclose(stream_) != 0 && code == 0) code = errno;
  stream_ = nullptr;
  if (code != 0) {
    *error = std::strerror(code);
    discard();
    return false;
  }
  return true;
}

bool AtomicOutput::commit(std::string* error) {
  AtomicOutput* self[] = {this};
  size_t failed = 0;
  return commit_outputs(self, &failed, error);
}

void AtomicOutput::release_slot() {
  if (slot_ < 0) return;
  pending[slot_].in_use = 0;
  slot_ = -1;
}

void AtomicOutput::discard() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temporary_.empty()) {
    SignalHold hold;
    unlink(temporary_.c_str());
    release_slot();
    temporary_.clear();
  }
}

bool AtomicOutput::open_standard_output(std::string* error) {
  discard();
  path_ = "-";
  target_.clear();
  temporary_.clear();
  write_errno_ = 0;
  in_place_ = true;
  // A descriptor of its own, so that closing it leaves descriptor 1, and
  // the console's stream on it, as they were.
  const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd >= 0) stream_ = fdopen(fd, "w");
  if (stream_ != nullptr) return true;
  *error = std::strerror(errno);
  if (fd >= 0) ::close(fd);
  return false;
}

namespace {

bool give_up(std::span<AtomicOutput* const> outputs, size_t index, size_t* failed) {
  *failed = index;
  for (AtomicOutput* out : outputs) out->discard();
  return false;
}

}  // namespace

bool finish_outputs(std::span<AtomicOutput* const> outputs, size_t* failed, std::string* error) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (!outputs[i]->finish(error)) return give_up(outputs, i, failed);
  }
  return true;
}

bool place_outputs(std::span<AtomicOutput* const> outputs, size_t* failed, std::string* error) {
  SignalHold hold;
  for (size_t i = 0; i < outputs.size(); ++i) {
    AtomicOutput& out = *outputs[i];
    if (out.temporary_.empty()) continue;  // written in place, or placed
    if (std::rename(out.temporary_.c_str(), out.target_.c_str()) != 0) {
      *error = std::strerror(errno);
      return give_up(outputs, i, failed);
    }
    out.release_slot();
    out.temporary_.clear();
  }
  return true;
}

bool commit_outputs(std::span<AtomicOutput* const> outputs, size_t* failed, std::string* error) {
  return finish_outputs(outputs, failed, error) && place_outputs(outputs, failed, error);
}

void take_broken_pipes_as_errors() {
  broken_pipe_is_error = 1;
  install_handlers_once();
}

void hold_signals_until_exit() {
  const sigset_t set = held_signals();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

// Follows path through symlinks to the name of the file it names, which
// need not exist yet (a dangling link names the file it would create).
// Returns the errno of a failure, or 0.
int follow_output_links(const std::string& path, std::string* target) {
  std::string current = path;
  for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
    char link[PATH_MAX];
    const ssize_t length = readlink(current.c_str(), link, sizeof link);
    if (length < 0) {
      if (errno != EINVAL && errno != ENOENT) return errno;
      *target = current;  // not a link, or nothing there yet
      return 0;
    }
    if (static_cast<size_t>(length) == sizeof link) return ENAMETOOLONG;
    const std::string next(link, static_cast<size_t>(length));
    current = next.front() == '/' ? next : folder_of(current) + next;
  }
  return ELOOP;
}

}  // namespace io
