#!/usr/bin/env bash
# Measures vernier-plates' step sheet and drilling program against their
# targets and prints each figure beside it:
#   bench/step_sheet.sh
# The sheet of N = 21600 (21,601 steps, over a hundred pages) must be
# written in well under a second; the whole run is timed, reading and
# checking the table included, best of five.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVERNIER_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target vernier vernier-plates >/dev/null
vernier=$build/vernier/vernier
plates=$build/plates/vernier-plates
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall time of the best of five runs of the command, in milliseconds; a run
# that fails ends the script.
best_ms() {
  local best=0 seconds ms
  for _ in 1 2 3 4 5; do
    rm -f "$work/sheet.pdf" "$work/plates.nc"
    if ! seconds=$(cd "$work" && { TIMEFORMAT=%3R; time "$@" >/dev/null 2>"$work/errors"; } 2>&1); then
      echo "failed: $* ($(cat "$work/errors"))" >&2
      exit 1
    fi
    ms=$(awk -v s="$seconds" 'BEGIN { printf "%d", s * 1000 + 0.5 }')
    if [ "$best" -eq 0 ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

# A pitch circle of 400 mm and a 1 mm drill, fine enough for the plates of
# 864 and 900 holes that vernier gives 21600.
for n in 360 21600; do
  (cd "$work" && printf '%s\n' "$n" | "$vernier" >/dev/null)
  table_only=$(best_ms "$plates" -d 400 --drill 1)
  echo "== N = $n (target for 21600: the sheet in well under 1 s)"
  ms=$(best_ms "$plates" -d 400 --drill 1 --pdf sheet.pdf)
  pages=$(pdfinfo "$work/sheet.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  size=$(stat -c %s "$work/sheet.pdf")
  echo "  --pdf: $ms ms in all ($table_only ms of it reading and checking the table)," \
    "${pages:-?} pages, $((size / 1000)) kB"
  ms=$(best_ms "$plates" -d 400 --drill 1 --gcode plates.nc)
  echo "  --gcode: $ms ms in all, $(wc -l <"$work/plates.nc") lines"
done

echo "== plan 21600 --ratio 40 (the planner's search and table included)"
rm -f "$work/VERNIER.OUT"
ms=$(best_ms "$plates" plan 21600 --ratio 40 -d 150)
echo "  the plan and its table alone: $ms ms"
ms=$(best_ms "$plates" plan 21600 --ratio 40 -d 150 --pdf sheet.pdf --gcode plates.nc)
pages=$(pdfinfo "$work/sheet.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
echo "  with --pdf and --gcode: $ms ms, ${pages:-?} pages"
