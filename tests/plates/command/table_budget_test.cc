// Whether a plan's table is worth writing: too large for its folder's free
// space, or above a gigabyte unasked, it is left out with words that name
// the size and the way to write it anyway.
#include "plates/command/table_budget.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "plates/command/output_budget.h"
#include "plates/render/plan_table.h"

using plates::command::TABLE_BYTES_UNASKED;
using plates::command::table_too_large;
using plates::render::byte_size_text;

namespace fs = std::filesystem;

namespace {

TEST(TableBudget, SizesReadInDecimalUnits) {
  EXPECT_EQ(byte_size_text(0), "0 bytes");
  EXPECT_EQ(byte_size_text(999), "999 bytes");
  EXPECT_EQ(byte_size_text(1000), "1.0 kB");
  EXPECT_EQ(byte_size_text(53'912'345), "53.9 MB");
  EXPECT_EQ(byte_size_text(440'000'000), "440 MB");
  EXPECT_EQ(byte_size_text(190'456'000'000), "190 GB");
  EXPECT_EQ(byte_size_text(UINT64_MAX), "18.4 EB");
}

TEST(TableBudget, LeavesOutWhatIsTooLargeToWantOrToFit) {
  const fs::path dir = fs::temp_directory_path();
  const std::string table = (dir / "vernier-budget-test.out").string();
  const uint64_t free = fs::space(dir).available;

  // More than any disk holds, asked for by name or not.
  for (bool named : {false, true}) {
    const auto why = table_too_large(table, UINT64_MAX / 2, named);
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("the table would take up to 9.2 EB, more than the "), std::string::npos)
        << *why;
    EXPECT_NE(why->find(" free in " + dir.string() + " can hold with "), std::string::npos) << *why;
    EXPECT_NE(why->find("--table FILE"), std::string::npos) << *why;
  }
  // A relative name is in the current folder.
  const auto here = table_too_large("VERNIER.OUT", UINT64_MAX / 2, false);
  ASSERT_TRUE(here);
  EXPECT_NE(here->find(" free in the current folder can hold with "), std::string::npos) << *here;

  if (free > TABLE_BYTES_UNASKED + 1) {
    // Above a gigabyte: written only when asked for by name.
    const auto unasked = table_too_large(table, TABLE_BYTES_UNASKED + 1, false);
    ASSERT_TRUE(unasked);
    EXPECT_EQ(*unasked,
              "No table written: the table would take up to 1.0 GB. Give --table FILE to write "
              "it anyway.");
    EXPECT_EQ(table_too_large(table, TABLE_BYTES_UNASKED + 1, true), std::nullopt);
  }
  EXPECT_EQ(table_too_large(table, TABLE_BYTES_UNASKED, false), std::nullopt);
  // A device is written in place, whatever the size.
  EXPECT_EQ(table_too_large("/dev/null", UINT64_MAX, false), std::nullopt);
}

// The room a run leaves: a twentieth of a small disk, 1 GiB of a large
// one; a table that fits only by eating into it is left out.
TEST(TableBudget, KeepsRoomToSpare) {
  EXPECT_EQ(plates::command::room_to_spare(4 << 20), (4u << 20) / 20);
  EXPECT_EQ(plates::command::room_to_spare(uint64_t{1} << 40), uint64_t{1} << 30);
  const std::string table = (fs::temp_directory_path() / "vernier-budget-test.out").string();
  const auto space = plates::command::free_space_for(table);
  ASSERT_TRUE(space);
  EXPECT_EQ(space->available + space->spare, space->free);
  if (space->available > 0 && space->available < TABLE_BYTES_UNASKED) {
    EXPECT_EQ(table_too_large(table, space->available, false), std::nullopt);
  }
  EXPECT_TRUE(table_too_large(table, space->available + 1, true));
}

}  // namespace
