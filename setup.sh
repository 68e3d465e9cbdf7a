#!/usr/bin/env bash
# Builds the programs, writes the sample data disc and runs the installer
# from it, as a player would run it from the game's CD-ROM.
#
#   ./setup.sh [--verbose]
#
# The disc goes to $XDG_DATA_HOME/kalvenor/disc and is recorded as drive D:
# (seen as a CD-ROM for this run); drive C: is $XDG_DATA_HOME unless
# drives.ini maps it.
# The installer copies the game (the programs with their libraries, built
# here) into \KALVENOR\INSTALL on the drive chosen in its dialog (C: by
# default), records it in the registry and adds a desktop entry, then its
# installed copy shows the disc's menu: play, demos, help, quit.  The
# installed game runs on its own, without this folder; the next
# ./setup.sh finds it installed and shows the menu.  ./play.sh keeps
# starting the game without it.  Without a display it says so and ends.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/player.sh
script_options ./setup.sh "usage: ./setup.sh [--verbose]
Builds the programs (the release build: no tests), writes the sample data disc
when that build changed, records it as drive D: (a CD-ROM for this run) and
starts its installer, as a player starts the game's CD-ROM: it installs the
game, then shows the disc's menu (play, demos, help, quit); once the game is
installed, the next ./setup.sh shows the menu at once.
  --verbose  list every build step and every file of the disc
  --help     print this and do nothing else
Environment: COMPAT_HOST=headless runs without a window; COMPAT_DRIVE_D=FOLDER
installs from the disc in FOLDER (an original one); compat/README.md lists
every COMPAT_ variable." "$@"
need_display ./setup.sh
build_release ./setup.sh setup
data=${XDG_DATA_HOME:-$HOME/.local/share}/kalvenor
# Drive D: is recorded as the sample disc, as ./play.sh does, unless the
# player pointed it at another folder (an original disc): then the
# installer runs from that one.
disc=$data/disc
map=(--map-drive D)
current=$(mapped_drive_folder D)
if [ -n "$current" ] && [ "$(realpath -m "$current")" != "$(realpath -m "$data/disc")" ]; then
  echo "setup.sh: drive D: stays on $current; the installer runs from there"
  map=()
  disc=$current
fi
"$bin/tools/mkdata/mkdata" --disc "$data/disc" --install "$data/install" ${verbose:+--verbose} "${map[@]}"
export COMPAT_CDROM=${COMPAT_CDROM:-D}
cd "$disc"
exec "$bin/setup/setup"
