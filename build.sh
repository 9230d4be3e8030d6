#!/usr/bin/env bash
# The project's front door.
#   ./build.sh demo       build the demonstration program and start it
#   ./build.sh test       build everything with warnings as errors and run every test
#   ./build.sh sanitize   the same tests under the address and undefined-behaviour sanitizers
# Missing Debian packages are installed first (through sudo when not root).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

build_packages=(cmake ninja-build g++ pkg-config)
demo_packages=(qt6-base-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev python3 clang libclang-rt-14-dev
               xvfb xdotool imagemagick fonts-dejavu-core libx11-dev clang-format curl
               python3-dev python3-pybind11 python3-pytest python3-hypothesis python3-dask
               python3-distributed python3-pandas)

ensure_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "build.sh: installing missing Debian packages: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "build.sh: please install as root: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}

# Runs a preset's tests, then says in one line how many did not run for want of the Unicode
# data folder (configuring's own notice is hidden above), and where the data goes.
run_tests() {
  local preset=$1 status=0
  ctest --preset "$preset" -j "$(nproc)" || status=$?
  local missing
  missing=$(cat "build/$preset/UnicodeDataTestsNotRun.txt" 2>/dev/null || echo 0)
  if [ "${missing:-0}" -gt 0 ]; then
    echo "build.sh: $missing Unicode conformance tests did not run: no Unicode 17.0.0 data at" \
         "../shared/unicode/17.0.0 (or -DPUNYCODE_UNICODE_DATA=DIR); see \"Unicode data\" in" \
         "README.md, or fetch it with scripts/get-unicode-data.sh" >&2
  fi
  return "$status"
}

case "${1:-}" in
  demo)
    ensure_packages "${build_packages[@]}" "${demo_packages[@]}"
    build demo
    exec ./build/demo/demo/PunyCodeDemo
    ;;
  test)
    ensure_packages "${build_packages[@]}" "${demo_packages[@]}" "${test_packages[@]}"
    build ci
    run_tests ci
    ;;
  sanitize)
    ensure_packages "${build_packages[@]}" "${demo_packages[@]}" "${test_packages[@]}"
    build sanitize
    run_tests sanitize
    ;;
  *)
    echo "usage: ./build.sh demo | test | sanitize" >&2
    exit 2
    ;;
esac
