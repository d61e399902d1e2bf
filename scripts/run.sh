#!/usr/bin/env bash
# Builds the program, stages its run-time tree (bin/, Database/, Image/,
# configuration/ with the demo plant), starts the simulated rack CPUs of the
# demo's racks (Rack1 at 127.0.0.2, Rack2 at 127.0.0.3) and the program from
# bin/. Ending the program ends the simulator too.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
rz_install_dependencies
rz_start_rpcbind
build_dir=${RZ_BUILD_DIR:-build}
rz_build "$build_dir"
stage=$build_dir/stage
# The demo plant goes into the staged configuration area once, while it
# holds no database; the user's own changes are kept from run to run.
"$stage/bin/mkdemo" "$stage/configuration"
echo "Run-time tree staged in $stage"
# Without a display the window can still run offscreen (for scripted checks).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting offscreen (set DISPLAY or QT_QPA_PLATFORM to choose)."
  export QT_QPA_PLATFORM=offscreen
fi
cd "$stage/bin"
# racksim answers for every loopback rack; it ends with this script.
racksim_pid=""
stop_racksim() {
  if [ -n "$racksim_pid" ]; then
    kill "$racksim_pid" 2>/dev/null || true
    wait "$racksim_pid" 2>/dev/null || true
  fi
}
trap stop_racksim EXIT
trap 'exit 130' INT TERM
./racksim --slots 3,4,5,6 < /dev/null > racksim.log 2>&1 &
racksim_pid=$!
./configurator "$@"
