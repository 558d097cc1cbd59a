// The export commands end to end through vuro-cmd, with the user profile in a temporary folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const VURO_CMD = process.env.VURO_CMD;

const raiz = fs.mkdtempSync(path.join(os.tmpdir(), 'vuro-exportacao-'));
process.on('exit', () => fs.rmSync(raiz, { recursive: true, force: true }));
const perfil = path.join(raiz, 'perfil');
const downloads = path.join(perfil, 'Downloads');

// The answer's JSON and whether the command succeeded.
function rodar(comando, argumentos, ambiente = {}) {
  const env = { ...process.env, TZ: 'UTC', USERPROFILE: perfil, APPDATA: path.join(raiz, 'Roaming'),
                ...ambiente };
  const r = spawnSync(VURO_CMD, [comando, JSON.stringify(argumentos)], { env, encoding: 'utf8' });
  assert.ok(r.status === 0 || r.status === 1, r.stderr);
  return { ok: r.status === 0, valor: JSON.parse(r.stdout) };
}

test('exportar_dia grava o CSV do dia e o substitui na segunda vez', () => {
  const args = { dia: '2024-05-13', cabecalho: ['Hora', 'Ativo'], linhas: [['09:15', 'WIN'], ['Diz "oi"']] };
  const r = rodar('exportar_dia', args);
  assert.equal(r.ok, true);
  assert.equal(r.valor, path.join(downloads, 'cadrix-operacoes-2024-05-13.csv'));
  assert.deepEqual(fs.readFileSync(r.valor),
                   Buffer.from('\uFEFF"Hora";"Ativo"\r\n"09:15";"WIN"\r\n"Diz ""oi"""\r\n'));

  const de_novo = rodar('exportar_dia', { ...args, linhas: [] });
  assert.equal(de_novo.valor, r.valor);
  assert.deepEqual(fs.readFileSync(r.valor), Buffer.from('\uFEFF"Hora";"Ativo"\r\n'));

  // A hostile day stays a plain name inside Downloads.
  const hostil = rodar('exportar_dia', { ...args, dia: '../../x' });
  assert.equal(hostil.valor, path.join(downloads, 'cadrix-operacoes-______x.csv'));

  const ruim = rodar('exportar_dia', { ...args, linhas: [['a', 1]] });
  assert.equal(ruim.ok, false);
  assert.match(ruim.valor, /^argumento inválido no comando exportar_dia: linhas/);

  const sem_perfil = rodar('exportar_dia', args, { USERPROFILE: '', HOME: '' });
  assert.deepEqual(sem_perfil, { ok: false, valor: 'não achei a sua pasta de usuário' });
});

const PYTHON = ['python3', 'python'].find((p) => spawnSync(p, ['--version']).status === 0);
// Every workbook is opened by a headless LibreOffice (scripts/instalar-dependencias.sh installs
// it): without it these tests fail rather than pass unchecked.
const SOFFICE = spawnSync('soffice', ['--version']).status === 0;

