// Switching screens, the top bar's buttons and the home screen's account cards.

  // ---- screens
  function mostrar(qual) {
    if (qual !== 'painel') guardaRolagem();
    if (qual !== 'conectar') {
      saiDaConexao();
    }
    var entrando = $('#tela-' + qual);
    entrando = entrando && entrando.classList.contains('oculto');
    TELAS.forEach(function (nome) {
      var el = $('#tela-' + nome);
      if (el) el.classList.toggle('oculto', nome !== qual);
    });
    // The screens share one scroller: a screen entered from a scrolled page opens at its top
    // (an account page puts back its own scroll right after).
    if (entrando) $('#corpo').scrollTop = 0;
    $('#bt-inicio').classList.toggle('oculto', qual === 'inicio');
    $('#bt-pesquisa').classList.toggle('oculto', !(daAtiva() && qual !== 'inicio'));
    pintaAbaAtiva();
  }

  function irParaInicio() { mostrar('inicio'); atualizarMt5(); }
  $('#bt-logo').addEventListener('click', irParaInicio);
  $('#bt-inicio').addEventListener('click', irParaInicio);
  $('#bt-inicio').addEventListener('mousedown', function (e) { if (e.button === 1) e.preventDefault(); });
  $('#bt-inicio').addEventListener('auxclick', function (e) { if (e.button === 1) { e.preventDefault(); abaDeContas(); } });
  $('#bt-conectar').addEventListener('click', function () { mostrar('conectar'); atualizarMt5(); });
  $('#bt-sobre').addEventListener('click', function () {
    mostrar('sobre');
    inv('versao_do_app').then(function (v) {
      $('#sobre-versao').textContent = v + (CANAL === 'loja' ? ' (Microsoft Store)' : '');
    }, function () { $('#sobre-versao').textContent = '—'; });
  });

  // ---- home screen
  // A version that damage took from the account file is not known: no old monitor to update.
  function velho(m) { return !m.ea_versao_danificada && Number(m.ea_versao) < Number(m.ea_versao_app); }
  function estadoDoMonitor(m, ehVelho) {
    if (!m.ea_instalado && m.recebendo) return 'monitor apagado · ainda envia até reiniciar o MetaTrader';
    if (!m.ea_instalado) return 'monitor removido · sem dados novos';
    if (ehVelho) return 'monitor desatualizado';
    if (m.recebendo && m.sem_operacoes) return 'monitor funcionando · a conta aparece na primeira operação fechada';
    if (m.recebendo) return 'recebendo dados';
    return 'monitor parado';
  }
  function periodoDoInicio() { return parseInt($('#periodo-inicio').value, 10) || 0; }

  function desenhaMiniaturas(lista) {
    var grade = $('#contas-mini');
    grade.innerHTML = '';
    var algum = false;
    (lista || []).forEach(function (m) {
      if (!m.conectado) return;
      algum = true;
      var ehVelho = velho(m);
      var alerta = ehVelho || !m.recebendo || !m.ea_instalado;
      var fonte = { tipo: 'pasta', valor: m.pasta_dados };
      var meta = { nome: m.nome, conta: m.conta };
      var abrindo = ocupada(idDaFonte(fonte));
      var card = document.createElement('button');
      card.className = 'mini' + (abrindo ? ' ocupado' : '');
      card.title = 'Abrir esta conta · clique do meio abre sem sair desta tela';
      if (abrindo) card.setAttribute('aria-busy', 'true');
      card.innerHTML = '<b>' + esc(m.nome) + '</b><span class="conta-mini">conta ' + esc(m.conta || '—') +
        '</span><span class="estado-mini"><span class="ponto' + (alerta ? ' alerta' : '') + '"></span>' +
        esc(estadoDoMonitor(m, ehVelho) + (m.aberto ? ' · aberto agora' : '')) + '</span>' +
        (m.conta_no_terminal ? '<span class="outra-conta" title="' + esc(porQueOutraConta(m)) + '">' +
          esc(outraContaNoTerminal(m)) + '</span>' : '') +
        (abrindo ? '<span class="trabalhando">Abrindo a conta…</span>' : '');
      // A second click while the account is being read changes nothing.
      card.addEventListener('click', function () {
        if (!ocupada(idDaFonte(fonte))) analisar(fonte, meta, false, periodoDoInicio());
      });
      card.addEventListener('mousedown', function (e) { if (e.button === 1) e.preventDefault(); });
      card.addEventListener('auxclick', function (e) {
        if (e.button !== 1) return;
        e.preventDefault();
        abrirCopia(fonte, meta, true, periodoDoInicio());
      });
      grade.appendChild(card);
    });
    var mais = document.createElement('button');
    mais.className = 'mini adicionar';
    mais.innerHTML = algum ? '+ Adicionar outra<br>plataforma' : '+ Adicionar a minha<br>plataforma';
    mais.addEventListener('click', function () { mostrar('conectar'); atualizarMt5(); });
    grade.appendChild(mais);
    $('#bv-vazio').innerHTML = algum ? '' : '<b>Ainda não há nenhuma conta conectada.</b><br>' +
      'Clique em <b>Adicionar a minha plataforma</b> — o programa procura sozinho o MetaTrader e o cTrader instalados e faz quase tudo por você. Leva cerca de um minuto.';
  }

  var ultimaLista = null;
  function atualizarMt5() {
    return inv('listar_mt5').then(function (lista) {
      desenhaMt5(lista, false);
      var texto = JSON.stringify(lista);
      if (texto === ultimaLista) return;
      ultimaLista = texto;
      instalacoes = Array.isArray(lista) ? lista : [];
      desenhaMiniaturas(instalacoes);
    });
  }
  function telaVisivel(nome) { return !$('#tela-' + nome).classList.contains('oculto'); }
  setInterval(function () {
    if (!buscando && !editandoNome && (telaVisivel('inicio') || telaVisivel('conectar'))) atualizarMt5();
  }, 6000);
