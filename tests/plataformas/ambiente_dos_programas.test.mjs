// What the programs vuro-cmd starts receive (here the opener it hands a file to): the environment
// the user started it with, never the allocator's settings the program restarts itself with.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const raiz = fs.mkdtempSync(path.join(os.tmpdir(), 'vuro-ambiente-'));
process.on('exit', () => fs.rmSync(raiz, { recursive: true, force: true }));
const perfil = path.join(raiz, 'perfil');
const relatorio = path.join(perfil, 'relatorio.html');
fs.mkdirSync(perfil);
fs.writeFileSync(relatorio, '<html></html>');
// The opener writes down its environment, one variable a line.
const abridor = path.join(raiz, 'abridor.sh');
fs.writeFileSync(abridor, '#!/bin/sh\nenv > "$VURO_AMBIENTE_DO_ABRIDOR"\n', { mode: 0o755 });

test('o abridor recebe o ambiente do usuário, sem os ajustes do alocador', () => {
  for (const [nome, doUsuario] of [['sem ajustes', undefined],
                                   ['com os do usuário', 'glibc.malloc.arena_max=2']]) {
    const registro = path.join(raiz, `ambiente-${nome.replaceAll(' ', '-')}.txt`);
    const env = { ...process.env, USERPROFILE: perfil, VURO_ABRIDOR: abridor,
                  VURO_AMBIENTE_DO_ABRIDOR: registro };
    delete env.GLIBC_TUNABLES;
    if (doUsuario) env.GLIBC_TUNABLES = doUsuario;
    const saida = execFileSync(process.env.VURO_CMD, ['abrir_arquivo', JSON.stringify({ caminho: relatorio })],
                               { env, encoding: 'utf8' });
    assert.equal(saida, 'null\n', nome);
    const recebido = new Map(fs.readFileSync(registro, 'utf8').split('\n').filter(Boolean)
      .map((linha) => [linha.slice(0, linha.indexOf('=')), linha.slice(linha.indexOf('=') + 1)]));
    assert.equal(recebido.get('GLIBC_TUNABLES'), doUsuario, nome);
    assert.equal(recebido.get('VURO_ABRIDOR'), abridor, nome);
    assert.deepEqual([...recebido.keys()].filter((k) => k.startsWith('VURO_AJUSTES')), [], nome);
  }
});
