// Connecting a platform as a Linux user does, against the real program run without privileges:
// terminals inside Wine prefixes (the usual ~/.wine, a front-end's under ~/.local/share, one deep
// in a place no front-end uses), one whose Experts folder the user cannot write, one that logged
// into another account before its monitor wrote for it, and a cTrader account; the program's own
// lists, one the user cannot read. What each step says must be true for this user.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as comum from './comum.mjs';
import { apagar, entregar, semPrivilegios } from '../comum/sem_privilegios.mjs';

let aberto, pagina, raiz, casa, t;

function escrever(arquivo, texto) {
  mkdirSync(path.dirname(arquivo), { recursive: true });
  writeFileSync(arquivo, texto);
}

// A Wine prefix at `prefixo` with its user ana; answers the MetaQuotes terminals' folder of ana.
function prefixo(pasta) {
  const roaming = path.join(pasta, 'drive_c', 'users', 'ana', 'AppData', 'Roaming');
  mkdirSync(roaming, { recursive: true });
  writeFileSync(path.join(pasta, 'system.reg'), 'WINE REGISTRY Version 2\n');
  return path.join(roaming, 'MetaQuotes', 'Terminal');
}

// Yesterday's three operations of the trader, in the monitor's positions file.
function posicoesCsv() {
  const d = comum.diaLocal(-1).replaceAll('-', '.');
  return 'position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;swap;' +
    'magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;saldo_abertura;posicoes_abertas\n' +
    [1, 2, 3].map((i) => [700 + i, `${d} 1${i}:00:00`, `${d} 1${i}:20:00`, 'EURUSD', 'buy', '0.10', '1.10000',
      '1.10100', (i * 10 - 15).toFixed(2), '-0.50', '0.00', 0, '', '1.09900', '1.09900', '100000.00', '0', '0',
      '0', '1000.00', '0'].join(';')).join('\n') + '\n';
}

// A data folder; `monitor` gives its monitor's account facts, `log` its journal.
function terminal(pasta, { log, monitor } = {}) {
  mkdirSync(path.join(pasta, 'MQL5', 'Experts'), { recursive: true });
  if (log) escrever(path.join(pasta, 'logs', '20260101.log'), log);
  if (!monitor) return pasta;
  escrever(path.join(pasta, 'MQL5', 'Experts', 'CadrixMonitor.ex5'), 'ex5');
  escrever(path.join(pasta, 'MQL5', 'Experts', 'CadrixMonitor.mq5'), 'mq5');
  const arquivos = path.join(pasta, 'MQL5', 'Files', 'CadrixMonitor');
  escrever(path.join(arquivos, 'posicoes.csv'), posicoesCsv());
  escrever(path.join(arquivos, 'conta.csv'), `campo;valor\nea_versao;4\n${monitor}moeda;BRL\nsaldo;1000\n`);
  return pasta;
}
const login = (conta, servidor, empresa) =>
  `0\t'${conta}' authorized on ${servidor} through Access Point\n` +
  `1\t'${conta}' terminal synchronized with ${empresa}: 0 positions\n`;

