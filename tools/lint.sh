#!/usr/bin/env bash
# The checks a change must pass besides the tests: every folder including
# only the layers below it (tools/check_layers.py), every C++ file formatted
# as .clang-format says, and the product's code clean of clang-tidy's
# findings (.clang-tidy). Exits non-zero on the first kind of finding,
# naming them.
#   tools/lint.sh [BUILD_DIR]   a build configured with compile commands;
#                               build-lint/ is configured when not given
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
format=$(command -v clang-format-14 || command -v clang-format)
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)

python3 "$root/tools/check_layers.py" "$root"

mapfile -t sources < <(git ls-files '*.cc' '*.h')
if ! "$format" --dry-run --Werror "${sources[@]}" 2> /tmp/lint-format.$$; then
  cat /tmp/lint-format.$$ >&2
  rm -f /tmp/lint-format.$$
  echo "lint: files are not formatted as .clang-format says (clang-format -i FILE)" >&2
  exit 1
fi
rm -f /tmp/lint-format.$$
echo "lint: ${#sources[@]} files formatted"

build=${1:-$root/build-lint}
# Configured every time, so that the compile commands name every source.
cmake -S "$root" -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DVERNIER_BUILD_BENCH=OFF > /dev/null
# The product's own sources; tests, benchmarks and fuzzers are held to the
# compiler's warnings only.
mapfile -t product < <(git ls-files 'console/*.cc' 'vernier/*.cc' 'workshop/*.cc' 'plates/*.cc' \
  'table/*.cc' 'io/*.cc')
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! printf '%s\n' "${product[@]}" |
  xargs -P "$jobs" -n 4 "$tidy" -p "$build" --quiet > "$log" 2> /dev/null; then
  grep -E "(warning|error):" "$log" | sort -u >&2 || cat "$log" >&2
  echo "lint: clang-tidy has findings (.clang-tidy)" >&2
  exit 1
fi
echo "lint: ${#product[@]} sources clean of clang-tidy's findings"
