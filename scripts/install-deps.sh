#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Quiet and quick when
# everything is present already; as non-root it prints the command to run instead.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libcli11-dev libspdlog-dev libfmt-dev rapidjson-dev libxml2-dev libre2-dev
  zlib1g-dev libcsv-dev libgtest-dev libgmock-dev libbenchmark-dev
  # the static archives that libxml2's own archive needs (-DQUORVANE_STATIC=ON)
  libicu-dev liblzma-dev
  # the clang build, the fuzz targets (libFuzzer and sanitizer runtimes) and the
  # symbolizer that names the frames of a sanitizer report
  clang-19 libclang-rt-19-dev llvm-19
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Please run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
