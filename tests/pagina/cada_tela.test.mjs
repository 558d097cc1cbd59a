// Every screen as a trader sees it, in both themes, at the smallest window (940 × 620) and at a
// large one (1920 × 1080), against the real program: no security-policy violation and no console
// error anywhere, axe-core clean for contrast and for names, no figure or label crossing its box,
// no table wider than its box, every screen opening at its top, and a screenshot of each into
// VURO_CAPTURAS; at 2560 × 1440 the layout checks alone. Then the keyboard (Escape closes every
// box and gives the focus back), the period select beside the account's name, a platform accepted
// from the whole-computer search, a calendar day clicked, the period highlight, the calendar's
// height in the smallest window and the exported report's session labels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as comum from './comum.mjs';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
// What this test holds axe to: contrast, and a name for everything that takes one.
const REGRAS_AXE = ['color-contrast', 'button-name', 'input-button-name', 'link-name', 'select-name', 'label',
  'image-alt', 'svg-img-alt', 'role-img-alt', 'aria-command-name', 'aria-input-field-name',
  'aria-toggle-field-name', 'aria-dialog-name', 'aria-tooltip-name', 'document-title'];
// The largest size is walked for the layout alone.
const TAMANHOS = [{ nome: '940x620', width: 940, height: 620, inteiro: true },
  { nome: '1920x1080', width: 1920, height: 1080, inteiro: true }, { nome: '2560x1440', width: 2560, height: 1440 }];

let aberto, origem, pagina, casa, pastas, semVideo;
const { dois, diaLocal } = comum;

// A big account over two years: robots 1000 and 1051, several symbols, nothing yesterday or
// today, and the last week's result so large that the figures are the longest a page writes (USD 1.366.844,97 on a
// balance that makes the return +13.668%).
function posicoesCsv() {
  const cabecalho = 'position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;' +
    'commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;' +
    'sl_afastamentos;saldo_abertura;posicoes_abertas';
  const ativos = ['EURUSD', 'XAUUSD', 'US500.cash', 'WIN$N', 'BTCUSD'];
  const ops = [];
  for (let k = 0; k < 160; k++) {
    const dia = -8 - Math.floor(k * 4.4);
    const magic = [0, 0, 1000, 1051][k % 4];
    const lucro = ((k * 53) % 41 - 18) * 91.37;
    ops.push({ dia, hora: (k * 5) % 24, ativo: ativos[k % 5], lucro, magic });
  }
  const semana = [];
  // The robots' figures as long as the manual ones, a large drop among them: their comparison
  // table wider than its box at the smallest window.
  for (let k = 0; k < 12; k++) semana.push({ dia: -2 - (k % 5), hora: 3 + k, ativo: ativos[k % 5], lucro: (k % 3 ? (k === 4 ? -100 : 100) : -1) * 1644.48, magic: [0, 1000, 1051][k % 3] });
  const soma = semana.reduce((s, o) => s + o.lucro, 0);
  semana.push({ dia: -2, hora: 20, ativo: 'XAUUSD', lucro: 1366844.97 - soma - 12 * -0.5, magic: 0 });
  const linhas = [...ops, ...semana].map((o, i) => {
    const data = diaLocal(o.dia).replaceAll('-', '.');
    return [9000 + i, `${data} ${dois(o.hora)}:10:00`, `${data} ${dois(o.hora)}:40:00`, o.ativo, i % 2 ? 'sell' : 'buy',
      '0.10', '1.10000', '1.10100', o.lucro.toFixed(2), '-0.50', '0.00', o.magic, o.magic ? `robo ${o.magic}` : '',
      i % 4 ? '1.09900' : '0', '1.09900', '100000.00', i % 5 ? '1.11000' : '0', '0', '0', '10000.00', '0'].join(';');
  });
  return [cabecalho, ...linhas].join('\n') + '\n';
}

function escrever(arquivo, texto) {
  mkdirSync(path.dirname(arquivo), { recursive: true });
  writeFileSync(arquivo, texto);
}

