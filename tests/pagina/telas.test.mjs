// The connect screen, the whole-computer search, the period comparison, the side panel and the
// about screen, and inside an account page the operations lists, the journal's page tabs and the
// observations drawer, against the real program. The server runs with a user profile of its own:
// MetaTrader data folders under the roaming application data, one portable installation only the
// wide search reaches, and a configuration with links and two videos. The profile lies in a Wine
// prefix, as on this system, with a stand-in `wine` first on the server's PATH.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import * as comum from './comum.mjs';

let aberto, origem, navegador, pagina, casa, pastas, wine, saidaDoAbridor;

const { dois, diaLocal, br } = comum;
const ddmm = (iso) => br(iso).slice(0, 5);
const ONTEM = diaLocal(-1);

// Yesterday: 23 operations of the trader and of robots 12 and 9, with results that sort apart;
// three days ago two more; 34 to 45 days ago twelve, so the last 30 days have a period before.
function posicoesCsv({ semTresDias = false } = {}) {
  const cabecalho = 'position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;' +
    'commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;' +
    'sl_afastamentos;saldo_abertura;posicoes_abertas';
  const ops = [];
  for (let i = 0; i < 23; i++) {
    const magic = [0, 12, 9][i % 3];
    const lucro = ((i * 37) % 23 - 11) * 3.5 + 0.25;
    ops.push([-1, `${dois(1 + i)}:${dois((i * 7) % 60)}:00`, i % 2 ? 'WIN$N' : 'EURUSD', lucro, magic]);
  }
  if (!semTresDias) ops.push([-3, '10:00:00', 'WIN$N', 15.5, 0], [-3, '11:00:00', 'EURUSD', -6.25, 0]);
  for (let k = 0; k < 12; k++) ops.push([-34 - k, '09:30:00', 'EURUSD', k % 3 ? 8 : -5, 0]);
  const linhas = ops.map(([dia, hora, ativo, lucro, magic], i) => {
    const data = diaLocal(dia).replaceAll('-', '.');
    // Yesterday's operations last under a minute (every third one) or one to five minutes.
    const [h, m] = hora.split(':').map(Number);
    const minutos = m + (dia === -1 && i % 3 ? i % 5 + 1 : 0);
    const fim = `${dois(h + Math.floor(minutos / 60))}:${dois(minutos % 60)}:40`;
    return [7000 + i, `${data} ${hora}`, `${data} ${fim}`, ativo, i % 2 ? 'sell' : 'buy', '0.10', '1.10000',
      '1.10100', lucro.toFixed(2), '-0.50', '0.00', magic, magic ? 'robo' : '', i % 4 ? '1.09900' : '0',
      '1.09900', '100000.00', i % 5 ? '1.11000' : '0', '0', '0', '1000.00', '0'].join(';');
  });
  return [cabecalho, ...linhas].join('\n') + '\n';
}

function escrever(arquivo, texto) {
  mkdirSync(path.dirname(arquivo), { recursive: true });
  writeFileSync(arquivo, texto);
}
function terminal(pasta, { conta, servidor: srv, monitor }) {
  mkdirSync(path.join(pasta, 'MQL5', 'Experts'), { recursive: true });
  if (conta) escrever(path.join(pasta, 'logs', '20260101.log'), `0\t'${conta}' authorized on ${srv} through Access Point\n`);
  if (!monitor) return;
  escrever(path.join(pasta, 'MQL5', 'Experts', 'CadrixMonitor.ex5'), 'ex5');
  const arquivos = path.join(pasta, 'MQL5', 'Files', 'CadrixMonitor');
  escrever(path.join(arquivos, 'posicoes.csv'), posicoesCsv());
  escrever(path.join(arquivos, 'conta.csv'), `campo;valor\nea_versao;4\nconta;${conta}\nmoeda;BRL\nsaldo;1000\n`);
}

before(async () => {
  assert.ok(comum.SERVIDOR, 'VURO_SERVIDOR_TESTE aponta para o servidor de teste');
  wine = comum.prefixoWine('vuro-telas-');
  casa = wine.casa;
  const roaming = path.join(casa, 'roaming');
  const mq = (id) => path.join(roaming, 'MetaQuotes', 'Terminal', id);
  pastas = { monitor: mq('A1MONITOR'), novo: mq('B2NOVO'), parado: mq('C3PARADO'), recusado: mq('D4RECUSADO'),
             portatil: path.join(casa, 'disco', 'Portatil', 'MT5') };
  terminal(pastas.monitor, { conta: '5012345', servidor: 'Alfa-Real', monitor: true });
  terminal(pastas.novo, { conta: '777', servidor: 'Beta-Demo' });
  terminal(pastas.parado, {});
  terminal(pastas.recusado, { conta: '4242', servidor: 'Delta-Demo' });
  terminal(pastas.portatil, { conta: '9191', servidor: 'Portatil-Demo' });
  for (const p of ['local', 'Documentos', 'programas']) mkdirSync(path.join(casa, p), { recursive: true });
  escrever(path.join(casa, 'local', 'Spotware', 'cTrader', 'abc123', 'cTrader.exe'), 'exe');
  escrever(path.join(roaming, 'CadrixMonitor', 'mt5-removidos.txt'), pastas.recusado + '\n');
  escrever(path.join(roaming, 'CadrixMonitor', 'config.json'), JSON.stringify({
    redes: [
      { icone: '🌐', rotulo: 'Site', url: 'https://orvanel.example.com/' },
      { rotulo: 'Vídeos', url: 'https://www.youtube.com/@orvanel' },
      { rotulo: 'Fotos', url: 'https://instagram.com/orvanel' },
      { rotulo: 'Conversa', url: 'https://wa.me/5500000000' },
      { icone: '', rotulo: 'Outro', url: 'https://outro.example.com/' },
    ],
    videos: [{ titulo: 'Primeiro passo', arquivo: 'um.mp4' }, { titulo: 'Segundo passo', arquivo: 'dois.mp4' }],
  }));
  // The system's opener ends with the code the file `saidaDoAbridor` holds (0 without it).
  saidaDoAbridor = path.join(wine.raiz, 'saida-do-abridor');
  const abridor = path.join(wine.raiz, 'abridor.sh');
  writeFileSync(abridor, `#!/bin/sh\nexit "$(cat '${saidaDoAbridor}' 2>/dev/null || echo 0)"\n`, { mode: 0o755 });
  aberto = await comum.abrirComPerfil(casa, roaming, { PATH: wine.PATH, VURO_ABRIDOR: abridor });
  ({ origem, pagina, navegador } = aberto);
});

after(async () => {
  await aberto?.fechar();
  if (wine) rmSync(wine.raiz, { recursive: true, force: true });
});

const texto = (seletor) => pagina.textContent(seletor);
const visivel = (seletor) => pagina.isVisible(seletor);
const args = async (nome) => (await comum.chamadas(pagina)).filter((c) => c.nome === nome).map((c) => c.args);
const linha = (pasta) => `.mt5-item[data-pasta="${pasta}"]`;
// Buttons that show only a sign (an emoji, an arrow, a check mark) and lack a name in words,
// title and aria-label, for whoever cannot see the sign or has no font for it.
const sinaisSemNome = () => pagina.$$eval('button', (bs) => bs
  .filter((b) => b.textContent.trim() !== '' && !/[0-9A-Za-zÀ-ÿ]/.test(b.textContent))
  .filter((b) => !b.getAttribute('title') || b.getAttribute('aria-label') !== b.getAttribute('title'))
  .map((b) => b.outerHTML.slice(0, 140)));
// Screenshots to look at, when VURO_CAPTURAS names a folder.
async function capturar(nome) {
  if (!process.env.VURO_CAPTURAS) return;
  mkdirSync(process.env.VURO_CAPTURAS, { recursive: true });
  const tema = await pagina.getAttribute('html', 'data-theme');
  for (const t of ['dark', 'light']) {
    await pagina.evaluate((x) => document.documentElement.setAttribute('data-theme', x), t);
    await pagina.screenshot({ path: path.join(process.env.VURO_CAPTURAS, `telas-${nome}-${t}.png`) });
  }
  await pagina.evaluate((x) => document.documentElement.setAttribute('data-theme', x), tema);
}

const recarregar = (armazenado) => comum.recarregarCom(pagina, armazenado);
// The order-ticket tool is offered only by a version that carries it.
const VALDOR = comum.carregado('ValdorLote.ex5') ? ['Instalar Valdor'] : [];

async function conectar() {
  await pagina.click('#bt-conectar');
  await pagina.waitForSelector(linha(pastas.monitor));
}

