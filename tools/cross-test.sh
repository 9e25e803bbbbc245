#!/usr/bin/env bash
# Cross-builds both programs and their tests for 64-bit ARM Linux (aarch64,
# where long double is not x87's, so the table's roundings are done with
# integers) and runs the tests under qemu-user, as CTest's emulator
# (tools/aarch64-linux-gnu.cmake): the console program's goldens and its
# tests, the planning core's, the plan command's goldens, all of them but the
# one that builds workshop/ alone with the machine's own compiler, which the
# native run has. The tests that start a program of the machine's own
# (rs274, poppler) start it as it is, outside the emulator. Prints how long
# the build and the tests took.
#
#   tools/cross-test.sh [BUILD_DIR]   (default build-aarch64)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-aarch64}
jobs=$(nproc)
"$root/tools/install-deps.sh" cross

start=$(date +%s)
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/tools/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERNIER_BUILD_BENCH=OFF
cmake --build "$build" -j"$jobs"
built=$(date +%s)
ctest --test-dir "$build" --output-on-failure -j"$jobs" \
  -E '^WorkshopCore\.BuildsAndPassesItsTestsAlone$'
tested=$(date +%s)
echo "aarch64: built in $((built - start)) s, tested under qemu in $((tested - built)) s"
