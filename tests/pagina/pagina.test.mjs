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
  // The page's own start-up calls may land in between: only these two names are compared.
  const nossas = estado.chamadas.filter((c) => c.nome === 'canal' || c.nome === 'definir_zoom');
  assert.deepEqual(nossas.slice(-2), [{ nome: 'canal', args: {} },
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

test('a ponte responde a toda chamada, também à que o programa não consegue ler', async () => {
  await abrirPagina();
  // JSON.stringify writes half a surrogate pair as an escape no JSON parser accepts: the call
  // is still answered, by its id.
  const recusa = await pagina.evaluate(() =>
    window.__VURO__.invoke('aceitar_mt5', { pasta: 'C:\ud800' }).then(() => 'aceito', (e) => e));
  assert.equal(recusa, 'não consegui ler este pedido: o texto dele não é JSON válido');

  // A hundred thousand levels of nesting are refused by a sentence, and the program goes on.
  const id = 424242;
  const fundo = '['.repeat(100000) + ']'.repeat(100000);
  const corpo = `{"t":"invocar","id":${id},"nome":"canal","args":{"x":${fundo}}}`;
  const enviado = await fetch(origem + '/__vuro/mensagem', { method: 'POST', body: corpo });
  assert.equal(enviado.status, 200);
  const { mensagens } = await (await fetch(origem + '/__vuro/entregas?desde=0')).json();
  const resposta = mensagens.find((m) => m.t === 'resposta' && m.id === id);
  assert.deepEqual(resposta, { t: 'resposta', id, ok: false,
    v: 'não consegui ler este pedido: ele tem listas ou objetos uns dentro dos outros em mais de 64 níveis' });
  assert.equal(await pagina.evaluate(() => window.__VURO__.invoke('canal')), 'site');
  // A message whose id cannot be read has nobody to be answered: the server says so at once.
  const sem_id = await fetch(origem + '/__vuro/mensagem', { method: 'POST', body: '{"t":"invocar","nome":"\\ud800","id":1}' });
  assert.equal(sem_id.status, 400);

  // A call the program never acknowledges (its message lost on the way) is given up with a
  // sentence instead of waiting for ever.
  const outra = await navegador.contexto.newPage();
  try {
    await outra.clock.install();
    await outra.goto(origem + '/');
    await outra.route('**/__vuro/mensagem', () => {});  // never delivered, never answered
    await outra.evaluate(() => {
      window.__perdida = 'pendente';
      window.__VURO__.invoke('canal').then(() => { window.__perdida = 'respondida'; },
                                           (e) => { window.__perdida = e; });
    });
    await outra.clock.runFor(29000);
    assert.equal(await outra.evaluate(() => window.__perdida), 'pendente');
    await outra.clock.runFor(2000);
    assert.equal(await outra.evaluate(() => window.__perdida),
                 'o programa não conseguiu ler este pedido (nenhuma resposta chegou)');
  } finally {
    await outra.close();
  }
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
