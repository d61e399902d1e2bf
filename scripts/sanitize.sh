#!/usr/bin/env bash
# Builds the windowless libraries, tools and their tests with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs those tests. Any report fails the
# run. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
rz_install_dependencies
build_dir=${RZ_SANITIZE_BUILD_DIR:-build-sanitize}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRZ_SANITIZE=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
test_home=$(mktemp -d)
trap 'rm -rf "$test_home"' EXIT
cd "$build_dir"
HOME=$test_home TZ=UTC \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j"$(nproc)" "$@"
