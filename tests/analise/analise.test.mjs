// The two analysis commands end to end: vuro-cmd under a fixed clock, with the app data folder
// and the user profile in a temporary folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { CABECALHO, pastaTemporaria, rodarComando } from './comum.mjs';

const DADOS = process.env.VURO_DIR_DADOS;
const AGORA = '2024-03-10 12:00:00';  // UTC; today is 2024-03-10

const raiz = pastaTemporaria('vuro-analise-');
const rodar = (comando, argumentos) => rodarComando(raiz, AGORA, comando, argumentos);

let id = 1;
function linha(dia, magic, lucro, comentario = '') {
  const d = dia.replaceAll('-', '.');
  return [id++, `${d} 10:00:00`, `${d} 10:30:00`, 'EURUSD', 'buy', 1, 1.1, 1.101, lucro, -1, 0,
          magic, comentario, '1.09', '1.09', 100000, '', 0, 0, 1000, 0].join(';');
}
const LINHAS = [
  linha('2023-06-01', 0, 10), linha('2023-06-01', 0, -5),
  linha('2024-01-15', 0, 20), linha('2024-01-15', 0, -10),
  linha('2024-02-20', -5, 7, 'Grade 2.0'),
  linha('2024-03-01', 0, 15), linha('2024-03-01', 0, -8),
  linha('2024-03-08', 0, 30), linha('2024-03-08', 0, -12),
  linha('2024-03-09', 111, -50, 'Scalper EUR 2.0'), linha('2024-03-09', 111, 9, 'Scalper EUR 2.0'),
];
const POSICOES = [CABECALHO, ...LINHAS].join('\r\n') + '\r\n';
const CONTA = ['campo;valor', 'conta;98765', 'corretora;Corretora <Teste>', 'moeda;R$',
               'saldo;5000', 'fuso_servidor_min;120', 'servidor_menos_local_min;300',
               'atualizado;2024.03.10 09:00'].join('\r\n') + '\r\n';

function escrever(arquivo, conteudo) {
  fs.mkdirSync(path.dirname(arquivo), { recursive: true });
  fs.writeFileSync(arquivo, conteudo);
}
const utf16 = (texto) => Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(texto, 'utf16le')]);

const mt5 = path.join(raiz, 'mt5');
escrever(path.join(mt5, 'MQL5/Files/CadrixMonitor/posicoes.csv'), POSICOES);
escrever(path.join(mt5, 'MQL5/Files/CadrixMonitor/conta.csv'), utf16(CONTA));
escrever(path.join(raiz, 'antigas.CSV'), [CABECALHO, LINHAS[2], LINHAS[3]].join('\n'));
escrever(path.join(raiz, 'vazio.html'), '<html><body><table><tr><td>nada</td></tr></table></body></html>');
const CHAVES = ['ok', 'erro', 'html', 'conta', 'corretora', 'periodo', 'n_manual', 'n_robo',
                'tem_magic', 'filtro_usado', 'nota', 'ativos'];
const AVISO_MONITOR = '<b>O monitor desta conta foi apagado da pasta do MetaTrader.</b>';

