# Sourced by play.sh and setup.sh.

# build_release TARGET...: installs what is missing to run, builds mkdata
# and those targets in the release tree (no tests, no benchmarks: the
# runtime packages are enough) and sets `bin` to it.  Building mkdata
# builds every program and library the sample disc holds.
build_release() {
  scripts/deps.sh --runtime
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target mkdata "$@"
  bin=$(pwd)/build/release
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
