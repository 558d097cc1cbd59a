#!/usr/bin/env bash
# A large account through vuro-cmd, each command in fresh processes (a fresh memory folder each
# time): median wall, system and user time of five runs, the largest peak memory and the answer's
# size, for the whole history in both views and one day's content. With a third argument, the
# answers are kept there (one file per command) to compare two builds byte for byte with cmp.
#   bash bench/vuro_cmd_grandes.sh build/release /tmp/grande [pasta-das-respostas] [dia]
set -euo pipefail
build="${1:-build/release}"; pasta="$2"; respostas="${3:-}"; vezes="${VEZES:-5}"
trabalho="$(mktemp -d)"; trap 'rm -rf "$trabalho"' EXIT
# The busiest day of the history unless one is given: the last close in the file, on the
# computer's clock as the program files it (the account file says how far the server is ahead).
monitor="$pasta/MQL5/Files/CadrixMonitor"
fechamento="$(tail -n 1 "$monitor/posicoes.csv" 2>/dev/null | cut -d';' -f3 | tr . -)"
adiantado="$(sed -n 's/^servidor_menos_local_min;\([-0-9]*\).*/\1/p' "$monitor/conta.csv" 2>/dev/null)"
dia="${4:-$(date -u -d "$fechamento UTC ${adiantado:-0} minutes ago" +%F)}"
[ -n "$respostas" ] && mkdir -p "$respostas"

medir() {
  local nome="$1" comando="$2" argumentos="$3" i
  : >"$trabalho/tempos"
  for ((i = 0; i < vezes; i++)); do
    rm -rf "$trabalho/app"; mkdir -p "$trabalho/app"
    APPDATA="$trabalho/app" /usr/bin/time -f "%e %S %M %U" -o "$trabalho/tempo" \
      "$build/src/vuro-cmd" "$comando" "$argumentos" >"$trabalho/resposta"
    cat "$trabalho/tempo" >>"$trabalho/tempos"
  done
  [ -n "$respostas" ] && cp "$trabalho/resposta" "$respostas/$nome.json"
  sort -n -k1 "$trabalho/tempos" | awk -v nome="$nome" '{w[NR]=$1} END {printf "%-12s wall mediana %.2f s", nome, w[int((NR+1)/2)]}'
  sort -n -k2 "$trabalho/tempos" | awk '{s[NR]=$2} END {printf "  sistema mediana %.2f s", s[int((NR+1)/2)]}'
  sort -n -k4 "$trabalho/tempos" | awk '{u[NR]=$4} END {printf "  usuário mediana %.2f s", u[int((NR+1)/2)]}'
  sort -n -k3 "$trabalho/tempos" | awk '{m=$3} END {printf "  pico %d MB", m/1024}'
  awk -v b="$(wc -c <"$trabalho/resposta")" 'BEGIN {printf "  resposta %.1f MB\n", b / 1e6}'
}

echo "carga: $(cut -d' ' -f1-3 /proc/loadavg)"
medir conta analisar_pasta "{\"pasta\":\"$pasta\",\"filtro\":\"conta\",\"dias\":0}"
medir robos analisar_pasta "{\"pasta\":\"$pasta\",\"filtro\":\"robos\",\"dias\":0}"
medir conta30 analisar_pasta "{\"pasta\":\"$pasta\",\"filtro\":\"conta\",\"dias\":30}"
medir dia conteudo_do_dia \
  "{\"tipo\":\"pasta\",\"valor\":\"$pasta\",\"filtro\":\"conta\",\"dias\":0,\"dia\":\"$dia\"}"
medir dia_robos conteudo_do_dia \
  "{\"tipo\":\"pasta\",\"valor\":\"$pasta\",\"filtro\":\"robos\",\"dias\":0,\"dia\":\"$dia\"}"
