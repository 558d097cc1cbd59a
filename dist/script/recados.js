// Floating notices, the page's own errors, saved spreadsheets opened through the program.

  // ---- notices
  var recadoTimer = null;
  function recado(texto) {
    var el = $('#recado-flutua');
    if (!el) {
      el = document.createElement('div');
      el.id = 'recado-flutua';
      el.className = 'recado-flutua';
      el.setAttribute('role', 'status');
      document.body.appendChild(el);
    }
    el.textContent = comMaiuscula(texto);
    void el.offsetWidth;
    el.classList.add('visivel');
    clearTimeout(recadoTimer);
    recadoTimer = setTimeout(function () { el.classList.remove('visivel'); }, 3500);
  }
  function avisa(markup, rolar) {
    var el = $('#aviso-ea');
    if (!el) return;
    el.innerHTML = markup;
    el.classList.remove('oculto');
    if (rolar === false) return;
    var r = el.getBoundingClientRect();
    if (r.top < 0 || r.bottom > window.innerHeight) el.scrollIntoView({ behavior: 'smooth', block: 'center' });
  }

  window.addEventListener('error', function (e) {
    var arquivo = String(e.filename || '').split('/').pop();
    var mensagem = e.error && e.error.message ? e.error.message : e.message;
    recado('Erro na tela: ' + mensagem + ' (' + arquivo + ':' + e.lineno + ')');
  });
  window.addEventListener('unhandledrejection', function (e) {
    var r = e.reason;
    recado('Falhou: ' + (r && r.message ? r.message : r));
  });

  // ---- boxes over the page: Escape closes the topmost, and whichever way a box closes the focus
  // goes back to what opened it. Modals and the large video live on the body while open, last on
  // top; the period box and the drawer belong to an account's page, which a tab keeps while
  // hidden, so they are found in the page on screen rather than held here.
  var caixasAbertas = [];
  // `caixa`: { aberta() -> whether it is still on screen, fechar() }, `origem`: the opener.
  // Answers the function to call once the box has closed.
  function abreCaixa(caixa, origem) {
    var item = { caixa: caixa, origem: origem && origem !== document.body ? origem : null };
    caixasAbertas.push(item);
    return function () {
      var i = caixasAbertas.indexOf(item);
      if (i < 0) return;
      caixasAbertas.splice(i, 1);
      if (item.origem && item.origem.isConnected) item.origem.focus();
    };
  }
  // Boxes of an account's page: the element that shows it open, and how it closes.
  var fechamentos = new WeakMap();
  function fechaComEsc(el, fechar) { fechamentos.set(el, fechar); }
  window.addEventListener('keydown', function (e) {
    if (e.key !== 'Escape') return;
    while (caixasAbertas.length && !caixasAbertas[caixasAbertas.length - 1].caixa.aberta()) caixasAbertas.pop();
    var fechar = caixasAbertas.length ? caixasAbertas[caixasAbertas.length - 1].caixa.fechar : null;
    if (!fechar && telaVisivel('painel')) {
      var aberta = $('#tela-painel .caixa-periodo:not(.oculto)') || $('#tela-painel .chave-gaveta:checked');
      fechar = aberta && fechamentos.get(aberta);
    }
    if (!fechar) return;
    e.preventDefault();
    fechar();
  });
  // A modal made of the shared backdrop and a centred box, both appended to the body.
  function modal(classes, titulo, miolo, origem) {
    var fundo = document.createElement('div');
    fundo.className = 'fundo-periodo';
    var caixa = document.createElement('div');
    caixa.className = 'caixa-periodo ' + classes;
    caixa.setAttribute('role', 'dialog');
    caixa.setAttribute('aria-modal', 'true');
    caixa.setAttribute('aria-label', titulo);
    caixa.innerHTML = '<h3>' + esc(titulo) + '</h3>' + miolo;
    var sai = abreCaixa({ aberta: function () { return caixa.isConnected; }, fechar: fecha }, origem || document.activeElement);
    function fecha() { fundo.remove(); caixa.remove(); sai(); }
    fundo.addEventListener('click', fecha);
    document.body.appendChild(fundo);
    document.body.appendChild(caixa);
    return { caixa: caixa, fecha: fecha };
  }

  // ---- saved files: opened only through the program. Each kind of file is named in its own
  // words: a workbook is a "planilha", an exported page a "relatório".
  var SALVOS = {
    planilha: { titulo: 'Planilha salva', abrir: 'Abrir planilha', falha: 'Não consegui abrir a planilha: ' },
    relatorio: { titulo: 'Relatório salvo', abrir: 'Abrir relatório', falha: 'Não consegui abrir o relatório: ' },
  };
  // `bt`: the button that asked, which shows the wait (the system's opener may take seconds to
  // say whether it managed) and takes no second click meanwhile.
  function abrirArquivoSalvo(caminho, aoAbrir, tipo, bt) {
    var t = SALVOS[tipo] || SALVOS.planilha;
    var rotulo = bt ? bt.textContent : '';
    if (bt) { bt.disabled = true; bt.textContent = 'Abrindo…'; }
    function volta() { if (bt) { bt.disabled = false; bt.textContent = rotulo; } }
    inv('abrir_arquivo', { caminho: caminho }).then(function () {
      volta();
      (aoAbrir || ignora)();
    }, function (erro) {
      volta();
      recado(t.falha + erro);
    });
  }
  // `origem`: the button that asked for the file, which gets the focus back; `tipo`: a key of
  // SALVOS (a workbook when absent).
  function avisaPlanilha(caminho, origem, tipo) {
    var t = SALVOS[tipo] || SALVOS.planilha;
    var m = modal('caixa-planilha', t.titulo, '<div class="caminho"></div><div class="acoes">' +
      '<button class="bt primario abre">' + esc(t.abrir) + '</button><button class="bt ok">OK</button></div>', origem);
    m.caixa.querySelector('.caminho').textContent = caminho;
    m.caixa.querySelector('.ok').addEventListener('click', m.fecha);
    var abre = m.caixa.querySelector('.abre');
    abre.addEventListener('click', function () { abrirArquivoSalvo(caminho, m.fecha, tipo, abre); });
    m.caixa.querySelector('.ok').focus();
  }
  function planilhaSalva(caminho) {
    return '<b>Planilha salva</b> — <button class="lnk-arquivo" title="Abrir a planilha" data-caminho="' +
      esc(caminho) + '">' + esc(caminho) + '</button>';
  }
  function ligaAbrirPlanilha(el) {
    if (!el) return;
    todos('.lnk-arquivo', el).forEach(function (b) {
      b.onclick = function () { abrirArquivoSalvo(b.getAttribute('data-caminho')); };
    });
  }
