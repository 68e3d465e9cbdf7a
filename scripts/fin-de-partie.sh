#!/usr/bin/env bash
# The game's end by hand, many times over (CI plays the plan once, 205
# runs): the real program on SDL's drivers without a display, and on the
# headless host, started and ended in every state by every way to end it
# (Quitter, the window's close, SIGINT, SIGTERM, SIGHUP), four at a time;
# each run must end with exit code 0 within a minute of being asked
# (tests/game/shell/kv_fin_test.cpp).  About a minute a round on a quiet
# machine.
#   scripts/fin-de-partie.sh [build folder, default build/dev] [rounds, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
tours=${2:-5}
test="$build/tests/test_game_shell"
[ -x "$test" ] || { echo "fin-de-partie: $test is missing (cmake --build --preset dev)" >&2; exit 1; }
KV_BINARY_DIR=$(realpath "$build") KV_FIN_TOURS=$tours exec "$test" --gtest_filter='KvFin.*'
