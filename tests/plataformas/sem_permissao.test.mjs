// A terminal's Experts folder the user cannot write, through vuro-cmd run without privileges:
// removing the platform says the monitor stayed, where, why and how to take it off; installing
// says what fits the installation and where the file waits to be copied by hand.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { apagar, entregar, semPrivilegios } from '../comum/sem_privilegios.mjs';

const raiz = fs.mkdtempSync(path.join(os.tmpdir(), 'vuro-sem-permissao-'));
process.on('exit', () => apagar(raiz));
const roaming = path.join(raiz, 'Roaming');
const app = path.join(roaming, 'CadrixMonitor');

// The answer of one command run as the unprivileged user: [ok, value].
function rodar(comando, args) {
  const [programa, ...antes] = [...semPrivilegios(), process.env.VURO_CMD];
  const env = { ...process.env, APPDATA: roaming, LOCALAPPDATA: path.join(raiz, 'Local'),
                USERPROFILE: path.join(raiz, 'perfil'), Documents: path.join(raiz, 'Documentos'),
                VURO_JANELAS_ABERTAS: '', HOME: path.join(raiz, 'casa'), WINEPREFIX: '',
                LANG: 'pt_BR.UTF-8' };
  try {
    const saida = execFileSync(programa, [...antes, comando, JSON.stringify(args)],
                               { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    return [true, JSON.parse(saida)];
  } catch (e) {
    if (e.status !== 1) throw e;
    return [false, JSON.parse(e.stdout)];
  }
}

// A terminal's data folder whose Experts folder holds `arquivos` and cannot be written.
function terminal(id, arquivos = [], { portatil = false } = {}) {
  const dados = path.join(roaming, 'MetaQuotes', 'Terminal', id);
  const experts = path.join(dados, 'MQL5', 'Experts');
  fs.mkdirSync(experts, { recursive: true });
  for (const nome of arquivos) fs.writeFileSync(path.join(experts, nome), nome);
  if (portatil) fs.writeFileSync(path.join(dados, 'terminal64.exe'), '');
  return { dados, experts };
}

const removido = terminal('REMOVIDO', ['CadrixMonitor.ex5', 'CadrixMonitor.mq5']);
const normal = terminal('NORMAL');
const portatil = terminal('PORTATIL', [], { portatil: true });
fs.mkdirSync(app, { recursive: true });
fs.writeFileSync(path.join(app, 'mt5-extras.txt'), removido.dados);
entregar(raiz);
for (const t of [removido, normal, portatil]) fs.chmodSync(t.experts, 0o555);

test('remover com a pasta Experts só de leitura: sai da lista e diz que o monitor ficou, onde e como tirá-lo', () => {
  assert.deepEqual(rodar('remover_mt5', { pasta: removido.dados }), [true,
    'saiu da lista, mas o monitor continua na pasta do MetaTrader: o Linux não deixou apagar ' +
    `CadrixMonitor.ex5 e CadrixMonitor.mq5 de ${removido.experts}, porque o seu usuário não tem permissão ` +
    'para mudar essa pasta. Ele continua gravando enquanto estiver num gráfico, também depois de ' +
    'reiniciar o MetaTrader. Para tirá-lo: no MetaTrader, clique com o botão direito no gráfico → Lista ' +
    'de Expert Advisors, escolha o CadrixMonitor e aperte Remover; depois apague esses arquivos dessa ' +
    'pasta à mão, com um usuário que possa gravar nela.']);
  assert.deepEqual(fs.readdirSync(removido.experts).sort(), ['CadrixMonitor.ex5', 'CadrixMonitor.mq5']);
  assert.equal(fs.readFileSync(path.join(app, 'mt5-extras.txt'), 'utf8'), '');
  assert.equal(fs.readFileSync(path.join(app, 'mt5-removidos.txt'), 'utf8'), removido.dados);
});

test('instalar numa pasta Experts só de leitura: o conselho da instalação que é, e onde ficou o arquivo', () => {
  for (const [t, ehPortatil] of [[normal, false], [portatil, true]]) {
    const [ok, texto] = rodar('instalar_ea', { pasta: t.dados });
    assert.equal(ok, false);
    assert.ok(texto.startsWith(`o Linux não deixou gravar em ${t.experts}.\n\n`), texto);
    assert.equal(/PORTÁTIL|portátil/.test(texto), ehPortatil, texto);
    assert.equal(/instalação normal/.test(texto), ehPortatil, texto);
    assert.doesNotMatch(texto, / {2}/);
    // The file to copy by hand, named by its place, is there.
    const [, copia] = /o arquivo (\S+) para essa pasta/.exec(texto);
    assert.equal(path.dirname(copia), app);
    assert.ok(fs.statSync(copia).size > 0);
    assert.deepEqual(fs.readdirSync(t.experts), []);
  }
});
