#!/usr/bin/env bash
# Rebuilds relatorio_pt.html (UTF-16LE with its mark and CRLF line ends, as the terminal saves
# it) from the readable UTF-8 source beside it.
set -euo pipefail
cd "$(dirname "$0")"
{ printf '\xff\xfe'; sed 's/$/\r/' relatorio_pt.fonte | iconv -f UTF-8 -t UTF-16LE; } > relatorio_pt.html
