#!/usr/bin/env bash
# The page's figures on large accounts (bench/pagina_grandes.mjs) in headless Chromium through
# the test server: two generated MetaTrader folders, 100,000 operations over two years and a
# smaller one, both ending today. Run from the repository with a release tree:
#   bash bench/pagina_grandes.sh build/release [operacoes]
set -euo pipefail
build="${1:-build/release}"; n="${2:-100000}"
raiz="$(cd "$(dirname "$0")/.." && pwd)"
trabalho="$(mktemp -d)"; trap 'rm -rf "$trabalho"' EXIT
hoje="$(date +%Y-%m-%d)"
"$build/bench/gerar_pasta_mt5" "$trabalho/um" "$n" 730 42 "$hoje" >/dev/null
"$build/bench/gerar_pasta_mt5" "$trabalho/dois" $((n / 10)) 365 7 "$hoje" >/dev/null
VURO_SERVIDOR_TESTE="$(cd "$build" && pwd)/src/servidor-teste" \
  node "$raiz/bench/pagina_grandes.mjs" "$trabalho/um" "$trabalho/dois"
