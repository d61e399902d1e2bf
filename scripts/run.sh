#!/usr/bin/env bash
# Builds the program and stages its run-time tree (bin/, Database/, Image/,
# configuration/) with a demo plant.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
rz_install_dependencies
rz_start_rpcbind
build_dir=${RZ_BUILD_DIR:-build}
rz_build "$build_dir"
stage=$build_dir/stage
echo "Run-time tree staged in $stage:"
ls "$stage" "$stage/bin" "$stage/Database"
if [ -x "$stage/bin/configurator" ]; then
  cd "$stage/bin"
  exec ./configurator "$@"
fi
echo "The program window is not built yet; the staged tree is ready for rzcfg:"
echo "  (cd $stage/bin && ./rzcfg dump ../Database/default.cfg)"
