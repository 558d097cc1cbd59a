// The connect screen's platform list: rows, flags and their order.
  // ==== screens beyond the frame: connect, search, comparison, side panel, about, lists, journal ====

  var PAGINA_NOVIDADES = 'https://conteudo.example.com/cadrix-vuro/novidades/';

  // ---- connect screen: the platform list
  var ultimaListaJson = null;
  var ordemMt5 = [];
  var estadoAnterior = new Map();
  var recemLigados = new Set();
  var paineisAbertos = new Set();
  var verRemovidos = false;
  // Platforms the user just accepted from the search, or that the new-platform notice names:
  // never folded among the idle ones, with their actions open, for the rest of the run.
  var semDobrar = new Set();
  function mostraAberta(pasta) {
    semDobrar.add(pasta);
    paineisAbertos.add(pasta);
  }

  function ehCtrader(m) { return m.plataforma === 'ctrader'; }
  function nomePlat(m) { return ehCtrader(m) ? 'cTrader' : 'MetaTrader'; }
  function esteItem(m) { return ehCtrader(m) ? 'esta conta cTrader' : 'este MetaTrader'; }
  function marca(sim) { return sim ? '✓' : '<b class="x-nao">×</b>'; }
  function idCurto(conta) {
    var t = Array.from(String(conta == null ? '' : conta).trim());
    if (!t.length) return '—';
    return t.length <= 5 ? t.join('') : '…' + t.slice(-4).join('');
  }
  function contaDaLinha(m) { return m.conta ? 'conta ' + m.conta : 'conta não identificada'; }
  // The terminal went on to another account than the one whose data the row and its page show.
  function outraContaNoTerminal(m) {
    return m.conta_no_terminal ? nomePlat(m) + ' agora na conta ' + m.conta_no_terminal : '';
  }
  function porQueOutraConta(m, contaDosDados) {
    return 'Os dados são da conta ' + (contaDosDados || m.conta) + ', os últimos que o monitor gravou. A conta ' + m.conta_no_terminal +
      ' aparece aqui quando o monitor gravar os dados dela (com o CadrixMonitor num gráfico dessa conta).';
  }

  // Every listing says which of the user's lists the program could not read: said above the
  // list for as long as that lasts, since nothing in such a list changes meanwhile.
  var avisoDasListas = '';
  ponte.listen('listas-nao-lidas', function (e) {
    var frases = e && Array.isArray(e.payload) ? e.payload : [];
    var html = frases.length ? frases.map(erroEmSpan).join(' ') + ' <b>Até ' +
      (frases.length === 1 ? 'essa lista poder ser lida, nada muda nela.' : 'essas listas poderem ser lidas, nada muda nelas.') + '</b>' : '';
    if (html === avisoDasListas) return;
    avisoDasListas = html;
    var el = $('#aviso-listas');
    el.innerHTML = html;
    el.classList.toggle('oculto', !html);
  });

  function desenhaMt5(lista, forcar) {
    if (editandoNome && !forcar) return;
    if (forcar) editandoNome = false;
    var texto = JSON.stringify(lista);
    if (!forcar && texto === ultimaListaJson) return;
    ultimaListaJson = texto;
    instalacoes = Array.isArray(lista) ? lista : [];
    var caixa = $('#lista-mt5');
    caixa.innerHTML = '';
    $('#removidos').classList.add('oculto');
    var n = instalacoes.length;
    $('#p1txt').textContent = n === 1 ? 'Encontrei 1 instalação.' : n > 1 ? 'Encontrei ' + n + ' instalações.' :
      'Não encontrei nenhuma plataforma nos lugares de sempre.';
    $('#p1').classList.toggle('feito', n > 0);
    var novas = plataformasNovas(instalacoes);
    novas.forEach(function (m) { mostraAberta(m.pasta_dados); });

    // Rows keep the place where they were first seen; newcomers go to the end.
    instalacoes.forEach(function (m) {
      var p = m.pasta_dados;
      if (ordemMt5.indexOf(p) < 0) ordemMt5.push(p);
      if (estadoAnterior.get(p) === false && m.conectado) recemLigados.add(p);
      estadoAnterior.set(p, !!m.conectado);
    });
    var posicao = new Map();
    ordemMt5.forEach(function (p, i) { posicao.set(p, i); });
    var ordenada = instalacoes.slice().sort(function (a, b) { return posicao.get(a.pasta_dados) - posicao.get(b.pasta_dados); });

    var todosVisiveis = caixa.getAttribute('data-todos') === '1';
    var ativas = ordenada.filter(function (m) {
      return m.conectado || m.ea_instalado || Number(m.dias_sem_uso) <= 90 || semDobrar.has(m.pasta_dados);
    });
    var mostradas = todosVisiveis ? ordenada : ativas;
    if (mostradas.length) {
      var legenda = document.createElement('div');
      legenda.className = 'mt5-legenda';
      legenda.innerHTML = '<span>ID conta</span><span>Plataforma</span><span class="leg-flags">estado do monitor</span>';
      caixa.appendChild(legenda);
    }
    mostradas.forEach(function (m) { caixa.appendChild(linhaMt5(m)); });
    var dobradas = ordenada.length - ativas.length;
    if (dobradas > 0 && !todosVisiveis) {
      var mais = document.createElement('button');
      mais.className = 'bt bt-mais-mt5';
      mais.textContent = 'Mostrar mais ' + dobradas + (dobradas === 1 ? ' que está parado' : ' que estão parados');
      mais.addEventListener('click', function () {
        caixa.setAttribute('data-todos', '1');
        desenhaMt5(instalacoes, true);
      });
      caixa.appendChild(mais);
    }
    if (pendentes.length || buscando || achadosAbertos) desenhaPendentes(caixa);
    avisoDePlataformaNova(instalacoes, novas);
  }

  function flag(classe, texto, titulo, novo) {
    return '<span class="flag ' + classe + (novo ? ' novo' : '') + '" title="' + esc(titulo) + '">' + texto + '</span>';
  }
  function flagsDe(m) {
    var novo = recemLigados.has(m.pasta_dados);
    var ehVelho = m.conectado && velho(m);
    var html = m.ea_instalado ? flag('sim', '✓ monitor', 'monitor instalado', novo) :
      flag('nao', marca(false) + ' monitor', 'monitor ainda não instalado', novo);
    // Not installed: the monitor's flag says it, and there is no version to speak of. Installed
    // but silent: its version is known only from what it writes, and again so once damage took it
    // from its account file.
    if (m.ea_instalado && !m.conectado) html += flag('nao', '? versão', 'a versão do monitor aparece quando ele enviar os primeiros dados', novo);
    else if (m.ea_instalado && m.ea_versao_danificada) html += flag('nao', '? versão', 'o arquivo da conta que o monitor grava está danificado: a versão aparece quando ele gravar esse arquivo de novo', novo);
    else if (m.ea_instalado && ehVelho) html += flag('meio', '! atualização necessária', 'há uma versão mais nova do monitor', novo);
    else if (m.ea_instalado) html += flag('sim', '✓ atualizado', 'monitor na versão atual', novo);
    if (!m.ea_instalado && m.recebendo) {
      html += flag('meio', '⚠ apagado · envia até reiniciar', 'o monitor foi apagado da pasta, mas continua rodando no gráfico — vai parar quando o MetaTrader for reiniciado', novo);
    } else if (m.recebendo) html += flag('sim', '✓ recebendo', 'recebendo dados agora', novo);
    else if (m.conectado) {
      html += flag('meio', '‖ parado', m.sem_operacoes ? 'o monitor está parado e ainda não registrou nenhuma operação fechada desta conta' :
        'já recebi dados desta conta, mas o monitor está parado', novo);
    } else html += flag('nao', marca(false) + ' conta', 'ainda não recebi dados desta conta', novo);
    return html;
  }

  function linhaMt5(m) {
    var p = m.pasta_dados;
    var aberto = paineisAbertos.has(p);
    var item = document.createElement('div');
    item.className = 'mt5-item';
    item.setAttribute('data-pasta', p);
    item.innerHTML = '<div class="id-caixa" title="' + esc(m.conta ? 'conta ' + m.conta : 'conta não identificada') + '">' +
      esc(idCurto(m.conta)) + '</div><div class="mt5-linha"><div class="mt5-cab" role="button" tabindex="0">' +
      '<span class="mais-mt5">' + (aberto ? '−' : '+') + '</span><div class="mt5-nome"><div class="nome-grupo">' +
      '<b class="nome-mt5">' + esc(m.nome) + '</b><button class="lapis" title="' + esc('Dar um nome a ' + esteItem(m)) +
      '" aria-label="' + esc('Dar um nome a ' + esteItem(m)) + '">✎</button></div>' +
      '<small>' + esc(nomePlat(m) + ' · ' + contaDaLinha(m)) +
      (m.aberto ? ' · <span class="acento">' + (ehCtrader(m) ? 'gravando agora' : 'aberto agora') + '</span>' : '') +
      (m.conta_no_terminal ? '<span class="outra-conta" title="' + esc(porQueOutraConta(m)) + '">' +
        esc(outraContaNoTerminal(m)) + '</span>' : '') +
      '</small></div><div class="flags">' + flagsDe(m) + '</div></div>' +
      '<div class="mt5-acoes' + (aberto ? '' : ' oculto') + '"></div></div>';
    var cab = item.querySelector('.mt5-cab');
    var painel = item.querySelector('.mt5-acoes');
    function alterna() {
      if (item.querySelector('.editor-nome')) return;
      var abrir = painel.classList.contains('oculto');
      painel.classList.toggle('oculto', !abrir);
      item.querySelector('.mais-mt5').textContent = abrir ? '−' : '+';
      if (abrir) paineisAbertos.add(p); else paineisAbertos.delete(p);
    }
    cab.addEventListener('click', alterna);
    cab.addEventListener('keydown', function (e) {
      if (e.target !== cab || (e.key !== 'Enter' && e.key !== ' ')) return;
      e.preventDefault();
      alterna();
    });
    item.querySelector('.lapis').addEventListener('click', function (e) { e.stopPropagation(); editaNome(item, m); });
    acoesMt5(m, item, painel);
    return item;
  }
