#!/usr/bin/env bash
# Whole-process runs of `coverage compact` on a generated SIMPLE report and a generated
# compact report (200 MB each unless SIZE_MB says otherwise), made at run time in
# /tmp/quorvane-compact-bench (or BENCH_DIR). Prints the input size, the wall time, MB/s and the peak
# resident memory of each run.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/TimeReport.sh

size_mb=${SIZE_MB:-200}
data=${BENCH_DIR:-/tmp/quorvane-compact-bench}
build=build/release
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target quorvane-build
if [ ! -f "$data/large.simple" ] || [ ! -f "$data/large-compact.json" ]; then
  python3 bench/compact/generate-reports.py "$data" "$size_mb"
fi

run() {
  local format=$1 input=$2
  local output="$data/out-$format.json"
  rm -f "$output"
  /usr/bin/time -v "$build/quorvane-build" coverage compact -f "$format" -i "$input" -o "$output" \
    2> "$data/time-$format.txt"
  local seconds rss bytes
  seconds=$(wall_seconds "$data/time-$format.txt")
  rss=$(peak_kilobytes "$data/time-$format.txt")
  bytes=$(stat -c %s "$input")
  awk -v f="$format" -v b="$bytes" -v s="$seconds" -v r="$rss" -v o="$(stat -c %s "$output")" 'BEGIN {
    printf "%-26s input %7.1f MB  output %7.1f MB  %6.2f s  %7.1f MB/s  peak %7.1f MB\n",
      f, b / 1e6, o / 1e6, s, b / 1e6 / s, r * 1024 / 1e6 }'
}

run SIMPLE "$data/large.simple"
run QUORVANE_COMPACT_COVERAGE "$data/large-compact.json"
