// The tables of plans: the planner's own layout where it applies, the
// planned variant for a dividing head, each checked row by row by the
// oracle, and read back by vernier-plates' reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "plates/reader/table_reader.h"
#include "plates/render/plan_table.h"
#include "plates/units/drill_clearance.h"
#include "reference/workshop_oracle.h"
#include "workshop/plan_rows.h"
#include "workshop/plate_drilling.h"

using plates::reader::describe_table_fault;
using plates::reader::DivisionTable;
using plates::reader::TableRow;
using plates::render::plan_table_is_planned;
using plates::render::plan_table_text;
using plates::render::write_plan_table;
using plates::units::drill_spacing;
using reference::oracle_check_table;
using workshop::crank_steps;
using workshop::CrankSteps;
using workshop::DrilledHoleLists;
using workshop::Labelling;
using workshop::largest_error;
using workshop::make_workshop_plan;
using workshop::PlanKind;
using workshop::PlanOption;
using workshop::PlanRequest;
using workshop::PlanRow;
using workshop::PlanRows;
using workshop::plate_lattice;
using workshop::PlateLattice;
using workshop::u128;
using workshop::WorkshopPlan;

namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A two-plate option for plates and rule, with its holes and error from
// the planner's own drilling.
PlanOption forced(uint64_t n, uint64_t r, uint64_t a, uint64_t b, Labelling rule) {
  const CrankSteps s = crank_steps(n, r);
  const PlateLattice l = plate_lattice(a, b);
  const DrilledHoleLists lists = drilled_hole_lists(l, rule, s.positions);
  PlanOption o{};
  o.kind = PlanKind::TWO_PLATE;
  o.plates = {a, b, rule, lists.letter.size(), lists.number.size(), 0, 0};
  o.holes_to_drill = lists.letter.size() + lists.number.size();
  o.error = largest_error(s.positions, l.multiples);
  return o;
}

// The table read back by vernier-plates' reader; *rows counts its rows.
DivisionTable read_back(const std::string& text, uint64_t* rows = nullptr) {
  std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  DivisionTable table;
  uint64_t counted = 0;
  const auto read = parse_division_table(in, "table", &table,
                                         [&](const DivisionTable&, const TableRow&) { ++counted; });
  if (rows != nullptr) *rows = counted;
  std::fclose(in);
  EXPECT_TRUE(read.ok()) << (read ? "" : describe_table_fault(read.fault()));
  return table;
}

TEST(PlanTable, ThePlannersOwnTableForItsOwnPlates) {
  // 36 and 40 with the first letter hole are the plates and the pairs the
  // planner itself chooses for 360: the same table, byte for byte.
  const std::string text =
      plan_table_text(crank_steps(360, 1), forced(360, 1, 36, 40, Labelling::FIRST_LETTER_HOLE));
  EXPECT_TRUE(text == file_text(std::string(GOLDEN_DIR) + "/n0360/VERNIER.OUT"));
}

TEST(PlanTable, EveryRowHoldsByTheOracle) {
  struct Case {
    uint64_t n, r, a, b;
    Labelling rule;
  };
  const Case cases[] = {
      {360, 1, 18, 40, Labelling::FIRST_NUMBER_HOLE},
      {21600, 40, 20, 27, Labelling::FIRST_LETTER_HOLE},
      {127, 40, 64, 216, Labelling::FIRST_LETTER_HOLE},  // within 9.31"
      {127, 40, 40, 41, Labelling::FIRST_NUMBER_HOLE},
      {7, 90, 5, 9, Labelling::FIRST_LETTER_HOLE},      // 12 6/7 turns a division
      {2, 360, 2, 3, Labelling::FIRST_LETTER_HOLE},     // whole turns only
      {1009, 1, 40, 41, Labelling::FIRST_LETTER_HOLE},  // on the spindle, not exact
      {500, 72, 60, 135, Labelling::FIRST_NUMBER_HOLE},
  };
  for (const Case& c : cases) {
    const CrankSteps s = crank_steps(c.n, c.r);
    const PlanOption o = forced(c.n, c.r, c.a, c.b, c.rule);
    const std::string text = plan_table_text(s, o);
    SCOPED_TRACE(testing::Message() << c.n << " on " << c.r << ":1, " << c.a << "/" << c.b);
    EXPECT_EQ(oracle_check_table(text, c.n, c.r, plan_error_centiarcsec(o, c.r)), "");
    EXPECT_EQ(plan_table_is_planned(s, o), text.find("Turns") != std::string::npos);
    uint64_t rows = 0;
    const DivisionTable table = read_back(text, &rows);
    EXPECT_EQ(table.ratio, c.r);
    EXPECT_EQ(rows, c.n + 1);
    EXPECT_EQ(table.letter_total, o.plates.letter_drilled);
    EXPECT_EQ(table.number_total, o.plates.number_drilled);
  }
}

