#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a release build, a build with
# AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets for a short while each.
# FUZZ_SEGUNDOS sets how long each fuzz target runs (default 60; 0 skips fuzzing). Then the
# Windows build, cross-compiled and tested under Wine (scripts/testar-windows.sh; WINDOWS=0
# skips it).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"

bash scripts/instalar-dependencias.sh
nucleos="$(nproc)"
fuzz_segundos="${FUZZ_SEGUNDOS:-60}"

echo "== build: release"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$nucleos"
ctest --test-dir build/release --output-on-failure -j "$nucleos" --timeout 600
# The workbooks are checked by LibreOffice itself; its openings are shown here, and missing
# ones fail the run.
grep -h "LibreOffice abriu e converteu" build/release/Testing/Temporary/LastTest.log ||
  { echo "nenhuma pasta de trabalho foi aberta pelo LibreOffice"; exit 1; }

echo "== build: address + undefined sanitizers"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVURO_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$nucleos"
# faketime is preloaded by the clock tests; ASan must accept not coming first.
ASAN_OPTIONS=verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j "$nucleos" --timeout 900

if [ "$fuzz_segundos" -gt 0 ]; then
  echo "== fuzz targets, ${fuzz_segundos}s each"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVURO_FUZZ=ON -DVURO_JANELA=OFF -DBUILD_TESTING=OFF >/dev/null
  cmake --build build/fuzz -j "$nucleos"
  bash scripts/fuzz.sh build/fuzz "$fuzz_segundos"
fi
if [ "${WINDOWS:-1}" != 0 ]; then
  echo "== windows build, tests under Wine"
  bash scripts/testar-windows.sh
fi
echo "== all tests passed"
