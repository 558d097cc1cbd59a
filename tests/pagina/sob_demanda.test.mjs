// An account page as a trader meets it on a large account: the page comes without its days and
// each day is asked when it is shown; what was clicked shows that it is working, a second click
// changes nothing, an answer that a newer request replaced is dropped, and a tab shown again is
// the same page, scrolled where it was.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as comum from './comum.mjs';

let aberto, origem, pagina, casa, pastas;
const { dois, diaLocal } = comum;

// Forty days of the trader and of robot 21, a few operations a day; and a second account.
function posicoesCsv(dias) {
  const linhas = ['position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;' +
    'commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;' +
    'sl_afastamentos;saldo_abertura;posicoes_abertas'];
  let id = 100;
  for (let d = dias; d >= 1; d--) {
    const data = diaLocal(-d).replaceAll('-', '.');
    for (let k = 0; k < 4; k++) {
      const magic = k % 2 ? 21 : 0;
      linhas.push([++id, `${data} ${dois(9 + k)}:00:00`, `${data} ${dois(9 + k)}:30:00`, k % 3 ? 'EURUSD' : 'WIN$N',
        'buy', '0.10', '1.10000', '1.10100', ((d * 7 + k * 13) % 40 - 18).toFixed(2), '-0.50', '0.00', magic,
        magic ? 'grade' : '', '1.09900', '1.09900', '100000.00', '0', '0', '0', '1000.00', '0'].join(';'));
    }
  }
  return linhas.join('\n') + '\n';
}

// A balance of 1.001.231,50 and a drop of 3,50 after 5.000,00 of profit, every operation with a
// stop 10,00 away: every share on its cards is far below a tenth of a percent.
function posicoesSaldoGrande() {
  const linhas = ['position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;' +
    'commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;' +
    'sl_afastamentos;saldo_abertura;posicoes_abertas'];
  // Day by day: 5.000,00 up, 3,50 down, then back past the top.
  const lucros = [[-4, 3000], [-4, 2000], [-3, -3.5], [-2, 1], [-2, 1], [-2, 1], [-2, 1], [-2, 1],
    [-1, 1], [-1, 1], [-1, 1], [-1, 1]];
  lucros.forEach(([dia, lucro], k) => {
    const data = diaLocal(dia).replaceAll('-', '.');
    linhas.push([500 + k, `${data} ${dois(9 + k % 4)}:00:00`, `${data} ${dois(9 + k % 4)}:30:00`, 'EURUSD', 'buy',
      '0.10', '1.10000', '1.10100', lucro.toFixed(2), '0.00', '0.00', 0, '', '1.09900', '1.09900', '100000.00',
      '0', '0', '0', '996226.00', '0'].join(';'));
  });
  return linhas.join('\n') + '\n';
}

function escrever(arquivo, texto) {
  mkdirSync(path.dirname(arquivo), { recursive: true });
  writeFileSync(arquivo, texto);
}
function terminal(pasta, conta, dias, { posicoes = posicoesCsv(dias), saldo = 5000 } = {}) {
  escrever(path.join(pasta, 'logs', '20260101.log'), `0\t'${conta}' authorized on Alfa-Real through Access Point\n`);
  escrever(path.join(pasta, 'MQL5', 'Experts', 'CadrixMonitor.ex5'), 'ex5');
  const arquivos = path.join(pasta, 'MQL5', 'Files', 'CadrixMonitor');
  escrever(path.join(arquivos, 'posicoes.csv'), posicoes);
  escrever(path.join(arquivos, 'conta.csv'), `campo;valor\nea_versao;4\nconta;${conta}\nmoeda;BRL\nsaldo;${saldo}\n`);
}

before(async () => {
  casa = mkdtempSync(path.join(tmpdir(), 'vuro-demanda-'));
  const roaming = path.join(casa, 'roaming');
  pastas = { um: path.join(roaming, 'MetaQuotes', 'Terminal', 'A1UM'), dois: path.join(roaming, 'MetaQuotes', 'Terminal', 'B2DOIS'),
             grande: path.join(roaming, 'MetaQuotes', 'Terminal', 'C3GRANDE') };
  terminal(pastas.um, '1111', 40);
  terminal(pastas.dois, '2222', 12);
  terminal(pastas.grande, '3333', 0, { posicoes: posicoesSaldoGrande(), saldo: '1001231.50' });
  for (const p of ['local', 'Documentos', 'programas']) mkdirSync(path.join(casa, p), { recursive: true });
  aberto = await comum.abrirComPerfil(casa, roaming);
  ({ origem, pagina } = aberto);
});