before(async () => {
  assert.ok(comum.SERVIDOR, 'VURO_SERVIDOR_TESTE aponta para o servidor de teste');
  casa = mkdtempSync(path.join(tmpdir(), 'vuro-cada-tela-'));
  const roaming = path.join(casa, 'roaming');
  const mq = (id) => path.join(roaming, 'MetaQuotes', 'Terminal', id);
  pastas = { grande: mq('A1GRANDE'), novo: mq('B2NOVO'), esquecido: path.join(casa, 'disco', 'Velho', 'MT5') };
  mkdirSync(path.join(pastas.grande, 'MQL5', 'Experts'), { recursive: true });
  escrever(path.join(pastas.grande, 'logs', '20260101.log'), "0\t'5012345' authorized on Alfa-Real through Access Point\n");
  escrever(path.join(pastas.grande, 'MQL5', 'Experts', 'CadrixMonitor.ex5'), 'ex5');
  const arquivos = path.join(pastas.grande, 'MQL5', 'Files', 'CadrixMonitor');
  escrever(path.join(arquivos, 'posicoes.csv'), posicoesCsv());
  escrever(path.join(arquivos, 'conta.csv'), 'campo;valor\nea_versao;4\nconta;5012345\nmoeda;USD\n' +
    'saldo;1376844.97\nservidor_menos_local_min;360\nfuso_servidor_min;180\n');
  escrever(path.join(pastas.novo, 'logs', '20260101.log'), "0\t'777' authorized on Beta-Demo through Access Point\n");
  mkdirSync(path.join(pastas.novo, 'MQL5', 'Experts'), { recursive: true });
  // Reached only by the wide search, and never used: no logs, no configuration.
  mkdirSync(path.join(pastas.esquecido, 'MQL5', 'Experts'), { recursive: true });
  escrever(path.join(pastas.esquecido, 'terminal64.exe'), 'exe');
  for (const p of ['local', 'Documentos', 'programas']) mkdirSync(path.join(casa, p), { recursive: true });
  aberto = await comum.abrirComPerfil(casa, roaming);
  origem = aberto.origem;
  pagina = aberto.pagina;
  // The tutorial video is carried only when the build has it; without it its two loads answer
  // 404, which is the one console error this test lets through.
  semVideo = (await fetch(origem + '/tutorial.mp4')).status === 404;
  await aberto.navegador.contexto.addInitScript(() => {
    const vistas = [];
    Object.defineProperty(window, '__violacoes', { value: vistas });
    document.addEventListener('securitypolicyviolation', (e) =>
      vistas.push(`${e.effectiveDirective} ${e.blockedURI} ${e.sample || ''}`.trim()));
  });
  pagina.on('console', (m) => {
    if (m.type() !== 'error') return;
    const onde = m.location()?.url || '';
    if (semVideo && /\/tutorial\.mp4$/.test(onde)) return;
    errosNoConsole.push(`${m.text()} (${onde})`);
  });
  pagina.on('pageerror', (e) => errosNoConsole.push(String(e)));
});

after(async () => {
  await aberto?.fechar();
});

const errosNoConsole = [];
const problemas = [];

async function tema(qual) {
  await pagina.evaluate((t) => document.documentElement.setAttribute('data-theme', t), qual);
}

async function axe() {
  if (!await pagina.evaluate(() => typeof window.axe === 'object')) await pagina.evaluate(AXE + '\n;0');
  return pagina.evaluate(async (regras) => {
    const r = await window.axe.run(document, { runOnly: { type: 'rule', values: regras }, resultTypes: ['violations'] });
    return r.violations.map((v) => ({ regra: v.id, nos: v.nodes.map((n) => `${n.target.join(' ')}: ${n.failureSummary}`) }));
  }, REGRAS_AXE);
}

