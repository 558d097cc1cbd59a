// Side-panel defaults, the configuration, and the start sequence.

  // ---- side panel defaults
  (function () {
    var frame = $('#qr-orvanel');
    var img = $('#img-qr');
    img.addEventListener('error', function () { frame.remove(); });
    frame.classList.remove('oculto');
  })();
  function carregaConfig() {
    return inv('ler_config').then(function (c) {
      CFG = c || CFG;
      var img = $('#img-qr');
      if (CFG.qr && img) img.src = CFG.qr;
      if (CFG.rodape) $('#rodape-rede').textContent = CFG.rodape;
      pintaRedesEVideos();
    }, ignora);
  }

  // ---- start: the order of the first commands matters (zoom already sent above)
  var canalPronto = inv('canal').then(function (c) { CANAL = c; }, function () { CANAL = 'site'; });
  carregaConfig();
  atualizarMt5();
  canalPronto.then(function () {
    inv('versao_do_app').then(function (v) {
      if (!v) return;
      var linha = $('#versao-app');
      linha.textContent = 'versão ' + v + ' · novidades';
      linha.classList.add('link-versao');
      linha.title = 'O que mudou em cada versão';
    }, ignora);
    return inv('procurar_base').catch(function () { return null; }).then(function (base) {
      return inv('procurar_app').catch(function () { return null; }).then(function (pronto) { novidadesDoInicio(base, pronto); });
    });
  });
