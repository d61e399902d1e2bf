#!/usr/bin/env bash
# Builds everything and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
rz_install_dependencies
rz_start_rpcbind
build_dir=${RZ_BUILD_DIR:-build}
rz_build "$build_dir"
# Tests run in UTC with a HOME of their own.
test_home=$(mktemp -d)
trap 'rm -rf "$test_home"' EXIT
cd "$build_dir"
HOME=$test_home TZ=UTC QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"
