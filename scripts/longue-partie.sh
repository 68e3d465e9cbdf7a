#!/usr/bin/env bash
# The long-run check by hand (too long for CI, which plays a century): for
# 500 years, the sample world with no player, then with an idle president
# of each country in turn; then the world the game plays (the disc's start
# state on the disc's map, written by mkdata into a temporary folder) with
# no player, each idle president and each idle governor of the state a new
# game of his country starts in.  Each run goes through kvrun's check (the
# world population in its band, no country figure fixed for 50 years, the
# state, debt and trade bands, saves that load back); the report gives per
# country population, treasury, debt, fertility, elections and wars, and
# the player's start states.
# The runs with no player must pass: they decide the exit code.  The runs
# with an idle player are reported, not counted: the rules that only a
# player's state follows (no computer management, diseases, ageing) run
# there with nobody managing it, so his states can die within a century or
# two and, through trade, the weakest states of other countries after
# them; a player is not idle for 500 years.
#   scripts/longue-partie.sh [build folder, default build/dev] [years, default 500]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
annees=${2:-500}
kvrun="$build/tools/kvrun/kvrun"
mkdata="$build/tools/mkdata/mkdata"
for prog in "$kvrun" "$mkdata"; do
  [ -x "$prog" ] || { echo "longue-partie: $prog is missing (cmake --build --preset dev --target kvrun mkdata)" >&2; exit 1; }
done
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
"$mkdata" --quiet --disc "$dossier/disc" --install "$dossier/inst" --only 20-world-map --only 60-start-state
echec=0
oisifs=()
jouer() {  # title, world's options, player's options
  echo "== $1"
  # shellcheck disable=SC2086
  if ! "$kvrun" $2 --years "$annees" --check --report --quiet $3; then
    if [ -z "$3" ]; then echec=1; else oisifs+=("$1"); fi
  fi
}
disque="--disc $dossier/disc --load $dossier/disc/init.dat"
for monde in sample disc; do
  if [ $monde = sample ]; then options=--sample; else options=$disque; fi
  jouer "the $monde world, no player" "$options" ""
  for pays in 0 1 2 3 4; do jouer "the $monde world, president of country $pays" "$options" "--president $pays"; done
  if [ $monde = disc ]; then
    for pays in 0 1 2 3 4; do jouer "the $monde world, governor in country $pays" "$options" "--governor $pays"; done
  fi
done
if [ ${#oisifs[@]} -gt 0 ]; then
  echo "== reported, not counted: the check failed with an idle player in ${#oisifs[@]} runs:"
  printf '   %s\n' "${oisifs[@]}"
fi
if [ $echec = 0 ]; then echo "== the worlds with no player passed"; else echo "== a world with no player FAILED"; fi
exit $echec