TEST(PlanTable, TheOracleFindsAWrongRow) {
  const CrankSteps s = crank_steps(360, 40);
  const PlanOption o = forced(360, 40, 3, 9, Labelling::FIRST_LETTER_HOLE);
  const std::string good = plan_table_text(s, o);
  ASSERT_EQ(oracle_check_table(good, 360, 40, 0), "");
  // Division 1's pair, and then its turns, made wrong in turn.
  const size_t row = good.find("\n       1 ");
  ASSERT_NE(row, std::string::npos);
  const size_t end = good.find('\n', row + 1);
  std::string wrong_pair = good, wrong_turns = good;
  wrong_pair.replace(end - 2, 2, "A1");
  const size_t turns = good.find("      0  ", row + 1);
  wrong_turns.replace(turns, 9, "      1  ");
  EXPECT_NE(oracle_check_table(wrong_pair, 360, 40, 0), "");
  EXPECT_NE(oracle_check_table(wrong_turns, 360, 40, 0), "");
}

TEST(PlanTable, TheChosenPlansTablesHold) {
  for (uint64_t n : {12u, 97u, 240u, 1001u}) {
    for (uint64_t r : {1u, 40u, 90u}) {
      PlanRequest q{n, r, drill_spacing(150, 3, 1), {20, 1}, {}};
      const WorkshopPlan plan = make_workshop_plan(q);
      if (plan.chosen.kind != PlanKind::TWO_PLATE) continue;
      const std::string text = plan_table_text(plan.steps, plan.chosen);
      EXPECT_EQ(oracle_check_table(text, n, r, plan_error_centiarcsec(plan.chosen, r)), "")
          << n << " on " << r;
      read_back(text);
    }
  }
}

// Tables of many N and heads, read by the oracle and by vernier-plates'
// reader: the Turns column summed so far, plus the pair's place, is where
// the division lies. Many such tables have rows whose pair lies just past a
// whole turn while the division lies just below it; the sample must hold
// some. The tables are those of the planner's own choice for a few requests
// within a tolerance (the search takes a while), and those of fixed pairs of
// plates, each pair of holes the nearest, for many more.
uint64_t rows_across_a_turn(const CrankSteps& s, const PlanOption& o) {
  const PlanRows rows(s, o.plates);
  // While the error is under the step's fraction of a turn either side,
  // every row's turns are q or q + 1, as the plan's text says.
  const u128 e2 = static_cast<u128>(o.error.num) * 2 * s.positions;
  const bool q_or_next = s.step_position * static_cast<u128>(o.error.den) > e2 &&
                         (s.positions - s.step_position) * static_cast<u128>(o.error.den) > e2;
  uint64_t across = 0;
  for (uint64_t d = 0; d <= s.divisions; ++d) {
    const PlanRow row = rows.row(d);
    if (row.whole_turns != turns_to_division(s, d)) ++across;
    if (q_or_next && d > 0) {
      EXPECT_TRUE(row.turns == s.turns_per_step || row.turns == s.turns_per_step + 1) << d;
    }
  }
  return across;
}

TEST(PlanTable, NoRowOfAnyPlannedTableIsATurnOut) {
  uint64_t tables = 0, across_a_turn = 0;
  auto check = [&](const CrankSteps& s, const PlanOption& o) {
    const std::string text = plan_table_text(s, o);
    ASSERT_EQ(oracle_check_table(text, s.divisions, s.ratio, plan_error_centiarcsec(o, s.ratio)),
              "");
    read_back(text);
    ++tables;
    across_a_turn += rows_across_a_turn(s, o);
  };
  struct Request {
    uint64_t n, r, tolerance;
  };
  for (const Request q : {Request{127, 40, 10}, Request{4093, 40, 10}, Request{73778, 40, 10}}) {
    SCOPED_TRACE(testing::Message() << q.n << " on " << q.r << ":1 within " << q.tolerance);
    const WorkshopPlan plan =
        make_workshop_plan({q.n, q.r, drill_spacing(150, 3, 1), {q.tolerance, 1}, {}});
    ASSERT_EQ(plan.chosen.kind, PlanKind::TWO_PLATE);
    check(plan.steps, plan.chosen);
  }
  for (uint64_t n : {83u, 251u, 997u, 1843u, 9973u, 12289u, 73778u}) {
    for (uint64_t r : {1u, 40u, 72u, 90u}) {
      for (auto [a, b] : {std::pair<uint64_t, uint64_t>{40, 41}, {59, 60}, {97, 100}}) {
        SCOPED_TRACE(testing::Message() << n << " on " << r << ":1, plates " << a << "/" << b);
        check(crank_steps(n, r), forced(n, r, a, b, Labelling::FIRST_LETTER_HOLE));
      }
    }
  }
  EXPECT_GT(tables, 80u);
  EXPECT_GT(across_a_turn, 0u);
}

