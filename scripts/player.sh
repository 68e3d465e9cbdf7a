# Sourced by play.sh and setup.sh.

# build_release WHAT PROGRAM...: installs what is missing to run, builds the
# release tree and sets `bin` to it; stops when a program (a path below the
# tree) was not built.  A player's compiler may warn where ours does not:
# warnings do not stop this build (the test builds keep them as errors).
build_release() {
  local what=$1 p
  shift
  scripts/deps.sh --runtime
  cmake --preset release -DKV_WERROR=OFF >/dev/null
  cmake --build --preset release -j "$(nproc)"
  bin=$(pwd)/build/release
  for p in tools/mkdata/mkdata "$@"; do
    if [ ! -x "$bin/$p" ]; then
      echo "$what: $p was not built" >&2
      exit 1
    fi
  done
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
