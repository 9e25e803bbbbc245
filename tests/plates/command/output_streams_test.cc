// vernier-plates and the streams and signals around its outputs, run whole:
// every signal that ends the process leaves the old files as they were and
// none of its own; a standard output that cannot be written changes no file
// and is said on standard error; "-" as an output's name pipes that output
// to standard output, the plan's text then going to standard error.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/file_contents.h"
#include "tests/support/plates_tables.h"
#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Whether a hidden file of a run's own, .NAME.XXXXXX, is in the folder.
bool hidden_file_in(const std::string& dir) {
  for (const std::string& name : files_in(dir)) {
    if (name.size() > 1 && name[0] == '.') return true;
  }
  return false;
}

// A run of some seconds that writes a table of half a gigabyte, a list and a
// sheet, each over an old file of its name, ended by each signal whose
// default is to end the process once the hidden files are there: it ends by
// that signal, the old files as they were and nothing else in the folder.
TEST(PlatesOutputStreams, EverySignalThatEndsTheRunLeavesTheOldFilesAlone) {
  const std::vector<std::string> args = {
      "plan",    "12000000", "--ratio", "40",    "-d",    "500",   "--tolerance", "10",
      "--table", "t.out",    "--csv",   "c.csv", "--pdf", "p.pdf", "--to",        "100"};
  for (int signo : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGRTMIN + 3, SIGINT}) {
    SCOPED_TRACE(signo);
    ProgramRun folder = run_plates({"--version"});  // only for its folder
    for (const char* name : {"t.out", "c.csv", "p.pdf"}) {
      put(fs::path(folder.directory) / name, std::string("old ") + name);
    }
    RunningProgram program =
        start_command({.program = PLATES_BINARY, .args = args, .directory = folder.directory});
    bool writing = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writing && !program.ended() && std::chrono::steady_clock::now() < give_up) {
      writing = hidden_file_in(folder.directory);
      if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!program.ended()) kill(program.pid(), signo);
    ProgramRun run = program.wait();
    EXPECT_TRUE(writing) << "no hidden file was seen";
    EXPECT_EQ(run.signal, signo) << run.status << " " << run.errors;
    EXPECT_EQ(files_in(folder.directory), (std::vector<std::string>{"c.csv", "p.pdf", "t.out"}));
    for (const char* name : {"t.out", "c.csv", "p.pdf"}) {
      EXPECT_EQ(read_file(folder.directory + "/" + name), std::string("old ") + name);
    }
  }
}

// The console program keeps its files by the same layer: SIGQUIT (Ctrl-\)
// and SIGUSR1 while it writes a table leave the old table and nothing else.
TEST(PlatesOutputStreams, TheConsoleProgramKeepsItsOldTableOnEverySignal) {
  for (int signo : {SIGQUIT, SIGUSR1}) {
    ProgramRun folder = run_plates({"--version"});
    put(fs::path(folder.directory) / "VERNIER.OUT", "old table\n");
    RunningProgram program = start_command(
        {.program = VERNIER_BINARY, .input = "4000000\n", .directory = folder.directory});
    bool writing = false;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!writing && !program.ended() && std::chrono::steady_clock::now() < give_up) {
      writing = hidden_file_in(folder.directory);
      if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!program.ended()) kill(program.pid(), signo);
    ProgramRun run = program.wait();
    EXPECT_TRUE(writing) << signo;
    EXPECT_EQ(run.signal, signo);
    EXPECT_EQ(files_in(folder.directory), std::vector<std::string>{"VERNIER.OUT"}) << signo;
    EXPECT_EQ(read_file(folder.directory + "/VERNIER.OUT"), "old table\n");
  }
}