// Texts that cross their box or break where a reader would not: figures, amounts, labels, the
// top bar, the journal's tabs.
async function transbordos() {
  return pagina.evaluate(() => {
    const achados = [];
    const visivel = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
    const nome = (el) => el.tagName.toLowerCase() + (el.id ? '#' + el.id : '') +
      (el.className && typeof el.className === 'string' ? '.' + el.className.trim().split(/\s+/).join('.') : '') +
      ' «' + el.textContent.trim().slice(0, 40) + '»';
    // Lines of text: boxes of one line overlap vertically, whatever their font size.
    const linhas = (el) => {
      const r = document.createRange();
      r.selectNodeContents(el);
      const caixas = [...r.getClientRects()].filter((x) => x.width > 0).sort((x, y) => x.top - y.top);
      let n = 0;
      let fundo = -Infinity;
      for (const x of caixas) {
        if (x.top >= fundo - 2) n++;
        fundo = Math.max(fundo, x.bottom);
      }
      return n;
    };
    // Figures, amounts and short labels stay on one line and inside their box.
    for (const el of document.querySelectorAll('.kpi>b, .p-val, .p-rot, .p-qtd, .vel-num, .vel-nivel, .aba-visao, .barra .bt, .mt5-legenda span, .flag, .conta-ops, .tab-ops td, .tab-salvas td b')) {
      if (!visivel(el)) continue;
      if (el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflow !== 'visible') achados.push('cortado: ' + nome(el));
      if (linhas(el) > 1 && !el.matches('.p-rot')) achados.push('quebrado: ' + nome(el));
    }
    // A calendar day clips what does not fit.
    for (const i of document.querySelectorAll('.meses .dia>i')) {
      if (visivel(i) && i.getBoundingClientRect().width > i.parentElement.clientWidth - 2) achados.push('cortado: ' + nome(i.parentElement));
    }
    for (const el of document.querySelectorAll('.kpi, .cartao, .mt5-linha, .mini, .caixa-periodo, .lado, .pend-linha, .dica, .hero, .robo')) {
      if (!visivel(el)) continue;
      const caixa = el.getBoundingClientRect();
      for (const filho of el.querySelectorAll('*')) {
        if (!visivel(filho) || getComputedStyle(filho).position === 'fixed') continue;
        const r = filho.getBoundingClientRect();
        if (r.width && (r.right > caixa.right + 1 || r.left < caixa.left - 1)) {
          const rolante = filho.closest('.tw');
          if (rolante && el.contains(rolante)) continue;
          achados.push('fora da caixa: ' + nome(filho) + ' em ' + nome(el));
          break;
        }
      }
    }
    const barra = document.querySelector('.barra');
    for (const b of barra.querySelectorAll('button')) {
      const r = b.getBoundingClientRect();
      if (visivel(b) && (r.bottom > barra.getBoundingClientRect().bottom || r.right > innerWidth)) achados.push('barra quebrada: ' + nome(b));
    }
    // The side card and the screen beside it never overlap.
    const lado = document.querySelector('#lado').getBoundingClientRect();
    for (const tela of document.querySelectorAll('#corpo > .tela')) {
      if (visivel(tela) && tela.getBoundingClientRect().right > lado.left + 1) achados.push('a tela passa por baixo do painel lateral: ' + nome(tela));
    }
    const corpo = document.querySelector('#corpo');
    if (corpo.scrollWidth > corpo.clientWidth + 1) achados.push('o corpo rola de lado: ' + corpo.scrollWidth + ' > ' + corpo.clientWidth);
    // A table wider than its box hides its last column behind a sideways scroll.
    for (const t of document.querySelectorAll('#corpo table')) {
      if (!visivel(t)) continue;
      const caixa = t.parentElement;
      if (t.offsetWidth > caixa.clientWidth + 1) achados.push(`coluna cortada: ${nome(t)} (${t.offsetWidth} > ${caixa.clientWidth})`);
    }
    // The headline figures of one set of cards are written at one size.
    for (const k of document.querySelectorAll('.kpis')) {
      const tamanhos = new Set([...k.querySelectorAll('.kpi>b')].filter(visivel).map((b) => getComputedStyle(b).fontSize));
      if (tamanhos.size > 1) achados.push(`números de tamanhos diferentes (${[...tamanhos].join(', ')}): ${nome(k)}`);
    }
    // A platform's name and the line under it, not a column of words: lines of its text alone.
    const linhasDeTexto = (el) => {
      const textos = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
      const caixas = [];
      for (let t = textos.nextNode(); t; t = textos.nextNode()) {
        const r = document.createRange();
        r.selectNodeContents(t);
        caixas.push(...[...r.getClientRects()].filter((x) => x.width > 0));
      }
      let n = 0;
      let fundo = -Infinity;
      for (const x of caixas.sort((a, b) => a.top - b.top)) {
        if (x.top >= fundo - 2) n++;
        fundo = Math.max(fundo, x.bottom);
      }
      return n;
    };
    for (const n of document.querySelectorAll('.mt5-nome')) {
      if (visivel(n) && linhasDeTexto(n) > 2) achados.push('nome de plataforma em ' + linhasDeTexto(n) + ' linhas: ' + nome(n));
    }
    return [...new Set(achados)];
  });
}

// The state on screen, in both themes: checked, and photographed when VURO_CAPTURAS is set.
async function olhar(tamanho, nome) {
  // The figures and tables are fitted on the frame after they change: looked at after it.
  await pagina.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
  for (const t of ['dark', 'light']) {
    await tema(t);
    const violacoes = await pagina.evaluate(() => window.__violacoes.splice(0));
    for (const v of violacoes) problemas.push(`${tamanho.nome} ${nome} ${t}: política: ${v}`);
    if (t === 'dark') for (const x of await transbordos()) problemas.push(`${tamanho.nome} ${nome}: ${x}`);
    if (!tamanho.inteiro) continue;
    for (const v of await axe()) problemas.push(`${tamanho.nome} ${nome} ${t}: axe ${v.regra}: ${v.nos.join(' | ')}`);
    if (process.env.VURO_CAPTURAS) {
      mkdirSync(process.env.VURO_CAPTURAS, { recursive: true });
      // a busy machine draws a large page slowly; the picture is not timed
      await pagina.screenshot({ path: path.join(process.env.VURO_CAPTURAS, `${tamanho.nome}-${nome}-${t}.png`), timeout: 120000 });
    }
  }
  for (const e of errosNoConsole.splice(0)) problemas.push(`${tamanho.nome} ${nome}: console: ${e}`);
}

