#!/usr/bin/env bash
# Whole-process runs of `coverage compact` on generated large reports of the formats that
# are read in pieces (XML and line formats), SIZE_MB each (300 unless set), made at run time
# in /tmp/quorvane-streamed-bench (or BENCH_DIR). Prints per format the input size, the wall
# time, MB/s and the peak resident memory; for the XML formats also the time of
# `xmllint --stream --noout` on the same report. With HALF=1 each format also runs on a
# report of half the size, for the ratio of the two times (linear time keeps it near 2).
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/TimeReport.sh

size_mb=${SIZE_MB:-300}
data=${BENCH_DIR:-/tmp/quorvane-streamed-bench}
build=build/release
mkdir -p "$data"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target quorvane-build

generate() {
  local format=$1 file=$2 megabytes=$3
  [ -f "$file" ] && return
  case $format in
    COBERTURA | CLOVER | DOT_COVER | JACOCO) python3 bench/XmlFormatReportGenerator.py "$format" "$file" "$megabytes" ;;
    VS_COVERAGE | LAUTERBACH_TRACE32) python3 bench/ToolFormatReportGenerator.py "$format" "$file" "$megabytes" ;;
    GCOV) python3 bench/LineParserReportGenerator.py gcov-file "$file" "$megabytes" ;;
    IEC_COVERAGE) python3 bench/LineParserReportGenerator.py iec "$file" "$megabytes" ;;
    XCODE) python3 bench/LineParserReportGenerator.py xcode "$file" "$megabytes" ;;
  esac
}

run() {
  local format=$1 input=$2
  local output="$data/out-$format.json"
  rm -f "$output"
  /usr/bin/time -v "$build/quorvane-build" coverage compact -f "$format" -i "$input" -o "$output" \
    2> "$data/time-$format.txt"
  local seconds rss bytes peer=""
  seconds=$(wall_seconds "$data/time-$format.txt")
  rss=$(peak_kilobytes "$data/time-$format.txt")
  bytes=$(stat -c %s "$input")
  case $format in
    COBERTURA | CLOVER | DOT_COVER | JACOCO | VS_COVERAGE | LAUTERBACH_TRACE32)
      /usr/bin/time -v xmllint --stream --noout "$input" 2> "$data/time-xmllint-$format.txt"
      peer=$(wall_seconds "$data/time-xmllint-$format.txt") ;;
  esac
  awk -v f="$format" -v b="$bytes" -v s="$seconds" -v r="$rss" -v p="$peer" 'BEGIN {
    printf "%-20s input %7.1f MB  %6.2f s  %7.1f MB/s  peak %7.1f MB (%4.1f %% of the input)",
      f, b / 1e6, s, b / 1e6 / s, r * 1024 / 1e6, 100 * r * 1024 / b
    if (p != "") printf "  xmllint --stream %6.2f s (%.2fx)", p, p / s
    printf "\n" }'
}

for format in COBERTURA CLOVER DOT_COVER JACOCO VS_COVERAGE LAUTERBACH_TRACE32 GCOV IEC_COVERAGE XCODE; do
  generate "$format" "$data/$format-$size_mb.report" "$size_mb"
  run "$format" "$data/$format-$size_mb.report"
  if [ "${HALF:-0}" = 1 ]; then
    generate "$format" "$data/$format-$((size_mb / 2)).report" "$((size_mb / 2))"
    run "$format" "$data/$format-$((size_mb / 2)).report"
  fi
done