// Some commands answered by the test instead of the program (updates, the channel): their
// calls never reach the program and the answer goes straight to the page's bridge.
async function fingirRespostas(respostas) {
  await pagina.route('**/__vuro/mensagem', async (rota) => {
    let m = {};
    try { m = JSON.parse(rota.request().postData() || '{}'); } catch { m = {}; }
    const falsa = m.t === 'invocar' && respostas[m.nome];
    if (!falsa) { await rota.continue(); return; }
    await rota.fulfill({ status: 200, contentType: 'application/json', body: '{}' });
    await pagina.evaluate((r) => window.__VURO_ENTREGA__(r), { t: 'resposta', id: m.id, ...falsa });
  });
}

// Opens the monitored account from its row and waits for its page.
async function abrirConta() {
  await conectar();
  if (!await visivel(`${linha(pastas.monitor)} .mt5-acoes`)) await pagina.click(`${linha(pastas.monitor)} .mt5-cab`);
  await pagina.click(`${linha(pastas.monitor)} .mt5-acoes >> text=Ver minha conta`);
  await pagina.waitForSelector('#tela-painel .abas-visao');
}

test('conectar: a lista das plataformas, suas marcas, as paradas dobradas, o aviso de plataforma nova', async () => {
  await recarregar({ mt5_vistos: JSON.stringify([pastas.monitor, pastas.parado]) });
  await conectar();
  assert.equal(await texto('#p1txt'), 'Encontrei 3 instalações.');
  assert.match(await pagina.getAttribute('#p1', 'class'), /feito/);
  // Never used, no monitor, no data: folded behind a button; the refused one is not listed.
  assert.equal(await pagina.$$eval('#lista-mt5 .mt5-item', (ls) => ls.length), 2);
  assert.equal(await texto('.bt-mais-mt5'), 'Mostrar mais 1 que está parado');
  assert.equal(await texto(`${linha(pastas.monitor)} .id-caixa`), '…2345');
  assert.equal(await pagina.getAttribute(`${linha(pastas.monitor)} .id-caixa`, 'title'), 'conta 5012345');
  assert.equal(await texto(`${linha(pastas.novo)} .id-caixa`), '777');
  const flags = (p) => pagina.$$eval(`${linha(p)} .flag`, (fs) => fs.map((f) => [f.className, f.textContent]));
  assert.deepEqual(await flags(pastas.monitor), [
    ['flag sim', '✓ monitor'], ['flag sim', '✓ atualizado'], ['flag sim', '✓ recebendo']]);
  assert.deepEqual(await flags(pastas.novo), [
    ['flag nao', '× monitor'], ['flag nao', '× conta']]);
  assert.equal(await texto(`${linha(pastas.novo)} .mt5-nome small`), 'MetaTrader · conta 777');
  // The storage knew two folders: the third is new, named once, and its actions are open.
  assert.equal(await texto('#aviso-ea'),
    'Encontrei uma plataforma nova: Beta-Demo. Quer acompanhar esta conta também? Use o botão Instalar ao lado dela.');
  assert.equal(await visivel(`${linha(pastas.novo)} .mt5-acoes >> text=Instalar CADRIX`), true);
  const vistos = JSON.parse(await pagina.evaluate(() => localStorage.getItem('mt5_vistos')));
  assert.equal(vistos.length, 3);
  // Only a row that has the Instalar button is sent to it: one whose monitor is installed and
  // sends has none.
  const avisos = [
    [[pastas.novo, pastas.parado], 'Encontrei uma plataforma nova: Alfa-Real. O monitor já está instalado nela.'],
    [[pastas.parado], 'Encontrei uma plataforma nova: Alfa-Real, Beta-Demo. Para acompanhar Beta-Demo, use o ' +
      'botão Instalar ao lado dela.'],
  ];
  for (const [vistosAntes, aviso] of avisos) {
    await recarregar({ mt5_vistos: JSON.stringify(vistosAntes) });
    await conectar();
    assert.equal(await texto('#aviso-ea'), aviso);
  }

  await pagina.click('.bt-mais-mt5');
  assert.equal(await pagina.$$eval('#lista-mt5 .mt5-item', (ls) => ls.length), 3);
  assert.equal(await pagina.$('.bt-mais-mt5'), null);

  // A row's panel: the path, then the actions in order; the header folds it and opens it again.
  assert.equal(await texto(`${linha(pastas.novo)} .mais-mt5`), '−');
  await pagina.click(`${linha(pastas.novo)} .mt5-cab`);
  assert.equal(await texto(`${linha(pastas.novo)} .mais-mt5`), '+');
  await pagina.click(`${linha(pastas.novo)} .mt5-cab`);
  assert.equal(await texto(`${linha(pastas.novo)} .mais-mt5`), '−');
  assert.deepEqual(await pagina.$$eval(`${linha(pastas.novo)} .mt5-acoes button`, (bs) => bs.map((b) => b.textContent)),
    ['Instalar CADRIX', ...VALDOR, 'Remover monitoramento', '×']);
  assert.deepEqual(await sinaisSemNome(), []);
  await capturar('conectar');
  assert.match(await texto(`${linha(pastas.novo)} .mt5-caminho`), /B2NOVO$/);
});

test('conectar: instalar o monitor sem e com o compilador do terminal, marcas verdes quando os dados chegam, renomear com Enter, Esc cancela, vazio volta ao nome original', async () => {
  // The terminal of this folder is installed in the prefix; without a carried compiled monitor
  // its own MetaEditor, when there is one, compiles the copied source.
  const terminal = comum.terminalNoWine(wine.prefixo, pastas.novo);
  const compila = !comum.carregado('CadrixMonitor.ex5');
  const experts = path.join(pastas.novo, 'MQL5', 'Experts');
  const instalar = `${linha(pastas.novo)} .mt5-acoes button.primario`;
  const botao = () => pagina.$eval(instalar, (b) => [b.textContent, b.disabled]);
  const flags = () => pagina.$$eval(`${linha(pastas.novo)} .flag`, (fs) => fs.map((f) => f.textContent));
  await recarregar({});
  await conectar();
  assert.equal(await visivel('#aviso-ea'), false, 'a primeira vez só guarda a lista');
  await pagina.click(`${linha(pastas.novo)} .mt5-cab`);
  if (compila) {
    // No MetaEditor beside the terminal: the source is copied and the notice says how to
    // compile it; the row claims nothing and offers the button again.
    await pagina.click(instalar);
    await pagina.waitForFunction(() => /^Copiei o código/.test(document.querySelector('#aviso-ea').textContent));
    assert.equal(await texto('#aviso-ea'), 'Copiei o código do monitor (CadrixMonitor.mq5) para ' + experts +
      ', mas esta versão não traz o monitor já compilado: no MetaTrader, abra o MetaEditor (tecla F4), abra nele o ' +
      'CadrixMonitor.mq5 da pasta Experts e aperte F7 para compilar; depois arraste o CadrixMonitor para um gráfico.');
    assert.equal(await pagina.$('#aviso-ea .erro'), null);
    await pagina.waitForFunction((s) => { const b = document.querySelector(s); return b && !b.disabled; }, instalar);
    assert.deepEqual(await botao(), ['Instalar CADRIX', false]);
    assert.deepEqual(await flags(), ['× monitor', '× conta']);
    assert.ok(existsSync(path.join(experts, 'CadrixMonitor.mq5')));
    assert.equal(existsSync(path.join(experts, 'CadrixMonitor.ex5')), false);
    assert.equal(existsSync(wine.chamadas), false);
    await capturar('instalar-orientacao');

    // With the MetaEditor: the button works until the compile ends and a second click sends nothing.
    terminal.metaeditor();
    await pagina.click(instalar);
    await pagina.waitForFunction((s) => document.querySelector(s).textContent === 'Instalando…', instalar);
    await pagina.$eval(instalar, (b) => b.click());
    assert.deepEqual(await botao(), ['Instalando…', true]);
    await capturar('instalar-trabalhando');
    writeFileSync(terminal.liberar, '');
  } else {
    await pagina.click(instalar);
  }
  await pagina.waitForFunction(() => /Monitor instalado em/.test(document.querySelector('#aviso-ea').textContent));
  assert.deepEqual(await args('instalar_ea'), compila ? [{ pasta: pastas.novo }, { pasta: pastas.novo }] : [{ pasta: pastas.novo }]);
  assert.match(await texto('#aviso-ea b'), /^Monitor instalado em Beta-Demo \(conta 777\)\.$/);
  // It ends naming the flag the row will show.
  assert.equal(await texto('#aviso-ea p.fraco'), 'Esta lista muda sozinha para ✓ recebendo quando ele começar a mandar dados.');
  assert.equal(await pagina.$$eval('#aviso-ea b', (bs) => bs.map((b) => b.textContent).at(-1)), '✓ recebendo');
  if (compila) {
    // Compiled inside the terminal's prefix, the source named as Windows sees it.
    assert.equal(readFileSync(wine.chamadas, 'utf8'), `${wine.prefixo}|${path.join(terminal.instalacao, 'metaeditor64.exe')} ` +
      '/compile:C:\\users\\ana\\roaming\\MetaQuotes\\Terminal\\B2NOVO\\MQL5\\Experts\\CadrixMonitor.mq5\n');
    assert.equal(readFileSync(path.join(experts, 'CadrixMonitor.ex5'), 'utf8'), 'EX5');
  }
  // The redrawn row knows its monitor, not yet its version; its panel stayed open.
  await pagina.waitForFunction((s) => document.querySelector(s + ' .flag').textContent === '✓ monitor', linha(pastas.novo));
  assert.deepEqual(await pagina.$$eval(`${linha(pastas.novo)} .flag`, (fs) => fs.map((f) => [f.textContent, f.title])), [
    ['✓ monitor', 'monitor instalado'], ['? versão', 'a versão do monitor aparece quando ele enviar os primeiros dados'],
    ['× conta', 'ainda não recebi dados desta conta']]);
  assert.equal(await visivel(`${linha(pastas.novo)} .mt5-acoes`), true);
  assert.deepEqual(await pagina.$$eval(`${linha(pastas.novo)} .mt5-acoes button`, (bs) => bs.map((b) => b.textContent)),
    ['Abrir MetaTrader', ...VALDOR, 'Verificar', 'Remover monitoramento', '×']);
  await pagina.$eval(linha(pastas.novo), (l) => l.scrollIntoView({ block: 'start' }));
  await capturar('instalar-compilado');

  // Data arriving from the new monitor turns its flags light green for the rest of the run.
  const arquivos = path.join(pastas.novo, 'MQL5', 'Files', 'CadrixMonitor');
  escrever(path.join(arquivos, 'posicoes.csv'), posicoesCsv());
  escrever(path.join(arquivos, 'conta.csv'), 'campo;valor\nea_versao;4\nconta;777\n');
  await pagina.waitForSelector(`${linha(pastas.novo)} .flag.novo`, { timeout: 0 });
  assert.deepEqual(await pagina.$$eval(`${linha(pastas.novo)} .flag`, (fs) => fs.map((f) => f.className)),
    ['flag sim novo', 'flag sim novo', 'flag sim novo']);
  assert.equal(await pagina.$(`${linha(pastas.monitor)} .flag.novo`), null);

  await pagina.click(`${linha(pastas.novo)} .lapis`);
  const campo = `${linha(pastas.novo)} .editor-nome input`;
  assert.equal(await pagina.inputValue(campo), 'Beta-Demo');
  await pagina.keyboard.press('Escape');
  assert.equal(await pagina.$(campo), null);
  assert.equal(await texto(`${linha(pastas.novo)} .nome-mt5`), 'Beta-Demo');
  assert.equal(await visivel(`${linha(pastas.novo)} .mt5-acoes`), true, 'as teclas não chegam ao cabeçalho');

  await pagina.click(`${linha(pastas.novo)} .lapis`);
  await pagina.fill(campo, '  Conta da Beta  ');
  await pagina.keyboard.press('Enter');
  await pagina.waitForFunction((s) => document.querySelector(s + ' .nome-mt5')?.textContent === 'Conta da Beta', linha(pastas.novo));
  assert.deepEqual((await args('renomear_mt5')).at(-1), { pasta: pastas.novo, nome: 'Conta da Beta' });
  assert.equal(await texto('#recado-flutua'), 'Nome salvo: Conta da Beta');

  await pagina.click(`${linha(pastas.novo)} .lapis`);
  await pagina.fill(campo, '');
  await pagina.click(`${linha(pastas.novo)} .salva-nome`);
  await pagina.waitForFunction((s) => document.querySelector(s + ' .nome-mt5')?.textContent === 'Beta-Demo', linha(pastas.novo));
  assert.equal(await texto('#recado-flutua'), 'Nome original de volta');
});

