// The account's memory through vuro-cmd under a fixed clock: the weekly history file, the praise
// given once per metric and two weeks, and the milestones first shown fresh, then listed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { CABECALHO as CABECALHO_POSICOES, pastaTemporaria, rodarComando } from './comum.mjs';

const raiz = pastaTemporaria('vuro-memoria-');
const app = path.join(raiz, 'Roaming', 'CadrixMonitor');
const mt5 = path.join(raiz, 'mt5');
const arquivos = path.join(mt5, 'MQL5/Files/CadrixMonitor');
fs.mkdirSync(arquivos, { recursive: true });
fs.mkdirSync(path.join(mt5, 'MQL5/Experts'), { recursive: true });
fs.writeFileSync(path.join(mt5, 'MQL5/Experts/CadrixMonitor.ex5'), 'ex5');
fs.writeFileSync(path.join(arquivos, 'conta.csv'),
                 'campo;valor\nconta;555\nservidor;Corretora-Live\nmoeda;R$\n');

const linhas = [CABECALHO_POSICOES];
let id = 1;
// n manual operations on a day, `ganhos` of them winning 10 (spread evenly), the rest losing 10,
// every one with its stop kept where it was set.
function dia(data, n, ganhos) {
  const d = data.replaceAll('-', '.');
  for (let i = 0; i < n; i++) {
    const lucro = Math.floor(i * ganhos / n) !== Math.floor((i + 1) * ganhos / n) ? 10 : -10;
    const m = String(i).padStart(2, '0');
    linhas.push([id++, `${d} 10:${m}:00`, `${d} 11:${m}:00`, 'EURUSD', 'buy', 1, 1.1, 1.1, lucro, 0,
                 0, 0, '', 1.09, 1.09, 100000, '', 0, 0, 10000, 0].join(';'));
  }
}
function gravarPosicoes() {
  fs.writeFileSync(path.join(arquivos, 'posicoes.csv'), linhas.join('\n') + '\n');
}

function gaveta(agora, dias = 30) {
  const r = rodarComando(raiz, agora, 'analisar_pasta', { pasta: mt5, filtro: 'conta', dias });
  assert.equal(r.ok, true, r.erro);
  return r.html.slice(r.html.indexOf('class="gaveta"'), r.html.indexOf('</aside>'));
}
function analisar(agora) {
  return [...gaveta(agora).matchAll(/<h3>(.*?)<\/h3>/g)].map((m) => m[1]);
}
// The praise's sentence in the drawer, or nothing.
function textoDoElogio(agora, dias) {
  const g = gaveta(agora, dias);
  const i = g.indexOf(`<h3>${ELOGIO}</h3>`);
  return i < 0 ? '' : g.slice(i).match(/<p>(.*?)<\/p>/)[1];
}
const ler = (nome) => fs.readFileSync(path.join(app, nome), 'utf8');
const CABECALHO = 'semana;inicio;operacoes;acerto;payoff;ganho_medio;perda_media;risco_pct;' +
  'risco_var;sem_stop_pct;queda\n';
const ELOGIO = 'Isso aqui está indo para o lado certo';

