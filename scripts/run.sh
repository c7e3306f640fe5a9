#!/usr/bin/env bash
# Starts the program in its working folder, giving it the shipped database and
# help text only where they are absent, so a user's own cores are kept.
set -euo pipefail
program="$1"; shipped="$2"; workdir="$3"
mkdir -p "$workdir"
for f in BaseRingCores.txt ReadMe.txt; do
  [ -e "$workdir/$f" ] || [ ! -e "$shipped/$f" ] || cp "$shipped/$f" "$workdir/$f"
done
cd "$workdir"
exec "$program"
