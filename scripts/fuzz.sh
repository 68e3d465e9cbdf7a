#!/usr/bin/env bash
# Runs every libFuzzer target of the asan-ubsan build for a short while,
# several at once, within a total budget of FUZZ_BUDGET seconds of wall time
# (default 120, shared out over the targets and the cores; at least 2 s and
# at most FUZZ_SECONDS, default 10, per target).  Fails when one of them
# finds a crash or its log holds a sanitizer report (a report that did not
# stop the run counts too).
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
echo "fuzz: ${#targets[@]} targets, ${secs} s each, $cores at a time"
run_one() {
  t=$1; secs=$2; build=$3; name=$(basename "$t")
  mkdir -p "$build/corpus/$name"
  if "$t" -max_total_time="$secs" -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$name-" \
       "$build/corpus/$name" >"$build/$name.log" 2>&1 &&
     ! grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer' "$build/$name.log"; then
    echo "fuzz: $name ok ($(grep -c '' "$build/$name.log") log lines)"
  else
    echo "fuzz: $name FAILED"; tail -40 "$build/$name.log"; return 1
  fi
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$cores" -I{} bash -c 'run_one "$@"' _ {} "$secs" "$build"
