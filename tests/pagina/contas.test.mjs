// The page's own behaviour against the real program: the start sequence, zoom and theme kept
// across loads, accounts opened from the file dialog into tabs, the account page's period and
// robot controls, closing tabs. The server runs with a user profile of its own in a temporary
// Wine prefix holding the fixture accounts, with a stand-in `wine` first on its PATH.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, readFileSync, renameSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as comum from './comum.mjs';

const DADOS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../dados');
const INDISPONIVEL = 'este comando ainda não está disponível';

let servidor, origem, navegador, pagina, casa, arquivos, terminais, analiseDisponivel, wine, terminalVelho;

const { diaLocal, br } = comum;

// A monitor's positions file: manual operations and two robots, over the last three months.
function posicoesCsv() {
  const cabecalho = 'position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;' +
    'commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;' +
    'sl_afastamentos;saldo_abertura;posicoes_abertas';
  const ops = [
    [-75, 'EURUSD', 'buy', 12.5, 0], [-70, 'EURUSD', 'sell', -8.2, 1001],
    [-40, 'WIN$N', 'buy', 20.0, 0], [-35, 'XAUUSD', 'sell', -15.4, 2002],
    [-10, 'EURUSD', 'buy', 7.3, 1001], [-2, 'WIN$N', 'sell', -4.1, 0], [-1, 'EURUSD', 'buy', 9.9, 0],
  ];
  const linhas = ops.map(([dia, ativo, lado, lucro, magic], i) => {
    const data = diaLocal(dia).replaceAll('-', '.');
    return [9000 + i, `${data} 10:00:00`, `${data} 10:30:00`, ativo, lado, '0.10', '1.10000',
      '1.10100', lucro.toFixed(2), '-0.50', '0.00', magic, magic ? 'robo' : '', '1.09900',
      '1.09900', '100000.00', '0', '0', '0', '1000.00', '0'].join(';');
  });
  return [cabecalho, ...linhas].join('\n') + '\n';
}

before(async () => {
  assert.ok(comum.SERVIDOR, 'VURO_SERVIDOR_TESTE aponta para o servidor de teste');
  wine = comum.prefixoWine('vuro-casa-');
  casa = wine.casa;
  const documentos = path.join(casa, 'Documentos');
  for (const pasta of ['roaming', 'local', 'Documentos']) mkdirSync(path.join(casa, pasta));
  arquivos = {
    pt: path.join(documentos, 'relatorio_pt.html'),
    en: path.join(documentos, 'relatorio_en.html'),
    csv: path.join(documentos, 'posicoes.csv'),
    vazio: path.join(documentos, 'vazio.csv'),
  };
  copyFileSync(path.join(DADOS, 'relatorio/relatorio_pt.html'), arquivos.pt);
  copyFileSync(path.join(DADOS, 'relatorio/relatorio_en.html'), arquivos.en);
  writeFileSync(arquivos.csv, posicoesCsv());
  writeFileSync(arquivos.vazio, 'nada aqui\n');
  // Two MetaTrader data folders with a monitor: one outdated and receiving, one current and
  // stopped; a third without a monitor gets no card.
  const terminal = (id) => path.join(casa, 'roaming', 'MetaQuotes', 'Terminal', id);
  terminais = { velho: terminal('A1VELHO'), parado: terminal('B2PARADO') };
  for (const [id, versao] of [['A1VELHO', 3], ['B2PARADO', 4], ['C3SEM', 0]]) {
    mkdirSync(path.join(terminal(id), 'MQL5', 'Experts'), { recursive: true });
    if (!versao) continue;
    const monitor = path.join(terminal(id), 'MQL5', 'Files', 'CadrixMonitor');
    mkdirSync(monitor, { recursive: true });
    writeFileSync(path.join(terminal(id), 'MQL5', 'Experts', 'CadrixMonitor.ex5'), 'ex5');
    writeFileSync(path.join(monitor, 'posicoes.csv'), posicoesCsv());
    writeFileSync(path.join(monitor, 'conta.csv'), `campo;valor\nea_versao;${versao}\nmoeda;BRL\nsaldo;1000\n`);
  }
  terminalVelho = comum.terminalNoWine(wine.prefixo, terminais.velho);
  const antigo = new Date(Date.now() - 3600 * 1000);
  utimesSync(path.join(terminais.parado, 'MQL5', 'Files', 'CadrixMonitor', 'posicoes.csv'), antigo, antigo);
  servidor = await comum.iniciarServidor({
    HOME: casa, USERPROFILE: casa, APPDATA: path.join(casa, 'roaming'),
    LOCALAPPDATA: path.join(casa, 'local'), PATH: wine.PATH,
  });
  origem = servidor.origem;
  navegador = await comum.abrirNavegador(origem);
  await comum.gravarChamadas(navegador.contexto);
  pagina = navegador.pagina;
  await comum.abrirPagina(pagina, origem);
  const sonda = await pagina.evaluate((caminho) => window.__VURO__.invoke('analisar_arquivo',
    { caminho, filtro: 'conta', dias: 7, de: '', ate: '' }).then(() => 'ok', (e) => e), arquivos.pt);
  analiseDisponivel = sonda !== INDISPONIVEL;
});

