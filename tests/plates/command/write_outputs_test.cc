// A writer of pieces that cannot make its text: the run is stopped at that
// output with the writer's own words, and no file of the run is changed.
#include "plates/command/write_outputs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"

using plates::command::OutputText;
using plates::command::write_output_files;
using plates::command::WrittenOutputs;
using plates::fault::Fault;
using plates::fault::Status;
using plates::render::PieceSink;

namespace fs = std::filesystem;

namespace {

fs::path fresh_directory(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(WriteOutputs, AWriterThatCannotMakeItsTextChangesNoFile) {
  const fs::path dir = fresh_directory("writer-fault");
  std::ofstream(dir / "sheet.pdf") << "old sheet\n";
  const std::vector<OutputText> outputs{
      {(dir / "list.csv").string(), "hole,angle\n"},
      {(dir / "sheet.pdf").string(),
       {},
       [](const PieceSink& sink) -> Status {
         if (!sink("%PDF-1.5\n")) return {};
         return Fault{"", "the PDF could not be made: out of memory"};
       }},
      {(dir / "plates.svg").string(), "<svg/>\n"}};
  WrittenOutputs written;
  const Status failure = write_output_files(outputs, &written);
  ASSERT_FALSE(failure.ok());
  EXPECT_EQ(failure.fault().field, (dir / "sheet.pdf").string());
  EXPECT_EQ(failure.fault().message, "the PDF could not be made: out of memory");
  // The old file as it was, and nothing of the run beside it.
  EXPECT_EQ(read_file((dir / "sheet.pdf").string()), "old sheet\n");
  EXPECT_EQ(files_in(dir.string()), std::vector<std::string>{"sheet.pdf"});
  fs::remove_all(dir);
}

}  // namespace