test('conectar: procurar no computador traz o portátil pelo evento e o recusado só a pedido', async () => {
  await recarregar({});
  await conectar();
  const antes = (await comum.chamadas(pagina)).length;
  await pagina.click('#bt-buscar');
  await comum.esperarChamada(pagina, 'buscar_mt5_amplo');
  await pagina.waitForFunction(() => !document.querySelector('#bt-buscar').disabled);
  const nomes = (await comum.chamadas(pagina)).slice(antes).map((c) => c.nome);
  assert.ok(nomes.indexOf('procurar_no_lugar_de_sempre') < nomes.indexOf('buscar_mt5_amplo'), nomes.join());
  assert.equal(await visivel('#girando'), false);
  assert.equal(await visivel('#bt-parar'), false);
  // The quick pass brought the refused one (hidden), the wide pass the portable one; the
  // platforms already listed never come twice.
  const pend = () => pagina.$$eval('#pend-caixa .pend-linha', (ls) => ls.map((l) => ({
    pasta: l.getAttribute('data-pasta'), visivel: !l.classList.contains('oculto'), texto: l.textContent })));
  const achados = await pend();
  assert.deepEqual(achados.map((a) => [a.pasta, a.visivel]), [[pastas.recusado, false], [pastas.portatil, true]]);
  assert.match(achados[0].texto, /removido antes/);
  assert.equal(await texto('#pend-txt'),
    '1 plataforma encontrada — quer acompanhar?o que você não marcar com ✓ não será acompanhado');
  assert.equal(await texto('#bt-ver-removidos'), 'Ver removidos (1)');
  assert.equal(await texto('.bt-parar-aqui'), 'Fechar');
  assert.deepEqual(await sinaisSemNome(), []);
  await capturar('busca');

  await pagina.click('#bt-ver-removidos');
  assert.equal(await texto('#bt-ver-removidos'), 'Ocultar removidos (1)');
  assert.deepEqual((await pend()).map((a) => a.visivel), [true, true]);
  await pagina.click(`.pend-linha[data-pasta="${pastas.recusado}"] .bt-aceita`);
  await pagina.waitForSelector(linha(pastas.recusado));
  assert.deepEqual((await args('aceitar_mt5')).at(-1), { pasta: pastas.recusado });
  assert.equal(await pagina.$('#bt-ver-removidos'), null);
  assert.deepEqual((await pend()).map((a) => a.pasta), [pastas.portatil]);

  // ✗ refuses for good; "Fechar" drops the found list without deciding.
  await pagina.click(`.pend-linha[data-pasta="${pastas.portatil}"] .bt-recusa`);
  await comum.esperarChamada(pagina, 'recusar_mt5');
  assert.deepEqual((await args('recusar_mt5')).at(-1), { pasta: pastas.portatil });
  assert.equal(await texto('#pend-txt b'), 'Nenhuma plataforma nova encontrada.');
  await pagina.click('.bt-parar-aqui');
  assert.equal(await pagina.$('#pend-tit'), null);
});

test('conectar: parar a busca mantém os achados; sair da tela para a busca e limpa a lista', async () => {
  await recarregar({});
  await conectar();
  // The wide pass is held on its way to the program while `segura` is pending, so the search
  // is seen running.
  let soltar = () => {};
  let segura = null;
  const segurar = () => { segura = new Promise((r) => { soltar = r; }); };
  await pagina.route('**/__vuro/mensagem', async (rota) => {
    if (segura && /"buscar_mt5_amplo"/.test(rota.request().postData() || '')) await segura;
    await rota.continue();
  });
  try {
    segurar();
    await pagina.click('#bt-buscar');
    await comum.esperarChamada(pagina, 'buscar_mt5_amplo');
    assert.equal(await visivel('#girando'), true);
    assert.equal(await visivel('#bt-parar'), true);
    assert.equal(await texto('.bt-parar-aqui'), 'Parar busca');
    assert.equal(await texto('#pend-txt b'), 'Procurando plataformas no computador…');
    await pagina.click('.bt-parar-aqui');
    await comum.esperarChamada(pagina, 'parar_busca');
    soltar();
    await pagina.waitForFunction(() => document.querySelector('.bt-parar-aqui')?.textContent === 'Fechar');
    assert.equal(await visivel('#bt-parar'), false);
    assert.ok(await pagina.$('#pend-tit'), 'a lista dos achados fica para decidir');

    // A second search, left for the home screen while it runs.
    const paradas = (await args('parar_busca')).length;
    segurar();
    await pagina.click('#bt-buscar');
    await comum.esperarChamada(pagina, 'buscar_mt5_amplo', 2);
    await pagina.click('#bt-logo');
    await comum.esperarChamada(pagina, 'parar_busca', paradas + 1);
    assert.equal(await pagina.$$eval('#pend-caixa .pend-linha', (ls) => ls.length), 0);
    soltar();
    await pagina.waitForFunction(() => !document.querySelector('#bt-buscar').disabled);
    await pagina.click('#bt-conectar');
    assert.equal(await pagina.$('#pend-tit'), null);
  } finally {
    soltar();
    await pagina.unrouteAll({ behavior: 'ignoreErrors' });
  }
});

