#!/usr/bin/env bash
# The same figures as bench/pagina_grandes.mjs, once in the real window under Xvfb (1920×1080):
# the home card of a 100,000-operation account clicked until its tab is painted, a period
# change, a day clicked until its view is painted, a tab shown again (ten times: the median and
# the slowest) and the web process's memory after ten tab switches. Times are read from the
# window's own pixels (controle_x mudou), from just after the click, with the window's
# layout at that size. Then, in a window of its own, how fast the window answers the window
# manager's pings while an account of a million operations opens (on two cores:
# `taskset -c 0,1 bash bench/janela_grandes.sh …`). Run from the repository with a release tree:
#   bash bench/janela_grandes.sh build/release [operacoes] [operacoes da conta que abre]
set -euo pipefail
build="$(cd "${1:-build/release}" && pwd)"; n="${2:-100000}"; milhao="${3:-1000000}"
controle="$build/src/controle_x"
saida="${VURO_SAIDA:-$(mktemp -d)}"; mkdir -p "$saida"
hoje="$(date +%Y-%m-%d)"
terminal() {
  local pasta="$saida/casa/roaming/MetaQuotes/Terminal/$1"
  "$build/bench/gerar_pasta_mt5" "$pasta" "$2" "$3" "$4" "$hoje" >/dev/null
  mkdir -p "$pasta/logs" "$pasta/MQL5/Experts"
  : >"$pasta/MQL5/Experts/CadrixMonitor.ex5"
  printf "0\t'%s' authorized on Bench-Real through Access Point\n" "$5" >"$pasta/logs/20260101.log"
}
terminal A1GRANDE "$n" 730 42 1111
export GTK_USE_PORTAL=0 NO_AT_BRIDGE=1
source "$(dirname "$0")/../tests/janela/comum.sh"
iniciar_janela "$build/src/cadrix-vuro" "$saida"
esperar_azuis "$saida/inicio.png" "a tela inicial não apareceu"
sleep 1

# The page's blue in the dark theme: the state dot of a card, the figure of a day with a gain.
azul='#438DE6'
# Pixels of a colour inside a part of a screenshot, as "x y" lines.
pixels() {  # <png> <cor> <x> <y> <largura> <altura>
  (convert "$1" -crop "${5}x${6}+${3}+${4}" +repage txt:- | grep -i "$2" | cut -d: -f1 |
    awk -F, -v x="$3" -v y="$4" '{print $1 + x, $2 + y}') 2>/dev/null || true
}
clicar() { xdotool mousemove --window "$janela" "$1" "$2" click 1; }
# medir <x> <y> <w> <h> <action…>: the part of the window is read, the action (a click, keys) is
# sent, and the milliseconds until that part has changed and holds still are printed.
medir() { "$controle" mudou "$janela" "$1" "$2" "$3" "$4" 20000 "${@:5}" || echo 20000; }
clique() { echo clique "$1" "$2"; }

# The account's card: its blue state dot, the first one below the top bar.
import -window "$janela" "$saida/inicio.png"
read -r xc yc < <(pixels "$saida/inicio.png" "$azul" 0 120 1920 900 | head -1)
echo "clique no cartão até a conta pintada: $(medir 0 54 1900 34 $(clique "$xc" "$yc")) ms (alvo ≤ 1000 ms)"
xdotool mousemove --window "$janela" 1000 1000
sleep 1

# The period select beside the title, by the keyboard: the next window of the list. Watched: the
# running line above the page while it is read again and the period line under the title, until
# they hold still for 700 ms (the list closing and the dimmed page come first). The pointer leaves
# the select, whose tooltip would otherwise come up over the new page.
clicar 542 132; sleep 0.6
xdotool mousemove --window "$janela" 1000 1000; sleep 0.3
echo "troca de período: $(medir 60 88 1340 82 parado 700 teclas Down Return) ms (alvo ≤ 600 ms)"
sleep 1

# A day with operations of the current month (its blue figure), with the journal in view below.
xdotool mousemove --window "$janela" 700 600
for _ in $(seq 3); do xdotool click 5; done
sleep 1
import -window "$janela" "$saida/dia-antes.png"
read -r xd yd < <(pixels "$saida/dia-antes.png" "$azul" 770 150 500 410 | head -1)
if [ -n "${xd:-}" ]; then
  echo "clique num dia até o dia pintado: $(medir 0 60 1500 1000 $(clique "$xd" "$yd")) ms (alvo ≤ 200 ms)"
  sleep 0.5
  import -window "$janela" "$saida/dia.png"
fi

# A second account (added to the user's list) in its own tab, then the tabs back and forth.
terminal B2GRANDE $((n / 10)) 365 7 2222
printf "\n%s\n" "$saida/casa/roaming/MetaQuotes/Terminal/B2GRANDE" >>"$saida/casa/roaming/CadrixMonitor/mt5-extras.txt"
clicar 70 26
xdotool mousemove --window "$janela" 1000 1000
xs=""
for _ in $(seq 40); do
  sleep 0.5
  import -window "$janela" "$saida/inicio2.png"
  read -r xs ys < <(pixels "$saida/inicio2.png" "$azul" 0 120 1920 900 |
    awk -v x="$xc" -v y="$yc" '($1 - x) * ($1 - x) + ($2 - y) * ($2 - y) > 2500' | head -1) || true
  [ -n "$xs" ] && break
done
[ -n "$xs" ] || { echo "o cartão da segunda conta não apareceu"; exit 1; }
medir 0 54 1900 34 $(clique "$xs" "$ys") >/dev/null
xdotool mousemove --window "$janela" 1000 1000
sleep 1
import -window "$janela" "$saida/abas.png"
tempos=()
for i in $(seq 10); do
  if [ $((i % 2)) -eq 1 ]; then x=60; else x=260; fi
  tempos+=("$(medir 0 120 1400 500 $(clique "$x" 70))")
  xdotool mousemove --window "$janela" 1000 1000
  sleep 0.4
done
ordenados=($(printf '%s\n' "${tempos[@]}" | sort -n))
echo "aba mostrada de novo: mediana ${ordenados[5]} ms, a mais lenta ${ordenados[9]} ms (alvo ≤ 100 ms)"
pss=0
for pid in $(pgrep -P "$programa_pid" -f WebKitWebProcess); do
  kb="$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)"
  pss=$((pss + kb))
done
echo "memória do processo da página depois de 10 trocas de aba: $((pss / 1024)) MB (alvo ≤ 500 MB)"

# The window answering while a large account opens: its card clicked, then the window manager's
# ping every 50 ms for as long as the analysis works.
kill "$programa_pid"
saida="$saida/abrindo"
terminal_gerado "$build/bench/gerar_pasta_mt5" "$saida/casa/roaming/MetaQuotes/Terminal/C3MILHAO" \
  "$milhao" 1460
iniciar_janela "$build/src/cadrix-vuro" "$saida"
esperar_azuis "$saida/inicio.png" "a tela inicial não apareceu"
sleep 1
achar_cartao "$saida/inicio.png"
pings_comecar "$saida/ping.txt"
clicar "$cartao_x" "$cartao_y"
pings_clicou
xdotool mousemove --window "$janela" 900 700
pings_terminar
echo "janela enquanto abre uma conta de $milhao operações em $(nproc) núcleos: $pings pings em" \
  "$ocupados rodadas de 200 ms, $lentos acima de 50 ms, o mais lento em $maior ms (alvo ≤ 100 ms)"
