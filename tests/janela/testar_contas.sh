#!/usr/bin/env bash
# The page in the real window under Xvfb: the home screen with the card of a monitored account,
# then a terminal report chosen in the native file dialog opens in an account tab. Leaves
# inicio.png and conta.png.
#   testar_contas.sh <cadrix-vuro> <controle_x> <vuro-cmd> <relatório> <pasta de saída>
# Exit 77 (skipped) when Xvfb is missing or the analysis commands are not in this build yet.
set -euo pipefail
programa="$1"; controle="$2"; vuro_cmd="$3"; relatorio="$4"; saida="$5"
command -v xdotool >/dev/null || { echo "falta xdotool"; exit 1; }
rm -rf "$saida"; mkdir -p "$saida/casa/Documentos"
arquivo="$saida/casa/Documentos/relatorio.html"
cp "$relatorio" "$arquivo"
# A MetaTrader data folder whose monitor wrote two operations this week: a card on the home screen.
monitor="$saida/casa/roaming/MetaQuotes/Terminal/D0E1F2/MQL5/Files/CadrixMonitor"
mkdir -p "$monitor" "$saida/casa/roaming/MetaQuotes/Terminal/D0E1F2/MQL5/Experts"
: >"$saida/casa/roaming/MetaQuotes/Terminal/D0E1F2/MQL5/Experts/CadrixMonitor.ex5"
ontem="$(date -d yesterday +%Y.%m.%d)"
{
  echo "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;saldo_abertura;posicoes_abertas"
  echo "7001;$ontem 10:00:00;$ontem 10:20:00;EURUSD;buy;0.10;1.10000;1.10120;12.00;-0.50;0.00;0;;1.09900;1.09900;100000.00;0;0;0;1000.00;0"
  echo "7002;$ontem 11:00:00;$ontem 11:30:00;WIN\$N;sell;1;120000;120100;-20.00;-0.50;0.00;0;;120200;120200;0.20;0;0;0;1011.50;0"
} >"$monitor/posicoes.csv"
printf 'campo;valor\nea_versao;4\nconta;4455667\nmoeda;BRL\nsaldo;991.00\n' >"$monitor/conta.csv"
export GTK_USE_PORTAL=0 NO_AT_BRIDGE=1
source "$(dirname "$0")/comum.sh"
iniciar_janela "$programa" "$saida"

# The logo's mark on the home screen is blue; so are the active tab's underline and the account
# page's own blues once an account is on screen.
esperar_azuis "$saida/inicio.png" "a tela inicial não apareceu"
sleep 1
inicio="$(azuis "$saida/inicio.png")"
echo "tela inicial: $saida/inicio.png ($inicio pixels azuis)"

sonda="$("$vuro_cmd" analisar_arquivo \
  "{\"caminho\":\"$arquivo\",\"filtro\":\"conta\",\"dias\":7,\"de\":\"\",\"ate\":\"\"}" 2>&1 || true)"
if [[ "$sonda" == *"ainda não está disponível"* ]]; then
  echo "análise ainda não disponível neste programa: só a tela inicial foi vista"; exit 77
fi

# The logo takes the focus (and keeps the home screen); "Abrir relatório…" is the next visible
# control; the dialog takes a typed path.
xdotool windowactivate --sync "$janela" >/dev/null 2>&1 || true
xdotool mousemove --window "$janela" 70 26 click 1
sleep 0.3
xdotool key Tab Return
dialogo=""
while vivo; do
  dialogo="$("$controle" achar "Abrir" || true)"
  [ -n "$dialogo" ] && break; sleep 0.1
done
[ -n "$dialogo" ] || { echo "o diálogo de arquivo não abriu"; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$dialogo" >/dev/null 2>&1 || true
xdotool key ctrl+l
sleep 0.3
xdotool type --delay 15 "$arquivo"
sleep 0.3
xdotool key Return

conta=0
while vivo; do
  sleep 0.2
  conta="$(azuis "$saida/conta.png" || echo 0)"
  [ "${conta:-0}" -ge $((inicio + 150)) ] && break
done
[ "${conta:-0}" -ge $((inicio + 150)) ] ||
  { echo "nenhuma aba de conta apareceu ($conta pixels azuis)"; cat "$saida/programa.log"; exit 1; }
sleep 1
azuis "$saida/conta.png" >/dev/null
echo "aba da conta: $saida/conta.png ($conta pixels azuis)"
echo "ok"
