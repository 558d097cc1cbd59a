#!/usr/bin/env python3
# Writes the monitor folders of the cross-screen test (tests/telas): small accounts whose figures
# every screen shows. Run from this folder; the files it writes are kept in the
# repository, so this runs only when an account changes.
#   deposito          1.000 earns +10 a day for 20 days, 40.000 comes in on 25/10, then ten
#                     losses of −200 and sixteen gains of +50 (balances carried as saldo_abertura)
#   deposito_no_meio  a trade open from 02/11 to 20/11 while 40.000 comes in on 05/11 and 500
#                     goes out on 10/11; the trades around it
#   robos             no saldo_abertura (the balance is worked back from conta.csv's); two robots,
#                     trades that net 0,00 by design and by float residue (1,00 − 1,40 + 0,40 and
#                     0,10 + 0,20 − 0,30), a symbol whose trades cancel out
#   saldo_negativo    no saldo_abertura, and the balance worked back reaches below zero
#   depois_de_hoje    trades tomorrow, on 23/12 and in 2027 (today is 16/12/2026)
#   robos_com_saldo   the trader and a robot, balances carried; 9.000 goes out after October
#                     and 20.000 comes in at the end of November
#   verao             a New York computer and a server at GMT+2: the distance between the clocks
#                     changes on 01/11; trades at the server's small hours fall on the day before
#   sobreposta_ganho  a trade opened on 04/12 closes inside the last 7 days (10/12), after another
#   sobreposta_perda  opened beside it closed before them with +500 (or −500): the window starts
#   sobreposta_queda  with 1.500 (or 500), not the 1.000 the first one opened with; the third
#                     falls from the window's start
#   aportes_no_periodo  one symbol, all manual: money comes in and goes out inside November and
#                     inside the last 30 and 7 days, before a peak and between a peak and its fall
#   sobreposta_robos  the trader (EURUSD alone, GBPUSD beside a robot) and the robot each have a
#                     trade open from 07/12 to the first closes of the last 7 days; a trade closes
#                     and 500 comes in between, read by an opening on 08/12; then thirty trades
#                     each, which fall from the window's start enough to be observed
import os

CABECALHO = ('position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;'
             'commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;'
             'sl_afastamentos;saldo_abertura;posicoes_abertas')

# Entry price, stop distance, point value and volume by symbol: a risk of 20, 20 and 10.
ATIVOS = {'EURUSD': (1.1, 0.002, 100000, 0.10), 'GBPUSD': (1.27, 0.002, 100000, 0.10),
          'XAUUSD': (2000.0, 10.0, 100, 0.01)}


class Conta:
    def __init__(self, nome, campos, com_saldo=True, saldo_inicial=0.0):
        self.nome, self.campos, self.com_saldo = nome, campos, com_saldo
        self.saldo = saldo_inicial
        self.linhas = []
        self.proximo = 1

    def mover(self, valor):
        """Money deposited (above 0) or withdrawn: seen only in the next trade's balance."""
        self.saldo += valor

    def op(self, abre, fecha, ativo, lado, partes, magic=0, comentario='', saldo=None):
        """`partes` is the result, or its profit, commission and swap as written."""
        if not isinstance(partes, tuple):
            partes = (f'{partes:.2f}', '0.00', '0.00')
        resultado = sum(float(p) for p in partes)
        preco, distancia, ponto, volume = ATIVOS[ativo]
        compra = lado == 'buy'
        saida = preco + (resultado if compra else -resultado) / (ponto * volume)
        stop = preco - distancia if compra else preco + distancia
        casas = 2 if ativo == 'XAUUSD' else 5
        if saldo is None:
            saldo = self.saldo
        self.linhas.append(';'.join([
            str(self.proximo), abre, fecha, ativo, lado, f'{volume:.2f}', f'{preco:.{casas}f}',
            f'{saida:.{casas}f}', *partes, str(magic), comentario, f'{stop:.{casas}f}',
            f'{stop:.{casas}f}', str(ponto), '', '0', '0',
            f'{saldo:.2f}' if self.com_saldo else '', '0']))
        self.proximo += 1
        return resultado

    def fechar(self, resultado):
        self.saldo += resultado

    def gravar(self):
        pasta = os.path.join(self.nome, 'MQL5', 'Files', 'CadrixMonitor')
        os.makedirs(pasta, exist_ok=True)
        with open(os.path.join(pasta, 'posicoes.csv'), 'w', newline='\n') as f:
            f.write(CABECALHO + '\n' + '\n'.join(self.linhas) + '\n')
        campos = dict(self.campos, saldo=f'{self.saldo:.2f}')
        with open(os.path.join(pasta, 'conta.csv'), 'w', newline='\n') as f:
            f.write('campo;valor\n' + ''.join(f'{k};{v}\n' for k, v in campos.items()))


