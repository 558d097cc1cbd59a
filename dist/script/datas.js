// Calendar dates, the scroller's repaint and each account's remembered scroll.

  // ---- dates on the computer's own calendar (never through UTC)
  function dois(n) { return (n < 10 ? '0' : '') + n; }
  function ymd(d) { return d.getFullYear() + '-' + dois(d.getMonth() + 1) + '-' + dois(d.getDate()); }
  function hojeISO(desloca) {
    var d = new Date();
    d.setDate(d.getDate() + (desloca || 0));
    return ymd(d);
  }
  // First day of the ready window of `dias` days (more than 0), as the program cuts it: "Hoje"
  // is today alone, the other lengths reach back `dias` whole days.
  function inicioDaJanela(dias) { return hojeISO(dias === 1 ? 0 : -dias); }
  function viraData(texto) {
    var p = String(texto).split('-');
    return p.length === 3 ? p[2] + '/' + p[1] + '/' + p[0] : texto;
  }
  function carimboDeAgora() {
    var d = new Date();
    var ano = String(d.getFullYear());
    while (ano.length < 4) ano = '0' + ano;
    return ano + dois(d.getMonth() + 1) + dois(d.getDate()) + '-' + dois(d.getHours()) + dois(d.getMinutes());
  }

  // The web view stops painting the lower part of the scroller after content leaves display:none.
  function repintaCorpo() {
    var corpo = $('#corpo');
    var topo = corpo.scrollTop;
    corpo.classList.add('oculto');
    void corpo.offsetHeight;
    corpo.classList.remove('oculto');
    corpo.scrollTop = topo;
  }

  function diarioDe(a) {
    if (!a.diario) a.diario = { abas: [], visivel: null, scroll: 0 };
    return a.diario;
  }
  function guardaRolagem() {
    if (contaNaTela === null) return;
    var a = abaPorId(contaNaTela);
    if (a) diarioDe(a).scroll = $('#corpo').scrollTop;
    contaNaTela = null;
  }
