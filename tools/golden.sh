#!/usr/bin/env bash
# Records one golden transcript from the built program:
#   tools/golden.sh NAME [INPUT_FILE]
# runs build/vernier/vernier in a fresh directory with INPUT_FILE (none: empty
# input) on standard input and stores input, output, status and VERNIER.OUT
# under tests/golden/NAME. Read what it recorded before committing it.
#
# Each case there is a run of its own. An input that gives the same run as a
# case already recorded is not stored again: the script says which case, and
# the input belongs in the table of tests/vernier/program_input_test.cc, which checks
# it against that case.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${VERNIER:-$root/build/vernier/vernier}
name=$1
input=${2:+$(realpath "$2")}
golden=$root/tests/golden
case_dir=$golden/$name
new_case=true
if [ -d "$case_dir" ]; then new_case=false; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy first: the input may be the case's own, which is replaced below.
if [ -n "$input" ]; then cp "$input" "$work/.in"; else : > "$work/.in"; fi
mkdir -p "$case_dir"
rm -f "$case_dir"/{input,output,status,VERNIER.OUT}
if [ -n "$input" ]; then cp "$work/.in" "$case_dir/input"; fi
status=0
(cd "$work" && "$binary" < .in > .out) || status=$?
rm "$work/.in"
mv "$work/.out" "$case_dir/output"
echo "$status" > "$case_dir/status"
if [ -f "$work/VERNIER.OUT" ]; then cp "$work/VERNIER.OUT" "$case_dir/VERNIER.OUT"; fi

# The same status, output and table (or none) as another case.
same_run() {
  cmp -s "$1/status" "$2/status" && cmp -s "$1/output" "$2/output" || return 1
  if [ -f "$1/VERNIER.OUT" ] || [ -f "$2/VERNIER.OUT" ]; then
    cmp -s "$1/VERNIER.OUT" "$2/VERNIER.OUT" 2> /dev/null || return 1
  fi
}
for other in "$golden"/*/; do
  other=${other%/}
  [ "$other" = "$case_dir" ] && continue
  if same_run "$case_dir" "$other"; then
    if $new_case; then rm -rf "$case_dir"; fi
    echo "$name gives the same run as tests/golden/${other##*/}: list its input in" \
      "tests/vernier/program_input_test.cc with that case instead" >&2
    exit 1
  fi
done
echo "recorded $name: status $status"
