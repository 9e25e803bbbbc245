// rs274 run on a program, its canonical commands read back: see rs274_run.h.
#include "tests/support/rs274_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/file_contents.h"
#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

// "N..... NAME(ARGS)" after the line number rs274 puts first.
const std::regex CANON_LINE(R"(^\s*\d+\s+N\.+\s+([A-Z_]+)\((.*)\)\s*$)");

std::vector<double> numbers(const std::string& args) {
  std::vector<double> values;
  std::istringstream in(args);
  for (std::string field; std::getline(in, field, ',');) values.push_back(std::stod(field));
  return values;
}

// The text between the quotes of MESSAGE("...") and COMMENT("...").
std::string quoted(const std::string& args) {
  const size_t first = args.find('"'), last = args.rfind('"');
  if (first == std::string::npos || last == first) return args;
  return args.substr(first + 1, last - first - 1);
}

// rs274 keeps its state in memory shared by every instance on the machine,
// so two at once can crash each other (SIGBUS). ctest runs the tests in
// parallel processes; each run takes this lock for its own.
class MachineWideLock {
 public:
  MachineWideLock()
      : fd_(open("/tmp/vernier-tests-rs274.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~MachineWideLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  MachineWideLock(const MachineWideLock&) = delete;
  MachineWideLock& operator=(const MachineWideLock&) = delete;

 private:
  int fd_;
};

}  // namespace

bool have_rs274() {
  return fs::exists(RS274_BINARY);
}

std::optional<std::string> run_rs274(const std::string& program, CanonRun* run) {
  *run = CanonRun{};
  // -g: run the program through, as a batch, stops and all; no tool table
  // or INI file is needed for a program that changes no tool.
  const MachineWideLock one_at_a_time;
  ProgramRun r =
      run_command(Command{.program = RS274_BINARY,
                          .args = {"-g", "program.ngc", "canon.txt"},
                          .setup = [&](const std::string& dir) {
                            std::ofstream(fs::path(dir) / "program.ngc", std::ios::binary)
                                << program;
                          }});
  if (r.status != 0) {
    return "rs274 refused the program (status " + std::to_string(r.status) + "): " + r.output +
           r.errors;
  }
  std::istringstream in(read_file(r.directory + "/canon.txt"));
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, CANON_LINE)) continue;
    const std::string name = m[1], args = m[2];
    CanonEvent e{};
    if (name == "STRAIGHT_TRAVERSE" || name == "STRAIGHT_FEED") {
      const std::vector<double> v = numbers(args);
      if (v.size() < 6) return "a move of fewer than six axes: " + line;
      e.kind = name == "STRAIGHT_FEED" ? CanonKind::FEED : CanonKind::TRAVERSE;
      e.x = v[0], e.y = v[1], e.z = v[2], e.a = v[3], e.b = v[4], e.c = v[5];
    } else if (name == "SET_FEED_RATE") {
      e.kind = CanonKind::FEED_RATE;
      e.value = std::stod(args);
    } else if (name == "SET_SPINDLE_SPEED") {
      const std::vector<double> v = numbers(args);
      if (v.size() != 2) return "a spindle speed not read: " + line;
      e.kind = CanonKind::SPINDLE_SPEED;
      e.value = v[1];
    } else if (name == "START_SPINDLE_CLOCKWISE" || name == "START_SPINDLE_COUNTERCLOCKWISE") {
      e.kind = CanonKind::SPINDLE_START;
    } else if (name == "STOP_SPINDLE_TURNING") {
      e.kind = CanonKind::SPINDLE_STOP;
    } else if (name == "MESSAGE") {
      e.kind = CanonKind::MESSAGE;
      e.text = quoted(args);
    } else if (name == "COMMENT") {
      e.kind = CanonKind::COMMENT;
      e.text = quoted(args);
    } else if (name == "DWELL") {
      e.kind = CanonKind::DWELL;
      e.value = std::stod(args);
    } else if (name == "PROGRAM_STOP") {
      e.kind = CanonKind::PROGRAM_STOP;
    } else if (name == "PROGRAM_END") {
      e.kind = CanonKind::PROGRAM_END;
    } else if (name == "USE_LENGTH_UNITS") {
      e.kind = CanonKind::UNITS;
      e.inch = args.find("INCHES") != std::string::npos;
      run->inch = e.inch;
    } else {
      continue;  // offsets, planes, motion modes: nothing a test asks about
    }
    run->events.push_back(e);
  }
  if (run->events.empty() || run->events.back().kind != CanonKind::PROGRAM_END) {
    return std::string("rs274 did not reach the program's end");
  }
  return std::nullopt;
}

std::vector<CanonHole> holes_to_depth(const CanonRun& run, double depth, double near) {
  std::vector<CanonHole> holes;
  double feed = 0, speed = 0;
  bool started = false;
  size_t stops = 0;
  std::string comment;
  for (const CanonEvent& e : run.events) {
    switch (e.kind) {
      case CanonKind::FEED:
        if (std::fabs(e.z + depth) <= near) {
          holes.push_back({e.x, e.y, e.a, e.b, e.c, feed, started && speed > 0, stops, comment});
        }
        break;
      case CanonKind::FEED_RATE:
        feed = e.value;
        break;
      case CanonKind::SPINDLE_SPEED:
        speed = e.value;
        break;
      case CanonKind::SPINDLE_START:
        started = true;
        break;
      case CanonKind::SPINDLE_STOP:
        started = false;
        break;
      case CanonKind::PROGRAM_STOP:
        ++stops;
        break;
      case CanonKind::COMMENT:
        comment = e.text;
        break;
      default:
        break;
    }
  }
  return holes;
}
