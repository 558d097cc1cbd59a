// Zoom steps (the first command the program gets) and the light/dark theme.

  // ---- zoom: first of all, so a stored step reaches the program before any other command
  var zoomIdx = (function () {
    var um = PASSOS.indexOf(1);
    var texto = lerChave('zoom');
    if (texto === null || String(texto).trim() === '') return um;
    var i = PASSOS.indexOf(Number(texto));
    return i < 0 ? um : i;
  })();
  var zoomTimer = null;
  function avisoZoom(texto) {
    var el = $('#zoom-aviso');
    if (!el) {
      el = document.createElement('div');
      el.id = 'zoom-aviso';
      el.className = 'zoom-aviso';
      document.body.appendChild(el);
    }
    el.textContent = texto;
    void el.offsetWidth;
    el.classList.add('visivel');
    clearTimeout(zoomTimer);
    zoomTimer = setTimeout(function () { el.classList.remove('visivel'); }, 1100);
  }
  function aplicaZoom(comAviso) {
    var passo = PASSOS[zoomIdx];
    inv('definir_zoom', { fator: passo }).catch(ignora);
    gravarChave('zoom', String(passo));
    if (comAviso) avisoZoom(Math.round(passo * 100) + '%');
  }
  function zoomComLimite() {
    var ultimo = -Infinity;
    window.addEventListener('wheel', function (e) {
      if (!e.ctrlKey) return;
      e.preventDefault();
      var agora = performance.now();
      if (agora - ultimo < 90) return;
      ultimo = agora;
      var novo = zoomIdx + (e.deltaY < 0 ? 1 : -1);
      if (novo < 0) { avisoZoom('zoom mínimo · 80%'); return; }
      if (novo >= PASSOS.length) { avisoZoom('zoom máximo · 150%'); return; }
      zoomIdx = novo;
      aplicaZoom(true);
    }, { passive: false });
    window.addEventListener('keydown', function (e) {
      if (!e.ctrlKey || e.key !== '0') return;
      e.preventDefault();
      zoomIdx = PASSOS.indexOf(1);
      aplicaZoom(true);
    });
    if (PASSOS[zoomIdx] !== 1) aplicaZoom(false);
  }
  zoomComLimite();

  // ---- theme
  (function () {
    var tema = lerChave('tema');
    if (tema === 'dark' || tema === 'light') document.documentElement.setAttribute('data-theme', tema);
  })();
  $('#bt-tema').addEventListener('click', function () {
    var novo = document.documentElement.getAttribute('data-theme') === 'light' ? 'dark' : 'light';
    document.documentElement.setAttribute('data-theme', novo);
    gravarChave('tema', novo);
  });
