// The account's memory folder read-only, through vuro-cmd run without privileges under a fixed
// clock: nothing is announced as new because it could not be remembered, the achievements kept
// before keep their days, and the page says where it could not write and what to do.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { CABECALHO, RELOGIO_FIXO } from './comum.mjs';
import { apagar, entregar, semPrivilegios } from '../comum/sem_privilegios.mjs';

const raiz = fs.mkdtempSync(path.join(os.tmpdir(), 'vuro-memoria-sem-permissao-'));
process.on('exit', () => apagar(raiz));
const app = path.join(raiz, 'Roaming', 'CadrixMonitor');
const mt5 = path.join(raiz, 'mt5');
const arquivos = path.join(mt5, 'MQL5/Files/CadrixMonitor');
fs.mkdirSync(arquivos, { recursive: true });
fs.mkdirSync(path.join(mt5, 'MQL5/Experts'), { recursive: true });
fs.mkdirSync(app, { recursive: true });
fs.writeFileSync(path.join(mt5, 'MQL5/Experts/CadrixMonitor.ex5'), 'ex5');
fs.writeFileSync(path.join(arquivos, 'conta.csv'), 'campo;valor\nconta;555\nservidor;Corretora-Live\n');
// Thirty operations from Monday to Friday, every one with its stop kept where it was set.
const linhas = [CABECALHO];
for (let i = 0; i < 30; i++) {
  const d = `2024.03.0${4 + (i % 5)}`;
  const m = String(i).padStart(2, '0');
  linhas.push([i + 1, `${d} 10:${m}:00`, `${d} 11:${m}:00`, 'EURUSD', 'buy', 1, 1.1, 1.1,
               i % 3 ? 10 : -10, 0, 0, 0, '', 1.09, 1.09, 100000, '', 0, 0, 10000, 0].join(';'));
}
fs.writeFileSync(path.join(arquivos, 'posicoes.csv'), linhas.join('\n') + '\n');
// What the memory held before the folder stopped taking writes.
const guardado = '10 operações seguidas sem afastar o stop';
const marcos = `stop-respeitado-10;2024-03-01;${guardado}`;
for (const nome of ['marcos-555@Corretora-Live.csv', 'marcos-555@Corretora-Live.csv.copia'])
  fs.writeFileSync(path.join(app, nome), marcos);
entregar(raiz);

// The analysis at `agora` (UTC) as the unprivileged user: the notices and the drawer's titles.
function analisar(agora) {
  const env = { ...process.env, TZ: 'UTC', APPDATA: path.join(raiz, 'Roaming'),
                USERPROFILE: path.join(raiz, 'perfil'), HOME: path.join(raiz, 'casa'),
                FAKETIME_DONT_FAKE_MONOTONIC: '1' };
  // The clock is fixed inside the unprivileged user's process: libfaketime loaded before
  // setpriv would hand it shared memory of root's that it cannot open.
  const [programa, ...argumentos] = [...semPrivilegios(), RELOGIO_FIXO, agora, process.env.VURO_CMD,
                                     'analisar_pasta',
                                     JSON.stringify({ pasta: mt5, filtro: 'conta', dias: 30 })];
  const saida = execFileSync(programa, argumentos, { env, encoding: 'utf8' });
  const r = JSON.parse(saida);
  assert.equal(r.ok, true, r.erro);
  const gaveta = r.html.slice(r.html.indexOf('class="gaveta"'), r.html.indexOf('</aside>'));
  return { nota: r.nota, html: r.html, titulos: [...gaveta.matchAll(/<h3>(.*?)<\/h3>/g)].map((m) => m[1]) };
}

const NOVO = '25 operações seguidas sem afastar o stop';

test('pasta da memória só de leitura: nada é anunciado como novo, e a página diz onde e o que fazer',
     { skip: process.env.VURO_EXECUTOR ? 'as permissões de uma pasta são as do Linux' : false }, () => {
  fs.chmodSync(app, 0o555);
  for (const agora of ['2024-03-10 12:00:00', '2024-03-19 12:00:00']) {
    const r = analisar(agora);
    assert.ok(r.nota.includes(
      `<b>A memória desta conta não foi gravada</b>: o Linux não deixou gravar em ${app}, porque ` +
      'o seu usuário não tem permissão para mudar essa pasta. Enquanto for assim, as conquistas e ' +
      'os elogios novos não ficam registrados, e por isso nada aparece aqui como novo. Dê ao seu ' +
      'usuário permissão para gravar nela e abra a conta de novo.'), r.nota);
    assert.ok(!r.titulos.includes(NOVO), `${agora}: ${r.titulos}`);
    // What was remembered stays, with its day.
    assert.equal(r.titulos.at(-1), 'Sua primeira conquista');
    assert.ok(r.html.includes(`• <b>01/03/2024</b> — ${guardado}`));
  }
  assert.deepEqual(fs.readdirSync(app).sort(),
                   ['marcos-555@Corretora-Live.csv', 'marcos-555@Corretora-Live.csv.copia']);

  // The folder writable again: what is reached now is new once, dated today.
  fs.chmodSync(app, 0o755);
  const r = analisar('2024-03-19 12:00:01');
  assert.ok(!r.nota.includes('memória'), r.nota);
  assert.equal(r.titulos[0], NOVO);
  assert.ok(r.html.includes(`• <b>19/03/2024</b> — ${NOVO}`));
  assert.ok(r.html.includes(`• <b>01/03/2024</b> — ${guardado}`));
});
