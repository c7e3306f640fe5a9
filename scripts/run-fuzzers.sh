#!/usr/bin/env bash
# Runs every libFuzzer target for a bounded time; fails on the first finding.
set -euo pipefail
dir="$1"; corpus="$2"; seconds="$3"
shopt -s nullglob
for target in "$dir"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  [ -d "$corpus/$name" ] && cp -r "$corpus/$name/." "$work/"
  echo "fuzzing $name for ${seconds}s"
  (cd "$work" && "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" 2>&1 | tail -n 3)
  rm -rf "$work"
done