before(async () => {
  assert.ok(comum.SERVIDOR, 'VURO_SERVIDOR_TESTE aponta para o servidor de teste');
  raiz = mkdtempSync(path.join(tmpdir(), 'vuro-conectar-'));
  casa = path.join(raiz, 'casa');
  const wine = prefixo(path.join(casa, '.wine'));
  const bottles = prefixo(path.join(casa, '.local', 'share', 'bottles', 'bottles', 'MT5'));
  const fundo = prefixo(path.join(casa, 'jogos', 'velhos', 'windows-xp', 'corretoras', 'mt5'));
  t = {
    // The Experts folder of this one cannot be written by the user.
    protegido: terminal(path.join(wine, 'A1PROTEGIDO'), {
      log: login('5012345', 'Alfa-Real', 'Alfa Corretora'), monitor: 'conta;5012345\ncorretora;Alfa Corretora\n' }),
    semMonitor: terminal(path.join(wine, 'B2SEMMONITOR'), { log: login('6060', 'Beta-Demo', 'Beta Corretora') }),
    // Logged into another account after its monitor last wrote.
    trocou: terminal(path.join(bottles, 'C3TROCOU'), {
      log: login('51234567', 'Exemplo-Real', 'Exemplo Corretora S.A.') +
        login('88776655', 'Exemplo-Demo', 'Exemplo Corretora S.A.'),
      monitor: 'conta;51234567\ncorretora;Corretora Exemplo S.A.\nservidor;Exemplo-Real\n' }),
    // Only the whole-computer search reaches it.
    fundo: terminal(path.join(fundo, 'D4FUNDO'), { log: login('7070', 'Fundo-Real', 'Fundo Corretora') }),
    ctrader: path.join(casa, 'Documentos', 'cAlgo', 'Data', 'cBots', 'CadrixMonitor', 'contas', 'Cia_C-4455'),
  };
  // Its monitor last wrote an hour ago, before the terminal changed accounts.
  const umaHora = new Date(Date.now() - 3600 * 1000);
  utimesSync(path.join(t.trocou, 'MQL5', 'Files', 'CadrixMonitor', 'posicoes.csv'), umaHora, umaHora);
  escrever(path.join(t.ctrader, 'conta.csv'),
    'campo;valor\nea_versao;4\nplataforma;ctrader\nconta;4455\ncorretora;Cia C\nservidor;Cia C-Live\n');
  escrever(path.join(t.ctrader, 'posicoes.csv'), posicoesCsv());
  for (const p of ['local', 'programas', 'disco']) mkdirSync(path.join(casa, p), { recursive: true });
  entregar(raiz);
  for (const p of [t.protegido, t.semMonitor]) chmodSync(path.join(p, 'MQL5', 'Experts'), 0o555);
  aberto = await comum.abrirComPerfil(casa, path.join(casa, 'roaming'), { LANG: 'pt_BR.UTF-8' }, semPrivilegios());
  ({ pagina } = aberto);
});

after(async () => {
  await aberto?.fechar();
  if (raiz) apagar(raiz);
});

const texto = (seletor) => pagina.textContent(seletor);
const comMaiuscula = (s) => s.charAt(0).toUpperCase() + s.slice(1);
// The lists as a test starts from: these platforms followed, none refused.
function seguirSo(pastas) {
  const app = path.join(casa, 'roaming', 'CadrixMonitor');
  escrever(path.join(app, 'mt5-extras.txt'), pastas.join('\n'));
  escrever(path.join(app, 'mt5-removidos.txt'), '');
  entregar(app);
}
const deSempre = () => [t.protegido, t.semMonitor, t.trocou, t.ctrader];
const linha = (pasta) => `.mt5-item[data-pasta="${pasta}"]`;
// The account the cBot writes, written just now: a busy machine never makes it look idle.
const ctraderGravando = () => utimesSync(path.join(t.ctrader, 'posicoes.csv'), new Date(), new Date());
// Screenshots to look at, when VURO_CAPTURAS names a folder.
async function capturar(nome) {
  if (!process.env.VURO_CAPTURAS) return;
  mkdirSync(process.env.VURO_CAPTURAS, { recursive: true });
  await pagina.screenshot({ path: path.join(process.env.VURO_CAPTURAS, `conectar-${nome}.png`) });
}
async function conectar() {
  await pagina.click('#bt-conectar');
  await pagina.waitForSelector(linha(t.protegido));
}
async function abrirPainel(pasta) {
  if (!await pagina.isVisible(`${linha(pasta)} .mt5-acoes`)) await pagina.click(`${linha(pasta)} .mt5-cab`);
}
async function buscar() {
  const antes = (await comum.nomesChamados(pagina)).filter((n) => n === 'buscar_mt5_amplo').length;
  await pagina.click('#bt-buscar');
  await comum.esperarChamada(pagina, 'buscar_mt5_amplo', antes + 1);
  await pagina.waitForFunction(() => !document.querySelector('#bt-buscar').disabled);
}

