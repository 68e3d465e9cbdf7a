#!/usr/bin/env bash
# Builds everything and runs every test: the development build (gcc), then
# the sanitizer build (clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# which also holds the libFuzzer targets) and its tests, then each fuzz
# target for a short while (scripts/fuzz.sh).  Installs missing Debian
# packages first.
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
  echo "== fuzz: each target of the asan-ubsan build"
  scripts/fuzz.sh build/asan-ubsan
fi
echo "== all tests passed"