async function rolarAte(seletor) {
  await pagina.$eval(seletor, (el) => el.scrollIntoView({ block: 'start' }));
}

// A screen entered by `seletor`'s button opens at its top, whatever the page before it showed.
async function entrar(tamanho, seletor, nome) {
  await pagina.click(seletor);
  const rolada = await pagina.$eval('#corpo', (c) => c.scrollTop);
  if (rolada !== 0) problemas.push(`${tamanho.nome} ${nome}: a tela abre rolada (${rolada} px)`);
}

test('cada tela, nos dois temas, do menor tamanho da janela a um grande: política, console, axe, nada fora da caixa', { timeout: 840000 }, async () => {
  for (const tamanho of TAMANHOS) {
    await recarregar({}, { width: tamanho.width, height: tamanho.height });
    await pagina.waitForSelector('#contas-mini .mini:not(.adicionar)');
    await olhar(tamanho, 'inicio');

    await pagina.click('#bt-conectar');
    await pagina.waitForSelector(`.mt5-item[data-pasta="${pastas.grande}"]`);
    await pagina.click(`.mt5-item[data-pasta="${pastas.novo}"] .mt5-cab`);
    await olhar(tamanho, 'conectar');
    await pagina.click('#bt-buscar');
    await comum.esperarChamada(pagina, 'buscar_mt5_amplo');
    await pagina.waitForFunction(() => !document.querySelector('#bt-buscar').disabled);
    await rolarAte('#pend-tit');
    await olhar(tamanho, 'conectar-busca');
    if (!semVideo) {
      await pagina.click('#bt-grande');
      await olhar(tamanho, 'video-grande');
      await pagina.keyboard.press('Escape');
    }

    await pagina.click(`.mt5-item[data-pasta="${pastas.grande}"] .mt5-cab`);
    await pagina.click(`.mt5-item[data-pasta="${pastas.grande}"] .mt5-acoes >> text=Ver minha conta`);
    await pagina.waitForSelector('#tela-painel .abas-visao');
    await olhar(tamanho, 'conta-topo');
    await rolarAte('#tela-painel .diario');
    await olhar(tamanho, 'conta-numeros');
    await rolarAte('#tela-painel .visao-geral h2:nth-of-type(2)');
    await olhar(tamanho, 'conta-barras');
    await pagina.click('#tela-painel .puxador');
    await pagina.waitForTimeout(300);
    await olhar(tamanho, 'conta-gaveta');
    await pagina.click('#tela-painel .fecha-gaveta');
    await pagina.click('#tela-painel #abre-periodo');
    await olhar(tamanho, 'conta-periodo');
    await pagina.click('#tela-painel #cancela-periodo');
    await pagina.click(`#tela-painel button.dia[data-dia="${diaLocal(-2)}"]`);
    await rolarAte('#tela-painel .abas-visao');
    await olhar(tamanho, 'conta-dia');
    await pagina.click('#acoes-diario .bt-mais-ativo');
    await olhar(tamanho, 'caixa-ativo');
    await pagina.selectOption('.caixa-ativo .sel-ativo', 'US500.cash');
    await pagina.click('.caixa-ativo .aplica-ativo');
    await pagina.waitForSelector('.caixa-ativo', { state: 'detached' });
    await rolarAte('#tela-painel .abas-visao');
    await olhar(tamanho, 'conta-ativo');
    await pagina.click('#tela-painel .visao-ativo .bt-exporta');
    await pagina.waitForSelector('.caixa-planilha');
    await olhar(tamanho, 'planilha-salva');
    await pagina.click('.caixa-planilha .ok');

    await releitura(() => pagina.click('#tela-painel #bt-robo'));
    await olhar(tamanho, 'robos');
    await pagina.click('#tela-painel .aba-visao[data-visao="geral"]');
    await pagina.click('#tela-painel .visao-geral .robo-cab');
    await olhar(tamanho, 'robos-aberto');
    await releitura(() => pagina.click('#tela-painel #bt-robo'));

    await rolarAte('#tela-painel .diario');
    await entrar(tamanho, '#bt-conectar', 'conectar, vindo de uma conta rolada');
    await pagina.click('#abas .aba');
    await entrar(tamanho, '#bt-pesquisa', 'comparação, vindo de uma conta rolada');
    await pagina.click('.atalho[data-dias="90"]');
    await pagina.waitForSelector('#pe-salvar:not(.oculto)');
    await olhar(tamanho, 'comparacao');
    await rolarAte('#saida-pesquisa .vel-grade');
    await olhar(tamanho, 'comparacao-medidores');
    await pagina.click('#bt-salvar-comp');
    await pagina.click('#salvas tr.linha-salva td:nth-child(2)');
    await rolarAte('#salvas');
    await olhar(tamanho, 'comparacao-salvas');
    await pagina.click('#fecha-pesquisa');

    await entrar(tamanho, '#bt-sobre', 'sobre, vindo de uma conta rolada');
    await olhar(tamanho, 'sobre');
    await pagina.click('#fecha-sobre');
    await pagina.click('#abas .aba.on .fecha-aba');
  }
  assert.equal(problemas.length, 0, problemas.join('\n'));
});

