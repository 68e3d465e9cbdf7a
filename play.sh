#!/usr/bin/env bash
# Builds the game, writes the sample data disc and starts the game on it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --runtime
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
bin=build/release
if [ ! -x "$bin/tools/mkdata/mkdata" ] || [ ! -x "$bin/game/shell/kv" ]; then
  echo "play.sh: the game is not built yet in this version" >&2
  exit 1
fi
data=${XDG_DATA_HOME:-$HOME/.local/share}/kalvenor
"$bin/tools/mkdata/mkdata" --disc "$data/disc" --install "$data/install"
exec "$bin/game/shell/kv"
