#!/usr/bin/env bash
# A new player's first runs, on a copy of this tree's last commit, as on a
# machine that has only the runtime packages (scripts/deps.sh --runtime):
# every file of the other packages deps.sh installs (tests, benchmarks,
# JPEG, clang, tools) is hidden for the run, by an overlay on /usr in a
# mount namespace of its own (needs root; nothing changes outside it).
# Headless, in a fresh home:
#   1. ./play.sh builds, writes the sample disc and opens the game;
#   2. ./play.sh again opens the game without writing the disc
#      (both with --verbose: every build step and file is listed);
#   3. ./setup.sh installs the game, then its menu shows;
#   4. ./setup.sh again shows the menu at once (the game counts as installed);
#   5. the copy is moved, then deleted: the installed game still opens,
#      started as its desktop entry starts it.
# Each step says what it saw; the logs and pictures stay in the work folder.
#
#   scripts/fresh-machine.sh [WORK]      (default: a new folder under /tmp)
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d /tmp/fresh-machine.XXXXXX)}
work=$(realpath -m "$work")

if [ -z "${KV_FRESH_MACHINE_INSIDE:-}" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-machine.sh: run it as root (it hides packages in a mount namespace)" >&2
    exit 1
  fi
  mkdir -p "$work"
  rm -rf "$work/usr-upper" "$work/usr-work"
  mkdir -p "$work/usr-upper" "$work/usr-work"
  # The compiler cache of this account, kept when the home changes.
  ccache_dir=$(ccache -k cache_dir 2>/dev/null || true)
  for p in $(comm -23 <("$src/scripts/deps.sh" --list | sort) <("$src/scripts/deps.sh" --list --runtime | sort)); do
    dpkg -L "$p" 2>/dev/null || true
  done | sort -u > "$work/hidden-files.txt"
  # An overlay's mark of a removed file, for each file below /usr.
  hidden=$(python3 -c '
import os, stat, sys
count = 0
for line in open(sys.argv[1]).read().split("\n"):
    if not line.startswith("/usr/") or not os.path.lexists(line):
        continue
    if os.path.isdir(line) and not os.path.islink(line):
        continue
    mark = os.path.join(sys.argv[2], line[len("/usr/"):])
    os.makedirs(os.path.dirname(mark), exist_ok=True)
    os.mknod(mark, stat.S_IFCHR | 0o600, 0)
    count += 1
print(count)' "$work/hidden-files.txt" "$work/usr-upper")
  echo "== $hidden files of the packages that deps.sh --runtime leaves out are hidden"
  export KV_FRESH_MACHINE_INSIDE=1 KV_FRESH_MACHINE_CCACHE=$ccache_dir
  exec unshare -m --propagation private bash -c '
    mount -t overlay overlay -o "lowerdir=/usr,upperdir=$1/usr-upper,workdir=$1/usr-work" /usr && exec "$0" "$1"' \
    "$0" "$work"
fi

# Inside the namespace.
for f in /usr/lib/x86_64-linux-gnu/cmake/benchmark/benchmarkConfig.cmake /usr/include/jpeglib.h /usr/include/gtest/gtest.h; do
  if [ -e "$f" ]; then
    echo "fresh-machine.sh: $f is still there" >&2
    exit 1
  fi
done
clone=$work/clone home=$work/home shots=$work/shots
rm -rf "$clone" "$clone-moved" "$home" "$shots"
mkdir -p "$clone" "$home" "$shots"
git -C "$src" archive HEAD | tar -x -C "$clone"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
[ -n "${KV_FRESH_MACHINE_CCACHE:-}" ] && export CCACHE_DIR=$KV_FRESH_MACHINE_CCACHE
export CCACHE_BASEDIR=$clone CCACHE_NOHASHDIR=1
export COMPAT_HOST=headless COMPAT_CLOCK=virtual COMPAT_MSGBOX=log
unset DISPLAY WAYLAND_DISPLAY COMPAT_INPUT COMPAT_SCREENSHOT COMPAT_SCREENSHOT_AT COMPAT_RUN_MS

fail() {
  echo "fresh-machine.sh: $*" >&2
  exit 1
}

# run LOG COMMAND...: runs the command and every program it starts, and
# waits for all of them (the installer hands over to its installed copy
# and ends); fails when any ends with another code than 0.
run() {
  local log=$1
  shift
  python3 - "$@" > "$work/$log" 2>&1 <<'EOF' || fail "$* failed: see $work/$log"
import ctypes, os, sys
ctypes.CDLL(None).prctl(36, 1)  # PR_SET_CHILD_SUBREAPER: the chain's orphans come back here
pid = os.fork()
if pid == 0:
    os.execvp(sys.argv[1], sys.argv[1:])
bad = 0
while True:
    try:
        p, status = os.wait()
    except ChildProcessError:
        break
    if status != 0:
        print("fresh-machine: process %d ended with status %d" % (p, status), file=sys.stderr)
        bad = 1
sys.exit(bad)
EOF
}

# lit PICTURE: the share of its pixels that are not black (a BMP).
lit() {
  python3 - "$1" <<'EOF'
import struct, sys
d = open(sys.argv[1], "rb").read()
off, (w, h), bpp = struct.unpack_from("<I", d, 10)[0], struct.unpack_from("<ii", d, 18), struct.unpack_from("<H", d, 28)[0]
step, row = bpp // 8, (w * bpp // 8 + 3) // 4 * 4
lit = sum(1 for y in range(abs(h)) for x in range(0, w * step, step)
          if any(d[off + y * row + x: off + y * row + x + step]))
print("%.2f" % (lit / (w * abs(h))))
EOF
}

# shows PICTURE WHAT SHARE: the picture must be there, lit over more than
# that share (the game covers the desktop, the menu's 640 x 480 window
# about 0.4 of it).
shows() {
  [ -f "$1" ] || fail "$2: no picture ($1)"
  local share
  share=$(lit "$1")
  python3 -c "import sys; sys.exit(0 if $share > $3 else 1)" || fail "$2: only $share of $1 is lit"
  echo "   $2: $1 ($share of it lit)"
}

script() {  # script FILE LINE...: an input script
  local f=$1
  shift
  printf '%s\n' "$@" > "$f"
}

echo "== 1. ./play.sh on a fresh machine: builds, writes the disc, opens the game"
start=$SECONDS
COMPAT_RUN_MS=1500 COMPAT_SCREENSHOT_AT=1000 COMPAT_SCREENSHOT="$shots/play-1.bmp" run play-1.log "$clone/play.sh" --verbose
grep -q "^mkdata: sample disc in" "$work/play-1.log" || fail "the first ./play.sh wrote no disc"
grep -qE 'CXX object (bench|tests)/' "$work/play-1.log" && fail "the first ./play.sh built tests or benchmarks"
echo "   $((SECONDS - start)) s, $(grep -c '^  wrote ' "$work/play-1.log") files written"
shows "$shots/play-1-1000.bmp" "the game" 0.9

echo "== 2. ./play.sh again: the disc is up to date, the game opens"
start=$SECONDS
COMPAT_RUN_MS=1500 COMPAT_SCREENSHOT_AT=1000 COMPAT_SCREENSHOT="$shots/play-2.bmp" run play-2.log "$clone/play.sh" --verbose
grep -q "up to date" "$work/play-2.log" || fail "the second ./play.sh did not find the disc up to date"
grep -q '^  wrote ' "$work/play-2.log" && fail "the second ./play.sh wrote the disc again"
echo "   $((SECONDS - start)) s, nothing written"
shows "$shots/play-2-1000.bmp" "the game" 0.9

echo "== 3. ./setup.sh: the installation (the options taken as they come), then the menu"
script "$work/installer.txt" "0 wait-window Kalvenor Setup" "500 key Enter"
script "$work/menu-1.txt" "0 wait-window Kalvenor" "1000 screenshot $shots/menu-1.bmp" "1500 close"
COMPAT_RUN_MS=120000 COMPAT_INPUT="$work/installer.txt;;$work/menu-1.txt" run setup-1.log "$clone/setup.sh"
shows "$shots/menu-1.bmp" "the menu" 0.35
entry=$XDG_DATA_HOME/applications/Kalvenor/Kalvenor.desktop
[ -f "$entry" ] || fail "no desktop entry $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
folder=$(sed -n 's/^Path=//p' "$entry")
echo "   installed in $folder; the desktop entry starts $exec_line"
head -c 4 "$exec_line" | grep -q ELF || fail "$exec_line is not a program"

echo "== 4. ./setup.sh again: installed, so the menu at once"
script "$work/menu-2.txt" "0 wait-window Kalvenor" "1000 screenshot $shots/menu-2.bmp" "1500 close"
COMPAT_RUN_MS=120000 COMPAT_INPUT=";$work/menu-2.txt" run setup-2.log "$clone/setup.sh"
shows "$shots/menu-2.bmp" "the menu" 0.35

echo "== 5. the clone moved, then deleted: the installed game opens"
mv "$clone" "$clone-moved"
(cd "$folder" && COMPAT_RUN_MS=1500 COMPAT_SCREENSHOT_AT=1000 COMPAT_SCREENSHOT="$shots/installed-moved.bmp" \
  run installed-moved.log "$exec_line")
shows "$shots/installed-moved-1000.bmp" "the installed game, the clone moved" 0.9
rm -rf "$clone-moved"
(cd "$folder" && COMPAT_RUN_MS=1500 COMPAT_SCREENSHOT_AT=1000 COMPAT_SCREENSHOT="$shots/installed-deleted.bmp" \
  run installed-deleted.log "$exec_line")
shows "$shots/installed-deleted-1000.bmp" "the installed game, the clone deleted" 0.9
echo "== all steps passed; logs and pictures in $work"
