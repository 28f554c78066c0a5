#!/usr/bin/env bash
# The tool's main job on the bundled example: installs what is missing, builds the tool
# (Release) where needed, converts the SIMPLE report of examples/ into compact coverage
# and merges it with the compact report of examples/ into one result.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build=build/release
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target quorvane-build

tool="$build/quorvane-build"
out=build/example
rm -rf "$out"
mkdir -p "$out"

"$tool" coverage compact -f SIMPLE -i examples/coverage.simple -o "$out/from-simple.json"
"$tool" coverage compact -f QUORVANE_COMPACT_COVERAGE -i "$out/from-simple.json" -i examples/coverage.json \
  -o "$out/coverage.json"

echo "Merged compact coverage of the example: $(pwd)/$out/coverage.json"
