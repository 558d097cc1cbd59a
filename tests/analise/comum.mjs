// What the end-to-end analysis tests share: a temporary profile, vuro-cmd under a fixed clock,
// and the header line of the monitor's positions file.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const CABECALHO = 'position_id;abertura;fechamento;symbol;type;volume;preco_ent;' +
  'preco_sai;profit;commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;' +
  'sl_mudancas;sl_afastamentos;saldo_abertura;posicoes_abertas';

// Runs a program with the clock fixed at a moment: `[RELOGIO_FIXO, agora, programa, ...]`.
export const RELOGIO_FIXO = fileURLToPath(new URL('../comum/relogio_fixo.sh', import.meta.url));

// A folder removed when the test process ends.
export function pastaTemporaria(prefixo) {
  const raiz = fs.mkdtempSync(path.join(os.tmpdir(), prefixo));
  process.on('exit', () => fs.rmSync(raiz, { recursive: true, force: true }));
  return raiz;
}

// One command at `agora` (UTC), with APPDATA and USERPROFILE inside `raiz`; answers the JSON.
export function rodarComando(raiz, agora, comando, argumentos) {
  const env = { ...process.env, TZ: 'UTC', APPDATA: path.join(raiz, 'Roaming'),
                USERPROFILE: path.join(raiz, 'perfil'), FAKETIME_DONT_FAKE_MONOTONIC: '1' };
  // VURO_EXECUTOR runs the program through another (wine, for the Windows build).
  const executor = process.env.VURO_EXECUTOR ? [process.env.VURO_EXECUTOR] : [];
  const saida = execFileSync(RELOGIO_FIXO, [agora, ...executor, process.env.VURO_CMD, comando,
                                          JSON.stringify(argumentos)], { env, encoding: 'utf8' });
  return JSON.parse(saida);
}
