#!/usr/bin/env bash
# The Windows build under wine, in one throw-away wine prefix and home:
# velmora-calc.exe's output against the native build's, the cross-built
# GoogleTest suites, and the installer's silent install, second install and
# uninstall.
#
#   test-windows.sh NATIVE_CALC CROSS_BUILD INSTALLER
#
# NATIVE_CALC is the native velmora-calc, CROSS_BUILD the mingw build folder
# (velmora-calc.exe and the suites), INSTALLER velmora-setup-<version>.exe.
set -euo pipefail

native=$(realpath "$1")
cross=$(realpath "$2")
installer=$(realpath "$3")
source_dir=$(realpath "$(dirname "$0")/..")
same_output="$source_dir/scripts/same-output.py"

work=$(mktemp -d /tmp/velmora-wine.XXXXXX)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" HOME="$work/home" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8  # wine takes the file system's names in the locale's encoding: UTF-8 for Cyrillic ones
mkdir -p "$HOME"
started=$(date +%s)
wineboot -i >/dev/null 2>&1
wineserver -w

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
run_wine() { wine "$cross/cli/velmora-calc.exe" "$@"; }

# --- velmora-calc.exe against the native build -------------------------------
calc="$work/calc"
mkdir -p "$calc"
cp "$source_dir/resources/BaseRingCores.txt" "$calc/"
cp "$source_dir/resources/BaseRingCores.txt" "$calc/Кольца.txt"  # a name beyond the ANSI code page
cd "$calc"

