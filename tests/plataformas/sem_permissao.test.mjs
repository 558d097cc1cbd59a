// Folders the user cannot write, through vuro-cmd run without privileges. A terminal's Experts
// folder: removing the platform says the monitor stayed, where, why and how to take it off;
// installing says what fits the installation and where the file waits to be copied by hand. The
// program's own folder (a run with sudo leaves it to root), and its lists that the user cannot
// read: no choice is said to be kept that was not, and no list is written that was not read. A
// folder that holds a monitor and cannot be entered: it is not said to be gone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { apagar, entregar, semPrivilegios } from '../comum/sem_privilegios.mjs';

const raiz = fs.mkdtempSync(path.join(os.tmpdir(), 'vuro-sem-permissao-'));
process.on('exit', () => apagar(raiz));
const roaming = path.join(raiz, 'Roaming');
const app = path.join(roaming, 'CadrixMonitor');

// The answer of one command run as the unprivileged user: [ok, value].
function rodar(comando, args, dadosDoApp = roaming) {
  const [programa, ...antes] = [...semPrivilegios(), process.env.VURO_CMD];
  const env = { ...process.env, APPDATA: dadosDoApp, LOCALAPPDATA: path.join(raiz, 'Local'),
                USERPROFILE: path.join(raiz, 'perfil'), Documents: path.join(raiz, 'Documentos'),
                VURO_JANELAS_ABERTAS: '', HOME: path.join(raiz, 'casa'), WINEPREFIX: '',
                LANG: 'pt_BR.UTF-8' };
  try {
    const saida = execFileSync(programa, [...antes, comando, JSON.stringify(args)],
                               { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    return [true, JSON.parse(saida)];
  } catch (e) {
    if (e.status !== 1) throw e;
    return [false, JSON.parse(e.stdout)];
  }
}

// A terminal's data folder whose Experts folder holds `arquivos` and cannot be written.
function terminal(id, arquivos = [], { portatil = false } = {}) {
  const dados = path.join(roaming, 'MetaQuotes', 'Terminal', id);
  const experts = path.join(dados, 'MQL5', 'Experts');
  fs.mkdirSync(experts, { recursive: true });
  for (const nome of arquivos) fs.writeFileSync(path.join(experts, nome), nome);
  if (portatil) fs.writeFileSync(path.join(dados, 'terminal64.exe'), '');
  return { dados, experts };
}

const removido = terminal('REMOVIDO', ['CadrixMonitor.ex5', 'CadrixMonitor.mq5']);
const normal = terminal('NORMAL');
const portatil = terminal('PORTATIL', [], { portatil: true });
fs.mkdirSync(app, { recursive: true });
fs.writeFileSync(path.join(app, 'mt5-extras.txt'), removido.dados);
// The program's own folder the user cannot write, following one terminal by a name of its own,
// on a computer with cTrader.
const travado = path.join(raiz, 'Travado');
const appTravado = path.join(travado, 'CadrixMonitor');
const seguido = terminal('SEGUIDO', ['CadrixMonitor.ex5', 'CadrixMonitor.mq5']);
const novo = terminal('NOVO');
const listasTravadas = {
  'mt5-extras.txt': seguido.dados,
  'mt5-removidos.txt': removido.dados,
  'mt5-nomes.txt': `${seguido.dados}\tCorretora Antiga`,
};
fs.mkdirSync(appTravado, { recursive: true });
for (const [nome, texto] of Object.entries(listasTravadas)) fs.writeFileSync(path.join(appTravado, nome), texto);
fs.writeFileSync(path.join(appTravado, '.migrado'), '1');
fs.mkdirSync(path.join(raiz, 'Local', 'Spotware', 'cTrader', 'b1'), { recursive: true });
fs.writeFileSync(path.join(raiz, 'Local', 'Spotware', 'cTrader', 'b1', 'cTrader.exe'), '');
// Terminals whose monitor sends, in an Experts folder the user may list but not enter, and in one
// the user may not even list.
const legivel = terminal('LEGIVEL', ['CadrixMonitor.ex5', 'CadrixMonitor.mq5']);
const fechado = terminal('FECHADO', ['CadrixMonitor.ex5', 'CadrixMonitor.mq5']);
for (const t of [legivel, fechado]) {
  const arquivos = path.join(t.dados, 'MQL5', 'Files', 'CadrixMonitor');
  fs.mkdirSync(arquivos, { recursive: true });
  fs.writeFileSync(path.join(arquivos, 'conta.csv'), 'campo;valor\nea_versao;4\nconta;4321\n');
  fs.writeFileSync(path.join(arquivos, 'posicoes.csv'),
                   'position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;' +
                   'commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;' +
                   'sl_afastamentos;saldo_abertura;posicoes_abertas\n1;2026.11.10 10:00:00;' +
                   '2026.11.10 11:00:00;EURUSD;buy;0.10;1.10000;1.10050;5.00;0.00;0.00;0;;;;100000;;0;0;' +
                   '1000.00;0\n');
}
// A cTrader account whose cBot last wrote an hour ago, its package in a Robots folder whose
// permissions the test changes.
const robots = path.join(raiz, 'Documentos', 'cAlgo', 'Robots');
const contaCtrader = path.join(raiz, 'Documentos', 'cAlgo', 'Data', 'cBots', 'CadrixMonitor', 'contas', 'Cia_C-4455');
fs.mkdirSync(robots, { recursive: true });
fs.writeFileSync(path.join(robots, 'CadrixMonitor.algo'), 'algo');
fs.mkdirSync(contaCtrader, { recursive: true });
fs.writeFileSync(path.join(contaCtrader, 'conta.csv'), 'campo;valor\nea_versao;4\nplataforma;ctrader\nconta;4455\n');
fs.writeFileSync(path.join(contaCtrader, 'posicoes.csv'), 'position_id;abertura\n');
const umaHora = new Date(Date.now() - 3600 * 1000);
fs.utimesSync(path.join(contaCtrader, 'posicoes.csv'), umaHora, umaHora);
entregar(raiz);
for (const t of [removido, normal, portatil]) fs.chmodSync(t.experts, 0o555);
fs.chmodSync(appTravado, 0o555);
fs.chmodSync(legivel.experts, 0o644);
fs.chmodSync(fechado.experts, 0o000);

// What removing a platform says when both of the monitor's files stay in `experts`.
const monitorFicou = (experts) =>
  'saiu da lista, mas o monitor continua na pasta do MetaTrader: o Linux não deixou apagar ' +
  `CadrixMonitor.ex5 e CadrixMonitor.mq5 de ${experts}, porque o seu usuário não tem permissão ` +
  'para mudar essa pasta. Ele continua gravando enquanto estiver num gráfico, também depois de ' +
  'reiniciar o MetaTrader. Para tirá-lo: no MetaTrader, clique com o botão direito no gráfico → Lista ' +
  'de Expert Advisors, escolha o CadrixMonitor e aperte Remover; depois apague esses arquivos dessa ' +
  'pasta à mão, com um usuário que possa gravar nela.';

test('remover com a pasta Experts só de leitura: sai da lista e diz que o monitor ficou, onde e como tirá-lo', () => {
  assert.deepEqual(rodar('remover_mt5', { pasta: removido.dados }), [true, monitorFicou(removido.experts)]);
  assert.deepEqual(fs.readdirSync(removido.experts).sort(), ['CadrixMonitor.ex5', 'CadrixMonitor.mq5']);
  assert.equal(fs.readFileSync(path.join(app, 'mt5-extras.txt'), 'utf8'), '');
  assert.equal(fs.readFileSync(path.join(app, 'mt5-removidos.txt'), 'utf8'), removido.dados);
});

test('instalar numa pasta Experts só de leitura: o conselho da instalação que é, e onde ficou o arquivo', () => {
  for (const [t, ehPortatil] of [[normal, false], [portatil, true]]) {
    const [ok, texto] = rodar('instalar_ea', { pasta: t.dados });
    assert.equal(ok, false);
    assert.ok(texto.startsWith(`o Linux não deixou gravar em ${t.experts}.\n\n`), texto);
    assert.equal(/PORTÁTIL|portátil/.test(texto), ehPortatil, texto);
    assert.equal(/instalação normal/.test(texto), ehPortatil, texto);
    assert.doesNotMatch(texto, / {2}/);
    // The file to copy by hand, named by its place, is there.
    const [, copia] = /o arquivo (\S+) para essa pasta/.exec(texto);
    assert.equal(path.dirname(copia), app);
    assert.ok(fs.statSync(copia).size > 0);
    assert.deepEqual(fs.readdirSync(t.experts), []);
  }
});

test('pasta do programa que o usuário não grava: adicionar, recusar, remover, renomear e o cBot dizem que não ficou, onde e o que fazer', () => {
  const naPasta = `o Linux não deixou gravar na pasta de configurações do CADRIX Vuro (${appTravado}), ` +
    'porque o seu usuário não tem permissão para mudar essa pasta — ela fica assim quando o programa é aberto ' +
    'uma vez como administrador. Dê ao seu usuário permissão para gravar nela e tente de novo.';
  const casos = [
    ['aceitar_mt5', { pasta: novo.dados }, 'não consegui adicionar esta plataforma: '],
    ['recusar_mt5', { pasta: novo.dados }, 'não consegui guardar a sua escolha: '],
    ['remover_mt5', { pasta: seguido.dados }, 'não consegui tirar esta plataforma da lista: '],
    ['renomear_mt5', { pasta: seguido.dados, nome: 'Conta Nova' }, 'não consegui guardar o nome: '],
    ['instalar_ea', { pasta: '' }, 'não consegui preparar o cBot: '],
  ];
  for (const [comando, args, pedido] of casos) {
    assert.deepEqual(rodar(comando, args, travado), [false, pedido + naPasta], comando);
  }
  // Nothing changed: the lists as they were, the monitor still in its terminal, no cBot files.
  assert.deepEqual(fs.readdirSync(appTravado).sort(), ['.migrado', ...Object.keys(listasTravadas)].sort());
  for (const [nome, texto] of Object.entries(listasTravadas)) {
    assert.equal(fs.readFileSync(path.join(appTravado, nome), 'utf8'), texto, nome);
  }
  assert.deepEqual(fs.readdirSync(seguido.experts).sort(), ['CadrixMonitor.ex5', 'CadrixMonitor.mq5']);
  // What needs nothing written still answers as it should, and the list still shows the platform
  // by its name.
  assert.deepEqual(rodar('aceitar_mt5', { pasta: seguido.dados }, travado), [true, 'adicionado']);
  const [ok, lista] = rodar('listar_mt5', {}, travado);
  assert.equal(ok, true);
  assert.deepEqual(lista.map((m) => [m.pasta_dados, m.nome]), [[seguido.dados, 'Corretora Antiga']]);
});

test('pasta Experts que só se lista, ou nem isso: o que não se pode conferir não é dado como apagado', () => {
  const nomeDe = (t) => (t === legivel ? 'LEGIVEL' : 'FECHADO');
  for (const t of [legivel, fechado]) {
    const posicoes = path.join(t.dados, 'MQL5', 'Files', 'CadrixMonitor', 'posicoes.csv');
    fs.utimesSync(posicoes, new Date(), new Date());  // it sends now
    assert.deepEqual(rodar('aceitar_mt5', { pasta: t.dados }), [true, 'adicionado']);
    const [, lista] = rodar('listar_mt5', {});
    const linha = lista.find((m) => m.pasta_dados === t.dados);
    assert.deepEqual([linha.ea_instalado, linha.recebendo], [true, true], nomeDe(t));
    // Nor does the account's page say it was deleted.
    const [, analise] = rodar('analisar_pasta', { pasta: t.dados, filtro: 'conta', dias: 0 });
    assert.equal(analise.ok, true, `${nomeDe(t)}: ${analise.erro}`);
    assert.ok(!analise.nota.includes('foi apagado'), `${nomeDe(t)}: ${analise.nota}`);
  }
  assert.deepEqual(rodar('remover_mt5', { pasta: legivel.dados }), [true, monitorFicou(legivel.experts)]);
  assert.deepEqual(rodar('remover_mt5', { pasta: fechado.dados }), [true,
    'saiu da lista, mas não consegui ver se o monitor continua na pasta do MetaTrader: o Linux não ' +
    `deixou olhar dentro de ${fechado.experts}, porque o seu usuário não tem permissão para isso. Se ele ` +
    'estiver lá, continua gravando enquanto estiver num gráfico. Para tirá-lo: no MetaTrader, clique com ' +
    'o botão direito no gráfico → Lista de Expert Advisors, escolha o CadrixMonitor e aperte Remover; ' +
    'depois apague CadrixMonitor.ex5 e CadrixMonitor.mq5 dessa pasta à mão, com um usuário que possa ' +
    'gravar nela.']);
  for (const t of [legivel, fechado]) {
    fs.chmodSync(t.experts, 0o755);
    assert.deepEqual(fs.readdirSync(t.experts).sort(), ['CadrixMonitor.ex5', 'CadrixMonitor.mq5'], nomeDe(t));
  }
});

test('listas do programa que o usuário não lê: nenhuma escolha muda, e a resposta diz qual arquivo e o que fazer', () => {
  const dadosDoApp = path.join(raiz, 'Ilegivel');
  const appIlegivel = path.join(dadosDoApp, 'CadrixMonitor');
  const achado = path.join(dadosDoApp, 'MetaQuotes', 'Terminal', 'ACHADO');
  fs.mkdirSync(path.join(achado, 'MQL5', 'Experts'), { recursive: true });
  const listas = {
    'mt5-extras.txt': `${seguido.dados}\n${normal.dados}`,
    'mt5-removidos.txt': removido.dados,
    'mt5-nomes.txt': `${seguido.dados}\tCorretora Antiga`,
  };
  fs.mkdirSync(appIlegivel, { recursive: true });
  for (const [nome, texto] of Object.entries(listas)) fs.writeFileSync(path.join(appIlegivel, nome), texto);
  fs.writeFileSync(path.join(appIlegivel, '.migrado'), '1');
  entregar(dadosDoApp);
  for (const nome of Object.keys(listas)) fs.chmodSync(path.join(appIlegivel, nome), 0o000);
  const naoLeu = (nome) => `o Linux não deixou ler a lista ${nome} na pasta de configurações do CADRIX Vuro ` +
    `(${appIlegivel}), porque o seu usuário não tem permissão para ler esse arquivo — ele fica assim quando o ` +
    'programa é aberto uma vez como administrador. Dê ao seu usuário permissão para ler e gravar esse arquivo e ' +
    'tente de novo.';
  const casos = [
    ['aceitar_mt5', { pasta: novo.dados }, 'não consegui adicionar esta plataforma: ', 'mt5-removidos.txt'],
    ['recusar_mt5', { pasta: novo.dados }, 'não consegui guardar a sua escolha: ', 'mt5-removidos.txt'],
    ['devolver_mt5', { pasta: removido.dados }, 'não consegui devolver esta plataforma ao monitoramento: ', 'mt5-removidos.txt'],
    ['remover_mt5', { pasta: seguido.dados }, 'não consegui tirar esta plataforma da lista: ', 'mt5-removidos.txt'],
    ['renomear_mt5', { pasta: seguido.dados, nome: 'Conta Nova' }, 'não consegui guardar o nome: ', 'mt5-nomes.txt'],
    ['renomear_mt5', { pasta: seguido.dados, nome: '' }, 'não consegui guardar o nome: ', 'mt5-nomes.txt'],
  ];
  try {
    for (const [comando, args, pedido, lista] of casos) {
      assert.deepEqual(rodar(comando, args, dadosDoApp), [false, pedido + naoLeu(lista)], comando);
    }
    // The refused ones readable again: the followed ones still stop a change, and no choice is
    // made by half.
    fs.chmodSync(path.join(appIlegivel, 'mt5-removidos.txt'), 0o644);
    for (const [comando, pedido] of [['aceitar_mt5', 'não consegui adicionar esta plataforma: '],
                                     ['recusar_mt5', 'não consegui guardar a sua escolha: '],
                                     ['remover_mt5', 'não consegui tirar esta plataforma da lista: ']]) {
      assert.deepEqual(rodar(comando, { pasta: normal.dados }, dadosDoApp), [false, pedido + naoLeu('mt5-extras.txt')], comando);
    }
    // The list shows what the usual places hold, and nothing was written.
    const [ok, lista] = rodar('listar_mt5', {}, dadosDoApp);
    assert.equal(ok, true);
    assert.deepEqual(lista.map((m) => [m.pasta_dados, m.nome]),
                     [[contaCtrader, 'cTrader'], [achado, 'MetaTrader 5']]);
  } finally {
    for (const nome of Object.keys(listas)) fs.chmodSync(path.join(appIlegivel, nome), 0o644);
  }
  assert.deepEqual(fs.readdirSync(appIlegivel).sort(), ['.migrado', ...Object.keys(listas)].sort());
  for (const [nome, texto] of Object.entries(listas)) {
    assert.equal(fs.readFileSync(path.join(appIlegivel, nome), 'utf8'), texto, nome);
  }
});

test('pasta Robots do cTrader que só se lista, ou nem isso: o cBot que não se pode conferir não é dado como ausente', () => {
  assert.deepEqual(rodar('aceitar_mt5', { pasta: contaCtrader }), [true, 'adicionado']);
  const instalado = () => rodar('listar_mt5', {})[1].find((m) => m.pasta_dados === contaCtrader).ea_instalado;
  for (const modo of [0o644, 0o000]) {
    fs.chmodSync(robots, modo);
    assert.equal(instalado(), true, modo.toString(8));
  }
  // One that can be looked into and holds no cBot: not installed.
  fs.chmodSync(robots, 0o755);
  fs.rmSync(path.join(robots, 'CadrixMonitor.algo'));
  assert.equal(instalado(), false);
});
