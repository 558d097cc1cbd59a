#!/usr/bin/env bash
# A large account analysed in an address space bounded by `ulimit -v`, from 120 MB to 1,200 MB:
# at every bound vuro-cmd answers the analysis (the same as without a bound) or one sentence,
# never an abort, a signal or a hang (5 minutes at most). One line per bound, then how many
# answered what; exit 1 when one bound failed. Run from the repository with a release tree:
#   bash bench/memoria_limitada.sh build/release [linhas] [de MB] [até MB] [passo MB]
set -euo pipefail
build="$(cd "${1:-build/release}" && pwd)"
linhas="${2:-2000000}"; de="${3:-120}"; ate="${4:-1200}"; passo="${5:-40}"
pasta="$(mktemp -d)"
trap 'rm -rf "$pasta"' EXIT
"$build/bench/gerar_posicoes" "$pasta/posicoes.csv" "$linhas" 7 >/dev/null
echo "arquivo de $linhas linhas, $(( $(stat -c %s "$pasta/posicoes.csv") >> 20 )) MB"
argumentos="{\"caminho\":\"$pasta/posicoes.csv\",\"filtro\":\"conta\",\"dias\":0}"
# Unbounded, the analysis every bound that answers one must answer byte for byte.
"$build/src/vuro-cmd" analisar_arquivo "$argumentos" >"$pasta/esperada" 2>/dev/null

analises=0; frases=0; falhas=0
declare -A vistas=()
falhou() {
  falhas=$((falhas + 1))
  echo "$mb MB: FALHOU, código $codigo$( [ "$codigo" -eq 137 ] && echo " (travou)"): $linha $relato"
}
for mb in $(seq "$de" "$passo" "$ate"); do
  codigo=0
  inicio="$(date +%s%N)"
  (ulimit -v $((mb * 1024)); exec timeout -s KILL 300 "$build/src/vuro-cmd" analisar_arquivo "$argumentos") \
    >"$pasta/saida" 2>"$pasta/erros" || codigo=$?
  ms=$(( ($(date +%s%N) - inicio) / 1000000 ))
  # What the program itself says besides its events is a fault (a terminate, a sanitizer).
  relato="$(grep -v '^evento ' "$pasta/erros" | head -c 300 || true)"
  linha="$(head -c 200 "$pasta/saida")"
  # The sentence: the command's rejection, or the analysis' own (an account it could not read).
  frase="$(sed -nE '1s/^("[^"]*")$/\1/p; 1s/^\{"ok":false,"erro":("[^"]*").*/\1/p' "$pasta/saida")"
  if [ "$(wc -l <"$pasta/saida")" -ne 1 ] || [ -n "$relato" ] || [ "$codigo" -gt 1 ]; then
    falhou
  elif [ -n "$frase" ] && ! grep -qiE 'falha inesperada|unavailable|resource|memory' <<<"$frase"; then
    frases=$((frases + 1)); vistas["$frase"]=1; echo "$mb MB: $frase ($ms ms)"
  elif [ "$codigo" -eq 0 ] && [[ "$linha" == '{"ok":true'* ]] && cmp -s "$pasta/saida" "$pasta/esperada"; then
    analises=$((analises + 1)); echo "$mb MB: a análise ($(wc -c <"$pasta/saida") bytes, $ms ms)"
  else
    falhou
  fi
done
echo "limites de $de a $ate MB: $analises análises, $frases frases, $falhas falhas"
for frase in "${!vistas[@]}"; do echo "  frase: $frase"; done
[ "$falhas" -eq 0 ]
