// Controls inside an account page: calendar, period, robot filter, period highlight.

  // ---- controls inside an account page; every element is optional
  function calendarioSegueOPeriodo(a) {
    diarioDe(a).mesVisto = a.de && a.ate ? String(a.ate).slice(0, 7) : null;
  }
  function ligaCalendario(a, tela) {
    var meses = todos('.mes', tela);
    if (!meses.length) return;
    var PASSO = 2;
    var d = diarioDe(a);
    var ultimo = Math.max(meses.length - PASSO, 0);
    var idx = ultimo;
    for (var i = 0; i < meses.length; i++) {
      if (d.mesVisto && meses[i].getAttribute('data-mes') === d.mesVisto) { idx = Math.min(i, ultimo); break; }
    }
    var ant = tela.querySelector('#mes-ant');
    var prox = tela.querySelector('#mes-prox');
    function pinta() {
      meses.forEach(function (m, j) { m.classList.toggle('oculto', j < idx || j >= idx + PASSO); });
      if (ant) ant.disabled = idx === 0;
      if (prox) prox.disabled = idx + PASSO >= meses.length;
      d.mesVisto = meses[idx].getAttribute('data-mes');
    }
    if (ant) ant.onclick = function () { idx = Math.max(idx - PASSO, 0); pinta(); };
    if (prox) prox.onclick = function () { idx = Math.min(idx + PASSO, ultimo); pinta(); };
    pinta();
  }
  // The select beside the account's name shows the period the page really covers: a custom range,
  // or a ready window it does not list ("Hoje"), is shown by an option of its own that the list
  // does not offer.
  function mostraPeriodoNoSeletor(sel, a, tela) {
    todos('option.periodo-da-aba', sel).forEach(function (o) { o.remove(); });
    var rotulo;
    if (a.de && a.ate) {
      rotulo = viraData(a.de) + ' a ' + viraData(a.ate);
    } else {
      var dias = typeof a.dias === 'number' ? a.dias : DIAS_PADRAO;
      if (todos('option', sel).some(function (o) { return o.value === String(dias); })) { sel.value = String(dias); return; }
      var pronto = todos('#periodo-pronto option', tela).filter(function (o) { return o.value === String(dias); })[0];
      rotulo = pronto ? pronto.textContent : 'Últimos ' + dias + ' dias';
    }
    var opcao = document.createElement('option');
    opcao.className = 'periodo-da-aba';
    opcao.value = '';
    opcao.hidden = true;
    opcao.textContent = rotulo;
    sel.insertBefore(opcao, sel.firstChild);
    sel.value = '';
  }
  function ligaPeriodo(a, tela) {
    todos('.sel-periodo-painel', tela).forEach(function (sel) {
      mostraPeriodoNoSeletor(sel, a, tela);
      sel.onchange = function () {
        a.dias = parseInt(sel.value, 10) || 0;
        a.de = '';
        a.ate = '';
        calendarioSegueOPeriodo(a);
        reanalisar(a, sel);
      };
    });
    var abre = tela.querySelector('#abre-periodo');
    if (!abre) return;
    var caixa = tela.querySelector('#caixa-periodo');
    var fundo = tela.querySelector('#fundo-periodo');
    var pronto = tela.querySelector('#periodo-pronto');
    var de = tela.querySelector('#periodo-de');
    var ate = tela.querySelector('#periodo-ate');
    var erro = tela.querySelector('#erro-periodo');
    var ok = tela.querySelector('#ok-periodo');
    var cancela = tela.querySelector('#cancela-periodo');
    function escondeErro() { if (erro) erro.hidden = true; }
    var abriu = null;
    function fecha() {
      var aberta = caixa && !caixa.classList.contains('oculto');
      if (caixa) caixa.classList.add('oculto');
      if (fundo) fundo.classList.add('oculto');
      if (aberta && abriu && abriu.isConnected) abriu.focus();
    }
    if (caixa) fechaComEsc(caixa, fecha);
    if (a.de && a.ate) {
      if (abre.firstChild) abre.firstChild.textContent = viraData(a.de) + ' a ' + viraData(a.ate) + ' ';
      if (pronto) pronto.value = '-1';
      if (de) de.value = a.de;
      if (ate) ate.value = a.ate;
    }
    // The dates a ready window covers, as the page will show them: it ends today; the whole
    // history has no start date.
    function datasDoPronto(n) {
      if (ate) ate.value = hojeISO(0);
      if (de) de.value = n > 0 ? inicioDaJanela(n) : '';
    }
    abre.onclick = function () {
      escondeErro();
      // The box opens on the period the page shows with its dates; a window the box does not
      // list (two weeks, from the select beside the name) shows as those dates.
      if (!(a.de && a.ate)) {
        var dias = typeof a.dias === 'number' ? a.dias : DIAS_PADRAO;
        var listado = pronto && todos('option', pronto).some(function (o) { return o.value === String(dias); });
        if (pronto) pronto.value = listado ? String(dias) : '-1';
        datasDoPronto(dias);
      }
      // Opened from the journal's "Geral" tab too: the focus goes back there.
      abriu = document.activeElement && document.activeElement !== document.body ? document.activeElement : abre;
      if (caixa) caixa.classList.remove('oculto');
      if (fundo) fundo.classList.remove('oculto');
      if (pronto) pronto.focus();
    };
    if (fundo) fundo.onclick = fecha;
    if (cancela) cancela.onclick = fecha;
    if (pronto) {
      pronto.onchange = function () {
        if (pronto.value !== '-1') datasDoPronto(parseInt(pronto.value, 10) || 0);
      };
    }
    [de, ate].forEach(function (campo) {
      if (campo) campo.oninput = function () { if (pronto) pronto.value = '-1'; escondeErro(); };
    });
    if (ok) {
      ok.onclick = function () {
        var custom = !pronto || pronto.value === '-1';
        if (custom) {
          var vDe = de ? de.value : '';
          var vAte = ate ? ate.value : '';
          var recusa = !vDe || !vAte ? 'Escolha as duas datas.' :
            vDe > vAte ? 'A data inicial tem de vir antes da final.' : '';
          if (recusa) {
            if (erro) { erro.textContent = recusa; erro.hidden = false; }
            return;
          }
          a.de = vDe;
          a.ate = vAte;
        } else {
          a.dias = parseInt(pronto.value, 10) || 0;
          a.de = '';
          a.ate = '';
        }
        calendarioSegueOPeriodo(a);
        fecha();
        reanalisar(a, abre);
      };
    }
  }
  function ligaDestaqueDoPeriodo(a, tela) {
    var chave = tela.querySelector('#so-periodo');
    var meses = tela.querySelector('.meses');
    if (!chave || !meses) return;
    // The period never reaches past today: the days still to come are outside it.
    var hoje = hojeISO(0);
    var fim = a.de && a.ate && a.ate < hoje ? a.ate : hoje;
    todos('.dia[data-dia]', meses).forEach(function (c) {
      var dia = c.getAttribute('data-dia');
      if (a.de && a.ate) c.classList.toggle('fora-periodo', dia < a.de || dia > fim);
      else if (dia > fim) c.classList.add('fora-periodo');
    });
    chave.checked = true;
    meses.classList.add('so-periodo');
    chave.onchange = function () { meses.classList.toggle('so-periodo', chave.checked); };
  }
  // Wired once per page of a tab, on the tab's own elements, which it keeps while hidden.
  function ligaControlesDoPainel(a) {
    var tela = a.no || $('#tela-painel');
    ligaCalendario(a, tela);
    var robo = tela.querySelector('#bt-robo');
    // A second press while the page is being read again would only flip the mode back.
    if (robo) {
      robo.onclick = function () {
        if (ocupada(a.id)) return;
        a.filtro = a.filtro === 'robos' ? 'conta' : 'robos';
        reanalisar(a, robo);
      };
    }
    var volta = tela.querySelector('#bt-voltar-conta');
    if (volta) volta.onclick = function () { if (!ocupada(a.id)) { a.filtro = 'conta'; reanalisar(a, volta); } };
    ligaPeriodo(a, tela);
    todos('.bt-ate-ultima', tela).forEach(function (b) {
      b.onclick = function () {
        a.de = b.getAttribute('data-de') || '';
        a.ate = b.getAttribute('data-ate') || '';
        diarioDe(a).mesVisto = a.ate.slice(0, 7) || null;
        reanalisar(a, b);
      };
    });
    ligaDestaqueDoPeriodo(a, tela);
    ligaListas(tela); ligaAbasDoPainel(a, tela); ligaGavetaEAcordeao(tela);
  }