async function recarregar(armazenado, tamanho = { width: 1360, height: 900 }) {
  await pagina.setViewportSize(tamanho);
  await comum.recarregarCom(pagina, armazenado);
}
async function abrirConta() {
  await pagina.waitForSelector('#contas-mini .mini:not(.adicionar)');
  await pagina.click('#contas-mini .mini:not(.adicionar)');
  await pagina.waitForSelector('#tela-painel .abas-visao');
}
const focado = () => pagina.evaluate(() => {
  const a = document.activeElement;
  return a ? a.id || a.className || a.tagName : null;
});
// Runs `acao`, which re-reads the account, and waits for the new page.
async function releitura(acao) {
  await pagina.evaluate(() => { document.querySelector('#tela-painel').firstElementChild.dataset.velha = '1'; });
  await acao();
  await pagina.waitForFunction(() => {
    const primeiro = document.querySelector('#tela-painel').firstElementChild;
    return primeiro && !primeiro.dataset.velha;
  });
}

test('teclado: Esc fecha a caixa do período, a do ativo, a gaveta e cada modal, e o foco volta a quem abriu', async () => {
  await recarregar({});
  await abrirConta();

  await pagina.click('#tela-painel #abre-periodo');
  assert.equal(await pagina.isVisible('#caixa-periodo'), true);
  assert.equal(await focado(), 'periodo-pronto', 'o foco entra na caixa');
  await pagina.keyboard.press('Escape');
  assert.equal(await pagina.isVisible('#caixa-periodo'), false);
  assert.equal(await pagina.isVisible('#fundo-periodo'), false);
  assert.equal(await focado(), 'abre-periodo');

  await pagina.click('#acoes-diario .bt-mais-ativo');
  assert.equal(await pagina.getAttribute('.caixa-ativo', 'aria-label'), 'Abrir página de um ativo');
  assert.equal(await focado(), 'sel-ativo');
  await pagina.keyboard.press('Escape');
  assert.equal(await pagina.$('.caixa-ativo'), null);
  assert.equal(await pagina.$('body > .fundo-periodo'), null);
  assert.equal(await focado(), 'bt bt-mais-ativo');

  // Closed, nothing inside the drawer takes the focus; its switch opens it from the keyboard.
  const focaveisNaGaveta = () => pagina.evaluate(() => [...document.querySelectorAll(
    '#tela-painel .gaveta a, #tela-painel .gaveta button, #tela-painel .gaveta input, #tela-painel .gaveta [tabindex], #tela-painel .gaveta label')]
    .filter((el) => { el.focus(); return document.activeElement === el; }).length);
  assert.equal(await focaveisNaGaveta(), 0);
  assert.equal(await pagina.$eval('#tela-painel .gaveta', (g) => getComputedStyle(g).visibility), 'hidden');
  await pagina.focus('#tela-painel .chave-gaveta');
  await pagina.keyboard.press('Space');
  await pagina.waitForFunction(() => getComputedStyle(document.querySelector('#tela-painel .gaveta')).visibility === 'visible');
  await pagina.keyboard.press('Escape');
  assert.equal(await pagina.$eval('#tela-painel .chave-gaveta', (c) => c.checked), false);
  assert.equal(await focado(), 'ver-dicas');
  await pagina.waitForFunction(() => getComputedStyle(document.querySelector('#tela-painel .gaveta')).visibility === 'hidden');
  // Opened with the mouse, Escape closes it too.
  await pagina.click('#tela-painel .puxador');
  await pagina.keyboard.press('Escape');
  assert.equal(await pagina.$eval('#tela-painel .chave-gaveta', (c) => c.checked), false);

  // The saved-file modal gives the focus back to the button that asked for the file.
  await pagina.click('#acoes-diario .bt-relatorio');
  await pagina.waitForSelector('.caixa-planilha');
  // An exported page is named as one, not as a workbook.
  assert.equal(await pagina.getAttribute('.caixa-planilha', 'aria-label'), 'Relatório salvo');
  assert.equal(await pagina.textContent('.caixa-planilha .abre'), 'Abrir relatório');
  assert.equal(await focado(), 'bt ok');
  await pagina.keyboard.press('Escape');
  assert.equal(await pagina.$('.caixa-planilha'), null);
  assert.equal(await focado(), 'bt bt-relatorio');

  // The enlarged video, when the build carries it.
  if (!semVideo) {
    await pagina.click('#bt-conectar');
    await pagina.click('#bt-grande');
    assert.equal(await pagina.isVisible('#fundo-video'), true);
    await pagina.keyboard.press('Escape');
    assert.equal(await pagina.isVisible('#fundo-video'), false);
    assert.equal(await focado(), 'bt-grande');
  }
  // Nothing open: Escape does nothing.
  await pagina.keyboard.press('Escape');
});

