#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, ASan and UBSan, and runs each
# for SECONDS (default 60) from its seed corpus. Exits non-zero when a
# harness finds a crash, a leak or undefined behaviour; what it found stays
# in build-fuzz/findings/<harness>/.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
RZ_PACKAGES+=(clang-14 libclang-rt-14-dev)
rz_install_dependencies

seconds=${1:-60}
shift || true
build_dir=${RZ_FUZZ_BUILD_DIR:-build-fuzz}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRZ_FUZZ=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

failed=0
while read -r harness seeds; do
  [ -n "$harness" ] || continue
  if [ $# -gt 0 ] && [[ " $* " != *" $harness "* ]]; then continue; fi
  # New inputs go to a working corpus; the committed seeds stay as they are.
  work="$build_dir/corpus/$harness"
  findings="$build_dir/findings/$harness"
  mkdir -p "$work" "$findings"
  log="$build_dir/findings/$harness.log"
  status=0
  UBSAN_OPTIONS=print_stacktrace=1 "$build_dir/fuzz/$harness" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "$seeds" >"$log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if [ "$status" -eq 0 ]; then
    echo "$harness: $runs runs in ${seconds} s, no findings"
  else
    echo "$harness: FAILED after $runs runs (exit $status); see $log and $findings/"
    grep -m5 -E 'ERROR|runtime error|Test unit written' "$log" || true
    failed=1
  fi
done <"$build_dir/fuzz/fuzzers.txt"
exit "$failed"
