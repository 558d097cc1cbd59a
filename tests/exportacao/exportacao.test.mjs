// The export commands end to end through vuro-cmd, with the user profile in a temporary folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const VURO_CMD = process.env.VURO_CMD;

const raiz = fs.mkdtempSync(path.join(os.tmpdir(), 'vuro-exportacao-'));
process.on('exit', () => fs.rmSync(raiz, { recursive: true, force: true }));
const perfil = path.join(raiz, 'perfil');
const downloads = path.join(perfil, 'Downloads');

// The answer's JSON and whether the command succeeded.
function rodar(comando, argumentos, ambiente = {}) {
  const env = { ...process.env, TZ: 'UTC', USERPROFILE: perfil, APPDATA: path.join(raiz, 'Roaming'),
                ...ambiente };
  const r = spawnSync(VURO_CMD, [comando, JSON.stringify(argumentos)], { env, encoding: 'utf8' });
  assert.ok(r.status === 0 || r.status === 1, r.stderr);
  return { ok: r.status === 0, valor: JSON.parse(r.stdout) };
}

test('exportar_dia grava o CSV do dia e o substitui na segunda vez', () => {
  const args = { dia: '2024-05-13', cabecalho: ['Hora', 'Ativo'], linhas: [['09:15', 'WIN'], ['Diz "oi"']] };
  const r = rodar('exportar_dia', args);
  assert.equal(r.ok, true);
  assert.equal(r.valor, path.join(downloads, 'cadrix-operacoes-2024-05-13.csv'));
  assert.deepEqual(fs.readFileSync(r.valor),
                   Buffer.from('\uFEFF"Hora";"Ativo"\r\n"09:15";"WIN"\r\n"Diz ""oi"""\r\n'));

  const de_novo = rodar('exportar_dia', { ...args, linhas: [] });
  assert.equal(de_novo.valor, r.valor);
  assert.deepEqual(fs.readFileSync(r.valor), Buffer.from('\uFEFF"Hora";"Ativo"\r\n'));

  // A hostile day stays a plain name inside Downloads.
  const hostil = rodar('exportar_dia', { ...args, dia: '../../x' });
  assert.equal(hostil.valor, path.join(downloads, 'cadrix-operacoes-______x.csv'));

  const ruim = rodar('exportar_dia', { ...args, linhas: [['a', 1]] });
  assert.equal(ruim.ok, false);
  assert.match(ruim.valor, /^argumento inválido no comando exportar_dia: linhas/);

  const sem_perfil = rodar('exportar_dia', args, { USERPROFILE: '', HOME: '' });
  assert.deepEqual(sem_perfil, { ok: false, valor: 'não achei a sua pasta de usuário' });
});
