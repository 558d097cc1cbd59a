#!/usr/bin/env bash
# Makes dist/tutorial.mp4, the connect screen's "Como ligar em 1 minuto": pictures of the
# program's own screens (its page behind the test server, in Chromium under Xvfb), slides drawn
# here, captions burnt in and a synthetic pt-BR voice, as H.264/AAC in a fragmented MP4: its
# index first, then pieces of about two seconds, which the window's player takes through a
# MediaSource and a browser plays as any MP4. The video is committed, so the build needs none of
# this: run it on purpose when the screens or the steps change (scripts/tutorial/roteiro.tsv
# holds the steps and the words).
#   scripts/gerar-tutorial.sh [pasta de build] [saída]
# The build folder (default build/dev) must hold a built src/servidor-teste that carries the
# compiled monitor (VURO_AGENTES_COMPILADOS), as a release does: the pictures show its install.
# Needs Xvfb, node with tests/pagina's modules, Debian's chromium, ImageMagick, espeak-ng and
# ffmpeg.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$raiz/build/dev}" && pwd)"
destino="${2:-$raiz/dist/tutorial.mp4}"
servidor="$build/src/servidor-teste"
pasta="$raiz/scripts/tutorial"
[ -x "$servidor" ] || { echo "falta $servidor: compile o projeto antes"; exit 1; }
grep -q '^VURO_AGENTES_COMPILADOS:PATH=.' "$build/CMakeCache.txt" ||
  { echo "$build não traz o monitor compilado: configure com -DVURO_AGENTES_COMPILADOS=<pasta>"; exit 1; }
for ferramenta in Xvfb node convert espeak-ng ffmpeg ffprobe; do
  command -v "$ferramenta" >/dev/null || { echo "falta $ferramenta"; exit 1; }
done

