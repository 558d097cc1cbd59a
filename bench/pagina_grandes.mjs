// What a trader waits for in the page on a large account, in headless Chromium through the
// test server: the home card clicked until the account is painted, a period change, the tab
// shown again, a day clicked, and the page's process memory after ten tab switches.
//   VURO_SERVIDOR_TESTE=<build>/src/servidor-teste node bench/pagina_grandes.mjs <mt5 folder> <second folder>
// The folders come from gerar_pasta_mt5 (bench/pagina_grandes.sh makes them). Prints one line
// per figure; run it on a quiet machine.
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as comum from '../tests/pagina/comum.mjs';

const [pastaUm, pastaDois] = process.argv.slice(2);
if (!pastaUm || !pastaDois || !comum.SERVIDOR) {
  console.error('uso: VURO_SERVIDOR_TESTE=… node bench/pagina_grandes.mjs <pasta> <segunda pasta>');
  process.exit(2);
}

// A profile whose roaming data holds the two accounts as MetaTrader data folders.
const casa = mkdtempSync(path.join(tmpdir(), 'vuro-bench-pagina-'));
const roaming = path.join(casa, 'roaming');
for (const [pasta, id, conta] of [[pastaUm, 'A1GRANDE', '1111'], [pastaDois, 'B2GRANDE', '2222']]) {
  const destino = path.join(roaming, 'MetaQuotes', 'Terminal', id);
  cpSync(pasta, destino, { recursive: true });
  mkdirSync(path.join(destino, 'logs'), { recursive: true });
  mkdirSync(path.join(destino, 'MQL5', 'Experts'), { recursive: true });
  writeFileSync(path.join(destino, 'logs', '20260101.log'), `0\t'${conta}' authorized on Bench-Real through Access Point\n`);
}
for (const p of ['local', 'Documentos', 'programas']) mkdirSync(path.join(casa, p), { recursive: true });

const aberto = await comum.abrirComPerfil(casa, roaming);
const { pagina } = aberto;
const cartao = (conta) => `#contas-mini .mini:has(.conta-mini:text-is("conta ${conta}"))`;

// Milliseconds, on the page's clock, from the click (or choice) the page receives until
// `pronto` holds and two frames have been painted. The click is given inside the page, so the
// figure is the page's and the program's, not the test driver's.
async function clicar(seletor) {
  await pagina.$eval(seletor, (el) => { window.__t0 = performance.now(); el.click(); });
}
async function escolher(seletor, valor) {
  await pagina.$eval(seletor, (el, v) => {
    window.__t0 = performance.now();
    el.value = v;
    el.dispatchEvent(new Event('change', { bubbles: true }));
  }, valor);
}
async function medir(acao, pronto, arg = null) {
  await acao();
  await pagina.waitForFunction(pronto, arg, { timeout: 120000, polling: 'raf' });
  return pagina.evaluate(() => new Promise((r) =>
    requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now() - window.__t0)))));
}

// Memory of the renderer processes of this browser (the descendants, marked as renderers, of
// the process started with this profile's folder), as their proportional share (Pss): the
// browser's shared code is not counted once per process.
function memoriaDoRenderizador() {
  const processos = readdirSync('/proc').filter((p) => /^\d+$/.test(p)).map((pid) => {
    try {
      const estado = readFileSync(`/proc/${pid}/status`, 'utf8');
      return { pid, pai: /PPid:\s+(\d+)/.exec(estado)[1], linha: readFileSync(`/proc/${pid}/cmdline`, 'utf8') };
    } catch { return null; }
  }).filter(Boolean);
  const navegador = processos.find((p) => p.linha.includes(aberto.navegador.pastaUsuario) && !p.linha.includes('--type='));
  if (!navegador) return 0;
  const nossos = new Set([navegador.pid]);
  for (let mudou = true; mudou;) {
    mudou = false;
    for (const p of processos) if (!nossos.has(p.pid) && nossos.has(p.pai)) { nossos.add(p.pid); mudou = true; }
  }
  let kb = 0;
  for (const p of processos.filter((x) => nossos.has(x.pid) && x.linha.includes('--type=renderer'))) {
    try { kb += Number(/Pss:\s+(\d+)/.exec(readFileSync(`/proc/${p.pid}/smaps_rollup`, 'utf8'))[1]); } catch { /* gone */ }
  }
  return Math.round(kb / 1024);
}