// Standard output closed, full, or a pipe whose reader has gone (SIGPIPE
// caught or ignored): the user never saw what was written, so nothing is:
// the old files stay, the failure is said on standard error, status 1. The
// same for the table command.
TEST(PlatesOutputStreams, AStandardOutputThatCannotBeWrittenChangesNoFile) {
  const struct {
    StandardOutput where;
    const char* why;
  } outputs[] = {{StandardOutput::CLOSED, "Bad file descriptor"},
                 {StandardOutput::FULL_DEVICE, "No space left on device"},
                 {StandardOutput::BROKEN_PIPE, "Broken pipe"},
                 {StandardOutput::BROKEN_PIPE_SIGPIPE_IGNORED, "Broken pipe"}};
  for (const auto& o : outputs) {
    SCOPED_TRACE(static_cast<int>(o.where));
    ProgramRun plan = run_command(
        {.program = PLATES_BINARY,
         .args = {"plan", "360", "-d", "80", "--csv", "c.csv", "--steps", "s.txt"},
         .setup = [](const std::string& dir) { put(fs::path(dir) / "c.csv", "old list\n"); },
         .standard_output = o.where});
    EXPECT_EQ(plan.signal, 0);
    EXPECT_EQ(plan.status, 1);
    EXPECT_EQ(plan.errors, std::string("vernier-plates plan: cannot write standard output: ") +
                               o.why + "; no file was written\n");
    EXPECT_EQ(files_in(plan.directory), std::vector<std::string>{"c.csv"});
    EXPECT_EQ(read_file(plan.directory + "/c.csv"), "old list\n");

    ProgramRun table =
        run_command({.program = PLATES_BINARY,
                     .args = {"-d", "80", "--csv", "c.csv"},
                     .setup =
                         [](const std::string& dir) {
                           put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
                           put(fs::path(dir) / "c.csv", "old list\n");
                         },
                     .standard_output = o.where});
    EXPECT_EQ(table.signal, 0);
    EXPECT_EQ(table.status, 1);
    EXPECT_EQ(table.errors, std::string("vernier-plates: cannot write standard output: ") + o.why +
                                "; no file was written\n");
    EXPECT_EQ(read_file(table.directory + "/c.csv"), "old list\n");
  }
}

// Each output named "-" comes on standard output byte for byte as it would
// in its file, with nothing else there; the plan's text, and what was
// written, on standard error. A pipe whose reader has gone fails it, the
// other files unchanged.
TEST(PlatesOutputStreams, DashPipesAnOutputToStandardOutput) {
  const std::vector<std::string> plan = {"plan", "127",         "--ratio", "40",        "-d",
                                         "150",  "--tolerance", "10",      "--no-table"};
  for (const char* option : {"--steps", "--csv", "--svg", "--gcode", "--pdf"}) {
    SCOPED_TRACE(option);
    std::vector<std::string> to_file = plan;
    to_file.insert(to_file.end(), {option, "out"});
    ProgramRun file = run_plates(to_file);
    ASSERT_EQ(file.status, 0) << file.errors;
    std::vector<std::string> piped = plan;
    piped.insert(piped.end(), {option, "-", "--csv", "c.csv"});
    if (std::string(option) == "--csv") piped.resize(piped.size() - 2);
    ProgramRun pipe = run_plates(piped);
    EXPECT_EQ(pipe.status, 0) << pipe.errors;
    const std::string expected = read_file(file.directory + "/out");
    if (std::string(option) == "--pdf") {
      EXPECT_EQ(pipe.output.size(), expected.size());
      EXPECT_EQ(pipe.output.rfind("%PDF-", 0), 0u);
    } else {
      EXPECT_TRUE(pipe.output == expected) << pipe.output.substr(0, 200);
    }
    EXPECT_EQ(pipe.errors.rfind("127 divisions on a 40:1 dividing head", 0), 0u) << pipe.errors;
    EXPECT_NE(pipe.errors.find("\nWrote -\n"), std::string::npos);
  }
  ProgramRun table = run_plates(
      {"plan", "127", "--ratio", "40", "-d", "150", "--tolerance", "10", "--table", "-", "--json"});
  EXPECT_EQ(table.status, 0) << table.errors;
  EXPECT_EQ(table.output.rfind("DATA FOR 127 DIVISION TWO PLATE VERNIER\n", 0), 0u);
  EXPECT_EQ(table.errors.rfind("{\n", 0), 0u) << "the JSON goes to standard error";
  EXPECT_TRUE(files_in(table.directory).empty());

  std::vector<std::string> broken = plan;
  broken.insert(broken.end(), {"--steps", "-", "--csv", "c.csv"});
  ProgramRun gone = run_command(
      {.program = PLATES_BINARY, .args = broken, .standard_output = StandardOutput::BROKEN_PIPE});
  EXPECT_EQ(gone.status, 1);
  EXPECT_EQ(gone.errors, "vernier-plates plan: cannot write standard output: Broken pipe\n");
  EXPECT_TRUE(files_in(gone.directory).empty());

  ProgramRun summary = run_plates({"-d", "80", "--svg", "-"}, [](const std::string& dir) {
    put(fs::path(dir) / "VERNIER.OUT", plates_data("n360.OUT"));
  });
  EXPECT_EQ(summary.status, 0) << summary.errors;
  EXPECT_EQ(summary.output.rfind("<?xml", 0), 0u) << summary.output.substr(0, 100);
  EXPECT_EQ(summary.errors.rfind("VERNIER.OUT: two-plate vernier for 360 divisions", 0), 0u);
}

}  // namespace
