// The options of vernier-plates chart and design: see tool_options.h.
#include "plates/input/tool_options.h"

namespace plates::input {

namespace {

// Holds the option rows of chart and design as constant tables and hands them out as read-only
// views. Three rows are written once in a shared array and copied by name into both tables, so
// their help, label and place on the page agree. Options whose meaning or wording differs between
// the commands, such as --diameter, are written out in each table. The tables are constants with
// static storage, so the views stay valid for the whole run.
constexpr OptionKind TEXT = OptionKind::TEXT;
// A flag's row leaves the name of its value empty, as --json does, while each text row here gives
// one, such as FILE or LIST.
constexpr OptionKind FLAG = OptionKind::FLAG;
// Every row in this file carries this value, so none of them declares that it depends on another
// option.
constexpr OptionNeeds ALONE = OptionNeeds::NOTHING;

// The rows chart and design share, as both read them (chart_input.h).
constexpr OptionRow SHARED_ROWS[] = {
    {"heads", "", TEXT, "FILE", "", false,
     "read your heads from FILE (default ~/.config/vernier/heads.toml)", ALONE, 0, "", false, true},
    {"ratio", "", TEXT, "R", "", false,
     "crank turns for one turn of the work; the head's unless given (default 1)", ALONE, 2,
     "Ratio (crank turns per spindle turn)", false, true},
    {"gears", "", TEXT, "LIST", "", false,
     "the change gears you own, teeth comma-separated, or none", ALONE, 4, "Change gears", false,
     true},
};
// These three names are bound by position in SHARED_ROWS: 0 is heads, 1 is ratio, 2 is gears. A
// row inserted or moved there must be followed here, or both tables would take the wrong option
// and still compile.
constexpr const OptionRow& HEADS_ROW = SHARED_ROWS[0];
// Its place on the page is 2, between the head's 1 and the owned plates' 3, in either table.
// Places above 0 must stay distinct within a table, and a new shared row has to fit both. Rows
// with place 0 have an empty label.
constexpr const OptionRow& RATIO_ROW = SHARED_ROWS[1];
// It follows --have in both tables. Moving the name within a table changes the order of --help
// there, but not the option's place on the page, 4, which is part of the row.
constexpr const OptionRow& GEARS_ROW = SHARED_ROWS[2];

// The chart takes its defaults from the head (chart_input.h), so no row
// has a default of its own; the help says what stands for one left out.
constexpr OptionRow CHART_OPTIONS[] = {
    {"head", "", TEXT, "NAME", "", false,
     "the dividing head: bs, cincinnati, rotary90 or a head of your heads file", ALONE, 1,
     "Dividing head", false, true},
    HEADS_ROW,
    RATIO_ROW,
    {"have", "", TEXT, "LIST", "", false,
     "the plates you own, 15,16,17/21,23,27, bs, cincinnati or none (default the head's)", ALONE, 3,
     "Plates owned", false, true},
    GEARS_ROW,
    {"dial", "", TEXT, "MARKS[/LINES]", "", false,
     "the crank's dial: marks a turn, /lines of its vernier (240/6), or none", ALONE, 0, "", false,
     true},
    {"method", "", TEXT, "M", "", false,
     "one method only: simple, differential, compound, dial, plate or vernier", ALONE, 0, "", false,
     true},
    {"divisions", "", TEXT, "LIST", "", false,
     "the N of the chart's lines: counts and ranges, 2-1000,127 (default 2-100)", ALONE, 5,
     "Divisions (N)", false, true},
    {"angles", "", TEXT, "LIST", "", false, "lines for the steps of these angles too: 7.5,37d30m",
     ALONE, 6, "Angles", false, true},
    {"tolerance", "", TEXT, "S", "", false,
     "seconds of arc at the work a division may be off; exact if not given", ALONE, 0, "", false,
     true},
    {"diameter", "", TEXT, "FLOAT", "", false,
     "pitch-circle diameter in mm: plan the drilled plates too (none if not given)", ALONE, 0, "",
     false, true},
    {"drill", "", TEXT, "FLOAT", "", false, "the drill, default 3 mm", ALONE, 0, "", false, true},
    {"web", "", TEXT, "FLOAT", "", false, "the least metal between two drilled holes, default 1 mm",
     ALONE, 0, "", false, true},
    {"csv", "", TEXT, "FILE", "", false, "write the chart to FILE as CSV, one row a line", ALONE, 0,
     "", false, true},
    {"pdf", "", TEXT, "FILE", "", false, "write the chart to FILE as a printable PDF, in columns",
     ALONE, 0, "", false, true},
    {"paper", "", TEXT, "a4|letter", "", false, "the PDF's paper: a4 or letter (default a4)", ALONE,
     0, "", false, true},
    {"json", "", FLAG, "", "", false, "print the chart as one JSON object instead of the text",
     ALONE, 0, "", false, true},
};

// The plate's options are read by design_input.h, the rest as the chart
// reads them; the page shows the chart's first, as its view of the chart.
constexpr OptionRow DESIGN_OPTIONS[] = {
    {"diameter", "", TEXT, "FLOAT", "", false, "the plate's outside diameter in mm (required)",
     ALONE, 7, "Plate outside (mm)", false, false},
    {"bore", "", TEXT, "FLOAT", "", false, "the plate's centre hole in mm (default 10)", ALONE, 8,
     "Bore (mm)", false, false},
    {"drill", "", TEXT, "FLOAT", "", false, "the drill in mm (default 3)", ALONE, 9, "Drill (mm)",
     false, false},
    {"web", "", TEXT, "FLOAT", "", false,
     "the least metal between two holes and at the edges, mm (default 1)", ALONE, 10,
     "Web between holes (mm)", false, false},
    {"sides", "", TEXT, "1|2", "", false,
     "circles on one face of a plate, or on both: 1 or 2 (default 1)", ALONE, 11, "Sides", false,
     false},
    {"methods", "", TEXT, "LIST", "", false,
     "what the new circles serve by: simple (default), compound, differential", ALONE, 12,
     "Methods for the new circles", false, false},
    {"head", "", TEXT, "NAME", "", false,
     "the dividing head or rotary table: bs, cincinnati, rotary90 or one of your heads", ALONE, 1,
     "Dividing head", false, true},
    HEADS_ROW,
    RATIO_ROW,
    {"have", "", TEXT, "LIST", "", false,
     "the plates you own already, 15,16,17/21,23,27, bs, cincinnati or none", ALONE, 3,
     "Plates owned", false, true},
    GEARS_ROW,
    {"dial", "", TEXT, "MARKS[/LINES]", "", false,
     "the crank's dial, which drills the plate: marks a turn, /lines (240/6), or none", ALONE, 0,
     "", false, true},
    {"divisions", "", TEXT, "LIST", "", false,
     "the N to serve: counts and ranges, 2-100,127,360 (default 2-100)", ALONE, 5, "Divisions (N)",
     false, true},
    {"angles", "", TEXT, "LIST", "", false, "the angles to serve too: 7.5,37d30m", ALONE, 6,
     "Angles", false, true},
    {"svg", "", TEXT, "FILE", "", false, "write the 1:1 drawing of the plate (every face) to FILE",
     ALONE, 0, "", false, false},
    {"csv", "", TEXT, "FILE", "", false, "write the drilling list, one row a hole, to FILE", ALONE,
     0, "", false, false},
};

// Kept out of DESIGN_OPTIONS because the sheet and program settings come between that table's last
// row, --csv, and this one in --help.
constexpr OptionRow DESIGN_JSON = {
    "json", "", FLAG, "",    "",   false, "print the design as one JSON object instead of the text",
    ALONE,  0,  "",   false, false};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed. Chart's --json is
// inside the table, as its last row, unlike design's.
std::span<const OptionRow> chart_options() {
  return CHART_OPTIONS;
}

// Not the whole set: a caller that needs every option of design must add sheet_program_options()
// and then design_json_option(). The plate's own options lead here, though their places on the
// page, 7 to 12, come after the 1 to 6 of the options chart has too.
std::span<const OptionRow> design_options() {
  return DESIGN_OPTIONS;
}

// Gives a reference to the one constant row, so a caller may keep its address.
const OptionRow& design_json_option() {
  return DESIGN_JSON;
}

}  // namespace plates::input
