#!/usr/bin/env bash
# Runs every fuzz target for a long time (default 10 minutes each, all at
# once) in the AddressSanitizer + UndefinedBehaviorSanitizer build, each from
# a fresh random seed. An input that crashes a target, or hangs it for 25 s,
# is kept in that target's seed folder (fuzz/corpus/<target>/crash-... or
# timeout-...), so every later test run replays it.
#
#   bash scripts/fuzz.sh [minutes]
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-10}
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
unset DISPLAY

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DTELVANA_WERROR=ON -DTELVANA_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
pids=()
for target in build-asan/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="fuzz/corpus/$name"
  mkdir -p "$corpus"
  "$target" --max_total_time=$((minutes * 60)) --seed="$RANDOM$RANDOM" \
    --artifact_prefix="$corpus/" "$corpus" >"build-asan/fuzz/$name.log" 2>&1 &
  pids+=("$!:$name")
done
for entry in "${pids[@]}"; do
  pid=${entry%%:*}
  name=${entry#*:}
  if wait "$pid"; then
    echo "$name: $(tail -n 1 "build-asan/fuzz/$name.log")"
  else
    echo "$name: FAILED, see build-asan/fuzz/$name.log; the input is kept in fuzz/corpus/$name/"
    status=1
  fi
done
exit $status
