#!/usr/bin/env bash
# Runs every built fuzz target for N seconds, all at once, each on a copy of its seed corpus.
# Fails when any target finds a crash, leak or sanitizer report.
set -euo pipefail
pasta_build="$1"; segundos="$2"
raiz="$(cd "$(dirname "$0")/.." && pwd)"
trabalho="$(mktemp -d)"
pids=(); nomes=()
for alvo in "$pasta_build"/tests/*_fuzz; do
  [ -x "$alvo" ] || continue
  nome="$(basename "$alvo")"
  mkdir -p "$trabalho/$nome/corpus" "$trabalho/$nome/achados"
  if [ -d "$raiz/tests/fuzz/corpus/$nome" ]; then cp -r "$raiz/tests/fuzz/corpus/$nome/." "$trabalho/$nome/corpus/"; fi
  "$alvo" -max_total_time="$segundos" -rss_limit_mb=4096 -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$trabalho/$nome/achados/" "$trabalho/$nome/corpus" >"$trabalho/$nome/log" 2>&1 &
  pids+=("$!"); nomes+=("$nome")
done
falhou=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${nomes[$i]}: clean ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$trabalho/${nomes[$i]}/log" | tail -1 || true))"
  else
    echo "fuzz ${nomes[$i]}: FOUND A PROBLEM"; tail -n 60 "$trabalho/${nomes[$i]}/log"; falhou=1
  fi
done
exit "$falhou"
