#!/usr/bin/env bash
# Builds the planner's web page into build-web/site/: index.html, its style
# and script, and the planning core compiled to WebAssembly (with
# emscripten), inside the worker's script. Open build-web/site/index.html
# directly, or serve the folder (python3 -m http.server -d build-web/site):
# served, its service worker keeps the files for use offline.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/tools/install-deps.sh"
# Debian's emscripten finds its JavaScript parser (node-acorn) only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

build=$root/build-web
emcmake cmake -S "$root/web" -B "$build/wasm" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/wasm" -j"$jobs"

site=$build/site
rm -rf "$site.new"
mkdir -p "$site.new"
for file in planner.css planner.js machine_view.js service_worker.js \
  manifest.webmanifest icon.svg; do
  cp "$root/web/site/$file" "$site.new/"
done
# The fields' labels, from the tables of the commands' options.
node "$root/web/page_labels.js" "$build/wasm/planner_module.js" "$root/web/site/index.html" \
  "$site.new/index.html"
node "$root/web/embed_worker.js" "$build/wasm/planner_module.js" "$root/web/site/plan_worker.js" \
  "$site.new/plan_worker_source.js"
rm -rf "$site"
mv "$site.new" "$site"
echo "The page: $site/index.html"
