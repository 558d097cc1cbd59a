# Shared by the window tests (sourced): Xvfb with openbox, the program started with the user's
# folders under the test's own folder, and the count of the page's blue in a screenshot.
# Exit 77 (skipped) when Xvfb is missing.
command -v Xvfb >/dev/null || { echo "Xvfb ausente"; exit 77; }
for ferramenta in openbox import convert; do
  command -v "$ferramenta" >/dev/null || { echo "falta $ferramenta"; exit 1; }
done

pids=()
encerrar() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap encerrar EXIT

# iniciar_janela <programa> <pasta de saída>: sets DISPLAY, the user's folders, `programa_pid`
# and `janela`.
iniciar_janela() {
  local programa="$1" saida="$2"
  mkdir -p "$saida/local" "$saida/casa/roaming"
  exec 3>"$saida/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$saida/xvfb.log" 2>&1 &
  pids+=("$!")
  until [ -s "$saida/display" ]; do sleep 0.1; done
  export DISPLAY=":$(head -1 "$saida/display")"
  openbox >"$saida/openbox.log" 2>&1 &
  pids+=("$!")
  sleep 1

  export HOME="$saida/casa" LOCALAPPDATA="$saida/local" APPDATA="$saida/casa/roaming"
  export USERPROFILE="$saida/casa" WEBKIT_DISABLE_COMPOSITING_MODE=1 LIBGL_ALWAYS_SOFTWARE=1
  "$programa" >"$saida/programa.log" 2>&1 &
  programa_pid="$!"
  pids+=("$programa_pid")

  janela=""
  until [ -n "$janela" ]; do
    vivo || { echo "a janela não apareceu"; cat "$saida/programa.log"; exit 1; }
    sleep 0.2
    janela="$("$controle" achar "CADRIX Vuro — sua conta, explicada" || true)"
  done
}

# Whether the program still runs. The waits below have no time bound of their own (a busy
# machine's window manager and page take their time; a hang is CTest's timeout): they end when
# what they wait for shows, or when the program is gone.
vivo() { kill -0 "$programa_pid" 2>/dev/null; }

# esperar_azuis <png> <sentence>: screenshots into <png> until at least 60 pixels of the page's
# blue show, their count left in `azuis_vistos`; if the program ends first, prints the sentence
# and the program's log and ends the test.
esperar_azuis() {
  azuis_vistos=0
  while vivo; do
    azuis_vistos="$(azuis "$1" || echo 0)"
    [ "${azuis_vistos:-0}" -ge 60 ] && return 0
    sleep 0.2
  done
  echo "$2"; cat "$saida/programa.log"; exit 1
}

# Pixels of the page's blue (--pos of the dark theme, #438de6) in a screenshot of the window,
# saved to $1.
azuis() {
  import -window "$janela" "$1" 2>/dev/null || return 1
  azuis_de "$1"
}

# azuis_de <png>: the same count in a screenshot already taken.
azuis_de() {
  convert "$1" -alpha off -fill black +opaque "#438de6" -fill white -opaque "#438de6" \
    -format "%[fx:round(mean*w*h)]" info:
}

# terminal_gerado <gerar_pasta_mt5> <pasta> <argumentos do gerador…>: a MetaTrader data folder
# holding a generated account, its monitor installed and a login in its log, so that the home
# screen shows its card.
terminal_gerado() {
  local gerar="$1" pasta="$2"
  shift 2
  "$gerar" "$pasta" "$@" >/dev/null
  mkdir -p "$pasta/MQL5/Experts" "$pasta/logs"
  : >"$pasta/MQL5/Experts/CadrixMonitor.ex5"
  printf "0\t'51234567' authorized on Exemplo-Real through Access Point\n" >"$pasta/logs/20260101.log"
}

