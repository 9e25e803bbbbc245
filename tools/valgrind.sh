#!/usr/bin/env bash
# Runs the test binary, and through it every run of the real program that
# the tests make, under valgrind's memcheck, then a few whole-program runs
# of its own. Any memcheck error fails the run (--error-exitcode=1): in the
# test binary directly, in the program as a failed test (its status and
# standard error are checked), in the runs below as their status.
#   tools/valgrind.sh
# Not part of CI: it takes a few minutes. Uses its own plain build in
# build-valgrind (no sanitizers, which cannot share a process with valgrind).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-valgrind
"$root/tools/install-deps.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERNIER_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j"$(nproc)"

memcheck=(valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --track-origins=yes -q)

# Three tests cannot hold under valgrind and say nothing about memory:
# valgrind computes long double in double precision, and two tests check
# subnormal doubles against an 80-bit oracle whose range then runs out (the
# planner's own answers survive it); and valgrind puts its own allocator in
# place of every malloc, so the preloaded one that refuses the sieve buffer
# never runs.
excluded=EngineeringParts.TinyValuesNormalizeWithoutOverflow:ShowRealProperty.RandomDoublesReadBack
excluded+=:InsufficientMemory.RunEndsBeforeTheBanner
echo "valgrind: the test suite, but for ${excluded//:/, }"
"${memcheck[@]}" --trace-children=yes "$build/tests/vernier_tests" --gtest_brief=1 \
  --gtest_filter="-$excluded"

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
echo "valgrind: clean"