# name|kind|arguments (separated by spaces; no argument holds one)
cases=(
  "boost|json|--json"
  "boost, -52 at 200 kHz, two rings|json|--json --set mater=-52 --set F=200 --rings 2"
  "boost on a Cyrillic core from a Cyrillic database|json|--json --db Кольца.txt --core К20"
  "buck|json|--json --set chopper=1 --set Umin=36 --set Umax=60 --set U2=12 --set I2=5 --set rings=2"
  "buck with a wire|json|--json --set chopper=1 --set Umin=36 --set Umax=60 --set U2=12 --set Irip=40 --set use_D=1 --set dprov=0.8"
  "stop: validation|json|--json --set F=0"
  "stop: output too low|json|--json --set Umax=30"
  "stop: output too high|json|--json --set Umin=1"
  "stop: field too high|json|--json --set core=T50 --set I2=30 --set mater=МП60"
  "stop: no fit|json|--json --set core=T50"
  "options|json|--json --set ALtol=8 --set Ta=40 --set acloss=1 --set lossfit=1 --set tsw=50"
  "buck with options|json|--json --set chopper=1 --set Umin=36 --set Umax=60 --set U2=12 --set acloss=1 --set tsw=20 --set Ta=60"
  "labelled results|text|--set F=150"
  "sweep|json|--sweep --json --top 10"
  "sweep over ranges|json|--sweep --json --materials 60u,-26,МП --max-rings 2 --freq 100:200:50 --ripple 20:40:10 --top 0"
  "sweep of a buck with options, Pareto|json|--sweep --json --set chopper=1 --set Umin=36 --set Umax=60 --set U2=12 --set tsw=20 --pareto --sort Pconv --top 0"
  "sweep as CSV|csv|--sweep --csv --top 0"
  "sweep as CSV with ranges and limits|csv|--sweep --csv --max-rings 3 --freq 50:150:50 --max-od 30 --min-lpk 80 --set ALtol=10 --top 0"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name kind args <<<"$c"
  read -ra argv <<<"$args"
  set +e
  "$native" "${argv[@]}" >native.out 2>native.err
  native_status=$?
  run_wine "${argv[@]}" >wine.out 2>wine.err
  wine_status=$?
  set -e
  if [ "$native_status" != "$wine_status" ]; then
    fail "$name: exit status $wine_status, natively $native_status"
  elif ! cmp -s native.err wine.err; then
    fail "$name: stderr differs"
    diff native.err wine.err | head -5
  elif [ "$kind" = text ]; then
    cmp -s native.out wine.out || fail "$name: the results differ"
  elif ! python3 "$same_output" "$kind" native.out wine.out; then
    fail "$name"
  fi
done

# The plot and the HTML report under Cyrillic names, byte for byte the
# native ones (the report is dated today on both); a PDF is refused, naming
# what makes one.
"$native" --plot "схема.svg" --report "отчёт.html" >/dev/null
mv "схема.svg" native.svg
mv "отчёт.html" native.html
run_wine --plot "схема.svg" --report "отчёт.html" >/dev/null || fail "--plot and --report: exit status $?"
cmp -s native.svg "схема.svg" || fail "--plot: the SVG differs from the native one"
cmp -s native.html "отчёт.html" || fail "--report: the HTML differs from the native one"
set +e
run_wine --report "отчёт.pdf" >pdf.out 2>pdf.err
status=$?
set -e
[ "$status" = 2 ] || fail "--report x.pdf: exit status $status, not 2"
grep -q "desktop build" pdf.err && grep -q "browser" pdf.err || fail "--report x.pdf: $(cat pdf.err)"
[ ! -e "отчёт.pdf" ] && [ ! -s pdf.out ] || fail "--report x.pdf wrote something"
echo "velmora-calc.exe: ${#cases[@]} designs and sweeps compared with the native build"
cd "$work"

# --- the GoogleTest suites, cross-built ---------------------------------------
suites=("$cross"/tests/*/*_tests*.exe)
((${#suites[@]} >= 9)) || fail "only ${#suites[@]} cross-built suites in $cross/tests"
for suite in "${suites[@]}"; do
  name=$(basename "$suite" .exe)
  mkdir -p "$work/suites/$name"
  if (cd "$work/suites/$name" && wine "$suite" >"$work/suites/$name.log" 2>&1); then
    echo "$name: $(grep -E '^\[  (PASSED  |SKIPPED )\] [0-9]' "$work/suites/$name.log" | sed 's/^\[ *//; s/ *\] / /; s/, listed below://' | paste -sd ' ')"
  else
    fail "$name under wine"
    grep -E '^\[  FAILED  \]|Failure' "$work/suites/$name.log" | head -20
  fi
done

# --- the installer ------------------------------------------------------------
unix_of() { winepath -u "$(wine cmd /c echo "$1" | tr -d '\r')"; }
program=$(unix_of '%LOCALAPPDATA%')/Programs/Velmora
documents=$(unix_of '%USERPROFILE%')/Documents/Velmora
menu=$(unix_of '%APPDATA%')/Microsoft/Windows/"Start Menu"/Programs/Velmora
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
install() {
  wine "$installer" /S || fail "the silent install: exit status $?"
  wineserver -w
}
shipped="$source_dir/resources/BaseRingCores.txt"

install
for f in velmora.html ReadMe.txt velmora-calc.exe Velmora.exe Uninstall.exe; do
  [ -f "$program/$f" ] || fail "the install put no $f in $program"
done
cmp -s "$program/velmora-calc.exe" "$cross/cli/velmora-calc.exe" || fail "the installed velmora-calc.exe is not the built one"
cmp -s "$program/ReadMe.txt" "$source_dir/resources/ReadMe.txt" || fail "the installed ReadMe.txt differs"
cmp -s "$program/velmora.html" "$source_dir/build/web/velmora.html" || fail "the installed page is not make web's"
cmp -s "$documents/BaseRingCores.txt" "$shipped" || fail "the working folder holds no shipped BaseRingCores.txt"
for shortcut in "Velmora.lnk" "Удалить Velmora.lnk"; do
  [ -f "$menu/$shortcut" ] || fail "no Start menu entry $shortcut"
done
wine reg query "$uninstall_key" /v UninstallString 2>/dev/null | grep -q 'Uninstall.exe' ||
  fail "no entry in the list of installed programs"
# The installed tool works in the working folder.
(cd "$documents" && wine "$program/velmora-calc.exe" --json >"$work/installed.json") ||
  fail "the installed velmora-calc.exe fails in the working folder"

# «Velmora» starts Edge's app window on the page, telling it the working
# folder; a stand-in Edge records how it was started.
edge="$WINEPREFIX/drive_c/Edge"
mkdir -p "$edge"
cp "$cross/tests/windows/record-arguments.exe" "$edge/msedge.exe"
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\msedge.exe' /ve /d 'C:\Edge\msedge.exe' /f \
  >/dev/null 2>&1
wine start /wait "$(winepath -w "$menu/Velmora.lnk")" >/dev/null 2>&1 || true
wineserver -w
expected_page="--app=\"file:///$(winepath -w "$program/velmora.html" | tr '\\' '/' | sed 's/ /%20/g')?folder="
if [ ! -f "$edge/arguments.txt" ]; then
  fail "«Velmora» did not start Edge"
elif ! grep -qF -- "$expected_page" "$edge/arguments.txt" ||
  ! grep -qi -- 'folder=C%3A%5Cusers%5C[^"]*%5CDocuments%5CVelmora"' "$edge/arguments.txt"; then
  fail "«Velmora» started Edge as $(cat "$edge/arguments.txt")"
fi

# A second install keeps the user's cores.
printf 'T999\r\n' >>"$documents/BaseRingCores.txt"
cp "$documents/BaseRingCores.txt" "$work/changed.txt"
install
cmp -s "$documents/BaseRingCores.txt" "$work/changed.txt" || fail "the second install replaced the changed BaseRingCores.txt"
[ -f "$program/velmora-calc.exe" ] || fail "the second install lost velmora-calc.exe"

# The silent uninstall takes the program and keeps the working folder.
wine "$program/Uninstall.exe" /S || fail "the silent uninstall: exit status $?"
wineserver -w
[ ! -e "$program" ] || fail "the uninstall left $(ls "$program")"
[ ! -e "$menu" ] || fail "the uninstall left the Start menu's entries"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall left the installed programs' entry"
cmp -s "$documents/BaseRingCores.txt" "$work/changed.txt" || fail "the uninstall did not keep the working folder"
echo "the installer: install, second install and uninstall checked ($(stat -c %s "$installer") bytes)"

echo "Windows steps: $(($(date +%s) - started)) s under wine"
if ((failures)); then
  echo "$failures Windows check(s) failed"
  exit 1
fi
echo "Windows checks passed"