test('conectar: a busca parada diz que parou antes do fim e lista o que tinha achado', async () => {
  await recarregar({});
  await conectar();
  // The wide pass answers when the test says, as a walk stopped at that moment would.
  let idDaBusca = null;
  await pagina.route('**/__vuro/mensagem', async (rota) => {
    let m = {};
    try { m = JSON.parse(rota.request().postData() || '{}'); } catch { m = {}; }
    if (m.t !== 'invocar' || m.nome !== 'buscar_mt5_amplo') { await rota.continue(); return; }
    idDaBusca = m.id;
    await rota.fulfill({ status: 200, contentType: 'application/json', body: '{}' });
  });
  const responder = (v) => pagina.evaluate((r) => window.__VURO_ENTREGA__(r), { t: 'resposta', id: idDaBusca, ok: true, v });
  const parar = async (botao, vez) => {
    await pagina.click('#bt-buscar');
    await comum.esperarChamada(pagina, 'buscar_mt5_amplo', vez);
    await pagina.click(botao);
    await comum.esperarChamada(pagina, 'parar_busca', vez);
  };
  const fechar = () => pagina.waitForFunction(() => document.querySelector('.bt-parar-aqui')?.textContent === 'Fechar');
  try {
    // Stopped before it found anything: that is not "nothing new".
    await parar('.bt-parar-aqui', 1);
    await responder([]);
    await fechar();
    assert.equal(await texto('#pend-txt b'), 'Busca parada antes do fim: nenhuma plataforma nova até ali.');

    // Stopped after finding the portable one, which reached the page only with the answer.
    await parar('#bt-parar', 2);
    await responder([{ pasta_dados: pastas.portatil, nome: 'Portatil-Demo', conta: '9191', origem: '', aberto: false,
                       removido_antes: false, plataforma: 'mt5' }]);
    await fechar();
    assert.deepEqual(await pagina.$$eval('#pend-caixa .pend-linha:not(.oculto)', (ls) => ls.map((l) => l.getAttribute('data-pasta'))),
      [pastas.portatil]);
    assert.equal(await texto('#pend-txt b'), 'Busca parada antes do fim: 1 plataforma encontrada — quer acompanhar?');
    await pagina.click('.bt-parar-aqui');
  } finally {
    await pagina.unrouteAll({ behavior: 'ignoreErrors' });
  }
});

test('painel lateral e vídeos vêm da configuração; o sobre mostra a versão e volta', async () => {
  await recarregar({});
  await pagina.waitForFunction(() => document.querySelectorAll('#lista-redes .rede').length === 5);
  const redes = await pagina.$$eval('#lista-redes .rede', (bs) => bs.map((b) => [b.firstChild.className, b.textContent]));
  assert.deepEqual(redes, [
    ['selo-rede', '🌐 Site'], ['selo-rede yt', '▶ Vídeos'], ['selo-rede ig', '◎ Fotos'],
    ['selo-rede wa', '✆ Conversa'], ['selo-rede', '🔗 Outro']]);
  // The badge is a sign; the link is named by its label.
  assert.deepEqual(await pagina.$$eval('#lista-redes .rede', (bs) => bs.map((b) =>
    [b.getAttribute('aria-label'), b.title, b.firstChild.getAttribute('aria-hidden')])), [
    ['Site', 'Site', 'true'], ['Vídeos', 'Vídeos', 'true'], ['Fotos', 'Fotos', 'true'],
    ['Conversa', 'Conversa', 'true'], ['Outro', 'Outro', 'true']]);
  assert.deepEqual(await sinaisSemNome(), []);
  await pagina.click('#lista-redes .rede:nth-child(2)');
  await comum.esperarChamada(pagina, 'abrir_link');
  assert.deepEqual((await args('abrir_link')).at(-1), { url: 'https://www.youtube.com/@orvanel' });

  assert.equal(await texto('#cap-video'), 'Primeiro passo');
  assert.deepEqual(await pagina.$$eval('#lista-videos button', (bs) => bs.map((b) => [b.textContent, b.classList.contains('on')])),
    [['1. Primeiro passo', true], ['2. Segundo passo', false]]);
  await pagina.click('#bt-conectar');
  await pagina.click('#lista-videos button:nth-child(2)');
  assert.equal(await texto('#cap-video'), 'Segundo passo');
  assert.match(await pagina.getAttribute('#tutorial', 'src'), /dois\.mp4$/);
  // The carried files are not in this build: the placeholder says so and the buttons rest.
  await pagina.waitForFunction(() => document.querySelector('#bt-play').disabled);
  assert.equal(await texto('#video-vazio'), 'O vídeo do passo a passo ainda não foi incluído nesta versão.');

  const versao = await pagina.evaluate(() => window.__VURO__.invoke('versao_do_app'));
  await pagina.waitForFunction(() => document.querySelector('#versao-app').textContent !== '');
  assert.equal(await texto('#versao-app'), `versão ${versao} · novidades`);
  await pagina.click('#versao-app');
  await comum.esperarChamada(pagina, 'abrir_link', 2);
  assert.deepEqual((await args('abrir_link')).at(-1), { url: 'https://conteudo.example.com/cadrix-vuro/novidades/' });

  await pagina.click('#bt-sobre');
  assert.equal(await visivel('#tela-sobre'), true);
  await capturar('sobre');
  await pagina.waitForFunction((v) => document.querySelector('#sobre-versao').textContent === v, versao);
  assert.equal(await visivel('#tela-sobre >> text=Informações importantes — leia antes de usar'), true);
  await pagina.click('#fecha-sobre');
  assert.equal(await visivel('#tela-inicio'), true);
  assert.equal(await visivel('#tela-sobre'), false);
});

