#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
packages=(
  cmake g++ make pkg-config git
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  clang libclang-rt-14-dev clang-format
  locales xvfb xauth fonts-dejavu-core fonts-liberation
  poppler-utils  # pdftotext: the report tests read the PDF back
  python3  # a test checks the shipped core database against its CSV
  passwd util-linux  # useradd and setpriv: some tests run again as an ordinary user
  help2man  # the manual pages, from the programs' usage texts; the package is not made without them
  qt6-translations-l10n  # Qt's own dialogs and menus in Russian
  # the browser's module: clang for wasm32-wasi with its libc and libc++
  clang-22 lld-22 libc++-22-dev-wasm32 libclang-rt-22-dev-wasm32 wasi-libc
  # scripts/check-package.sh: the package's checks, and the window driven on a bare X server
  lintian appstream desktop-file-utils man-db xdotool x11-xserver-utils imagemagick
  # the browser edition: node runs the page's bundler, the module's tests and,
  # with the pinned driver, the page's tests in chromium
  nodejs chromium
  # make windows: the cross-build, GoogleTest's sources for it, the installer, and wine for their tests
  g++-mingw-w64-x86-64-posix googletest nsis wine wine64
)
sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# A newer node installed over Debian's brings its own npm, which Debian's npm
# package would conflict with: that one only where no npm runs.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The tests run once under a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  $sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