function validarXlsx(arquivo) {
  const r = spawnSync(PYTHON, [path.join(import.meta.dirname, 'validar_xlsx.py'), arquivo],
                      { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return r.stdout.trim().split('\n');
}

// The first sheet as CSV through a headless LibreOffice: the cells as shown, or (comoMostrado
// false) the numbers they hold.
function folhaComoCsv(arquivo, comoMostrado = true) {
  assert.ok(SOFFICE, 'LibreOffice (soffice) não está instalado: rode scripts/instalar-dependencias.sh');
  const saida = fs.mkdtempSync(path.join(raiz, 'csv-'));
  const r = spawnSync('soffice', [`-env:UserInstallation=file://${path.join(raiz, 'lo')}`, '--headless',
                                  '--norestore', '--convert-to',
                                  `csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,false,${comoMostrado}`,
                                  '--outdir', saida, arquivo], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  const csv = fs.readdirSync(saida).find((n) => n.endsWith('.csv'));
  assert.ok(csv, `o LibreOffice não converteu ${arquivo}: ${r.stdout} ${r.stderr}`);
  const linhas = fs.readFileSync(path.join(saida, csv), 'utf8').split('\n').map((l) => l.split(';'));
  console.log(`LibreOffice abriu e converteu ${path.basename(arquivo)}: ${linhas.length} linhas`);
  return linhas;
}

const COMPARACAO = {
  de: '2024-05-01', ate: '2024-05-31', de_ant: '2024-04-01', ate_ant: '2024-04-30', n: 12, n_ant: 10,
  resultado: -1500.5, resultado_ant: 100, moeda: 'R$', veredito: 'melhor', media_pct: 3,
  deltas: [{ chave: 'acerto', valor: '52,3%', variacao_pct: 12.35, melhorou: true, rotulo: 'Acerto' },
           { chave: 'queda_pct', valor: '−12,5%', variacao_pct: -0.05, melhorou: false }],
};

test('exportar_comparacoes grava uma pasta de trabalho que abre', () => {
  // Sums of cents carry noise (352.59000000000003): the cells hold the money as the pages show it.
  const segundaLinha = { ...COMPARACAO, de: '2024-06-01', deltas: [], resultado: 352.59000000000003,
                         resultado_ant: 533.6999999999999 };
  const args = { conta: '<Demo & Co>', corretora: 'Corretora X', carimbo: '20240513-0942',
                 linhas: [COMPARACAO, segundaLinha], completa: true };
  const r = rodar('exportar_comparacoes', args);
  assert.equal(r.ok, true, r.valor);
  assert.equal(r.valor, path.join(downloads, 'cadrix-comparacoes-_Demo___Co_-20240513-0942.xlsx'));
  assert.deepEqual(validarXlsx(r.valor).slice(-3),
                   ['xl/drawings/_rels/drawing1.xml.rels', 'xl/charts/chart1.xml', 'xl/charts/chart2.xml']);

  // Same minute again: a new name, the first file untouched.
  const antes = fs.readFileSync(r.valor);
  const segunda = rodar('exportar_comparacoes', args);
  assert.equal(segunda.valor, path.join(downloads, 'cadrix-comparacoes-_Demo___Co_-20240513-0942-2.xlsx'));
  assert.deepEqual(fs.readFileSync(r.valor), antes);

  const curta = rodar('exportar_comparacoes', { ...args, completa: false });
  assert.equal(curta.valor, path.join(downloads, 'cadrix-comparacoes-_Demo___Co_-20240513-0942-numeros.xlsx'));
  assert.equal(validarXlsx(curta.valor).length, 6);

  const folha = folhaComoCsv(r.valor);
  assert.equal(folha[0][0], 'CADRIX Vuro — comparações de período');
  assert.equal(folha[1][0], 'Conta <Demo & Co> · Corretora X');
  assert.equal(folha[3][4], 'Lucro/prejuízo (R$)');
  assert.deepEqual(folha[4].slice(0, 4), ['01/05/2024 a 31/05/2024', '01/04/2024 a 30/04/2024', '12', '10']);
  assert.equal(folha[20][0], '01/06/2024 a 31/05/2024');
  const numeros = folhaComoCsv(curta.valor);
  assert.equal(numeros[0][0], 'Período');
  assert.equal(numeros[2][0], '01/06/2024 a 31/05/2024');
  const celulas = parteDoXlsx(curta.valor, 'xl/worksheets/sheet1.xml');
  assert.match(celulas, /<c r="E3" s="7"><v>352\.59<\/v><\/c><c r="F3" s="7"><v>533\.7<\/v><\/c>/);
  assert.doesNotMatch(celulas, /0000000|9999999/);
  // LibreOffice reads them back to the cent, whatever its own decimal mark.
  assert.deepEqual(numeros[2].slice(4, 6).map((c) => c.replace(',', '.')), ['352.59', '533.70']);
});

// The workbook holds the numbers whole, as the comparison measured them (a win rate of
// 99,996 % is not 100, a change of 17,857… % not 17.9); the cells' formats show the decimals. A
// measure the period could not take keeps its words, and its change is a dash.
test('exportar_comparacoes guarda os números inteiros', () => {
  const linha = { ...COMPARACAO, deltas: [
    { chave: 'acerto', valor: '99,996%', variacao_pct: 17.857142857142858, melhorou: true, numero: 99.996 },
    { chave: 'payoff', valor: 'não dá para calcular', variacao_pct: null, melhorou: false, numero: null }] };
  const r = rodar('exportar_comparacoes', { conta: '9', corretora: 'B', carimbo: '20240513-0944',
                                            linhas: [linha], completa: false });
  assert.equal(r.ok, true, r.valor);
  const celulas = parteDoXlsx(r.valor, 'xl/worksheets/sheet1.xml');
  assert.match(celulas, /<c r="G2" s="12"><v>99\.996<\/v><\/c>/);
  assert.match(celulas, /<c r="L2" s="9"><v>17\.857142857142858<\/v><\/c>/);
  assert.match(celulas, /<c r="J2" s="4" t="inlineStr"><is><t xml:space="preserve">não dá para calcular<\/t>/);
  validarXlsx(r.valor);
  // LibreOffice reads back the numbers themselves (to the 15 digits its text gives), and shows
  // them with the cells' decimals.
  const numeros = folhaComoCsv(r.valor, false).map((l) => l.map((c) => c.replace(/^"|"$/g, '')));
  assert.deepEqual([numeros[1][6], numeros[1][11], numeros[1][9], numeros[1][14]],
                   ['99.996', '17.8571428571429', 'não dá para calcular', '—']);
  const mostrados = folhaComoCsv(r.valor);
  assert.deepEqual([mostrados[1][6], mostrados[1][11]], ['100.00%', '+18%']);
});

// One part of a workbook, as stored.
function parteDoXlsx(arquivo, parte) {
  const r = spawnSync(PYTHON, ['-c', 'import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode())',
                               arquivo, parte], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
  return r.stdout;
}

// U+FFFE and U+FFFF are valid JSON and valid UTF-8 but no XML 1.0 characters: kept in, the sheet
// and chart parts stop parsing at them and the spreadsheet shows only what came before.
test('exportar_comparacoes com caracteres que o XML não aceita abre inteira', () => {
  const estranha = { ...COMPARACAO, de: '2024-05-01\uFFFF', moeda: 'R$\uFFFE',
                     deltas: [{ chave: 'payoff', valor: '1,5\uFFFF', variacao_pct: 2, melhorou: true }] };
  const args = { conta: 'Conta\uFFFE 7', corretora: 'Corretora\uFFFF Y', carimbo: '20240513-0943',
                 linhas: [estranha, { ...COMPARACAO, de: '2024-06-01' }], completa: true };
  const r = rodar('exportar_comparacoes', args);
  assert.equal(r.ok, true, r.valor);
  const folha = folhaComoCsv(r.valor);
  assert.equal(folha[1][0], 'Conta Conta 7 · Corretora Y');
  assert.equal(folha[3][4], 'Lucro/prejuízo (R$)');
  assert.equal(folha[4][0], '01/05/2024 a 31/05/2024');
  assert.equal(folha[4][9], '1,5');
  assert.equal(folha[20][0], '01/06/2024 a 31/05/2024');
  validarXlsx(r.valor);
  const numeros = folhaComoCsv(rodar('exportar_comparacoes', { ...args, completa: false }).valor);
  assert.deepEqual([numeros[1][0], numeros[2][0]], ['01/05/2024 a 31/05/2024', '01/06/2024 a 31/05/2024']);
});

test('exportar_comparacoes recusa antes de qualquer trabalho', () => {
  const vazio = path.join(raiz, 'perfil-vazio');
  const ambiente = { USERPROFILE: vazio };
  const base = { conta: '1', corretora: 'B', carimbo: '20240513-0942', completa: true };
  assert.deepEqual(rodar('exportar_comparacoes', { ...base, linhas: [] }, ambiente),
                   { ok: false, valor: 'não há comparação salva para exportar' });
  // The refusal names what the page sent, by its keys, and no name of the program's own.
  const semDe = { ...COMPARACAO };
  delete semDe.de;
  const casos = [
    [{ ...COMPARACAO, n: 12.5 }, 'contagem: esperava inteiro de 0 a 4294967295'],
    [{ ...COMPARACAO, n: -1 }, 'contagem: esperava inteiro de 0 a 4294967295'],
    [{ ...COMPARACAO, deltas: undefined }, 'falta a chave "deltas"'],
    [semDe, 'falta a chave "de"'],
    [{ ...COMPARACAO, deltas: [COMPARACAO.deltas[0], { chave: 'x', valor: '1' }] },
     'deltas item 1: falta a chave "variacao_pct"'],
  ];
  for (const [ruim, motivo] of casos) {
    assert.deepEqual(rodar('exportar_comparacoes', { ...base, linhas: [COMPARACAO, ruim] }, ambiente),
                     { ok: false, valor: `argumento inválido no comando exportar_comparacoes: linhas item 1: ${motivo}` });
  }
  assert.equal(fs.existsSync(vazio), false);
  assert.equal(rodar('exportar_comparacoes', { ...base, linhas: [{ ...COMPARACAO, resultado: 100 }] }, ambiente).ok, true);
  assert.deepEqual(fs.readdirSync(path.join(vazio, 'Downloads')).length, 1);
});

// A monitor folder with a few days of one symbol, manual and robot operations.
const CABECALHO_POSICOES = 'position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;' +
  'commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;' +
  'sl_afastamentos;saldo_abertura;posicoes_abertas';
let id = 1;
function posicao(dia, magic, lucro, ativo = 'WIN$N') {
  const d = dia.replaceAll('-', '.');
  return [id++, `${d} 10:00:00`, `${d} 10:30:00`, ativo, 'buy', 1, 1.1, 1.101, lucro, -1, 0,
          magic, '', '1.09', '1.09', 100000, '', 0, 0, 1000, 0].join(';');
}
const mt5 = path.join(raiz, 'mt5');
const monitor = path.join(mt5, 'MQL5/Files/CadrixMonitor');
fs.mkdirSync(monitor, { recursive: true });
fs.writeFileSync(path.join(monitor, 'posicoes.csv'), [CABECALHO_POSICOES,
  posicao('2024-03-01', 0, 15), posicao('2024-03-01', 0, -8), posicao('2024-03-08', 0, 30),
  posicao('2024-03-08', 111, -12), posicao('2024-03-09', 111, 9, 'EURUSD')].join('\r\n') + '\r\n');
fs.writeFileSync(path.join(monitor, 'conta.csv'),
                 'campo;valor\r\nconta;98765-1\r\nmoeda;R$\r\nsaldo;5000\r\n');

test('exportar_relatorio grava o relatório do período, do dia e do ativo', () => {
  const base = { tipo: 'pasta', valor: mt5, filtro: 'conta', dias: 0, carimbo: '20240310-1200' };
  const casos = [
    [{ de: '2024-03-01', ate: '2024-03-09' }, 'cadrix-relatorio-98765_1-2024-03-01-a-2024-03-09-20240310-1200.html',
     'Como foi o seu período'],
    // Its figures count the robot's operations too; the document says its observations do not.
    [{ dias: 0 }, 'cadrix-relatorio-98765_1-historico-20240310-1200.html',
     '<p class=\'nota-obs\'>As observações abaixo olham apenas as <b>suas 3 operações manuais</b>; ' +
     'os números acima contam também as 2 de robô, que o modo robô do CADRIX Vuro avalia à parte.</p>'],
    [{ escopo: 'outro', dias: 30 }, 'cadrix-relatorio-98765_1-30dias-20240310-1200.html', 'Como foi o seu período'],
    [{ escopo: 'dia', alvo: '2024-03-08', de: '2024-01-01', ate: '2024-01-02', filtro: 'robos' },
     'cadrix-relatorio-98765_1-2024-03-08-20240310-1200.html', 'Como foi o dia 08/03/2024'],
    [{ escopo: 'ativo', alvo: 'WIN$N', de: '2024-03-01', ate: '2024-03-31' },
     'cadrix-relatorio-98765_1-WIN_N-20240310-1200.html', 'Como você foi com o WIN$N'],
  ];
  for (const [args, nome, titulo] of casos) {
    const r = rodar('exportar_relatorio', { ...base, ...args });
    assert.equal(r.ok, true, r.valor);
    assert.equal(r.valor, path.join(downloads, nome));
    const html = fs.readFileSync(r.valor, 'utf8');
    assert.match(html, /^<!DOCTYPE html>/i);
    assert.ok(html.includes(titulo), titulo);
  }
  const de_novo = rodar('exportar_relatorio', { ...base, escopo: 'dia', alvo: '2024-03-08' });
  assert.equal(de_novo.valor, path.join(downloads, 'cadrix-relatorio-98765_1-2024-03-08-20240310-1200-2.html'));
});

// A chosen positions file has no account number: the document names the file, and says what to
// do in words that fit a document (it has no period selector).
test('exportar_relatorio de um arquivo de posições escolhido', () => {
  const arquivo = path.join(raiz, 'minhas posições.csv');
  fs.copyFileSync(path.join(monitor, 'posicoes.csv'), arquivo);
  const base = { tipo: 'arquivo', valor: arquivo, filtro: 'conta', dias: 0, carimbo: '20240310-1300' };
  // The file is named after the chosen file, where an account's number would go.
  for (const [args, nome] of [[{}, 'historico'], [{ escopo: 'dia', alvo: '2024-03-08' }, '2024-03-08'],
                              [{ escopo: 'ativo', alvo: 'WIN$N', de: '2024-03-01', ate: '2024-03-31' }, 'WIN_N']]) {
    const r = rodar('exportar_relatorio', { ...base, ...args });
    assert.equal(r.ok, true, r.valor);
    assert.equal(r.valor, path.join(downloads, `cadrix-relatorio-minhas_posi__es-${nome}-20240310-1300.html`));
    const html = fs.readFileSync(r.valor, 'utf8');
    assert.match(html, /<title>Relatório · arquivo minhas posições\.csv · /);
    assert.ok(html.includes('<div class="quem">arquivo minhas posições.csv · MetaTrader 5 · '), html.slice(0, 4000));
    assert.ok(!html.includes('seletor'));
    assert.ok(html.includes('<b>O que fazer:</b> Gerar este relatório de novo com um período mais longo'));
  }
});

test('exportar_relatorio falha sem gravar nada', () => {
  const vazio = path.join(raiz, 'perfil-relatorio');
  const base = { tipo: 'pasta', valor: mt5, filtro: 'conta', dias: 0, carimbo: '20240310-1200' };
  const casos = [
    [{ escopo: 'dia', alvo: '2024-03-02' }, {}, 'não há operação neste recorte'],
    [{ escopo: 'ativo', alvo: 'win$n', de: '2024-03-01', ate: '2024-03-31' }, {}, 'não há operação neste recorte'],
    [{ escopo: 'ativo', alvo: 'WIN$N' }, {}, 'não há operação neste recorte'],
    [{ filtro: 'robos' }, {}, 'não há relatório da visão dos robôs'],
    // The account's own failure comes first, even without a profile folder.
    [{ valor: path.join(raiz, 'nada') }, { USERPROFILE: '', HOME: '' }, 'ainda não recebi dados desta conta'],
    [{}, { USERPROFILE: '', HOME: '' }, 'não achei a sua pasta de usuário'],
  ];
  for (const [args, ambiente, erro] of casos) {
    const r = rodar('exportar_relatorio', { ...base, ...args }, { USERPROFILE: vazio, ...ambiente });
    assert.deepEqual(r, { ok: false, valor: erro });
  }
  assert.equal(fs.existsSync(vazio), false);
});
