// The JSON outputs kept for the schemas' check: see json_outputs.h.
#include "tests/support/json_outputs.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

bool asks_json(const std::vector<std::string>& args) {
  bool json = false;
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") return false;
    if (arg == "--json") json = true;
  }
  return json;
}

void record_json_output(const std::vector<std::string>& args, const ProgramRun& run) {
  static std::atomic<unsigned> count{0};
  const fs::path dir = JSON_OUTPUTS_DIR;
  fs::create_directories(dir);
  const fs::path file =
      dir / (std::to_string(::getpid()) + "-" + std::to_string(count++) + ".json");
  // The output as bytes: nlohmann refuses a string that is not UTF-8, and
  // such output is itself a fault for the check to report.
  const nlohmann::json record = {
      {"args", args},
      {"output", std::vector<unsigned char>(run.output.begin(), run.output.end())},
      {"status", run.status}};
  std::ofstream out(file);
  out << record.dump() << "\n";
  if (!out) throw std::runtime_error("cannot write " + file.string());
}
