#!/usr/bin/env bash
# The static executable: builds it (-DQUORVANE_STATIC=ON, in build/static), checks that it
# needs no shared library but the C library's, installs it into a scratch prefix, and lets
# the installed copy, alone in its folder, convert reports that use every library of the
# stack (XML, regular expressions, CSV, zlib). Where the Release build exists, the outputs
# must equal its outputs byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
build=build/static
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_WERROR=ON -DQUORVANE_STATIC=ON > /dev/null
cmake --build "$build" --target quorvane-build -j "$jobs" -- -l "$jobs"

fail() {
  echo "test-static: $*" >&2
  exit 1
}

# Only the C library may stay shared: libc, libm, the loader and the kernel's vDSO.
shared=$(ldd "$build/quorvane-build" | awk '{print $1}')
unexpected=$(grep -Ev '^(linux-vdso\.so|libc\.so|libm\.so|libpthread\.so|libdl\.so|librt\.so|/lib64/ld-linux|ld-linux)' \
  <<< "$shared" || true)
[ -z "$unexpected" ] || fail "the static executable needs shared libraries: $(echo $unexpected)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > /dev/null
[ -x "$work/prefix/bin/quorvane-build" ] || fail "cmake --install did not put the executable into bin/"
# One file copied on its own, as into a CI image.
mkdir "$work/alone"
cp "$work/prefix/bin/quorvane-build" "$work/alone/"
tool="$work/alone/quorvane-build"
"$tool" --version > /dev/null || fail "the copied executable does not start"

fixtures=tests/fixtures
release=build/release/quorvane-build
# name | arguments (the output path is added)
runs=(
  "cobertura|coverage compact -f COBERTURA -i $fixtures/COBERTURA -o"
  "jacoco|coverage compact -f jacoco -i $fixtures/JACOCO -o"
  "go|coverage compact -f GOLANG_COVERAGE -i $fixtures/GOLANG_COVERAGE -o"
  "jlink|coverage compact -f JLINK_CSV -i $fixtures/JLINK_CSV -o"
  "lcov|coverage compact -f LCOV -i $fixtures/LCOV -o"
  "testwise|coverage testwise -i examples/tests -o"
  "raw|coverage raw-testwise -i examples/tests -o"
  "size|binarysize extract -m $fixtures/BINARY_SIZE/macho-c-O2-dwarf4.map -d $fixtures/BINARY_SIZE/macho-c-O2-dwarf4.plain.dwarfdump -o"
)
for run in "${runs[@]}"; do
  name=${run%%|*}
  read -r -a arguments <<< "${run#*|}"
  "$tool" "${arguments[@]}" "$work/$name.static.json" > /dev/null || fail "$name: the static executable failed"
  [ -s "$work/$name.static.json" ] || fail "$name: no output"
  if [ -x "$release" ]; then
    "$release" "${arguments[@]}" "$work/$name.release.json" > /dev/null
    cmp -s "$work/$name.static.json" "$work/$name.release.json" || fail "$name: the output differs from the Release build's"
  fi
done

echo "Static executable: $(du -h "$build/quorvane-build" | cut -f1), needs only: $(echo $shared); ${#runs[@]} conversions passed."
