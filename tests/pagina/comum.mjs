// What every page test needs: the test server (with the user's folders it is given), Debian's
// Chromium through playwright-core with the network cut off, and the page's calls as it makes
// them.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { once } from 'node:events';
import { chromium } from 'playwright-core';

export const SERVIDOR = process.env.VURO_SERVIDOR_TESTE;

// Starts the server with `ambiente` over this process's environment, its command line after
// `antes` (a program that starts it, as setpriv); answers what `encerrar` needs and the page's
// origin.
export async function iniciarServidor(ambiente = {}, antes = []) {
  const [programa, ...args] = [...antes, SERVIDOR, '0'];
  const filho = spawn(programa, args, {
    stdio: ['pipe', 'pipe', 'inherit'],
    env: { ...process.env, ...ambiente },
  });
  let saida = '';
  for await (const bloco of filho.stdout) {
    saida += bloco;
    const achado = /porta (\d+)/.exec(saida);
    if (achado) return { filho, origem: `http://127.0.0.1:${achado[1]}` };
  }
  throw new Error('o servidor de teste não abriu a porta');
}

export async function encerrarServidor(servidor) {
  if (!servidor) return;
  servidor.filho.stdin.end();
  if (servidor.filho.exitCode === null) await once(servidor.filho, 'exit');
}

// The server with a user profile under `casa` (its roaming data in `roaming`) and `ambiente`
// over it, started after `antes`, Chromium on the page with its calls recorded, the page started.
// `fechar` undoes all of it and removes `casa`.
export async function abrirComPerfil(casa, roaming, ambiente = {}, antes = []) {
  const servidor = await iniciarServidor({
    HOME: casa, USERPROFILE: casa, APPDATA: roaming, LOCALAPPDATA: path.join(casa, 'local'),
    Documents: path.join(casa, 'Documentos'), ProgramFiles: path.join(casa, 'programas'),
    VURO_UNIDADES: path.join(casa, 'disco'), VURO_JANELAS_ABERTAS: '', VURO_ABRIDOR: 'true',
    ...ambiente,
  }, antes);
  const navegador = await abrirNavegador(servidor.origem);
  await gravarChamadas(navegador.contexto);
  await abrirPagina(navegador.pagina, servidor.origem);
  return {
    origem: servidor.origem,
    navegador,
    pagina: navegador.pagina,
    async fechar() {
      await navegador.fechar();
      await encerrarServidor(servidor);
      rmSync(casa, { recursive: true, force: true });
    },
  };
}

// A persistent profile, so local storage survives a reload as it does in the window; `opcoes`
// go to the browser context (a time zone, for one).
export async function abrirNavegador(origem, opcoes = {}) {
  const pastaUsuario = mkdtempSync(path.join(tmpdir(), 'vuro-chromium-'));
  const contexto = await chromium.launchPersistentContext(pastaUsuario, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1360, height: 900 },
    ...opcoes,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  await contexto.route('**/*', (rota) =>
    rota.request().url().startsWith(origem) ? rota.continue() : rota.abort());
  const pagina = contexto.pages()[0] ?? await contexto.newPage();
  return {
    contexto,
    pagina,
    pastaUsuario,
    async fechar() {
      await contexto.close();
      rmSync(pastaUsuario, { recursive: true, force: true });
    },
  };
}

// Records, in the page, every message the bridge hands to the program ({ t, nome, args } for
// a command, { t: 'dialogo', opcoes } for the file dialog), at the moment it is sent.
export async function gravarChamadas(contexto) {
  await contexto.addInitScript(() => {
    const chamadas = [];
    Object.defineProperty(window, '__chamadas', { value: chamadas });
    const original = window.fetch.bind(window);
    window.fetch = (url, opcoes) => {
      if (String(url).endsWith('/__vuro/mensagem') && opcoes && opcoes.body) {
        const m = JSON.parse(opcoes.body);
        chamadas.push({ t: m.t, nome: m.nome, args: m.args, opcoes: m.opcoes });
      }
      return original(url, opcoes);
    };
  });
}

export function chamadas(pagina) {
  return pagina.evaluate(() => window.__chamadas.map((c) => JSON.parse(JSON.stringify(c))));
}

export async function nomesChamados(pagina) {
  return (await chamadas(pagina)).filter((c) => c.t === 'invocar').map((c) => c.nome);
}

