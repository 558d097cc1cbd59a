#!/usr/bin/env bash
# The real window under Xvfb, with openbox managing it: the program starts, its page answers
# (the logo's blue mark shows), the window
# opens maximised, restores to 1360x940 and cannot shrink below 940x620. Leaves janela.png.
# Exit 77 (skipped) when Xvfb is missing.
set -euo pipefail
programa="$1"; controle="$2"; saida="$3"
# The page's buttons that are an emoji alone show empty boxes without a colour-emoji font.
fc-list : family | grep -qi "Noto Color Emoji" ||
  { echo "falta a fonte de emoji colorida (fonts-noto-color-emoji)"; exit 1; }
rm -rf "$saida"; mkdir -p "$saida"
source "$(dirname "$0")/comum.sh"
iniciar_janela "$programa" "$saida"

esperar_azuis "$saida/janela.png" "a página não respondeu pela ponte"
echo "página pronta: $azuis_vistos pixels do azul da ponte em $saida/janela.png"

estado="$("$controle" estado "$janela")"
echo "maximizada: $estado"
[[ "$estado" == maximizada=1* ]] || { echo "a janela não abriu maximizada"; exit 1; }
[[ "$estado" == *"largura=1920 "* ]] || { echo "maximizada deveria ocupar a largura da tela"; exit 1; }
[[ "$estado" == *"minimo=940x620"* ]] || { echo "o tamanho mínimo não é 940x620"; exit 1; }

# The request is repeated every second until it takes: one sent while the window manager is
# still settling the window's first maximise is lost, and on a busy machine that lasts tens of
# seconds.
i=0
while vivo; do
  [ $((i++ % 10)) = 0 ] && "$controle" restaurar "$janela"
  estado="$("$controle" estado "$janela")"
  [[ "$estado" == maximizada=0* ]] && break; sleep 0.1
done
sleep 0.5
estado="$("$controle" estado "$janela")"
echo "restaurada ($(( (i + 9) / 10 )) pedidos): $estado"
[[ "$estado" == "maximizada=0 largura=1360 altura=940 minimo=940x620" ]] ||
  { echo "restaurada deveria medir 1360x940"; exit 1; }

# Repeated too, until the size changes; then it must have stopped at the least.
restaurada="$estado"
i=0
while vivo; do
  [ $((i++ % 10)) = 0 ] && "$controle" redimensionar "$janela" 500 300
  estado="$("$controle" estado "$janela")"
  [ "$estado" != "$restaurada" ] && break; sleep 0.1
done
sleep 0.5
estado="$("$controle" estado "$janela")"
echo "depois de tentar 500x300 ($(( (i + 9) / 10 )) pedidos): $estado"
[[ "$estado" == "maximizada=0 largura=940 altura=620 minimo=940x620" ]] ||
  { echo "a janela encolheu abaixo do mínimo"; exit 1; }
# Ctrl+0 sets the zoom step, which the page keeps in its local storage.
command -v xdotool >/dev/null || { echo "falta xdotool"; exit 1; }
xdotool windowactivate --sync "$janela" >/dev/null 2>&1 || true
xdotool mousemove --window "$janela" 400 400 click 1
sleep 0.3
xdotool key ctrl+0
sleep 1
# Closed by its close button, the program ends by itself and the page's local storage stays in
# the program's data folder for the next run.
# (asked again every 5 s until it ends: a busy machine's window may miss it).
i=0
while vivo; do
  [ $((i++ % 50)) = 0 ] && { "$controle" fechar "$janela" 2>/dev/null || true; }
  sleep 0.1
done
wait "$programa_pid" || { echo "o programa terminou com erro"; cat "$saida/programa.log"; exit 1; }
armazenado="$(grep -rla zoom "$LOCALAPPDATA/com.orvanel.cadrixvuro/webview/dados/localstorage" || true)"
[ -n "$armazenado" ] || { echo "o armazenamento local da página não ficou na pasta de dados"; exit 1; }
echo "armazenamento local: $armazenado"
echo "ok"
