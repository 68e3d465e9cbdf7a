#!/usr/bin/env bash
# Builds everything and runs every test: the development build, the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, then each
# fuzz target for a short while.  Installs missing Debian packages first.
#   ./test.sh            everything
#   ./test.sh dev        only the development build and its tests
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh

what=${1:-all}
jobs=$(nproc)

run_suite() {
  local preset=$1
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
}

run_suite dev
if [ "$what" = all ]; then
  run_suite asan-ubsan
  echo "== fuzz: build and run"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target fuzzers
  scripts/fuzz.sh
fi
echo "== all tests passed"
