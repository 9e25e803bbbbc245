#!/usr/bin/env bash
# Builds vernier and runs it in the current directory (VERNIER.OUT lands here).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Only what the programs need: the tests' packages are tools/test.sh's.
"$root/tools/install-deps.sh" build >&2
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERNIER_BUILD_TESTS=OFF \
  >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target vernier >/dev/null
exec "$root/build/vernier/vernier"
