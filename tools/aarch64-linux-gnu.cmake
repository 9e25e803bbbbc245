# Cross-compiling for 64-bit ARM Linux on a Debian x86-64 machine
# (tools/cross-test.sh): Debian's cross compiler (g++-aarch64-linux-gnu), the
# libraries from Debian's arm64 packages installed beside the machine's own
# (multiarch, in /usr/lib/aarch64-linux-gnu), and the programs and tests run
# under qemu-user, whose loader and libraries are those arm64 packages'.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Libraries and packages' CMake files from the arm64 directories only;
# programs (python3, the host's tools) from the machine's own.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
# ctest, gtest_discover_tests and add_test run every target through it.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64)
