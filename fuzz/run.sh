#!/usr/bin/env bash
# Runs the fuzz targets (built by the fuzz preset), one after another, each
# with its seeds, dictionary and input limits.
#
#   fuzz/run.sh [TARGET...]          each target for $FUZZ_SECONDS (60) with
#                                    $FUZZ_JOBS (4) processes; crashes are kept
#                                    in the run folder and the run goes on
#   fuzz/run.sh --smoke [TARGET...]  each target briefly ($FUZZ_SECONDS, 8), in
#                                    one process; the first crash fails
#
# Targets: scenes scripts records save items layers localization borders png
# wav (all when none given).
# Run folder $FUZZ_RUNS (build/fuzz-runs): corpus/TARGET grows from run to
# run, artifacts/TARGET holds crashes, logs/TARGET.log the output.
set -euo pipefail
cd "$(dirname "$0")/.."

smoke=0
if [ "${1:-}" = "--smoke" ]; then
  smoke=1
  shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(scenes scripts records save items layers localization borders png wav)
fi

bin=${FUZZ_BUILD:-build/fuzz}/fuzz
runs=${FUZZ_RUNS:-build/fuzz-runs}
jobs=${FUZZ_JOBS:-4}
if [ $smoke -eq 1 ]; then
  seconds=${FUZZ_SECONDS:-8}
else
  seconds=${FUZZ_SECONDS:-60}
fi

# Seeds: the shipped content, and what the seed tool makes with the real
# save container; rebuilt every run so they follow the content and format.
generated="$runs/generated"
rm -rf "$generated" "$runs/seeds"
"$bin/tervanel_fuzz_seeds" "$generated"
seed_folder() {
  local folder="$runs/seeds/$1"
  shift
  mkdir -p "$folder"
  cp "$@" "$folder/"
}
seed_folder scenes "$generated"/scenes/*.json
seed_folder scripts content/scenarios/*.txt
seed_folder records "$generated"/records/*
seed_folder save "$generated"/save/*
seed_folder items content/items.json
seed_folder layers content/layers.json
seed_folder localization content/localization.json
seed_folder borders content/sprites/borders.json
seed_folder png content/sprites/lock.png content/sprites/panel.png content/sprites/splash.png
seed_folder wav content/sounds/*.wav

# Per target: the longest input, the slowest run (seconds) and the dictionary.
options_for() {
  case "$1" in
    scenes) echo "-max_len=16384 -timeout=10 -dict=$generated/scenes.dict" ;;
    scripts) echo "-max_len=8192 -timeout=10 -dict=$generated/scripts.dict" ;;
    records) echo "-max_len=4096 -timeout=5" ;;
    save) echo "-max_len=32768 -timeout=10 -dict=fuzz/dictionaries/save.dict" ;;
    items | layers | borders) echo "-max_len=4096 -timeout=5 -dict=fuzz/dictionaries/json.dict" ;;
    localization) echo "-max_len=65536 -timeout=10 -dict=fuzz/dictionaries/json.dict" ;;
    png) echo "-max_len=65536 -timeout=10 -rss_limit_mb=1024" ;;
    wav) echo "-max_len=4096 -timeout=5" ;;
    *)
      echo "fuzz: no target $1 (scenes scripts records save items layers localization borders png wav)" >&2
      return 1
      ;;
  esac
}

# One short run in one process from a fresh corpus, so that it tests this
# tree's seeds; the first crash fails it.
smoke_one() {
  local target=$1 options corpus="$runs/corpus/smoke-$1" log="$runs/logs/smoke-$1.log"
  options=$(options_for "$target")
  rm -rf "$corpus" && mkdir -p "$corpus" "$runs/artifacts/$target" "$runs/logs"
  # shellcheck disable=SC2086 # the options are separate words
  if "$bin/fuzz_$target" $options -max_total_time="$seconds" -seed=1 \
    -artifact_prefix="$runs/artifacts/$target/" "$corpus" "$runs/seeds/$target" >"$log" 2>&1; then
    echo "fuzz $target: $(grep -E '^#[0-9]+.*DONE' "$log" | tail -1)"
  else
    echo "fuzz $target: FAILED, see $log" >&2
    tail -40 "$log" >&2
    return 1
  fi
}

# A long run with $jobs processes that keeps going past crashes.
fuzz_one() {
  local target=$1 options corpus="$runs/corpus/$1" artifacts="$runs/artifacts/$1"
  local log="$runs/logs/$1.log" found
  options=$(options_for "$target")
  mkdir -p "$corpus" "$artifacts" "$runs/logs"
  echo "fuzz $target: ${seconds}s with $jobs processes, log in $log"
  # shellcheck disable=SC2086 # the options are separate words
  "$bin/fuzz_$target" $options -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$runs/seeds/$target" >"$log" 2>&1 || return 1
  grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true
  found=$(find "$artifacts" -type f | wc -l)
  [ "$found" -eq 0 ] || echo "fuzz $target: $found crash, timeout or oom inputs in $artifacts"
}

for target in "${targets[@]}"; do options_for "$target" >/dev/null; done
status=0
if [ $smoke -eq 1 ]; then
  # The smoke runs side by side, $jobs at a time; each one's status is
  # collected by its process id at the end.
  pids=()
  for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    smoke_one "$target" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
else
  for target in "${targets[@]}"; do fuzz_one "$target" || status=1; done
fi
exit $status