after(async () => {
  await navegador?.fechar();
  await comum.encerrarServidor(servidor);
  if (wine) rmSync(wine.raiz, { recursive: true, force: true });
});

const carregarCom = (armazenado) => comum.recarregarCom(pagina, armazenado);

const atributo = (seletor, nome) => pagina.getAttribute(seletor, nome);
const visivel = (seletor) => pagina.isVisible(seletor);
const args = async (nome) => (await comum.chamadas(pagina)).filter((c) => c.nome === nome).map((c) => c.args);

test('o início manda os comandos na ordem: zoom guardado que é um passo, canal, configuração, plataformas', async () => {
  await carregarCom({ zoom: '1.25' });
  const nomes = await comum.nomesChamados(pagina);
  assert.deepEqual(nomes.slice(0, 4), ['definir_zoom', 'canal', 'ler_config', 'listar_mt5']);
  assert.deepEqual((await args('definir_zoom'))[0], { fator: 1.25 });
  const depois = ['versao_do_app', 'procurar_base', 'procurar_app'].map((n) => nomes.indexOf(n));
  assert.ok(depois[0] > 3 && depois[0] < depois[1] && depois[1] < depois[2], nomes.join());
  assert.equal(nomes.filter((n) => n === 'procurar_base').length, 1);

  await carregarCom({ zoom: '1.3' });
  const semZoom = await comum.nomesChamados(pagina);
  assert.deepEqual(semZoom.slice(0, 3), ['canal', 'ler_config', 'listar_mt5']);
  assert.ok(!semZoom.includes('definir_zoom'));
  assert.equal(await visivel('#tela-inicio'), true);
  assert.equal(await visivel('#bt-inicio'), false);
  assert.equal(await visivel('#bt-pesquisa'), false);
});

test('zoom e tema sobrevivem a uma nova carga; o zoom anda um passo por vez e para nos limites', async () => {
  await carregarCom({});
  await pagina.mouse.move(400, 400);
  await pagina.keyboard.down('Control');
  await pagina.mouse.wheel(0, -120);
  await pagina.keyboard.up('Control');
  await comum.esperarChamada(pagina, 'definir_zoom');
  assert.deepEqual(await args('definir_zoom'), [{ fator: 1.1 }]);
  assert.equal(await pagina.textContent('#zoom-aviso'), '110%');

  // A pinch: dozens of events at once move one step.
  await pagina.waitForTimeout(120);
  await pagina.evaluate(() => {
    for (let i = 0; i < 40; i++) {
      window.dispatchEvent(new WheelEvent('wheel', { ctrlKey: true, deltaY: -3, cancelable: true }));
    }
  });
  await comum.esperarChamada(pagina, 'definir_zoom', 2);
  await pagina.waitForTimeout(150);
  assert.deepEqual(await args('definir_zoom'), [{ fator: 1.1 }, { fator: 1.25 }]);

  await pagina.click('#bt-tema');
  assert.equal(await atributo('html', 'data-theme'), 'light');
  assert.equal(await pagina.evaluate(() => getComputedStyle(document.body).backgroundColor),
    'rgb(249, 249, 247)');

  await pagina.reload();
  await comum.esperarChamada(pagina, 'procurar_app');
  assert.equal(await atributo('html', 'data-theme'), 'light');
  const nomes = await comum.nomesChamados(pagina);
  assert.equal(nomes[0], 'definir_zoom');
  assert.deepEqual((await args('definir_zoom'))[0], { fator: 1.25 });
  assert.equal(await pagina.textContent('#zoom-aviso').catch(() => null), null);

  await pagina.keyboard.press('Control+0');
  await comum.esperarChamada(pagina, 'definir_zoom', 2);
  assert.deepEqual((await args('definir_zoom'))[1], { fator: 1 });
  assert.equal(await pagina.textContent('#zoom-aviso'), '100%');

  await carregarCom({ zoom: '1.5', tema: 'dark' });
  assert.equal(await atributo('html', 'data-theme'), 'dark');
  await pagina.evaluate(() =>
    window.dispatchEvent(new WheelEvent('wheel', { ctrlKey: true, deltaY: -3, cancelable: true })));
  assert.equal(await pagina.textContent('#zoom-aviso'), 'zoom máximo · 150%');
  assert.deepEqual(await args('definir_zoom'), [{ fator: 1.5 }]);
  await carregarCom({});
});

// Opens a file through the top bar's button with the dialog answering `caminho`.
async function abrirPeloDialogo(caminho) {
  const antes = (await args('analisar_arquivo')).length;
  await comum.escolherNoDialogo(origem, caminho);
  await pagina.click('#bt-arquivo');
  await comum.esperarChamada(pagina, 'analisar_arquivo', antes + 1);
}

// Marks the page on screen, then waits for the re-read to replace it.
async function marcarPagina() {
  await pagina.evaluate(() => { document.querySelector('#tela-painel').firstElementChild.dataset.velha = '1'; });
}
async function esperarPaginaNova() {
  await pagina.waitForFunction(() => {
    const primeiro = document.querySelector('#tela-painel').firstElementChild;
    return primeiro && !primeiro.dataset.velha;
  });
}

