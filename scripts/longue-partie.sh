#!/usr/bin/env bash
# The long-run check by hand (too long for CI, which plays a century): the
# sample world for 500 years with no player, then with an idle president
# of each country in turn.  Each run must pass kvrun's check (the world
# population in its band, no country figure fixed for 50 years, the state,
# debt and trade bands, saves that load back); the report gives per
# country population, treasury, debt, fertility, elections and wars.
#   scripts/longue-partie.sh [build folder, default build/dev] [years, default 500]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
annees=${2:-500}
kvrun="$build/tools/kvrun/kvrun"
[ -x "$kvrun" ] || { echo "longue-partie: $kvrun is missing (cmake --build --preset dev --target kvrun)" >&2; exit 1; }
echec=0
for president in -1 0 1 2 3 4; do
  if [ "$president" = -1 ]; then echo "== sans joueur"; else echo "== président du pays $president"; fi
  if ! "$kvrun" --sample --years "$annees" --check --report --quiet --president "$president"; then
    echec=1
  fi
done
exit $echec
