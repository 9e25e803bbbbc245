// vernier-plates plan with a dividing head, run whole: the plan's JSON
// proved again from its own fields with integers (not by the planner's
// code), the heads file from --heads and from the configuration folder,
// its errors with their line, and files that must be refused without
// waiting on them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/support/process_runner.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;
using i128 = __int128;

void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The claims of one option of the methods' JSON, checked from its fields:
// the crank's move, the gears against g = R(A - N)/A with its sign, the
// two moves of a compound step against k*R/N.
void expect_option_holds(const Json& o, uint64_t n, uint64_t ratio) {
  const std::string kind = o.at("kind");
  SCOPED_TRACE(kind + " for " + std::to_string(n));
  if (kind == "two-plate" || kind == "single-plate") return;  // the drilled plans' own tests
  if (kind == "whole-turns") {
    // Whole crank turns, on no circle.
    EXPECT_FALSE(o.contains("circle"));
    EXPECT_EQ(o.at("turns").get<uint64_t>() * n, ratio);
    return;
  }
  const i128 turns = o.at("turns").get<uint64_t>(), circle = o.at("circle").get<uint64_t>(),
             holes = o.at("holes").get<uint64_t>();
  ASSERT_LT(holes, circle);
  if (kind == "standard-circle") {
    EXPECT_EQ((turns * circle + holes) * n, static_cast<i128>(ratio) * circle);
  } else if (kind == "differential") {
    // In k laps the crank moves k*R/A a step; the gears are those of one.
    const i128 a = o.at("approximate").get<uint64_t>(), k = o.at("laps").get<uint64_t>();
    EXPECT_EQ((turns * circle + holes) * a, k * ratio * circle);
    i128 up = 1, down = 1;
    for (const Json& mesh : o.at("gears")) {
      up *= mesh.at(0).get<uint64_t>();
      down *= mesh.at(1).get<uint64_t>();
    }
    const i128 diff = a - static_cast<i128>(n);
    EXPECT_EQ(up * a, down * ratio * (diff < 0 ? -diff : diff));
    EXPECT_EQ(o.at("plate_turns"), diff > 0 ? "with" : "against");
    // bs: one idler for a simple train with the crank, two against; a
    // compound train one fewer: none with the crank, one against.
    const size_t meshes = o.at("gears").size();
    const uint64_t simple = diff > 0 ? 1 : 2;
    EXPECT_EQ(o.at("idlers").get<uint64_t>(), meshes == 1 ? simple : simple - 1);
  } else if (kind == "compound") {
    const i128 c2 = o.at("plate_circle").get<uint64_t>(), y = o.at("plate_holes").get<uint64_t>();
    const i128 k = o.at("laps").get<uint64_t>();
    const i128 sign = o.at("plate_direction") == "with" ? 1 : -1;
    ASSERT_LT(y, c2);
    if (o.at("exact")) {
      EXPECT_EQ((turns * circle * c2 + holes * c2 + sign * y * circle) * n,
                k * ratio * circle * c2);
    }
  } else if (kind != "dial") {  // the dial has its own tests
    ADD_FAILURE() << "unknown kind";
  }
}