test('o diálogo pede um arquivo do terminal; cancelar não faz nada; escolher manda analisar_arquivo', async () => {
  await carregarCom({});
  await comum.escolherNoDialogo(origem, null);
  await pagina.click('#bt-arquivo');
  await pagina.waitForFunction(() => window.__chamadas.some((c) => c.t === 'dialogo'));
  const dialogo = (await comum.chamadas(pagina)).find((c) => c.t === 'dialogo');
  assert.deepEqual(dialogo.opcoes, {
    multiple: false, filters: [{ name: 'Relatório do MetaTrader', extensions: ['html', 'htm', 'csv'] }],
  });
  await pagina.waitForTimeout(300);
  assert.deepEqual(await args('analisar_arquivo'), []);

  await abrirPeloDialogo(arquivos.pt);
  assert.deepEqual(await args('analisar_arquivo'),
    [{ filtro: 'conta', dias: 7, de: '', ate: '', caminho: arquivos.pt }]);
  if (analiseDisponivel) {
    // The report's tab first: its answer may come after a quicker refusal on a busy machine.
    await pagina.waitForFunction(() => document.querySelectorAll('#abas .aba').length === 1);
    // A first opening refused by the program shows its sentence twice, next to the platforms.
    await abrirPeloDialogo(arquivos.vazio);
    await pagina.waitForSelector('#tela-conectar:not(.oculto)');
    // The program's sentence, shown alone, begins as a sentence does.
    assert.equal(await pagina.textContent('#aviso-ea .erro'), 'Não encontrei operações neste arquivo');
    assert.equal(await pagina.textContent('#recado-flutua'), 'Não encontrei operações neste arquivo');
    assert.equal(await pagina.$$eval('#abas .aba', (as) => as.length), 1);
  } else {
    // A rejected command that no handler catches reaches the generic notice.
    await pagina.waitForSelector('#recado-flutua.visivel');
    assert.equal(await pagina.textContent('#recado-flutua'), 'Falhou: ' + INDISPONIVEL);
    assert.equal(await visivel('#abas-fora'), false);
  }
});

