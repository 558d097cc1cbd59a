#!/usr/bin/env bash
# The calendar holds still under the pointer in the real window: an account of some months is
# opened from its home card, the page is scrolled until the calendar's highlighted week is near
# the top, one of its days is clicked, and the week's cells must be where they were (the web view
# keeps no scroll anchor: a shorter day view in place of the long overview would pull the page
# down under the pointer). Leaves antes.png and depois.png.
#   testar_calendario.sh <cadrix-vuro> <controle_x> <gerar_pasta_mt5> <pasta de saída>
# Exit 77 (skipped) when Xvfb is missing.
set -euo pipefail
programa="$1"; controle="$2"; gerar="$3"; saida="$4"
command -v xdotool >/dev/null || { echo "falta xdotool"; exit 1; }
rm -rf "$saida"; mkdir -p "$saida/casa"
export GTK_USE_PORTAL=0 NO_AT_BRIDGE=1
source "$(dirname "$0")/comum.sh"
terminal_gerado "$gerar" "$saida/casa/roaming/MetaQuotes/Terminal/C4D5E6F7" 3000 90 7 \
  "$(date +%Y-%m-%d)"
iniciar_janela "$programa" "$saida"

esperar_azuis "$saida/inicio.png" "a tela inicial não apareceu"
sleep 1
inicio="$(azuis "$saida/inicio.png")"
achar_cartao "$saida/inicio.png"
xdotool mousemove --window "$janela" "$cartao_x" "$cartao_y" click 1
conta=0
while vivo; do
  conta="$(azuis "$saida/conta.png" || echo 0)"
  [ "${conta:-0}" -ge $((inicio + 300)) ] && break
  sleep 0.1
done
[ "${conta:-0}" -ge $((inicio + 300)) ] || { echo "a conta não abriu"; cat "$saida/programa.log"; exit 1; }
sleep 1

# The highlighted week's days with a gain: the blue tint over the dark page, as a box "WxH+X+Y"
# (its mask left in $1.mask.png).
semana() {
  import -window "$janela" "$1" 2>/dev/null
  convert "$1" -alpha off -fuzz 3% -fill black +opaque "#121E2D" -fill white -opaque "#121E2D" \
    -morphology Erode Square:3 "$1.mask.png"
  convert "$1.mask.png" -format "%@" info:
}
caixa="$(semana "$saida/rolando.png")"
for _ in $(seq 60); do
  y="${caixa##*+}"
  [[ "$caixa" == 0x0* ]] || [ "$y" -lt 260 ] && break
  xdotool mousemove --window "$janela" 700 700 click 5
  sleep 0.15
  caixa="$(semana "$saida/rolando.png")"
done
# The wheel scrolls smoothly, and a busy machine draws late: the week is measured once it
# stands still, or the click lands where the page is about to leave.
while vivo; do
  sleep 0.3
  parada="$(semana "$saida/rolando.png")"
  [ "$parada" = "$caixa" ] && break
  caixa="$parada"
done
echo "semana destacada antes do clique: $caixa"
[[ "$caixa" != 0x0* ]] || { echo "a semana destacada não apareceu no calendário"; exit 1; }
# The first tinted pixel is inside a day of the week's first row: that day is clicked.
convert "$saida/rolando.png.mask.png" txt:"$saida/mascara.txt"
dia="$(grep -m1 -i '#FFFFFF' "$saida/mascara.txt" | cut -d: -f1)"
cp "$saida/rolando.png" "$saida/antes.png"
xdotool mousemove --window "$janela" $(( ${dia%,*} + 10 )) $(( ${dia#*,} + 10 )) click 1
sleep 2
# The pointer leaves, so neither the hover nor the tooltip changes what is measured.
xdotool mousemove --window "$janela" 1700 1000
sleep 0.5
depois="$(semana "$saida/depois.png")"
echo "semana destacada depois do clique: $depois"
# The week's lower right corner: the clicked day (in its first row) trades the period's inner
# outline for the open day's outer one and shows a little more tint, and moves nothing.
canto() {
  local w="${1%%x*}" resto="${1#*x}"
  local h="${resto%%+*}" xy="${resto#*+}"
  echo "$(( ${xy%+*} + w )),$(( ${xy#*+} + h ))"
}
[ "$(canto "$depois")" = "$(canto "$caixa")" ] ||
  { echo "o calendário andou sob o ponteiro: $caixa -> $depois"; exit 1; }
echo "ok"
