#!/bin/sh
# The browser edition's tests: the pinned driver installed from its lock
# file, then every tests/web/browser/*.test.mjs under node --test against the
# bundled page (default build/web/velmora.html).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
page=$(realpath "${1:-$root/build/web/velmora.html}")
cd "$root/tests/web/browser"
npm ci --no-audit --no-fund --loglevel=error
VELMORA_PAGE=$page exec node --test ./*.test.mjs
