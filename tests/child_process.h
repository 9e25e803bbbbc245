// Starts a program and lets the test act on it while it runs: send it a
// signal, start another beside it, or give it a resource limit. Standard
// output and standard error are captured in files outside the folder the
// program runs in, so that folder holds only what the program wrote.
#ifndef TESTS_CHILD_PROCESS_H_
#define TESTS_CHILD_PROCESS_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct Child {
  pid_t pid = -1;
  std::string input_path, output_path, errors_path;
};

struct ChildResult {
  int status = -1;  // exit status, or -1 when ended by a signal
  int signal = 0;   // the signal that ended it, or 0
  std::string output;
  std::string errors;
};

// Runs binary with args in dir, input on standard input. before_exec, when
// given, runs in the child just before the program starts.
Child start_child(const std::string& binary, const std::vector<std::string>& args,
                  const std::string& dir, const std::string& input,
                  const std::function<void()>& before_exec = nullptr);

// Waits for the child to end and collects what it wrote.
ChildResult wait_child(Child& child);

// True once the child has ended, without waiting; *result is then filled.
bool child_ended(Child& child, ChildResult* result);

#endif  // TESTS_CHILD_PROCESS_H_