test('janelas de uma pasta do MetaTrader', () => {
  // The header names the window the period box and the calendar show.
  const casos = [
    { dias: 7, manual: 2, robo: 2, periodo: '03/03/2024 a 10/03/2024 · última semana' },
    { dias: 30, manual: 4, robo: 3, periodo: '09/02/2024 a 10/03/2024 · último mês' },
    { dias: 365, manual: 8, robo: 3, periodo: '11/03/2023 a 10/03/2024 · último ano' },
    { dias: 0, manual: 8, robo: 3, periodo: '01/06/2023 a 09/03/2024 · histórico inteiro' },
    { dias: -3, manual: 8, robo: 3, periodo: '01/06/2023 a 09/03/2024 · histórico inteiro' },
    { dias: 3, manual: 2, robo: 2, periodo: '07/03/2024 a 10/03/2024 · últimos 3 dias' },
    // Today alone: yesterday's operations are not today's.
    { dias: 1, manual: 0, robo: 0, periodo: '10/03/2024 · hoje' },
    { dias: 0, de: '2024-01-01', ate: '2024-01-31', manual: 2, robo: 0,
      periodo: '01/01/2024 a 31/01/2024 · período escolhido' },
  ];
  for (const c of casos) {
    const r = rodar('analisar_pasta', { pasta: mt5, filtro: 'conta', dias: c.dias, de: c.de ?? '',
                                        ate: c.ate ?? '' });
    assert.deepEqual(Object.keys(r), CHAVES, `dias ${c.dias}`);
    assert.equal(r.ok, true);
    assert.equal(r.conta, '98765');
    assert.equal(r.corretora, 'Corretora <Teste>');
    assert.equal(r.n_manual, c.manual, `dias ${c.dias}`);
    assert.equal(r.n_robo, c.robo, `dias ${c.dias}`);
    // The server's 09:00 on this computer's clock, 5 hours behind it, as the operations are.
    assert.equal(r.periodo, `${c.periodo} · dados até 10/03/2024 04:00`);
    assert.equal(r.filtro_usado, 'conta');
    assert.ok(r.html.startsWith('<div class="topo">'));
    assert.ok(!r.html.includes('</body>'));
    assert.ok(!r.html.includes('Corretora <Teste>'), 'broker escaped');
    // Monitor gone from Experts first, then the robot that stopped sending 5 hours ago.
    assert.ok(r.nota.startsWith(AVISO_MONITOR), r.nota);
    assert.ok(r.nota.includes('monitorada.<br><b>O monitor parou de enviar dados há 5 horas</b>' +
                              ' (último registro: 10/03/2024 04:00).'), r.nota);
    assert.equal(r.nota.includes('Você não operou nesta janela.'), c.manual + c.robo === 0, `dias ${c.dias}`);
    assert.deepEqual(r.ativos, c.manual + c.robo ? ['EURUSD'] : []);
  }
});

test('modo robô, monitor presente e janela sem operações', () => {
  escrever(path.join(mt5, 'MQL5/Experts/CadrixMonitor.ex5'), 'ex5');
  const r = rodar('analisar_pasta', { pasta: mt5, filtro: 'robos', dias: 30 });
  assert.equal(r.filtro_usado, 'robos');
  assert.deepEqual(r.ativos, []);
  assert.ok(!r.nota.includes(AVISO_MONITOR));
  assert.ok(r.html.includes('Scalper EUR'), 'robot named after its comment');
  assert.ok(r.html.includes('Robô -5') || r.html.includes('Grade'), 'second robot present');

  const vazio = rodar('analisar_pasta', { pasta: mt5, filtro: 'robos', dias: 7, de: '2024-02-01',
                                          ate: '2024-02-10' });
  assert.ok(vazio.nota.endsWith('Sem operações por robô identificadas nesta conta.'), vazio.nota);

  // A window with nothing traded offers the same length ending on the last operation.
  const sem = rodar('analisar_arquivo', { caminho: path.join(raiz, 'antigas.CSV'), filtro: 'conta',
                                          dias: 7 });
  assert.equal(sem.ok, true);
  assert.ok(sem.nota.includes('<b>Você não operou nesta janela.</b> A última operação foi em ' +
    '15/01/2024. <button type="button" class="bt bt-ate-ultima" data-de="2024-01-09" ' +
    'data-ate="2024-01-15">Ver o mesmo período desde a última operação</button>'), sem.nota);
  assert.equal(sem.tem_magic, true);
});

test('conta do cTrader nunca recebe o aviso do monitor apagado', () => {
  const ct = path.join(raiz, 'ctrader');
  escrever(path.join(ct, 'posicoes.csv'), POSICOES);
  escrever(path.join(ct, 'conta.csv'), CONTA.replace('campo;valor', 'campo;valor\r\nplataforma;ctrader'));
  const r = rodar('analisar_pasta', { pasta: ct, filtro: 'conta', dias: 0 });
  assert.equal(r.ok, true);
  assert.ok(!r.nota.includes(AVISO_MONITOR));
});

