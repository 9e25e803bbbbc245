#!/usr/bin/env bash
# Installs Debian's packages that a set of the project's work needs, when
# they are missing. Safe to run again: it installs nothing already there.
#
#   tools/install-deps.sh build   what building and running the programs needs
#                                 (tools/run.sh)
#   tools/install-deps.sh test    that and what the tests, the lint, the fuzzers
#                                 and the web page need (tools/test.sh; the
#                                 default)
#   tools/install-deps.sh cross   the aarch64 cross-build's compiler, emulator and
#                                 arm64 libraries (tools/cross-test.sh)
set -euo pipefail
set_name=${1:-test}

# The programs: CMake and g++ build them; cairo and pango make
# vernier-plates' step sheet, in the DejaVu fonts; CLI11 reads its command
# line, nlohmann-json writes its --json and toml++ reads the heads file
# (headers alone, for the page too).
build=(cmake g++ make pkg-config libcli11-dev nlohmann-json3-dev libtomlplusplus-dev
  libcairo2-dev libpango1.0-dev fonts-dejavu-core)

# The tests: GoogleTest, tinyxml2 and libpng read back what the programs
# write, librsvg draws the SVG; poppler-utils reads the step sheet back.
# clang-14 with its runtimes builds the fuzz targets (libFuzzer, ASan,
# UBSan), llvm-14 symbolizes their reports; valgrind serves
# tools/valgrind.sh. clang-format and clang-tidy check the code
# (tools/lint.sh), python3 runs its layer check; the benchmarks are
# Google's.
test=(libgtest-dev libgmock-dev libbenchmark-dev libtinyxml2-dev libpng-dev librsvg2-bin
  poppler-utils clang-14 libclang-rt-14-dev llvm-14 clang-format-14 clang-tidy-14 python3 valgrind)
# python3-jsonschema holds every JSON object the tests see vernier-plates
# print to its schema in docs/; bash, zsh and fish load its completion
# scripts in the tests.
test+=(python3-jsonschema bash bash-completion zsh fish)
# LinuxCNC's standalone G-code interpreter, rs274, runs vernier-plates'
# drilling programs in the tests, as a control would.
test+=(linuxcnc-uspace)
# ICU's character data tells the tests which characters a message must show
# escaped (format characters such as the right-to-left override).
test+=(libicu-dev)
# The web page: emscripten compiles the planner to WebAssembly (Debian's
# build needs node-acorn on this Node.js), chromium runs the page's tests
# headless, npm brings their driver.
test+=(emscripten node-acorn chromium)
command -v npm >/dev/null || test+=(npm)

# The cross-build for 64-bit ARM: Debian's cross compiler, qemu-user to run
# what it builds, and the arm64 builds of the libraries the programs and
# their tests link, installed beside the machine's own (multiarch; the
# header-only CLI11 and nlohmann-json are the machine's).
cross=(g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64 libgmock-dev:arm64
  libtinyxml2-dev:arm64 libpng-dev:arm64 libcairo2-dev:arm64 libpango1.0-dev:arm64
  libicu-dev:arm64)

case "$set_name" in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  cross) packages=("${build[@]}" "${cross[@]}") ;;
  *)
    echo "usage: $0 [build|test|cross]" >&2
    exit 2
    ;;
esac

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ "$set_name" = cross ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  # The arm64 libraries must be the same versions as the machine's own, so
  # this may upgrade some of those; it removes none.
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
    -o DPkg::Lock::Timeout=900 "${missing[@]}"
fi
