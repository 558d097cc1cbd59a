// The whole-computer search and the platforms it finds.

  // ---- connect screen: the whole-computer search and the found platforms
  function pararBusca() {
    if (buscando) buscaParada = true;
    inv('parar_busca').catch(ignora);
  }
  // Leaving the connect screen: the search serves only it.
  function saiDaConexao() {
    if (buscando) pararBusca();
    if (!pendentes.length && !achadosAbertos) return;
    fechaPendentes();
    achadosAbertos = false;
    if (!buscando) desenhaMt5(instalacoes, true);
  }
  function fechaPendentes() {
    pendentes = [];
    var caixa = $('#pend-caixa');
    if (caixa) caixa.innerHTML = '';
  }
  function desenhaPendentes(lista) {
    var bloco = document.createElement('div');
    bloco.className = 'pendentes';
    bloco.innerHTML = '<div id="pend-tit" class="pend-tit"><div id="pend-txt" class="pend-txt"></div>' +
      '<button class="bt bt-parar-aqui"></button></div><div id="pend-caixa" class="pend-caixa"></div>';
    lista.appendChild(bloco);
    var parar = bloco.querySelector('.bt-parar-aqui');
    parar.textContent = buscando ? 'Parar busca' : 'Fechar';
    parar.addEventListener('click', function () {
      if (buscando) { pararBusca(); return; }
      fechaPendentes();
      achadosAbertos = false;
      desenhaMt5(instalacoes, true);
    });
    pendentes.forEach(acrescentaPendente);
    atualizaTituloPendentes();
  }
  function empilha(achados) {
    if (!telaVisivel('conectar')) return;
    var conhecidas = new Set(instalacoes.map(function (m) { return m.pasta_dados; }));
    (Array.isArray(achados) ? achados : []).forEach(function (m) {
      if (!m || conhecidas.has(m.pasta_dados)) return;
      if (pendentes.some(function (x) { return x.pasta_dados === m.pasta_dados; })) return;
      pendentes.push(m);
      acrescentaPendente(m);
    });
    atualizaTituloPendentes();
  }
  function acrescentaPendente(m) {
    var caixa = $('#pend-caixa');
    if (!caixa) return;
    if (todos('.pend-linha', caixa).some(function (l) { return l.getAttribute('data-pasta') === m.pasta_dados; })) return;
    var linha = document.createElement('div');
    linha.className = 'pend-linha' + (m.removido_antes ? ' pend-removido' : '') + (m.removido_antes && !verRemovidos ? ' oculto' : '');
    linha.setAttribute('data-pasta', m.pasta_dados);
    linha.innerHTML = '<div class="pend-info"><b>' + esc(m.nome) + '</b>' +
      (m.aberto ? ' <span class="ponto-vivo" title="' + (ehCtrader(m) ? 'robô gravando agora' : 'MetaTrader aberto agora') + '">●</span>' : '') +
      (m.conta ? esc(' · conta ' + m.conta) : '') + (m.removido_antes ? ' <span class="tag-removido">removido antes</span>' : '') +
      '<small>' + esc(m.origem || m.pasta_dados) + '</small></div>' +
      '<button class="bt bt-aceita" title="' + esc('Acompanhar ' + esteItem(m)) + '" aria-label="' +
      esc('Acompanhar ' + esteItem(m)) + '">✓</button>' +
      '<button class="bt bt-recusa" title="Não acompanhar — não perguntar de novo" ' +
      'aria-label="Não acompanhar — não perguntar de novo">✗</button>';
    function decide(comando) {
      if (comando === 'aceitar_mt5') mostraAberta(m.pasta_dados);
      pendentes = pendentes.filter(function (x) { return x.pasta_dados !== m.pasta_dados; });
      linha.remove();
      atualizaTituloPendentes();
      inv(comando, { pasta: m.pasta_dados }).catch(function (erro) {
        // Not kept: the program says why, and the find waits for a decision again.
        avisa(erroEmSpan(erro));
        if (pendentes.some(function (x) { return x.pasta_dados === m.pasta_dados; })) return;
        pendentes.push(m);
        acrescentaPendente(m);
        atualizaTituloPendentes();
      }).then(function () { return atualizarMt5(); });
    }
    linha.querySelector('.bt-aceita').addEventListener('click', function () { decide('aceitar_mt5'); });
    linha.querySelector('.bt-recusa').addEventListener('click', function () { decide('recusar_mt5'); });
    caixa.appendChild(linha);
  }
  function atualizaTituloPendentes() {
    var txt = $('#pend-txt');
    if (!txt) return;
    var novos = pendentes.filter(function (m) { return !m.removido_antes; }).length;
    var velhos = pendentes.length - novos;
    // A search stopped before its end says so: what it did not reach may still hold platforms.
    var parada = !buscando && buscaParada;
    var titulo = novos === 0 ? (buscando ? 'Procurando plataformas no computador…' :
      parada ? 'Busca parada antes do fim: nenhuma plataforma nova até ali.' : 'Nenhuma plataforma nova encontrada.') :
      (parada ? 'Busca parada antes do fim: ' : '') +
      (novos === 1 ? '1 plataforma encontrada — quer acompanhar?' : novos + ' plataformas encontradas — quais você quer acompanhar?');
    txt.innerHTML = '<b>' + esc(titulo) + '</b><small>o que você não marcar com ✓ não será acompanhado</small>';
    var bt = $('#bt-ver-removidos');
    if (velhos > 0) {
      if (!bt) {
        bt = botao('bt', '');
        bt.id = 'bt-ver-removidos';
        bt.addEventListener('click', function () {
          verRemovidos = !verRemovidos;
          todos('.pend-removido').forEach(function (l) { l.classList.toggle('oculto', !verRemovidos); });
          atualizaTituloPendentes();
        });
        var tit = $('#pend-tit');
        tit.insertBefore(bt, tit.querySelector('.bt-parar-aqui'));
      }
      bt.textContent = (verRemovidos ? 'Ocultar removidos (' : 'Ver removidos (') + velhos + ')';
    } else if (bt) {
      bt.remove();
    }
  }
  function fimDaBusca(ouvinte) {
    ouvinte.then(function (parar) { if (typeof parar === 'function') parar(); }).catch(ignora);
    buscando = false;
    if (!telaVisivel('conectar')) {
      pendentes = [];
      achadosAbertos = false;
    }
    $('#girando').classList.add('oculto');
    $('#bt-parar').classList.add('oculto');
    $('#bt-buscar').disabled = false;
    desenhaMt5(instalacoes, true);
  }
  $('#bt-buscar').addEventListener('click', function () {
    // A failure an earlier step reported (a cTrader not found, a choice not kept) is no news
    // about the search that starts; guidance stays.
    if ($('#aviso-ea .erro')) $('#aviso-ea').classList.add('oculto');
    $('#girando').classList.remove('oculto');
    $('#bt-parar').classList.remove('oculto');
    $('#bt-buscar').disabled = true;
    buscando = true;
    buscaParada = false;
    achadosAbertos = true;
    desenhaMt5(instalacoes, true);
    fechaPendentes();
    atualizaTituloPendentes();
    var ouvinte = Promise.resolve().then(function () {
      return ponte.listen('mt5-achado', function (e) { empilha([e && e.payload]); });
    }).catch(function () { return null; });
    ouvinte.then(function () {
      return inv('procurar_no_lugar_de_sempre').then(empilha, ignora);
    }).then(function () {
      // Stopped during the quick pass: the wide one is not started at all.
      if (buscaParada) return [];
      return inv('buscar_mt5_amplo');
    }).then(function (achados) {
      // Everything the walk found, also what the page was not told one by one.
      empilha(achados);
      fimDaBusca(ouvinte);
    }, function (erro) {
      fimDaBusca(ouvinte);
      throw erro;
    });
  });
  $('#bt-parar').addEventListener('click', pararBusca);
