#!/usr/bin/env bash
# Runs every libFuzzer target of the asan-ubsan build for a short while,
# several at once, within a total budget of FUZZ_BUDGET seconds of wall time
# (default 120, shared out over the targets and the cores; at least 2 s and
# at most FUZZ_SECONDS, default 10, per target).  Fails when one of them
# finds a crash or its log holds a sanitizer report (a report that did not
# stop the run counts too), leaves files behind, or has no seeds.  An empty
# corpus is first seeded from the sample disc (fuzz/seeds.txt), made once
# per build folder with mkdata of the dev build (or of this one), or by the
# target itself.  Each target's line gives its runs and runs a second.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan-ubsan}
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then echo "fuzz: no targets"; exit 0; fi
cores=$(nproc)
budget=${FUZZ_BUDGET:-120}
secs=$(( budget * cores / ${#targets[@]} ))
max=${FUZZ_SECONDS:-10}
[ "$secs" -gt "$max" ] && secs=$max
[ "$secs" -lt 2 ] && secs=2
mkdir -p "$build/corpus" "$build/artifacts"
seeds="$build/seeds"
if [ ! -d "$seeds" ]; then
  tool() { for b in build/dev "$build"; do [ -x "$b/tools/$1/$1" ] && { echo "$b/tools/$1/$1"; return; }; done; return 0; }
  mkdata=$(tool mkdata)
  rm -rf "$seeds.tmp" && mkdir -p "$seeds.tmp"
  if [ -n "$mkdata" ]; then
    "$mkdata" --disc "$seeds.tmp/disc" --install "$seeds.tmp/install" --quiet --only 20-banks \
      --only 21-pictures --only 30-panneaux --only 40-music --only 41-sounds --only 50-dialogues \
      --only 51-voix --only 55-faces --only 70-clips --only 95-setup >/dev/null 2>&1 || true
  fi
  mv "$seeds.tmp" "$seeds"
fi
echo "fuzz: ${#targets[@]} targets, ${secs} s each, $cores at a time"
seed() {  # seed folder, corpus folder, target, its program: fills an empty corpus
  local from=$1 to=$2 line prefix="" n=0 each=0 taken kb f p kind program=$4
  [ -z "$(ls -A "$to")" ] || return 0
  line=$(grep -E "^$3( |$)" fuzz/seeds.txt) || return 0
  set -f; set -- $line; set +f; shift
  if [ "$*" = self ]; then FUZZ_SEEDS="$to" "$program" >/dev/null 2>&1; return 0; fi
  for p in "$@"; do case $p in +*) ;; *) each=$((each + 1)) ;; esac; done
  each=$((8 / each))
  for p in "$@"; do
    case $p in
      +*) prefix=$(printf '%s' "${p#+}" | sed 's/../\\x&/g'); continue ;;
      pictures:*)
        kind=${p#pictures:}; kind=${kind%%:*}
        find "$from" -type f -iname "${p##*:}" -print0 | sort -z |
          xargs -0 -r python3 scripts/fuzz_pictures.py "$kind" "$to" 8
        return 0 ;;
    esac
    taken=0 kb=128
    case $p in *@*) kb=${p##*@}; p=${p%@*} ;; esac
    while IFS= read -r -d '' f; do
      [ $taken -lt $each ] || break
      { printf "$prefix"; head -c $((kb * 1024)) "$f"; } >"$to/seed-$n"
      n=$((n + 1)) taken=$((taken + 1))
    done < <(find "$from" -type f -iname "$p" -print0 | sort -z)
  done
}
run_one() {
  t=$1; secs=$2; build=$3; name=$(basename "$t")
  mkdir -p "$build/corpus/$name"
  # The target's scratch files go under the build folder, and must be gone
  # when it ends.
  local tmp="$build/tmp/$name"
  rm -rf "$tmp" && mkdir -p "$tmp"
  TMPDIR="$tmp" seed "$build/seeds" "$build/corpus/$name" "${name#fuzz_}" "$t"
  if [ -z "$(ls -A "$build/corpus/$name")" ]; then
    echo "fuzz: $name FAILED: no seeds (fuzz/seeds.txt)"; return 1
  fi
  if TMPDIR="$tmp" "$t" -max_total_time="$secs" -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$name-" \
       "$build/corpus/$name" >"$build/$name.log" 2>&1 &&
     ! grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer' "$build/$name.log"; then
    if [ -n "$(ls -A "$tmp")" ]; then
      echo "fuzz: $name FAILED: it left files behind:"; ls -A "$tmp"; return 1
    fi
    # libFuzzer's last line: "Done N runs in S second(s)".
    echo "fuzz: $name ok ($(grep -oE 'Done [0-9]+ runs in [0-9]+' "$build/$name.log" | awk '{printf "%d runs, %d/s", $2, $2 / ($5 > 0 ? $5 : 1)}'))"
  else
    echo "fuzz: $name FAILED"; tail -40 "$build/$name.log"; return 1
  fi
}
# The targets that draw run on the layer's windowless host.
export COMPAT_HOST=headless
export -f run_one seed
printf '%s\n' "${targets[@]}" | xargs -P "$cores" -I{} bash -c 'run_one "$@"' _ {} "$secs" "$build"
