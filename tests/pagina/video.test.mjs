// The tutorial video the program carries: served whole and in pieces as a media element asks
// for it, with its index at the front, and played on the connect screen with no failed load.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as comum from './comum.mjs';

let perfil, origem, pagina;
const falhas = [];
const erros = [];
const respostas = [];

// A user of its own: no saved configuration, so the page shows the carried default video.
before(async () => {
  assert.ok(comum.SERVIDOR, 'VURO_SERVIDOR_TESTE aponta para o servidor de teste');
  const casa = mkdtempSync(path.join(tmpdir(), 'vuro-video-'));
  perfil = await comum.abrirComPerfil(casa, path.join(casa, 'roaming'));
  ({ origem, pagina } = perfil);
  pagina.on('console', (m) => { if (m.type() === 'error') erros.push(m.text()); });
  pagina.on('pageerror', (e) => erros.push(String(e)));
  pagina.on('response', (r) => {
    if (r.status() >= 400) falhas.push(`${r.status()} ${r.url()}`);
    if (new URL(r.url()).pathname === '/tutorial.mp4') {
      respostas.push({ status: r.status(), tipo: r.headers()['content-type'] });
    }
  });
});

after(async () => { await perfil?.fechar(); });

const pedir = (cabecalhos = {}) => fetch(origem + '/tutorial.mp4', { headers: cabecalhos });

test('o vídeo inteiro: video/mp4, aceita pedaços, índice antes dos dados e em fragmentos', async () => {
  const r = await pedir();
  assert.equal(r.status, 200);
  assert.equal(r.headers.get('content-type'), 'video/mp4');
  assert.equal(r.headers.get('accept-ranges'), 'bytes');
  const corpo = Buffer.from(await r.arrayBuffer());
  assert.equal(Number(r.headers.get('content-length')), corpo.length);
  assert.ok(corpo.length > 200_000 && corpo.length <= 3 * 1024 * 1024, `${corpo.length} bytes`);
  // Top-level boxes: the index (moov) before any data, and the data in fragments (moof), the only
  // form the window's player takes through a MediaSource.
  const caixas = [];
  for (let pos = 0; pos + 8 <= corpo.length;) {
    let tamanho = corpo.readUInt32BE(pos);
    if (tamanho === 1) tamanho = Number(corpo.readBigUInt64BE(pos + 8));
    caixas.push(corpo.toString('latin1', pos + 4, pos + 8));
    assert.ok(tamanho >= 8, `caixa ${caixas.at(-1)} de ${tamanho} bytes`);
    pos += tamanho;
  }
  assert.equal(caixas[0], 'ftyp');
  assert.ok(caixas.includes('moov') && caixas.indexOf('moov') < caixas.indexOf('mdat'), caixas.join());
  assert.ok(caixas.indexOf('moof') > caixas.indexOf('moov'), caixas.join());
});

test('pedaços do vídeo: Range atendido com 206, fora do arquivo com 416', async () => {
  const inteiro = Buffer.from(await (await pedir()).arrayBuffer());
  const n = inteiro.length;
  const casos = [
    ['bytes=0-99', 206, 0, 99],
    ['bytes=100-', 206, 100, n - 1],
    ['bytes=-64', 206, n - 64, n - 1],
    [`bytes=${n - 10}-${n + 5000}`, 206, n - 10, n - 1],
    [`bytes=${n}-`, 416],
    ['bytes=50-10', 200],
    ['itens=0-9', 200],
    ['bytes=0-1,4-5', 200],
  ];
  for (const [faixa, status, de, ate] of casos) {
    const r = await pedir({ Range: faixa });
    const corpo = Buffer.from(await r.arrayBuffer());
    assert.equal(r.status, status, faixa);
    if (status === 206) {
      assert.equal(r.headers.get('content-range'), `bytes ${de}-${ate}/${n}`, faixa);
      assert.equal(r.headers.get('content-type'), 'video/mp4', faixa);
      assert.ok(corpo.equals(inteiro.subarray(de, ate + 1)), faixa);
    } else if (status === 416) {
      assert.equal(r.headers.get('content-range'), `bytes */${n}`, faixa);
    } else {
      assert.equal(corpo.length, n, faixa);
    }
  }
});

test('na tela de conexão o vídeo carrega sem nenhum 404 e toca', async () => {
  const suporte = await pagina.evaluate(() =>
    document.createElement('video').canPlayType('video/mp4; codecs="avc1.42E01E, mp4a.40.2"'));
  assert.notEqual(suporte, '', 'este Chromium não toca H.264/AAC');
  await pagina.goto(origem + '/');
  await pagina.click('#bt-conectar');
  await pagina.waitForFunction(() => document.querySelector('#tutorial').readyState >= 2);
  const estado = await pagina.evaluate(() => {
    const v = document.querySelector('#tutorial');
    return { duracao: v.duration, largura: v.videoWidth, altura: v.videoHeight,
             vazio: document.querySelector('#video-vazio').classList.contains('oculto'),
             tempo: document.querySelector('#tempo').textContent,
             fimBuscavel: v.seekable.length ? v.seekable.end(0) : 0,
             legenda: document.querySelector('#cap-video').textContent };
  });
  assert.ok(estado.duracao >= 40 && estado.duracao <= 70, `duração ${estado.duracao}`);
  assert.deepEqual([estado.largura, estado.altura], [1280, 720]);
  assert.equal(estado.vazio, true, 'o aviso de vídeo ausente some');
  assert.equal(estado.legenda, 'Como ligar em 1 minuto');
  assert.match(estado.tempo, /^0:00 \/ (0:[4-9]\d|1:[01]\d)$/);
  assert.ok(Math.abs(estado.fimBuscavel - estado.duracao) < 0.5, `buscável até ${estado.fimBuscavel}`);

  await pagina.click('#bt-play');
  await pagina.waitForFunction(() => document.querySelector('#tutorial').currentTime > 1.5);
  assert.equal(await pagina.textContent('#bt-play'), '❚❚ Pausar');
  // A jump near the end plays on from there: the file is read from the middle.
  await pagina.evaluate(() => { document.querySelector('#tutorial').currentTime = 35; });
  await pagina.waitForFunction(() => document.querySelector('#tutorial').currentTime > 35.5);
  await pagina.click('#bt-play');
  // The label follows the player's pause event, which comes a moment after the click.
  await pagina.waitForFunction(() => document.querySelector('#bt-play').textContent === '▶ Assistir');

  assert.ok(respostas.length > 0, 'a página pediu o vídeo');
  for (const r of respostas) {
    assert.ok([200, 206].includes(r.status), `tutorial.mp4 respondeu ${r.status}`);
    assert.equal(r.tipo, 'video/mp4');
  }
  assert.deepEqual(falhas, []);
  assert.deepEqual(erros, []);
});