test('relatórios do terminal e arquivo de posições escolhidos', () => {
  // The reports were made on 10/05/2024: the clock is past that day, or their operations would
  // be dated after today.
  for (const [nome, conta, manual] of [['relatorio_pt.html', '51234567', 5],
                                       ['relatorio_en.html', '7712345', 4]]) {
    const r = rodarComando(raiz, '2024-05-11 12:00:00', 'analisar_arquivo',
                           { caminho: path.join(DADOS, 'relatorio', nome), filtro: 'conta', dias: 0 });
    assert.equal(r.ok, true, nome);
    assert.equal(r.conta, conta);
    assert.equal(r.n_manual, manual);
    assert.equal(r.n_robo, 0);
    assert.equal(r.tem_magic, false);
    assert.equal(r.nota, '');
    assert.ok(r.html.startsWith('<div class="topo">'));
  }
  // Without an account number the header names the file: a chosen positions file, a terminal
  // report whose account row is missing.
  const posicoes = path.join(raiz, 'minhas posições.csv');
  escrever(posicoes, [CABECALHO, LINHAS[2], LINHAS[3]].join('\n'));
  const semConta = path.join(raiz, 'sem conta.html');
  escrever(semConta, fs.readFileSync(path.join(DADOS, 'relatorio', 'relatorio_en.html'), 'utf8')
    .split('\n').filter((l) => !l.includes('>Account:<')).join('\n'));
  for (const [caminho, cabeca] of [[posicoes, 'arquivo minhas posições.csv · MetaTrader 5 · '],
                                   [semConta, 'arquivo sem conta.html · example markets ltd · ']]) {
    const r = rodar('analisar_arquivo', { caminho, filtro: 'conta', dias: 0 });
    assert.equal(r.ok, true, caminho);
    assert.equal(r.conta, '');
    assert.ok(r.html.includes(`<div class="meta">${cabeca}`), r.html.slice(0, 600));
  }
});