def campos(conta, **mais):
    return {'ea_versao': '5', 'conta': conta, 'corretora': 'Corretora Teste', 'moeda': 'USD',
            'fuso_servidor_min': '120', 'servidor_menos_local_min': '120', **mais,
            'atualizado': '2026.12.16 09:00:00'}


def dia(d):
    return f'2026.{d[0]:02d}.{d[1]:02d}'


def simples(conta, d, hora, ativo, lado, resultado, **k):
    """One trade of 20 minutes from `hora` on day d (month, day)."""
    h, m = (int(x) for x in hora.split(':'))
    fim = f'{h + (m + 20) // 60:02d}:{(m + 20) % 60:02d}'
    r = conta.op(f'{dia(d)} {hora}:00', f'{dia(d)} {fim}:00', ativo, lado, resultado, **k)
    conta.fechar(r)


def deposito():
    c = Conta('deposito', campos('54001'), saldo_inicial=1000)
    for i in range(20):
        simples(c, (10, 1 + i), '10:00', ('EURUSD', 'GBPUSD')[i % 2], 'buy', 10)
    c.mover(40000)  # 25/10
    for i in range(10):
        simples(c, (11, 2 + i), '11:00', 'EURUSD', 'sell', -200)
    for i in range(16):
        simples(c, (11, 12 + i), '15:00', ('GBPUSD', 'EURUSD')[i % 2], 'buy', 50)
    c.gravar()


def deposito_no_meio():
    c = Conta('deposito_no_meio', campos('54002'), saldo_inicial=1000)
    for i, r in enumerate((8, -3, 5, 12, -4, 6, 9, -2, 10, 4)):
        simples(c, (10, (19, 20, 21, 22, 23, 26, 27, 28, 29, 30)[i]), '10:00', 'EURUSD', 'buy', r)
    simples(c, (11, 2), '09:00', 'GBPUSD', 'sell', 14)
    longa = c.saldo  # 1.059: the balance the long trade opens with
    rapidas = [((11, 3), 7), ((11, 4), -5)]
    for d, r in rapidas:
        simples(c, d, '14:00', 'EURUSD', 'buy', r)
    c.mover(40000)  # 05/11
    for d, r in (((11, 6), 6), ((11, 9), -4), ((11, 10), 8)):
        simples(c, d, '14:00', 'EURUSD', 'buy', r)
    c.mover(-500)  # 10/11, after the day's trade
    for d, r in (((11, 11), 5), ((11, 12), -6), ((11, 13), 9)):
        simples(c, d, '14:00', 'EURUSD', 'buy', r)
    # From 15/11: the long trade closes on 20/11 with +100, nine small ones make +70, after a
    # drop of 15 from the period's first peak.
    for d, r in (((11, 16), 12), ((11, 17), -8), ((11, 18), -7), ((11, 19), 15)):
        simples(c, d, '14:00', 'GBPUSD', 'buy', r)
    r = c.op('2026.11.02 10:00:00', '2026.11.20 15:00:00', 'XAUUSD', 'buy', 100, saldo=longa)
    c.fechar(r)
    for d, r in (((11, 23), 20), ((11, 24), 9), ((11, 25), -4), ((11, 26), 18), ((11, 27), 15)):
        simples(c, d, '14:00', 'GBPUSD', 'buy', r)
    c.gravar()


