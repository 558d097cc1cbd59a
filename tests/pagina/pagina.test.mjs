// The embedded page in headless Chromium, served by the test server with the program's own
// security policy and bridge. The browser never reaches the network: every request that is not
// the test server's is aborted, and the policy is checked through its violation events.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import * as comum from './comum.mjs';

let servidor, origem, navegador, pagina;

before(async () => {
  assert.ok(comum.SERVIDOR, 'VURO_SERVIDOR_TESTE aponta para o servidor de teste');
  servidor = await comum.iniciarServidor();
  origem = servidor.origem;
  navegador = await comum.abrirNavegador(origem);
  await comum.gravarChamadas(navegador.contexto);
  pagina = navegador.pagina;
});

after(async () => {
  await navegador?.fechar();
  await comum.encerrarServidor(servidor);
});

const abrirPagina = () => comum.abrirPagina(pagina, origem);

// Runs `acao` in the page and answers the policy violations it caused, after a pause long
// enough for the browser to report them.
async function violacoes(acao) {
  return pagina.evaluate(async (codigo) => {
    const vistas = [];
    const ouvir = (e) => vistas.push({ diretiva: e.effectiveDirective, bloqueado: e.blockedURI });
    document.addEventListener('securitypolicyviolation', ouvir);
    const resultado = await (0, eval)(codigo)();
    await new Promise((r) => setTimeout(r, 700));
    document.removeEventListener('securitypolicyviolation', ouvir);
    return { vistas, resultado };
  }, `(${acao.toString()})`);
}

test('a página roda seu script, aplica seu estilo e fala com o programa pela ponte', async () => {
  await abrirPagina();
  assert.equal(await pagina.title(), 'CADRIX Vuro');
  const fundo = await pagina.evaluate(() => getComputedStyle(document.body).backgroundColor);
  assert.equal(fundo, 'rgb(13, 13, 13)');
  assert.equal(await pagina.evaluate(() => window.__VURO__.invoke('canal')), 'site');
  // Recorded in order whether or not its work is built yet.
  await pagina.evaluate(() => window.__VURO__.invoke('definir_zoom', { fator: 1.25 }).catch(() => null));
  const estado = await (await fetch(origem + '/__teste/estado')).json();
  assert.deepEqual(estado.chamadas.slice(-2), [{ nome: 'canal', args: {} },
                                               { nome: 'definir_zoom', args: { fator: 1.25 } }]);
});

test('a ponte recusa com o texto puro, antes de qualquer trabalho', async () => {
  await abrirPagina();
  const recusas = await pagina.evaluate(async () => {
    const pegar = (p) => p.then((v) => ({ ok: v }), (e) => ({ tipo: typeof e, texto: e }));
    return Promise.all([
      pegar(window.__VURO__.invoke('analisar_pasta', { pasta: 'p', filtro: 'conta', dias: 7.5 })),
      pegar(window.__VURO__.invoke('analisar_pasta', { pasta: 'p', filtro: 'conta', dias: '7' })),
      pegar(window.__VURO__.invoke('Canal', {})),
      pegar(window.__VURO__.invoke('canal ', {})),
    ]);
  });
  for (const r of recusas) assert.equal(r.tipo, 'string');
  assert.match(recusas[0].texto, /analisar_pasta: dias/);
  assert.match(recusas[1].texto, /analisar_pasta: dias/);
  assert.equal(recusas[2].texto, 'comando desconhecido: Canal');
  assert.equal(recusas[3].texto, 'comando desconhecido: canal ');
});

test('a ponte oferece ouvir eventos e o diálogo de arquivo', async () => {
  await abrirPagina();
  const r = await pagina.evaluate(async () => {
    const parar = await window.__VURO__.listen('mt5-achado', () => {});
    const escolhido = await window.__VURO__.dialog.open({
      multiple: false, filters: [{ name: 'Relatório do MetaTrader', extensions: ['html', 'htm', 'csv'] }],
    });
    return { parar: typeof parar, escolhido };
  });
  assert.deepEqual(r, { parar: 'function', escolhido: null });
});

test('imagens só dos hosts da política, subdomínios incluídos', async () => {
  await abrirPagina();
  const { vistas } = await violacoes(async () => {
    for (const src of ['https://imagens.naopermitido.example/a.png',
                       'https://midia.conteudo.example.com/b.png',
                       'https://conteudo.example.net/c.png',
                       'https://cadrix.example.org/d.png',
                       'http://conteudo.example.com/e.png']) {
      const img = document.createElement('img');
      img.src = src;
      document.body.append(img);
    }
  });
  const bloqueados = vistas.filter((v) => v.diretiva === 'img-src').map((v) => v.bloqueado).sort();
  assert.deepEqual(bloqueados, ['http://conteudo.example.com/e.png',
                                'https://imagens.naopermitido.example/a.png']);
});

test('atributos style= e onclick= não têm efeito em HTML inserido', async () => {
  await abrirPagina();
  const { vistas, resultado } = await violacoes(async () => {
    const caixa = document.createElement('div');
    caixa.innerHTML = '<p id="pintado" style="color: rgb(255, 0, 0)">x</p>' +
                      '<button id="botao" onclick="window.__clicou = true">b</button>';
    document.body.append(caixa);
    document.getElementById('botao').click();
    return { cor: getComputedStyle(document.getElementById('pintado')).color,
             clicou: window.__clicou === true };
  });
  assert.notEqual(resultado.cor, 'rgb(255, 0, 0)');
  assert.equal(resultado.clicou, false);
  const diretivas = vistas.map((v) => v.diretiva);
  assert.ok(diretivas.includes('style-src-attr'), diretivas.join());
  assert.ok(diretivas.includes('script-src-attr'), diretivas.join());
});

test('a página não alcança a rede diretamente', async () => {
  await abrirPagina();
  const { vistas, resultado } = await violacoes(async () => {
    const tentar = (url) => fetch(url).then(() => 'carregou', (e) => 'recusado');
    return [await tentar('https://conteudo.example.com/cadrix-vuro/base.json'),
            await tentar('http://127.0.0.1:9/x')];
  });
  assert.deepEqual(resultado, ['recusado', 'recusado']);
  assert.equal(vistas.filter((v) => v.diretiva === 'connect-src').length, 2);
});

test('a política traz o hash do script embutido e um nonce novo a cada carga', async () => {
  const pedir = async () => {
    const r = await fetch(origem + '/');
    return { politica: r.headers.get('content-security-policy'), corpo: await r.text() };
  };
  const a = await pedir();
  const b = await pedir();
  const nonce = (p) => /'nonce-([^']+)'/.exec(p)[1];
  assert.notEqual(nonce(a.politica), nonce(b.politica));
  assert.ok(a.corpo.includes(`<style nonce="${nonce(a.politica)}">`));
  const scripts = [...a.corpo.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
  assert.equal(scripts.length, 1);
  const hash = createHash('sha256').update(scripts[0], 'utf8').digest('base64');
  assert.ok(a.politica.includes(`'sha256-${hash}'`), a.politica);
  assert.equal((await fetch(origem + '/nao-existe.png')).status, 404);
});
