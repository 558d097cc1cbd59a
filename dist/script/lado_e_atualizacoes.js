// Side-panel links, the about screen, news and program/base updates.

  // ---- side panel: links and videos from the configuration
  function tipoDaRede(url) {
    var host = '';
    try { host = new URL(String(url)).hostname.toLowerCase(); } catch (e) { host = ''; }
    function eh(dominio) { return host === dominio || host.slice(-(dominio.length + 1)) === '.' + dominio; }
    if (eh('youtube.com') || eh('youtu.be')) return { tipo: 'yt', glifo: '▶' };
    if (eh('instagram.com')) return { tipo: 'ig', glifo: '◎' };
    if (eh('wa.me') || String(url).toLowerCase().indexOf('whatsapp') >= 0) return { tipo: 'wa', glifo: '✆' };
    return null;
  }
  function abrirLink(url) { inv('abrir_link', { url: url }).catch(ignora); }
  function pintaRedesEVideos() {
    var lista = $('#lista-redes');
    lista.innerHTML = '';
    (CFG.redes || []).forEach(function (r) {
      var tipo = tipoDaRede(r.url);
      var b = document.createElement('button');
      b.className = 'rede';
      // The badge is a sign only; the button is named by its label (or its address without one).
      var nome = r.rotulo || r.url || '';
      b.title = nome;
      b.setAttribute('aria-label', nome);
      b.innerHTML = '<span class="selo-rede' + (tipo ? ' ' + tipo.tipo : '') + '" aria-hidden="true">' +
        esc(tipo ? tipo.glifo : (r.icone || '🔗')) + '</span> ' + esc(r.rotulo);
      b.addEventListener('click', function () { abrirLink(r.url); });
      lista.appendChild(b);
    });
    if ((CFG.videos || []).length) desenhaVideos();
  }
  $('#versao-app').addEventListener('click', function () {
    if ($('#versao-app').classList.contains('link-versao')) abrirLink(PAGINA_NOVIDADES);
  });

  // ---- about screen
  $('#fecha-sobre').addEventListener('click', function () { mostrarAtiva(); });

  // ---- news and updates, once per run, after the channel is known
  function linkManual(url) {
    var b = botao('bt bt-ambar', 'Baixar a versão nova');
    b.addEventListener('click', function () { abrirLink(url); });
    return b;
  }
  function faixaDeVersao(aviso, pronto) {
    if (CANAL === 'loja') return;
    var comUrl = aviso && aviso.url;
    if (!pronto && !comUrl) return;
    var faixa = $('#faixa-app');
    faixa.innerHTML = '';
    faixa.classList.remove('oculto');
    var rotulo = (aviso && aviso.rotulo) || (pronto && pronto.versao) || '';
    var texto = document.createElement('span');
    texto.className = 'texto-faixa';
    texto.innerHTML = '<b>' + esc('Há uma versão mais nova do CADRIX Vuro' + (rotulo ? ' (' + rotulo + ')' : '') + '.') +
      '</b> Vale a pena atualizar quando puder.';
    var ponto = document.createElement('span');
    ponto.className = 'ponto alerta';
    faixa.appendChild(ponto);
    faixa.appendChild(texto);
    var mudou = botao('bt', 'O que mudou');
    mudou.addEventListener('click', function () { abrirLink(PAGINA_NOVIDADES); });
    var agoraNao = botao('bt', 'Agora não');
    agoraNao.addEventListener('click', function () { faixa.classList.add('oculto'); });
    if (pronto) {
      var atualizar = botao('bt bt-ambar', 'Atualizar agora');
      var indo = false;
      atualizar.addEventListener('click', function () {
        if (indo) return;
        indo = true;
        atualizar.textContent = 'Atualizando…';
        inv('aplicar_app').catch(function (erro) {
          texto.innerHTML = '<b>Não consegui atualizar.</b> ' + esc(comMaiuscula(erro));
          atualizar.remove();
          if (comUrl) faixa.insertBefore(linkManual(aviso.url), agoraNao);
        });
      });
      faixa.appendChild(atualizar);
    } else {
      faixa.appendChild(linkManual(aviso.url));
    }
    faixa.appendChild(mudou);
    faixa.appendChild(agoraNao);
  }
  function avisoDaBase(base) {
    var caixa = document.createElement('div');
    caixa.className = 'aviso aviso-base';
    caixa.innerHTML = '<b>' + esc('Há uma base de observações mais nova disponível (versão ' + base.versao + ').') + '</b>' +
      (base.novidades ? '<div class="novidades">' + base.novidades + '</div><br>' : ' ') +
      '<span class="fraco">Só as regras de análise são baixadas. Nenhum dado da sua conta é enviado.</span>' +
      '<div class="acoes-base"><button class="bt primario">Atualizar agora</button><button class="bt">Agora não</button></div>';
    var bts = caixa.querySelectorAll('button');
    bts[1].addEventListener('click', function () { caixa.remove(); });
    bts[0].addEventListener('click', function () {
      bts[0].disabled = true;
      bts[0].textContent = 'Atualizando…';
      inv('aplicar_base').then(function (v) {
        caixa.innerHTML = '<b>' + esc('Base atualizada para a versão ' + v + '.') + '</b> As próximas leituras já usam as regras novas.';
      }, function (erro) {
        caixa.innerHTML = erroEmSpan(erro) + '<br><span class="fraco">Nada foi alterado — o aplicativo segue com a base atual.</span>';
      });
    });
    var tela = $('#tela-conectar');
    tela.insertBefore(caixa, tela.firstChild);
  }
  function novidadesDoInicio(base, pronto) {
    faixaDeVersao(base ? base.app : null, pronto);
    if (base && base.tem) avisoDaBase(base);
  }
