#!/usr/bin/env bash
# Runs every libFuzzer target in DIR for SECONDS each, starting from the seed
# inputs in CORPUS/<target>/ (copied, so the seeds stay as committed).
# Exits non-zero when any target finds a crash, a sanitizer report, a leak or
# a time-out; the input that did it is kept in DIR/artifacts/.
#   usage: run-fuzzers.sh DIR CORPUS SECONDS
set -uo pipefail
dir=$(realpath "$1"); corpus=$(realpath "$2"); seconds="$3"
artifacts="$dir/artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

shopt -s nullglob
ran=0; failed=()
for target in "$dir"/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  mkdir -p "$work/corpus"
  [ -d "$corpus/$name" ] && cp -r "$corpus/$name/." "$work/corpus/"
  echo "fuzzing $name for ${seconds}s"
  if (cd "$work" && "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$name-" -print_final_stats=1 corpus >"$work/log" 2>&1); then
    grep -E '^stat::number_of_executed_units|^Done ' "$work/log" | tail -n 2
  else
    echo "FINDING in $name:"
    tail -n 40 "$work/log"
    failed+=("$name")
  fi
  ran=$((ran + 1))
  rm -rf "$work"
done

if [ "$ran" -eq 0 ]; then
  echo "no fuzz targets in $dir"
  exit 1
fi
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]} (inputs in $artifacts)"
  exit 1
fi
echo "fuzzing: $ran targets, no findings"
