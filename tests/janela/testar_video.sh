#!/usr/bin/env bash
# The tutorial video plays in the real window under Xvfb: on the connect screen the video's
# first frame shows (its title, with the logo's blue mark), a click on the video starts it, and
# a few seconds later the picture has changed; paused with its button, it stays still. Leaves
# video-*.png.
#   testar_video.sh <cadrix-vuro> <controle_x> <pasta de saída>
# Exit 77 (skipped) when Xvfb is missing.
set -euo pipefail
programa="$1"; controle="$2"; saida="$3"
command -v xdotool >/dev/null || { echo "falta xdotool"; exit 1; }
command -v compare >/dev/null || { echo "falta compare (imagemagick)"; exit 1; }
rm -rf "$saida"; mkdir -p "$saida"
export GTK_USE_PORTAL=0 NO_AT_BRIDGE=1
source "$(dirname "$0")/comum.sh"
iniciar_janela "$programa" "$saida"

esperar_azuis "$saida/video-inicio.png" "a página não apareceu"

# The logo takes the focus; "Abrir relatório…" and then "Conectar plataforma" follow it.
xdotool windowactivate --sync "$janela" >/dev/null 2>&1 || true
xdotool mousemove --window "$janela" 70 26 click 1
sleep 0.3
xdotool key Tab Tab Return

# The video's box: the largest area of pure black on the page, whether the video has painted its
# first frame (black around the title) or not yet.
quadro=""
regiao() {
  import -window "$janela" "$saida/video-tela.png" 2>/dev/null || return 1
  convert "$saida/video-tela.png" -alpha off -fuzz 3% -fill white -opaque black \
    -fill black +opaque white -colorspace gray -threshold 50% \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk '$NF == "gray(255)" && $4 > maior { maior = $4; caixa = $2 } END { print caixa }'
}
# Pixels of the title's blue mark (the program's blue, give or take the video's colour coding)
# inside the video's box.
marca() {
  convert "$saida/video-tela.png" -crop "$quadro" +repage -alpha off -fuzz 12% \
    -fill white -opaque "#3987e5" -fill black +opaque white -format "%[fx:round(mean*w*h)]" info:
}
pintado=0
while vivo; do
  sleep 0.3
  quadro="$(regiao || true)"
  [[ "$quadro" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || continue
  largura="${BASH_REMATCH[1]}"; altura="${BASH_REMATCH[2]}"
  qx="${BASH_REMATCH[3]}"; qy="${BASH_REMATCH[4]}"
  # A 16:9 box of a useful size.
  proporcao=$((altura * 16 / largura))
  [ "$largura" -ge 300 ] && [ "$proporcao" -ge 8 ] && [ "$proporcao" -le 9 ] || continue
  if [ "$(marca)" -ge 40 ]; then pintado=1; break; fi
done
if [ "$pintado" != 1 ]; then
  echo "o primeiro quadro do vídeo não apareceu (caixa: ${quadro:-nenhuma})"
  cat "$saida/programa.log"; exit 1
fi
echo "caixa do vídeo: $quadro"

recortar() {
  import -window "$janela" "$saida/video-tela.png" &&
    convert "$saida/video-tela.png" -crop "$quadro" +repage "$1"
}
diferentes() { compare -metric AE -fuzz 6% "$1" "$2" null: 2>&1 || true; }
total=$((largura * altura))

recortar "$saida/video-0s.png"
sleep 1
recortar "$saida/video-parado.png"
d="$(diferentes "$saida/video-0s.png" "$saida/video-parado.png")"
[ "${d%%.*}" -le $((total / 200)) ] || { echo "o vídeo mudou sem ser tocado ($d pixels)"; exit 1; }

# A click on the video plays it; three seconds on, the title has given way to the first step.
xdotool mousemove --window "$janela" $((qx + largura / 2)) $((qy + altura / 2)) click 1
sleep 3
recortar "$saida/video-3s.png"
d="$(diferentes "$saida/video-0s.png" "$saida/video-3s.png")"
echo "depois de 3 s tocando: $d de $total pixels mudaram"
[ "${d%%.*}" -ge $((total / 10)) ] || { echo "o vídeo não tocou"; cat "$saida/programa.log"; exit 1; }

# "❚❚ Pausar", the button under the video's left edge, pauses it (a button the page had disabled,
# as it does when the video fails to load, would not), and the picture holds.
xdotool mousemove --window "$janela" $((qx + 30)) $((qy + altura + 22)) click 1
sleep 0.5
recortar "$saida/video-pausa-1.png"
sleep 1.5
recortar "$saida/video-pausa-2.png"
d="$(diferentes "$saida/video-pausa-1.png" "$saida/video-pausa-2.png")"
echo "pausado por 1,5 s: $d pixels mudaram"
[ "${d%%.*}" -le $((total / 200)) ] || { echo "o vídeo não pausou"; exit 1; }
echo "ok"
