#!/usr/bin/env bash
# Runs a test program as an ordinary user, for the tests of read-only and
# unreadable files: permissions do not bind root, and CI runs as root. As root
# the program runs as the user velmora-test (created when missing), from a
# copy in a fresh folder under /tmp, since the build folder may lie where that
# user cannot read (under /root). Any other user runs it as it is.
#   usage: run-as-ordinary-user.sh --create-user
#          run-as-ordinary-user.sh PROGRAM [ARGS...]
set -euo pipefail
PATH="$PATH:/usr/sbin:/sbin"  # useradd, for a root without them on its path
user=velmora-test

create_user() {
  id -u "$user" >/dev/null 2>&1 && return 0
  # A run in parallel may have created it meanwhile.
  useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" ||
    id -u "$user" >/dev/null 2>&1
}

if [ "${1:-}" = --create-user ]; then
  if [ "$(id -u)" -eq 0 ]; then create_user; fi
  exit 0
fi
program=$(realpath "$1")
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi

create_user
work=$(mktemp -d /tmp/velmora-user-XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
cp "$program" "$work/"
# The user's own folder: current folder, home, temporary files and the
# runtime folder the window toolkit wants.
mkdir -m 700 "$work/home"
chown "$user:$user" "$work/home"
cd "$work/home"
HOME="$work/home" TMPDIR="$work/home" XDG_RUNTIME_DIR="$work/home" \
  setpriv --reuid="$user" --regid="$user" --clear-groups -- "$work/$(basename "$program")" "$@"
