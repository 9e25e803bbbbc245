#!/usr/bin/env bash
# Records one golden run of vernier-plates from the built binary:
#   tools/plates-golden.sh NAME TABLE|- [ARG ...]
# runs build/plates/vernier-plates with the ARGs in a fresh directory that
# holds tests/plates_data/TABLE as VERNIER.OUT (- for no table), and stores
# args, table, stdout, stderr, status and the files written (expected/) under
# tests/plates_golden/NAME. Read what it recorded before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${VERNIER_PLATES:-$root/build/plates/vernier-plates}
name=$1
table=$2
shift 2
case_dir=$root/tests/plates_golden/$name
rm -rf "$case_dir"
mkdir -p "$case_dir"
: > "$case_dir/args"
for arg in "$@"; do printf '%s\n' "$arg" >> "$case_dir/args"; done
work=$(mktemp -d)
capture=$(mktemp -d)
trap 'rm -rf "$work" "$capture"' EXIT
if [ "$table" != - ]; then
  echo "$table" > "$case_dir/table"
  cp "$root/tests/plates_data/$table" "$work/VERNIER.OUT"
fi
status=0
# No heads file of the user's (the tests run with the same folder).
(cd "$work" && XDG_CONFIG_HOME=/nonexistent-vernier-config "$binary" "$@" < /dev/null \
  > "$capture/stdout" 2> "$capture/stderr") || status=$?
mv "$capture/stdout" "$capture/stderr" "$case_dir/"
echo "$status" > "$case_dir/status"
# The table given is the run's input; a table the run writes (vernier-plates
# plan) is one of its outputs.
[ "$table" = - ] || rm -f "$work/VERNIER.OUT"
if [ -n "$(ls -A "$work")" ]; then
  mkdir "$case_dir/expected"
  cp -r "$work"/. "$case_dir/expected/"
fi
echo "recorded $name: status $status"