test('comparar período: atalhos, salvar uma vez só, mover linhas com os medidores abertos, exportar somente os números', async () => {
  await recarregar({});
  await abrirConta();
  await pagina.click('#bt-pesquisa');
  assert.equal(await visivel('#tela-pesquisa'), true);
  assert.equal(await pagina.inputValue('#dt-ate'), diaLocal(0));
  assert.equal(await pagina.inputValue('#dt-de'), diaLocal(-30));
  assert.equal(await pagina.getAttribute('.atalho[data-dias="30"]', 'class'), 'bt atalho on');
  assert.equal(await visivel('#pe-salvar'), false);

  await pagina.click('.atalho[data-dias="7"]');
  await pagina.waitForFunction(() => document.querySelector('#bt-comparar').textContent === 'Comparar' &&
    document.querySelector('#saida-pesquisa').textContent !== '');
  assert.deepEqual((await args('pesquisar_desempenho')).at(-1),
    { tipo: 'pasta', valor: pastas.monitor, de: diaLocal(-7), ate: diaLocal(0) });
  // Seven days have no period before them with enough operations: a refusal, never kept.
  assert.equal(await pagina.$$eval('#saida-pesquisa .aviso', (a) => a.length), 1);
  assert.equal(await visivel('#pe-salvar'), false);

  await pagina.click('.atalho[data-dias="30"]');
  await pagina.waitForSelector('#pe-salvar:not(.oculto)');
  assert.equal(await pagina.$$eval('#saida-pesquisa .aviso', (a) => a.length), 0);
  await pagina.click('#bt-salvar-comp');
  await pagina.click('#bt-salvar-comp');
  assert.equal(await pagina.$$eval('#salvas tr.linha-salva', (l) => l.length), 1);
  const celulas = await pagina.$$eval('#salvas tr.linha-salva td', (tds) => tds.map((t) => t.textContent));
  assert.equal(celulas[1], `${br(diaLocal(-30))} a ${br(diaLocal(0))}comparado com ${br(diaLocal(-61))} a ${br(diaLocal(-31))}`);
  assert.match(celulas[3], /^BRL −?[\d.]+,\d\dantes BRL /);
  // A click opens the gauges under the row.
  await pagina.click('#salvas tr.linha-salva td:nth-child(2)');
  assert.equal(await visivel('#salvas tr.detalhe-salva'), true);
  assert.equal(await texto('#salvas .marca-salva'), '▾');
  assert.deepEqual(await sinaisSemNome(), []);
  await capturar('comparacao');

  await pagina.check('#so-numeros');
  await pagina.click('#bt-exportar-comp');
  await comum.esperarChamada(pagina, 'exportar_comparacoes');
  const enviado = (await args('exportar_comparacoes')).at(-1);
  assert.equal(enviado.completa, false);
  assert.equal(enviado.conta, '5012345');
  assert.equal(enviado.corretora, 'Alfa-Real');
  assert.match(enviado.carimbo, /^\d{8}-\d{4}$/);
  assert.equal(enviado.linhas.length, 1);
  assert.equal(enviado.linhas[0].de, diaLocal(-30));
  await pagina.waitForSelector('.caixa-planilha');
  assert.equal(await texto('.caixa-planilha h3'), 'Planilha salva');
  assert.match(await texto('#recado-salvas'), /^Planilha salva — .*cadrix-comparacoes-.*\.xlsx$/);
  await pagina.click('.caixa-planilha .ok');

  // Dates typed by hand light the seal; a second saved comparison goes first; moving a row keeps
  // the gauges that were open.
  await pagina.fill('#dt-de', diaLocal(-35));
  assert.match(await pagina.getAttribute('#selo-personalizado', 'class'), / on$/);
  assert.equal(await pagina.$$eval('#tela-pesquisa .atalho.on', (l) => l.length), 0);
  await pagina.click('#bt-comparar');
  await comum.esperarChamada(pagina, 'pesquisar_desempenho', 3);
  await pagina.waitForFunction(() => document.querySelector('#bt-comparar').textContent === 'Comparar');
  await pagina.click('#bt-salvar-comp');
  const periodos = () => pagina.$$eval('#salvas tr.linha-salva', (ls) => ls.map((l) => [l.dataset.id, l.classList.contains('aberta')]));
  const trinta = `${diaLocal(-30)}~${diaLocal(0)}`;
  const trintaECinco = `${diaLocal(-35)}~${diaLocal(0)}`;
  assert.deepEqual(await periodos(), [[trintaECinco, false], [trinta, false]]);
  assert.equal(await pagina.isDisabled('#salvas tr.linha-salva:first-child .sobe'), true);
  await pagina.click(`#salvas tr.linha-salva[data-id="${trinta}"] td:nth-child(2)`);
  await pagina.click(`#salvas tr.linha-salva[data-id="${trintaECinco}"] .desce`);
  assert.deepEqual(await periodos(), [[trinta, true], [trintaECinco, false]]);
  assert.equal(await visivel(`#salvas tr.linha-salva[data-id="${trinta}"] + tr.detalhe-salva`), true);
  for (const cel of await pagina.$$eval('#salvas tr.linha-salva td:nth-child(5) small', (ss) => ss.map((x) => x.textContent))) {
    // Changes as the pages write every share: whole from 10 %, one decimal below, "−" for a fall.
    assert.match(cel, /^Δ (0|menos de 0,1|[+−](\d,\d|[1-9]\d{1,2}|[1-9]\d{0,2}(\.\d{3})+))%$/);
  }
  await pagina.click(`#salvas tr.linha-salva[data-id="${trintaECinco}"] .bt-lixo`);
  assert.deepEqual(await periodos(), [[trinta, false]]);

  // Leaving and coming back shows the same comparison, its dates with "personalizado" lit.
  await pagina.click('#fecha-pesquisa');
  assert.equal(await visivel('#tela-painel'), true);
  await pagina.click('#bt-pesquisa');
  assert.equal(await pagina.inputValue('#dt-de'), diaLocal(-35));
  assert.match(await pagina.getAttribute('#selo-personalizado', 'class'), / on$/);
  assert.equal(await pagina.$$eval('#salvas tr.linha-salva', (l) => l.length), 1);
  await pagina.click('#fecha-pesquisa');
});

// A saved comparison writes its changes as every page writes a share: "−" for a fall, a decimal
// below 10 %, thousands grouped; no change is no colour.
test('comparar período: as variações salvas seguem a regra das porcentagens', async () => {
  const delta = (chave, variacao_pct, melhorou) => ({ chave, valor: '1,00', variacao_pct, melhorou, rotulo: chave });
  const resumo = { de: diaLocal(-30), ate: diaLocal(0), de_ant: diaLocal(-61), ate_ant: diaLocal(-31), n: 12, n_ant: 10,
    resultado: 10, resultado_ant: 5, moeda: 'BRL', veredito: 'Foi bom', media_pct: 3,
    deltas: [delta('acerto', 3.2, true), delta('ganho_medio', -27.4, false), delta('perda_media', 0, true),
             delta('payoff', 1234.6, true), delta('queda', -0.5, true)] };
  await fingirRespostas({ pesquisar_desempenho: { ok: true, v: { ok: true, html: '<p>x</p>', cards: '', resumo } } });
  try {
    await recarregar({});
    await abrirConta();
    await pagina.click('#bt-pesquisa');
    await pagina.click('#bt-comparar');
    await pagina.waitForSelector('#pe-salvar:not(.oculto)');
    await pagina.click('#bt-salvar-comp');
    const celulas = await pagina.$$eval('#salvas tr.linha-salva td.cel-num small', (ss) => ss.slice(2).map((x) => [x.textContent, x.className]));
    assert.deepEqual(celulas, [['Δ +3,2%', 'pos'], ['Δ −27%', 'neg'], ['Δ 0%', 'zero'], ['Δ +1.235%', 'pos'], ['Δ −0,5%', 'pos']]);
    // A change the comparison could not measure (no earlier value) comes as null: no figure.
    Object.assign(resumo, { de: diaLocal(-20), deltas: [delta('acerto', null, true)] });
    await pagina.click('#bt-comparar');
    await pagina.waitForFunction(() => document.querySelector('#bt-comparar').textContent === 'Comparar');
    await pagina.click('#bt-salvar-comp');
    await pagina.waitForFunction(() => document.querySelectorAll('#salvas tr.linha-salva').length === 2);
    const semBase = await pagina.$$eval('#salvas tr.linha-salva:first-child td.cel-num small', (ss) => ss.slice(2).map((x) => [x.textContent, x.className]));
    assert.deepEqual(semBase[0], ['Δ —', 'zero']);
    await pagina.click('#fecha-pesquisa');
  } finally {
    await pagina.unrouteAll({ behavior: 'ignoreErrors' });
  }
});