// Adding what the search finds and removing a row, when neither can be kept: each says why
// after what was asked, the find waits for a decision again and the row stays where it was.
async function adicionarERemoverNaoFicam(motivo) {
  await buscar();
  await pagina.click(`.pend-linha[data-pasta="${t.fundo}"] .bt-aceita`);
  await pagina.waitForFunction(() => /adicionar/.test(document.querySelector('#aviso-ea .erro')?.textContent));
  assert.equal(await texto('#aviso-ea'), 'Não consegui adicionar esta plataforma: ' + motivo);
  await pagina.waitForSelector(`.pend-linha[data-pasta="${t.fundo}"]`);
  assert.equal(await pagina.$(linha(t.fundo)), null);
  await pagina.click('.bt-parar-aqui');

  await abrirPainel(t.semMonitor);
  await pagina.click(`${linha(t.semMonitor)} .bt-remover`);
  await pagina.waitForFunction(() => /tirar/.test(document.querySelector('#aviso-ea .erro')?.textContent));
  assert.equal(await texto('#aviso-ea'), 'Não consegui tirar esta plataforma da lista: ' + motivo);
  assert.ok(await pagina.$(linha(t.semMonitor)));
}

const cartoes = () => pagina.$$eval('#contas-mini .mini', (cs) => cs.map((c) => c.innerText.replace(/\s+/g, ' ').trim()));

test('o cTrader gravando é um robô que recebe, sem falar do MetaTrader; só se oferece o que esta versão instala', async () => {
  ctraderGravando();
  await comum.recarregarCom(pagina, {});
  await pagina.waitForSelector('#contas-mini .mini');
  assert.equal((await cartoes()).find((c) => c.includes('Cia C')), 'Cia C conta 4455 recebendo dados · aberto agora');
  await conectar();
  assert.deepEqual(await pagina.$$eval(`${linha(t.ctrader)} .flag`, (fs) => fs.map((f) => f.textContent)),
    ['✓ monitor', '✓ atualizado', '✓ recebendo']);
  await abrirPainel(t.semMonitor);
  const botoes = await pagina.$$eval(`${linha(t.semMonitor)} .mt5-acoes button`, (bs) => bs.map((b) => b.textContent));
  assert.equal(botoes.includes('Instalar Valdor'), comum.carregado('ValdorLote.ex5'), botoes.join());
});

test('cartão, linha, aba e página dizem a conta cujos dados mostram; a conta nova do terminal, como tal', async () => {
  await comum.recarregarCom(pagina, {});
  await pagina.waitForSelector('#contas-mini .mini');
  assert.equal((await cartoes()).find((c) => c.includes('Exemplo')),
    'Corretora Exemplo S.A. conta 51234567 monitor parado MetaTrader agora na conta 88776655');

  await conectar();
  assert.equal(await texto(`${linha(t.trocou)} .id-caixa`), '…4567');
  assert.equal(await texto(`${linha(t.trocou)} .mt5-nome small`),
    'MetaTrader · conta 51234567MetaTrader agora na conta 88776655');
  assert.equal(await texto(`${linha(t.trocou)} .nome-mt5`), 'Corretora Exemplo S.A.');

  // Its tab and its page name the monitor's account; the page says where the terminal is now.
  await abrirPainel(t.trocou);
  await pagina.click(`${linha(t.trocou)} .mt5-acoes >> text=Ver minha conta`);
  await pagina.waitForSelector('#tela-painel .outra-conta-faixa');
  assert.equal(await texto('#abas .aba b'), 'Corretora Exemplo S.A.');
  assert.equal(await texto('#abas .aba small'), '51234567');
  assert.match(await texto('#tela-painel'), /conta 51234567/);
  assert.doesNotMatch(await texto('#tela-painel .topo'), /88776655/);
  assert.equal(await texto('#tela-painel .outra-conta-faixa'), 'O MetaTrader agora está na conta 88776655. ' +
    'Os dados são da conta 51234567, os últimos que o monitor gravou. A conta 88776655 aparece aqui quando o ' +
    'monitor gravar os dados dela (com o CadrixMonitor num gráfico dessa conta).');
  await capturar('outra-conta');

  // The monitor then writes for the new account; the list on screen is older than the page. A
  // re-read names the account the page now shows, and the strip is gone.
  const contaCsv = path.join(t.trocou, 'MQL5', 'Files', 'CadrixMonitor', 'conta.csv');
  const antes = readFileSync(contaCsv, 'utf8');
  escrever(contaCsv, 'campo;valor\nea_versao;4\nconta;88776655\ncorretora;Corretora Exemplo S.A.\n' +
    'servidor;Exemplo-Demo\nmoeda;BRL\nsaldo;1000\n');
  await pagina.selectOption('#tela-painel .sel-periodo-painel', '30');
  await pagina.waitForFunction(() => document.querySelector('#abas .aba small')?.textContent === '88776655');
  assert.match(await texto('#tela-painel'), /conta 88776655/);
  assert.equal(await pagina.$$eval('#tela-painel .outra-conta-faixa', (f) => f.length), 0);
  escrever(contaCsv, antes);
  await pagina.click('#abas .aba .fecha-aba');
});