test('o seletor ao lado do nome mostra o período da página: depois de "Hoje", de datas escolhidas e de "desde a última operação"', async () => {
  await recarregar({});
  await abrirConta();
  const mostrado = () => pagina.$eval('#tela-painel .sel-periodo-painel', (s) => s.selectedOptions[0].textContent);
  assert.equal(await mostrado(), '1 semana');

  // "Hoje" is in the box's list, not in the select's.
  await releitura(async () => {
    await pagina.click('#tela-painel #abre-periodo');
    await pagina.selectOption('#periodo-pronto', '1');
    await pagina.click('#ok-periodo');
  });
  assert.equal(await mostrado(), 'Hoje');
  // Nothing today: the empty window offers the same length up to the last operation.
  const ateUltima = '#tela-painel .bt-ate-ultima';
  const [de, ate] = await pagina.$eval(ateUltima, (b) => [b.dataset.de, b.dataset.ate]);
  await releitura(() => pagina.click(ateUltima));
  assert.equal(await mostrado(), `${comum.br(de)} a ${comum.br(ate)}`);

  await releitura(async () => {
    await pagina.click('#tela-painel #abre-periodo');
    await pagina.fill('#periodo-de', diaLocal(-20));
    await pagina.fill('#periodo-ate', diaLocal(-10));
    await pagina.click('#ok-periodo');
  });
  assert.equal(await mostrado(), `${comum.br(diaLocal(-20))} a ${comum.br(diaLocal(-10))}`);
  // The option that says so is not one to choose.
  assert.equal(await pagina.$eval('#tela-painel .sel-periodo-painel', (s) => [...s.options].filter((o) => !o.hidden).length), 10);

  await releitura(() => pagina.selectOption('#tela-painel .sel-periodo-painel', '30'));
  assert.equal(await mostrado(), '1 mês');
  assert.equal(await pagina.$('#tela-painel .sel-periodo-painel option[hidden]'), null);
  assert.deepEqual((await comum.chamadas(pagina)).filter((c) => c.nome === 'analisar_pasta').at(-1).args,
    { filtro: 'conta', dias: 30, de: '', ate: '', pasta: pastas.grande });
});

