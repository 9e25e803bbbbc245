#!/usr/bin/env bash
# The step sheet's peak memory and time against its length, beside their
# targets:
#   bench/step_sheet_memory.sh [--quick] [BUILD_DIR]
# The sheet is written page by page as it is made, so its memory must not
# grow with its pages: under 30 MB. Measured under /usr/bin/time (peak
# resident memory, wall time, the whole run) for sheets of growing length,
# each beside the same run without --pdf:
#   - the tables vernier writes for 21600 and 1296000 divisions, read by
#     vernier-plates (-d 2000 --drill 1, fine enough for their plates of up
#     to 1343 holes);
#   - the table of vernier-plates plan 10000000 --ratio 40 --tolerance 10
#     -d 500, read likewise (86,208 pages, minutes), and the plan writing
#     its own sheet, whose peak is its search's; both left out with --quick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=false
if [ "${1:-}" = "--quick" ]; then
  quick=true
  shift
fi
build=${1:-$root/build-bench}
if [ -z "${1:-}" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVERNIER_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target vernier vernier-plates >/dev/null
fi
build=$(cd "$build" && pwd)
vernier=$build/vernier/vernier
plates=$build/plates/vernier-plates
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "peak_kb seconds" of the command, run in the scratch folder; a run that
# fails ends the script.
measure() {
  local result
  if ! result=$(cd "$work" && /usr/bin/time -f '%M %e' "$@" 2>&1 >/dev/null); then
    echo "failed: $* ($result)" >&2
    exit 1
  fi
  echo "$result" | tail -1
}
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
pages() { pdfinfo "$work/sheet.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }

report() {  # what, peak_kb, seconds, plain_kb, plain_seconds
  local size
  size=$(awk -v b="$(stat -c %s "$work/sheet.pdf")" 'BEGIN { printf "%.1f", b / 1e6 }')
  printf '  %-34s %6s pages %6s MB %7s s %6s MB peak (without --pdf: %s MB, %s s)\n' \
    "$1" "$(pages)" "$size" "$3" "$(mb "$2")" "$(mb "$4")" "$5"
}

echo "== The step sheet, written as it is made (target: peak memory under 30 MB)"
for n in 21600 1296000; do
  (cd "$work" && printf '%s\n' "$n" | "$vernier" >/dev/null)
  read -r plain_kb plain_s < <(measure "$plates" -d 2000 --drill 1)
  read -r kb s < <(measure "$plates" -d 2000 --drill 1 --pdf sheet.pdf)
  report "table of N = $n" "$kb" "$s" "$plain_kb" "$plain_s"
  rm -f "$work/sheet.pdf" "$work/VERNIER.OUT"
done
if ! $quick; then
  plan=(plan 10000000 --ratio 40 --tolerance 10 -d 500)
  read -r plan_kb plan_s < <(measure "$plates" "${plan[@]}")
  read -r plain_kb plain_s < <(measure "$plates" -d 500)
  read -r kb s < <(measure "$plates" -d 500 --pdf sheet.pdf)
  report "its table of N = 1e7, read" "$kb" "$s" "$plain_kb" "$plain_s"
  rm -f "$work/sheet.pdf"
  read -r kb s < <(measure "$plates" "${plan[@]}" --pdf sheet.pdf)
  report "plan 1e7 --ratio 40 --tolerance 10" "$kb" "$s" "$plan_kb" "$plan_s"
fi