TEST(PlatesMethods, EveryOptionsClaimsHoldOnTheBrownAndSharpeHead) {
  for (uint64_t n : {2, 7, 51, 69, 97, 127, 131, 211, 257, 360, 382, 383, 701, 1000}) {
    ProgramRun run = run_plates({"plan", std::to_string(n), "--head", "bs", "--json"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const Json j = Json::parse(run.output);
    EXPECT_EQ(j.at("divisions"), n);
    if (n == 701) {
      // Prime, past every circle and train in up to 10 laps, and no pitch
      // circle given for plates to drill: no method.
      EXPECT_EQ(j.at("kind"), "none");
      EXPECT_TRUE(j.at("options").empty());
      continue;
    }
    ASSERT_FALSE(j.at("options").empty()) << n;
    for (const Json& o : j.at("options")) expect_option_holds(o, n, 40);
    // The plan is the first option, in the same form.
    Json first = j.at("options").at(0);
    for (auto& [key, value] : first.items()) EXPECT_EQ(j.at(key), value) << key;
  }
}

// The methods list shows only moves to make: whole turns first where R/N
// is whole, a move of no holes as whole turns, differential indexing only
// where simple indexing does not serve, and compound indexing only where
// both its moves are needed.
TEST(PlatesMethods, TheListShowsOnlyMovesToMake) {
  for (uint64_t n = 2; n <= 120; ++n) {
    SCOPED_TRACE(n);
    ProgramRun text = run_plates({"plan", std::to_string(n), "--head", "bs"});
    ASSERT_EQ(text.status, 0) << text.errors;
    EXPECT_EQ(text.output.find(" 0/"), std::string::npos) << text.output;
    ProgramRun run = run_plates({"plan", std::to_string(n), "--head", "bs", "--json"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const Json j = Json::parse(run.output);
    bool simple = false;
    for (const Json& o : j.at("options")) {
      const std::string method = o.at("method");
      if (method == "simple") simple = true;
      if (method == "simple" && 40 % n == 0) {
        EXPECT_EQ(o.at("kind"), "whole-turns");
        EXPECT_EQ(o.at("turns").get<uint64_t>(), 40 / n);
      }
      if (method == "differential") {
        EXPECT_FALSE(simple) << "simple indexing serves";
      }
      if (method == "compound") {
        // The part of a turn of the two moves together, over C1*C2: not a
        // whole number of holes of either circle.
        const int64_t c1 = o.at("circle").get<int64_t>(), c2 = o.at("plate_circle").get<int64_t>();
        const int64_t x = o.at("holes").get<int64_t>(), y = o.at("plate_holes").get<int64_t>();
        const int64_t l = c1 * c2;
        const int64_t part =
            ((x * c2 + (o.at("plate_direction") == "with" ? y : -y) * c1) % l + l) % l;
        EXPECT_NE(part * c1 % l, 0) << o.dump();
        EXPECT_NE(part * c2 % l, 0) << o.dump();
      }
    }
    if (40 % n == 0) {
      ASSERT_EQ(j.at("options").size(), 1u) << run.output;
    }
  }
}

TEST(PlatesMethods, HeadsFromAFileAndFromTheConfigurationFolder) {
  const std::string file =
      "[heads.shop]\n"
      "ratio = 40\n"
      "plates = [[21, 23, 27, 29, 31, 33]]\n"
      "gears = [24, 32, 40, 48, 56, 64, 72]\n";
  ProgramRun listed = run_plates({"heads", "--heads", "my.toml"}, [&](const std::string& dir) {
    put(fs::path(dir) / "my.toml", file);
  });
  EXPECT_EQ(listed.status, 0) << listed.errors;
  EXPECT_NE(listed.output.find("\nFrom my.toml:\nshop: 40:1\n  plates 21,23,27,29,31,33\n"),
            std::string::npos)
      << listed.output;

  Command command{.program = PLATES_BINARY, .args = {"plan", "69", "--head", "shop", "--json"}};
  command.setup = [&](const std::string& dir) {
    fs::create_directories(fs::path(dir) / "config" / "vernier");
    put(fs::path(dir) / "config" / "vernier" / "heads.toml", file);
  };
  // The folder is the run's own, known only once made: XDG_CONFIG_HOME is
  // set relative to nothing, so the run's directory is made first.
  const fs::path dir = fs::temp_directory_path() / ("vernier-heads-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  command.directory = dir.string();
  command.environment = {{"XDG_CONFIG_HOME", (dir / "config").string()}};
  ProgramRun run = run_command(command);
  EXPECT_EQ(run.status, 0) << run.errors;
  const Json j = Json::parse(run.output);
  EXPECT_EQ(j.at("head"), "shop");
  EXPECT_EQ(j.at("kind"), "differential");  // 69 = A 70, 12 holes on 21
  fs::remove_all(dir);
}

// A heads file's marks and lines are the head's dial: listed, planned with,
// and overridden by --dial.
TEST(PlatesMethods, AHeadsFilesDialIsPlannedWith) {
  const std::string file = "[heads.table]\nratio = 72\nmarks = 360\nlines = 5\n";
  const auto setup = [&](const std::string& dir) { put(fs::path(dir) / "h.toml", file); };
  ProgramRun listed = run_plates({"heads", "--heads", "h.toml"}, setup);
  EXPECT_NE(listed.output.find("  a dial of 360 marks a turn, a vernier of 5 lines (--dial 360/5)"),
            std::string::npos)
      << listed.output;
  ProgramRun run =
      run_plates({"plan", "7", "--head", "table", "--heads", "h.toml", "--json"}, setup);
  ASSERT_EQ(run.status, 0) << run.errors;
  Json j = Json::parse(run.output);
  EXPECT_EQ(j.at("method"), "dial");
  EXPECT_EQ(j.at("marks"), 360);
  EXPECT_EQ(j.at("lines"), 5);
  // 72/7 turns read in 1800ths: at most 3/7 of 10 seconds of arc at the work.
  EXPECT_EQ(j.at("max_error_arcsec"), 4.29);
  ProgramRun none = run_plates(
      {"plan", "7", "--head", "table", "--heads", "h.toml", "--dial", "none", "--json"}, setup);
  ASSERT_EQ(none.status, 0) << none.errors;
  EXPECT_EQ(Json::parse(none.output).at("kind"), "none");
}

TEST(PlatesMethods, ABadHeadsFileIsRefusedWithItsLineAndNothingWaitsOnAFifo) {
  struct Case {
    std::string text;
    std::string message;
  };
  for (const Case& c :
       {Case{"[heads.shop]\nratio = 40\n\ngears = [24,\n  7]\n",
             "vernier-plates plan: --heads h.toml:5: heads.shop.gears: must be a list of up to 32 "
             "gears of 8 to 1000 teeth, as [24, 24, 28]\n"},
        Case{"[heads.shop]\nratio = 40\n\ngears = [24, 32\n",
             "vernier-plates plan: --heads h.toml:4: heads.shop.gears: not TOML: Error while "
             "parsing array: encountered end-of-file\n"},
        Case{"[heads.shop]\nratio = 40\nwheels\x1b[31m = 3\n",
             "vernier-plates plan: --heads h.toml:3: a control character\n"},
        Case{"[heads.shop]\nratio = 40\nwheels = 3\n",
             "vernier-plates plan: --heads h.toml:3: heads.shop.wheels: unknown key; a head has "
             "ratio, plates, gears, train, idlers, marks, lines and description\n"},
        Case{"[heads.shop]\n\xff\xfe = 1\n",
             "vernier-plates plan: --heads h.toml:2: bytes that are not UTF-8\n"},
        Case{std::string(2 << 20, '#'),
             "vernier-plates plan: --heads h.toml: cannot read it: more than 1048576 bytes: no "
             "heads file is so long\n"}}) {
    ProgramRun run =
        run_plates({"plan", "69", "--head", "shop", "--heads", "h.toml"},
                   [&](const std::string& dir) { put(fs::path(dir) / "h.toml", c.text); });
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, c.message);
    EXPECT_EQ(run.output, "");
  }
  ProgramRun fifo = run_plates({"heads", "--heads", "pipe"}, [](const std::string& dir) {
    ASSERT_EQ(::mkfifo((fs::path(dir) / "pipe").c_str(), 0600), 0);
  });
  EXPECT_EQ(fifo.status, 2);
  EXPECT_EQ(fifo.errors,
            "vernier-plates heads: --heads pipe: cannot read it: not a regular file\n");
}

TEST(PlatesMethods, WithoutAHeadTheOldCommandIsUnchangedAndItsFileIsNotRead) {
  // A broken heads file in the configuration folder changes nothing for a
  // plan that names no head of its own.
  Command command{.program = PLATES_BINARY, .args = {"plan", "127", "--head", "bs", "--json"}};
  const fs::path dir = fs::temp_directory_path() / ("vernier-heads2-" + std::to_string(::getpid()));
  fs::create_directories(dir / "config" / "vernier");
  put(dir / "config" / "vernier" / "heads.toml", "not toml at all\n");
  command.directory = dir.string();
  command.environment = {{"XDG_CONFIG_HOME", (dir / "config").string()}};
  EXPECT_EQ(run_command(command).status, 0);
  command.args = {"plan", "127", "--head", "mine"};
  ProgramRun bad = run_command(command);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.errors,
            "vernier-plates plan: " + (dir / "config" / "vernier" / "heads.toml").string() +
                ":1: not TOML: Error while parsing key-value pair: expected '=', saw 't'\n");
  fs::remove_all(dir);
}

// The steps of a step sheet of a plan that drills nothing, read back from
// the PDF by poppler's pdftotext, against the crank's place worked out here
// from the plan's JSON: after step d the pin stands at d*x mod C on its
// circle, the plate's stop at d*y (or -d*y) mod C2, each step T whole turns;
// the holes are named from 1, the start hole.
struct ReadStep {
  uint64_t turns, pin;
  std::optional<uint64_t> stop;
};

std::map<uint64_t, ReadStep> sheet_steps(const std::string& text) {
  std::map<uint64_t, ReadStep> steps;
  const std::regex step(R"((\d+)\s+\d+°\d\d'\d\d\.\d\d"\s+(\d+)\s+(\d+)(, plate (\d+))?)");
  for (std::sregex_iterator it(text.begin(), text.end(), step), end; it != end; ++it) {
    const std::smatch& m = *it;
    ReadStep r{std::stoull(m[2]), std::stoull(m[3]), {}};
    if (m[4].matched) r.stop = std::stoull(m[5]);
    steps[std::stoull(m[1])] = r;
  }
  return steps;
}

TEST(PlatesMethods, TheStepSheetGivesEveryStepWhereTheCrankReallyStands) {
  if (!fs::exists("/usr/bin/pdftotext")) GTEST_SKIP() << "poppler-utils is not installed";
  struct Case {
    std::vector<std::string> args;
    uint64_t n;
  };
  for (const Case& c :
       {Case{{"plan", "69", "--head", "bs", "--method", "compound"}, 69},
        // Within 30": 6 laps of 13, 6/13 of a turn a step, so step d stands
        // at division 6d mod 13.
        Case{{"plan", "13", "--head", "bs", "--method", "compound", "--tolerance", "30"}, 13},
        Case{{"plan", "359", "--head", "bs"}, 359}, Case{{"plan", "127", "--head", "bs"}, 127}}) {
    std::vector<std::string> args = c.args;
    ProgramRun json_run = run_plates([&] {
      auto a = args;
      a.push_back("--json");
      return a;
    }());
    ASSERT_EQ(json_run.status, 0) << json_run.errors;
    const Json plan = Json::parse(json_run.output);
    args.insert(args.end(), {"--pdf", "steps.pdf", "--steps", "steps.txt"});
    std::string text, list;
    // In a folder of its own, kept until the PDF is read.
    const fs::path dir =
        fs::temp_directory_path() / ("vernier-sheet-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ProgramRun run =
        run_command(Command{.program = PLATES_BINARY, .args = args, .directory = dir.string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("\nWrote steps.pdf\n"), std::string::npos) << run.output;
    ProgramRun pdf_text = run_command(Command{
        .program = "/usr/bin/pdftotext", .args = {"-layout", (dir / "steps.pdf").string(), "-"}});
    {
      std::ifstream in(dir / "steps.txt", std::ios::binary);
      list.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove_all(dir);
    ASSERT_EQ(pdf_text.status, 0);
    text = pdf_text.output;
    // Page one says how the circles are numbered, which the holes named
    // depend on.
    std::string page_one;
    for (char ch : text.substr(0, text.find('\f'))) {
      const bool space = ch == ' ' || ch == '\n';
      if (!space || (!page_one.empty() && page_one.back() != ' ')) page_one += space ? ' ' : ch;
    }
    EXPECT_NE(page_one.find("Every circle is numbered from 1 at its start hole, the hole the crank "
                            "pin is in at division 0, on round in the way the crank turns forward"),
              std::string::npos)
        << page_one;
    if (c.args[3] == "bs" && c.args.size() > 5 && c.args[5] == "compound") {
      EXPECT_NE(page_one.find("the plate turned back brings the higher numbers under it"),
                std::string::npos)
          << page_one;
    }
    const std::map<uint64_t, ReadStep> steps = sheet_steps(text);
    const uint64_t x = plan.at("holes"), circle = plan.at("circle"), turns = plan.at("turns");
    ASSERT_EQ(steps.size(), c.n + 1) << "every step from 0 to N, both moves on each";
    // The step list (--steps) says the same moves in words, a line a step.
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = list.find('\n', at)) != std::string::npos; at = end + 1) {
      lines.push_back(list.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), c.n + 4) << list;  // title, header, steps 0 to N, full turn
    // k laps: step d stands at division d*k mod N, which the sheet's
    // Division column gives, N for the last.
    const uint64_t laps = plan.contains("laps") ? plan.at("laps").get<uint64_t>() : 1;
    if (c.n == 13) {
      EXPECT_EQ(laps, 6u);
    }
    for (uint64_t d = 1; d <= c.n; ++d) {
      SCOPED_TRACE(d);
      const uint64_t at = d == c.n ? c.n : d * laps % c.n;
      ASSERT_TRUE(steps.count(at));
      const ReadStep& r = steps.at(at);
      EXPECT_EQ(r.turns, turns);
      EXPECT_EQ(r.pin, d * x % circle + 1);
      const std::string& line = lines[d + 2];
      EXPECT_EQ(line.substr(0, line.find('\t')), std::to_string(d));
      if (laps > 1 && d < c.n) {
        EXPECT_NE(line.find("The work then stands at division " + std::to_string(at) + " of " +
                            std::to_string(c.n) + "."),
                  std::string::npos)
            << line;
      }
      EXPECT_NE(
          line.find(std::to_string(x) + " holes on the " + std::to_string(circle) + "-hole circle" +
                    (plan.at("kind") == "compound" ? "" : " (the sector arms)") + ", to hole " +
                    std::to_string(r.pin)),
          std::string::npos)
          << line;
      if (plan.at("kind") == "compound") {
        const uint64_t y = plan.at("plate_holes"), c2 = plan.at("plate_circle");
        const bool with = plan.at("plate_direction") == "with";
        ASSERT_TRUE(r.stop);
        // The stop is fixed to the head and the circle numbered in the way
        // the crank turns forward: the plate turned back y holes brings the
        // hole y further on under the stop, turned with the crank y before.
        EXPECT_EQ(*r.stop, (with ? (c2 - d * y % c2) % c2 : d * y % c2) + 1);
        EXPECT_NE(line.find("then the plate, the crank pin in it, " + std::to_string(y) + " holes" +
                            (with ? " with the crank" : " back") + " on the " + std::to_string(c2) +
                            "-hole circle, its stop to hole " + std::to_string(*r.stop)),
                  std::string::npos)
            << line;
      } else {
        EXPECT_FALSE(r.stop);
      }
      if (plan.at("kind") == "differential") {
        EXPECT_NE(line.find(std::string("The gears turn the plate ") +
                            plan.at("plate_turns").get<std::string>() + " the crank"),
                  std::string::npos)
            << line;
      }
    }
    if (plan.at("kind") == "differential") {
      // The train on page one: each gear with its place.
      const Json& gears = plan.at("gears");
      EXPECT_NE(text.find(std::to_string(gears.at(0).at(0).get<uint64_t>()) + " T"),
                std::string::npos);
      EXPECT_NE(text.find("on the spindle"), std::string::npos);
      EXPECT_NE(text.find("on the plate's shaft"), std::string::npos);
      EXPECT_NE(text.find(gears.size() == 2 ? "on the stud" : "idler"), std::string::npos);
    }
  }
}

}  // namespace