test('pasta do programa que o usuário não grava: nada é dado como feito, e o achado espera a decisão de novo', async () => {
  const app = path.join(casa, 'roaming', 'CadrixMonitor');
  const naPasta = `o Linux não deixou gravar na pasta de configurações do CADRIX Vuro (${app}), porque o seu ` +
    'usuário não tem permissão para mudar essa pasta — ela fica assim quando o programa é aberto uma vez como ' +
    'administrador. Dê ao seu usuário permissão para gravar nela e tente de novo.';
  await comum.recarregarCom(pagina, {});
  await conectar();
  chmodSync(app, 0o555);
  try {
    await adicionarERemoverNaoFicam(naPasta);

    // A name that is not kept says so, and the row keeps its name.
    await pagina.click(`${linha(t.semMonitor)} .lapis`);
    await pagina.fill(`${linha(t.semMonitor)} .editor-nome input`, 'Minha Beta');
    await pagina.press(`${linha(t.semMonitor)} .editor-nome input`, 'Enter');
    await pagina.waitForFunction(() => /nome/.test(document.querySelector('#aviso-ea .erro')?.textContent));
    assert.equal(await texto('#aviso-ea'), 'Não consegui guardar o nome: ' + naPasta);
    assert.equal(await texto(`${linha(t.semMonitor)} .nome-mt5`), 'Beta Corretora');
  } finally {
    chmodSync(app, 0o755);
  }
});

test('procurar no computador acha o terminal num prefixo fundo da casa e diz quando não há nada novo', async () => {
  await comum.recarregarCom(pagina, {});
  await conectar();
  // The usual places hold the prefixes of ~/.wine and of the front-end: all already listed.
  const listadas = await pagina.$$eval('#lista-mt5 .mt5-item', (ls) => ls.map((l) => l.getAttribute('data-pasta')));
  assert.deepEqual([...listadas].sort(), [t.ctrader, t.protegido, t.semMonitor, t.trocou].sort());

  await buscar();
  assert.deepEqual(await pagina.$$eval('#pend-caixa .pend-linha', (ls) => ls.map((l) => l.getAttribute('data-pasta'))),
    [t.fundo]);
  await pagina.click(`.pend-linha[data-pasta="${t.fundo}"] .bt-aceita`);
  await pagina.waitForSelector(linha(t.fundo));

  // Everything found is listed now: the search says so when it ends, and the list stays until
  // closed.
  await buscar();
  assert.equal(await pagina.$$eval('#pend-caixa .pend-linha', (ls) => ls.length), 0);
  assert.equal(await texto('#pend-txt b'), 'Nenhuma plataforma nova encontrada.');
  assert.equal(await texto('.bt-parar-aqui'), 'Fechar');
  await pagina.$eval('#pend-tit', (e) => e.scrollIntoView({ block: 'center' }));
  await capturar('busca-sem-novidade');
  await pagina.waitForTimeout(6500);  // a refresh of the list keeps it
  assert.equal(await texto('#pend-txt b'), 'Nenhuma plataforma nova encontrada.');
  await pagina.click('.bt-parar-aqui');
  assert.equal(await pagina.$('#pend-tit'), null);
});