test('lista de operações: páginas, ordem por coluna em três cliques, detalhe, quem executou, relatório do dia', async () => {
  await recarregar({});
  await abrirConta();
  await pagina.click(`#tela-painel button.dia[data-dia="${ONTEM}"]`);
  const lista = `#tela-painel .visao-dia[data-dia="${ONTEM}"] .lista-ops`;
  await pagina.waitForSelector(lista);
  assert.deepEqual(await sinaisSemNome(), []);
  const contador = () => texto(`${lista} .conta-ops`);
  const visiveis = () => pagina.$$eval(`${lista} tbody tr[data-i]:not(.oculto)`, (ls) => ls.map((l) => l.getAttribute('data-i')));
  assert.equal(await contador(), '1–10 de 23');
  assert.equal(await pagina.isDisabled(`${lista} .ops-ant`), true);
  await pagina.click(`${lista} .ops-prox`);
  await pagina.click(`${lista} .ops-prox`);
  assert.equal(await contador(), '14–23 de 23', 'a última página é sempre cheia');
  assert.equal(await pagina.isDisabled(`${lista} .ops-prox`), true);
  await pagina.click(`${lista} .ops-ant`);
  assert.equal(await contador(), '4–13 de 23');
  await pagina.selectOption(`${lista} .quantas-ops`, '0');
  assert.equal(await contador(), '1–23 de 23');
  assert.equal((await visiveis()).length, 23);

  // The result column: largest first, then smallest first, then the generated order.
  const resultado = await pagina.$$eval(`${lista} thead th`, (ths) => ths.findIndex((t) => /lucro/.test(t.textContent)));
  const cabeca = `${lista} thead th:nth-child(${resultado + 1})`;
  const valores = () => pagina.$$eval(`${lista} tbody tr[data-i]`, (ls, c) => ls.map((l) =>
    Number(l.cells[c].textContent.replace(/[^\d,−-]/g, '').replace(',', '.').replace('−', '-'))), resultado);
  const gerada = await visiveis();
  await pagina.click(cabeca);
  const desc = await valores();
  assert.deepEqual(desc, desc.slice().sort((x, y) => y - x));
  assert.match(await pagina.getAttribute(cabeca, 'class'), /desc/);
  await pagina.click(cabeca);
  const asc = await valores();
  assert.deepEqual(asc, asc.slice().sort((x, y) => x - y));
  assert.match(await pagina.getAttribute(cabeca, 'class'), /asc/);
  await pagina.click(cabeca);
  assert.deepEqual(await visiveis(), gerada);
  assert.doesNotMatch(await pagina.getAttribute(cabeca, 'class'), /asc|desc/);

  // Durations under a minute sort as 0, below every longer one.
  const duracao = await pagina.$$eval(`${lista} thead th`, (ths) => ths.findIndex((t) => /duração/.test(t.textContent)));
  await pagina.click(`${lista} thead th:nth-child(${duracao + 1})`);
  const duracoes = await pagina.$$eval(`${lista} tbody tr[data-i]`, (ls, c) => ls.map((l) => l.cells[c].textContent), duracao);
  assert.deepEqual(duracoes.slice(-8), Array(8).fill('< 1 min'));
  assert.ok(duracoes.slice(0, 15).every((d) => /^\d+ min$/.test(d)), duracoes.join());
  assert.equal(duracoes[0], '5 min');
  await pagina.click(`${lista} thead th:nth-child(${duracao + 1})`);
  await pagina.click(`${lista} thead th:nth-child(${duracao + 1})`);
  assert.deepEqual(await visiveis(), gerada);

  // One detail per list, under the clicked row; the same row closes it.
  const row = (i) => `${lista} tbody tr[data-i="${i}"]`;
  await pagina.click(`${row(0)} td:nth-child(2)`);
  assert.equal(await pagina.$$eval(`${lista} tr.linha-detalhe`, (l) => l.length), 1);
  assert.equal(await pagina.$eval(row(0), (r) => r.nextElementSibling.className), 'linha-detalhe');
  assert.match(await texto(`${lista} tr.linha-detalhe`), /^entrada 1\.1stop loss 1\.099take profit —saída 1\.101$/);
  await pagina.click(`${row(1)} td:nth-child(2)`);
  assert.equal(await pagina.$eval(row(1), (r) => r.nextElementSibling.className), 'linha-detalhe');
  assert.equal(await pagina.$$eval(`${lista} tr.linha-detalhe`, (l) => l.length), 1);
  await pagina.click(`${row(1)} td:nth-child(2)`);
  assert.equal(await pagina.$$eval(`${lista} tr.linha-detalhe`, (l) => l.length), 0);

  // Who executed: the trader first, then the robots in the text order of their numbers.
  await pagina.selectOption(`${lista} .quantas-ops`, '10');
  await pagina.click(`${lista} .bt-origem`);
  assert.deepEqual(await pagina.$$eval(`${lista} tr.grupo-ops`, (ls) => ls.map((l) => l.textContent)),
    ['Operações manuais 8 operações', 'Robô 12 8 operações', 'Robô 9 7 operações']);
  await pagina.click(`${row(0)} td:nth-child(2)`);
  await pagina.$eval(lista, (l) => l.scrollIntoView());
  await capturar('lista');
  await pagina.click(`${row(0)} td:nth-child(2)`);
  assert.equal(await pagina.inputValue(`${lista} .quantas-ops`), '0');
  assert.match(await pagina.getAttribute(`${lista} .tab-ops`, 'class'), /com-origem/);
  await pagina.click(`${lista} .bt-origem`);
  assert.equal(await pagina.$$eval(`${lista} tr.grupo-ops`, (l) => l.length), 0);
  assert.deepEqual(await visiveis(), gerada);

  await pagina.click(`${lista} .bt-exporta`);
  await comum.esperarChamada(pagina, 'exportar_relatorio');
  const pedido = (await args('exportar_relatorio')).at(-1);
  assert.equal(pedido.escopo, 'dia');
  assert.equal(pedido.alvo, ONTEM);
  assert.deepEqual([pedido.tipo, pedido.valor, pedido.filtro, pedido.dias], ['pasta', pastas.monitor, 'conta', 7]);
  await pagina.waitForSelector('.caixa-planilha');
  assert.match(await texto('.caixa-planilha .caminho'), /cadrix-relatorio-.*\.html$/);
  assert.deepEqual([await texto('.caixa-planilha h3'), await texto('.caixa-planilha .abre')],
    ['Relatório salvo', 'Abrir relatório']);
  // An opener that fails is told in one sentence, and the button is back for another try.
  writeFileSync(saidaDoAbridor, '4');
  await pagina.click('.caixa-planilha .abre');
  await pagina.waitForFunction(() => !document.querySelector('.caixa-planilha .abre').disabled);
  assert.equal(await texto('#recado-flutua'), 'Não consegui abrir o relatório: o Linux respondeu com o código 4');
  assert.deepEqual(await pagina.$eval('.caixa-planilha .abre', (b) => [b.textContent, b.disabled]), ['Abrir relatório', false]);
  rmSync(saidaDoAbridor);
  // The system's opener may take seconds to say whether it managed: the button shows the wait
  // and takes no second click; once opened, the box closes.
  await fetch(origem + '/__vuro/teste/atrasar', { method: 'POST', body: JSON.stringify({ nome: 'abrir_arquivo', ms: [800] }) });
  await pagina.click('.caixa-planilha .abre');
  assert.deepEqual(await pagina.$eval('.caixa-planilha .abre', (b) => [b.textContent, b.disabled]), ['Abrindo…', true]);
  await pagina.waitForSelector('.caixa-planilha', { state: 'detached' });
  assert.equal((await args('abrir_arquivo')).length, 2);
  await pagina.click(`${lista} .bt-exporta`);
  await pagina.waitForSelector('.caixa-planilha');
  await pagina.click('.caixa-planilha .ok');
  assert.equal(await texto(`${lista} .bt-exporta`), '⤓ relatório');
});