// Loads the page and waits for its start: the last command of the start task leaves after all
// the others.
export async function abrirPagina(pagina, origem) {
  await pagina.goto(origem + '/');
  await esperarChamada(pagina, 'procurar_app');
}

// Loads the page again with exactly `armazenado` in its local storage, and waits for its start.
export async function recarregarCom(pagina, armazenado = {}) {
  await pagina.evaluate((itens) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(itens)) localStorage.setItem(k, v);
  }, armazenado);
  await pagina.reload();
  await esperarChamada(pagina, 'procurar_app');
}

export async function esperarChamada(pagina, nome, vezes = 1) {
  await pagina.waitForFunction(([n, k]) =>
    (window.__chamadas || []).filter((c) => c.nome === n).length >= k, [nome, vezes]);
}

// The next path the server's file dialog answers.
export async function escolherNoDialogo(origem, caminho) {
  const r = await fetch(origem + '/__vuro/teste/dialogo', {
    method: 'POST', body: JSON.stringify(caminho),
  });
  if (!r.ok) throw new Error('o servidor não aceitou a escolha do diálogo');
}

// Dates on the test's own local calendar, as the page writes them: YYYY-MM-DD and DD/MM/YYYY.
export function dois(n) { return String(n).padStart(2, '0'); }
export function diaLocal(desloca) {
  const d = new Date();
  d.setDate(d.getDate() + desloca);
  return `${d.getFullYear()}-${dois(d.getMonth() + 1)}-${dois(d.getDate())}`;
}
export const br = (iso) => iso.split('-').reverse().join('/');

// Whether this build carries the compiled agent `nome` (the folder its build setting names).
export function carregado(nome) {
  const pasta = process.env.VURO_AGENTES_COMPILADOS;
  return !!pasta && existsSync(path.join(pasta, nome));
}

// A Wine prefix in a temporary folder (drive_c and system.reg), as MetaTrader lives on Linux:
// `casa` is the user's folder on its drive C; `PATH` puts first a stand-in `wine` that notes the
// prefix and its arguments in `chamadas`, one line a run, and runs the program itself.
export function prefixoWine(nome) {
  const raiz = mkdtempSync(path.join(tmpdir(), nome));
  const prefixo = path.join(raiz, '.wine');
  const casa = path.join(prefixo, 'drive_c', 'users', 'ana');
  const bin = path.join(raiz, 'bin');
  const chamadas = path.join(raiz, 'wine.txt');
  mkdirSync(casa, { recursive: true });
  writeFileSync(path.join(prefixo, 'system.reg'), 'WINE REGISTRY Version 2\n');
  mkdirSync(bin);
  writeFileSync(path.join(bin, 'wine'),
    `#!/bin/sh\nprintf '%s|%s\\n' "$WINEPREFIX" "$*" >> '${chamadas}'\nexec "$@"\n`, { mode: 0o755 });
  return { raiz, prefixo, casa, chamadas, PATH: `${bin}${path.delimiter}${process.env.PATH}` };
}

// A data folder's terminal installed in the prefix, found through its origin.txt. metaeditor()
// puts a stand-in MetaEditor beside terminal64.exe whose command-line compile writes the .ex5
// beside the source once the file `liberar` exists; semMetaeditor() takes it away.
export function terminalNoWine(prefixo, dados) {
  const instalacao = path.join(prefixo, 'drive_c', 'Program Files', 'MetaTrader 5');
  const programa = path.join(instalacao, 'metaeditor64.exe');
  const liberar = path.join(instalacao, 'liberar');
  mkdirSync(instalacao, { recursive: true });
  writeFileSync(path.join(instalacao, 'terminal64.exe'), '');
  writeFileSync(path.join(dados, 'origin.txt'), 'C:\\Program Files\\MetaTrader 5\r\n');
  return {
    instalacao,
    liberar,
    metaeditor() {
      writeFileSync(programa, [
        '#!/bin/sh',
        'fonte="${1#/compile:}"',
        "rel=$(printf '%s' \"${fonte#C:}\" | tr '\\\\' '/')",
        `n=0; while [ ! -f '${liberar}' ] && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done`,
        'test -f "$WINEPREFIX/drive_c$rel" && printf EX5 > "$WINEPREFIX/drive_c${rel%.mq5}.ex5"',
        'exit 0', ''].join('\n'), { mode: 0o755 });
    },
    semMetaeditor() { rmSync(programa, { force: true }); },
  };
}
