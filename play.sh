#!/usr/bin/env bash
# Builds the game, writes the sample data disc and starts the game on it.
#
#   ./play.sh [--verbose]
#
# The disc is written again only when the build changed since it was
# written (mkdata's stamp); otherwise the game starts at once.
# The sample disc goes to $XDG_DATA_HOME/kalvenor/disc and is recorded as
# drive D: in $XDG_CONFIG_HOME/kalvenor/drives.ini, unless the player has
# pointed D: at another folder (an original disc), which stays as it is; the
# install folder (saved games) is $XDG_DATA_HOME/kalvenor/install.
# KV_DISC_DRIVE picks another letter.
# The install folder is recorded in the registry, as the installer does.
# Without a display it says so and ends; COMPAT_HOST=headless ./play.sh
# runs the game without a window (Ctrl+C ends it, as it ends the game in
# its window).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/player.sh
script_options ./play.sh "usage: ./play.sh [--verbose]
Builds the game (the release build: no tests), writes the sample data disc when
that build changed, records it as drive D: and starts the game on it.
  --verbose  list every build step and every file of the disc
  --help     print this and do nothing else
Environment: COMPAT_HOST=headless runs the game without a window; KV_DISC_DRIVE=L
records the disc as drive L: instead; COMPAT_DRIVE_D=FOLDER plays the disc in
FOLDER (an original one); compat/README.md lists every COMPAT_ variable.
Saved games go to ~/.local/share/kalvenor/install/saves (\$XDG_DATA_HOME/kalvenor/...)." "$@"
need_display ./play.sh
drive=${KV_DISC_DRIVE:-D}
drive=${drive^^}
if [[ ! $drive =~ ^[A-Z]$ ]]; then
  echo "./play.sh: KV_DISC_DRIVE is \"$KV_DISC_DRIVE\" (it takes a drive letter, A to Z)" >&2
  exit 2
fi
build_release ./play.sh kv
data=${XDG_DATA_HOME:-$HOME/.local/share}/kalvenor
# A drive the player pointed elsewhere (an original disc) is left as it is.
map=(--map-drive "$drive")
current=$(mapped_drive_folder "$drive")
if [ -n "$current" ] && [ "$(realpath -m "$current")" != "$(realpath -m "$data/disc")" ]; then
  echo "play.sh: drive $drive: stays on $current; the sample disc is written to $data/disc"
  map=()
fi
"$bin/tools/mkdata/mkdata" --disc "$data/disc" --install "$data/install" ${verbose:+--verbose} "${map[@]}" --register
# The game's own files (its private font, for one) are found from its folder.
cd "$data/install"
exec "$bin/game/shell/kv"
