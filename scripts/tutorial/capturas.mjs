// The tutorial's pictures of the program itself: the real page behind the HTTP test server (the
// same dispatcher and commands as the window), with a user profile of its own holding one
// MetaTrader data folder, driven step by step the way a new user connects it. Chromium runs
// with a window on the X display it is given (Xvfb). Also renders the drawn terminal of
// terminal.html in its three states.
//   VURO_SERVIDOR_TESTE=<servidor-teste> node capturas.mjs <pasta de saída>
// Writes <nome>.png (16:9, at least 1280x720) and destaques.tsv: "nome x y w h", the box to
// highlight in a picture once it is scaled to 1280x720 (pictures without one are not listed).
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as comum from '../../tests/pagina/comum.mjs';
import { chromium } from '../../tests/pagina/node_modules/playwright-core/index.mjs';

const [saida] = process.argv.slice(2);
if (!comum.SERVIDOR || !saida) {
  console.error('uso: VURO_SERVIDOR_TESTE=<servidor-teste> node capturas.mjs <pasta de saída>');
  process.exit(2);
}
const aqui = path.dirname(fileURLToPath(import.meta.url));
mkdirSync(saida, { recursive: true });

// Pictures are 16:9; the page is laid out at this size (narrow enough that the video column
// goes below the steps, out of the pictures) and photographed at twice the pixels.
const LARGURA = 1100, ALTURA = 800, ESCALA = 2;

function escrever(arquivo, texto) {
  mkdirSync(path.dirname(arquivo), { recursive: true });
  writeFileSync(arquivo, texto);
}

// Three weeks of a trader's operations, the way the monitor writes them; the last one a minute
// ago, so the platform reads as sending now.
function posicoesCsv() {
  const cabecalho = 'position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;' +
    'commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;' +
    'sl_afastamentos;saldo_abertura;posicoes_abertas';
  const dois = (n) => String(n).padStart(2, '0');
  const quando = (d) => `${d.getFullYear()}.${dois(d.getMonth() + 1)}.${dois(d.getDate())} ` +
    `${dois(d.getHours())}:${dois(d.getMinutes())}:${dois(d.getSeconds())}`;
  const linhas = [];
  let saldo = 5000;
  const agora = Date.now();
  for (let i = 0; i < 42; i++) {
    const fim = new Date(agora - (41 - i) * 11.5 * 3600e3 - 60e3);
    const inicio = new Date(fim.getTime() - (8 + (i * 13) % 50) * 60e3);
    const lucro = Math.round((((i * 53) % 37) - 14) * 4.75 * 100) / 100;
    const ativo = ['WIN$N', 'EURUSD', 'PETR4', 'WDO$N'][i % 4];
    linhas.push([9100 + i, quando(inicio), quando(fim), ativo, i % 3 ? 'buy' : 'sell', '1', '100.0',
      '100.5', lucro.toFixed(2), '-1.20', '0.00', '0', '', '99.0', '99.5', '1.00', '101.0', '1', '0',
      saldo.toFixed(2), '0'].join(';'));
    saldo += lucro - 1.2;
  }
  return [cabecalho, ...linhas].join('\n') + '\n';
}

const casa = mkdtempSync(path.join(tmpdir(), 'vuro-tutorial-'));
const roaming = path.join(casa, 'roaming');
const terminal = path.join(roaming, 'MetaQuotes', 'Terminal', '7A1B2C3D4E');
mkdirSync(path.join(terminal, 'MQL5', 'Experts'), { recursive: true });
// Where the platform was installed, written as a Windows user's list shows it. The program keeps
// a platform whose installation folder exists: here that is one folder of that very name, found
// from the server's working folder.
const INSTALACAO = 'C:\\Program Files\\Corretora Exemplo MetaTrader 5';
mkdirSync(path.join(casa, INSTALACAO));
escrever(path.join(terminal, 'origin.txt'), INSTALACAO + '\r\n');
escrever(path.join(terminal, 'logs', '20260101.log'),
  "0\t'5012345' authorized on Corretora-Exemplo through Access Point\n");
for (const p of ['local', 'Documentos', 'programas', 'disco']) {
  mkdirSync(path.join(casa, p), { recursive: true });
}

