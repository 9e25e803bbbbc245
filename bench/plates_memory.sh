#!/usr/bin/env bash
# vernier-plates' peak memory and time against the length of the table:
#   bench/plates_memory.sh [BUILD_DIR] [N ...]
# writes the table of each N (default 250000 to 16000000, up to 1.1 GB) with
# the build's vernier in a scratch folder and checks it with vernier-plates
# under /usr/bin/time: once for the summary alone, once writing the drilling
# list and the drawing as well. It prints the rows, the peak resident memory
# and the time of each, and how many MB the summary's peak grows per million
# rows beyond the smallest table's: 0.0 when the memory is flat, about 40
# when the rows are kept. The outputs grow with the plates (some 300 bytes of
# drawing a hole), not with the rows. Each table is deleted once measured.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-bench}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(250000 1000000 4000000 16000000)
vernier=$build/vernier/vernier
plates=$build/plates/vernier-plates
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "peak_kb seconds" of vernier-plates on the table, with the given outputs.
# A large pitch circle and a fine drill, so that every table's plates can be
# drilled.
measure() {
  (cd "$work" && /usr/bin/time -f '%M %e' "$plates" -d 2000 --drill 0.05 "$@" 2>&1 >/dev/null |
    tail -1)
}
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

first_rows=""
first_kb=""
printf '  %10s %10s  %9s %7s %14s  %9s %7s\n' N rows "peak MB" seconds "MB per Mrow" \
  "+outputs" seconds
for n in "${sizes[@]}"; do
  (cd "$work" && printf '%s\n' "$n" | "$vernier" >/dev/null)
  rows=$(($(wc -l <"$work/VERNIER.OUT") - 15))  # less the header's 12 lines and the footer's 3
  read -r kb seconds < <(measure)
  read -r out_kb out_seconds < <(measure --csv drill.csv --svg plates.svg)
  if [ -z "$first_rows" ]; then
    first_rows=$rows
    first_kb=$kb
    growth="-"
  else
    growth=$(awk -v kb="$kb" -v k0="$first_kb" -v r="$rows" -v r0="$first_rows" \
      'BEGIN { printf "%.2f", (kb - k0) / 1024 / ((r - r0) / 1e6) }')
  fi
  printf '  %10s %10s  %9s %7s %14s  %9s %7s\n' "$n" "$rows" "$(mb "$kb")" "$seconds" "$growth" \
    "$(mb "$out_kb")" "$out_seconds"
  rm -f "$work"/VERNIER.OUT "$work"/drill.csv "$work"/plates.svg
done