test('diário: abas de dia trocam as observações da gaveta; página de ativo pelo "+ ativo"; o período muda e o dia sai', async () => {
  await recarregar({});
  await abrirConta();
  const escopo = () => pagina.$eval('#tela-painel .obs-escopo', (e) => e.textContent);
  const puxador = () => pagina.$eval('#tela-painel .puxador', (e) => e.textContent.trim());
  const geral = { corpo: await pagina.$eval('#tela-painel .obs-corpo', (e) => e.innerHTML), rotulo: await puxador() };
  assert.equal(await escopo(), '');
  // "Geral" in front: a double click opens the period box.
  await pagina.dblclick('#tela-painel .aba-visao[data-visao="geral"]');
  assert.equal(await pagina.isVisible('#tela-painel #caixa-periodo'), true);
  await pagina.click('#tela-painel #cancela-periodo');

  await pagina.click(`#tela-painel button.dia[data-dia="${ONTEM}"]`);
  // The day's content is asked when the day is first shown.
  await pagina.waitForSelector(`#tela-painel .visao-dia[data-dia="${ONTEM}"] .kpis`);
  await pagina.waitForSelector(`#tela-painel template.obs-aba[data-chave="${ONTEM}"]`, { state: 'attached' });
  assert.equal(await texto('#tela-painel .aba-dia.on'), `${ddmm(ONTEM)}×`);
  assert.equal(await pagina.isVisible(`#tela-painel .visao-dia[data-dia="${ONTEM}"]`), true);
  assert.equal(await pagina.isVisible('#tela-painel .visao-geral'), false);
  assert.match(await pagina.getAttribute(`#tela-painel button.dia[data-dia="${ONTEM}"]`, 'class'), /\bsel\b/);
  const modelo = await pagina.$eval(`#tela-painel template.obs-aba[data-chave="${ONTEM}"]`,
    (t) => ({ corpo: t.innerHTML, rotulo: t.getAttribute('data-rotulo') }));
  assert.equal(await escopo(), `Sobre o dia ${ddmm(ONTEM)} — só as operações desse dia.`);
  assert.equal(await pagina.$eval('#tela-painel .obs-corpo', (e) => e.innerHTML), modelo.corpo);
  assert.equal(await puxador(), modelo.rotulo);
  assert.ok(await pagina.$('#tela-painel .puxador .seta'), 'a seta do puxador fica');

  await pagina.click('#tela-painel .aba-visao[data-visao="geral"]');
  assert.equal(await escopo(), '');
  assert.equal(await pagina.$eval('#tela-painel .obs-corpo', (e) => e.innerHTML), geral.corpo);
  assert.equal(await puxador(), geral.rotulo);

  // The asset dialog: the page's period to start; a refusal stays in the dialog.
  await pagina.click('#acoes-diario .bt-mais-ativo');
  assert.equal(await texto('.caixa-ativo h3'), 'Abrir página de um ativo');
  assert.equal(await pagina.inputValue('.caixa-ativo .de-ativo'), diaLocal(-7));
  assert.equal(await pagina.inputValue('.caixa-ativo .ate-ativo'), diaLocal(0));
  await pagina.selectOption('.caixa-ativo .sel-ativo', 'WIN$N');
  await pagina.fill('.caixa-ativo .de-ativo', diaLocal(-20));
  await pagina.fill('.caixa-ativo .ate-ativo', diaLocal(-15));
  await pagina.click('.caixa-ativo .aplica-ativo');
  await pagina.waitForSelector('.caixa-ativo .erro-ativo:not([hidden])');
  // The program's sentence, shown alone, begins as a sentence does.
  assert.match(await texto('.caixa-ativo .erro-ativo'), /^Não há operação em WIN\$N entre /);
  await pagina.fill('.caixa-ativo .de-ativo', diaLocal(-5));
  assert.equal(await pagina.isVisible('.caixa-ativo .erro-ativo'), false);
  await pagina.fill('.caixa-ativo .ate-ativo', diaLocal(0));
  await pagina.click('.caixa-ativo .aplica-ativo');
  await pagina.waitForSelector('.caixa-ativo', { state: 'detached' });
  assert.deepEqual((await args('analisar_ativo')).at(-1),
    { tipo: 'pasta', valor: pastas.monitor, ativo: 'WIN$N', de: diaLocal(-5), ate: diaLocal(0) });
  let chave = `WIN$N|${diaLocal(-5)}|${diaLocal(0)}`;
  assert.equal(await texto('#tela-painel .aba-ativo.on'), 'WIN$N×');
  assert.equal(await pagina.isVisible(`#tela-painel .visao-ativo[data-chave="${chave}"]`), true);
  assert.equal(await escopo(), `Sobre WIN$N, de ${br(diaLocal(-5))} a ${br(diaLocal(0))}.`);
  await pagina.$eval('#tela-painel .abas-visao', (l) => l.scrollIntoView());
  await capturar('ativo');
  // Its list is wired too, and its report is about the asset and its dates.
  const listaAtivo = `#tela-painel .visao-ativo[data-chave="${chave}"] .lista-ops`;
  assert.match(await texto(`${listaAtivo} .conta-ops`), /^1–\d+ de \d+$/);
  await pagina.click(`${listaAtivo} .bt-exporta`);
  await comum.esperarChamada(pagina, 'exportar_relatorio');
  const pedido = (await args('exportar_relatorio')).at(-1);
  assert.deepEqual([pedido.escopo, pedido.alvo, pedido.de, pedido.ate], ['ativo', 'WIN$N', diaLocal(-5), diaLocal(0)]);
  await pagina.waitForSelector('.caixa-planilha');
  await pagina.click('.caixa-planilha .ok');

  // A double click on the asset tab in front changes that page in place.
  await pagina.dblclick('#tela-painel .aba-ativo');
  assert.equal(await texto('.caixa-ativo h3'), 'Mudar esta página');
  assert.equal(await pagina.inputValue('.caixa-ativo .sel-ativo'), 'WIN$N');
  assert.equal(await pagina.inputValue('.caixa-ativo .de-ativo'), diaLocal(-5));
  await pagina.fill('.caixa-ativo .de-ativo', diaLocal(-4));
  await pagina.click('.caixa-ativo .aplica-ativo');
  await pagina.waitForSelector('.caixa-ativo', { state: 'detached' });
  chave = `WIN$N|${diaLocal(-4)}|${diaLocal(0)}`;
  assert.deepEqual(await pagina.$$eval('#tela-painel .aba-dia, #tela-painel .aba-ativo', (bs) => bs.map((b) => [b.textContent, b.dataset.chave])),
    [[`${ddmm(ONTEM)}×`, ONTEM], ['WIN$N×', chave]]);
  assert.equal(await pagina.$$eval('#tela-painel .visao-ativo', (vs) => vs.length), 1);
  assert.equal(await pagina.isVisible(`#tela-painel .visao-ativo[data-chave="${chave}"]`), true);

  // Day three days ago, then its operations vanish from the monitor's file and the period
  // changes: that day leaves with the re-read (day views cover the whole history, so a period
  // alone never drops one), and as it was in front, "Geral" comes forward.
  await pagina.click(`#tela-painel button.dia[data-dia="${diaLocal(-3)}"]`);
  const barra = () => pagina.$$eval('#tela-painel .aba-dia, #tela-painel .aba-ativo', (bs) => bs.map((b) => b.textContent));
  assert.deepEqual(await barra(), [`${ddmm(ONTEM)}×`, 'WIN$N×', `${ddmm(diaLocal(-3))}×`]);
  // Dragged onto the left half of the first tab, it lands before it.
  await pagina.dragAndDrop(`#tela-painel .aba-dia[data-chave="${diaLocal(-3)}"]`, `#tela-painel .aba-dia[data-chave="${ONTEM}"]`,
    { targetPosition: { x: 4, y: 8 } });
  assert.deepEqual(await barra(), [`${ddmm(diaLocal(-3))}×`, `${ddmm(ONTEM)}×`, 'WIN$N×']);
  assert.equal(await texto('#tela-painel .aba-dia.on'), `${ddmm(diaLocal(-3))}×`);
  const n = (await args('analisar_pasta')).length;
  const posicoes = path.join(pastas.monitor, 'MQL5', 'Files', 'CadrixMonitor', 'posicoes.csv');
  writeFileSync(posicoes, posicoesCsv({ semTresDias: true }));
  await pagina.click('#tela-painel #abre-periodo');
  await pagina.fill('#tela-painel #periodo-de', diaLocal(-2));
  await pagina.fill('#tela-painel #periodo-ate', diaLocal(0));
  await pagina.click('#tela-painel #ok-periodo');
  await comum.esperarChamada(pagina, 'analisar_pasta', n + 1);
  await pagina.waitForFunction(() => document.querySelectorAll('#tela-painel .aba-dia').length === 1);
  assert.deepEqual(await pagina.$$eval('#tela-painel .aba-dia, #tela-painel .aba-ativo', (bs) => bs.map((b) => b.textContent)),
    [`${ddmm(ONTEM)}×`, 'WIN$N×']);
  assert.match(await pagina.getAttribute('#tela-painel .aba-visao[data-visao="geral"]', 'class'), /\bon\b/);
  assert.equal(await pagina.isVisible(`#tela-painel .visao-ativo[data-chave="${chave}"]`), false);

  // Closing the tab in front brings the one now at its place, else the last, else "Geral".
  await pagina.click('#tela-painel .aba-ativo');
  await pagina.click('#tela-painel .aba-ativo .x-dia');
  assert.equal(await pagina.$('#tela-painel .aba-ativo'), null);
  assert.equal(await pagina.$(`#tela-painel .visao-ativo[data-chave="${chave}"]`), null);
  assert.equal(await texto('#tela-painel .aba-dia.on'), `${ddmm(ONTEM)}×`);
  await pagina.click('#tela-painel .aba-dia .x-dia');
  assert.equal(await pagina.isVisible('#tela-painel .visao-geral'), true);
  assert.equal(await escopo(), '');
});

test('período: a caixa abre nas datas do período marcado; "Hoje" é só hoje; o ativo do histórico inteiro começa no primeiro dia com dados', async () => {
  await recarregar({});
  await abrirConta();
  const datas = () => Promise.all(['#periodo-pronto', '#periodo-de', '#periodo-ate']
    .map((s) => pagina.inputValue(`#tela-painel ${s}`)));
  // Confirms a ready window in the box and waits for the page read again with it.
  const escolher = async (dias, rotulo) => {
    const n = (await args('analisar_pasta')).length;
    await pagina.selectOption('#tela-painel #periodo-pronto', dias);
    await pagina.click('#tela-painel #ok-periodo');
    await comum.esperarChamada(pagina, 'analisar_pasta', n + 1);
    await pagina.waitForFunction((r) => {
      const b = document.querySelector('#tela-painel #abre-periodo');
      return b && b.textContent.startsWith(r) && !document.querySelector('#tela-painel.relendo');
    }, rotulo);
  };
  // The page opens on the last week, and so does the box, with that week's dates.
  await pagina.click('#tela-painel #abre-periodo');
  assert.deepEqual(await datas(), ['7', diaLocal(-7), diaLocal(0)]);
  await escolher('90', 'Os 3 últimos meses');
  await pagina.click('#tela-painel #abre-periodo');
  assert.deepEqual(await datas(), ['90', diaLocal(-90), diaLocal(0)]);

  // Yesterday's operations are not today's: "Hoje" is empty and says so.
  await escolher('1', 'Hoje');
  assert.match(await texto('#tela-painel .aviso'), /Você não operou nesta janela\. A última operação foi em /);
  assert.match(await texto('#tela-painel .aviso'), new RegExp(br(ONTEM)));
  await pagina.click('#tela-painel #abre-periodo');
  assert.deepEqual(await datas(), ['1', diaLocal(0), diaLocal(0)]);

  // The whole history: an asset's page starts on the account's first day with operations.
  await escolher('0', 'Histórico completo');
  await pagina.click('#acoes-diario .bt-mais-ativo');
  assert.equal(await pagina.inputValue('.caixa-ativo .de-ativo'), diaLocal(-45));
  assert.equal(await pagina.inputValue('.caixa-ativo .ate-ativo'), diaLocal(0));
  await pagina.selectOption('.caixa-ativo .sel-ativo', 'EURUSD');
  await pagina.click('.caixa-ativo .aplica-ativo');
  await pagina.waitForSelector('.caixa-ativo', { state: 'detached' });
  const chave = `EURUSD|${diaLocal(-45)}|${diaLocal(0)}`;
  const nota = await texto(`#tela-painel .visao-ativo[data-chave="${chave}"] .kpi small`);
  assert.ok(nota.startsWith(br(diaLocal(-45)).slice(0, 5)), nota);
  assert.doesNotMatch(nota, /2000/);
});

