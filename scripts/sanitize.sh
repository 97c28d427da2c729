#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UBSan into build-sanitize/ (with the fuzz
# targets) and runs the whole test suite there.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
flags+=" -fsanitize=fuzzer-no-link"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" \
  -DLORIMEL_FUZZ=ON -DLORIMEL_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
# An address-space limit breaks AddressSanitizer: the memory_limit tests run only in build/.
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" -LE memory_limit