test('conectar: a plataforma aceita na busca fica à vista, com o Instalar aberto, e o passo 3 nomeia os botões que existem', async () => {
  await recarregar({ mt5_vistos: JSON.stringify([pastas.grande, pastas.novo]) });
  await pagina.click('#bt-conectar');
  await pagina.waitForSelector(`.mt5-item[data-pasta="${pastas.grande}"]`);
  await pagina.click('#bt-buscar');
  await comum.esperarChamada(pagina, 'buscar_mt5_amplo');
  await pagina.waitForFunction(() => !document.querySelector('#bt-buscar').disabled);
  const achado = `.pend-linha[data-pasta="${pastas.esquecido}"]`;
  await pagina.click(`${achado} .bt-aceita`);
  await comum.esperarChamada(pagina, 'aceitar_mt5');
  const linha = `.mt5-item[data-pasta="${pastas.esquecido}"]`;
  await pagina.waitForSelector(linha);
  // Never used and without a monitor, it would be folded among the idle ones.
  assert.equal(await pagina.isVisible(linha), true);
  assert.equal(await pagina.$('.bt-mais-mt5'), null);
  assert.equal(await pagina.isVisible(`${linha} .mt5-acoes >> text=Instalar CADRIX`), true);
  assert.match(await pagina.textContent('#aviso-ea'), /Use o botão Instalar ao lado dela/);
  // Still there after the next refresh of the list.
  await pagina.click('#bt-conectar');
  await comum.esperarChamada(pagina, 'listar_mt5', 3);
  assert.equal(await pagina.isVisible(linha), true);

  const passo3 = await pagina.textContent('#p3');
  for (const nome of passo3.match(/Instalar CADRIX|Verificar/g)) {
    assert.ok(['Instalar CADRIX', 'Verificar'].includes(nome));
  }
  assert.match(passo3, /Instalar CADRIX/);
  assert.match(passo3, /Verificar/);

  // As on a first run whose usual places held nothing: with nothing seen before no notice names
  // what is accepted, and the acceptance alone keeps it in view.
  await pagina.click(`${linha} .bt-remover`);
  await pagina.waitForSelector(linha, { state: 'detached' });
  await recarregar({});
  await pagina.click('#bt-conectar');
  await pagina.click('#bt-buscar');
  await pagina.waitForFunction(() => !document.querySelector('#bt-buscar').disabled);
  await pagina.click('#bt-ver-removidos');
  await pagina.evaluate(() => localStorage.setItem('mt5_vistos', '[]'));
  await pagina.click(`${achado} .bt-aceita`);
  await pagina.waitForSelector(linha);
  assert.equal(await pagina.isVisible(`${linha} .mt5-acoes >> text=Instalar CADRIX`), true);
  assert.doesNotMatch(await pagina.textContent('#aviso-ea'), /plataforma nova/);
});


// Where an element is inside the scroller's view: its top and bottom from the view's top.
const naVista = (seletor) => pagina.$eval(seletor, (el) => {
  const corpo = document.querySelector('#corpo');
  const c = corpo.getBoundingClientRect();
  const r = el.getBoundingClientRect();
  return { topo: r.top - c.top, fundo: r.bottom - c.top, altura: corpo.clientHeight, rolagem: corpo.scrollTop };
});
// Until the scroller holds still (a smooth scroll has ended).
async function rolagemParada() {
  await pagina.waitForFunction(() => new Promise((ok) => {
    const antes = document.querySelector('#corpo').scrollTop;
    setTimeout(() => ok(document.querySelector('#corpo').scrollTop === antes), 150);
  }));
}

test('um dia clicado no calendário fica parado sob o ponteiro e aparece na tela, ou um aviso diz onde abriu', async () => {
  // A small window: the day opens below the fold; the calendar stays where it was clicked and a
  // notice says where the day opened.
  await recarregar({}, { width: 940, height: 620 });
  await abrirConta();
  await rolarAte('#tela-painel .meses');
  const dia = diaLocal(-2);
  const botao = `#tela-painel button.dia[data-dia="${dia}"]`;
  const antes = await naVista(botao);
  await pagina.click(botao);
  await pagina.waitForSelector(`#tela-painel .visao-dia[data-dia="${dia}"] .kpis`);
  await rolagemParada();
  assert.deepEqual(await naVista(botao), antes, 'o calendário andou sob o ponteiro na janela pequena');
  const aberto = await naVista(`#tela-painel .visao-dia[data-dia="${dia}"]`);
  assert.ok(aberto.topo >= aberto.altura, `o dia abriu à vista: ${JSON.stringify(aberto)}`);
  assert.equal(await pagina.textContent('#recado-flutua.visivel'),
    `O dia ${dia.slice(8)}/${dia.slice(5, 7)} abriu no diário, logo abaixo.`);

  // A large window scrolled to the calendar: the day shows below it and nothing moves, so the
  // next click lands on the day under the pointer. The window's web view keeps no anchor when
  // what is below shrinks, as Chromium does: its scroller is left without one here.
  await recarregar({}, { width: 1920, height: 1080 });
  await abrirConta();
  await pagina.$eval('#corpo', (c) => { c.style.overflowAnchor = 'none'; });
  await rolarAte('#tela-painel .meses');
  for (const d of [diaLocal(-2), diaLocal(-3)]) {
    const botao = `#tela-painel button.dia[data-dia="${d}"]`;
    const antes = await naVista(botao);
    await pagina.click(botao);
    await pagina.waitForSelector(`#tela-painel .visao-dia[data-dia="${d}"] .kpis`);
    await rolagemParada();
    assert.deepEqual(await naVista(botao), antes, `o calendário andou sob o ponteiro ao abrir ${d}`);
    const visao = await naVista(`#tela-painel .visao-dia[data-dia="${d}"]`);
    assert.ok(visao.topo < visao.altura - 120, `o dia ${d} abriu fora da vista: ${JSON.stringify(visao)}`);
  }
});

