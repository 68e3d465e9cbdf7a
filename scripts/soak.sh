#!/usr/bin/env bash
# The monkey for longer than CI plays it: random clicks, drags and keys
# on the real game for SECONDS of its own (virtual) time, with its check
# every 20 s that the game can still go on and a clean end (no "BUG"
# box, no crash or sanitizer report).  Without a seed, one is drawn and
# printed, so that a failure can be played again with it.  A failure gives
# the seed, the last input and the state, and keeps the last pictures (in
# KV_SCREENSHOTS, else in a folder named after the seed).
#   scripts/soak.sh SECONDS [SEED] [build folder, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] && [[ $1 =~ ^[0-9]+$ ]] && [ "$1" -gt 0 ] || {
  echo "usage: scripts/soak.sh SECONDS [SEED] [build folder]" >&2
  exit 2
}
secondes=$1
graine=${2:-$(( (RANDOM << 15 | RANDOM) % 4294967295 + 1 ))}
[[ $graine =~ ^[0-9]+$ ]] || { echo "soak: the seed must be a whole number" >&2; exit 2; }
build=${3:-build/dev}
tests="$build/tests/test_game_shell"
[ -x "$tests" ] || { echo "soak: $tests is missing (cmake --build --preset dev)" >&2; exit 1; }
echo "soak: seed $graine, $secondes s (again: scripts/soak.sh $secondes $graine)"
KV_SOAK_SECONDS=$secondes KV_SOAK_SEED=$graine COMPAT_HOST=headless \
  exec "$tests" --gtest_filter='Graines/Singe.*/0'
