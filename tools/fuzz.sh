#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang++, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for a set time:
#   tools/fuzz.sh [SECONDS_PER_TARGET]     (default 60)
# Each target starts from its seeds in fuzz/corpus/<name> and from what
# earlier runs found (build-fuzz/corpus/<name>); the seeds are not changed.
# Any crash, hang (an input over 10 s), leak, memory limit or sanitizer report
# fails the run; the input is kept in build-fuzz/artifacts/ and can be run
# again with build-fuzz/fuzz/fuzz_<name> FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz
"$root/tools/install-deps.sh"

targets=(vin_line value_format planner table_reader workshop_plan heads_file drilling_program head_texts
  method_steps)
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVERNIER_BUILD_FUZZ=ON -DVERNIER_BUILD_TESTS=OFF -DVERNIER_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

# The answer line is read whole, so its fuzzer gets inputs beyond 100,000
# bytes; a table file needs room for a few hundred rows; the others need only
# a few hundred bytes; the drilling programs a bit for each hole of two
# plates of up to 600.
declare -A max_len=([vin_line]=110000 [value_format]=4096 [planner]=64 [table_reader]=16384
  [workshop_plan]=256 [heads_file]=4096 [drilling_program]=512 [head_texts]=256
  [method_steps]=256)
mkdir -p "$build/artifacts"
passed=0
failed=0
for name in "${targets[@]}"; do
  mkdir -p "$build/corpus/$name"
  log=$build/fuzz_$name.log
  status=0
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$name]}" -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
    "$build/corpus/$name" "$root/fuzz/corpus/$name" > "$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$name: ${runs:-?} inputs in ${seconds}s, no finding"
    passed=$((passed + 1))
  else
    echo "fuzz_$name: FAILED (status $status); the end of $log:"
    tail -n 60 "$log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
