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
    el.textContent = String(texto);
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

  // ---- saved files: opened only through the program
  function abrirArquivoSalvo(caminho, aoAbrir) {
    inv('abrir_arquivo', { caminho: caminho }).then(aoAbrir || ignora, function (erro) {
      recado('Não consegui abrir a planilha: ' + erro);
    });
  }
  function avisaPlanilha(caminho) {
    var fundo = document.createElement('div');
    fundo.className = 'fundo-periodo';
    var caixa = document.createElement('div');
    caixa.className = 'caixa-periodo caixa-planilha';
    caixa.setAttribute('role', 'dialog');
    caixa.innerHTML = '<h3>Planilha salva</h3><div class="caminho"></div><div class="acoes">' +
      '<button class="bt primario abre">Abrir planilha</button><button class="bt ok">OK</button></div>';
    caixa.querySelector('.caminho').textContent = caminho;
    function fecha() { fundo.remove(); caixa.remove(); }
    fundo.addEventListener('click', fecha);
    caixa.querySelector('.ok').addEventListener('click', fecha);
    caixa.querySelector('.abre').addEventListener('click', function () { abrirArquivoSalvo(caminho, fecha); });
    document.body.appendChild(fundo);
    document.body.appendChild(caixa);
    caixa.querySelector('.ok').focus();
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
