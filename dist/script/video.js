// The connect screen's tutorial video and the videos from the configuration.

  // ---- connect screen: the tutorial video
  (function () {
    var video = $('#tutorial');
    var caixa = $('#caixa-video');
    var vazio = $('#video-vazio');
    var play = $('#bt-play');
    var grande = $('#bt-grande');
    var reduzir = $('#bt-reduzir');
    var fundo = $('#fundo-video');
    var lugar = caixa.parentNode;
    var primeiroQuadro = false;
    function mmss(s) {
      if (!isFinite(s)) return '0:00';
      s = Math.floor(s);
      return Math.floor(s / 60) + ':' + dois(s % 60);
    }
    function tempo() { $('#tempo').textContent = mmss(video.currentTime) + ' / ' + mmss(video.duration); }
    function rotuloPlay() { play.textContent = video.paused || video.ended ? '▶ Assistir' : '❚❚ Pausar'; }
    function alterna() { if (video.paused || video.ended) video.play().catch(ignora); else video.pause(); }
    var saiDoGrande = null;
    function modoGrande(sim) {
      if (sim) document.body.appendChild(caixa); else lugar.appendChild(caixa);
      caixa.classList.toggle('grande', sim);
      fundo.classList.toggle('oculto', !sim);
      reduzir.classList.toggle('oculto', !sim);
      $('#dica-video').classList.toggle('oculto', sim);
      grande.textContent = sim ? '⤡ Reduzir' : '⤢ Aumentar';
      if (sim && !saiDoGrande) {
        saiDoGrande = abreCaixa({ aberta: function () { return caixa.classList.contains('grande'); },
          fechar: function () { modoGrande(false); } }, grande);
        reduzir.focus();
      } else if (!sim && saiDoGrande) {
        var sai = saiDoGrande;
        saiDoGrande = null;
        sai();
      }
    }
    video.addEventListener('loadedmetadata', function () { vazio.classList.add('oculto'); tempo(); });
    video.addEventListener('loadeddata', function () {
      if (primeiroQuadro) return;
      primeiroQuadro = true;
      if (video.currentTime === 0) video.currentTime = 0.05;
    });
    video.addEventListener('error', function () {
      vazio.textContent = 'O vídeo do passo a passo ainda não foi incluído nesta versão.';
      vazio.classList.remove('oculto');
      play.disabled = true;
      grande.disabled = true;
    });
    video.addEventListener('timeupdate', tempo);
    ['play', 'pause', 'ended'].forEach(function (ev) { video.addEventListener(ev, rotuloPlay); });
    play.addEventListener('click', alterna);
    video.addEventListener('click', alterna);
    grande.addEventListener('click', function () { modoGrande(!caixa.classList.contains('grande')); });
    reduzir.addEventListener('click', function () { modoGrande(false); });
    fundo.addEventListener('click', function () { modoGrande(false); });
  })();

  function trocaVideo(i) {
    var v = (CFG.videos || [])[i];
    if (!v) return;
    var video = $('#tutorial');
    $('#cap-video').textContent = v.titulo || '';
    video.src = v.url || v.arquivo || '';
    video.load();
    $('#video-vazio').classList.add('oculto');
    todos('button', $('#lista-videos')).forEach(function (b, j) { b.classList.toggle('on', j === i); });
  }
  function desenhaVideos() {
    var videos = CFG.videos || [];
    var lista = $('#lista-videos');
    lista.innerHTML = '';
    if (videos.length >= 2) {
      videos.forEach(function (v, i) {
        var b = botao('bt', (i + 1) + '. ' + (v.titulo || ''));
        b.addEventListener('click', function () { trocaVideo(i); });
        lista.appendChild(b);
      });
    }
    lista.classList.toggle('oculto', videos.length < 2);
    if (videos.length) trocaVideo(0);
  }
