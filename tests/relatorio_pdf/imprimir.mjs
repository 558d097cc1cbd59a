// The report document on paper: Debian's Chromium prints it to PDF, pdftoppm turns the first
// page into PNG, and the page must come out light (the document is dark on screen).
// Usage: node imprimir.mjs <document.html> <output folder>. Exit 77 when playwright-core is
// not installed (scripts/instalar-dependencias.sh installs it).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const [documento, saida] = process.argv.slice(2);
if (!documento || !saida) {
  console.error('uso: node imprimir.mjs <documento.html> <pasta de saída>');
  process.exit(2);
}

let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  console.log('playwright-core ausente: rode scripts/instalar-dependencias.sh');
  process.exit(77);
}

let falhas = 0;
let passaram = 0;
function confere(condicao, mensagem) {
  if (condicao) {
    passaram++;
    console.log('ok   ' + mensagem);
  } else {
    falhas++;
    console.log('FALHA ' + mensagem);
  }
}

// Pixels of an 8-bit RGB or RGBA, non-interlaced PNG (what pdftoppm writes).
function lerPng(arquivo) {
  const b = fs.readFileSync(arquivo);
  let pos = 8;
  let largura = 0, altura = 0, tipo = 0;
  const dados = [];
  while (pos < b.length) {
    const tamanho = b.readUInt32BE(pos);
    const nome = b.toString('latin1', pos + 4, pos + 8);
    const corpo = b.subarray(pos + 8, pos + 8 + tamanho);
    if (nome === 'IHDR') {
      largura = corpo.readUInt32BE(0);
      altura = corpo.readUInt32BE(4);
      if (corpo[8] !== 8 || corpo[12] !== 0) throw new Error('PNG fora do esperado');
      tipo = corpo[9];
    } else if (nome === 'IDAT') {
      dados.push(corpo);
    }
    pos += 12 + tamanho;
  }
  const canais = { 0: 1, 2: 3, 6: 4 }[tipo];
  if (!canais) throw new Error('tipo de cor ' + tipo);
  const cru = zlib.inflateSync(Buffer.concat(dados));
  const linha = largura * canais;
  const px = Buffer.alloc(linha * altura);
  for (let y = 0; y < altura; y++) {
    const filtro = cru[y * (linha + 1)];
    for (let x = 0; x < linha; x++) {
      const v = cru[y * (linha + 1) + 1 + x];
      const a = x >= canais ? px[y * linha + x - canais] : 0;
      const c = y > 0 ? px[(y - 1) * linha + x] : 0;
      const ac = x >= canais && y > 0 ? px[(y - 1) * linha + x - canais] : 0;
      let p;
      switch (filtro) {
        case 0: p = v; break;
        case 1: p = v + a; break;
        case 2: p = v + c; break;
        case 3: p = v + ((a + c) >> 1); break;
        case 4: {
          const e = a + c - ac;
          const pa = Math.abs(e - a), pb = Math.abs(e - c), pc = Math.abs(e - ac);
          p = v + (pa <= pb && pa <= pc ? a : pb <= pc ? c : ac);
          break;
        }
        default: throw new Error('filtro ' + filtro);
      }
      px[y * linha + x] = p & 255;
    }
  }
  const cor = (x, y) => {
    const i = y * linha + x * canais;
    return canais === 1 ? [px[i], px[i], px[i]] : [px[i], px[i + 1], px[i + 2]];
  };
  return { largura, altura, cor };
}

fs.mkdirSync(saida, { recursive: true });
const perfil = fs.mkdtempSync(path.join(os.tmpdir(), 'vuro-relatorio-'));
const contexto = await chromium.launchPersistentContext(perfil, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const pagina = contexto.pages()[0] ?? (await contexto.newPage());
  // The document must stand alone: nothing but the file itself may be asked for.
  const pedidos = [];
  pagina.on('request', (r) => pedidos.push(r.url()));
  await pagina.goto(pathToFileURL(path.resolve(documento)).href);

  const estilo = () => pagina.evaluate(() => {
    const cs = (seletor, pseudo) => getComputedStyle(document.querySelector(seletor), pseudo);
    return {
      fundo: cs('body').backgroundColor,
      texto: cs('body').color,
      capa: cs('.capa').backgroundImage,
      titulo: cs('.capa h1').color,
      link: cs('.perfil a', '::after').content,
      retrato: document.querySelector('.retrato').naturalWidth,
      curva: cs('.curva .zeroline').stroke,
    };
  });
  const tela = await estilo();
  confere(tela.fundo === 'rgb(3, 6, 11)', `tela: fundo escuro (${tela.fundo})`);
  confere(tela.texto === 'rgb(233, 238, 240)', `tela: texto claro (${tela.texto})`);
  confere(tela.capa.startsWith('linear-gradient'), 'tela: capa em degradê');
  confere(tela.retrato > 0, 'o retrato embutido carrega');
  confere(tela.curva === 'rgb(42, 64, 70)', `a linha do zero da curva tem cor (${tela.curva})`);
  confere(pedidos.every((u) => u.startsWith('file:') || u.startsWith('data:')),
    'nada pedido de fora: ' + pedidos.filter((u) => !u.startsWith('data:')).join(' '));

  await pagina.emulateMedia({ media: 'print' });
  const papel = await estilo();
  confere(papel.fundo === 'rgb(255, 255, 255)', `impressão: fundo branco (${papel.fundo})`);
  confere(papel.texto === 'rgb(17, 17, 17)', `impressão: texto #111 (${papel.texto})`);
  confere(papel.capa === 'none', 'impressão: capa sem degradê');
  confere(papel.titulo === 'rgb(2, 49, 55)', `impressão: título em #023137 (${papel.titulo})`);
  confere(papel.link.includes('https://'), `impressão: o endereço do perfil aparece (${papel.link})`);

  // Backgrounds printed too: a dark style leaking into print would show on the page.
  const pdf = path.join(saida, 'relatorio.pdf');
  await pagina.pdf({ path: pdf, format: 'A4', printBackground: true });
  const cabeca = fs.readFileSync(pdf).subarray(0, 5).toString('latin1');
  confere(cabeca === '%PDF-', 'PDF gravado');

  const prefixo = path.join(saida, 'relatorio-p1');
  execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', '-singlefile', pdf, prefixo]);
  const png = lerPng(prefixo + '.png');
  const canto = png.cor(3, 3);
  confere(canto.every((c) => c >= 250), `PNG: canto da página branco (${canto})`);
  const meio = png.cor(Math.floor(png.largura / 2), Math.floor(png.altura * 0.55));
  let claros = 0, escuros = 0, total = 0;
  for (let y = 0; y < png.altura; y += 2) {
    for (let x = 0; x < png.largura; x += 2) {
      const [r, g, b] = png.cor(x, y);
      const luz = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      if (luz > 200) claros++;
      if (luz < 90) escuros++;
      total++;
    }
  }
  confere(claros / total > 0.8, `PNG: página clara (${(100 * claros / total).toFixed(1)}% claros, meio ${meio})`);
  confere(escuros / total > 0.003, `PNG: há texto escuro impresso (${(100 * escuros / total).toFixed(2)}%)`);
} finally {
  await contexto.close();
  fs.rmSync(perfil, { recursive: true, force: true });
}

console.log(`${passaram} passed, ${falhas} failed`);
process.exit(falhas === 0 ? 0 : 1);
