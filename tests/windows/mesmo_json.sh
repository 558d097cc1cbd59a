#!/usr/bin/env bash
# The Windows program answers an analysis with the same JSON as the Linux one: each report
# fixture through both, under one fixed clock and time zone.
#   mesmo_json.sh <relogio_fixo.sh> <linux vuro-cmd> <wine> <vuro-cmd.exe> <fixtures folder>
set -euo pipefail
relogio="$1"; linux="$2"; wine="$3"; windows="$4"; dados="$5"
trabalho="$(mktemp -d)"
trap 'rm -rf "$trabalho"' EXIT
export TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1
falhas=0
for relatorio in "$dados"/relatorio/*.html; do
  for filtro in conta robo; do
    argumentos="{\"caminho\":\"$relatorio\",\"filtro\":\"$filtro\",\"dias\":0}"
    # Each side keeps its memory files in a profile of its own.
    for lado in linux windows; do mkdir -p "$trabalho/$lado"; done
    APPDATA="$trabalho/linux" USERPROFILE="$trabalho/linux" \
      sh "$relogio" "2026-08-11 21:30:00" "$linux" analisar_arquivo "$argumentos" >"$trabalho/linux.json"
    APPDATA="$trabalho/windows" USERPROFILE="$trabalho/windows" \
      sh "$relogio" "2026-08-11 21:30:00" "$wine" "$windows" analisar_arquivo "$argumentos" \
      >"$trabalho/windows.json"
    if cmp -s "$trabalho/linux.json" "$trabalho/windows.json"; then
      echo "igual: $(basename "$relatorio") $filtro ($(wc -c <"$trabalho/linux.json") bytes)"
    else
      echo "DIFERENTE: $(basename "$relatorio") $filtro"
      diff <(tr ',' '\n' <"$trabalho/linux.json") <(tr ',' '\n' <"$trabalho/windows.json") | head -20
      falhas=1
    fi
  done
done
exit "$falhas"
