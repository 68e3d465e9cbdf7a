#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when
# they are missing.  Needs root (or sudo) only when something is missing.
#   scripts/deps.sh [--runtime] [--list]
# --runtime: only what ./play.sh and ./setup.sh need; --list: prints the
# packages, one a line, and installs nothing.
set -euo pipefail

# xdg-utils gives xdg-open, which opens the game's help and the documents of
# the disc's menu.
PACKAGES=(
  cmake ninja-build g++ ccache pkg-config python3
  libsdl2-dev libfreetype-dev fonts-liberation zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libjpeg62-turbo-dev
  clang libclang-rt-14-dev
  lhasa jlha-utils imagemagick netpbm sox desktop-file-utils xdg-utils
  espeak-ng libespeak-ng-dev
  hunspell-fr-classical libhunspell-dev
)
list=0
for a in "$@"; do
  case $a in
    --runtime) PACKAGES=(cmake ninja-build g++ ccache pkg-config python3 libsdl2-dev libfreetype-dev fonts-liberation zlib1g-dev espeak-ng libespeak-ng-dev xdg-utils) ;;
    --list) list=1 ;;
    *) echo "deps.sh: unknown option $a (--runtime, --list)" >&2; exit 2 ;;
  esac
done
if [ $list = 1 ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

# One question to dpkg for every package (it names the installed ones).
declare -A installed=()
while IFS=$'\t' read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO=sudo; else
    echo "Please install as root: apt-get install ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