test('contas abertas em abas: página da conta, segunda aba, período, modo robô, fechar', async (t) => {
  if (!analiseDisponivel) { t.skip('os comandos de análise ainda não estão neste programa'); return; }
  await carregarCom({});

  await abrirPeloDialogo(arquivos.pt);
  await pagina.waitForSelector('#abas .aba.on');
  assert.equal(await visivel('#tela-painel'), true);
  assert.equal(await visivel('#tela-inicio'), false);
  assert.ok(await pagina.$('#tela-painel .topo'), 'a página da conta está na tela');
  assert.equal(await pagina.textContent('#abas .aba.on b'), 'corretora exemplo s.a.');
  assert.equal(await visivel('#bt-pesquisa'), true);
  assert.equal(await visivel('#bt-inicio'), true);
  assert.match(await atributo('#corpo', 'class'), /com-abas/);

  await abrirPeloDialogo(arquivos.en);
  await pagina.waitForFunction(() => document.querySelectorAll('#abas .aba').length === 2);
  assert.equal(await pagina.textContent('#abas .aba.on b'), 'example markets ltd');

  await abrirPeloDialogo(arquivos.csv);
  await pagina.waitForFunction(() => document.querySelectorAll('#abas .aba').length === 3);
  assert.match(await atributo('#abas .aba:nth-child(3)', 'class'), /\bon\b/);
  const nomeCsv = await pagina.textContent('#abas .aba.on b');
  const doCsv = async () => (await args('analisar_arquivo')).filter((a) => a.caminho === arquivos.csv);

  // A ready window in the page's period select.
  if (await pagina.$('#tela-painel select.sel-periodo-painel')) {
    await marcarPagina();
    await pagina.selectOption('#tela-painel select.sel-periodo-painel', '0');
    await esperarPaginaNova();
    assert.deepEqual((await doCsv()).at(-1), { filtro: 'conta', dias: 0, de: '', ate: '', caminho: arquivos.csv });
  }

  // Today has no operation: the empty window offers the same length up to the last operation.
  await marcarPagina();
  await pagina.click('#tela-painel #abre-periodo');
  await pagina.selectOption('#periodo-pronto', '1');
  await pagina.click('#ok-periodo');
  await esperarPaginaNova();
  assert.deepEqual((await doCsv()).at(-1), { filtro: 'conta', dias: 1, de: '', ate: '', caminho: arquivos.csv });
  const ateUltima = await pagina.$('#tela-painel .bt-ate-ultima');
  if (ateUltima) {
    const [de, ate] = [await ateUltima.getAttribute('data-de'), await ateUltima.getAttribute('data-ate')];
    await marcarPagina();
    await ateUltima.click();
    await esperarPaginaNova();
    assert.deepEqual((await doCsv()).at(-1), { filtro: 'conta', dias: 1, de, ate, caminho: arquivos.csv });
  }

  // Robot mode and back.
  await marcarPagina();
  await pagina.click('#tela-painel #bt-robo');
  await esperarPaginaNova();
  assert.equal((await doCsv()).at(-1).filtro, 'robos');
  await marcarPagina();
  await pagina.click('#tela-painel #bt-robo');
  await esperarPaginaNova();
  assert.equal((await doCsv()).at(-1).filtro, 'conta');

  // The period box: a ready window fills the dates the page is cut by (30 whole days back);
  // a custom period is checked.
  await pagina.click('#tela-painel #abre-periodo');
  assert.equal(await visivel('#caixa-periodo'), true);
  await pagina.selectOption('#periodo-pronto', '30');
  assert.equal(await pagina.inputValue('#periodo-ate'), diaLocal(0));
  assert.equal(await pagina.inputValue('#periodo-de'), diaLocal(-30));
  await pagina.fill('#periodo-de', diaLocal(-5));
  await pagina.fill('#periodo-ate', diaLocal(-20));
  assert.equal(await pagina.inputValue('#periodo-pronto'), '-1');
  const enviadas = (await doCsv()).length;
  await pagina.click('#ok-periodo');
  assert.equal(await pagina.textContent('#erro-periodo'), 'A data inicial tem de vir antes da final.');
  assert.equal(await visivel('#erro-periodo'), true);
  assert.equal((await doCsv()).length, enviadas);
  await pagina.fill('#periodo-de', diaLocal(-45));
  const diasAntes = (await doCsv()).at(-1).dias;
  await marcarPagina();
  await pagina.click('#ok-periodo');
  await esperarPaginaNova();
  assert.deepEqual((await doCsv()).at(-1),
    { filtro: 'conta', dias: diasAntes, de: diaLocal(-45), ate: diaLocal(-20), caminho: arquivos.csv });
  assert.equal(await pagina.evaluate(() => document.querySelector('#abre-periodo').firstChild.textContent),
    `${br(diaLocal(-45))} a ${br(diaLocal(-20))} `);
  // Days outside a custom period are marked, and at most two months show.
  const marcados = await pagina.evaluate(([de, ate]) =>
    [...document.querySelectorAll('#tela-painel .dia[data-dia]')].every((c) =>
      c.classList.contains('fora-periodo') === (c.dataset.dia < de || c.dataset.dia > ate)),
  [diaLocal(-45), diaLocal(-20)]);
  assert.equal(marcados, true);
  const meses = await pagina.$$eval('#tela-painel .mes', (ms) => ms.filter((m) => !m.classList.contains('oculto')).length);
  assert.ok(meses <= 2);

  // A re-read that fails keeps the page and the screen; the sentence shows.
  renameSync(arquivos.csv, arquivos.csv + '.fora');
  await marcarPagina();
  await pagina.click('#tela-painel #bt-robo');
  await pagina.waitForSelector('#recado-flutua.visivel');
  assert.match(await pagina.textContent('#recado-flutua'), /^Não consegui abrir o arquivo/);
  assert.equal(await visivel('#tela-painel'), true);
  assert.ok(await pagina.$('#tela-painel [data-velha]'), 'a página anterior continua na tela');
  renameSync(arquivos.csv + '.fora', arquivos.csv);

  // Closing the middle tab, active, shows the one to its right; the last one closed goes home.
  await pagina.click('#abas .aba:nth-child(2)');
  assert.equal(await pagina.textContent('#abas .aba.on b'), 'example markets ltd');
  await pagina.click('#abas .aba:nth-child(2) .fecha-aba');
  assert.equal(await pagina.textContent('#abas .aba.on b'), nomeCsv);
  assert.equal(await pagina.$$eval('#abas .aba', (as) => as.length), 2);
  await pagina.click('#abas .aba.on .fecha-aba');
  assert.equal(await pagina.textContent('#abas .aba.on b'), 'corretora exemplo s.a.');
  await pagina.click('#abas .aba.on .fecha-aba');
  assert.equal(await visivel('#abas-fora'), false);
  assert.equal(await visivel('#tela-inicio'), true);
  assert.equal(await visivel('#bt-pesquisa'), false);

  // A tab closed while its re-read is on the way does not come back with the answer.
  await abrirPeloDialogo(arquivos.csv);
  await pagina.waitForSelector('#tela-painel #bt-robo');
  const pedidas = (await doCsv()).length;
  await pagina.evaluate(() => {
    document.querySelector('#tela-painel #bt-robo').click();
    document.querySelector('#abas .aba.on .fecha-aba').click();
  });
  assert.equal((await doCsv()).length, pedidas + 1);
  await pagina.waitForTimeout(1000);
  assert.equal(await pagina.$$eval('#abas .aba', (as) => as.length), 0);
  assert.equal(await visivel('#tela-inicio'), true);
});