def robos():
    c = Conta('robos', campos('54003'), com_saldo=False, saldo_inicial=5000)
    zero_residuo = ('1.00', '-1.40', '0.40')  # adds up to 1e-16
    zero_decimos = ('0.10', '0.20', '-0.30')  # adds up to 5.6e-17
    zero = ('0.00', '0.00', '0.00')
    dias = [(11, d) for d in (2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 23, 24, 25,
                              26, 27)]
    for i, d in enumerate(dias):
        simples(c, d, '09:00', 'EURUSD', 'buy', (15, -8, 22, -12, 9)[i % 5])
        if i % 2 == 0:
            simples(c, d, '13:00', 'GBPUSD', 'sell', (-6, 11, 7, -9)[i % 4], magic=1001,
                    comentario='grade')
        if i % 3 == 0:
            simples(c, d, '16:00', 'EURUSD', 'buy', (25, -18)[i % 2], magic=2002,
                    comentario='tendencia')
    # The trader's day: one win, one loss and three that net 0,00.
    d = (12, 1)
    simples(c, d, '08:00', 'EURUSD', 'buy', 10)
    simples(c, d, '09:00', 'EURUSD', 'buy', -10)
    simples(c, d, '10:00', 'EURUSD', 'buy', zero_residuo)
    simples(c, d, '11:00', 'GBPUSD', 'sell', zero_decimos)
    simples(c, d, '12:00', 'GBPUSD', 'buy', zero)
    # The robot's day: two that net 0,00, and the other robot's win.
    d = (12, 2)
    simples(c, d, '10:00', 'EURUSD', 'buy', zero_residuo, magic=1001, comentario='grade')
    simples(c, d, '11:00', 'EURUSD', 'sell', zero, magic=1001, comentario='grade')
    simples(c, d, '12:00', 'GBPUSD', 'buy', 13, magic=2002, comentario='tendencia')
    # Gold cancels out: +15 and −15.
    simples(c, (12, 3), '14:00', 'XAUUSD', 'buy', 15)
    simples(c, (12, 4), '14:00', 'XAUUSD', 'sell', -15)
    for i, d in enumerate([(12, x) for x in (7, 8, 9, 10, 11, 14, 15)]):
        simples(c, d, '09:00', 'EURUSD', 'buy', (6, -4, 11, -7)[i % 4])
        simples(c, d, '13:00', 'GBPUSD', 'sell', (9, -5)[i % 2], magic=1001, comentario='grade')
    c.gravar()


def robos_com_saldo():
    c = Conta('robos_com_saldo', campos('54007'), saldo_inicial=10000)
    for i in range(1, 29):
        simples(c, (10, i), '09:00', 'EURUSD', 'buy', (60, -40, 30, -20)[i % 4])
        simples(c, (10, i), '13:00', 'GBPUSD', 'sell', (90, -30)[i % 2], magic=1001,
                comentario='grade')
    c.mover(-9000)  # 30/10
    for i in range(1, 29):
        simples(c, (11, i), '09:00', 'EURUSD', 'buy', (-60, 20, -30, 10)[i % 4])
        simples(c, (11, i), '13:00', 'GBPUSD', 'sell', (-40, 25)[i % 2], magic=1001,
                comentario='grade')
    c.mover(20000)  # 29/11
    for i in range(1, 15):
        simples(c, (12, i), '09:00', 'EURUSD', 'buy', (25, -10)[i % 2])
    c.gravar()


