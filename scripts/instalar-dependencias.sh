#!/usr/bin/env bash
# Installs every Debian package the project needs (build, tests, window, page tests).
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACOTES=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libicu-dev nlohmann-json3-dev libcurl4-openssl-dev libsodium-dev libasio-dev libbrotli-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  # the window's video player: MP4 demuxer (good), H.264 and AAC decoders (libav)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  xvfb xauth openbox xdotool x11-utils imagemagick libxtst-dev libxext-dev
  chromium
  faketime qrencode poppler-utils locales time
  mono-mcs tzdata python3
  # The workbook test opens every exported .xlsx in a headless LibreOffice.
  libreoffice-calc-nogui
  # The page's emoji-only buttons need a colour-emoji font in the Linux window.
  fonts-noto-color-emoji
)

faltando=()
# Node.js may already come from elsewhere (with its own npm); Debian's would conflict.
command -v node >/dev/null 2>&1 || PACOTES+=(nodejs npm)
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done

if [ "${#faltando[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${faltando[@]}"
fi

# Number formatting and parsing are tested under a comma-decimal locale too.
if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf-\?8$'; then
  $SUDO sed -i 's/^# *pt_BR.UTF-8 UTF-8/pt_BR.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi

# Page tests drive Debian's chromium through playwright-core (never a browser download);
# tests/lint holds ESLint for the page's scripts. Every test folder with a package.json gets
# its modules once (npm leaves node_modules/.package-lock.json behind a finished install).
raiz="$(cd "$(dirname "$0")/.." && pwd)"
for pacote in "$raiz"/tests/*/package.json; do
  [ -f "$pacote" ] || continue
  pasta="$(dirname "$pacote")"
  if [ ! -f "$pasta/node_modules/.package-lock.json" ]; then
    (cd "$pasta" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error)
  fi
done
