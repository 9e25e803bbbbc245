#!/usr/bin/env bash
# vernier-plates plan's peak memory and time against the number of steps it
# writes, as text and as JSON:
#   bench/steps_memory.sh [BUILD_DIR] [N ...]
# plans N divisions on a 40:1 head within 10 seconds of arc (default N =
# 250000, 1000000 and 4000000) with no table, under /usr/bin/time: once for
# the plan alone, once writing its steps as text (--steps steps.txt), once
# as JSON (--steps steps.json). It prints the peak resident memory and the
# time of each, the files' sizes, and how far the JSON's peak is above the
# plan's own (whose search grows with N): a few MB whatever N when the steps
# are written as they are made, never held.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(250000 1000000 4000000)
plates=$build/plates/vernier-plates
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "peak_kb seconds" of the plan of N divisions, with the given outputs.
measure() {
  local n=$1
  shift
  (cd "$work" && /usr/bin/time -f '%M %e' "$plates" plan "$n" --ratio 40 -d 150 --tolerance 10 \
    --no-table "$@" 2>&1 >/dev/null | tail -1)
}
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

printf '  %9s  %9s %7s  %9s %7s %8s  %9s %7s %8s %12s\n' N "plan MB" seconds "text MB" seconds \
  "file MB" "JSON MB" seconds "file MB" "over plan"
for n in "${sizes[@]}"; do
  read -r plan_kb plan_s < <(measure "$n")
  read -r text_kb text_s < <(measure "$n" --steps steps.txt)
  read -r json_kb json_s < <(measure "$n" --steps steps.json)
  text_mb=$(awk -v b="$(stat -c %s "$work/steps.txt")" 'BEGIN { printf "%.0f", b / 1e6 }')
  json_mb=$(awk -v b="$(stat -c %s "$work/steps.json")" 'BEGIN { printf "%.0f", b / 1e6 }')
  printf '  %9s  %9s %7s  %9s %7s %8s  %9s %7s %8s %12s\n' "$n" "$(mb "$plan_kb")" "$plan_s" \
    "$(mb "$text_kb")" "$text_s" "$text_mb" "$(mb "$json_kb")" "$json_s" "$json_mb" \
    "$(mb $((json_kb - plan_kb)))"
  rm -f "$work"/steps.txt "$work"/steps.json
done
