// An account page's journal: day and asset tabs and the observations drawer.

  // ---- account page: journal tabs, asset pages and the observations drawer
  // The page's own window ("Hoje" is today alone); the whole history starts on its first day
  // with operations, which the page's day markers carry.
  function periodoDoPainel(a, tela) {
    if (a.de && a.ate) return { de: a.de, ate: a.ate };
    var dias = typeof a.dias === 'number' ? a.dias : DIAS_PADRAO;
    if (dias > 0) return { de: inicioDaJanela(dias), ate: hojeISO(0) };
    var primeiro = '';
    todos('.visao-dia[data-dia]', tela).forEach(function (el) {
      var dia = el.getAttribute('data-dia');
      if (/^\d{4}-\d\d-\d\d$/.test(dia) && dia > '0000-12-31' && (!primeiro || dia < primeiro)) primeiro = dia;
    });
    return { de: primeiro || hojeISO(0), ate: hojeISO(0) };
  }
  function chaveDoAtivo(ativo, de, ate) { return ativo + '|' + de + '|' + ate; }
  function comAtributo(lista, nome, valor) {
    for (var i = 0; i < lista.length; i++) if (lista[i].getAttribute(nome) === valor) return lista[i];
    return null;
  }
  function ddmm(dia) { var p = String(dia).split('-'); return p.length === 3 ? p[2] + '/' + p[1] : dia; }

  function ligaAbasDoPainel(a, tela) {
    if (!a) return;
    var barra = tela.querySelector('.abas-visao');
    var visoes = tela.querySelector('.visoes');
    if (!barra || !visoes) return;
    var d = diarioDe(a);
    var corpoObs = tela.querySelector('.obs-corpo');
    var puxador = tela.querySelector('.puxador');
    var J = {
      a: a, d: d, tela: tela, barra: barra, visoes: visoes, corpoObs: corpoObs, puxador: puxador,
      obsGeral: corpoObs ? corpoObs.innerHTML : '',
      rotuloGeral: puxador ? puxador.textContent.trim() : '',
      geral: comAtributo(todos('.aba-visao', barra), 'data-visao', 'geral'),
    };
    if (J.geral) {
      J.geral.onclick = function () {
        if (d.visivel === null) return;
        d.visivel = null;
        pintaVisao(J);
      };
      J.geral.ondblclick = function () {
        var abre = tela.querySelector('#abre-periodo');
        if (d.visivel === null && abre) abre.click();
      };
    }
    var cantinho = tela.querySelector('#acoes-diario');
    if (cantinho) {
      if (!cantinho.querySelector('.bt-relatorio')) {
        var rel = botao('bt bt-relatorio', '⤓ relatório', 'Gerar o relatório da página aberta');
        rel.onclick = function () { relatorioDoDiario(J, rel); };
        cantinho.appendChild(rel);
      }
      if ((a.ativos || []).length && !cantinho.querySelector('.bt-mais-ativo')) {
        var mais = botao('bt bt-mais-ativo', '+ ativo', 'Abrir uma página do Diário para um ativo');
        mais.onclick = function () { abreCaixaAtivo(J, a.ativos || [], null, mais); };
        cantinho.appendChild(mais);
      }
    }
    todos('button.dia[data-dia]', tela).forEach(function (b) {
      b.onclick = function () {
        abreDia(J, b.getAttribute('data-dia'));
        avisaOndeODiaAbriu(J, b.getAttribute('data-dia'));
      };
    });
    var dias = todos('.visao-dia', visoes);
    for (var i = d.abas.length - 1; i >= 0; i--) {
      if (d.abas[i].tipo === 'dia' && !comAtributo(dias, 'data-dia', d.abas[i].chave)) d.abas.splice(i, 1);
    }
    if (d.visivel !== null && !d.abas.some(function (it) { return it.chave === d.visivel; })) d.visivel = null;
    montaBarra(J);
    montaBlocosDeAtivo(J);
    pintaVisao(J);
    ligaListas(visoes);
  }

  function pintaVisao(J) {
    var v = J.d.visivel;
    // A shorter view in place of a taller one would pull the scroller up to its new end and move
    // the calendar or the tabs under the pointer: the views keep the height that holds the
    // scroll where it was.
    var corpo = $('#corpo');
    var rolagem = corpo.scrollTop;
    J.visoes.style.minHeight = '';
    todos('.visao-dia', J.visoes).forEach(function (el) { el.style.display = el.getAttribute('data-dia') === v ? 'block' : 'none'; });
    todos('.visao-ativo[data-chave]', J.visoes).forEach(function (el) { el.style.display = el.getAttribute('data-chave') === v ? 'block' : 'none'; });
    var geral = J.visoes.querySelector('.visao-geral');
    if (geral) geral.style.display = v === null ? '' : 'none';
    if (J.geral) J.geral.classList.toggle('on', v === null);
    todos('.aba-dia, .aba-ativo', J.barra).forEach(function (b) { b.classList.toggle('on', b.getAttribute('data-chave') === v); });
    var abertos = new Set(J.d.abas.filter(function (it) { return it.tipo === 'dia'; }).map(function (it) { return it.chave; }));
    todos('button.dia[data-dia]', J.tela).forEach(function (b) { b.classList.toggle('sel', abertos.has(b.getAttribute('data-dia'))); });
    pintaObservacoes(J);
    if (v !== null) garanteDia(J, v);
    if (J.visoes.isConnected && corpo.scrollTop < rolagem) {
      J.visoes.style.minHeight = (J.visoes.offsetHeight + rolagem - corpo.scrollTop) + 'px';
      corpo.scrollTop = rolagem;
    }
  }

  // A day opened from the calendar never moves the page: what was clicked stays under the pointer,
  // so the next click lands where it is aimed. When the journal's tabs are below the screen's end,
  // a notice says where the day opened.
  function avisaOndeODiaAbriu(J, dia) {
    if (J.d.visivel !== dia) return;
    if (J.barra.getBoundingClientRect().bottom <= $('#corpo').getBoundingClientRect().bottom) return;
    recado('O dia ' + ddmm(dia) + ' abriu no diário, logo abaixo.');
  }

  // A day's view comes with the page as an empty marker; its content (and its observations tab)
  // is asked the first time the day is shown, with what the page itself was asked.
  function garanteDia(J, dia) {
    var el = comAtributo(todos('.visao-dia', J.visoes), 'data-dia', dia);
    if (!el || el.classList.contains('carregando')) return;
    if (el.childElementCount && !el.classList.contains('falhou')) return;
    var a = J.a;
    var c = a.consulta || { filtro: a.filtro || 'conta', dias: a.dias || 0, de: a.de || '', ate: a.ate || '' };
    el.classList.add('carregando');
    el.setAttribute('aria-busy', 'true');
    el.innerHTML = '<p class="trabalhando">Abrindo o dia ' + esc(viraData(dia)) + '…</p>';
    inv('conteudo_do_dia', { tipo: a.fonte.tipo, valor: a.fonte.valor, filtro: c.filtro, dias: c.dias,
      de: c.de, ate: c.ate, dia: dia }).then(function (r) {
      // The page was read again meanwhile: this answer is for a page no longer shown.
      if (!J.visoes.contains(el)) return;
      el.classList.remove('carregando');
      el.removeAttribute('aria-busy');
      if (!r || !r.ok) {
        el.classList.add('falhou');
        el.innerHTML = '<p>' + erroEmSpan(r ? r.erro : '') + '</p>';
        return;
      }
      var solto = document.createElement('div');
      solto.innerHTML = r.visao || '';
      var visao = solto.firstElementChild;
      if (visao) {
        visao.style.display = el.style.display;
        el.replaceWith(visao);
        ligaListas(visao);
        todos('.chave-robo', visao).forEach(function (k) { k.onchange = repintaCorpo; });
      } else {
        el.innerHTML = '';
      }
      solto.innerHTML = r.aba || '';
      if (solto.firstElementChild) J.visoes.appendChild(solto.firstElementChild);
      if (J.d.visivel === dia) pintaObservacoes(J);
    }, function (erro) {
      if (!J.visoes.contains(el)) return;
      el.classList.remove('carregando');
      el.removeAttribute('aria-busy');
      el.classList.add('falhou');
      el.innerHTML = '<p>' + erroEmSpan(erro) + '</p>';
    });
  }

  function pintaObservacoes(J) {
    if (!J.corpoObs) return;
    var v = J.d.visivel;
    var modelo = v === null ? null : comAtributo(todos('template.obs-aba', J.tela), 'data-chave', v);
    J.corpoObs.innerHTML = modelo ? modelo.innerHTML : J.obsGeral;
    if (J.puxador) {
      var rotulo = modelo ? (modelo.getAttribute('data-rotulo') || 'Observações') : J.rotuloGeral;
      Array.prototype.slice.call(J.puxador.childNodes).forEach(function (n) { if (n.nodeType === 3) n.remove(); });
      J.puxador.appendChild(document.createTextNode(rotulo));
    }
    var escopo = J.tela.querySelector('.obs-escopo');
    if (escopo) {
      var texto = '';
      var item = null;
      J.d.abas.forEach(function (it) { if (it.chave === v) item = it; });
      if (modelo && item && item.tipo === 'dia') texto = 'Sobre o dia ' + ddmm(item.chave) + ' — só as operações desse dia.';
      else if (modelo && item) texto = 'Sobre ' + item.ativo + ', de ' + viraData(item.de) + ' a ' + viraData(item.ate) + '.';
      escopo.textContent = texto;
    }
  }

  function montaBarra(J) {
    todos('.aba-dia, .aba-ativo', J.barra).forEach(function (b) { b.remove(); });
    J.d.abas.forEach(function (it) {
      var b = document.createElement('button');
      b.type = 'button';
      b.className = 'aba-visao ' + (it.tipo === 'dia' ? 'aba-dia' : 'aba-ativo');
      b.setAttribute('data-chave', it.chave);
      b.appendChild(document.createTextNode(it.tipo === 'dia' ? ddmm(it.chave) : it.ativo));
      var x = document.createElement('span');
      x.className = 'x-dia';
      x.title = 'Fechar esta aba';
      x.textContent = '×';
      x.addEventListener('click', function (e) { e.stopPropagation(); fechaAbaDoDiario(J, it.chave); });
      b.appendChild(x);
      b.addEventListener('click', function () { J.d.visivel = it.chave; pintaVisao(J); });
      if (it.tipo === 'ativo') {
        b.addEventListener('dblclick', function () {
          if (J.d.visivel === it.chave) abreCaixaAtivo(J, J.a.ativos || [], it.chave, b);
        });
      }
      ligaArrasto(b, it, {
        lista: J.d.abas, texto: 'aba', depois: function () { montaBarra(J); pintaVisao(J); },
        irmaos: function () { return todos('.aba-dia, .aba-ativo', J.barra); },
      });
      J.barra.appendChild(b);
    });
  }

  function abreDia(J, dia) {
    if (!comAtributo(todos('.visao-dia', J.visoes), 'data-dia', dia)) return;
    if (!J.d.abas.some(function (it) { return it.chave === dia; })) J.d.abas.push({ tipo: 'dia', chave: dia });
    J.d.visivel = dia;
    montaBarra(J);
    pintaVisao(J);
  }

  function fechaAbaDoDiario(J, chave) {
    var lista = J.d.abas;
    var i = -1;
    lista.forEach(function (it, j) { if (it.chave === chave) i = j; });
    if (i < 0) return;
    lista.splice(i, 1);
    var bloco = comAtributo(todos('.visao-ativo[data-chave]', J.visoes), 'data-chave', chave);
    if (bloco) {
      var seguinte = bloco.nextElementSibling;
      if (seguinte && seguinte.matches('template.obs-aba')) seguinte.remove();
      bloco.remove();
    }
    if (J.d.visivel === chave) J.d.visivel = lista.length ? lista[Math.min(i, lista.length - 1)].chave : null;
    montaBarra(J);
    pintaVisao(J);
    repintaCorpo();
  }

  function montaBlocosDeAtivo(J) {
    J.d.abas.forEach(function (it) {
      if (it.tipo !== 'ativo') return;
      if (comAtributo(todos('.visao-ativo[data-chave]', J.visoes), 'data-chave', it.chave)) return;
      var solto = document.createElement('div');
      solto.innerHTML = it.html || '';
      var bloco = solto.querySelector('.visao-ativo');
      if (!bloco) return;
      var modelo = solto.querySelector('template.obs-aba');
      bloco.setAttribute('data-chave', it.chave);
      bloco.style.display = 'none';
      J.visoes.appendChild(bloco);
      if (modelo) J.visoes.appendChild(modelo);
    });
  }

  // Answers null on success or the program's sentence when it refused.
  function abreAtivo(J, ativo, de, ate) {
    var chave = chaveDoAtivo(ativo, de, ate);
    if (J.d.abas.some(function (it) { return it.chave === chave; })) {
      J.d.visivel = chave;
      pintaVisao(J);
      return Promise.resolve(null);
    }
    var a = J.a;
    return inv('analisar_ativo', { tipo: a.fonte.tipo, valor: a.fonte.valor, ativo: ativo, de: de, ate: ate }).then(function (r) {
      if (!r || !r.ok) return r ? r.erro : '';
      J.d.abas.push({ tipo: 'ativo', chave: chave, ativo: ativo, de: de, ate: ate, html: r.html });
      J.d.visivel = chave;
      montaBarra(J);
      montaBlocosDeAtivo(J);
      pintaVisao(J);
      ligaListas(J.visoes);
      return null;
    });
  }

  // `origem`: what opened it (the "+ ativo" button or the asset tab), which gets the focus back.
  function abreCaixaAtivo(J, lista, edita, origem) {
    var p = periodoDoPainel(J.a, J.tela);
    var ativo = lista[0];
    var editado = null;
    if (edita) {
      J.d.abas.forEach(function (it) { if (it.chave === edita) editado = it; });
      if (editado) { ativo = editado.ativo; p = { de: editado.de, ate: editado.ate }; }
    }
    var m = modal('caixa-ativo', editado ? 'Mudar esta página' : 'Abrir página de um ativo',
      '<div class="linha-periodo"><span>Ativo:</span><select class="sel-ativo" aria-label="Ativo">' +
      lista.map(function (x) { return '<option' + (x === ativo ? ' selected' : '') + ' value="' + esc(x) + '">' + esc(x) + '</option>'; }).join('') +
      '</select></div><div class="linha-periodo"><span>De:</span><input type="date" class="de-ativo" aria-label="De">' +
      '<span>a:</span><input type="date" class="ate-ativo" aria-label="Até"></div>' +
      '<p class="erro erro-ativo" hidden></p><div class="pe-periodo"><button class="bt primario aplica-ativo">Aplicar</button>' +
      '<button class="bt cancela-ativo">Cancelar</button></div>', origem);
    var caixa = m.caixa;
    var sel = caixa.querySelector('.sel-ativo');
    var de = caixa.querySelector('.de-ativo');
    var ate = caixa.querySelector('.ate-ativo');
    var erro = caixa.querySelector('.erro-ativo');
    var aplica = caixa.querySelector('.aplica-ativo');
    de.value = p.de;
    ate.value = p.ate;
    var fecha = m.fecha;
    function escondeErro() { erro.hidden = true; }
    caixa.querySelector('.cancela-ativo').addEventListener('click', fecha);
    [sel, de, ate].forEach(function (c) { c.addEventListener('input', escondeErro); c.addEventListener('change', escondeErro); });
    aplica.addEventListener('click', function () {
      if (!de.value || !ate.value || de.value > ate.value) {
        erro.textContent = 'Escolha uma data inicial e uma final válidas.';
        erro.hidden = false;
        return;
      }
      var chave = chaveDoAtivo(sel.value, de.value, ate.value);
      if (editado && chave === editado.chave) { fecha(); return; }
      aplica.disabled = true;
      aplica.textContent = 'Abrindo…';
      abreAtivo(J, sel.value, de.value, ate.value).then(function (recusa) {
        aplica.disabled = false;
        aplica.textContent = 'Aplicar';
        if (recusa !== null) {
          erro.textContent = comMaiuscula(recusa);
          erro.hidden = false;
          return;
        }
        if (editado) {
          var lista2 = J.d.abas;
          var escolhido = null;
          lista2.forEach(function (it) { if (it.chave === chave) escolhido = it; });
          lista2.splice(lista2.indexOf(escolhido), 1);
          lista2.splice(lista2.indexOf(editado), 0, escolhido);
          fechaAbaDoDiario(J, editado.chave);
          J.d.visivel = chave;
          pintaVisao(J);
        }
        fecha();
      }, function (falha) {
        aplica.disabled = false;
        aplica.textContent = 'Aplicar';
        erro.textContent = comMaiuscula(falha);
        erro.hidden = false;
      });
    });
    sel.focus();
  }

  function relatorioDoDiario(J, bt) {
    var a = J.a;
    var v = J.d.visivel;
    var item = null;
    J.d.abas.forEach(function (it) { if (it.chave === v) item = it; });
    if (item && item.tipo === 'ativo') gerarRelatorio(bt, 'ativo', item.ativo, item.de, item.ate, 'Gerando…', '⤓ relatório');
    else gerarRelatorio(bt, item ? 'dia' : 'periodo', item ? item.chave : '', a.de, a.ate, 'Gerando…', '⤓ relatório');
  }

  function ligaGavetaEAcordeao(tela) {
    todos('.chave-robo', tela).forEach(function (c) { c.onchange = repintaCorpo; });
    var chave = tela.querySelector('.chave-gaveta');
    if (!chave) return;
    var corpo = $('#corpo');
    var guardado = null;
    todos('.puxador, .veu, .fecha-lado, .fecha-gaveta', tela).forEach(function (el) {
      el.onpointerdown = function () { guardado = corpo.scrollTop; };
    });
    // Escape closes the drawer like any box; the focus goes to its switch, whose ring the style
    // sheet draws on the handle.
    fechaComEsc(chave, function () {
      chave.checked = false;
      chave.onchange();
      chave.focus();
    });
    chave.onchange = function () {
      if (guardado === null) return;
      var topo = guardado;
      guardado = null;
      corpo.scrollTop = topo;
      requestAnimationFrame(function () { corpo.scrollTop = topo; });
    };
  }
