#!/usr/bin/env bash
# Runs every libFuzzer target of build/fuzz for a short while (FUZZ_SECONDS,
# default 10), several at once.  Fails when one of them finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${FUZZ_SECONDS:-10}
shopt -s nullglob
targets=(build/fuzz/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then echo "fuzz: no targets"; exit 0; fi
mkdir -p build/fuzz/corpus build/fuzz/artifacts
run_one() {
  t=$1; secs=$2; name=$(basename "$t")
  mkdir -p "build/fuzz/corpus/$name"
  if "$t" -max_total_time="$secs" -rss_limit_mb=2048 -artifact_prefix="build/fuzz/artifacts/$name-" \
       "build/fuzz/corpus/$name" >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name ok ($(grep -c '' "build/fuzz/$name.log") log lines)"
  else
    echo "fuzz: $name FAILED"; tail -40 "build/fuzz/$name.log"; return 1
  fi
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$secs"
