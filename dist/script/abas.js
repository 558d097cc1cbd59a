// Accounts opened into tabs: analysis, the tab strip, dragging tabs, opening a report file.

  // ---- account tabs
  function idDaFonte(fonte) { return fonte.tipo + ':' + fonte.valor; }
  function abaPorId(id) {
    for (var i = 0; i < abas.length; i++) if (abas[i].id === id) return abas[i];
    return null;
  }
  function daAtiva() { return ativa === null ? null : abaPorId(ativa); }

  // The latest request of each tab: an answer that a newer request for the same tab replaced is
  // dropped, and what was clicked shows that it is working until its answer arrives.
  var pedidos = {};
  var seqPedido = 0;
  function ocupada(id) { return Object.prototype.hasOwnProperty.call(pedidos, id); }
  function pintaRelendo() {
    var tela = $('#tela-painel');
    var relendo = ativa !== null && ocupada(ativa);
    tela.classList.toggle('relendo', relendo);
    tela.setAttribute('aria-busy', relendo ? 'true' : 'false');
  }
  function pintaOcupacao() {
    desenhaAbas();
    desenhaMiniaturas(instalacoes);
    pintaRelendo();
  }

  // `origem`: the control that asked (it shows the work and takes no second click meanwhile).
  function analisar(fonte, meta, fundo, diasEscolhidos, idAlvo, origem) {
    var id = idAlvo || idDaFonte(fonte);
    var jah = abaPorId(id);
    if (!jah) {
      var mesma = idDaFonte(fonte);
      var copias = abas.filter(function (a) { return a.fonte && idDaFonte(a.fonte) === mesma; }).length;
      if (copias >= MAX_COPIAS) {
        recado('São no máximo ' + MAX_COPIAS + ' abas da mesma conta. Feche uma para abrir outra.');
        return Promise.resolve();
      }
    }
    var escolheu = typeof diasEscolhidos === 'number';
    var args = { filtro: jah && jah.filtro ? jah.filtro : 'conta' };
    if (escolheu) { args.dias = diasEscolhidos; args.de = ''; args.ate = ''; }
    else if (jah) { args.dias = jah.dias; args.de = jah.de || ''; args.ate = jah.ate || ''; }
    else { args.dias = DIAS_PADRAO; args.de = ''; args.ate = ''; }
    var comando;
    if (fonte.tipo === 'pasta') { comando = 'analisar_pasta'; args.pasta = fonte.valor; }
    else { comando = 'analisar_arquivo'; args.caminho = fonte.valor; }
    var enviado = args.filtro;
    var meu = ++seqPedido;
    pedidos[id] = meu;
    if (origem) { origem.classList.add('ocupado'); origem.setAttribute('aria-busy', 'true'); }
    pintaOcupacao();
    function terminou() {
      if (pedidos[id] !== meu) return false;
      delete pedidos[id];
      if (origem) { origem.classList.remove('ocupado'); origem.removeAttribute('aria-busy'); }
      pintaOcupacao();
      return true;
    }
    return inv(comando, args).then(function (r) {
      if (!terminou()) return;
      if (!r || !r.ok) {
        var erro = r ? r.erro : '';
        recado(erro);
        // A monitor without a closed operation is working: nothing on the connect screen helps.
        if (semOperacaoFechada(fonte)) return;
        avisa(erroEmSpan(erro), false);
        if (!abaPorId(id)) {
          mostrar('conectar');
          $('#aviso-ea').scrollIntoView({ behavior: 'smooth', block: 'center' });
        }
        return;
      }
      // A tab closed while its re-read was on the way stays closed.
      if (jah && abas.indexOf(jah) < 0) return;
      var a = abaPorId(id);
      if (!a) {
        a = { id: id, fonte: fonte, dias: DIAS_PADRAO };
        abas.push(a);
      }
      if (escolheu) { a.dias = diasEscolhidos; a.de = ''; a.ate = ''; }
      a.nome = (meta && meta.nome) || r.corretora || 'Minha conta';
      // A monitor's tab names the account whose data it shows, also after the monitor moved on.
      a.conta = (fonte.tipo === 'pasta' && r.conta) || (meta && meta.conta) || r.conta || '';
      a.ativos = r.ativos || [];
      a.filtro = r.filtro_usado || enviado;
      a.nota = r.nota || '';
      a.html = r.html;
      // What this page was asked with: its days are asked the same way.
      a.consulta = { filtro: a.filtro, dias: args.dias, de: args.de, ate: args.ate };
      a.no = null;
      $('#aviso-ea').classList.add('oculto');
      if (fundo) { desenhaAbas(); return; }
      ativa = id;
      mostrarAtiva();
    }, function (erro) {
      if (terminou()) recado(String(erro));
    });
  }
  function semOperacaoFechada(fonte) {
    return fonte.tipo === 'pasta' && instalacoes.some(function (m) { return m.pasta_dados === fonte.valor && m.sem_operacoes; });
  }
  function reanalisar(a, origem) {
    return analisar(a.fonte, { nome: a.nome, conta: a.conta }, false, undefined, a.id, origem);
  }
  function abrirCopia(fonte, meta, fundo, dias) {
    copiaSeq += 1;
    return analisar(fonte, meta, fundo, dias, idDaFonte(fonte) + '#' + copiaSeq);
  }

  // A tab's page is built and wired once per answer and then kept: showing the tab again puts
  // the same elements back (open days, lists, drawer), with nothing parsed or wired again.
  function paginaDaAba(a) {
    if (a.no) return a.no;
    var no = document.createElement('div');
    no.className = 'pagina-da-aba';
    no.innerHTML = a.html || '';
    a.html = null;
    if (a.nota) {
      var caixa = document.createElement('div');
      caixa.className = 'aviso';
      caixa.innerHTML = a.nota;
      var nav = no.querySelector('.h2-nav');
      if (nav) nav.parentNode.insertBefore(caixa, nav);
      else no.insertBefore(caixa, no.firstChild);
    }
    a.no = no;
    a.ligada = false;
    return no;
  }

  function mostrarAtiva() {
    guardaRolagem();
    desenhaAbas();
    var a = daAtiva();
    if (!a) { mostrar('inicio'); return; }
    if (a.especial === 'contas') { mostrar('inicio'); atualizarMt5(); return; }
    var tela = $('#tela-painel');
    var no = paginaDaAba(a);
    if (tela.firstChild !== no || tela.childNodes.length !== 1) tela.replaceChildren(no);
    if (!a.ligada) {
      barraDeAtualizacao(a);
      faixaDeOutraConta(a);
    }
    pintaRelendo();
    if (a.modo === 'pesquisa') {
      mostrar('pesquisa');
      pintaPesquisa(a);
    } else {
      mostrar('painel');
      if (!a.ligada) {
        ligaControlesDoPainel(a);
        a.ligada = true;
      }
      $('#corpo').scrollTop = (a.diario && a.diario.scroll) || 0;
      contaNaTela = a.id;
    }
    pintaBotaoPesquisa();
  }

  var arrastada = null;
  // What the strip shows besides which tab is on: when only that changed (a tab clicked), the
  // strip is not built again.
  var faixaDesenhada = null;
  function desenhoDaFaixa() {
    return JSON.stringify(abas.map(function (a) {
      return [a.id, a.fonte ? idDaFonte(a.fonte) : '', a.nome, a.conta, !!a.especial, ocupada(a.id)];
    }));
  }
  // The tab that is on: the active one while its screen is shown (the home screen for the pinned
  // list, the account page or its search for an account), never on another screen.
  function abaNaTela(a) {
    if (a.id !== ativa) return false;
    return a.especial === 'contas' ? telaVisivel('inicio') : telaVisivel('painel') || telaVisivel('pesquisa');
  }
  // Marks the tab on screen and keeps the active one within the strip's visible part.
  function pintaAbaAtiva() {
    var faixa = $('#abas');
    var ativo = null;
    todos('.aba', faixa).forEach(function (el) {
      var a = abaPorId(el.getAttribute('data-id'));
      el.classList.toggle('on', !!a && abaNaTela(a));
      if (a && a.id === ativa) ativo = el;
    });
    pintaSetasDeAba();
    if (!ativo) return;
    var caixa = faixa.getBoundingClientRect();
    var r = ativo.getBoundingClientRect();
    if (r.left < caixa.left) faixa.scrollLeft -= caixa.left - r.left;
    else if (r.right > caixa.right) faixa.scrollLeft += r.right - caixa.right;
    pintaSetasDeAba();
  }
  // What sets a tab apart besides its name: the account, and for a chosen file its name (with as
  // many of its folders as it takes to tell apart tabs that would read the same).
  function detalhesDasAbas() {
    var partes = abas.map(function (a) {
      return a.fonte ? String(a.fonte.valor).split(/[\\/]/).filter(Boolean) : [];
    });
    var quantas = abas.map(function (a) { return a.fonte && a.fonte.tipo === 'arquivo' ? 1 : 0; });
    function detalhe(i) {
      var a = abas[i];
      var caminho = partes[i].slice(partes[i].length - quantas[i]).join('/');
      return [a.conta || '', caminho].filter(Boolean).join(' · ');
    }
    for (var volta = 0; volta < 64; volta++) {
      var grupos = {};
      abas.forEach(function (a, i) {
        if (!a.fonte) return;
        var k = a.nome + '\n' + detalhe(i);
        (grupos[k] = grupos[k] || []).push(i);
      });
      var mudou = false;
      Object.keys(grupos).forEach(function (k) {
        var g = grupos[k];
        var fontes = new Set(g.map(function (i) { return idDaFonte(abas[i].fonte); }));
        if (fontes.size < 2) return;
        g.forEach(function (i) { if (quantas[i] < partes[i].length) { quantas[i] += 1; mudou = true; } });
      });
      if (!mudou) break;
    }
    return abas.map(function (a, i) { return detalhe(i); });
  }
  function desenhaAbas() {
    var faixa = $('#abas');
    var desenho = desenhoDaFaixa();
    if (desenho === faixaDesenhada && faixa.children.length === abas.length) {
      pintaAbaAtiva();
      return;
    }
    faixaDesenhada = desenho;
    faixa.innerHTML = '';
    $('#abas-fora').classList.toggle('oculto', abas.length === 0);
    $('#corpo').classList.toggle('com-abas', abas.length > 0);
    var porFonte = {};
    abas.forEach(function (a) { if (a.fonte) { var k = idDaFonte(a.fonte); porFonte[k] = (porFonte[k] || 0) + 1; } });
    var vistas = {};
    var detalhes = detalhesDasAbas();
    abas.forEach(function (a, i) {
      var el = document.createElement('div');
      el.className = 'aba' + (ocupada(a.id) ? ' ocupada' : '');
      if (ocupada(a.id)) el.setAttribute('aria-busy', 'true');
      el.setAttribute('data-id', a.id);
      if (a.fonte && a.fonte.tipo === 'arquivo') el.title = a.fonte.valor;
      var html = '<b>' + esc(a.nome) + '</b>';
      if (detalhes[i]) html += '<small>' + esc(detalhes[i]) + '</small>';
      if (a.fonte) {
        var k = idDaFonte(a.fonte);
        vistas[k] = (vistas[k] || 0) + 1;
        if (porFonte[k] > 1) html += '<span class="num-aba">#' + vistas[k] + '</span>';
      }
      html += '<button class="fecha-aba" title="Fechar esta conta" aria-label="Fechar esta conta">×</button>';
      el.innerHTML = html;
      el.addEventListener('click', function () { ativa = a.id; mostrarAtiva(); });
      el.querySelector('.fecha-aba').addEventListener('click', function (e) { e.stopPropagation(); fecharAba(a.id); });
      if (!a.especial) ligaArrasto(el, a);
      faixa.appendChild(el);
    });
    pintaAbaAtiva();
  }

  // Which side of a target the pointer is on: right past the middle.
  function ladoDoAlvo(e, el) {
    var r = el.getBoundingClientRect();
    return e.clientX - r.left > r.width / 2 ? 'dir' : 'esq';
  }
  // The drag rule of the account tabs; the journal's page tabs use it with their own list.
  function ligaArrasto(el, a, opcoes) {
    var o = opcoes || { lista: abas, texto: 'aba-conta', irmaos: function () { return todos('.aba', $('#abas')); }, depois: desenhaAbas };
    function aceita() { return arrastada && arrastada !== a && o.lista.indexOf(arrastada) >= 0; }
    el.draggable = true;
    el.addEventListener('dragstart', function (e) {
      arrastada = a;
      e.dataTransfer.setData('text/plain', o.texto);
      e.dataTransfer.effectAllowed = 'move';
      el.classList.add('arrastando');
    });
    el.addEventListener('dragend', function () {
      arrastada = null;
      o.irmaos().forEach(function (x) { x.classList.remove('arrastando', 'solta-esq', 'solta-dir'); });
    });
    el.addEventListener('dragover', function (e) {
      if (!aceita()) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = 'move';
      var lado = ladoDoAlvo(e, el);
      el.classList.toggle('solta-dir', lado === 'dir');
      el.classList.toggle('solta-esq', lado === 'esq');
    });
    el.addEventListener('dragleave', function () { el.classList.remove('solta-esq', 'solta-dir'); });
    el.addEventListener('drop', function (e) {
      if (!aceita()) return;
      e.preventDefault();
      var lado = ladoDoAlvo(e, el);
      o.lista.splice(o.lista.indexOf(arrastada), 1);
      var alvo = o.lista.indexOf(a);
      o.lista.splice(lado === 'dir' ? alvo + 1 : alvo, 0, arrastada);
      arrastada = null;
      o.depois();
    });
  }

  function pintaSetasDeAba() {
    var faixa = $('#abas');
    var esq = $('#abas-esq');
    var dir = $('#abas-dir');
    var sobra = faixa.scrollWidth - faixa.clientWidth;
    if (sobra <= 1) { esq.classList.add('oculto'); dir.classList.add('oculto'); return; }
    esq.classList.remove('oculto');
    dir.classList.remove('oculto');
    esq.disabled = faixa.scrollLeft <= 0;
    dir.disabled = faixa.scrollLeft >= sobra - 1;
  }
  function rolaAbas(sentido) {
    var faixa = $('#abas');
    faixa.scrollBy({ left: sentido * Math.max(160, faixa.clientWidth * 0.7), behavior: 'smooth' });
    setTimeout(pintaSetasDeAba, 220);
  }
  $('#abas-esq').addEventListener('click', function () { rolaAbas(-1); });
  $('#abas-dir').addEventListener('click', function () { rolaAbas(1); });
  $('#abas').addEventListener('scroll', pintaSetasDeAba);
  window.addEventListener('resize', pintaAbaAtiva);

  function fecharAba(id) {
    var i = -1;
    for (var j = 0; j < abas.length; j++) if (abas[j].id === id) i = j;
    if (i < 0) return;
    abas[i].html = null;
    abas[i].no = null;
    delete pedidos[id];
    if (contaNaTela === id) contaNaTela = null;
    abas.splice(i, 1);
    if (ativa === id) ativa = abas.length ? abas[Math.min(i, abas.length - 1)].id : null;
    if (ativa === null) {
      desenhaAbas();
      mostrar('inicio');
      atualizarMt5();
    } else {
      mostrarAtiva();
    }
  }

  function abaDeContas() {
    if (!abaPorId(ID_CONTAS)) abas.unshift({ id: ID_CONTAS, especial: 'contas', nome: 'Minhas contas', conta: '' });
    ativa = ID_CONTAS;
    mostrarAtiva();
  }

  $('#bt-arquivo').addEventListener('click', function () {
    ponte.dialog.open({ multiple: false, filters: [{ name: 'Relatório do MetaTrader', extensions: ['html', 'htm', 'csv'] }] })
      .then(function (caminho) {
        if (Array.isArray(caminho)) caminho = caminho[0];
        if (!caminho) return;
        return analisar({ tipo: 'arquivo', valor: String(caminho) }, null, false);
      });
  });
