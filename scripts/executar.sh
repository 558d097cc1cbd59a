#!/usr/bin/env bash
# Installs what is missing, builds the program in release mode and starts it.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
bash scripts/instalar-dependencias.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
exec build/release/src/cadrix-vuro "$@"