// Fifteen files opened as reports: the tab just opened is always within the strip's visible part;
// positions files, all named after the platform, are told apart by their file names (and
// folders, where the names are the same); a tab is marked on only while its screen is shown.
test('quinze abas: a ativa sempre à vista, arquivos distinguidos, marcada só na sua tela', async (t) => {
  if (!analiseDisponivel) { t.skip('os comandos de análise ainda não estão neste programa'); return; }
  await pagina.setViewportSize({ width: 1920, height: 1080 });
  await carregarCom({});
  const pasta = path.join(casa, 'Documentos', 'abas');
  const caminhos = [];
  for (let i = 1; i <= 13; i++) caminhos.push(path.join(pasta, `p${String(i).padStart(2, '0')}.csv`));
  caminhos.push(path.join(pasta, 'a', 'posicoes.csv'), path.join(pasta, 'b', 'posicoes.csv'));
  for (const c of caminhos) {
    mkdirSync(path.dirname(c), { recursive: true });
    writeFileSync(c, posicoesCsv());
  }
  const ativaAVista = () => pagina.evaluate(() => {
    const faixa = document.querySelector('#abas').getBoundingClientRect();
    const r = document.querySelector('#abas .aba.on').getBoundingClientRect();
    return r.left >= faixa.left - 0.5 && r.right <= faixa.right + 0.5;
  });
  try {
    for (const [i, c] of caminhos.entries()) {
      await abrirPeloDialogo(c);
      await pagina.waitForFunction((n) => document.querySelectorAll('#abas .aba').length === n &&
        document.querySelector('#abas .aba.on') && !document.querySelector('#abas .aba.ocupada'), i + 1);
      assert.equal(await ativaAVista(), true, `aba ${i + 1} fora da faixa`);
    }
    assert.equal(await pagina.$eval('#abas', (f) => f.scrollWidth > f.clientWidth), true);
    const rotulos = await pagina.$$eval('#abas .aba', (as) => as.map((a) => [a.querySelector('b').textContent,
      a.querySelector('small') ? a.querySelector('small').textContent : '']));
    assert.deepEqual(rotulos[0], ['MetaTrader 5', 'p01.csv']);
    assert.deepEqual(rotulos.slice(13), [['MetaTrader 5', 'a/posicoes.csv'], ['MetaTrader 5', 'b/posicoes.csv']]);
    assert.equal(new Set(rotulos.map((r) => r.join(' '))).size, 15);
    if (process.env.VURO_CAPTURAS) {
      mkdirSync(process.env.VURO_CAPTURAS, { recursive: true });
      await pagina.screenshot({ path: path.join(process.env.VURO_CAPTURAS, 'contas-abas-15-1920.png') });
    }

    // The first tab clicked after scrolling the strip back: in view, and on.
    await pagina.$eval('#abas', (f) => { f.scrollLeft = 0; });
    await pagina.click('#abas .aba:first-child');
    assert.equal(await ativaAVista(), true);
    // Another screen: no tab is marked as open; back to the tab, it is.
    for (const botao of ['#bt-conectar', '#bt-sobre', '#bt-inicio']) {
      await pagina.click('#abas .aba:nth-child(14)');
      await pagina.waitForSelector('#abas .aba:nth-child(14).on');
      await pagina.click(botao);
      assert.equal(await pagina.$('#abas .aba.on'), null, botao);
      if (botao === '#bt-conectar' && process.env.VURO_CAPTURAS) {
        await pagina.screenshot({ path: path.join(process.env.VURO_CAPTURAS, 'contas-abas-15-conectar-1920.png') });
      }
    }
    await pagina.click('#abas .aba:nth-child(14)');
    assert.equal(await visivel('#tela-painel'), true);
    assert.equal(await pagina.textContent('#abas .aba.on small'), 'a/posicoes.csv');
    assert.equal(await ativaAVista(), true);
  } finally {
    await pagina.evaluate(() => { while (document.querySelector('#abas .aba .fecha-aba')) document.querySelector('#abas .aba .fecha-aba').click(); });
    await pagina.setViewportSize({ width: 1360, height: 900 });
    rmSync(pasta, { recursive: true, force: true });
  }
});

test('erros sem tratamento viram recados; um recado novo reinicia o prazo', async () => {
  await carregarCom({});
  await pagina.evaluate(() => { Promise.reject('o programa recusou'); });
  await pagina.waitForSelector('#recado-flutua.visivel');
  assert.equal(await pagina.textContent('#recado-flutua'), 'Falhou: o programa recusou');
  await pagina.evaluate(() => { setTimeout(() => { throw new Error('quebrou'); }); });
  await pagina.waitForFunction(() => document.querySelector('#recado-flutua').textContent.startsWith('Erro na tela: quebrou ('));
  await pagina.waitForTimeout(2500);
  await pagina.evaluate(() => { Promise.reject(new Error('de novo')); });
  await pagina.waitForTimeout(2000);
  assert.equal(await pagina.textContent('#recado-flutua'), 'Falhou: de novo');
  assert.match(await atributo('#recado-flutua', 'class'), /visivel/);
  await pagina.waitForFunction(() => !document.querySelector('#recado-flutua').classList.contains('visivel'));
});

test('hoje é o dia do calendário local, também às 21h30 de Brasília', async (t) => {
  if (!analiseDisponivel) { t.skip('os comandos de análise ainda não estão neste programa'); return; }
  const outro = await comum.abrirNavegador(origem, { timezoneId: 'America/Sao_Paulo' });
  try {
    await comum.gravarChamadas(outro.contexto);
    await outro.contexto.clock.setFixedTime(new Date('2026-08-12T00:30:00Z'));
    const p = outro.pagina;
    await comum.abrirPagina(p, origem);
    await comum.escolherNoDialogo(origem, arquivos.csv);
    await p.click('#bt-arquivo');
    await p.click('#tela-painel #abre-periodo');
    // The box opens on the page's own window, the last week, with its dates.
    assert.equal(await p.inputValue('#periodo-ate'), '2026-08-11');
    assert.equal(await p.inputValue('#periodo-de'), '2026-08-04');
    await p.selectOption('#periodo-pronto', '90');
    assert.equal(await p.inputValue('#periodo-de'), '2026-05-13');
    await p.selectOption('#periodo-pronto', '1');
    assert.equal(await p.inputValue('#periodo-de'), '2026-08-11');
  } finally {
    await outro.fechar();
  }
});

