#!/usr/bin/env bash
# Builds the web page (tools/web.sh) and tests it in headless chromium
# against vernier-plates of the build/ tree (built by tools/test.sh, or
# given as the first argument). The browser driver, puppeteer-core, is
# installed from web/test/package-lock.json into web/test/node_modules.
# Set WEB_SCREENSHOT=FILE to keep the screenshot the test takes, and
# WEB_MACHINE_SHOTS=DIR (docs/) for those of the view at the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
plates=${1:-$root/build/plates/vernier-plates}
[ -x "$plates" ] || { echo "no $plates: build it first (tools/test.sh)" >&2; exit 2; }
"$root/tools/web.sh"

# The module's stand-ins for x87 and for libc++'s missing charconv, checked
# natively against the real ones.
if [ "$(uname -m)" = x86_64 ]; then
  g++ -std=c++20 -O2 -Wall -Wextra -Wconversion -I"$root" -I"$root/web/portable" \
    "$root/web/test/portable_check.cc" "$root/table/division_angle.cc" \
    -o "$root/build-web/portable_check"
  "$root/build-web/portable_check"
fi

driver=$root/web/test
stamp=$driver/node_modules/.package-lock.json
if [ ! -f "$stamp" ] || [ "$driver/package-lock.json" -nt "$stamp" ]; then
  # puppeteer-core drives the system's chromium and downloads no browser.
  (cd "$driver" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
shot=()
[ -z "${WEB_SCREENSHOT:-}" ] || shot=(--screenshot "$WEB_SCREENSHOT")
[ -z "${WEB_MACHINE_SHOTS:-}" ] || shot+=(--machine-shots "$WEB_MACHINE_SHOTS")
node "$driver/page_test.js" --site "$root/build-web/site" --plates "$plates" \
  --out "$root/build-web/test" "${shot[@]}"