after(async () => { await aberto?.fechar(); });

const args = async (nome) => (await comum.chamadas(pagina)).filter((c) => c.nome === nome).map((c) => c.args);
async function atrasar(nome, ms) {
  const r = await fetch(origem + '/__vuro/teste/atrasar', { method: 'POST', body: JSON.stringify({ nome, ms }) });
  assert.ok(r.ok);
}
const cartao = (conta) => `#contas-mini .mini:has(.conta-mini:text-is("conta ${conta}"))`;
async function capturar(nome) {
  if (!process.env.VURO_CAPTURAS) return;
  mkdirSync(process.env.VURO_CAPTURAS, { recursive: true });
  await pagina.screenshot({ path: path.join(process.env.VURO_CAPTURAS, `demanda-${nome}.png`) });
}

test('abrir uma conta: o cartão mostra que está abrindo, o segundo clique não pede de novo', async () => {
  await pagina.waitForSelector(cartao('1111'));
  // Long enough for the second click to come while it opens, on a busy machine too.
  await atrasar('analisar_pasta', [5000]);
  await pagina.click(cartao('1111'));
  await pagina.waitForSelector(`${cartao('1111')}.ocupado[aria-busy="true"]`);
  assert.equal(await pagina.textContent(`${cartao('1111')} .trabalhando`), 'Abrindo a conta…');
  await capturar('abrindo');
  await pagina.click(cartao('1111'));
  await pagina.waitForSelector('#tela-painel .pagina-da-aba .visao-geral');
  assert.equal((await args('analisar_pasta')).length, 1);
  assert.equal(await pagina.$(`${cartao('1111')}.ocupado`), null);
});

test('os dias vêm vazios e cada um é pedido quando aparece, com o período da página', async () => {
  const dia = diaLocal(-3);
  const marcador = `#tela-painel .visao-dia[data-dia="${dia}"]`;
  // Every day of the history has its marker, none its content.
  assert.equal(await pagina.$$eval('#tela-painel .visao-dia', (v) => v.filter((e) => e.childElementCount).length), 0);
  assert.ok(await pagina.$$eval('#tela-painel .visao-dia', (v) => v.length) >= 40);
  assert.equal(await pagina.$$eval('#tela-painel template.obs-aba', (t) => t.length), 0);
  await atrasar('conteudo_do_dia', [800]);
  await pagina.click(`#tela-painel button.dia[data-dia="${dia}"]`);
  await pagina.waitForSelector(`${marcador}.carregando[aria-busy="true"] .trabalhando`);
  await pagina.click(`#tela-painel button.dia[data-dia="${dia}"]`);
  await pagina.waitForSelector(`${marcador} .kpis`);
  const { dias } = (await args('analisar_pasta'))[0];
  assert.deepEqual(await args('conteudo_do_dia'),
    [{ tipo: 'pasta', valor: pastas.um, filtro: 'conta', dias, de: '', ate: '', dia }]);
  assert.equal(await pagina.isVisible(`${marcador} .kpis`), true);
  assert.match(await pagina.textContent(`${marcador} .kpi`), /Lucro\/prejuízo do dia/);
  // Its observations tab came with it and the drawer follows the day.
  await pagina.waitForSelector(`#tela-painel template.obs-aba[data-chave="${dia}"]`, { state: 'attached' });
  const modelo = await pagina.$eval(`#tela-painel template.obs-aba[data-chave="${dia}"]`, (t) => t.innerHTML);
  assert.equal(await pagina.$eval('#tela-painel .obs-corpo', (e) => e.innerHTML), modelo);
  // Its operations list works like the page's own.
  assert.match(await pagina.textContent(`${marcador} .conta-ops`), /^1–4 de 4$/);
  // Back to "Geral" and to the day: nothing is asked again.
  await pagina.click('#tela-painel .aba-visao[data-visao="geral"]');
  await pagina.click(`#tela-painel .aba-dia[data-chave="${dia}"]`);
  assert.equal((await args('conteudo_do_dia')).length, 1);
  await capturar('dia');
});

