// listar_mt5 end to end through vuro-cmd: a computer whose roaming application data holds two
// MetaTrader data folders (one with a monitor writing) and nothing else.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const VURO_CMD = process.env.VURO_CMD;
const raiz = fs.mkdtempSync(path.join(os.tmpdir(), 'vuro-plataformas-'));
process.on('exit', () => fs.rmSync(raiz, { recursive: true, force: true }));

function rodar(comando) {
  const env = { ...process.env, APPDATA: path.join(raiz, 'Roaming'),
                LOCALAPPDATA: path.join(raiz, 'Local'), USERPROFILE: path.join(raiz, 'perfil'),
                Documents: path.join(raiz, 'Documentos'), VURO_JANELAS_ABERTAS: '',
                // Wine prefixes are looked for in the home folder: this one holds none.
                HOME: path.join(raiz, 'casa'), WINEPREFIX: '' };
  return JSON.parse(execFileSync(VURO_CMD, [comando], { env, encoding: 'utf8' }));
}

function escrever(arquivo, texto) {
  fs.mkdirSync(path.dirname(arquivo), { recursive: true });
  fs.writeFileSync(arquivo, texto);
}

const terminais = path.join(raiz, 'Roaming', 'MetaQuotes', 'Terminal');
const parado = path.join(terminais, '0A1B2C');
const ativo = path.join(terminais, 'D3E4F5');
fs.mkdirSync(path.join(parado, 'MQL5', 'Experts'), { recursive: true });
escrever(path.join(parado, 'logs', '20260101.log'),
         "0\t'5012345' authorized on Corretora-Demo through Access Point\n");
escrever(path.join(ativo, 'MQL5', 'Experts', 'CadrixMonitor.ex5'), 'ex5');
escrever(path.join(ativo, 'MQL5', 'Files', 'CadrixMonitor', 'posicoes.csv'), 'h\n');
escrever(path.join(ativo, 'MQL5', 'Files', 'CadrixMonitor', 'conta.csv'),
         'campo;valor\nea_versao;4\nconta;777\n');

test('listar_mt5 lista as duas instalações e semeia mt5-extras.txt', () => {
  const lista = rodar('listar_mt5');
  assert.deepEqual(lista.map((s) => s.pasta_dados), [ativo, parado]);
  assert.deepEqual(Object.keys(lista[0]), [
    'pasta_dados', 'nome', 'conta', 'servidor', 'origem', 'aberto', 'ea_instalado', 'conectado',
    'recebendo', 'removido_antes', 'dias_sem_uso', 'pode_abrir', 'ea_versao', 'ea_versao_app',
    'plataforma', 'valdor_instalada', 'sem_operacoes', 'conta_no_terminal', 'valdor_na_versao',
    'ea_versao_danificada']);
  assert.equal(lista[0].recebendo, true);
  // Its positions file holds only the header: the monitor works, no operation has closed yet.
  assert.equal(lista[0].sem_operacoes, true);
  assert.equal(lista[1].sem_operacoes, false);
  assert.equal(lista[0].ea_instalado, true);
  assert.equal(lista[0].ea_versao, 4);
  assert.equal(lista[0].nome, 'MetaTrader 5');
  assert.equal(lista[1].conta, '5012345');
  assert.equal(lista[1].servidor, 'Corretora-Demo');
  assert.equal(lista[1].nome, 'Corretora-Demo');
  assert.equal(lista[1].plataforma, 'mt5');
  const extras = fs.readFileSync(path.join(raiz, 'Roaming', 'CadrixMonitor', 'mt5-extras.txt'),
                                 'utf8');
  assert.equal(extras, `${ativo}\n${parado}`);
  assert.deepEqual(rodar('listar_mt5'), lista);
});
