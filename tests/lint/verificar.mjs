// ESLint over the page's scripts, joined exactly as the build joins them (dist/partes.txt into
// the frame's one inline script), so a name one part declares and another uses is seen as the
// page sees it. Every finding is reported at its own part's file and line.
//   node verificar.mjs <dist folder> [<the built index.html>]
// Given the built page, it also checks that the text linted is the page's inline script.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';

const aqui = path.dirname(fileURLToPath(import.meta.url));
const [dist, paginaMontada] = process.argv.slice(2);
if (!dist) {
  console.error('uso: node verificar.mjs <pasta dist> [index.html montado]');
  process.exit(2);
}
const MARCA = '/*__SCRIPT_DA_PAGINA__*/\n';

function linhas(texto) { return texto.split('\n').length - 1; }

// The text between the frame's <script> and </script>.
function scriptDe(html, origem) {
  const abre = html.indexOf('<script>');
  const fecha = html.indexOf('</script>', abre);
  if (abre < 0 || fecha < 0 || html.indexOf('<script', abre + 1) >= 0 && html.indexOf('<script', abre + 1) < fecha) {
    throw new Error(`${origem}: sem um <script> embutido`);
  }
  return html.slice(abre + '<script>'.length, fecha);
}

const moldura = scriptDe(readFileSync(path.join(dist, 'index.html'), 'utf8'), 'index.html');
const corte = moldura.indexOf(MARCA);
if (corte < 0) throw new Error(`index.html: o script não tem a linha ${MARCA.trim()}`);
const partes = readFileSync(path.join(dist, 'partes.txt'), 'utf8').split('\n')
  .map((l) => l.trim()).filter((l) => l && !l.startsWith('#') && l.endsWith('.js'));

// Each part without its opening comment line, and where it lands in the joined script.
let texto = moldura.slice(0, corte);
const lugares = [];
for (const parte of partes) {
  const inteiro = readFileSync(path.join(dist, parte), 'utf8');
  const corpo = inteiro.slice(inteiro.indexOf('\n') + 1);
  lugares.push({ parte, primeira: linhas(texto) + 1, ultima: linhas(texto) + linhas(corpo) });
  texto += corpo;
}
texto += moldura.slice(corte + MARCA.length);

if (paginaMontada) {
  const servido = scriptDe(readFileSync(paginaMontada, 'utf8'), paginaMontada);
  if (servido !== texto) {
    console.error(`${paginaMontada}: o script da página não é o que dist/ monta; refaça o build`);
    process.exit(1);
  }
}

function ondeFica(linha) {
  const lugar = lugares.find((l) => linha >= l.primeira && linha <= l.ultima);
  if (lugar) return `dist/${lugar.parte}:${linha - lugar.primeira + 2}`;
  return `dist/index.html (script, linha ${linha} do script)`;
}

const eslint = new ESLint({ cwd: aqui, overrideConfigFile: path.join(aqui, 'eslint.config.mjs') });
const [resultado] = await eslint.lintText(texto, { filePath: path.join(aqui, 'pagina.js') });
for (const m of resultado.messages) {
  console.log(`${ondeFica(m.line)}:${m.column}  ${m.ruleId || 'análise'}  ${m.message}`);
}
const achados = resultado.messages.length;
console.log(`${partes.length} scripts, ${linhas(texto)} linhas: ${achados} achado(s)`);
process.exit(achados ? 1 : 0);
