#!/usr/bin/env bash
# Builds everything and runs every test twice: an optimised build, then one
# under AddressSanitizer and UndefinedBehaviorSanitizer; between them, checks
# the formatting of every C++ file and the product's code with clang-tidy
# (tools/lint.sh); then the web page, in headless chromium, against the
# vernier-plates of the first build; last, the cross-build for 64-bit ARM,
# its tests under qemu (tools/cross-test.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/tools/install-deps.sh" test

# The tests on, whatever tools/run.sh left in the build's cache.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERNIER_BUILD_TESTS=ON
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"
"$root/tools/lint.sh" "$root/build-lint"

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DVERNIER_SANITIZE=ON \
  -DVERNIER_BUILD_BENCH=OFF
cmake --build "$root/build-sanitize" -j"$jobs"
ctest --test-dir "$root/build-sanitize" --output-on-failure -j"$jobs"

"$root/tools/web-test.sh" "$root/build/plates/vernier-plates"

"$root/tools/cross-test.sh"