# achar_cartao <png>: `cartao_x` and `cartao_y` of the first account card's state dot, the first
# blue pixel below the top bar; otherwise ends the test.
achar_cartao() {
  local ponto
  ponto="$( (convert "$1" -crop +0+120 +repage txt:- | grep -i -m1 '#438DE6' | cut -d: -f1) \
    2>/dev/null || true)"
  [ -n "$ponto" ] || { echo "o cartão da conta não apareceu"; exit 1; }
  cartao_x="${ponto%,*}"; cartao_y="$(( ${ponto#*,} + 120 ))"
}

# The window is pinged in rounds of 200 ms in the background, from before a click until the
# work that click started is over: a round is busy when the program's work threads (every thread
# of its process but the first, the window's) took processor time during it or one of them was
# running or waiting for a core at its start or end (on a machine busy with other work they get a
# small share of a core, and wait most of the time). Pinging starts before the click because a
# machine with many cores reads a large account before a second command could start pinging.
#   pings_comecar <arquivo>   before the click: each round's line goes to <arquivo>
#   pings_clicou              right after it: rounds from this one on are the work's
#   pings_terminar            waits for the first round at rest after a busy one (150 rounds
#                             at most) and leaves `pings` (answered during the busy rounds),
#                             `ocupados` (busy rounds), `maior` (the slowest answer in ms from
#                             the click on; 5000 for a ping never answered) and `lentos`
#                             (answers slower than 50 ms).
pings_comecar() {
  arquivo_pings="$1"
  rm -f "$1.clique"; : >"$1"
  # "<ticks of processor time> <threads running or waiting for a core>" of the work threads.
  trabalho() {
    local t campos ticks=0 prontas=0
    for t in /proc/"$programa_pid"/task/*; do
      [ "${t##*/}" = "$programa_pid" ] && continue
      # The fields after the name: the state first, the user and system times 12th and 13th.
      read -r -a campos < <(sed -E 's/.*\) //' "$t/stat" 2>/dev/null) || continue
      ticks=$((ticks + campos[11] + campos[12]))
      [ "${campos[0]}" = R ] && prontas=$((prontas + 1))
    done
    echo "$ticks $prontas"
  }
  (
    visto=0
    for _ in $(seq 150); do
      read -r antes prontas_antes < <(trabalho); t0="$(date +%s%N)"
      rodada="$("$controle" ping "$janela" 200)"
      read -r depois prontas_depois < <(trabalho); t1="$(date +%s%N)"
      # A round that ends after the click is the work's: the click fell in it or before it.
      fase=antes; [ -e "$1.clique" ] && fase=depois
      ocupada=0
      { [ "$depois" -gt "$antes" ] || [ "$prontas_antes" -gt 0 ] || [ "$prontas_depois" -gt 0 ]; } &&
        ocupada=1
      echo "$fase ocupada=$ocupada $rodada trabalho=$(( (depois - antes) * 1000 / $(getconf CLK_TCK) ))ms/$(( (t1 - t0) / 1000000 ))ms" \
        "prontas=$prontas_antes,$prontas_depois" >>"$1"
      [ "$fase" = depois ] || continue
      [ "$ocupada" = 1 ] && visto=1 && continue
      [ "$visto" = 1 ] && break
    done
  ) &
  pinger_pid="$!"
  pids+=("$pinger_pid")
}

pings_clicou() { : >"$arquivo_pings.clique"; }

pings_terminar() {
  local fase ocupada n m l linha
  wait "$pinger_pid" || true
  pings=0; maior=0; ocupados=0; lentos=0
  while read -r linha; do
    read -r fase ocupada n m < <(sed -E \
      's/^([a-z]+) ocupada=([01]) pings=([0-9]+) maior=([0-9]+).*/\1 \2 \3 \4/' <<<"$linha")
    [ "$fase" = depois ] || continue
    [ "$m" -gt "$maior" ] && maior="$m"
    [ "$ocupada" = 1 ] || continue
    l="$(sed -E 's/.*lentos=(.*) trabalho=.*/\1/' <<<"$linha" | wc -w)"
    pings=$((pings + n)); ocupados=$((ocupados + 1)); lentos=$((lentos + l))
  done <"$arquivo_pings"
}
