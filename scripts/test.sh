#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds Release and runs every test,
# checks the static executable (scripts/test-static.sh), then builds with address and
# undefined-behaviour sanitizers and runs them again, then builds and runs them with clang 19,
# and last runs every fuzz target for a short while (a finding fails the suite).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DQUORVANE_WERROR=ON "$@"
  # -l keeps a busy machine from being overcommitted; on an idle one it changes nothing
  cmake --build "$dir" -j "$jobs" -- -l "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== Release build and tests"
run_suite build/release -DCMAKE_BUILD_TYPE=Release

echo "== Static executable"
./scripts/test-static.sh

echo "== Sanitizer build and tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=ON

echo "== clang 19 build and tests"
run_suite build/clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-19

echo "== Fuzz targets, ${QUORVANE_FUZZ_SECONDS:-25} s each"
# At most 8 targets at once: 23 targets in three rounds stay well under five minutes.
QUORVANE_FUZZ_BUILD="$PWD/build/fuzz" QUORVANE_FUZZ_JOBS=$(( jobs < 8 ? jobs : 8 )) \
  ./scripts/fuzz.sh all "${QUORVANE_FUZZ_SECONDS:-25}"

echo "All tests passed."
