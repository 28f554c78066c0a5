#!/usr/bin/env bash
# Whole-process run of `binarysize extract` on a generated linker map of a million symbols
# with a matching plain DWARF dump of about 1.1 GB. The inputs are written at run time into
# /tmp/quorvane-bench-binarysize by the binary-size benchmark of quorvane_bench (which also
# times both parsers in one process); they are reused while they exist. Prints the input
# sizes, the wall and CPU time, MB/s over both inputs and the peak resident memory.
set -euo pipefail
cd "$(dirname "$0")/.."

data=/tmp/quorvane-bench-binarysize
build=build/release
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target quorvane-build quorvane_bench
"$build/quorvane_bench" --benchmark_filter=parseMapAndDwarfDumpOfAMillionSymbols

map="$data/app-1000000.map"
dump="$data/app-1000000.dwarfdump"
output="$data/out.json"
rm -f "$output"
/usr/bin/time -v "$build/quorvane-build" binarysize extract -m "$map" -d "$dump" -o "$output" 2> "$data/time.txt"
seconds=$(grep 'Elapsed (wall clock)' "$data/time.txt" | awk -F': ' '{print $2}' |
  awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }')
cpu=$(awk -F': ' '/User time|System time/ { total += $2 } END { print total }' "$data/time.txt")
rss=$(grep 'Maximum resident set size' "$data/time.txt" | awk -F': ' '{print $2}')
awk -v m="$(stat -c %s "$map")" -v d="$(stat -c %s "$dump")" -v o="$(stat -c %s "$output")" \
    -v s="$seconds" -v c="$cpu" -v r="$rss" 'BEGIN {
  printf "map %.1f MB + dump %.1f MB -> output %.1f MB: %.2f s wall (%.2f s CPU), %.1f MB/s (%.1f MB/s of CPU time), peak %.1f MB\n",
    m / 1e6, d / 1e6, o / 1e6, s, c, (m + d) / 1e6 / s, (m + d) / 1e6 / c, r * 1024 / 1e6 }'
