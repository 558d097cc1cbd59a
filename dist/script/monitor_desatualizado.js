// Strips inside an account from its platform row: an outdated monitor's update and the wait for
// the new one; a terminal gone on to another account.

  // ---- an outdated monitor, offered an update from inside its account
  function quemDe(m) { return m.nome + (m.conta ? ' (conta ' + m.conta + ')' : ''); }
  function passoAPasso(m, atualizando) {
    if (ehCtrader(m)) return passoAPassoCtrader(atualizando, quemDe(m));
    var instalar = '<li>No menu <b>Exibir → Navegador</b>, abra o painel lateral.</li>' +
      '<li>Nele, em <b>Consultores Expert → botão direito → Atualizar</b>.</li>' +
      '<li>Arraste o <b>CadrixMonitor</b> para um gráfico aberto.</li>';
    var html = '<b>Monitor ' + (atualizando ? 'atualizado' : 'instalado') + ' em ' + esc(quemDe(m)) + '.</b>';
    if (atualizando) {
      html += '<p><b>1º — Apague o monitor antigo, antes de qualquer coisa.</b> Botão direito em qualquer gráfico → ' +
        '<b>Lista de Expert Advisors</b> → selecione o <b>CadrixMonitor</b> e remova.</p>' +
        '<p><b>2º — Só agora coloque o novo.</b></p><ol>' + instalar + '</ol>';
    } else {
      html += '<p>Agora, no MetaTrader:</p><ol>' + instalar + '</ol>';
    }
    return html + '<p class="fraco">Esta lista muda sozinha para <b>✓ recebendo</b> quando ele começar a mandar dados.</p>';
  }
  function instalacaoDe(pasta) {
    for (var i = 0; i < instalacoes.length; i++) if (instalacoes[i].pasta_dados === pasta) return instalacoes[i];
    return null;
  }
  function barraDeAtualizacao(a) {
    if (!a.fonte || a.fonte.tipo !== 'pasta') return;
    var m = instalacaoDe(a.fonte.valor);
    if (!m || !m.ea_instalado || !velho(m)) return;
    var faixa = document.createElement('div');
    faixa.className = 'faixa-att';
    faixa.innerHTML = '<div>Esta conta está com uma <b>versão antiga</b> do CadrixMonitor (v' + esc(m.ea_versao) +
      ' — a atual é a v' + esc(m.ea_versao_app) + '). Os números aqui continuam corretos; a versão nova traz medidas novas.</div>' +
      '<button class="bt primario">Atualizar CADRIX</button>';
    var pagina = a.no || $('#tela-painel');
    pagina.insertBefore(faixa, pagina.firstChild);
    var bt = faixa.querySelector('button');
    // A strip built again while its update runs (the account read again) waits for that one.
    function acompanha(instalacao) {
      botaoTrabalhando(bt, 'Atualizando…');
      var inicio = Date.now();
      instalacao.then(function (resposta) {
        // Guidance: the source waits to be compiled there; the wait still sees the new one start.
        if (ehOrientacao(resposta)) {
          faixa.innerHTML = '<div>' + esc(comMaiuscula(resposta)) + '</div>';
        } else {
          faixa.classList.add('feito');
          faixa.innerHTML = passoAPasso(m, true);
        }
        esperaRoboAtualizar(faixa, m.pasta_dados, inicio);
      }, function (erro) { faixa.innerHTML = erroEmSpan(erro); });
    }
    if (instalandoEm.has(m.pasta_dados)) acompanha(instalandoEm.get(m.pasta_dados));
    bt.addEventListener('click', function () {
      if (!instalandoEm.has(m.pasta_dados)) acompanha(instalarMonitor(m.pasta_dados));
    });
  }
  // The page shows the account the monitor last wrote; the terminal may be on another by now.
  function faixaDeOutraConta(a) {
    if (!a.fonte || a.fonte.tipo !== 'pasta') return;
    var m = instalacaoDe(a.fonte.valor);
    // The list may be older than the page: a page that already shows that account needs no strip.
    if (!m || !m.conta_no_terminal || m.conta_no_terminal === a.conta) return;
    var faixa = document.createElement('div');
    faixa.className = 'faixa-att outra-conta-faixa';
    faixa.innerHTML = '<div><b>O ' + esc(nomePlat(m)) + ' agora está na conta ' + esc(m.conta_no_terminal) + '.</b> ' +
      esc(porQueOutraConta(m, a.conta)) + '</div>';
    var pagina = a.no || $('#tela-painel');
    pagina.insertBefore(faixa, pagina.firstChild);
  }
  function esperaRoboAtualizar(faixa, pasta, inicio) {
    setTimeout(function () {
      if (!document.contains(faixa) || Date.now() - inicio > 5 * 60 * 1000) return;
      inv('listar_mt5').then(function (lista) {
        var m = null;
        (lista || []).forEach(function (x) { if (x.pasta_dados === pasta) m = x; });
        if (!m || !m.recebendo || Number(m.ea_versao) < Number(m.ea_versao_app)) {
          esperaRoboAtualizar(faixa, pasta, inicio);
          return;
        }
        var ok = document.createElement('div');
        ok.className = 'aviso-ok';
        ok.innerHTML = '<b>Monitor atualizado com sucesso.</b> Esta conta já está enviando dados pela versão v' + esc(m.ea_versao_app) + '.';
        faixa.appendChild(ok);
        setTimeout(function () { faixa.remove(); }, 6000);
      }, function () { esperaRoboAtualizar(faixa, pasta, inicio); });
    }, 3000);
  }