def saldo_negativo():
    c = Conta('saldo_negativo', campos('54004'), com_saldo=False, saldo_inicial=-600)
    # January: +600 from a balance worked back to −600 (deposits the file does not show);
    # February: +2; March and April: +298 on a balance worked back to 2.
    for i in range(20):
        simples(c, (1, 5 + i), '10:00', 'EURUSD', 'buy', (80, -20)[i % 2])
    simples(c, (2, 10), '10:00', 'EURUSD', 'buy', 2)
    for i in range(20):
        simples(c, ((3, 4)[i // 10], 2 + 2 * (i % 10)), '10:00', 'GBPUSD', 'buy',
                (40, -10.2)[i % 2])
    c.gravar()


def depois_de_hoje():
    c = Conta('depois_de_hoje', campos('54005'), saldo_inicial=2000)
    for i, d in enumerate((16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 30)):
        simples(c, (11, d), '10:00', 'EURUSD', 'buy', (12, -7, 5)[i % 3])
    for i, d in enumerate((1, 2, 3, 4, 7, 8, 9, 10, 11, 14, 15, 16)):
        simples(c, (12, d), '10:00', ('EURUSD', 'GBPUSD')[i % 2], 'buy', (9, -6, 14, -3)[i % 4])
    simples(c, (12, 17), '10:00', 'GBPUSD', 'buy', 8)  # tomorrow: a server's clock ahead
    simples(c, (12, 23), '10:00', 'EURUSD', 'buy', 40)
    r = c.op('2027.06.01 10:00:00', '2027.06.01 10:30:00', 'GBPUSD', 'sell', 25)
    c.fechar(r)
    c.gravar()


def verao():
    # The server at GMT+2 all year; the computer in New York, 6 hours behind it in summer and 7
    # in winter, from 01/11 02:00 (08:00 on the server).
    c = Conta('verao', campos(
        '54006', servidor_menos_local_min='420',
        servidor_menos_local_historico='2026.01.01 00:00:00=420,2026.03.08 09:00:05=360,'
                                       '2026.11.01 08:00:05=420'), saldo_inicial=8000)
    horas = ('03:10', '15:40', '20:20', '05:50', '10:30')  # server clock
    dias = [(10, d) for d in range(19, 32)] + [(11, d) for d in range(1, 15)]
    for i, d in enumerate(dias):
        h = horas[i % 5]
        simples(c, d, h, ('EURUSD', 'GBPUSD', 'XAUUSD')[i % 3], ('buy', 'sell')[i % 2],
                (14, -9, 6, -11, 17, 8)[i % 6], **({'magic': 3003, 'comentario': 'madrugada'}
                                                  if h in ('03:10', '05:50') else {}))
    # Open on the last night of summer time, closed after the change.
    r = c.op('2026.10.31 23:30:00', '2026.11.01 09:30:00', 'EURUSD', 'buy', 21)
    c.fechar(r)
    c.gravar()


def sobreposta(nome, conta, meio, resultados):
    """A trade opened on 04/12 closes on 10/12, inside the last 7 days; one opened an hour after
    it closes on 07/12 with `meio`, before them; then five trades carry the real balance."""
    c = Conta(nome, campos(conta), saldo_inicial=1000)
    primeiro, *cinco = resultados
    longa = c.op('2026.12.04 10:00:00', '2026.12.10 09:00:00', 'EURUSD', 'buy', primeiro)
    c.fechar(c.op('2026.12.04 11:00:00', '2026.12.07 10:00:00', 'GBPUSD', 'buy', meio))
    c.fechar(longa)
    for d, r in zip(((12, 10), (12, 11), (12, 14), (12, 15), (12, 16)), cinco):
        simples(c, d, '14:00' if d == (12, 10) else '10:00', 'EURUSD', 'buy', r)
    c.gravar()


def sobrepostas():
    sobreposta('sobreposta_ganho', '54008', 500, (10, 5, 5, 5, 5, 5))
    sobreposta('sobreposta_perda', '54009', -500, (10, 5, 5, 5, 5, 5))
    sobreposta('sobreposta_queda', '54010', -500, (-30, 5, -10, 5, 5, 5))


def aportes_no_periodo():
    c = Conta('aportes_no_periodo', campos('54011'), saldo_inicial=1000)
    for i, d in enumerate((15, 16, 19, 20, 21, 22, 23, 26, 27, 28, 29, 30)):
        simples(c, (10, d), '10:00', 'EURUSD', 'buy', (15, -5)[i % 2])
    # November, two trades a day: +100, 2.000 in, +200 to the peak of 13/11, 500 in, −600 down to
    # 20/11, 1.000 out, +180.
    novembro = [(2, 3, 4, 5, 6), (9, 10, 11, 12, 13), (16, 17, 18, 19, 20),
                (23, 24, 25, 26, 27, 30)]
    for dias, r, antes in zip(novembro, (10, 20, -60, 15), (0, 2000, 500, -1000)):
        c.mover(antes)
        for d in dias:
            for hora in ('10:00', '15:00'):
                simples(c, (11, d), hora, 'EURUSD', 'buy', r)
    # December: 3.000 in on 03/12; inside the last 7 days, 1.000 in before their peak of 10/12
    # and 500 out on the way down.
    for d, r in ((1, 10), (2, -5), (3, 20), (4, -15), (7, 5), (8, -10), (9, 25), (10, 10),
                 (11, -20), (14, -30), (15, 15), (16, 25)):
        c.mover({3: 3000, 10: 1000, 14: -500}.get(d, 0))
        simples(c, (12, d), '10:00', 'EURUSD', 'buy', r)
    c.gravar()


def sobreposta_robos():
    c = Conta('sobreposta_robos', campos('54012'), saldo_inicial=2000)
    robo = {'magic': 1001, 'comentario': 'grade'}
    for d, r in ((1, (15, -5)), (2, (-5, 10)), (3, (20, 5)), (4, (-10, -10))):
        for hora, x in zip(('10:00', '15:00'), r):
            simples(c, (12, d), hora, 'EURUSD', 'buy', x)
    # Opened on 07/12 with 2.020; they close first in the window, with −30 each.
    longas = [c.op('2026.12.07 10:00:00', '2026.12.09 09:00:00', 'EURUSD', 'buy', -30),
              c.op('2026.12.07 10:30:00', '2026.12.09 09:30:00', 'GBPUSD', 'buy', -30),
              c.op('2026.12.07 11:00:00', '2026.12.09 10:00:00', 'GBPUSD', 'sell', -30, **robo)]
    simples(c, (12, 7), '14:00', 'XAUUSD', 'buy', -200)
    c.mover(500)  # 08/12, seen only by the other robot's opening
    simples(c, (12, 8), '14:00', 'XAUUSD', 'sell', 100, magic=2002, comentario='tendencia')
    for r in longas:
        c.fechar(r)
    # Each of the three: −60 a day for three days (with its long trade on 09/12), +40 a day after.
    cai, sobe = (-30, 10, -20, -30, 10), (20, -10, 15, 5, 10)
    for n, d in enumerate((9, 10, 11, 14, 15, 16)):
        resultados = cai if n < 3 else sobe
        for k in range(1 if d == 9 else 0, 5):
            for j, (ativo, lado, mais) in enumerate((('EURUSD', 'buy', {}), ('GBPUSD', 'sell', {}),
                                                     ('GBPUSD', 'buy', robo))):
                m = 11 * 60 + (3 * k + j) * 30
                simples(c, (12, d), f'{m // 60:02d}:{m % 60:02d}', ativo, lado, resultados[k],
                        **mais)
    c.gravar()


if __name__ == '__main__':
    for gerar in (deposito, deposito_no_meio, robos, robos_com_saldo, saldo_negativo,
                  depois_de_hoje, verao, sobrepostas, aportes_no_periodo, sobreposta_robos):
        gerar()