// The row a whole turn out that such a table once had: 1844 of 73778 on a
// 40:1 head lies 0.99976 of a crank turn from division 0, and its pair, A1,
// a whole turn on. The crank passes its zero there, but the move from
// 1843's pair to A1 is less than a turn: no whole turn to make. The turn
// counted there, as for the crank's passing zero, is refused as damage,
// and so is the same turn counted a row late.
TEST(PlanTable, ARowATurnOutIsDamage) {
  const CrankSteps s = crank_steps(73778, 40);
  const std::string good =
      plan_table_text(s, forced(73778, 40, 40, 41, Labelling::FIRST_LETTER_HOLE));
  ASSERT_NE(good.find("\n    1844      8.9978      0              A1\n"), std::string::npos);
  EXPECT_EQ(oracle_check_table(good, 73778, 40, 988), "");
  struct Damage {
    const char* was;
    const char* now;
    const char* message;
  };
  for (const Damage& d :
       {Damage{"\n    1844      8.9978      0              A1\n",
               "\n    1844      8.9978      1              A1\n",
               "the table is damaged: done as its header says, its Turns up to division 1844 and "
               "holes A1 put the crank a whole turn or more from where division 1844 lies (2 whole "
               "turns from division 0)"},
        Damage{"\n    1845      9.0027      0              A1\n",
               "\n    1845      9.0027      1              A1\n",
               "the table is damaged: done as its header says, its Turns up to division 1845 and "
               "holes A1 put the crank 0.99970 of a turn from where division 1845 lies (2 whole "
               "turns from division 0)"}}) {
    std::string bad = good;
    const size_t row = bad.find(d.was);
    ASSERT_NE(row, std::string::npos) << d.was;
    bad.replace(row, std::string_view(d.was).size(), d.now);
    EXPECT_NE(oracle_check_table(bad, 73778, 40, 988), "");
    std::FILE* in = fmemopen(bad.data(), bad.size(), "rb");
    DivisionTable table;
    const auto read = parse_division_table(in, "table", &table);
    std::fclose(in);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.fault().message, d.message);
  }
}

TEST(PlanTable, ASinkThatRefusesEndsTheTable) {
  const CrankSteps s = crank_steps(21600, 40);
  const PlanOption o = forced(21600, 40, 20, 27, Labelling::FIRST_LETTER_HOLE);
  size_t pieces = 0;
  EXPECT_FALSE(write_plan_table(s, o, [&](std::string_view) { return ++pieces < 3; }));
  EXPECT_EQ(pieces, 3u);
}

// What the progress line is told: rows and bytes after each piece of rows,
// rising, and never more than the table has.
TEST(PlanTable, TellsHowFarTheRowsHaveGot) {
  const CrankSteps s = crank_steps(1000000, 40);
  const PlanOption o = forced(1000000, 40, 40, 41, Labelling::FIRST_LETTER_HOLE);
  uint64_t row_bytes = 0, last_rows = 0, told_bytes = 0, reports = 0;
  bool rising = true;
  EXPECT_TRUE(write_plan_table(
      s, o,
      [&](std::string_view piece) {
        row_bytes += piece.size();
        return true;
      },
      [&](uint64_t rows, uint64_t bytes) {
        rising = rising && rows > last_rows;
        last_rows = rows;
        told_bytes += bytes;
        ++reports;
      }));
  EXPECT_TRUE(rising);
  EXPECT_GT(reports, 10u);
  EXPECT_LE(last_rows, s.divisions + 1);
  EXPECT_LT(told_bytes, row_bytes);  // the header, the footer and the last piece untold
}

}  // namespace

// A planned table lists every division, so a row lost is damage, found by
// the planned table's own rule.
TEST(PlanTable, ARowLostIsDamage) {
  const CrankSteps s = crank_steps(21600, 40);
  const std::string good =
      plan_table_text(s, forced(21600, 40, 20, 27, Labelling::FIRST_LETTER_HOLE));
  const size_t row = good.find("\n     100 ");
  ASSERT_NE(row, std::string::npos);
  std::string lost = good;
  lost.erase(row + 1, good.find('\n', row + 1) - row);
  std::FILE* in = fmemopen(lost.data(), lost.size(), "rb");
  DivisionTable table;
  const auto read = parse_division_table(in, "table", &table);
  std::fclose(in);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.fault().message,
            "the table is damaged: it has no row for division 100, though holes A23 are in line "
            "there");
}
