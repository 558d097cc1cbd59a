#!/usr/bin/env bash
# The Windows build, cross-compiled here with MinGW-w64 and tested under Wine, headless:
# installs what is missing, fetches Debian's sources of ICU, libsodium and Brotli, cross-builds
# libsodium, builds the Windows tree (build/windows) and runs its CTest through Wine.
# What it fetches and builds outside CMake is kept under build/windows/externos, so a second
# run only rebuilds what changed. VURO_WINDOWS_BUILD names another build folder.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
pasta="${VURO_WINDOWS_BUILD:-build/windows}"
mkdir -p "$pasta"
pasta="$(cd "$pasta" && pwd)"
externos="$pasta/externos"
nucleos="${NUCLEOS:-$(nproc)}"  # NUCLEOS: fewer on a shared machine
alvo=x86_64-w64-mingw32

# Linux packages of the native build (the resource generator, GoogleTest's source, the
# header-only libraries, Node for the end-to-end tests), then the cross toolchain and Wine.
bash scripts/instalar-dependencias.sh
PACOTES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev wine wine64 dpkg-dev autoconf automake libtool xvfb xauth)
faltando=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done
if [ "${#faltando[@]}" -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${faltando[@]}"
fi

# Debian's sources through a private apt configuration: the machine's own entries, with the
# source type instead of the binary one. Nothing of the machine's apt set-up is changed.
buscar_fontes() {
  local apt="$externos/apt"
  mkdir -p "$apt/partes" "$apt/listas/partial" "$apt/cache/archives/partial" "$externos/fontes"
  : >"$apt/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  fi
  rm -f "$apt/partes/"*
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt/partes/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt/partes/$(basename "$f")"
  done
  local opcoes=(-q -o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=$apt/partes"
    -o "Dir::State::Lists=$apt/listas" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  apt-get "${opcoes[@]}" update >/dev/null || true
  # The newest version first; a mirror that lacks its files (a security update not yet copied)
  # gives way to the next version it lists.
  local pacote versao
  for pacote in "$@"; do
    (cd "$externos/fontes" && apt-get "${opcoes[@]}" source "$pacote") && continue
    for versao in $(apt-cache "${opcoes[@]}" showsrc "$pacote" | sed -n 's/^Version: //p' |
      sort -rV | tail -n +2); do
      echo "== $pacote: trying version $versao"
      (cd "$externos/fontes" && apt-get "${opcoes[@]}" source "$pacote=$versao") && continue 2
    done
    echo "Debian's source of $pacote could not be fetched" >&2
    return 1
  done
}
fonte_de() { find "$externos/fontes" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -n 1; }

precisa=()
[ -n "$(fonte_de icu)" ] || precisa+=(icu)
[ -n "$(fonte_de libsodium)" ] || precisa+=(libsodium)
[ -n "$(fonte_de brotli)" ] || precisa+=(brotli)
if [ "${#precisa[@]}" -gt 0 ]; then
  echo "== Debian sources: ${precisa[*]}"
  buscar_fontes "${precisa[@]}"
fi
icu="$(fonte_de icu)/source"
sodio_fonte="$(fonte_de libsodium)"
brotli="$(fonte_de brotli)"

# libsodium for Windows, static, built once.
sodio="$externos/sodio"
if [ ! -f "$sodio/lib/libsodium.a" ]; then
  echo "== libsodium for Windows"
  rm -rf "$externos/sodio-build"
  cp -r "$sodio_fonte" "$externos/sodio-build"
  (cd "$externos/sodio-build" && ./autogen.sh -s >/dev/null 2>&1 &&
    ./configure -q --host="$alvo" --prefix="$sodio" --disable-shared --enable-static \
      CC="$alvo-gcc-posix" >/dev/null &&
    make -s -j "$nucleos" >/dev/null && make -s install >/dev/null)
  rm -rf "$externos/sodio-build"
fi

# The Linux vuro-cmd, whose analysis answers the Windows one must repeat byte for byte (the
# release tree of scripts/testar.sh when it is there).
echo "== build: linux vuro-cmd"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$nucleos" --target vuro-cmd >/dev/null

echo "== build: windows"
cmake -S . -B "$pasta" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$raiz/cmake/mingw-w64.cmake" \
  -DVURO_ICU_FONTE="$icu" -DVURO_SODIO="$sodio" -DVURO_BROTLI_FONTE="$brotli" \
  -DVURO_CMD_LINUX="$raiz/build/release/src/vuro-cmd" >/dev/null

# The windows that tests open need a display: a private Xvfb, never the user's screen.
# Xvfb picks a free display itself and says which: two runs at once never take the same one.
unset WAYLAND_DISPLAY
mkdir -p "$pasta"
: >"$pasta/tela"
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$pasta/tela" >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$pasta/tela" ] && break; sleep 0.1; done
[ -s "$pasta/tela" ] || { echo "o Xvfb não começou"; exit 1; }
export DISPLAY=":$(head -1 "$pasta/tela")"

# One Wine server for the whole run: each program then starts in a fraction of a second.
export WINEPREFIX="$pasta/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A server left by an earlier run (or still ending) would refuse a second one.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
mkdir -p "$WINEPREFIX"  # a fresh tree has none yet; the server starts inside it
wineserver -p
if [ ! -f "$WINEPREFIX/system.reg" ]; then wineboot -i >/dev/null 2>&1 || true; fi
# The prefix's own services start now, away from CTest's pipes (a service holding a test's
# output open would keep CTest waiting).
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

cmake --build "$pasta" -j "$nucleos"
# The prefix's desktop (started with its first window) comes up now, alone: in a fresh prefix on
# a busy machine it can take longer than a window waits for it.
wine "$pasta/src/programa_testes.exe" --gtest_filter='JanelasWindows.*' </dev/null >/dev/null 2>&1 ||
  true
# Left out, for what Wine 8 lacks (they pass on Linux): WinHTTP under Wine neither ends a
# request that waits past its time when the request is closed, nor keeps a redirect without a
# target apart from a refused one; the Node analysis tests through Wine meet file paths and
# system error texts of the Linux side (run them with `ctest -R analise_vuro_cmd`).
# Under load Wine now and then fails to start a program at all (no output, a few hundredths of
# a second): what failed runs once more, alone, and must pass then; the first run's failures
# stay printed above.
ctest --test-dir "$pasta" --output-on-failure -j "$nucleos" --timeout 600 \
  -E '^(ClienteHttp\.FalhasSeparamEnvioDeCorpo|analise_vuro_cmd)$' || {
  echo "== windows tests: what failed runs once more"
  # By name: with tests left out above, CTest's numbers differ from run to run, and
  # --rerun-failed would run other tests in their place.
  falhas="$(sed -n 's/^[0-9]*://p' "$pasta/Testing/Temporary/LastTestsFailed.log" |
    sed 's/[][\\.*^$+?(){}|]/\\&/g' | paste -sd'|')"
  [ -n "$falhas" ] || { echo "nenhum teste falhou, e mesmo assim o CTest falhou"; exit 1; }
  ctest --test-dir "$pasta" --output-on-failure --timeout 600 --no-tests=error -R "^($falhas)$"
}
echo "== windows tests passed"