const figuras = [];
const anotar = (nome, valor, unidade, alvo) => {
  figuras.push({ nome, valor, unidade, alvo });
  console.log(`${nome}: ${Math.round(valor)} ${unidade} (alvo ≤ ${alvo} ${unidade})`);
};

try {
  await pagina.waitForSelector(cartao('1111'));
  console.log(`memória do processo da página ao abrir: ${memoriaDoRenderizador()} MB`);
  // Whole history, as a trader who wants to see everything would open it.
  await pagina.selectOption('#periodo-inicio', '0');
  anotar('clique no cartão até a conta pintada (histórico inteiro)',
    await medir(() => clicar(cartao('1111')),
      () => !!document.querySelector('#tela-painel .pagina-da-aba .visao-geral') &&
        !document.querySelector('#tela-painel.relendo')), 'ms', 1000);
  const tamanho = await pagina.evaluate(() => document.querySelector('#tela-painel').innerHTML.length);
  console.log(`página da conta: ${(tamanho / 1e6).toFixed(2)} MB de HTML, ${await pagina.evaluate(() => document.querySelectorAll('#tela-painel *').length)} elementos`);

  const antes = await pagina.$('#tela-painel .pagina-da-aba');
  anotar('troca de período (30 dias)',
    await medir(() => escolher('#tela-painel .sel-periodo-painel', '30'),
      (velha) => document.querySelector('#tela-painel .pagina-da-aba') !== velha &&
        !document.querySelector('#tela-painel.relendo'), antes), 'ms', 600);
  await antes.dispose();

  // A day of the calendar: its view asked and painted.
  const dia = await pagina.getAttribute('#tela-painel .mes:not(.oculto) button.dia[data-dia]', 'data-dia');
  anotar('clique num dia até o dia pintado',
    await medir(() => clicar(`#tela-painel button.dia[data-dia="${dia}"]`),
      (d) => !!document.querySelector(`#tela-painel .visao-dia[data-dia="${d}"] .kpis`), dia), 'ms', 200);

  // A second account in a tab of its own, then back and forth.
  await pagina.click('#bt-logo');
  await pagina.click(cartao('2222'));
  await pagina.waitForFunction(() => document.querySelectorAll('#abas .aba').length === 2 &&
    !document.querySelector('#tela-painel.relendo') && !!document.querySelector('#tela-painel .visao-geral'),
    null, { timeout: 120000 });
  const aba = (conta) => `#abas .aba:has(small:text-is("${conta}"))`;
  const tempos = [];
  for (let i = 0; i < 10; i++) {
    const conta = i % 2 ? '2222' : '1111';
    tempos.push(await medir(() => clicar(aba(conta)),
      (c) => document.querySelector('#abas .aba.on small')?.textContent === c &&
        !!document.querySelector('#tela-painel .visao-geral'), conta));
  }
  tempos.sort((a, b) => a - b);
  anotar('aba mostrada de novo (mediana de 10)', tempos[5], 'ms', 100);
  anotar('aba mostrada de novo (a mais lenta de 10)', tempos[9], 'ms', 100);
  await new Promise((r) => setTimeout(r, 1000));
  anotar('memória do processo da página depois de 10 trocas de aba', memoriaDoRenderizador(), 'MB', 500);
} finally {
  await aberto.fechar();
}
const fora = figuras.filter((f) => f.valor > f.alvo);
console.log(fora.length ? `fora do alvo: ${fora.map((f) => f.nome).join('; ')}` : 'todas as figuras no alvo');
