#!/usr/bin/env bash
# Measures the planner against its targets and prints each figure beside it:
#   bench/run.sh [--quick]
# --quick sweeps N up to 20000 instead of 65535.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
last_n=65535
[ "${1:-}" = "--quick" ] && last_n=20000

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVERNIER_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target vernier vernier-plates planner_bench vernier_sweep workshop_bench methods_bench search_sample chart_bench design_bench >/dev/null
vernier=$build/vernier/vernier
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== Google Benchmark: fast hole finder against the plain scan"
echo "   (rows of plans from 61010 to 4294967295 divisions: the cost of a row must not grow with N)"
"$build/bench/planner_bench" --benchmark_format=csv 2>/dev/null >"$work/bench.csv"
awk -F, 'NR > 1 { gsub(/"/, "", $1); t[$1] = $4
    if ($7 != "") printf "  %-40s %8.0f ns per row\n", $1, 1e9 / $7
    else printf "  %-40s %12.3f %s\n", $1, $4, $5 }
  END {
    printf "  ratio rows of N=360 plain/fast:      %8.0fx\n", t["BM_RowsPlain"] / t["BM_RowsFast"]
    printf "  ratio coverage of 36,40 plain/fast:  %8.0fx\n", t["BM_CoveragePlain"] / t["BM_CoverageFast"]
    printf "  ratio search for 360 plain/fast:     %8.0fx\n", t["BM_SearchPlain360"] / t["BM_SearchFast360"]
  }' "$work/bench.csv"

echo "== Sweep: search and every row for each N from 2 to $last_n (target: 2..65535 within 300 CPU-s)"
"$build/bench/vernier_sweep" 2 "$last_n" | tee "$work/sweep" | sed 's/^/  /'
sweep_slowest=$(sed -n 's/.*slowest N \([0-9]*\).*/\1/p' "$work/sweep")

# Wall time of one whole run, in milliseconds, with the table written.
run_ms() {
  printf '%s\n' "$1" >"$work/input"
  local seconds
  seconds=$(cd "$work" && { TIMEFORMAT=%3R; time "$vernier" <input >/dev/null; } 2>&1)
  awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 + 0.5 }'
}

echo "== Whole program, N up to 65535 (target: every run under 20 ms)"
echo "   (a spread of N, the largest ones, and the sweep's slowest plan)"
worst=0
worst_n=0
for n in 360 2609 21600 51945 62405 65521 65535 $sweep_slowest $(seq 30011 311 65535); do
  ms=$(run_ms "$n")
  if [ "$ms" -gt "$worst" ]; then worst=$ms; worst_n=$n; fi
done
echo "  slowest of the sample: N=$worst_n in $worst ms"

echo "== Whole program, N = 1296000 (target: under 1 s)"
ms=$(run_ms 1296000)
size=$(stat -c %s "$work/VERNIER.OUT")
echo "  $ms ms, VERNIER.OUT $((size / 1000000)) MB"

if [ -x /usr/bin/time ]; then
  echo "== Peak memory (target: does not grow with N)"
  for n in 21600 1296000 20000000; do
    kb=$(cd "$work" && printf '%s\n' "$n" | /usr/bin/time -f %M "$vernier" 2>&1 >/dev/null | tail -1)
    echo "  N=$n: $kb KB"
  done
fi

echo "== Growth with N (target: at most linear), search and every row"
for n in 1000000 4000000 16000000 64000000; do
  line=$("$build/bench/vernier_sweep" "$n" "$n" | tail -1)
  seconds=$(echo "$line" | awk '{print $2}')
  echo "  N=$n: $seconds s CPU, $(awk -v s="$seconds" -v n="$n" 'BEGIN { printf "%.0f", s * 1e9 / n }') ns per division"
done

echo "== vernier-plates: peak memory per table length (target: flat, 0 MB per million rows)"
"$root/bench/plates_memory.sh" "$build"

# The sheets of up to 22,346 pages; bench/step_sheet_memory.sh alone
# measures the one of 86,208, which takes minutes.
"$root/bench/step_sheet_memory.sh" --quick "$build"

echo "== vernier: peak memory per length of the answer line (target: flat)"
"$root/bench/answer_line_memory.sh" "$build"

echo "== Workshop planner: the search before any table (target: the examples under 50 ms,"
echo "   any N up to 1e7, ratio up to 360, pitch circle up to 500 mm, tolerance up to 60\" under 1 s)"
"$build/bench/workshop_bench" --benchmark_format=console 2>/dev/null | sed -n 's/^BM_/  BM_/p'

echo "== Workshop planner on a random sample of requests over the whole range (every fourth on 2000 mm)"
"$build/bench/search_sample" 60

echo "== Every method on the bs head (simple, differential, compound, one plate, two plates), proofs included"
"$build/bench/methods_bench"

echo "== The index chart of the bs head, N 2 to 1000, every method but drilling (target 1 s)"
"$build/bench/chart_bench"

echo "== The plate designed for N 2 to 1000 on a 40:1 head, 150 mm: simple, compound, differential"
"$build/bench/design_bench"