test('frases de falha', () => {
  const semDados = path.join(raiz, 'sem-dados');
  escrever(path.join(semDados, 'MQL5/Files/CadrixMonitor/conta.csv'), CONTA);
  // A monitor that has not seen a closed operation: no file is to blame, and whether it works is
  // told by its positions file's age, as the platform's card tells it (less than 121 seconds).
  // The fixed clock moves the files' times with it: their ages count from the real clock.
  const semOperacao = path.join(raiz, 'sem-operacao');
  const parado = path.join(raiz, 'parado-sem-operacao');
  const agora = Date.now() / 1000;
  for (const [pasta, idade] of [[semOperacao, 30], [parado, 600]]) {
    const posicoes = path.join(pasta, 'MQL5/Files/CadrixMonitor/posicoes.csv');
    escrever(posicoes, CABECALHO + '\r\n');
    escrever(path.join(pasta, 'MQL5/Files/CadrixMonitor/conta.csv'), CONTA);
    fs.utimesSync(posicoes, agora - idade, agora - idade);
  }
  escrever(path.join(raiz, 'so-cabecalho.csv'), CABECALHO + '\n');
  // What a crash leaves of the positions file: the file is to blame, not the monitor.
  const danificada = path.join(raiz, 'danificada');
  escrever(path.join(danificada, 'MQL5/Files/CadrixMonitor/posicoes.csv'), '\0'.repeat(4096));
  escrever(path.join(danificada, 'MQL5/Files/CadrixMonitor/conta.csv'), CONTA);
  fs.utimesSync(path.join(danificada, 'MQL5/Files/CadrixMonitor/posicoes.csv'), agora - 600, agora - 600);
  escrever(path.join(raiz, 'so-nuls.csv'), '\0'.repeat(4096));
  const casos = [
    [rodar('analisar_pasta', { pasta: semDados, filtro: 'conta', dias: 7 }),
     'ainda não recebi dados desta conta'],
    [rodar('analisar_pasta', { pasta: semOperacao, filtro: 'conta', dias: 7 }),
     'O monitor desta conta está funcionando. A página da conta se preenche quando a primeira ' +
     'operação for fechada.'],
    [rodar('analisar_pasta', { pasta: parado, filtro: 'conta', dias: 7 }),
     'O monitor desta conta está parado e ainda não registrou nenhuma operação fechada. Confira se ' +
     'a plataforma desta conta está aberta e com o CadrixMonitor num gráfico que recebe preço; a ' +
     'página da conta se preenche quando a primeira operação for fechada.'],
    [rodar('analisar_pasta', { pasta: danificada, filtro: 'conta', dias: 7 }),
     'O arquivo de operações do monitor desta conta está danificado: ele tem bytes nulos, como os ' +
     'que uma queda de energia deixa, e nenhuma operação dele pôde ser lida. O CadrixMonitor grava ' +
     'esse arquivo de novo, inteiro, enquanto estiver num gráfico: confira se a plataforma desta ' +
     'conta está aberta e com o CadrixMonitor num gráfico que recebe preço.'],
    [rodar('analisar_arquivo', { caminho: path.join(raiz, 'so-cabecalho.csv'), filtro: 'conta', dias: 7 }),
     'não encontrei operações neste arquivo'],
    [rodar('analisar_arquivo', { caminho: path.join(raiz, 'so-nuls.csv'), filtro: 'conta', dias: 7 }),
     'não encontrei operações neste arquivo: ele está danificado (tem bytes nulos, como os que uma ' +
     'queda de energia deixa) e nenhuma linha dele pôde ser lida'],
    [rodar('analisar_arquivo', { caminho: path.join(raiz, 'nao-existe.html'), filtro: 'conta', dias: 7 }),
     'não consegui abrir o arquivo: ele não está mais nesse lugar (foi movido, renomeado ou apagado)'],
    [rodar('analisar_arquivo', { caminho: path.join(raiz, 'vazio.html'), filtro: 'conta', dias: 7 }),
     'não encontrei operações neste arquivo'],
  ];
  for (const [r, erro] of casos) {
    assert.deepEqual(Object.keys(r), CHAVES);
    assert.equal(r.ok, false);
    assert.equal(r.erro, erro);
    assert.equal(r.html, '');
    assert.ok(!r.nota.includes(AVISO_MONITOR));
  }
});


// The failure sentence of a command that refuses (the export), as the page receives it.
function recusa(comando, argumentos) {
  try {
    rodar(comando, argumentos);
  } catch (e) {
    return JSON.parse(e.stdout);
  }
  return assert.fail(`${comando} não recusou`);
}

test('arquivo escolhido que sumiu, uma pasta ou um dispositivo: o motivo em português ao abrir, na página do ativo e no relatório', () => {
  fs.mkdirSync(path.join(raiz, 'uma-pasta.csv'), { recursive: true });
  const casos = [
    [path.join(raiz, 'movido.csv'), 'ele não está mais nesse lugar (foi movido, renomeado ou apagado)'],
    [path.join(raiz, 'uma-pasta.csv'), 'isso é uma pasta, não um arquivo'],
    ['/dev/null', 'isso não é um arquivo comum, e sim um dispositivo ou outra entrada especial do sistema'],
  ];
  for (const [caminho, motivo] of casos) {
    const frase = 'não consegui abrir o arquivo: ' + motivo;
    assert.equal(rodar('analisar_arquivo', { caminho, filtro: 'conta', dias: 7 }).erro, frase, caminho);
    assert.deepEqual(rodar('analisar_ativo', { tipo: 'arquivo', valor: caminho, ativo: 'EURUSD', de: '2024-03-01',
                                               ate: '2024-03-31' }), { ok: false, erro: frase, html: '', n: 0 });
    assert.equal(recusa('exportar_relatorio', { tipo: 'arquivo', valor: caminho, filtro: 'conta', dias: 7,
                                                carimbo: '20240310-1200' }), frase, caminho);
  }
});
