# Sourced by play.sh and setup.sh.

# need_display SCRIPT: without a display, the game's window cannot be shown:
# say so before anything is built (the programs say the same when run
# themselves).  COMPAT_HOST=headless runs them without a window.
need_display() {
  if [ -z "${COMPAT_HOST:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "$1: no display was found (DISPLAY and WAYLAND_DISPLAY are unset): run $1 from a desktop" \
      "session, or without a window: COMPAT_HOST=headless $1" >&2
    exit 1
  fi
}

# build_release TARGET...: installs what is missing to run, builds mkdata
# and those targets in the release tree (no tests, no benchmarks: the
# runtime packages are enough) and sets `bin` to it.  Building mkdata
# builds every program and library the sample disc holds.  The tree is
# configured only when it was not for this folder and these presets (the
# build configures it again by itself when a CMakeLists.txt changes).
build_release() {
  scripts/deps.sh --runtime
  if ! configured release; then
    cmake --preset release >/dev/null
    cp CMakePresets.json build/release/configured-presets.json
  fi
  cmake --build --preset release -j "$(nproc)" --target mkdata "$@"
  bin=$(pwd)/build/release
}

# configured PRESET: whether build/PRESET was configured from this folder
# (a moved or copied clone is not) with the presets as they are.
configured() {
  local dir=build/$1 home
  [ -f "$dir/build.ninja" ] && cmp -s CMakePresets.json "$dir/configured-presets.json" || return 1
  home=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$dir/CMakeCache.txt" 2>/dev/null)
  [ "$home" = "$(pwd)" ] || [ "$home" = "$(pwd -P)" ]
}

# mapped_drive_folder LETTER: the folder the player pointed that drive at
# (COMPAT_DRIVE_<letter>, else the last line for it in drives.ini), or
# nothing.
mapped_drive_folder() {
  local drive=${1^^} var current ini
  var=COMPAT_DRIVE_$drive
  current=${!var:-}
  ini=${XDG_CONFIG_HOME:-$HOME/.config}/kalvenor/drives.ini
  if [ -z "$current" ] && [ -f "$ini" ]; then
    current=$(sed -n "s/^[${drive}${drive,,}]:[^=]*=[[:space:]]*//p" "$ini" | tail -1 | sed 's/[[:space:]]*$//')
  fi
  printf '%s' "$current"
}
