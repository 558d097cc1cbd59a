#!/usr/bin/env bash
# The window keeps answering while a large account is read. The home card of an account of a
# million operations is clicked; the card shows that it is opening (trabalhando.png), the window
# manager's ping, sent every 50 ms from the click for as long as the analysis runs, is always
# answered, and then the account's tab appears (conta.png).
#   testar_trabalhando.sh <cadrix-vuro> <controle_x> <gerar_pasta_mt5> <pasta de saída>
# Exit 77 (skipped) when Xvfb is missing.
set -euo pipefail
programa="$1"; controle="$2"; gerar="$3"; saida="$4"
command -v xdotool >/dev/null || { echo "falta xdotool"; exit 1; }
rm -rf "$saida"; mkdir -p "$saida/casa"
export GTK_USE_PORTAL=0 NO_AT_BRIDGE=1
source "$(dirname "$0")/comum.sh"
terminal_gerado "$gerar" "$saida/casa/roaming/MetaQuotes/Terminal/E5F6A7B8" 1000000 1460
iniciar_janela "$programa" "$saida"

# The logo and the card's state dot are the page's blue.
esperar_azuis "$saida/inicio.png" "a tela inicial não apareceu"
sleep 1
inicio="$(azuis "$saida/inicio.png")"
achar_cartao "$saida/inicio.png"
x="$cartao_x"; y="$cartao_y"

# A screenshot tool holds the X server for hundreds of milliseconds, longer than a fast machine
# takes to read the account: the opening card is caught by one quick read of the window's pixels.
pings_comecar "$saida/ping.txt"
xdotool mousemove --window "$janela" "$x" "$y" click 1
clique="$(date +%s%N)"
pings_clicou
# (away from the card, so that its tooltip does not cover it)
xdotool mousemove --window "$janela" 900 700
sleep 0.1
"$controle" captura "$janela" "$saida/trabalhando.ppm"

pings_terminar

# The account's tab adds its figures' blue to the opening card's.
convert "$saida/trabalhando.ppm" "$saida/trabalhando.png"
trabalhando="$(azuis_de "$saida/trabalhando.png")"
conta=0
while vivo; do
  conta="$(azuis "$saida/conta.png" || echo 0)"
  [ "${conta:-0}" -ge $((trabalhando + 300)) ] && break
  sleep 0.1
done
aberta="$(date +%s%N)"
cat "$saida/ping.txt"
echo "azuis: início $inicio, abrindo $trabalhando, conta $conta"
[ "${conta:-0}" -ge $((trabalhando + 300)) ] ||
  { echo "a aba da conta não apareceu ($conta pixels azuis)"; cat "$saida/programa.log"; exit 1; }
echo "conta aberta em até $(( (aberta - clique) / 1000000 )) ms; ${pings} pings durante a" \
  "leitura ($ocupados rodadas de 200 ms), o mais lento respondido em ${maior} ms"
echo "capturas: $saida/trabalhando.png $saida/conta.png"
# The pings must have met the analysis at work.
[ "$ocupados" -ge 1 ] || { echo "os pings não encontraram a análise trabalhando"; exit 1; }
# How fast it answers is bench/janela_grandes.sh's figure: a loaded machine delays a ping by
# hundreds of milliseconds. Here every ping is answered.
[ "$maior" -lt 5000 ] || { echo "a janela parou de responder"; exit 1; }
echo "ok"
