// The options of vernier-plates plan: see plan_options.h.
#include "plates/input/plan_options.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "plates/input/program_options.h"
#include "table/table_format.h"

namespace plates::input {

namespace {

// Keeps the options of plan as one constant table and answers questions about it by searching or
// slicing that table. Lookups by name go through place_of, which turns a field into an index:
// find_option makes a pointer of it, sheet_program_options the two ends of a slice, and
// text_or_default reaches a row's default by way of find_option. Nothing here changes after
// compilation, so the spans and row pointers into the table stay valid for the whole run. The
// order of the rows carries meaning, since the slice is cut by position, while the page's order
// comes from page_place alone.
constexpr OptionKind TEXT = OptionKind::TEXT;
constexpr OptionKind FLAG = OptionKind::FLAG;
constexpr OptionKind ARGUMENT = OptionKind::ARGUMENT;
constexpr OptionNeeds ALONE = OptionNeeds::NOTHING;
constexpr OptionNeeds PDF = OptionNeeds::PDF;
constexpr OptionNeeds GCODE = OptionNeeds::GCODE;
// A row names only its direct need. --rotary-axis needs --rotary, and the row of --rotary in turn
// needs GCODE, so the dependence on --gcode is found by following two rows.
constexpr OptionNeeds ROTARY = OptionNeeds::ROTARY;

// The program's axis when none is given, as the program knows it.
constexpr char ROTARY_AXIS_DEFAULT[] = {DEFAULT_ROTARY_AXIS, '\0'};

// The first and the last of the step sheet's and programs' rows.
constexpr std::string_view SHEET_PROGRAM_FIRST = "pdf";
// Both ends belong to the slice and must match the field of a row exactly, so renaming either row
// means changing its constant too. A row placed between them joins the shared options; "json",
// right after this one, stays out.
constexpr std::string_view SHEET_PROGRAM_LAST = "rotary-positive";

// N and the diameter are not marked required: each is, but with --head and
// the like, as its help says, and the reader says which is missing. The
// lengths and the program's numbers are taken as text and read as decimal
// numbers only: CLI11 would take 0x50 for 80.
constexpr OptionRow PLAN_OPTIONS[] = {
    // What the plan is for.
    {"n", "", ARGUMENT, "", "", false,
     "the divisions of a turn of the work, 2 to 4294967295: required, but for --angle with "
     "--head and the like",
     ALONE, 1, "Divisions (N)", false, false},
    {"diameter", "-d", TEXT, "FLOAT", "", false,
     "pitch-circle diameter of both plates, in mm (in inches with --inch): required, but with "
     "--head and the like, where leaving it out leaves out the drilled plates",
     ALONE, 3, "Pitch circle ({unit})", false, false},
    {"ratio", "", TEXT, "R", "1", true,
     "crank turns for one turn of the work (40 on most heads); 1 puts the plates on the "
     "spindle; with --head, the head's unless given",
     ALONE, 2, "Ratio (crank turns per spindle turn)", false, false},
    {"drill", "", TEXT, "FLOAT", "", false, "the drill, default 3 mm", ALONE, 4, "Drill ({unit})",
     false, false},
    {"web", "", TEXT, "FLOAT", "", false, "the least metal between two drilled holes, default 1 mm",
     ALONE, 5, "Web between holes ({unit})", false, false},
    {"tolerance", "", TEXT, "S", "", false,
     "seconds of arc at the work a division may be off; exact if not given", ALONE, 6,
     "Tolerance (seconds of arc)", false, false},
    {"have", "", TEXT, "LIST", "", false,
     "the index circles you own: hole counts, bs, cincinnati, comma-separated, or none "
     "(default bs,cincinnati); with --head, the plates: 15,16,17/21,23,27",
     ALONE, 7, "Plates owned", false, false},
    {"inch", "", FLAG, "", "", false, "lengths in inches: those given and those shown", ALONE, 8,
     "Lengths in inches", false, false},
    // The files to write, and how the plan is printed.
    {"table", "", TEXT, "FILE", table::TABLE_FILE_NAME, true,
     "write the division table of a pair of plates to FILE (by default only up to 1 GB)", ALONE, 0,
     "", false, false},
    {"no-table", "", FLAG, "", "", false, "write no division table", ALONE, 0, "", false, false},
    {"csv", "", TEXT, "FILE", "", false, "write the drilling list to FILE", ALONE, 0, "", false,
     false},
    {"svg", "", TEXT, "FILE", "", false, "write a 1:1 drawing of both plates to FILE", ALONE, 0, "",
     false, false},
    {"steps", "", TEXT, "FILE", "", false,
     "write the steps at the dividing head to FILE, one line a step (any method); as one JSON "
     "object for a FILE named .json",
     ALONE, 0, "", false, false},
    {"steps-format", "", TEXT, "FORMAT", "", false,
     "the steps file as text or json (default: json for a FILE named .json, else text)", ALONE, 0,
     "", false, false},
    // The step sheet and the drilling program, as the table command and
    // design take them too.
    {"pdf", "", TEXT, "FILE", "", false,
     "write a printable step sheet to FILE: the plan, the plates, and every step with a box to "
     "tick",
     ALONE, 0, "", false, false},
    {"paper", "", TEXT, "a4|letter", "a4", true, "the step sheet's paper: a4 or letter", PDF, 0, "",
     false, false},
    {"from", "", TEXT, "FIRST", "", false, "the first step the step sheet prints (default 0)", PDF,
     0, "", false, false},
    {"to", "", TEXT, "LAST", "", false,
     "the last step the step sheet prints (default N, the full turn)", PDF, 0, "", false, false},
    {"gcode", "", TEXT, "FILE", "", false,
     "write a drilling program (G-code) for both plates to FILE", ALONE, 0, "", false, false},
    {"rotary", "", FLAG, "", "", false,
     "the program for a rotary axis parallel to the spindle (a rotary table lying flat): its "
     "word turns each hole under the spindle",
     GCODE, 0, "", false, false},
    {"depth", "", TEXT, "D", "", false, "depth of the holes below the top face (default 6 mm)",
     GCODE, 0, "", false, false},
    {"peck", "", TEXT, "Q", "", false, "drill in pecks of Q with G83, not G81", GCODE, 0, "", false,
     false},
    {"feed", "", TEXT, "F", "", false, "drilling feed per minute (default 100 mm/min)", GCODE, 0,
     "", false, false},
    {"safe-height", "", TEXT, "H", "", false,
     "height above the top face for moves between holes (default 5 mm)", GCODE, 0, "", false,
     false},
    {"retract", "", TEXT, "R", "", false,
     "height above the top face where the feed begins, G81's R (default 1 mm)", GCODE, 0, "", false,
     false},
    {"change-height", "", TEXT, "H", "", false,
     "height above the top face the tool rises to at every stop for the operator and at the "
     "end, clear of the work and the clamps (default 50 mm)",
     GCODE, 0, "", false, false},
    {"spindle", "", TEXT, "RPM", "", false,
     "spindle speed, 0 to leave the spindle to the operator (default 1000 rpm)", GCODE, 0, "",
     false, false},
    {"rotary-axis", "", TEXT, "AXIS", ROTARY_AXIS_DEFAULT, false,
     "the rotary axis's letter: A, B or C (default C, the axis RS274 names for a turn about Z, "
     "as a rotary table lying flat turns)",
     ROTARY, 0, "", false, false},
    {"rotary-positive", "", TEXT, "ccw|cw", "ccw", false,
     "which way a positive move of the rotary axis turns the plate, seen from the spindle: ccw "
     "(anticlockwise, the default) or cw",
     ROTARY, 0, "", false, false},
    {"json", "", FLAG, "", "", false, "print the plan as one JSON object instead of the text",
     ALONE, 0, "", false, false},
    // A dividing head and the methods (head_options.h).
    {"head", "", TEXT, "NAME", "", false,
     "plan with every method this dividing head allows: bs, cincinnati, rotary90 or a head of "
     "your heads file (vernier-plates heads lists them)",
     ALONE, 9, "Dividing head", true, false},
    {"heads", "", TEXT, "FILE", "", false,
     "read your heads from FILE (default ~/.config/vernier/heads.toml)", ALONE, 0, "", true, false},
    {"gears", "", TEXT, "LIST", "", false,
     "the change gears you own, teeth comma-separated (a gear owned twice named twice), or "
     "none; overrides the head's",
     ALONE, 10, "Change gears", true, false},
    {"dial", "", TEXT, "MARKS[/LINES]", "", false,
     "the crank's dial: its marks a turn, and after a / the lines of its vernier (240/6), or "
     "none; overrides the head's",
     ALONE, 11, "Crank's dial", true, false},
    {"method", "", TEXT, "M", "", false,
     "the method of the plan: simple, differential, compound, dial, plate or vernier (default: "
     "the first that serves, in that order)",
     ALONE, 12, "Method", true, false},
    {"angle", "", TEXT, "A", "", false,
     "steps of an angle instead of N divisions: degrees (37.5), 37d30m or 7d20m15s; its steps "
     "go in the order the work visits the divisions",
     ALONE, 13, "Or steps of an angle", true, false},
    {"count", "", TEXT, "K", "", false,
     "the first K steps only (1 to N), for every method and output; a method that serves them "
     "but not a whole turn is offered, and says so; drilled plates hold only the holes those "
     "steps use; no division table (--table is refused)",
     ALONE, 14, "Steps", true, false},
};

// Compares whole fields, case included, from the top, so of two rows with one field only the first
// can be found. A field without a row gives the table's size, one past the last index: check it
// before indexing.
size_t place_of(std::string_view field) {
  const auto found = std::find_if(std::begin(PLAN_OPTIONS), std::end(PLAN_OPTIONS),
                                  [field](const OptionRow& row) { return row.field == field; });
  // The difference of the two pointers is signed, but found never lies before the beginning, so
  // the cast loses nothing.
  return static_cast<size_t>(found - std::begin(PLAN_OPTIONS));
}

}  // namespace

// The span views the table itself and copies no row, which lets sheet_program_options cut its part
// from it.
std::span<const OptionRow> plan_options() {
  return PLAN_OPTIONS;
}

// Relies on both end rows being present and in this order; place_of's answer is not checked here,
// as the two names are constants of this file.
std::span<const OptionRow> sheet_program_options() {
  const size_t first = place_of(SHEET_PROGRAM_FIRST);
  // The 1 takes in the last row itself. With "pdf" at index 14 and "rotary-positive" at 28, the
  // count is 28 + 1 - 14 = 15 rows, and index 29, "json", is left out.
  return plan_options().subspan(first, place_of(SHEET_PROGRAM_LAST) + 1 - first);
}

// The pointers returned point into the caller's rows, so that table must outlive the result.
std::vector<const OptionRow*> page_rows(std::span<const OptionRow> rows) {
  std::vector<const OptionRow*> shown;
  for (const OptionRow& row : rows) {
    // Place 0 means no field on the page: "heads" is skipped though its neighbours "head" and
    // "gears" are shown.
    if (row.page_place != 0) shown.push_back(&row);
  }
  // The table stands in the order of --help, which differs from the page's: "diameter" comes
  // before "ratio" but has place 3 to its 2. std::sort does not keep the order of equal elements,
  // so places must be unique within a table; plan's run from 1 to 14.
  std::sort(shown.begin(), shown.end(),
            [](const OptionRow* a, const OptionRow* b) { return a->page_place < b->page_place; });
  return shown;
}

// Searches plan's table alone, by the name without dashes: "depth" is found, "--depth" gives null.
const OptionRow* find_option(std::string_view field) {
  const size_t place = place_of(field);
  // The bound is tested first because place_of reports a miss as the table's size, which is no
  // row's index.
  return place < std::size(PLAN_OPTIONS) ? &PLAN_OPTIONS[place] : nullptr;
}

std::string command_line_names(const OptionRow& row) {
  std::string names;
  // An argument has no dashes and no letter; its name is the field in capitals, "n" giving "N".
  // The characters pass through unsigned char because toupper is undefined for negative values
  // other than EOF.
  if (row.kind == OptionKind::ARGUMENT) {
    for (const char c : row.field)
      names += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return names;
  }
  // The letter already holds its dash, so only the comma is added: "-d" and "diameter" give
  // "-d,--diameter", and without a letter "ratio" gives "--ratio".
  if (!row.letter.empty()) names = std::string(row.letter) + ",";
  return names + "--" + std::string(row.field);
}

std::string text_or_default(const OptionTexts& texts, std::string_view field) {
  // Whatever text is found wins, even an empty one; the default stands in only when option_text
  // returns null.
  if (const std::string* text = option_text(texts, field)) return *text;
  const OptionRow* row = find_option(field);
  // An unknown field and a row without a default both give "", so a misspelt field goes unnoticed.
  // "paper" gives "a4", but "depth" gives "" although its help speaks of 6 mm: such numbers are
  // filled in later, by make_program_options.
  return row != nullptr ? std::string(row->default_text) : std::string();
}

}  // namespace plates::input
