#!/usr/bin/env bash
# The window keeps answering while a large account is read. The home card of an account of a
# million operations is clicked; while the analysis runs the window manager's ping is answered
# within 100 ms every 50 ms and the card shows that it is opening (trabalhando.png); then the
# account's tab appears (conta.png).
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

# Screenshots hold the X server (hundreds of milliseconds): none is taken while pinging.
xdotool mousemove --window "$janela" "$x" "$y" click 1
clique="$(date +%s%N)"
# (away from the card, so that its tooltip does not cover it)
xdotool mousemove --window "$janela" 900 700
sleep 0.1
import -window "$janela" "$saida/trabalhando.png"
"$controle" ping "$janela" 600 >"$saida/ping.txt"
durante="$(azuis "$saida/durante.png" || echo 0)"
conta=0
for _ in $(seq 300); do
  conta="$(azuis "$saida/conta.png" || echo 0)"
  [ "${conta:-0}" -ge $((durante + 300)) ] && break
  sleep 0.1
done
aberta="$(date +%s%N)"
[ "${conta:-0}" -ge $((durante + 300)) ] ||
  { echo "a aba da conta não apareceu ($conta pixels azuis)"; cat "$saida/programa.log"; exit 1; }
duracao=$(( (aberta - clique) / 1000000 ))
read -r pings maior < <(sed -E 's/pings=([0-9]+) maior=([0-9]+).*/\1 \2/' "$saida/ping.txt")
cat "$saida/ping.txt"
echo "azuis: início $inicio, durante $durante, conta $conta"
echo "conta aberta em ${duracao} ms; ${pings} pings durante a leitura, o mais lento respondido em ${maior} ms"
echo "capturas: $saida/trabalhando.png $saida/conta.png"
# The pings must have met the analysis at work: the account had not opened when they ended.
[ "$duracao" -gt 900 ] || { echo "a análise acabou antes de medir a janela"; exit 1; }
[ "$maior" -lt 100 ] || { echo "a janela parou de responder por ${maior} ms"; exit 1; }
echo "ok"