const experts = (p) => path.join(p, 'MQL5', 'Experts');

test('pasta Experts que o usuário não grava: instalar diz o que fazer nesta instalação, e onde está o arquivo', async () => {
  await comum.recarregarCom(pagina, {});
  await conectar();
  // A normal installation: no word of a portable one, the file named by its place, line by line.
  await abrirPainel(t.semMonitor);
  await pagina.click(`${linha(t.semMonitor)} .mt5-acoes button.primario`);
  await pagina.waitForSelector('#aviso-ea .erro');
  const falha = await pagina.$eval('#aviso-ea .erro', (e) => e.innerText);
  assert.match(falha, new RegExp(`^O Linux não deixou gravar em ${experts(t.semMonitor)}\\.\n\n`));
  assert.doesNotMatch(falha, /portátil|PORTÁTIL|instalação normal| {2}/);
  assert.match(falha, /\n1\. dê ao seu usuário permissão para gravar nela e tente de novo;\n2\. ou copie à mão o arquivo /);
  const copia = /o arquivo (\S+) para essa pasta/.exec(falha)[1];
  assert.ok(existsSync(copia), copia);
});

test('pasta Experts que o usuário não grava: remover tira da lista e diz que o monitor ficou, onde e por quê', async () => {
  await comum.recarregarCom(pagina, {});
  await conectar();
  await abrirPainel(t.protegido);
  await pagina.click(`${linha(t.protegido)} .bt-remover`);
  await pagina.waitForSelector(linha(t.protegido), { state: 'detached' });
  await pagina.waitForFunction(() => /saiu da lista/.test(document.querySelector('#aviso-ea').textContent));
  assert.equal(await texto('#aviso-ea b'), 'Alfa Corretora saiu da lista, mas o monitor continua na pasta do MetaTrader.');
  assert.equal(await texto('#aviso-ea'), 'Alfa Corretora saiu da lista, mas o monitor continua na pasta do ' +
    `MetaTrader. O Linux não deixou apagar CadrixMonitor.ex5 e CadrixMonitor.mq5 de ${experts(t.protegido)}, ` +
    'porque o seu usuário não tem permissão para mudar essa pasta. Ele continua gravando enquanto estiver num ' +
    'gráfico, também depois de reiniciar o MetaTrader. Para tirá-lo: no MetaTrader, clique com o botão direito ' +
    'no gráfico → Lista de Expert Advisors, escolha o CadrixMonitor e aperte Remover; depois apague esses ' +
    'arquivos dessa pasta à mão, com um usuário que possa gravar nela. O endereço ficou guardado: em Procurar em ' +
    'todo o computador ele volta em segundos, sem varrer o disco inteiro.');
  assert.deepEqual(readdirSync(experts(t.protegido)).sort(), ['CadrixMonitor.ex5', 'CadrixMonitor.mq5']);
  await pagina.waitForFunction(() => {
    const r = document.querySelector('#aviso-ea').getBoundingClientRect();
    return r.top >= 0 && r.bottom <= window.innerHeight;
  });
  await capturar('remover-sem-permissao');
});

