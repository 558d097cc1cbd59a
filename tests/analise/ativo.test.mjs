// The asset page and the period comparison end to end: vuro-cmd under a fixed clock, with the
// app data folder and the user profile in a temporary folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { CABECALHO, pastaTemporaria, rodarComando } from './comum.mjs';

const DADOS = process.env.VURO_DIR_DADOS;
const AGORA = '2024-04-10 12:00:00';  // UTC

const raiz = pastaTemporaria('vuro-ativo-');
const rodar = (comando, argumentos) => rodarComando(raiz, AGORA, comando, argumentos);

let id = 1;
function linha(dia, simbolo, magic, lucro, hora = '10') {
  const d = dia.replaceAll('-', '.');
  return [id++, `${d} ${hora}:00:00`, `${d} ${hora}:30:00`, simbolo, 'buy', 1, 1.1, 1.101, lucro,
          -1, 0, magic, '', '1.09', '1.09', 100000, '', 0, 0, 1000, 0].join(';');
}
// March against February: 12 EURUSD operations in each, the robots' own symbol, and edges.
const LINHAS = [];
for (let i = 0; i < 12; i++) {
  LINHAS.push(linha(`2024-02-${String(10 + i).padStart(2, '0')}`, 'EURUSD', 0, i % 3 ? 8 : -5));
  LINHAS.push(linha(`2024-03-${String(10 + i).padStart(2, '0')}`, 'EURUSD', 0, i % 2 ? 12 : -6,
                    i % 2 ? '09' : '16'));
}
for (let i = 0; i < 3; i++) LINHAS.push(linha('2024-03-05', 'XAU<USD>', 42, 20 - 15 * i));
LINHAS.push(linha('2024-01-29', 'EURUSD', 0, 700));  // the day before the previous period
LINHAS.push(linha('2024-01-31', 'EURUSD', 0, 500));
LINHAS.push(linha('2024-04-01', 'EURUSD', 0, 500));  // the day after March
const POSICOES = [CABECALHO, ...LINHAS].join('\r\n') + '\r\n';
const CONTA = ['campo;valor', 'conta;4455', 'moeda;R$', 'saldo;3000', 'fuso_servidor_min;120',
               'servidor_menos_local_min;300'].join('\r\n') + '\r\n';

function escrever(arquivo, conteudo) {
  fs.mkdirSync(path.dirname(arquivo), { recursive: true });
  fs.writeFileSync(arquivo, conteudo);
}
const mt5 = path.join(raiz, 'mt5');
escrever(path.join(mt5, 'MQL5/Files/CadrixMonitor/posicoes.csv'), POSICOES);
escrever(path.join(mt5, 'MQL5/Files/CadrixMonitor/conta.csv'), CONTA);
const csv = path.join(raiz, 'posicoes.csv');
escrever(csv, POSICOES);
const semDados = path.join(raiz, 'sem-dados');
escrever(path.join(semDados, 'MQL5/Files/CadrixMonitor/conta.csv'), CONTA);
const vazio = path.join(raiz, 'vazio.html');
escrever(vazio, '<html><body><table><tr><td>nada</td></tr></table></body></html>');
const pasta = (valor) => ({ tipo: 'pasta', valor });
const arquivo = (valor) => ({ tipo: 'arquivo', valor });

