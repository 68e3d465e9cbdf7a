#!/usr/bin/env bash
# The monkey for longer than CI plays it: random clicks, drags and keys
# on the real game for SECONDS of its own (virtual) time, with its check
# every 20 s that the game can still go on and a clean end (no "BUG"
# box, no crash or sanitizer report).  The game starts from a role: a new
# governor's game (NOUVELLE), or a saved game written by kvrun, loaded
# from the start pages: the idle president of a country in 2008
# (PRESIDENT0 to PRESIDENT4), a war against the president's country under
# way (GUERRE), the eve of an election he loses (VEILLE), the last years
# before 2500 (DERNIERES), the eve of the first election of the president
# of country 0 or 4 (SCRUTIN0, SCRUTIN4).  Without a seed or a role, one is drawn and
# printed, so that a failure can be played again with it.  A failure gives
# the seed, the last input and the state, and keeps the last pictures (in
# KV_SCREENSHOTS, else in a folder named after the seed).
#   scripts/soak.sh [--role ROLE] SECONDS [SEED] [build folder, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
roles=(NOUVELLE PRESIDENT0 PRESIDENT1 PRESIDENT2 PRESIDENT3 PRESIDENT4 GUERRE VEILLE DERNIERES SCRUTIN0 SCRUTIN4)
usage() {
  echo "usage: scripts/soak.sh [--role ROLE] SECONDS [SEED] [build folder]" >&2
  echo "roles: ${roles[*]}" >&2
  exit 2
}
role=
if [ "${1:-}" = --role ]; then
  [ $# -ge 2 ] || usage
  role=$2
  shift 2
  [[ " ${roles[*]} " == *" $role "* ]] || { echo "soak: no role $role" >&2; usage; }
fi
[ $# -ge 1 ] && [[ $1 =~ ^[0-9]+$ ]] && [ "$1" -gt 0 ] || usage
secondes=$1
graine=${2:-$(( (RANDOM << 15 | RANDOM) % 4294967295 + 1 ))}
[[ $graine =~ ^[0-9]+$ ]] || { echo "soak: the seed must be a whole number" >&2; exit 2; }
role=${role:-${roles[RANDOM % ${#roles[@]}]}}
build=${3:-build/dev}
tests="$build/tests/test_game_shell"
[ -x "$tests" ] || { echo "soak: $tests is missing (cmake --build --preset dev)" >&2; exit 1; }
echo "soak: $role, seed $graine, $secondes s (again: scripts/soak.sh --role $role $secondes $graine)"
KV_SOAK_SECONDS=$secondes KV_SOAK_SEED=$graine KV_SOAK_ROLE=$role COMPAT_HOST=headless \
  exec "$tests" --gtest_filter='Graines/Singe.*/0'
