// The test server itself: a malformed request gets 400 on its own connection, and the server
// goes on serving the next ones.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import * as comum from './comum.mjs';

let servidor;

before(async () => {
  assert.ok(comum.SERVIDOR, 'VURO_SERVIDOR_TESTE aponta para o servidor de teste');
  servidor = await comum.iniciarServidor();
});

after(async () => {
  await comum.encerrarServidor(servidor);
});

// Sends `texto` as it is and answers the status line's code (0 when the connection closed
// without one).
function pedir(texto) {
  const { port } = new URL(servidor.origem);
  return new Promise((resolve, reject) => {
    const conexao = net.connect(Number(port), '127.0.0.1', () => conexao.end(texto));
    let resposta = '';
    conexao.on('data', (bloco) => { resposta += bloco; });
    conexao.on('end', () => resolve(Number(/^HTTP\/1\.1 (\d+)/.exec(resposta)?.[1] ?? 0)));
    conexao.on('error', reject);
  });
}

test('um pedido malformado recebe 400 e o servidor continua atendendo', async () => {
  const casos = [
    'POST /__vuro/mensagem HTTP/1.1\r\nContent-Length: abc\r\n\r\n{}',
    'POST /__vuro/mensagem HTTP/1.1\r\nContent-Length: 2x\r\n\r\n{}',
    'POST /__vuro/mensagem HTTP/1.1\r\nContent-Length: -1\r\n\r\n{}',
    'POST /__vuro/mensagem HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n{}',
    'GET /__vuro/entregas?desde=abc HTTP/1.1\r\n\r\n',
    'GET /__vuro/entregas?desde= HTTP/1.1\r\n\r\n',
    'GET /__vuro/entregas?desde=-3 HTTP/1.1\r\n\r\n',
    'GET /__vuro/entregas?desde=99999999999999999999999 HTTP/1.1\r\n\r\n',
  ];
  for (const caso of casos) {
    assert.equal(await pedir(caso), 400, JSON.stringify(caso));
  }
  // Still serving: the page, a call and its answer.
  assert.equal((await fetch(servidor.origem + '/')).status, 200);
  const corpo = JSON.stringify({ t: 'invocar', id: 77, nome: 'canal', args: {} });
  assert.equal((await fetch(servidor.origem + '/__vuro/mensagem', { method: 'POST', body: corpo })).status, 200);
  const { mensagens } = await (await fetch(servidor.origem + '/__vuro/entregas?desde=0')).json();
  assert.deepEqual(mensagens.find((m) => m.id === 77), { t: 'resposta', id: 77, ok: true, v: 'site' });
});