test('"Destacar só o período": o dia aberto se distingue, os números dos dias ficam na mesma altura, os dias depois de hoje ficam fora', async () => {
  await recarregar({}, { width: 1360, height: 900 });
  await abrirConta();
  assert.equal(await pagina.$eval('#tela-painel #so-periodo', (c) => c.checked), true);
  const aberto = diaLocal(-2);
  await pagina.click(`#tela-painel button.dia[data-dia="${aberto}"]`);
  const visual = (d) => pagina.$eval(`#tela-painel button.dia[data-dia="${d}"]`, (b) => {
    const s = getComputedStyle(b);
    return [s.outlineStyle, s.outlineColor, s.outlineWidth, s.outlineOffset, s.boxShadow, s.fontWeight].join(' ');
  });
  assert.notEqual(await visual(aberto), await visual(diaLocal(-3)), 'o dia aberto parece com os outros dias do período');

  // Day numbers: one height along each week, whether the day's figure shows, hides or is absent.
  const tortas = await pagina.evaluate(() => {
    const achados = [];
    for (const cal of document.querySelectorAll('#tela-painel .mes:not(.oculto) .cal')) {
      const porSemana = new Map();
      for (const d of cal.querySelectorAll('.dia[data-dia]')) {
        const r = document.createRange();
        r.selectNodeContents(d.firstChild);
        const topo = Math.round(d.getBoundingClientRect().top);
        const numero = r.getBoundingClientRect().top - d.getBoundingClientRect().top;
        if (!porSemana.has(topo)) porSemana.set(topo, []);
        porSemana.get(topo).push([d.dataset.dia, numero]);
      }
      for (const semana of porSemana.values()) {
        const alturas = semana.map((x) => x[1]);
        if (Math.max(...alturas) - Math.min(...alturas) > 0.5) achados.push(JSON.stringify(semana));
      }
    }
    return achados;
  });
  assert.deepEqual(tortas, []);

  // "1 semana" ends today: the days still to come are outside it, with nothing of its shading.
  const hoje = diaLocal(0);
  const depois = await pagina.$$eval('#tela-painel .meses .dia[data-dia]', (dias, h) => dias
    .filter((d) => d.dataset.dia > h)
    .map((d) => [d.dataset.dia, d.classList.contains('fora-periodo'), getComputedStyle(d).backgroundColor]), hoje);
  for (const [d, fora, fundo] of depois) {
    assert.ok(fora && fundo === 'rgba(0, 0, 0, 0)', `${d}, depois de hoje, aparece como parte do período (${fundo})`);
  }
  assert.equal(await pagina.$eval(`#tela-painel .dia[data-dia="${hoje}"]`, (d) => d.classList.contains('fora-periodo')), false);
});

test('na menor janela o calendário não empurra os números da conta para duas telas abaixo', async () => {
  await recarregar({}, { width: 940, height: 620 });
  await abrirConta();
  const onde = await naVista('#tela-painel .visao-geral .kpi');
  assert.ok(onde.topo < 2 * onde.altura, `os números começam ${onde.topo} px abaixo do topo, numa vista de ${onde.altura} px`);
});

test('o relatório exportado mantém em uma linha o nome de cada sessão com o seu horário', async () => {
  await recarregar({}, { width: 940, height: 620 });
  await abrirConta();
  await pagina.click('#acoes-diario .bt-relatorio');
  await pagina.waitForSelector('.caixa-planilha');
  const caminho = (await pagina.textContent('.caixa-planilha .caminho')).trim();
  await pagina.click('.caixa-planilha .ok');
  const relatorio = await aberto.navegador.contexto.newPage();
  try {
    for (const largura of [940, 1920]) {
      await relatorio.setViewportSize({ width: largura, height: 900 });
      await relatorio.setContent(readFileSync(caminho, 'utf8'));
      const sessoes = await relatorio.$$eval('.p-rot', (rotulos) => rotulos.filter((r) => r.textContent.includes('·')).map((r) => {
        const faixa = document.createRange();
        faixa.selectNodeContents(r);
        return [r.textContent, new Set([...faixa.getClientRects()].map((x) => Math.round(x.top))).size];
      }));
      assert.ok(sessoes.length >= 2, 'o relatório traz as sessões do mercado');
      for (const [rotulo, linhas] of sessoes) assert.equal(linhas, 1, `${largura}: «${rotulo}» quebrou em ${linhas} linhas`);
    }
  } finally {
    await relatorio.close();
  }
});