test('página de um ativo numa pasta do MetaTrader', () => {
  const r = rodar('analisar_ativo', { ...pasta(mt5), ativo: 'EURUSD', de: '2024-03-01',
                                      ate: '2024-03-31' });
  assert.deepEqual(Object.keys(r), ['ok', 'erro', 'html', 'n']);
  assert.equal(r.ok, true);
  assert.equal(r.erro, '');
  assert.equal(r.n, 12);
  assert.ok(r.html.startsWith("<div class='visao-ativo' data-ativo='EURUSD' data-de='2024-03-01' " +
                              "data-ate='2024-03-31'><div class='kpis'><div class='kpi'><span>" +
                              "Lucro/prejuízo em EURUSD</span><b class='pos'>R$ 24,00</b>" +
                              '<small>01/03 a 31/03</small></div>'), r.html.slice(0, 400));
  assert.ok(r.html.includes('<span>Operações</span><b>12</b><small>6 certas · 6 erradas</small>'));
  assert.ok(r.html.includes('<h4>Por sessão do mercado</h4>'), 'offset known: session card');
  assert.ok(r.html.includes("data-alvo='EURUSD-2024-03-01-a-2024-03-31'"));
  assert.match(r.html, /<\/div><template class='obs-aba' data-chave="EURUSD\|2024-03-01\|2024-03-31" data-rotulo="[^"]+">.*<\/template>$/s);

  // Only robots traded this one: no habit of the trader's to observe, the symbol escaped.
  const robo = rodar('analisar_ativo', { ...pasta(mt5), ativo: 'XAU<USD>', de: '2024-03-01',
                                         ate: '2024-03-31' });
  assert.equal(robo.n, 3);
  assert.ok(robo.html.startsWith("<div class='visao-ativo' data-ativo='XAU&lt;USD&gt;'"));
  assert.ok(robo.html.endsWith('<template class=\'obs-aba\' data-chave="XAU&lt;USD&gt;|2024-03-01|' +
    '2024-03-31" data-rotulo="Observações"><p class=\'vazio\'>Tudo o que esta conta operou em ' +
    'XAU&lt;USD&gt; neste período veio de robô — não há hábito seu              para observar ' +
    'aqui. As observações sobre cada robô estão no <b>modo robô</b>.</p></template>'),
    robo.html.slice(-600));
  assert.ok(!robo.html.includes('XAU<USD>'));
});

test('página de um ativo de um relatório do terminal e de um CSV escolhido', () => {
  const rel = rodar('analisar_ativo', { ...arquivo(path.join(DADOS, 'relatorio', 'relatorio_pt.html')),
                                        ativo: 'petr4', de: '2024-03-01', ate: '2024-03-31' });
  assert.equal(rel.ok, true);
  assert.equal(rel.n, 2);
  assert.ok(!rel.html.includes('veio de robô'), 'a report has no robots');

  // A chosen CSV has no account facts: US$ and no session card.
  const r = rodar('analisar_ativo', { ...arquivo(csv), ativo: 'EURUSD', de: '2024-02-01',
                                      ate: '2024-02-29' });
  assert.equal(r.n, 12);
  assert.ok(r.html.includes('Lucro/prejuízo em EURUSD</span><b class=\'pos\'>US$ '), r.html.slice(0, 400));
  assert.ok(!r.html.includes('Por sessão do mercado'));
});

test('frases de falha da página de um ativo', () => {
  const casos = [
    [{ ...pasta(semDados), ativo: 'EURUSD', de: '2024-03-01', ate: '2024-03-31' },
     'ainda não recebi dados desta conta'],
    [{ ...arquivo(path.join(raiz, 'nao-existe.html')), ativo: 'EURUSD', de: '2024-03-01',
       ate: '2024-03-31' },
     'não consegui abrir o arquivo: ele não está mais nesse lugar (foi movido, renomeado ou apagado)'],
    [{ ...arquivo(vazio), ativo: 'EURUSD', de: '2024-03-01', ate: '2024-03-31' },
     'não encontrei operações'],
    [{ ...pasta(mt5), ativo: 'EURUSD', de: '2023-03-01', ate: '2023-03-31' },
     'não há operação em EURUSD entre 01/03/2023 e 31/03/2023. Experimente outro período.'],
    [{ ...pasta(mt5), ativo: 'eurusd', de: '2024-03-01', ate: '2024-03-31' },
     'não há operação em eurusd entre 01/03/2024 e 31/03/2024. Experimente outro período.'],
    [{ ...pasta(mt5), ativo: 'EURUSD', de: '', ate: '2024-03-31' },
     'não há operação em EURUSD entre  e 31/03/2024. Experimente outro período.'],
  ];
  for (const [args, erro] of casos) {
    assert.deepEqual(rodar('analisar_ativo', args), { ok: false, erro, html: '', n: 0 });
  }
});

