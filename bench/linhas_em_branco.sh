#!/usr/bin/env bash
# Memory of a positions file that is mostly blank lines: the header, then 4 MB and 16 MB of line
# ends, read through vuro-cmd. Prints the answer's first words, wall time and peak memory of each;
# the peak should stay near the program's own size, whatever the number of lines.
#   bash bench/linhas_em_branco.sh build/release
set -euo pipefail
build="${1:-build/release}"
trabalho="$(mktemp -d)"; trap 'rm -rf "$trabalho"' EXIT
export APPDATA="$trabalho/app"
echo "carga: $(cut -d' ' -f1-3 /proc/loadavg)"
for mb in 4 16; do
  arquivo="$trabalho/branco_${mb}mb.csv"
  { echo "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;saldo_abertura;posicoes_abertas"
    head -c $((mb * 1024 * 1024)) /dev/zero | tr '\0' '\n'; } >"$arquivo"
  /usr/bin/time -f "%e s, pico %M KB" -o "$trabalho/tempo" "$build/src/vuro-cmd" analisar_arquivo \
    "{\"caminho\":\"$arquivo\",\"filtro\":\"conta\",\"dias\":0}" >"$trabalho/resposta" || true
  echo "$mb MB de linhas em branco: $(cut -c1-80 "$trabalho/resposta")  $(cat "$trabalho/tempo")"
done