test('o campo do nome mostra o nome inteiro que se digita, da menor janela a uma grande', async () => {
  const nome = 'Minha conta principal da XP Investimento';
  assert.equal(nome.length, 40);
  seguirSo(deSempre());
  try {
    for (const [largura, altura] of [[940, 620], [1600, 1000]]) {
      await pagina.setViewportSize({ width: largura, height: altura });
      await comum.recarregarCom(pagina, {});
      await conectar();
      await pagina.click(`${linha(t.semMonitor)} .lapis`);
      const campo = `${linha(t.semMonitor)} .editor-nome input`;
      await pagina.fill(campo, nome);
      const [visivel, inteiro] = await pagina.$eval(campo, (e) => [e.clientWidth, e.scrollWidth]);
      assert.ok(inteiro <= visivel, `${largura}×${altura}: ${visivel}px visíveis de ${inteiro}px`);
      await capturar(`nome-${largura}x${altura}`);
      await pagina.press(campo, 'Escape');
      assert.equal(await texto(`${linha(t.semMonitor)} .nome-mt5`), 'Beta Corretora');
      assert.ok(await pagina.isVisible(`${linha(t.semMonitor)} .flags`));
    }
  } finally {
    await pagina.setViewportSize({ width: 1360, height: 900 });
  }
});

test('"Não encontrei o cTrader" sai da tela quando uma busca nova começa', async () => {
  seguirSo(deSempre());
  const programa = path.join(casa, 'local', 'Spotware', 'cTrader', 'b1', 'cTrader.exe');
  escrever(programa, '');
  // Not writing now: the row offers to open cTrader.
  const umaHora = new Date(Date.now() - 3600 * 1000);
  utimesSync(path.join(t.ctrader, 'posicoes.csv'), umaHora, umaHora);
  try {
    await comum.recarregarCom(pagina, {});
    await conectar();
    await abrirPainel(t.ctrader);
    await pagina.waitForSelector(`${linha(t.ctrader)} .mt5-acoes >> text=Abrir cTrader`);
    // cTrader was uninstalled since the list was drawn. A name being typed holds the list's
    // refresh, which would take the button away.
    await pagina.click(`${linha(t.semMonitor)} .lapis`);
    rmSync(programa);
    await pagina.$eval(`${linha(t.ctrader)} .mt5-acoes >> text=Abrir cTrader`, (b) => b.click());
    await pagina.waitForSelector('#aviso-ea:not(.oculto) .erro');
    assert.equal(await texto('#aviso-ea'), 'Não encontrei o cTrader neste computador');
    await pagina.press(`${linha(t.semMonitor)} .editor-nome input`, 'Escape');
    await buscar();
    assert.equal(await pagina.isVisible('#aviso-ea'), false);
  } finally {
    rmSync(programa, { force: true });
  }
});

test('lista de plataformas que o usuário não lê: a tela diz qual e o que fazer, mostra o que acha e nada muda nela', async () => {
  const app = path.join(casa, 'roaming', 'CadrixMonitor');
  const extras = path.join(app, 'mt5-extras.txt');
  seguirSo(deSempre());
  const seguidas = readFileSync(extras, 'utf8');
  const naoLeu = `o Linux não deixou ler a lista mt5-extras.txt na pasta de configurações do CADRIX Vuro (${app}), ` +
    'porque o seu usuário não tem permissão para ler esse arquivo — ele fica assim quando o programa é aberto uma vez ' +
    'como administrador. Dê ao seu usuário permissão para ler e gravar esse arquivo e tente de novo.';
  chmodSync(extras, 0o000);
  try {
    await comum.recarregarCom(pagina, {});
    await conectar();
    await pagina.waitForSelector('#aviso-listas:not(.oculto)');
    assert.equal(await texto('#aviso-listas'), comMaiuscula(naoLeu) + ' Até essa lista poder ser lida, nada muda nela.');
    // What the usual places hold is shown meanwhile.
    const listadas = await pagina.$$eval('#lista-mt5 .mt5-item', (ls) => ls.map((l) => l.getAttribute('data-pasta')));
    assert.deepEqual([...listadas].sort(), deSempre().sort());
    await pagina.$eval('#aviso-listas', (e) => e.scrollIntoView({ block: 'center' }));
    await capturar('lista-nao-lida');

    await adicionarERemoverNaoFicam(naoLeu);
  } finally {
    chmodSync(extras, 0o644);
  }
  assert.equal(readFileSync(extras, 'utf8'), seguidas);
  // Readable again: the next listing takes the notice away.
  await pagina.waitForSelector('#aviso-listas', { state: 'hidden' });
});
