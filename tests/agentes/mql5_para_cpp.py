#!/usr/bin/env python3
"""Turns an MQL5 Expert Advisor into a C++ class, mechanically, so the tests can compile it with
g++ against a scripted terminal (mql5_compat.hpp). Only what MQL5 writes differently is
rewritten; every statement of the source stays as it is:

- the byte-order mark goes, #property lines become comments;
- `input` variables become plain members (the tests set them before OnInit);
- dynamic arrays `T x[]` and array parameters `T &x[]` become MqlArray<T>;
- colour literals C'r,g,b' become MqlCor(r,g,b);
- string literals joined with '+' ("a" + "b") are joined as C++ joins them ("a" "b");
- the whole program is wrapped in a class deriving from the terminal's API, so that every
  run (a new chart, a restarted terminal) starts with fresh globals, as MetaTrader does.

Usage: mql5_para_cpp.py <fonte.mq5> <saida.hpp> <NomeDaClasse>
"""
import re
import sys


def literais_unidos(texto):
    """Joins "a" + "b" into "a" "b", walking the text token by token so that a '+' inside a
    literal, a character constant or a comment is never taken for the operator."""
    saida = []
    i, n = 0, len(texto)
    ultimo_literal_fim = -1  # index in `saida` just after the last string literal emitted
    while i < n:
        c = texto[i]
        if texto.startswith('//', i):
            fim = texto.find('\n', i)
            fim = n if fim < 0 else fim
            saida.append(texto[i:fim])
            i = fim
            continue
        if texto.startswith('/*', i):
            fim = texto.find('*/', i + 2)
            fim = n if fim < 0 else fim + 2
            saida.append(texto[i:fim])
            i = fim
            continue
        if c == '"' or c == "'":
            j = i + 1
            while j < n and texto[j] != c:
                j += 2 if texto[j] == '\\' else 1
            literal = texto[i:j + 1]
            if c == '"':
                # Between the previous literal and this one only blanks and one '+'?
                if ultimo_literal_fim >= 0:
                    meio = ''.join(saida[ultimo_literal_fim:])
                    if re.fullmatch(r'\s*\+\s*', meio):
                        del saida[ultimo_literal_fim:]
                        saida.append(meio.replace('+', ' '))
                saida.append(literal)
                ultimo_literal_fim = len(saida)
            else:
                saida.append(literal)
                ultimo_literal_fim = -1
            i = j + 1
            continue
        saida.append(c)
        if not c.isspace() and c != '+':
            ultimo_literal_fim = -1
        i += 1
    return ''.join(saida)


def converter(fonte, classe):
    texto = fonte.lstrip('\ufeff').replace('\r\n', '\n')
    texto = re.sub(r'^(\s*)#property\b(.*)$', r'\1// #property\2', texto, flags=re.M)
    texto = re.sub(r'^(\s*)input\s+', r'\1', texto, flags=re.M)
    texto = re.sub(r"\bC'(\d+),(\d+),(\d+)'", r'MqlCor(\1, \2, \3)', texto)
    # Array parameters first (they carry '&'), then declarations of dynamic arrays.
    texto = re.sub(r'\b(const\s+)?(\w+)\s*&\s*(\w+)\s*\[\s*\]', r'\1MqlArray<\2> &\3', texto)
    texto = re.sub(r'^(\s*)(\w+)(\s+)(\w+)\s*\[\s*\]\s*;', r'\1MqlArray<\2>\3\4;', texto,
                   flags=re.M)
    texto = literais_unidos(texto)
    return ('// Gerado por tests/agentes/mql5_para_cpp.py; não editar.\n'
            '#pragma once\n#include "mql5_compat.hpp"\n\n'
            'namespace vuro::mql5 {\n\n'
            f'struct {classe} : Programa {{\n  using Programa::Programa;\n\n'
            '#line 1 "CadrixMonitor.mq5"\n'
            f'{texto}\n}};\n\n}}  // namespace vuro::mql5\n')


def main():
    fonte, saida, classe = sys.argv[1:4]
    with open(fonte, encoding='utf-8-sig', newline='') as f:
        texto = f.read()
    codigo = converter(texto, classe)
    with open(saida + '.tmp', 'w', encoding='utf-8', newline='\n') as f:
        f.write(codigo)
    import os
    os.replace(saida + '.tmp', saida)


if __name__ == '__main__':
    main()
