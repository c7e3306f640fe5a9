#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (no errors, no warnings),
# installs it with apt-get and starts the program the way a desktop does, on a
# bare X server (Xvfb, no desktop):
#   - the desktop entry passes desktop-file-validate, the AppStream metainfo
#     appstreamcli validate, and both manual pages man's own checks;
#   - its command starts the window in ~/.local/share/velmora of a fresh home,
#     with the shipped core database and help text copied there;
#   - Help finds the copied ReadMe.txt; closing the window writes Velmora.ini;
#   - velmora-calc calculates on the copied database's T106;
#   - a second start keeps the user's edited core database;
#   - the package removes cleanly.
# Screenshots go to the check folder for a look. Needs root (apt-get); `make
# test` runs it.
#
# Usage: scripts/check-package.sh [build folder]   (default build/package)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/package}")
shots="$build/check-package"
app_id=org.velmora.Velmora
desktop_file=/usr/share/applications/$app_id.desktop
metainfo_file=/usr/share/metainfo/$app_id.metainfo.xml
shipped=/usr/share/velmora

step() { printf '\n== %s\n' "$*"; }
fail() {
  printf 'FAILED: %s\n' "$*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "run as root: the package is installed with apt-get"

step "tools"
"$root/scripts/install-deps.sh"

step "build and package"
# Through ccache where there is one, so that a second check builds in moments.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"${JOBS:-2}"
rm -f "$build"/velmora_*.deb
(cd "$build" && cpack)
debs=("$build"/velmora_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single velmora_*.deb"
deb=${debs[0]}
dpkg-deb --field "$deb" Package Version Maintainer Depends Recommends

step "lintian"
# Every tag is shown, down to the pedantic ones; an error or a warning fails
# the check.
lintian --display-info --pedantic --fail-on error,warning "$deb" || fail "lintian found errors or warnings"
echo "lintian: no errors, no warnings"

xvfb_pid="" program_pid="" installed=0
home=$(mktemp -d /tmp/velmora-home-XXXXXX)
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ "$installed" -eq 1 ] && DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq velmora >/dev/null 2>&1 || true
  rm -rf "$home"
}
trap cleanup EXIT

step "install with apt-get"
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
installed=1
for f in /usr/bin/velmora /usr/bin/velmora-calc "$desktop_file" "$metainfo_file" "$shipped/BaseRingCores.txt" \
  "$shipped/ReadMe.txt" /usr/share/doc/velmora/changelog.gz /usr/share/doc/velmora/copyright \
  /usr/share/man/man1/velmora.1.gz /usr/share/man/man1/velmora-calc.1.gz; do
  [ -e "$f" ] || fail "$f is not installed"
done

step "manual pages"
for page in velmora velmora-calc; do
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 "$page" 2>&1 >/dev/null) || fail "man $page failed"
  [ -z "$warnings" ] || fail "man $page: $warnings"
  MANWIDTH=80 man "$page" 2>/dev/null | head -n 4
done
velmora --version
if velmora --bogus 2>/dev/null; then fail "velmora takes an unknown argument"; fi

step "AppStream metainfo"
appstreamcli validate --no-net --pedantic "$metainfo_file"

step "desktop entry"
desktop-file-validate "$desktop_file"
exec_line=$(sed -n 's/^Exec=//p' "$desktop_file" | head -n1)
exec_line=${exec_line//%[fFuUdDnNickvm]/}  # no files or URLs are passed
echo "Exec=$exec_line"

step "X server"
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
xdotool getdisplaygeometry >/dev/null || fail "Xvfb did not start"
# The bare server's keyboard has no Cyrillic letters. The menu's "м" goes on a
# free key before the program starts: a key xdotool maps on the fly is now
# and then read before the program has taken the new map.
free_key=$(xmodmap -pke | awk 'NF == 3 && $2 > 8 && !found {print $2; found = 1}')
[ -n "$free_key" ] || fail "the X server's keyboard has no free key"
xmodmap -e "keycode $free_key = Cyrillic_em Cyrillic_EM"
mkdir -p "$shots"

work="$home/.local/share/velmora"

# Starts the desktop entry's command as a user with the fresh home; sets
# program_pid and window.
start_program() {
  env -u XDG_DATA_HOME HOME="$home" sh -c "exec $exec_line" >"$shots/program.log" 2>&1 &
  program_pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velmora - ' | head -n1) ||
    fail "no main window (see $shots/program.log)"
  sleep 1  # the first paint
}

# Keys go to the window under the pointer: there is no window manager to give focus.
key_to() {
  xdotool mousemove --window "$1" 5 60
  xdotool key --clearmodifiers "${@:2}"
}

# Closes the window with Esc, the way a user ends the program, and waits for the end.
close_program() {
  key_to "$window" Escape
  for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program_pid" 2>/dev/null; then fail "the program did not end on Esc"; fi
  wait "$program_pid" || true
  program_pid=""
}

step "first start"
start_program
for f in BaseRingCores.txt ReadMe.txt; do
  cmp -s "$shipped/$f" "$work/$f" || fail "$work/$f is not the shipped file"
done
[ ! -e "$work/Velmora.ini" ] || fail "Velmora.ini exists before the first exit"
import -window root "$shots/first-start.png"
echo "window $(xdotool getwindowname "$window")"

step "Help finds the copied ReadMe.txt"
# "По&мощь" by its letter, as a user opens it from the keyboard.
key_to "$window" alt+Cyrillic_em
help=$(timeout 10 xdotool search --sync --onlyvisible --name '^Помощь$' | head -n1) || fail "no Help window"
sleep 0.5
import -window root "$shots/help.png"
key_to "$help" Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Помощь$' >/dev/null || break; sleep 0.1; done

step "exit writes Velmora.ini"
close_program
head -c 12 "$work/Velmora.ini" | grep -q '^\[INI_DATA\]' || fail "no settings file after the exit"

step "velmora-calc on the copied database"
# The starting design's T106 as the shipped database holds it.
t106_od=$(tr -d '\r' <"$shipped/BaseRingCores.txt" | sed -n '/^\[T106\]$/,/^$/s/^OD = //p')
[ -n "$t106_od" ] || fail "the shipped database has no T106"
calc=$(cd "$work" && env HOME="$home" velmora-calc --core T106 --json) || fail "velmora-calc did not complete"
printf '%s\n' "$calc" | grep -q "\"OD\": $t106_od,\$" || fail "velmora-calc did not use the shipped T106 (OD $t106_od)"
printf '%s\n' "$calc" | grep -E '"(OD|le|Ae|N|L|L0|AL0|dT)":'

step "second start keeps the user's core database"
printf '[CHECK-1]\r\nOD = 10\r\nID = 5\r\nH = 4\r\nAe = 9.5\r\nle = 23.6\r\n\r\n' >>"$work/BaseRingCores.txt"
before=$(sha256sum <"$work/BaseRingCores.txt")
start_program
[ "$(sha256sum <"$work/BaseRingCores.txt")" = "$before" ] || fail "the user's BaseRingCores.txt was overwritten"
import -window root "$shots/second-start.png"
close_program
[ "$(sha256sum <"$work/BaseRingCores.txt")" = "$before" ] || fail "the user's BaseRingCores.txt changed"

step "remove"
DEBIAN_FRONTEND=noninteractive apt-get remove -y velmora
installed=0
[ ! -e /usr/bin/velmora ] || fail "/usr/bin/velmora is still there"
[ -e "$work/BaseRingCores.txt" ] || fail "removing the package touched the user's folder"

printf '\nPackage check passed; screenshots in %s\n' "$shots"
