# Sourced by play.sh and setup.sh.

# script_options SCRIPT USAGE ARG...: the script's command line, read
# before anything is done: --help prints the usage and ends; --verbose
# sets `verbose` (every file written and every build step listed); anything
# else is said with the usage, and ends with exit code 2.
script_options() {
  local script=$1 usage=$2 a
  shift 2
  verbose=
  for a in "$@"; do
    case $a in
      -h | --help) printf '%s\n' "$usage"; exit 0 ;;
      -v | --verbose) verbose=1 ;;
      *) printf '%s: unknown option %s\n%s\n' "$script" "$a" "$usage" >&2; exit 2 ;;
    esac
  done
}

# need_display SCRIPT: a COMPAT_HOST that no host answers, or no display
# for the game's window, is said before anything is built, as the programs
# say it when run themselves.  COMPAT_HOST=headless runs them without a
# window.
need_display() {
  case ${COMPAT_HOST:-} in
    '' | headless | sdl2) ;;
    *) echo "$1: COMPAT_HOST is \"$COMPAT_HOST\" (it takes headless or sdl2)" >&2; exit 2 ;;
  esac
  if [ -z "${COMPAT_HOST:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    local sdl=
    # SDL's driver asked for by name needs no display, with COMPAT_HOST=sdl2.
    [ -n "${SDL_VIDEODRIVER:-}" ] && sdl=", or on SDL's driver SDL_VIDEODRIVER=$SDL_VIDEODRIVER: COMPAT_HOST=sdl2 $1"
    echo "$1: no display was found (DISPLAY and WAYLAND_DISPLAY are unset): run $1 from a desktop session," \
      "or without a window: COMPAT_HOST=headless $1$sdl" >&2
    exit 1
  fi
}

# build_release SCRIPT TARGET...: installs what is missing to run, builds
# mkdata and those targets in the release tree (no tests, no benchmarks:
# the runtime packages are enough) and sets `bin` to it.  Building mkdata
# builds every program and library the sample disc holds.  The tree is
# configured only when it was not for this folder and these presets (the
# build configures it again by itself when a CMakeLists.txt changes).
# The build shows its progress on one line; with --verbose, every step.
build_release() {
  local script=$1
  shift
  scripts/deps.sh --runtime
  if ! configured release; then
    [ -f build/release/build.ninja ] || echo "$script: the first build takes a few minutes"
    cmake --preset release >/dev/null
    cp CMakePresets.json build/release/configured-presets.json
  fi
  if [ -n "$verbose" ]; then
    # Off a terminal, the build writes each step on a line of its own.
    cmake --build --preset release -j "$(nproc)" --target mkdata "$@" | cat
  elif [ -t 1 ]; then
    cmake --build --preset release -j "$(nproc)" --target mkdata "$@"
  else
    cmake --build --preset release -j "$(nproc)" --target mkdata "$@" | build_progress "$script"
  fi
  bin=$(pwd)/build/release
}

# build_progress SCRIPT: the build's lines on standard input; a line at
# each tenth of the way ("SCRIPT: building, 40 % (142/356)") and every
# other line (warnings, errors) as it comes.
build_progress() {
  awk -v script="$1" '
    /^\[[0-9]+\/[0-9]+\] / {
      split(substr($1, 2, length($1) - 2), step, "/")
      if (step[2] != total) { total = step[2]; shown = 0 }
      tenth = int(step[1] * 10 / total)
      if (tenth > shown) {
        shown = tenth
        printf "%s: building, %d %% (%d/%d)\n", script, tenth * 10, step[1], total
        fflush()
      }
      next
    }
    { print; fflush() }'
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
# (COMPAT_DRIVE_<letter>, else the line for it in drives.ini), or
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
