#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds Release and runs every test,
# checks the static executable (scripts/test-static.sh), then builds with address and
# undefined-behaviour sanitizers and runs the tests again.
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

echo "All tests passed."
