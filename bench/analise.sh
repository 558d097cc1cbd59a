#!/usr/bin/env bash
# Times `vuro-cmd analisar_arquivo` on a generated positions file (default 100,000 operations over
# about two years) for the whole history and a 30-day window, account and robot filters, and
# prints wall time and peak memory of each. Run from a release tree:
#   bash bench/analise.sh build/release [operacoes]
set -euo pipefail
build="${1:-build/release}"; n="${2:-100000}"
relogio="$(dirname "$0")/../tests/comum/relogio_fixo.sh"
trabalho="$(mktemp -d)"; trap 'rm -rf "$trabalho"' EXIT
"$build/bench/gerar_posicoes" "$trabalho/posicoes.csv" "$n" 7
export APPDATA="$trabalho/app"
# The generated history ends on 2024-12-30: the clock is fixed the day after.
for filtro in conta robos; do
  for dias in 0 30; do
    /usr/bin/time -f "%e s, %M KB" -o "$trabalho/tempo" \
      sh "$relogio" '2024-12-31 12:00:00' \
      "$build/src/vuro-cmd" analisar_arquivo \
      "{\"caminho\":\"$trabalho/posicoes.csv\",\"filtro\":\"$filtro\",\"dias\":$dias}" >/dev/null
    echo "$n operações, filtro $filtro, dias $dias: $(cat "$trabalho/tempo")"
  done
done
