#!/usr/bin/env python3
# The trades of a monitor folder whose profit, commission and swap, as written, add up to
# exactly 0 while their binary sum does not (1.00 - 1.40 + 0.40 is 1e-16): how many, and on
# which days of the calendar (the close on the computer's clock, by the account file's
# distance). Given two answers of `analisar_pasta` on the whole history (before and after the
# rule that such a trade is neither a win nor a loss), checks that every day whose count of wins
# changed lost exactly its trades whose residue was above 0.
#   python3 bench/resultados_zerados.py /tmp/grande [antes.json depois.json]
import csv
import json
import re
import sys
from datetime import datetime, timedelta
from decimal import Decimal

pasta = sys.argv[1]
monitor = pasta + '/MQL5/Files/CadrixMonitor/'
distancia = 0
with open(monitor + 'conta.csv', encoding='utf-8') as f:
    for linha in f:
        if linha.startswith('servidor_menos_local_min;'):
            distancia = int(linha.split(';')[1])
acima, abaixo = {}, {}
with open(monitor + 'posicoes.csv', encoding='utf-8') as f:
    linhas = csv.reader(f, delimiter=';')
    next(linhas)
    for c in linhas:
        if Decimal(c[8]) + Decimal(c[9]) + Decimal(c[10]) != 0:
            continue
        soma = float(c[8]) + float(c[9]) + float(c[10])
        if soma == 0:
            continue
        fechamento = datetime.strptime(c[2], '%Y.%m.%d %H:%M:%S') - timedelta(minutes=distancia)
        dias = acima if soma > 0 else abaixo
        dia = fechamento.strftime('%Y-%m-%d')
        dias[dia] = dias.get(dia, 0) + 1
print(f'operações que zeram com sobra do arredondamento: {sum(acima.values())} acima de 0, '
      f'{sum(abaixo.values())} abaixo de 0')
if len(sys.argv) > 3:
    def certas(arquivo):
        html = json.load(open(arquivo, encoding='utf-8'))['html']
        dias = {m[0]: int(m[1]) for m in re.findall(
            r"data-dia='([0-9-]+)'\s+data-n='\d+' data-certas='(\d+)'", html)}
        return dias, re.search(r'([\d.]+) certas · ([\d.]+) erradas', html).groups()
    (antes, total_antes), (depois, total_depois) = certas(sys.argv[2]), certas(sys.argv[3])
    mudou = {d: antes[d] - depois[d] for d in antes if antes[d] != depois.get(d)}
    esperado = {d: n for d, n in acima.items() if d in antes}
    print('dias cujas certas mudaram:', mudou)
    print('certas · erradas:', total_antes, '->', total_depois)
    print('cada mudança é uma dessas operações' if mudou == esperado else 'há outras mudanças')
    sys.exit(0 if mudou == esperado else 1)