const CHAVES_RESUMO = ['de', 'ate', 'de_ant', 'ate_ant', 'n', 'n_ant', 'resultado', 'resultado_ant',
                       'moeda', 'veredito', 'media_pct', 'deltas'];

test('comparação de um período com o anterior', () => {
  const r = rodar('pesquisar_desempenho', { ...pasta(mt5), de: '2024-03-01', ate: '2024-03-31' });
  assert.deepEqual(Object.keys(r), ['ok', 'erro', 'html', 'cards', 'resumo']);
  assert.equal(r.ok, true, r.erro);
  assert.deepEqual(Object.keys(r.resumo), CHAVES_RESUMO);
  const { resumo } = r;
  // March holds 12 + 3 robot operations; the previous 31 days run from 30/01 to 29/02.
  assert.equal(resumo.de_ant, '2024-01-30');
  assert.equal(resumo.ate_ant, '2024-02-29');
  assert.equal(resumo.n, 15);
  assert.equal(resumo.n_ant, 13);
  // Net of the commission of 1 per operation.
  assert.equal(resumo.resultado, (6 * 12 - 6 * 6 - 12) + (20 + 5 - 10 - 3));
  assert.equal(resumo.resultado_ant, (8 * 8 - 4 * 5 - 12) + 499);
  assert.equal(resumo.moeda, 'R$');
  assert.ok(resumo.veredito.length > 0);
  assert.ok(resumo.deltas.length > 0);
  for (const d of resumo.deltas) {
    assert.deepEqual(Object.keys(d), ['chave', 'rotulo', 'variacao_pct', 'melhorou', 'valor', 'numero']);
  }
  assert.ok(resumo.deltas.some((d) => d.chave === 'risco_pct'), 'balance known: risk in percent');
  assert.ok(r.html.includes('Como foi este período'));
  assert.ok(r.html.includes(r.cards));

  // A chosen CSV has no account balance, and the currency is US$; its lines carry the balance
  // each trade opened with, so the risk in percent is the folder's.
  const semSaldo = rodar('pesquisar_desempenho', { ...arquivo(csv), de: '2024-03-01', ate: '2024-03-31' });
  assert.equal(semSaldo.ok, true, semSaldo.erro);
  assert.equal(semSaldo.resumo.moeda, 'US$');
  const risco = (rr) => rr.resumo.deltas.find((d) => d.chave === 'risco_pct');
  assert.deepEqual(risco(semSaldo), risco(r));
});

test('frases de recusa da comparação, sempre com o resumo vazio', () => {
  const resumoVazio = { de: '', ate: '', de_ant: '', ate_ant: '', n: 0, n_ant: 0, resultado: 0,
                        resultado_ant: 0, moeda: '', veredito: '', media_pct: 0, deltas: [] };
  const casos = [
    [{ ...pasta(semDados), de: '', ate: '' }, 'ainda não recebi dados desta conta'],
    [{ ...arquivo(vazio), de: '', ate: '' }, 'não encontrei operações'],
    [{ ...pasta(mt5), de: '', ate: '2024-03-31' }, 'escolha uma data inicial e uma final válidas'],
    [{ ...pasta(mt5), de: '2024-03-31', ate: '2024-03-01' },
     'escolha uma data inicial e uma final válidas'],
    [{ ...pasta(mt5), de: '2024-03-10', ate: '2024-03-15' },
     'o período escolhido tem 6 operações, e a comparação precisa de pelo menos 10 para não ' +
     'virar sorte. Experimente um período maior.'],
    [{ ...pasta(mt5), de: '2024-02-10', ate: '2024-03-21' },
     'o período anterior de mesmo tamanho tem só 2 operações — não dá para comparar com ele. ' +
     'Escolha um período mais antigo, ou um mais longo.'],
  ];
  for (const [args, erro] of casos) {
    const r = rodar('pesquisar_desempenho', args);
    assert.deepEqual(r, { ok: false, erro, html: '', cards: '', resumo: resumoVazio });
    assert.deepEqual(Object.keys(r.resumo), CHAVES_RESUMO);
  }
});