// The home screen with its cards, the outdated monitor freshly written (so it counts as
// receiving); false when this program cannot list platforms yet.
async function inicioComCartoes(t, cartoes = 3) {
  const lista = await pagina.evaluate(() => window.__VURO__.invoke('listar_mt5').catch(() => null));
  if (!Array.isArray(lista)) { t.skip('listar_mt5 ainda não está neste programa'); return false; }
  writeFileSync(path.join(terminais.velho, 'MQL5', 'Files', 'CadrixMonitor', 'posicoes.csv'), posicoesCsv());
  await carregarCom({});
  await pagina.waitForFunction((n) => document.querySelectorAll('#contas-mini .mini').length === n, cartoes);
  return true;
}

test('cartões do início: estado do monitor, período do início, cópias, limite de abas, aba fixa', async (t) => {
  if (!(await inicioComCartoes(t))) return;
  const cartoes = await pagina.$$eval('#contas-mini .mini', (cs) => cs.map((c) => ({
    texto: c.textContent, alerta: !!c.querySelector('.ponto.alerta') })));
  const velho = cartoes.findIndex((c) => c.texto.includes('monitor desatualizado'));
  const parado = cartoes.findIndex((c) => c.texto.includes('monitor parado'));
  assert.ok(velho >= 0 && parado >= 0, JSON.stringify(cartoes));
  assert.equal(cartoes[velho].alerta, true);
  assert.equal(cartoes[parado].alerta, true);
  assert.equal(cartoes[2].texto, '+ Adicionar outraplataforma');
  assert.equal(await pagina.textContent('#bv-vazio'), '');
  const cartao = (i) => `#contas-mini .mini:nth-child(${i + 1})`;

  // A click opens with the home screen's period; the outdated monitor gets its banner.
  await pagina.selectOption('#periodo-inicio', '30');
  await pagina.click(cartao(velho));
  await pagina.waitForSelector('#tela-painel .faixa-att');
  assert.deepEqual((await args('analisar_pasta')).at(-1),
    { filtro: 'conta', dias: 30, de: '', ate: '', pasta: terminais.velho });
  assert.equal(await pagina.textContent('#tela-painel .faixa-att div'),
    'Esta conta está com uma versão antiga do CadrixMonitor (v3 — a atual é a v4). Os números aqui continuam corretos; a versão nova traz medidas novas.');

  // Middle clicks open copies in the background, numbered in strip order, up to eight tabs.
  await pagina.click('#bt-inicio');
  for (let k = 2; k <= 8; k++) {
    await pagina.click(cartao(velho), { button: 'middle' });
    await pagina.waitForFunction((n) => document.querySelectorAll('#abas .aba').length === n, k);
  }
  assert.equal(await visivel('#tela-inicio'), true);
  assert.deepEqual(await pagina.$$eval('#abas .aba .num-aba', (ns) => ns.map((n) => n.textContent)),
    ['#1', '#2', '#3', '#4', '#5', '#6', '#7', '#8']);
  await pagina.click(cartao(velho), { button: 'middle' });
  await pagina.waitForSelector('#recado-flutua.visivel');
  assert.equal(await pagina.textContent('#recado-flutua'),
    'São no máximo 8 abas da mesma conta. Feche uma para abrir outra.');
  assert.equal(await pagina.$$eval('#abas .aba', (as) => as.length), 8);

  // Another account still opens; a normal click on an open account re-reads its own tab.
  await pagina.click(cartao(parado));
  await pagina.waitForFunction(() => document.querySelectorAll('#abas .aba').length === 9);
  await pagina.click('#bt-inicio');
  await pagina.selectOption('#periodo-inicio', '90');
  await pagina.click(cartao(parado));
  await comum.esperarChamada(pagina, 'analisar_pasta', 10);
  assert.deepEqual((await args('analisar_pasta')).at(-1),
    { filtro: 'conta', dias: 90, de: '', ate: '', pasta: terminais.parado });
  await pagina.waitForSelector('#tela-painel:not(.oculto)');
  assert.equal(await pagina.$$eval('#abas .aba', (as) => as.length), 9);
  assert.equal(await pagina.$('#tela-painel .faixa-att'), null);

  // Dragging the second copy before the first swaps their numbers.
  const nomes = () => pagina.$$eval('#abas .aba', (as) => as.map((a) => a.dataset.id));
  const antes = await nomes();
  await pagina.dragAndDrop('#abas .aba:nth-child(2)', '#abas .aba:nth-child(1)', { targetPosition: { x: 4, y: 10 } });
  const depois = await nomes();
  assert.deepEqual(depois.slice(0, 2), [antes[1], antes[0]]);
  assert.equal(await pagina.textContent('#abas .aba:nth-child(1) .num-aba'), '#1');

  // The pinned home tab goes first, once.
  await pagina.click('#bt-inicio', { button: 'middle' });
  await pagina.click('#abas .aba:nth-child(3)');
  await pagina.click('#bt-inicio', { button: 'middle' });
  assert.equal(await pagina.textContent('#abas .aba:nth-child(1) b'), 'Minhas contas');
  assert.equal(await pagina.$$eval('#abas .aba', (as) => as.filter((a) => a.dataset.id === '__minhas-contas').length), 1);
  assert.equal(await visivel('#tela-inicio'), true);
  assert.equal(await visivel('#bt-pesquisa'), false);
});