test('uma aba mostrada de novo é a mesma página, na mesma rolagem', async () => {
  const conta = await pagina.$('#tela-painel .pagina-da-aba');
  await conta.evaluate((e) => { e.__marca = 'mesma'; });
  await pagina.$eval('#corpo', (c) => { c.scrollTop = 400; });
  const rolagem = await pagina.$eval('#corpo', (c) => c.scrollTop);
  assert.ok(rolagem > 0);
  // A second account in its own tab, then back.
  await pagina.click('#bt-logo');
  await pagina.click(cartao('2222'));
  await pagina.waitForFunction(() => document.querySelector('#tela-painel .pagina-da-aba')?.__marca !== 'mesma');
  const antes = (await args('analisar_pasta')).length;
  await pagina.click('#abas .aba:has(small:text-is("1111"))');
  assert.equal(await pagina.$eval('#tela-painel .pagina-da-aba', (e) => e.__marca), 'mesma');
  assert.equal(await pagina.$eval('#corpo', (c) => c.scrollTop), rolagem);
  assert.equal((await args('analisar_pasta')).length, antes);
  // The day opened before is still open, with its content.
  assert.equal(await pagina.isVisible(`#tela-painel .visao-dia[data-dia="${diaLocal(-3)}"] .kpis`), true);
});

test('período trocado duas vezes: a resposta que chega atrasada não volta a página', async () => {
  const sel = '#tela-painel .sel-periodo-painel';
  await atrasar('analisar_pasta', [1500, 0]);
  await pagina.selectOption(sel, '30');
  await pagina.waitForSelector('#tela-painel.relendo[aria-busy="true"]');
  assert.ok(await pagina.$('#abas .aba.ocupada[aria-busy="true"]'), 'a aba mostra que está relendo');
  await capturar('relendo');
  await pagina.selectOption(sel, '14');
  // The second answer comes first; the first, later, is dropped.
  await pagina.waitForFunction(() => !document.querySelector('#tela-painel.relendo'));
  await new Promise((r) => setTimeout(r, 1800));
  const pedidos = (await args('analisar_pasta')).slice(-2).map((a) => a.dias);
  assert.deepEqual(pedidos, [30, 14]);
  assert.equal(await pagina.inputValue(sel), '14');
  assert.match(await pagina.textContent('#tela-painel .topo .meta'), /últimas 2 semanas/);
  assert.equal(await pagina.$('#tela-painel.relendo'), null);
});

test('modo robô: o dia traz os robôs daquele dia, e o botão não troca duas vezes', async () => {
  await atrasar('analisar_pasta', [3000]);
  await pagina.click('#tela-painel #bt-robo');
  await pagina.waitForSelector('#tela-painel #bt-robo.ocupado');
  await pagina.click('#tela-painel #bt-robo');
  await pagina.waitForSelector('#tela-painel .robos-diario');
  const filtros = (await args('analisar_pasta')).slice(-1).map((a) => a.filtro);
  assert.deepEqual(filtros, ['robos']);
  const dia = diaLocal(-2);
  await pagina.click(`#tela-painel button.dia[data-dia="${dia}"]`);
  await pagina.waitForSelector(`#tela-painel .visao-dia[data-dia="${dia}"] .h4-robos-dia`);
  assert.deepEqual((await args('conteudo_do_dia')).at(-1),
    { tipo: 'pasta', valor: pastas.um, filtro: 'robos', dias: 14, de: '', ate: '', dia });
  assert.match(await pagina.textContent(`#tela-painel .visao-dia[data-dia="${dia}"] .robo-tit`), /magic 21/);
});

