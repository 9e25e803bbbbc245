#!/usr/bin/env bash
# Runs the test binary, and through it every run of the real programs
# (vernier, vernier-plates) that the tests make, under valgrind's memcheck,
# then a few whole-program runs of its own. Any memcheck error fails the run
# (--error-exitcode=1): in the test binary directly, in a program it runs as
# a failed test (its status and standard error are checked), in the runs
# below as their status.
#   tools/valgrind.sh
# Not part of CI: it takes a few minutes. Uses its own plain build in
# build-valgrind (no sanitizers, which cannot share a process with valgrind).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-valgrind
"$root/tools/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERNIER_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j"$(nproc)"

memcheck=(valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --track-origins=yes -q
  --suppressions="$root/tools/valgrind.supp")

# Some tests cannot hold under valgrind and say nothing about memory.
# valgrind computes long double in double precision: the planner's own
# answers survive that, but these tests check subnormal doubles, exact
# errors of a fraction of an arc second, or lengths (one drawing in inches
# among them) to the last digit of an 80-bit computation. valgrind puts its
# own allocator in place of every malloc, so the preloaded one that refuses
# the sieve buffer never runs. And the whole runs against the plain scan
# for every N up to 400 would take valgrind an hour; the program's runs in
# the golden transcripts and the other tests are checked all the same.
excluded=(
  EngineeringParts.TinyValuesNormalizeWithoutOverflow
  ShowRealProperty.RandomDoublesReadBack
  TableAnalysis.ErrorsWithinTheToleranceAreMeasuredExactly
  TableAnalysis.ErrorSignAndTheNearestWholeTurn
  HoleGeometry.PositionsAgreeWithTheTrigonometryOfTheAngle
  DrillingSetup.LengthsAndTheirLimits
  Runs/PlatesGoldenRun.MatchesOutputsAndFiles/n360_inch
  InsufficientMemory.RunEndsBeforeTheBanner
  'EveryN/ReferenceRun.*'
)
filter=$(IFS=:; echo "${excluded[*]}")
echo "valgrind: the test suite, but for ${excluded[*]}"
# The shell, rsvg-convert and poppler's tools, which tests run to render a
# drawing and read a step sheet back, are not ours; they run outside
# valgrind.
"${memcheck[@]}" --trace-children=yes \
  --trace-children-skip='*/sh,*/rsvg-convert,*/pdfinfo,*/pdftotext,*/pdftoppm' \
  "$build/tests/vernier_tests" --gtest_brief=1 --gtest_filter="-$filter"

echo "valgrind: whole-program runs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
long_line=$work/long_line
{ head -c 1000000 /dev/zero | tr '\0' ' '; echo 12; } > "$long_line"
run() {
  local what=$1 input=$2
  rm -f "$work/VERNIER.OUT"
  if ! (cd "$work" && "${memcheck[@]}" "$build/vernier/vernier" < "$input" > "$work/output"); then
    echo "valgrind: FAILED on $what"
    exit 1
  fi
  echo "  $what: clean"
}
for answer in "" 1 2 3 6 360 851 2862 abc; do
  printf '%s\n' "$answer" > "$work/input"
  run "answer '$answer'" "$work/input"
done
run "end of input" /dev/null
run "a megabyte line" "$long_line"
printf '360\n' > "$work/input"
run "answer '360' again" "$work/input"
if ! (cd "$work" && "${memcheck[@]}" "$build/plates/vernier-plates" --diameter 80 --csv drill.csv \
  --svg plates.svg > "$work/output"); then
  echo "valgrind: FAILED on vernier-plates"
  exit 1
fi
echo "  vernier-plates on the table of 360: clean"
if ! (cd "$work" && "${memcheck[@]}" "$build/plates/vernier-plates" --diameter 80 --pdf sheet.pdf \
  --gcode plates.nc > "$work/output"); then
  echo "valgrind: FAILED on vernier-plates --pdf --gcode"
  exit 1
fi
echo "  vernier-plates --pdf --gcode on the table of 360: clean"
echo "valgrind: clean"
