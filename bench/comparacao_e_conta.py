#!/usr/bin/env python3
# The period comparison and the account page of the same two periods of a monitor folder, figure
# by figure: operations, result, win rate, average gain and loss, payoff, drawdown, risk as a
# share of the balance and its spread. Prints each pair and whether they agree (a card may carry
# more decimals than the page: it agrees when a value it rounds from reads as the page writes it).
#   build/release/bench/gerar_pasta_mt5 /tmp/grande 100000 365 42 2026-12-16
#   python3 bench/comparacao_e_conta.py build/release/src/vuro-cmd /tmp/grande 2026-06-18 2026-09-16
# Needs libfaketime: the commands run on 2026-12-17, as the generated folder's last day asks.
import json
import os
import re
import subprocess
import sys
import tempfile

cmd, pasta, de, ate = sys.argv[1:5]
app = tempfile.mkdtemp()
env = dict(os.environ, APPDATA=app, TZ='UTC')
relogio = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'comum',
                       'relogio_fixo.sh')


def rodar(nome, args):
    saida = subprocess.run(['sh', relogio, '2026-12-17 12:00:00', cmd, nome, json.dumps(args)],
                           env=env, capture_output=True, text=True, check=True).stdout
    return json.loads(saida)


def numero(texto):
    return float(texto.replace('\u2212', '-').replace('.', '').replace(',', '.').replace('%', ''))


def regra(p):
    """A share as the account page writes it."""
    if p == 0:
        return '0%'
    if p >= 9.95:
        return f'{round(p):,}'.replace(',', '.') + '%'
    t = f'{p:.1f}'.replace('.', ',')
    return 'menos de 0,1%' if t == '0,0' else t + '%'


def cabe(cartao, pagina):
    x = numero(cartao)
    casas = len(cartao.split(',')[1].rstrip('%')) if ',' in cartao else 0
    meia = 0.5 * 10 ** -casas * 0.999
    return any(regra(x + k * meia) == pagina for k in (-1, 0, 1))


def dinheiro(x):
    t = f'{abs(x):,.2f}'.replace(',', 'X').replace('.', ',').replace('X', '.')
    return ('\u2212' if x < 0 and t != '0,00' else '') + t


comparacao = rodar('pesquisar_desempenho', {'tipo': 'pasta', 'valor': pasta, 'de': de, 'ate': ate})
assert comparacao['ok'], comparacao['erro']
resumo, cartoes = comparacao['resumo'], comparacao['cards']


def cartao(rotulo):
    """The card's values, before and now; None when the comparison has no such card."""
    inicio = cartoes.find('<h4>' + rotulo + '</h4>')
    if inicio < 0:
        return None
    c = cartoes[inicio:]
    return (re.search(r"class='vel-antes'>[^<]*: <b>([^<]*)</b>", c).group(1),
            re.search(r"class='vel-agora'>[^<]*: <b>([^<]*)</b>", c).group(1))


def pagina(d, a):
    html = rodar('analisar_pasta', {'pasta': pasta, 'filtro': 'conta', 'dias': 0, 'de': d,
                                    'ate': a})['html']

    def kpi(rotulo):
        return re.sub(r'\s+', ' ', re.search('<span>' + rotulo + '</span>(.*?)</div>', html,
                                             re.S).group(1))
    f = {}
    m = re.search(r'USD ([^<]*)</b> <small>([\d.]+) operaç', kpi('Lucro/prejuízo no período'))
    f['resultado'], f['n'] = m.group(1), int(m.group(2).replace('.', ''))
    m = re.search(r'<b>([^<]*)</b> <small>([\d.]+) certas', kpi('Taxa de acerto'))
    f['acerto'], f['certas'] = m.group(1), int(m.group(2).replace('.', ''))
    m = re.search(r'USD ([^<]*)</b> <small>quando perde, deixa USD ([^<]*)</small>',
                  kpi('Quando ganha, leva'))
    f['ganho'], f['perda'] = m.group(1), m.group(2)
    f['queda'] = re.search(r'USD ([^<]*)</b>', kpi(
        r'Maior queda desde o topo <small class="apelido">\(drawdown\)</small>')).group(1)
    risco = kpi('Risco por operação')
    m = re.search(r'<small>(.*?) do saldo · varia', risco)
    f['risco_pct'] = m.group(1) if m else None
    f['risco_var'] = re.search(r'varia (.*?) (entre operações|de uma para outra)', risco).group(1)
    return f


todas = True
for i, (quando, d, a, n, resultado) in enumerate((
        ('antes', resumo['de_ant'], resumo['ate_ant'], resumo['n_ant'], resumo['resultado_ant']),
        ('agora', de, ate, resumo['n'], resumo['resultado']))):
    p = pagina(d, a)
    pares = [('operações', p['n'], n, p['n'] == n),
             ('lucro/prejuízo', p['resultado'], dinheiro(resultado),
              p['resultado'] == dinheiro(resultado))]
    c = cartao('taxa de acerto')[i]
    pares.append(('taxa de acerto', p['acerto'], c,
                  regra(100 * p['certas'] / p['n']) == p['acerto'] == c))
    c = cartao('ganho médio por operação')[i]
    pares.append(('ganho médio', p['ganho'], c, p['ganho'] == c))
    c = cartao('perda média por operação')[i]
    pares.append(('perda média', p['perda'], c, '\u2212' + p['perda'] == c))
    c = cartao('payoff — ganho a cada 1 de prejuízo')[i]
    payoff = numero(p['ganho']) / numero(p['perda'])
    pares.append(('payoff (ganho ÷ perda da página)', f'{payoff:.4f}', c,
                  abs(payoff - numero(c)) < 0.006))
    c = cartao('maior queda desde o topo (drawdown)')[i]
    pares.append(('maior queda', p['queda'], c, p['queda'] == c))
    c = cartao('risco por operação')
    c = c[i] if c else 'sem cartão'
    conhecido = c not in ('sem cartão', 'não se sabe')
    pares.append(('risco em % do saldo', p['risco_pct'], c,
                  cabe(c, p['risco_pct']) if conhecido and p['risco_pct'] else
                  not conhecido and p['risco_pct'] is None))
    c = cartao('consistência do tamanho')[i]
    pares.append(('variação do risco', p['risco_var'], c, regra(numero(c) * 100) == p['risco_var']))
    for nome, na_pagina, na_comparacao, igual in pares:
        todas &= igual
        print(f"{'ok    ' if igual else 'DIFERE'} {quando} {d} a {a}, {nome}: página "
              f"{na_pagina!r}, comparação {na_comparacao!r}")
print('todas concordam' if todas else 'há diferenças')
sys.exit(0 if todas else 1)
