#!/usr/bin/env python3
"""Judges the scripted accounts by planting faults in copies of the two agents.

Each line of falhas.txt (beside this script) plants one fault:

    FILE ¦ TEXT TO FIND ¦ TEXT TO PUT INSTEAD [¦ TEXT TO FIND ¦ TEXT TO PUT INSTEAD ...] ¦ label

FILE is CadrixMonitor.mq5 or CadrixMonitor.cs; in the texts, \\n stands for a line end, \\t
for a tab and \\\\ for one backslash. Each text to find must occur exactly once in the agent (line ends compared as LF).
Blank lines and lines starting with # are skipped.

For every fault the agents are copied, the fault applied to the copy, the harness
(agentes_testes) built against the copy in its own build tree, and run over every account: a
fault is caught when some account fails. The sources themselves are never touched.

Usage: tests/agentes/julgar_falhas.py [--arvore build/falhas] [--so TEXTO] [-j 3]
Slow (a build and a full run per fault): not part of the normal test run.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(os.path.dirname(AQUI))
AGENTES = ('CadrixMonitor.mq5', 'CadrixMonitor.cs')


def ler_falhas(caminho):
    falhas = []
    with open(caminho, encoding='utf-8') as f:
        for numero, linha in enumerate(f, 1):
            linha = linha.rstrip('\n')
            if not linha.strip() or linha.lstrip().startswith('#'):
                continue
            partes = [p.strip() for p in linha.split('¦')]
            if len(partes) < 4 or len(partes) % 2 != 0 or partes[0] not in AGENTES:
                sys.exit(f'falhas.txt:{numero}: linha ilegível')
            desfaz = lambda t: re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t'}.get(m[1], m[1]), t)
            trocas = [(desfaz(partes[i]), desfaz(partes[i + 1])) for i in range(1, len(partes) - 1, 2)]
            if any(not procura for procura, _ in trocas):
                sys.exit(f'falhas.txt:{numero}: texto a procurar vazio')
            falhas.append({'linha': numero, 'arquivo': partes[0], 'trocas': trocas,
                           'rotulo': partes[-1]})
    return falhas


def ler_bytes(caminho):
    with open(caminho, 'rb') as f:
        return f.read()


def plantar(original, falha):
    """The agent's bytes with the fault in, or None when the text is not there exactly once."""
    crlf = b'\r\n' in original
    texto = original.decode('utf-8').replace('\r\n', '\n')
    for procura, troca in falha['trocas']:
        if texto.count(procura) != 1:
            return None
        texto = texto.replace(procura, troca)
    if crlf:
        texto = texto.replace('\n', '\r\n')
    return texto.encode('utf-8')


def escrever(caminho, dados):
    # Only when it changed, so that the build redoes only what the fault touches.
    if os.path.exists(caminho) and ler_bytes(caminho) == dados:
        return
    with open(caminho, 'wb') as f:
        f.write(dados)


def rodar(comando, **kw):
    return subprocess.run(comando, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--arvore', default=os.path.join(RAIZ, 'build', 'falhas'))
    ap.add_argument('--so', action='append',
                    help='only the faults whose label holds this text (may be repeated)')
    ap.add_argument('-j', default='3', help='compile jobs')
    ap.add_argument('--partes', type=int, default=4,
                    help='the accounts run in this many processes at once (they mostly wait on disk)')
    args = ap.parse_args()

    falhas = ler_falhas(os.path.join(AQUI, 'falhas.txt'))
    if args.so:
        falhas = [f for f in falhas if any(t in f['rotulo'] for t in args.so)]
    copia = os.path.join(args.arvore, 'agentes-plantados')
    os.makedirs(copia, exist_ok=True)
    originais = {a: ler_bytes(os.path.join(RAIZ, 'agentes', a)) for a in AGENTES}
    for a, dados in originais.items():
        escrever(os.path.join(copia, a), dados)

    if not os.path.exists(os.path.join(args.arvore, 'build.ninja')):
        lancador = ['-DCMAKE_CXX_COMPILER_LAUNCHER=ccache', '-DCMAKE_C_COMPILER_LAUNCHER=ccache'] \
            if shutil.which('ccache') else []
        r = rodar(['cmake', '-S', RAIZ, '-B', args.arvore, '-G', 'Ninja',
                   '-DCMAKE_BUILD_TYPE=Release', f'-DVURO_AGENTES_FONTES={copia}'] + lancador)
        if r.returncode != 0:
            sys.exit(r.stdout)
    programa = os.path.join(args.arvore, 'tests', 'agentes', 'agentes_testes')

    def construir_e_rodar(arquivo=None):
        r = rodar(['ninja', '-C', args.arvore, f'-j{args.j}', 'agentes_testes'])
        if r.returncode != 0:
            return 'não compila', r.stdout[-2000:]
        # Only the runs of the agent that was changed, and the comparison of both.
        filtro = {'CadrixMonitor.mq5': '*ExpertAdvisor*:*OsAgentesConcordam*',
                  'CadrixMonitor.cs': '*CBot*:*OsAgentesConcordam*'}.get(arquivo, '*')
        processos = []
        for parte in range(args.partes):
            ambiente = dict(os.environ, GTEST_TOTAL_SHARDS=str(args.partes),
                            GTEST_SHARD_INDEX=str(parte))
            processos.append(subprocess.Popen(
                [programa, '--gtest_brief=1', f'--gtest_filter={filtro}'], cwd=args.arvore,
                env=ambiente, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True))
        saidas = [p.communicate(timeout=1800)[0] for p in processos]
        falhos = sorted(set(re.findall(r'\[  FAILED  \] (\S+)', ''.join(saidas))))
        pegou = any(p.returncode != 0 for p in processos)
        return ('pega' if pegou else 'escapa'), ' '.join(f.split('.', 1)[-1] for f in falhos)

    inicio = time.time()
    estado, detalhe = construir_e_rodar()
    if estado != 'escapa':
        sys.exit(f'os agentes sem falha já não passam ({estado}): {detalhe}')

    pegas, escapes, invalidas = [], [], []
    for f in falhas:
        for a, dados in originais.items():
            escrever(os.path.join(copia, a), dados)
        plantado = plantar(originais[f['arquivo']], f)
        rotulo = f"falhas.txt:{f['linha']} {f['rotulo']}"
        if plantado is None:
            invalidas.append(rotulo + ' (texto não encontrado uma só vez)')
            print('INVÁLIDA', rotulo, flush=True)
            continue
        escrever(os.path.join(copia, f['arquivo']), plantado)
        estado, detalhe = construir_e_rodar(f['arquivo'])
        if estado == 'não compila':
            invalidas.append(rotulo + ' (não compila)')
            print('INVÁLIDA', rotulo, '(não compila)', flush=True)
        elif estado == 'pega':
            pegas.append(rotulo)
            print('pega   ', rotulo, '←', detalhe, flush=True)
        else:
            escapes.append(rotulo)
            print('ESCAPA ', rotulo, flush=True)
    for a, dados in originais.items():
        escrever(os.path.join(copia, a), dados)

    total = len(pegas) + len(escapes)
    print(f'\n{len(pegas)} de {total} falhas plantadas pegas pelas contas '
          f'({int(time.time() - inicio)} s)')
    for e in escapes:
        print('  escapa:', e)
    for i in invalidas:
        print('  inválida:', i)
    return 0 if not escapes and not invalidas else 1


if __name__ == '__main__':
    sys.exit(main())