// A day clicked in the calendar stays where it was clicked, the first time and again with its
// tab already open, in a large window and in a small one; when the journal's tabs are past the
// screen's end, a notice says where the day opened.
test('um dia clicado no calendário não sai de onde foi clicado, nem clicado de novo', async () => {
  await pagina.emulateMedia({ reducedMotion: 'reduce' });
  // The forty days' account, back from the robots' view to its own.
  await pagina.click('#abas .aba:has(small:text-is("1111"))');
  await pagina.click('#tela-painel #bt-robo');
  await pagina.waitForFunction(() => document.querySelector('#tela-painel .pagina-da-aba .visao-geral') &&
    !document.querySelector('#tela-painel .robos-diario') && !document.querySelector('#tela-painel.relendo'));
  const celula = (d) => `#tela-painel button.dia[data-dia="${d}"]`;
  const topo = (d) => pagina.$eval(celula(d), (b) => Math.round(b.getBoundingClientRect().top));
  const aberto = (d) => pagina.waitForSelector(`#tela-painel .visao-dia[data-dia="${d}"] .kpis`);
  const abasAbaixo = () => pagina.$eval('#tela-painel .abas-visao', (b) =>
    b.getBoundingClientRect().bottom > document.querySelector('#corpo').getBoundingClientRect().bottom);
  const casos = [
    // The cell mid-screen, the journal's tabs near the end (the first click used to move 127 px).
    { largura: 1920, altura: 1080, onde: 'center', dia: diaLocal(-7), outro: diaLocal(-8), abaixo: false },
    // A cell of the first month at the end of a small window, the tabs past it.
    { largura: 940, altura: 620, onde: 'end', dia: diaLocal(-30), outro: diaLocal(-31), abaixo: true },
  ];
  try {
    for (const { largura, altura, onde, dia, outro, abaixo } of casos) {
      await pagina.setViewportSize({ width: largura, height: altura });
      await pagina.$eval(celula(dia), (b, o) => b.scrollIntoView({ block: o }), onde);
      await pagina.evaluate(() => document.querySelector('#recado-flutua')?.classList.remove('visivel'));
      assert.equal(await abasAbaixo(), abaixo, `${largura}×${altura}`);
      const antes = await topo(dia);
      await pagina.click(celula(dia));
      await aberto(dia);
      assert.equal(await topo(dia), antes, `${largura}×${altura}: primeiro clique`);
      assert.equal(await pagina.isVisible('#recado-flutua.visivel'), abaixo);
      if (abaixo) {
        assert.equal(await pagina.textContent('#recado-flutua'),
          `O dia ${dia.slice(8)}/${dia.slice(5, 7)} abriu no diário, logo abaixo.`);
      }
      await pagina.click(celula(outro));
      await aberto(outro);
      await pagina.click(celula(dia));
      assert.equal(await pagina.$eval(`#tela-painel .aba-dia[data-chave="${dia}"]`, (b) => b.classList.contains('on')), true);
      assert.equal(await topo(dia), antes, `${largura}×${altura}: clicado de novo`);
      if (process.env.VURO_CAPTURAS) {
        mkdirSync(process.env.VURO_CAPTURAS, { recursive: true });
        await pagina.screenshot({ path: path.join(process.env.VURO_CAPTURAS, `demanda-dia-reclicado-${largura}x${altura}.png`) });
      }
    }
  } finally {
    await pagina.setViewportSize({ width: 1360, height: 900 });
    await pagina.emulateMedia({ reducedMotion: null });
  }
});

// The shares of a large balance: a drop of 3,50 is no "0%" and a risk of 10,00 no "0,0%".
test('saldo grande: os cartões de risco e de queda nunca dizem zero', async () => {
  await pagina.click('#bt-logo');
  await pagina.click(cartao('3333'));
  await pagina.waitForSelector('#tela-painel .topo .meta:text-matches("^conta 3333 ")');
  const geral = '#tela-painel .pagina-da-aba .visao-geral';
  // The journal is drawn only near the screen.
  await pagina.$eval(`${geral} .kpis`, (e) => e.scrollIntoView({ block: 'start' }));
  await pagina.waitForSelector(`${geral} .explica`);
  const cartaoDe = (nome) => pagina.textContent(`${geral} .kpi:has(span:text-is("${nome}"))`);
  assert.equal(await cartaoDe('Risco por operação'), 'Risco por operaçãoBRL 10,00menos de 0,1% do saldo · varia 0% entre operações');
  assert.match(await cartaoDe('Lucro/prejuízo no período'), /BRL 5\.005,50/);
  const explica = await pagina.textContent(`${geral} .explica`);
  assert.match(explica, /Aqui foram BRL 3,50 — cerca de 0,1% do que a conta tinha acumulado naquele ponto\. /);
  assert.match(explica, /Foram menos de 0,1% do saldo que a conta tinha no ponto mais alto; para voltar a ele, é preciso ganhar menos de 0,1% sobre o que sobrou/);
  for (const texto of [await pagina.textContent(`${geral} .kpis`), explica]) {
    assert.doesNotMatch(texto, /cerca de 0%|0,0%/);
  }
  if (process.env.VURO_CAPTURAS) {
    mkdirSync(process.env.VURO_CAPTURAS, { recursive: true });
    await pagina.locator(`${geral} .kpis`).screenshot({ path: path.join(process.env.VURO_CAPTURAS, 'demanda-saldo-grande-cartoes.png') });
    await pagina.locator(`${geral} .cartao:has(.explica)`).screenshot({ path: path.join(process.env.VURO_CAPTURAS, 'demanda-saldo-grande-queda.png') });
  }
});
