#!/usr/bin/env bash
# Builds the game, writes the sample data disc and starts the game on it.
#
#   ./play.sh            build (release), write the sample disc, play
#
# The sample disc goes to $XDG_DATA_HOME/kalvenor/disc and is recorded as
# drive D: in $XDG_CONFIG_HOME/kalvenor/drives.ini; the install folder (saved
# games) is $XDG_DATA_HOME/kalvenor/install.  A player who owns the original
# disc maps D: to its folder instead (KV_DISC_DRIVE picks another letter).
# The install folder is recorded in the registry, as the installer does.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
scripts/deps.sh --runtime
# A player's compiler may warn where ours does not: warnings do not stop
# this build (the test builds keep them as errors).
cmake --preset release -DKV_WERROR=OFF >/dev/null
cmake --build --preset release -j "$(nproc)"
bin=$root/build/release
if [ ! -x "$bin/tools/mkdata/mkdata" ] || [ ! -x "$bin/game/shell/kv" ]; then
  echo "play.sh: the game is not built yet in this version" >&2
  exit 1
fi
data=${XDG_DATA_HOME:-$HOME/.local/share}/kalvenor
drive=${KV_DISC_DRIVE:-D}
"$bin/tools/mkdata/mkdata" --disc "$data/disc" --install "$data/install" --map-drive "$drive" --register
# The game's own files (its private font, for one) are found from its folder.
cd "$data/install"
exec "$bin/game/shell/kv"