test('memória da conta entre análises', () => {
  dia('2024-02-19', 20, 10);
  dia('2024-02-26', 20, 13);
  [[8, 3], [7, 3], [7, 3], [9, 5], [8, 5], [8, 5]].forEach(([n, g], k) =>
    dia(`2024-03-${String(4 + k).padStart(2, '0')}`, n, g));
  gravarPosicoes();

  // First analysis: two complete weeks before the newest one, a praise, fresh milestones.
  let cartoes = analisar('2024-03-10 12:00:00');
  assert.equal(ler('historico-555@Corretora-Live.csv'), CABECALHO +
    '2825;2024-02-19;20;50.000000;1.000000;10.000000;10.000000;10.000000;0.000000;0.000000;0.000000\n' +
    '2826;2024-02-26;20;65.000000;1.000000;10.000000;10.000000;10.000000;0.000000;0.000000;0.000000\n');
  assert.deepEqual(cartoes.slice(0, 3), ['50 operações seguidas sem afastar o stop', ELOGIO,
                                         'Sua taxa de acerto melhorou nesta semana']);
  assert.equal(cartoes.at(-1), 'Suas 8 conquistas até aqui');
  assert.equal(ler('elogios-555@Corretora-Live.csv'), 'queda;2827\n');
  const marcos = ler('marcos-555@Corretora-Live.csv').split('\n');
  assert.equal(marcos.length, 8);
  assert.ok(marcos.every((l) => l.split(';')[1] === '2024-03-10'), marcos.join('|'));

  // Same week again, and in a shorter window: the week's praise, the same every time.
  const elogio = textoDoElogio('2024-03-10 12:00:01', 30);
  assert.match(elogio, /^Sua maior queda desde o topo \(drawdown\) saiu de /);
  assert.equal(textoDoElogio('2024-03-10 18:00:00', 30), elogio);
  assert.equal(textoDoElogio('2024-03-10 19:00:00', 7), elogio);
  assert.equal(ler('elogios-555@Corretora-Live.csv'), 'queda;2827\n');

  // Seven days later with a new week of operations: no praise (the drawdown's within two weeks,
  // nothing else stands out), new milestones of 100 operations are fresh, the history gains the
  // week before the newest.
  dia('2024-03-11', 10, 7);
  dia('2024-03-12', 10, 7);
  gravarPosicoes();
  cartoes = analisar('2024-03-17 12:00:00');
  assert.ok(!cartoes.includes(ELOGIO));
  assert.equal(ler('elogios-555@Corretora-Live.csv'), 'queda;2827\n');
  assert.ok(ler('historico-555@Corretora-Live.csv').includes('\n2827;2024-03-04;47;'));
  const novos = ler('marcos-555@Corretora-Live.csv').split('\n')
    .filter((l) => l.includes(';2024-03-17;'));
  assert.ok(novos.length > 0);
  const total = ler('marcos-555@Corretora-Live.csv').split('\n').length;
  assert.ok(novos.some((l) => l.endsWith(';' + cartoes[0])), `${cartoes[0]} | ${novos}`);
  assert.equal(cartoes.at(-1), `Suas ${total} conquistas até aqui`);

  // Nine days after that: nothing fresh any more, every conquest still listed, no file rewritten.
  const antes = ler('marcos-555@Corretora-Live.csv');
  cartoes = analisar('2024-03-26 12:00:00');
  assert.ok(!novos.some((l) => l.endsWith(';' + cartoes[0])));
  assert.equal(cartoes.at(-1), `Suas ${total} conquistas até aqui`);
  assert.equal(ler('marcos-555@Corretora-Live.csv'), antes);
});

test('linhas ilegíveis dos arquivos guardados não travam a análise e somem na reescrita', () => {
  const invalido = Buffer.from([0xff, 0xfe]);  // not UTF-8
  const antes = ler('marcos-555@Corretora-Live.csv').split('\n');
  fs.writeFileSync(path.join(app, 'elogios-555@Corretora-Live.csv'),
                   Buffer.concat([Buffer.from('lixo\nacerto;abc\n'), invalido, Buffer.from(';2\npayoff;1\n')]));
  // The file damaged: its second copy gives back what the damage took, dates and all.
  fs.writeFileSync(path.join(app, 'marcos-555@Corretora-Live.csv'),
                   Buffer.concat([Buffer.from('só;isso\n'), invalido,
                                  Buffer.from(';;\nmao-firme-12;2024-03-01;12 semanas sem aum')]));
  const cartoes = analisar('2024-03-27 12:00:00');
  assert.equal(cartoes.at(-1), `Suas ${antes.length + 1} conquistas até aqui`);
  const marcos = ler('marcos-555@Corretora-Live.csv').split('\n');
  assert.deepEqual(marcos, [...antes, 'mao-firme-12;2024-03-01;12 semanas sem aumentar a mão depois de perder']);
  assert.equal(ler('marcos-555@Corretora-Live.csv.copia'), marcos.join('\n'));
});