test('a faixa do monitor antigo: sem compilador diz como compilar; com ele atualiza e espera o robô novo mandar dados', async (t) => {
  if (!(await inicioComCartoes(t))) return;
  const monitorVelho = path.join(terminais.velho, 'MQL5', 'Files', 'CadrixMonitor');
  const experts = path.join(terminais.velho, 'MQL5', 'Experts');
  // The account's page drawn (again), its strip a new one.
  const abrirConta = async () => {
    await pagina.evaluate(() => document.querySelectorAll('.faixa-att').forEach((f) => { f.dataset.antiga = '1'; }));
    await pagina.click('#contas-mini .mini >> text=monitor desatualizado');
    await pagina.waitForSelector('#tela-painel .faixa-att:not([data-antiga]) button');
  };
  const capturar = (nome) => process.env.VURO_CAPTURAS &&
    pagina.screenshot({ path: path.join(process.env.VURO_CAPTURAS, `contas-${nome}.png`) });
  const botao = () => pagina.$eval('#tela-painel .faixa-att button', (b) => [b.textContent, b.disabled]);
  const compila = !comum.carregado('CadrixMonitor.ex5');
  await abrirConta();
  if (compila) {
    // No MetaEditor beside the terminal: the strip says how to compile the copied source.
    terminalVelho.semMetaeditor();
    await pagina.click('#tela-painel .faixa-att button');
    await pagina.waitForFunction(() => /^Copiei o código/.test(document.querySelector('#tela-painel .faixa-att').textContent));
    assert.equal(await pagina.textContent('#tela-painel .faixa-att'), 'Copiei o código do monitor (CadrixMonitor.mq5) para ' +
      experts + ', mas esta versão não traz o monitor já compilado: no MetaTrader, abra o MetaEditor (tecla F4), abra ' +
      'nele o CadrixMonitor.mq5 da pasta Experts e aperte F7 para compilar; depois arraste o CadrixMonitor para um gráfico.');
    assert.equal(await pagina.$('#tela-painel .faixa-att.feito, #tela-painel .faixa-att .erro'), null);
    assert.equal(readFileSync(path.join(experts, 'CadrixMonitor.ex5'), 'utf8'), 'ex5', 'o monitor antigo ficou');
    await capturar('faixa-orientacao');

    // With the MetaEditor, the account drawn again while it compiles keeps the strip working.
    terminalVelho.metaeditor();
    await pagina.click('#bt-inicio');
    await abrirConta();
    await pagina.click('#tela-painel .faixa-att button');
    assert.deepEqual(await botao(), ['Atualizando…', true]);
    await pagina.click('#bt-inicio');
    await abrirConta();
    assert.deepEqual(await botao(), ['Atualizando…', true]);
    writeFileSync(terminalVelho.liberar, '');
  } else {
    await pagina.click('#tela-painel .faixa-att button');
  }
  await pagina.waitForSelector('#tela-painel .faixa-att.feito');
  assert.deepEqual(await args('instalar_ea'), Array(compila ? 2 : 1).fill({ pasta: terminais.velho }));
  assert.match(await pagina.textContent('#tela-painel .faixa-att'), /^Monitor atualizado em MetaTrader 5\./);
  if (compila) assert.equal(readFileSync(path.join(experts, 'CadrixMonitor.ex5'), 'utf8'), 'EX5');
  await capturar('faixa-compilado');
  // The new agent starts writing: its version and a fresh positions file.
  writeFileSync(path.join(monitorVelho, 'conta.csv'), 'campo;valor\nea_versao;4\nmoeda;BRL\n');
  writeFileSync(path.join(monitorVelho, 'posicoes.csv'), posicoesCsv());
  await pagina.waitForSelector('#tela-painel .faixa-att .aviso-ok', { timeout: 0 });
  assert.equal(await pagina.textContent('#tela-painel .aviso-ok'),
    'Monitor atualizado com sucesso. Esta conta já está enviando dados pela versão v4.');
  await pagina.waitForSelector('#tela-painel .faixa-att', { state: 'detached', timeout: 0 });
});

// A data folder `id` with an installed monitor that wrote `conta` and `posicoes`, followed for as
// long as `corpo` runs, which gets the monitor's folder and the data folder; then gone again.
async function comMonitorNovo(id, conta, posicoes, corpo) {
  const dados = path.join(casa, 'roaming', 'MetaQuotes', 'Terminal', id);
  const monitor = path.join(dados, 'MQL5', 'Files', 'CadrixMonitor');
  mkdirSync(monitor, { recursive: true });
  mkdirSync(path.join(dados, 'MQL5', 'Experts'), { recursive: true });
  writeFileSync(path.join(dados, 'MQL5', 'Experts', 'CadrixMonitor.ex5'), 'ex5');
  writeFileSync(path.join(monitor, 'conta.csv'), conta);
  writeFileSync(path.join(monitor, 'posicoes.csv'), posicoes);
  // The list of followed platforms was made at the first listing: the new one joins it.
  const extras = path.join(casa, 'roaming', 'CadrixMonitor', 'mt5-extras.txt');
  const antes = readFileSync(extras, 'utf8');
  writeFileSync(extras, antes + '\n' + dados);
  try {
    await corpo(monitor, dados);
  } finally {
    writeFileSync(extras, antes);
    rmSync(dados, { recursive: true, force: true });
  }
}

