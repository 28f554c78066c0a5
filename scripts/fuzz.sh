#!/usr/bin/env bash
# Runs the libFuzzer targets (fuzz/targets.txt): scripts/fuzz.sh [TARGET|all] [SECONDS] [-- LIBFUZZER-OPTIONS...]
#
#   TARGET    one target, or "all" (the default); SECONDS per target, 60 by default
#             (0: no time limit, for a run bounded by -runs=N after "--").
#   QUORVANE_FUZZ_JOBS       targets run at once for "all" (default 1)
#   QUORVANE_FUZZ_BUILD      the build folder (default build/fuzz; configured and built when missing)
#   QUORVANE_FUZZ_CORPUS     where the grown corpora, logs and findings live, outside the
#                            repository (default ${XDG_CACHE_HOME:-~/.cache}/quorvane-fuzz)
#
# Seeds come from the repository's fixtures (fuzz/targets.txt), fuzz/seeds/TARGET and
# fuzz/regressions/TARGET. A crash, sanitizer report, leak, assertion abort, an input that
# runs over 10 s or needs more than 2 GB is a finding: the input is kept under
# CORPUS/findings/TARGET/ and the script fails. Copy it into fuzz/regressions/TARGET/ once
# it is fixed, so that the ordinary test build runs it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

target=${1:-all}
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
if [[ ${1:-} == -- ]]; then shift; fi
extra=("$@")

build=${QUORVANE_FUZZ_BUILD:-$root/build/fuzz}
store=${QUORVANE_FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane-fuzz}
jobs=${QUORVANE_FUZZ_JOBS:-1}

mapfile -t lines < <(grep -E '^[a-z0-9_]+' fuzz/targets.txt)
names=()
for line in "${lines[@]}"; do names+=("${line%% *}"); done
if [[ $target == all ]]; then
  selected=("${names[@]}")
elif printf '%s\n' "${names[@]}" | grep -qx -- "$target"; then
  selected=("$target")
else
  echo "unknown fuzz target '$target'; targets: ${names[*]}" >&2
  exit 2
fi

# One build at a time, also when several runs of this script start together.
mkdir -p "$build"
(
  flock 9
  if [[ ! -f $build/build.ninja ]]; then
    CCACHE_BASEDIR=$root CXX=${CXX:-clang++-19} cmake -S . -B "$build" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_WERROR=ON -DQUORVANE_FUZZ=ON >/dev/null
  fi
  CCACHE_BASEDIR=$root cmake --build "$build" --target quorvane_fuzz_targets -- -l "$(nproc)" >/dev/null
) 9>"$build/.fuzz-build.lock"

# The seed folder of a target, made afresh from the repository.
seed() {
  local name=$1 dir=$store/seeds/$1 line globs
  rm -rf "$dir"
  mkdir -p "$dir"
  line=$(grep -E "^$name( |$)" fuzz/targets.txt)
  globs=${line#"$name"}
  local file
  for file in $globs; do
    [[ -f $file ]] && cp "$file" "$dir/$(echo "$file" | tr '/' '_')"
  done
  if [[ $name == binary_size ]]; then
    # a map and its dump in one input, split at the first NUL byte
    for file in tests/fixtures/BINARY_SIZE/*.map; do
      local dump
      for dump in "${file%.map}".*dwarfdump; do
        [[ -f $dump ]] && { cat "$file"; printf '\0'; cat "$dump"; } >"$dir/$(basename "$dump")"
      done
    done
  fi
  for file in fuzz/seeds/"$name"/* fuzz/regressions/"$name"/*; do
    [[ -f $file ]] && cp "$file" "$dir/"
  done
  return 0
}

# Runs one target; its log ends with libFuzzer's final statistics.
run() {
  local name=$1 corpus=$store/corpus/$1 findings=$store/findings/$1 log=$store/logs/$1.log
  mkdir -p "$corpus" "$findings" "$store/logs"
  seed "$name"
  local dict=()
  [[ -f fuzz/dictionaries/$name.dict ]] && dict=(-dict="fuzz/dictionaries/$name.dict")
  local status=0
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/fuzz_$name" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" "${extra[@]}" \
      "$corpus" "$store/seeds/$name" >"$log" 2>&1 || status=$?
  local execs rate cov
  execs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  rate=$(grep -m1 -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  if [[ $status -ne 0 ]]; then
    echo "FINDING in $name (status $status): see $log and $findings/"
    grep -v -E '^#[0-9]+|^INFO: |^\s*$' "$log" | tail -40 || true
    return 1
  fi
  printf '%-18s %12s execs %8s exec/s  cov: %s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}"
}

failed=0
running=0
for name in "${selected[@]}"; do
  run "$name" &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [[ $running -gt 0 ]]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [[ $failed -ne 0 ]]; then
  echo "Fuzzing found faults." >&2
  exit 1
fi
