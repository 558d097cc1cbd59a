#!/usr/bin/env bash
# When the system refuses threads: an account analysed, and a report handed to the system's
# opener, in a process whose K-th thread cannot start (K = 1 … every thread the command asks for,
# and one more), and in one where the K-th and every later one cannot until the limit is lifted.
# Each process makes two calls (chamadas_sem_threads): the first answers what the command does or
# the sentence for a refused resource, never a hang, a crash or the system's words; the second,
# once threads start again, answers the same as without a limit, byte for byte. Then the opener
# with no process to start (fork refused): that sentence, then the report opened.
#   testar_threads.sh <chamadas_sem_threads> <libfalhar_threads.so>
set -euo pipefail
programa="$1"; troca="$2"
pasta="$(mktemp -d)"
trap 'rm -rf "$pasta"' EXIT

# 60,000 closed positions over two years: the file is read in pieces and the statistics in
# passes on the compute threads.
awk 'BEGIN {
  print "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;" \
        "swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;" \
        "saldo_abertura;posicoes_abertas"
  for (i = 0; i < 60000; i++) {
    d = int(i / 80); m = 1 + int(d / 28) % 12; a = 2023 + int(d / 336); dia = 1 + d % 28
    data = sprintf("%d.%02d.%02d", a, m, dia)
    printf "%d;%s 10:%02d:00;%s 11:%02d:00;%s;buy;1;1.1;1.2;%.2f;-1;0;%d;;1.0;1.0;1;;0;0;1000;0\n",
      100000 + i, data, i % 60, data, i % 60, (i % 3 ? "EURUSD" : "WIN$N"), (i * 37 % 200) - 90,
      (i % 5) * 1001
  }
}' >"$pasta/posicoes.csv"
analise="{\"caminho\":\"$pasta/posicoes.csv\",\"filtro\":\"conta\",\"dias\":0}"
mkdir "$pasta/perfil"
echo '<html></html>' >"$pasta/perfil/relatorio.html"
relatorio="{\"caminho\":\"$pasta/perfil/relatorio.html\"}"
abridor=(USERPROFILE="$pasta/perfil" VURO_ABRIDOR=true)
RECUSA='recusa "o sistema não liberou recursos bastantes para terminar este pedido"'

# rodar <comando> <argumentos> <variáveis…>: the two calls, at most 5 minutes for both (a hang
# shows as a timeout).
rodar() {
  local comando="$1" argumentos="$2" codigo=0
  shift 2
  # The stand-in goes into the program alone: `timeout` must start it.
  timeout -s KILL 300 env LD_PRELOAD="$troca" "$@" "$programa" "$comando" "$argumentos" \
    >"$pasta/saida" 2>"$pasta/erros" || codigo=$?
  return "$codigo"
}

passaram=0; falharam=0

# julgar <rótulo> <código> <primeiras aceitas…>: the two calls of the last run; the first must
# answer one of those given, the second the answer without a limit (`esperada`).
julgar() {
  local rotulo="$1" codigo="$2" primeira segunda motivo="" aceita a
  shift 2
  primeira="$(sed -n 1p "$pasta/saida")"; segunda="$(sed -n 2p "$pasta/saida")"
  aceita=""
  for a in "$@"; do [ "$primeira" = "$a" ] && aceita=1; done
  if [ "$codigo" -ne 0 ]; then
    motivo="saiu com o código $codigo ($( [ "$codigo" -eq 137 ] && echo "travou" || head -c 300 "$pasta/erros"))"
  elif [ -z "$aceita" ]; then
    motivo="primeira chamada: $(head -c 300 <<<"$primeira")"
  elif [ "$segunda" != "$esperada" ]; then
    motivo="chamada depois do limite: $(head -c 300 <<<"$segunda")"
  elif [ -s "$pasta/erros" ]; then
    motivo="relato: $(head -c 600 "$pasta/erros")"
  fi
  if [ -z "$motivo" ]; then
    passaram=$((passaram + 1))
    [ "$primeira" = "$RECUSA" ] && echo "$rotulo: recusa, depois a resposta" ||
      echo "$rotulo: a resposta, duas vezes"
  else
    falharam=$((falharam + 1))
    echo "$rotulo: $motivo"
  fi
}

# percorrer <comando> <argumentos> <variáveis…>: once without a limit, then with each thread
# refused in turn.
percorrer() {
  local comando="$1" argumentos="$2" pedidas modo k codigo
  shift 2
  rodar "$comando" "$argumentos" "$@"
  esperada="$(sed -n 1p "$pasta/saida")"
  pedidas="$(sed -n 's/^threads //p' "$pasta/saida")"
  [[ "$esperada" == ok* ]] || { echo "$comando sem limite não respondeu: $esperada"; exit 1; }
  [ "$(sed -n 2p "$pasta/saida")" = "$esperada" ] || { echo "$comando: duas respostas diferentes"; exit 1; }
  echo "$comando sem limite: $pedidas threads pedidas"
  for modo in VURO_FALHAR_THREAD VURO_FALHAR_THREADS_DESDE; do
    for k in $(seq 1 $((pedidas + 1))); do
      codigo=0
      rodar "$comando" "$argumentos" "$@" "$modo=$k" || codigo=$?
      julgar "$comando $modo=$k" "$codigo" "$esperada" "$RECUSA"
    done
  done
}

percorrer analisar_arquivo "$analise"
percorrer abrir_arquivo "$relatorio" "${abridor[@]}"

# No process slot for the opener: the sentence for a refused resource, never the system's code.
codigo=0
rodar abrir_arquivo "$relatorio" "${abridor[@]}" VURO_FALHAR_FORK=1 || codigo=$?
esperada="ok null"
julgar "abrir_arquivo VURO_FALHAR_FORK=1" "$codigo" "$RECUSA"

echo "$passaram passed, $falharam failed"
[ "$falharam" -eq 0 ]