// A monitor that has not seen a closed operation yet: its card and its click say whether it works
// (its positions file written less than 121 seconds ago) and when the page fills, and nothing
// sends the trader to the connect screen.
test('monitor sem operação fechada: o cartão e o clique dizem se ele funciona ou parou', async (t) => {
  const conta = 'campo;valor\nea_versao;4\nconta;31337\nmoeda;BRL\n';
  await comMonitorNovo('D4NOVO', conta, posicoesCsv().split('\n')[0] + '\n', async (monitor, novo) => {
    mkdirSync(path.join(novo, 'logs'));
    writeFileSync(path.join(novo, 'logs', '20260101.log'), "0\t'31337' authorized on Novo-Demo through Access Point\n");
    if (!(await inicioComCartoes(t, 4))) return;
    const cartao = '#contas-mini .mini:has(.conta-mini:text-is("conta 31337"))';
    assert.match(await pagina.textContent(`${cartao} .estado-mini`),
      /^monitor funcionando · a conta aparece na primeira operação fechada/);
    assert.equal(await pagina.$(`${cartao} .ponto.alerta`), null);
    // The state runs over lines; its dot stays round beside it.
    const ponto = await pagina.$eval(`${cartao} .ponto`, (p) => [p.getBoundingClientRect().width, p.getBoundingClientRect().height]);
    assert.deepEqual(ponto, [8, 8]);
    await pagina.click(cartao);
    await pagina.waitForSelector('#recado-flutua.visivel');
    assert.equal(await pagina.textContent('#recado-flutua'),
      'O monitor desta conta está funcionando. A página da conta se preenche quando a primeira operação for fechada.');
    assert.equal(await visivel('#tela-inicio'), true);
    assert.equal(await visivel('#tela-conectar'), false);

    // Ten minutes without a write: the card and the click both say that it stopped.
    const dezMinutos = new Date(Date.now() - 600 * 1000);
    utimesSync(path.join(monitor, 'posicoes.csv'), dezMinutos, dezMinutos);
    await pagina.evaluate(() => document.querySelector('#recado-flutua').classList.remove('visivel'));
    await carregarCom({});
    await pagina.waitForSelector(`${cartao} .ponto.alerta`);
    assert.equal(await pagina.textContent(`${cartao} .estado-mini`), 'monitor parado');
    await pagina.click(cartao);
    await pagina.waitForSelector('#recado-flutua.visivel');
    assert.equal(await pagina.textContent('#recado-flutua'),
      'O monitor desta conta está parado e ainda não registrou nenhuma operação fechada. Confira se a plataforma ' +
      'desta conta está aberta e com o CadrixMonitor num gráfico que recebe preço; a página da conta se preenche ' +
      'quando a primeira operação for fechada.');
    assert.equal(await visivel('#tela-inicio'), true);
    assert.equal(await visivel('#tela-conectar'), false);
  });
});

// A NUL in the version line of the monitor's account file is damage, not a monitor of version 0:
// no card, strip or row offers an update, the row says the version is not known, and the session
// note blames the file for the offset it lacks.
test('versão que o dano levou do arquivo da conta: nada oferece atualizar um monitor v0', async (t) => {
  const conta = 'campo;valor\nea_versao;4\0\nconta;31338\nmoeda;BRL\nsaldo;1000\n';
  await comMonitorNovo('E5DANO', conta, posicoesCsv(), async (_, dano) => {
    if (!(await inicioComCartoes(t, 4))) return;
    const cartao = '#contas-mini .mini:has(.conta-mini:text-is("conta 31338"))';
    assert.match(await pagina.textContent(`${cartao} .estado-mini`), /^recebendo dados/);
    assert.equal(await pagina.$(`${cartao} .ponto.alerta`), null);
    await pagina.click(cartao);
    await pagina.waitForFunction(() => /conta 31338/.test(document.querySelector('#tela-painel')?.textContent));
    assert.equal(await pagina.$('#tela-painel .faixa-att'), null);
    assert.match(await pagina.textContent('#tela-painel .nota-fuso'),
      /^O arquivo da conta que o CadrixMonitor grava está danificado e não diz em que fuso está o servidor/);
    await pagina.click('#bt-conectar');
    const linha = `.mt5-item[data-pasta="${dano}"]`;
    await pagina.waitForSelector(linha);
    assert.deepEqual(await pagina.$$eval(`${linha} .flag`, (fs) => fs.map((f) => [f.textContent, f.title])), [
      ['✓ monitor', 'monitor instalado'],
      ['? versão', 'o arquivo da conta que o monitor grava está danificado: a versão aparece quando ele gravar esse arquivo de novo'],
      ['✓ recebendo', 'recebendo dados agora']]);
  });
});