let servidor, navegador;
const destaques = [];
const pastaAntes = process.cwd();
try {
  process.chdir(casa);
  servidor = await comum.iniciarServidor({
    HOME: casa, USERPROFILE: casa, APPDATA: roaming,
    LOCALAPPDATA: path.join(casa, 'local'), Documents: path.join(casa, 'Documentos'),
    ProgramFiles: path.join(casa, 'programas'), VURO_UNIDADES: path.join(casa, 'disco'),
    VURO_JANELAS_ABERTAS: '', VURO_ABRIDOR: 'true',
  });
  const { origem } = servidor;
  navegador = await chromium.launch({
    executablePath: '/usr/bin/chromium', headless: false,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--hide-scrollbars'],
  });
  const contexto = await navegador.newContext({
    viewport: { width: LARGURA, height: ALTURA }, deviceScaleFactor: ESCALA, locale: 'pt-BR',
  });
  await contexto.route('**/*', (rota) =>
    rota.request().url().startsWith(origem) ? rota.continue() : rota.abort());
  const pagina = await contexto.newPage();

  // A 16:9 piece of the page as wide as `area` (a selector or a box), around `centro` or, with
  // `topo`, from just above it; and the box of `alvo` inside it to highlight, in the pixels of
  // the picture scaled to 1280 wide.
  async function capturar(nome, alvo, { centro = alvo, area = '.col-conectar', topo = false,
                                       destacar = true } = {}) {
    await pagina.locator(centro).first()
      .evaluate((e, bloco) => e.scrollIntoView({ block: bloco }), topo ? 'start' : 'center');
    await pagina.waitForTimeout(600);
    const caixa = (seletor) => pagina.locator(seletor).first().boundingBox();
    const z = typeof area === 'string' ? await caixa(area) : area;
    const [a, b] = [await caixa(centro), await caixa(alvo)];
    const recorte = { x: Math.max(0, z.x - 16), width: Math.min(LARGURA, z.width + 32) };
    recorte.height = recorte.width * 9 / 16;
    const barra = await caixa('header.barra');
    const y = topo ? Math.max(barra.y + barra.height, a.y - 14)
      : a.y + a.height / 2 - recorte.height / 2;
    recorte.y = Math.max(0, Math.min(ALTURA - recorte.height, y));
    await pagina.screenshot({ path: path.join(saida, `${nome}.png`), clip: recorte });
    if (destacar) {
      const fator = 1280 / recorte.width;
      destaques.push([nome, b.x - recorte.x - 6, b.y - recorte.y - 6, b.width + 12, b.height + 12]
        .map((v, i) => (i ? Math.round(v * fator) : v)).join(' '));
    }
  }

  await pagina.goto(origem + '/');
  await pagina.waitForSelector('#bt-conectar');
  await pagina.click('#bt-conectar');
  await pagina.waitForFunction(() => /Encontrei/.test(document.querySelector('#p1txt').textContent));
  await capturar('conectar', '#lista-mt5 .mt5-item', { centro: '#p1' });

  await pagina.click('#lista-mt5 .mt5-cab');
  const instalar = pagina.getByRole('button', { name: 'Instalar CADRIX' });
  await instalar.waitFor();
  await capturar('instalar', '#lista-mt5 .mt5-acoes .bt.primario', { centro: '#lista-mt5 .mt5-item' });

  await instalar.click();
  await pagina.waitForFunction(() => /instalado/.test(document.querySelector('#aviso-ea').textContent));
  await capturar('instalado', '#aviso-ea', { topo: true, destacar: false });

  const verificar = pagina.getByRole('button', { name: 'Verificar' });
  await verificar.waitFor();
  await capturar('verificar', '#lista-mt5 .mt5-acoes button:has-text("Verificar")',
    { centro: '#lista-mt5 .mt5-item' });

  // The monitor starts on the chart and writes its files; the list's own refresh shows it.
  const arquivos = path.join(terminal, 'MQL5', 'Files', 'CadrixMonitor');
  escrever(path.join(arquivos, 'posicoes.csv'), posicoesCsv());
  escrever(path.join(arquivos, 'conta.csv'),
    'campo;valor\nea_versao;4\nconta;5012345\nmoeda;BRL\nsaldo;5182.35\n');
  await pagina.waitForSelector('#lista-mt5 .flag.sim:has-text("recebendo")', { timeout: 20000 });
  await capturar('recebendo', '#lista-mt5 .mt5-cab', { centro: '#lista-mt5 .mt5-item' });

  await pagina.getByRole('button', { name: 'Ver minha conta' }).click();
  await pagina.waitForSelector('#tela-painel:not(.oculto)');
  await pagina.waitForTimeout(1500);
  // The account page from the top bar down, without the side panel.
  const lado = await pagina.locator('#lado').boundingBox();
  await capturar('conta', 'header.barra', { area: { x: 16, width: lado.x - 40 }, destacar: false });

  // The drawn terminal, at the picture's own size.
  const desenho = await contexto.newPage();
  await desenho.setViewportSize({ width: 1280, height: 720 });
  const html = readFileSync(path.join(aqui, 'terminal.html'), 'utf8');
  for (const estado of ['exibir', 'atualizar', 'arrastar']) {
    await desenho.setContent(html.replace('<body>', `<body class="passo-${estado}">`));
    await desenho.screenshot({ path: path.join(saida, `terminal-${estado}.png`) });
  }
  writeFileSync(path.join(saida, 'destaques.tsv'), destaques.join('\n') + '\n');
} finally {
  await navegador?.close();
  await comum.encerrarServidor(servidor);
  process.chdir(pastaAntes);
  rmSync(casa, { recursive: true, force: true });
}
