# Reads the figures of a `/usr/bin/time -v` report; sourced by the whole-process benchmarks.

# The wall-clock time of the report in seconds.
wall_seconds() {
  grep 'Elapsed (wall clock)' "$1" | awk -F': ' '{print $2}' |
    awk -F: '{ if (NF == 3) print $1 * 3600 + $2 * 60 + $3; else print $1 * 60 + $2 }'
}

# The peak resident memory of the report in kilobytes.
peak_kilobytes() {
  grep 'Maximum resident set size' "$1" | awk -F': ' '{print $2}'
}
