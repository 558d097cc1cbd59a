// The page's own behaviour against the real program: the start sequence, zoom and theme kept
// across loads, accounts opened from the file dialog into tabs, the account page's period and
// robot controls, closing tabs. The server runs with a user profile of its own in a temporary
// folder holding the fixture accounts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, mkdtempSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as comum from './comum.mjs';

const DADOS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../dados');
const INDISPONIVEL = 'este comando ainda não está disponível';

let servidor, origem, navegador, pagina, casa, arquivos, analiseDisponivel;

function dois(n) { return String(n).padStart(2, '0'); }
function diaLocal(desloca) {
  const d = new Date();
  d.setDate(d.getDate() + desloca);
  return `${d.getFullYear()}-${dois(d.getMonth() + 1)}-${dois(d.getDate())}`;
}
const br = (iso) => iso.split('-').reverse().join('/');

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
  casa = mkdtempSync(path.join(tmpdir(), 'vuro-casa-'));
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
  servidor = await comum.iniciarServidor({
    HOME: casa, USERPROFILE: casa, APPDATA: path.join(casa, 'roaming'),
    LOCALAPPDATA: path.join(casa, 'local'),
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
  if (casa) rmSync(casa, { recursive: true, force: true });
});

async function carregarCom(armazenado) {
  await pagina.evaluate((itens) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(itens)) localStorage.setItem(k, v);
  }, armazenado);
  await pagina.reload();
  await comum.esperarChamada(pagina, 'procurar_app');
}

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
    // A first opening refused by the program shows its sentence twice, next to the platforms.
    await abrirPeloDialogo(arquivos.vazio);
    await pagina.waitForSelector('#tela-conectar:not(.oculto)');
    assert.equal(await pagina.textContent('#aviso-ea .erro'), 'não encontrei operações neste arquivo');
    assert.equal(await pagina.textContent('#recado-flutua'), 'não encontrei operações neste arquivo');
    assert.equal(await pagina.$$eval('#abas .aba', (as) => as.length), 1);
  } else {
    // A rejected command that no handler catches reaches the generic notice.
    await pagina.waitForSelector('#recado-flutua.visivel');
    assert.equal(await pagina.textContent('#recado-flutua'), 'Falhou: ' + INDISPONIVEL);
    assert.equal(await visivel('#abas-fora'), false);
  }
});

test('contas abertas em abas: página da conta, segunda aba, período, modo robô, fechar', async (t) => {
  if (analiseDisponivel) {
    // A first opening refused by the program shows its sentence twice, next to the platforms.
    await abrirPeloDialogo(arquivos.vazio);
    await pagina.waitForSelector('#tela-conectar:not(.oculto)');
    assert.equal(await pagina.textContent('#aviso-ea .erro'), 'não encontrei operações neste arquivo');
    assert.equal(await pagina.textContent('#recado-flutua'), 'não encontrei operações neste arquivo');
    assert.equal(await pagina.$$eval('#abas .aba', (as) => as.length), 1);
  } else { t.skip('os comandos de análise ainda não estão neste programa'); return; }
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

  // The period box: a ready window fills the dates it means; a custom period is checked.
  await pagina.click('#tela-painel #abre-periodo');
  assert.equal(await visivel('#caixa-periodo'), true);
  await pagina.selectOption('#periodo-pronto', '30');
  assert.equal(await pagina.inputValue('#periodo-ate'), diaLocal(0));
  assert.equal(await pagina.inputValue('#periodo-de'), diaLocal(-29));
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
  assert.match(await pagina.textContent('#recado-flutua'), /^não consegui abrir o arquivo/);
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
    assert.equal(await p.inputValue('#periodo-ate'), '2026-08-11');
    assert.equal(await p.inputValue('#periodo-de'), '2026-07-12');
    await p.selectOption('#periodo-pronto', '7');
    assert.equal(await p.inputValue('#periodo-de'), '2026-08-05');
  } finally {
    await outro.fechar();
  }
});
