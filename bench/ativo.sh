#!/usr/bin/env bash
# Times `vuro-cmd analisar_ativo` and `pesquisar_desempenho` on a generated positions file
# (default 1,000,000 operations over about two years): the most traded symbol over the whole
# history and over a month, and a month and a year against the ones before them. Prints wall
# time and peak memory of each, beside the load alone (`analisar_ativo` of a symbol that is not
# there). Run from a release tree:
#   bash bench/ativo.sh build/release [operacoes]
set -euo pipefail
build="${1:-build/release}"; n="${2:-1000000}"
trabalho="$(mktemp -d)"; trap 'rm -rf "$trabalho"' EXIT
"$build/bench/gerar_posicoes" "$trabalho/posicoes.csv" "$n" 7
export APPDATA="$trabalho/app"
ativo="$(cut -d';' -f4 "$trabalho/posicoes.csv" | tail -n +2 | sort | uniq -c | sort -rn | head -1 | awk '{print $2}')"
cmd() {
  /usr/bin/time -f "%e s, %M KB" -o "$trabalho/tempo" \
    "$build/src/vuro-cmd" "$1" "$2" >/dev/null
  echo "$n operações, $1 $3: $(cat "$trabalho/tempo")"
}
fonte="\"tipo\":\"arquivo\",\"valor\":\"$trabalho/posicoes.csv\""
cmd analisar_ativo "{$fonte,\"ativo\":\"nenhum\",\"de\":\"2000-01-01\",\"ate\":\"2099-12-31\"}" "(só a leitura)"
cmd analisar_ativo "{$fonte,\"ativo\":\"$ativo\",\"de\":\"2000-01-01\",\"ate\":\"2099-12-31\"}" "$ativo, tudo"
cmd analisar_ativo "{$fonte,\"ativo\":\"$ativo\",\"de\":\"2024-12-01\",\"ate\":\"2024-12-30\"}" "$ativo, um mês"
cmd pesquisar_desempenho "{$fonte,\"de\":\"2024-12-01\",\"ate\":\"2024-12-30\"}" "um mês"
cmd pesquisar_desempenho "{$fonte,\"de\":\"2024-01-01\",\"ate\":\"2024-12-30\"}" "um ano"
