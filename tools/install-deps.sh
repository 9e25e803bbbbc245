#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian's packages, when it
# is missing. Safe to run again: it installs nothing that is already there.
set -euo pipefail
# clang-14 with its runtimes builds the fuzz targets (libFuzzer, ASan, UBSan),
# llvm-14 symbolizes their reports; valgrind serves tools/valgrind.sh.
# cairo and pango make vernier-plates' step sheet, in the DejaVu fonts;
# poppler-utils reads it back in the tests. clang-format and clang-tidy
# check the code (tools/lint.sh), python3 runs its layer check. toml++ reads
# the heads file (headers alone, for the page too).
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libtomlplusplus-dev libtinyxml2-dev libpng-dev librsvg2-bin
  libcairo2-dev libpango1.0-dev fonts-dejavu-core poppler-utils
  clang-14 libclang-rt-14-dev llvm-14 clang-format-14 clang-tidy-14 python3 valgrind)
# python3-jsonschema holds every JSON object the tests see vernier-plates
# print to its schema in docs/, the steps' JSON too (docs/steps.schema.json);
# bash, zsh and fish load its completion scripts in the tests.
packages+=(python3-jsonschema bash bash-completion zsh fish)
# LinuxCNC's standalone G-code interpreter, rs274, runs vernier-plates'
# drilling programs in the tests, as a control would.
packages+=(linuxcnc-uspace)
# The web page: emscripten compiles the planner to WebAssembly (Debian's
# build needs node-acorn on this Node.js), chromium runs the page's tests
# headless, npm brings their driver; DejaVu gives the screenshots their text.
packages+=(emscripten node-acorn chromium fonts-dejavu-core)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