const NOVIDADES = { ok: true, v: { tem: true, versao: 7, novidades: '<i>Regras de risco revistas</i>',
  app: { versao: '1.2.0', rotulo: 'v1.2', texto: '', url: 'https://conteudo.example.com/cadrix-vuro/baixar' } } };

test('novidades: faixa da versão nova, atualização que falha dá o link manual; base nova no conectar', async () => {
  await fingirRespostas({
    canal: { ok: true, v: 'site' }, procurar_base: NOVIDADES, procurar_app: { ok: true, v: { versao: '1.2.0' } },
    aplicar_app: { ok: false, v: 'não consegui baixar a versão nova' }, aplicar_base: { ok: true, v: 7 },
  });
  try {
    await recarregar({});
    await pagina.waitForSelector('#faixa-app:not(.oculto)');
    const botoes = () => pagina.$$eval('#faixa-app button', (bs) => bs.map((b) => b.textContent));
    assert.equal(await texto('#faixa-app .texto-faixa'), 'Há uma versão mais nova do CADRIX Vuro (v1.2). Vale a pena atualizar quando puder.');
    assert.deepEqual(await botoes(), ['Atualizar agora', 'O que mudou', 'Agora não']);
    await pagina.click('#faixa-app >> text=Atualizar agora');
    await pagina.waitForFunction(() => /Não consegui atualizar/.test(document.querySelector('#faixa-app').textContent));
    assert.equal(await texto('#faixa-app .texto-faixa'), 'Não consegui atualizar. Não consegui baixar a versão nova');
    assert.deepEqual(await botoes(), ['O que mudou', 'Baixar a versão nova', 'Agora não']);
    await pagina.click('#faixa-app .bt-ambar');
    await comum.esperarChamada(pagina, 'abrir_link');
    assert.deepEqual((await args('abrir_link')).at(-1), { url: 'https://conteudo.example.com/cadrix-vuro/baixar' });
    await pagina.click('#faixa-app >> text=Agora não');
    assert.equal(await visivel('#faixa-app'), false);

    // The rules base: first in the connect screen, with its news as markup.
    await pagina.click('#bt-conectar');
    const base = '#tela-conectar > .aviso-base:first-child';
    assert.equal(await texto(`${base} b`), 'Há uma base de observações mais nova disponível (versão 7).');
    assert.equal(await texto(`${base} .novidades i`), 'Regras de risco revistas');
    await pagina.click(`${base} >> text=Atualizar agora`);
    await pagina.waitForFunction((s) => /Base atualizada/.test(document.querySelector(s).textContent), base);
    assert.equal(await texto(base), 'Base atualizada para a versão 7. As próximas leituras já usam as regras novas.');
  } finally {
    await pagina.unrouteAll({ behavior: 'ignoreErrors' });
  }
});

test('novidades: na loja não há faixa; o sobre diz Microsoft Store; sem atualização pronta, só o link manual', async () => {
  await fingirRespostas({ canal: { ok: true, v: 'loja' }, procurar_base: NOVIDADES, procurar_app: { ok: true, v: null } });
  try {
    await recarregar({});
    await pagina.click('#bt-sobre');
    await pagina.waitForFunction(() => / \(Microsoft Store\)$/.test(document.querySelector('#sobre-versao').textContent));
    assert.equal(await visivel('#faixa-app'), false);
    await pagina.click('#fecha-sobre');
  } finally {
    await pagina.unrouteAll({ behavior: 'ignoreErrors' });
  }
  await fingirRespostas({
    canal: { ok: true, v: 'site' }, procurar_app: { ok: false, v: 'sem rede' },
    procurar_base: { ok: true, v: { tem: false, versao: 3, novidades: '', app: { versao: '1.2.0', rotulo: '', url: 'https://conteudo.example.com/x' } } },
  });
  try {
    await recarregar({});
    await pagina.waitForSelector('#faixa-app:not(.oculto)');
    assert.equal(await texto('#faixa-app .texto-faixa'), 'Há uma versão mais nova do CADRIX Vuro. Vale a pena atualizar quando puder.');
    assert.deepEqual(await pagina.$$eval('#faixa-app button', (bs) => bs.map((b) => b.textContent)),
      ['Baixar a versão nova', 'O que mudou', 'Agora não']);
    assert.equal(await pagina.$('#tela-conectar .aviso-base'), null);
  } finally {
    await pagina.unrouteAll({ behavior: 'ignoreErrors' });
  }
});

test('conectar: a Valdor só onde esta versão a traz; remover tira a linha na hora e apaga o monitor; o robô do cTrader', async () => {
  await pagina.evaluate((p) => window.__VURO__.invoke('instalar_ea', { pasta: p }), pastas.novo);
  await recarregar({});
  await conectar();
  const experts = path.join(pastas.novo, 'MQL5', 'Experts');
  await pagina.click(`${linha(pastas.novo)} .mt5-cab`);
  if (comum.carregado('ValdorLote.ex5')) {
    await pagina.click(`${linha(pastas.novo)} .mt5-acoes >> text="Instalar Valdor"`);
    await pagina.waitForSelector(`${linha(pastas.novo)} .mt5-acoes >> text="Reinstalar Valdor"`);
    assert.match(await texto('#aviso-ea'), /^A Valdor está no Beta-Demo\. No terminal, .* sem ele a ordem não sai\.$/);
    assert.ok(existsSync(path.join(experts, 'ValdorLote.ex5')));
  } else {
    // Not carried: not offered.
    assert.equal(await pagina.$(`${linha(pastas.novo)} .mt5-acoes >> text=/Valdor/`), null);
  }

  // In a small window the confirmation below the list is brought into view; it names the search
  // button as it reads.
  await pagina.setViewportSize({ width: 940, height: 620 });
  await pagina.$eval(linha(pastas.novo), (l) => l.scrollIntoView({ block: 'start' }));
  await pagina.click(`${linha(pastas.novo)} .bt-remover`);
  await pagina.waitForSelector(linha(pastas.novo), { state: 'detached' });
  assert.deepEqual((await args('remover_mt5')).at(-1), { pasta: pastas.novo });
  assert.equal(await texto('#aviso-ea'), 'Beta-Demo saiu da lista e o monitor foi apagado da pasta dele. ' +
    'Se ele estiver num gráfico agora, o MetaTrader continua com a cópia em memória até ser reiniciado — e o ícone ' +
    'some do gráfico ao arrastar um robô para esse gráfico ou fechar o terminal. O endereço ficou guardado: em ' +
    'Procurar em todo o computador ele volta em segundos, sem varrer o disco inteiro.');
  assert.equal(await texto('#bt-buscar'), 'Procurar em todo o computador');
  await pagina.waitForFunction(() => {
    const r = document.querySelector('#aviso-ea').getBoundingClientRect();
    return r.top >= 0 && r.bottom <= window.innerHeight;
  });
  await capturar('removido');
  await pagina.setViewportSize({ width: 1360, height: 900 });
  assert.equal(existsSync(path.join(experts, 'CadrixMonitor.ex5')), false);
  // cTrader before any account: the package is handed over and the guidance comes in three
  // steps; without a carried package, the source and how to build it in cTrader.
  await pagina.click('#bt-ctrader');
  await pagina.waitForFunction(() => document.querySelector('#bt-ctrader').textContent === 'Instalar o robô no cTrader' &&
    !document.querySelector('#bt-ctrader').disabled);
  assert.deepEqual((await args('instalar_ea')).at(-1), { pasta: '' });
  if (comum.carregado('CadrixMonitor.algo')) {
    assert.equal(await texto('#aviso-ea b'), 'Robô entregue ao cTrader.');
    assert.deepEqual(await pagina.$$eval('#aviso-ea .passos-grandes p b:first-child', (bs) => bs.map((b) => b.textContent)),
      ['1º — Confirme no cTrader.', '2º — Ligue o robô na conta.', '3º — Confirme aqui.']);
  } else {
    assert.equal(await texto('#aviso-ea'), 'Copiei o código do robô para ' +
      path.join(casa, 'roaming', 'CadrixMonitor', 'CadrixMonitor.cs') + ', mas esta versão não traz o pacote pronto ' +
      'para o cTrader: no cTrader, em Algo → cBots, crie um cBot novo chamado CadrixMonitor, troque todo o código dele ' +
      'pelo conteúdo desse arquivo e aperte Build (Ctrl+B); depois adicione uma instância num gráfico da conta e aperte ▶.');
    assert.equal(await pagina.$('#aviso-ea .erro'), null);
  }

  // The next reading agrees: the row does not come back.
  await pagina.evaluate(() => new Promise((r) => setTimeout(r, 6500)));
  assert.equal(await pagina.$(linha(pastas.novo)), null);
});
