#!/usr/bin/env bash
# Peak memory of whole runs of vernier against the length of the answer
# line: the line is read whole but never held, so the figure must be flat.
#   bench/answer_line_memory.sh [BUILD_DIR]    (default: build)
# Each line is blanks followed by 12, streamed through a pipe, so no file of
# that size is written; the last one never ends (/dev/zero) and is stopped
# after 2 s.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vernier=${1:-$root/build}/vernier/vernier
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

peak_kb() {  # the peak resident size in kB of vernier reading standard input
  /usr/bin/time -f %M -o "$work/peak" "$vernier" >/dev/null || true
  cat "$work/peak"
}

printf '  %-28s %s\n' "answer line" "peak memory"
for mb in 0 1 16 256 1024; do
  kb=$({ head -c $((mb << 20)) /dev/zero | tr '\0' ' '; echo 12; } | peak_kb)
  printf '  %-28s %6.1f MB\n' "$mb MB of blanks, then 12" "$(echo "$kb / 1024" | bc -l)"
done
kb=$(timeout -s INT 2 /usr/bin/time -f %M -o "$work/peak" "$vernier" </dev/zero >/dev/null 2>&1 || true
  cat "$work/peak" | grep -o '^[0-9]*$' || echo 0)
printf '  %-28s %6.1f MB\n' "/dev/zero, 2 s" "$(echo "$kb / 1024" | bc -l)"
