#!/usr/bin/env bash
# Records one golden transcript from the built program:
#   tools/golden.sh NAME [INPUT_FILE]
# runs build/vernier/vernier in a fresh directory with INPUT_FILE (none: empty
# input) on standard input and stores input, output, status and VERNIER.OUT
# under tests/golden/NAME. Read what it recorded before committing it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${VERNIER:-$root/build/vernier/vernier}
name=$1
input=${2:+$(realpath "$2")}
case_dir=$root/tests/golden/$name
mkdir -p "$case_dir"
rm -f "$case_dir"/{input,output,status,VERNIER.OUT}
if [ -n "$input" ]; then cp "$input" "$case_dir/input"; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
(cd "$work" && "$binary" < "${input:-/dev/null}" > "$work/.out") || status=$?
mv "$work/.out" "$case_dir/output"
echo "$status" > "$case_dir/status"
if [ -f "$work/VERNIER.OUT" ]; then cp "$work/VERNIER.OUT" "$case_dir/VERNIER.OUT"; fi
echo "recorded $name: status $status"
