#!/usr/bin/env bash
# Builds vernier and runs it in the current directory (VERNIER.OUT lands here).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" >&2
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target vernier >/dev/null
exec "$root/build/vernier/vernier"