trabalho="$(mktemp -d)"
xvfb=""
encerrar() { [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$trabalho"; }
trap encerrar EXIT

# The program's colours (the page's dark theme) and the picture's size.
SUPERFICIE="#1a1a19" GRADE="#2c2c2a" TINTA="#ffffff" TINTA2="#c3c2b7" AZUL="#3987e5"
ALERTA="#fab219"
W=1280 H=720 FAIXA=132
QPS=25

echo "== telas do programa"
exec 3>"$trabalho/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$trabalho/xvfb.log" 2>&1 &
xvfb="$!"
for _ in $(seq 50); do [ -s "$trabalho/display" ] && break; sleep 0.1; done
[ -s "$trabalho/display" ] || { echo "o Xvfb não abriu"; cat "$trabalho/xvfb.log"; exit 1; }
DISPLAY=":$(head -1 "$trabalho/display")" VURO_SERVIDOR_TESTE="$servidor" \
  node "$pasta/capturas.mjs" "$trabalho/capturas"
kill "$xvfb"; xvfb=""

# The logo as the page draws it: the blue mark, "CADRIX" in bold, "Vuro" small.
logo() {
  convert -background none \
    \( -size 40x40 xc:none -fill "$AZUL" -draw "roundrectangle 0,0 39,39 8,8" \) \
    \( -size 16x1 xc:none \) \
    \( +size -font DejaVu-Sans-Bold -pointsize 46 -fill "$TINTA" label:"CADRIX" \) \
    \( -size 12x1 xc:none \) \
    \( +size -font DejaVu-Sans -pointsize 32 -fill "$TINTA2" label:"Vuro" \) \
    -gravity center +append "$1"
}

# A slide on the video's black: the logo, then lines of "tamanho|cor|fonte|texto".
slide() {
  local saida="$1"; shift
  local linhas=()
  for linha in "$@"; do
    IFS='|' read -r tamanho cor fonte texto <<<"$linha"
    linhas+=(\( -size 1120x -background none -font "$fonte" -pointsize "$tamanho" -fill "$cor"
             -gravity center caption:"$texto" \) \( -size 1x26 xc:none \))
  done
  logo "$trabalho/logo.png"
  convert -background none "$trabalho/logo.png" \( -size 1x40 xc:none \) "${linhas[@]}" \
    -gravity center -append "$trabalho/texto.png"
  convert -size ${W}x${H} xc:black "$trabalho/texto.png" -gravity center -composite "PNG24:$saida"
}

# A picture scaled to the video, its highlight ring, and the caption on a band at the bottom.
# Every picture is written as plain RGB: the video's concat input takes them as one stream.
quadro() {
  local figura="$1" legenda="$2" saida="$3" anel=() faixa=()
  local caixa
  caixa="$(awk -v n="$(basename "$figura" .png)" '$1 == n { print $2, $3, $4, $5 }' \
    "$trabalho/capturas/destaques.tsv")"
  if [ -n "$caixa" ]; then
    read -r x y w h <<<"$caixa"
    anel=(-fill none -stroke "$ALERTA" -strokewidth 6
          -draw "roundrectangle $x,$y $((x + w)),$((y + h)) 12,12")
  fi
  if [ -n "$legenda" ]; then
    convert -size ${W}x$FAIXA xc:"$SUPERFICIE" -fill "$GRADE" -draw "rectangle 0,0 $W,1" \
      \( -size 1180x$((FAIXA - 24)) -background none -font DejaVu-Sans-Bold -pointsize 36 \
         -fill "$TINTA" -gravity center caption:"$legenda" \) -gravity center -composite \
      "$trabalho/faixa.png"
    faixa=("$trabalho/faixa.png" -gravity south -composite)
  fi
  convert "$figura" -resize "${W}x${H}!" "${anel[@]}" "${faixa[@]}" "PNG24:$saida"
}

duracao() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }

echo "== quadros e voz"
slide "$trabalho/capturas/titulo.png" \
  "76|$TINTA|DejaVu-Sans-Bold|Como ligar em 1 minuto" \
  "34|$TINTA2|DejaVu-Sans|Do MetaTrader à sua conta explicada, em poucos passos"
slide "$trabalho/capturas/fim.png" \
  "42|$TINTA|DejaVu-Sans-Bold|O CadrixMonitor só lê o histórico da conta." \
  "34|$TINTA2|DejaVu-Sans|Ele não abre, não fecha e não altera nenhuma operação." \
  "28|$TINTA2|DejaVu-Sans|Nada sai deste computador. Tudo é lido e calculado aqui, offline."

: >"$trabalho/imagens.txt"
: >"$trabalho/falas.txt"
total=0
n=0
while IFS= read -r linha; do
  case "$linha" in ''|'#'*) continue ;; esac
  # Tabs split the fields one by one (read would merge the empty caption's two tabs).
  figura="${linha%%$'\t'*}"; resto="${linha#*$'\t'}"
  legenda="${resto%%$'\t'*}"; fala="${resto#*$'\t'}"
  n=$((n + 1))
  numero="$(printf '%02d' "$n")"
  [ -f "$trabalho/capturas/$figura.png" ] || { echo "roteiro: falta a figura $figura"; exit 1; }
  quadro "$trabalho/capturas/$figura.png" "$legenda" "$trabalho/q$numero.png"
  espeak-ng -v pt-br -s 160 -p 45 -w "$trabalho/voz$numero.wav" "$fala"
  # A breath before and after every line; the picture lasts as long as its words.
  segundos="$(awk -v v="$(duracao "$trabalho/voz$numero.wav")" 'BEGIN { printf "%.2f", v + 0.5 }')"
  ffmpeg -nostdin -v error -y -i "$trabalho/voz$numero.wav" -af "adelay=200:all=1,apad" \
    -t "$segundos" -ar 44100 -ac 1 "$trabalho/trecho$numero.wav"
  printf "file '%s'\nduration %s\n" "$trabalho/q$numero.png" "$segundos" >>"$trabalho/imagens.txt"
  printf "file '%s'\n" "$trabalho/trecho$numero.wav" >>"$trabalho/falas.txt"
  total="$(awk -v a="$total" -v b="$segundos" 'BEGIN { printf "%.2f", a + b }')"
  echo "  $numero $figura: ${segundos}s"
done <"$pasta/roteiro.tsv"
# The concat list shows its last picture only when it is named once more.
printf "file '%s'\n" "$trabalho/q$(printf '%02d' "$n").png" >>"$trabalho/imagens.txt"

echo "== vídeo (${total}s)"
# A thin bar in the program's blue runs along the bottom as the video plays; the voice is
# brought to an even loudness. A key frame, and so a fragment, every two seconds.
filtro="[0:v]fps=$QPS,format=yuv420p[f];[f][2:v]overlay=x='-w+W*t/$total':y=H-h:shortest=1[v]"
filtro+=";[1:a]loudnorm=I=-16:TP=-1.5[a]"
ffmpeg -nostdin -v error -y \
  -f concat -safe 0 -i "$trabalho/imagens.txt" \
  -f concat -safe 0 -i "$trabalho/falas.txt" \
  -f lavfi -i "color=c=$AZUL:s=${W}x6:r=$QPS" \
  -filter_complex "$filtro" -map "[v]" -map "[a]" -t "$total" \
  -c:v libx264 -preset slow -tune stillimage -crf 24 -profile:v high -level 4.0 -pix_fmt yuv420p \
  -g $((QPS * 2)) -c:a aac -b:a 64k -ar 44100 -ac 1 \
  -movflags +frag_keyframe+empty_moov+default_base_moof \
  -map_metadata -1 -metadata title="Como ligar em 1 minuto" \
  "$trabalho/tutorial.mp4"
mkdir -p "$(dirname "$destino")"
mv "$trabalho/tutorial.mp4" "$destino"
echo "$destino: $(stat -c %s "$destino") bytes, $(duracao "$destino")s"
