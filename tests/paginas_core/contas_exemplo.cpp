/*
 * Builds five made-up accounts as position CSV text and runs each one through the same reading,
 * period cut, metrics, tips and page builders the analysis uses, collecting the HTML as named
 * files. contas() assembles Linha rows, mostly made by op, into CSV with csv(), and draws the
 * longer histories from a Sorteio with a fixed seed so every run gives the same rows.
 * escrever_paginas reads that text back, derives the period and whole-history metrics, fills a
 * ContextoPainel and appends the account page, the optional calendar and day fragments, and the
 * robot page, always in that order. paginas_de_exemplo walks the accounts in list order, so file
 * order and bytes depend only on that list and the seeds. documento_do_fragmento wraps a fragment
 * in a standalone document with the panel style sheets.
 */
#include "contas_exemplo.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include "datas.hpp"
#include "dicas/dica.hpp"
#include "formatacao.hpp"
#include "metricas/metricas.hpp"
#include "modelo.hpp"
#include "operacao.hpp"
#include "painel/calendario.hpp"
#include "painel/contexto.hpp"
#include "painel/dia_civil.hpp"
#include "painel/estilo_painel.hpp"
#include "painel/observacoes.hpp"
#include "painel/pagina_conta.hpp"
#include "painel/pagina_robo.hpp"
#include "painel/periodo.hpp"
#include "painel/visao_dia.hpp"
#include "periodos.hpp"

namespace vuro::teste {

namespace {

// The header names 21 columns. linha_csv always writes the first 13, and writes the other 8 only
// when the row has a stop, so rows without stop data are shorter than the header.
constexpr std::string_view CABECALHO =
    "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;"
    "swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;"
    "saldo_abertura;posicoes_abertas\n";

// The defaults describe a 0.1-lot EURUSD buy at a flat price with no result, so each example only
// sets what it varies.
struct Linha {
  std::string abertura, fechamento, symbol = "EURUSD", tipo = "buy";
  double volume = 0.1, entrada = 1.1, saida = 1.1, lucro = 0, comissao = 0, swap = 0;
  std::int64_t magic = 0;
  std::string comentario;
  // com_stop decides whether the stop columns are written at all. A stop_ultimo of 0 is written as
  // the initial stop.
  bool com_stop = true;
  double stop = 0, stop_ultimo = 0, valor_ponto = 0;
};

// Money and volume are written with 2 decimals and prices and stops with 5. In the stop part, tp
// and saldo_abertura stay empty, and the two stop counters and posicoes_abertas are written as 0.
std::string linha_csv(std::uint64_t id, const Linha& l) {
  std::string s =
      preencher("{0};{1};{2};{3};{4};{5:.2};{6:.5};{7:.5};{8:.2};{9:.2};{10:.2};{11};{12}",
                {id, l.abertura, l.fechamento, l.symbol, l.tipo, l.volume, l.entrada, l.saida,
                 l.lucro, l.comissao, l.swap, l.magic, l.comentario});
  if (l.com_stop)
    s += preencher(";{0:.5};{1:.5};{2:.2};;0;0;;0",
                   {l.stop, l.stop_ultimo > 0 ? l.stop_ultimo : l.stop, l.valor_ponto});
  return s + "\n";
}

std::string csv(const std::vector<Linha>& linhas) {
  std::string s(CABECALHO);
  // Pre-increment numbers the rows from 1001, so ids are unique within an account and the same at
  // every run.
  std::uint64_t id = 1000;
  for (const Linha& l : linhas) s += linha_csv(++id, l);
  return s;
}

// "2025.03.04 10:15:00" and the close `minutos` later on the same day.
Linha op(std::string_view dia, int hora, int minuto, int minutos, double lucro,
         std::int64_t magic = 0, std::string_view symbol = "EURUSD") {
  Linha l;
  l.abertura = preencher("{0} {1:02}:{2:02}:00", {dia, hora, minuto});
  // The close is counted in minutes from midnight and split back into hours and minutes: 9:05 plus
  // 20 gives 565, written as 09:25. The day never advances, so opening plus duration must stay
  // below 1440.
  const int fim = hora * 60 + minuto + minutos;
  l.fechamento = preencher("{0} {1:02}:{2:02}:00", {dia, fim / 60, fim % 60});
  l.symbol = std::string(symbol);
  l.lucro = lucro;
  // Every row pays a commission of -0.5. A result above 30 marks a sell, anything else a buy. The
  // entry price moves with the opening minute, so minute 45 gives 1.0845. The exit is the entry
  // plus lucro/100000, so 42.5 moves the price by 0.000425. The stop sits 0.002 below the entry.
  l.comissao = -0.5;
  l.magic = magic;
  l.tipo = lucro > 30 ? "sell" : "buy";
  l.entrada = 1.08 + static_cast<double>(minuto) / 10000;
  l.saida = l.entrada + lucro / 100000;
  l.stop = l.entrada - 0.002;
  l.valor_ponto = 100000;
  return l;
}

// One example account is the CSV text plus the panel settings. When dias > 0 the operations are
// cut to de..ate, and when dias is from 1 to 29 the short-cut warning is added.
struct Conta {
  std::string nome;
  std::string texto;
  std::string conta, corretora = "Corretora Exemplo", moeda = "US$";
  double saldo = 10000;
  FusoConta fuso;
  std::string hoje;
  // A dias of 0 means the whole history: there is no cut and the context gets no historical
  // metrics.
  std::int64_t dias = 0;
  std::string de, ate, janela;
  bool do_relatorio = false;
  bool fragmentos = false;  // also the calendar and the day views on their own
};

std::string rotulo_de_origem(const std::vector<const Operacao*>& ops) {
  // Manual operations are those with magic 0. An empty list counts as all manual, because 0 equals
  // its size of 0.
  const auto manuais = std::count_if(ops.begin(), ops.end(), [](auto* o) { return o->magic == 0; });
  if (manuais == static_cast<std::ptrdiff_t>(ops.size())) return "operações suas";
  if (manuais == 0) return "operações de robô";
  return "todas as operações";
}

std::string texto_do_periodo(const std::vector<const Operacao*>& ops, const std::string& janela) {
  // The first and last days are chosen by string order, so the label runs from the earliest to the
  // latest operation day. With no operations it is only the window name.
  if (ops.empty()) return janela;
  std::string primeiro = dia_da_operacao(*ops.front()), ultimo = primeiro;
  for (const Operacao* o : ops) {
    std::string d = dia_da_operacao(*o);
    primeiro = std::min(primeiro, d);
    ultimo = std::max(ultimo, d);
  }
  return primeiro + " a " + ultimo + " · " + janela;
}

// The drawer note as the analysis composes it: the short-cut warning and the origin note.
std::string nota_das_dicas(const Conta& c, const std::vector<const Operacao*>& periodo) {
  std::vector<std::string> partes;
  // The warning appears only for cuts of 1 to 29 days. Under 11 days it names the days. From 11 up
  // it names the weeks as (dias+3)/7, so 14 gives 2 and 24 gives 3.
  if (c.dias >= 1 && c.dias <= 29) {
    std::string quanto = c.dias < 11 ? preencher("{0} dias", {c.dias})
                                     : preencher("cerca de {0} semanas", {(c.dias + 3) / 7});
    partes.push_back(
        preencher("⚠ Este recorte tem {0}. Abaixo de um mês, trate o que está abaixo como "
                  "<b>suposição</b>, não como diagnóstico.",
                  {quanto}));
  }
  const auto robos =
      std::count_if(periodo.begin(), periodo.end(), [](auto* o) { return o->magic != 0; });
  // The origin note is skipped for a terminal report. Otherwise it appears only when at least one
  // operation in the cut is a robot's: a mixed cut gives both counts, and an all-robot cut gives
  // the fixed sentence.
  if (!c.do_relatorio && robos > 0) {
    const auto manuais = static_cast<std::ptrdiff_t>(periodo.size()) - robos;
    partes.push_back(manuais > 0
                         ? preencher("As observações abaixo olham apenas as <b>suas {0} operações "
                                     "manuais</b>. As {1} operações de robô estão no modo robô.",
                                     {manuais, robos})
                         : std::string("Todas as operações desta conta vieram de robô."));
  }
  if (partes.empty()) return {};
  // There are at most two parts, joined with a line break.
  return partes.size() == 1 ? partes[0] : partes[0] + "<br>" + partes[1];
}

std::string nome_do_robo(const std::vector<const Operacao*>& ops, std::int64_t magic) {
  // The first non-empty comment among the robot's operations names the robot. Without one the name
  // is "Robô" and the magic number, for example "Robô -7".
  for (const Operacao* o : ops)
    if (!o->comment.empty()) return std::string(o->comment);
  return preencher("Robô {0}", {magic});
}

void escrever_paginas(const Conta& c, std::vector<ArquivoPagina>& saida) {
  // todas, periodo and the per-robot lists all point into ops, so ops stays alive for the whole
  // function.
  const std::vector<Operacao> ops = ler_posicoes_csv(c.texto);
  const std::vector<const Operacao*> todas = referencias(ops);
  // With a cut, the period metrics start from the balance saldo_no_inicio derives from the account
  // balance at ate. Without a cut, the period is the whole history at the account balance.
  const std::vector<const Operacao*> periodo =
      c.dias > 0 ? filtrar_periodo(todas, c.de, c.ate) : todas;
  const double saldo_fim = c.dias > 0 ? saldo_no_inicio(todas, c.saldo, c.ate) : c.saldo;

  const Metricas historico = calcular_metricas(todas, c.saldo);
  const Metricas m = calcular_metricas(periodo, saldo_fim);
  ContextoPainel ctx;
  ctx.conta = c.conta;
  ctx.corretora = c.corretora;
  ctx.moeda = c.moeda;
  ctx.texto_periodo = texto_do_periodo(periodo, c.janela);
  ctx.rotulo_origem = rotulo_de_origem(periodo);
  ctx.hoje = c.hoje;
  ctx.nota_dicas = nota_das_dicas(c, periodo);
  // The context keeps the address of the local historico and is only used within this call.
  ctx.metricas_historico = c.dias >= 1 ? &historico : nullptr;
  ctx.dias = c.dias;
  ctx.fuso = c.fuso;
  ctx.do_relatorio_terminal = c.do_relatorio;

  // The subject for the tips and the verdict is picked from the origin label, so a manual, robot
  // or mixed cut each gets its own subject.
  const Sujeito& sujeito = sujeito_do_recorte(ctx.rotulo_origem);
  const std::vector<Dica> dicas = gerar_dicas(m, c.moeda, sujeito, c.fuso);
  const VereditoPeriodo veredito = veredito_periodo(m, c.moeda, sujeito);
  saida.push_back({c.nome + "-conta.html",
                   pagina_minha_conta(ctx, m, dicas, veredito.texto, veredito.farol), true});

  if (c.fragmentos) {
    // The calendar and day views use the whole-history metrics when the context carries them, and
    // the period metrics otherwise.
    const Metricas& m_cal = ctx.metricas_historico ? historico : m;
    saida.push_back({c.nome + "-calendario.html",
                     calendario(m_cal, inicio_da_janela(m, c.dias, c.hoje), c.hoje), false});
    saida.push_back({c.nome + "-dias.html", visao_do_dia(m_cal, ctx, bloco_vazio_do_dia), false});
  }

  // The robot page: a block per magic number of the cut, the costliest first.
  std::map<std::int64_t, std::vector<const Operacao*>> por_robo_periodo, por_robo_todas;
  // Blocks are made only for magic numbers present in the cut, and each block's history comes from
  // all of that robot's operations. std::map visits the magic numbers in ascending order, negative
  // ones first.
  std::vector<const Operacao*> robos_periodo, robos_todas;
  for (const Operacao* o : periodo)
    if (o->magic != 0) por_robo_periodo[o->magic].push_back(o), robos_periodo.push_back(o);
  for (const Operacao* o : todas)
    if (o->magic != 0) por_robo_todas[o->magic].push_back(o), robos_todas.push_back(o);
  std::vector<BlocoRobo> blocos;
  for (const auto& [magic, lista] : por_robo_periodo) {
    BlocoRobo b;
    b.metricas_periodo = calcular_metricas(lista, saldo_fim);
    b.metricas_historico = calcular_metricas(por_robo_todas[magic], c.saldo);
    b.nome = nome_do_robo(lista, magic);
    b.dicas = gerar_dicas(b.metricas_periodo, c.moeda, SUJEITO_ROBO, c.fuso);
    b.moeda = c.moeda;
    b.magic = magic;
    blocos.push_back(std::move(b));
  }
  // The sort is ascending by period result, so the biggest loss comes first. stable_sort keeps
  // equal results in ascending magic order.
  std::stable_sort(blocos.begin(), blocos.end(), [](const BlocoRobo& a, const BlocoRobo& b) {
    return a.metricas_periodo.resultado < b.metricas_periodo.resultado;
  });
  // The robot page gets a copy of the context with the robot mode on and a fixed origin label,
  // plus the combined metrics of all robot operations in the history and in the cut.
  ContextoPainel ctx_robos = ctx;
  ctx_robos.modo_robos = true;
  ctx_robos.rotulo_origem = "operações de robô";
  const std::string robo =
      pagina_modo_robo(ctx_robos, blocos, calcular_metricas(robos_todas, c.saldo),
                       calcular_metricas(robos_periodo, saldo_fim));
  saida.push_back({c.nome + "-robo.html", robo, false});
  // The wrapped robot document is only written when there are blocks. It is marked as a document
  // but has no golden copy.
  if (!blocos.empty())
    saida.push_back(
        {c.nome + "-robo-pagina.html", documento_do_fragmento("Modo robô", robo), true, false});
}

// A small deterministic generator for the long history.
struct Sorteio {
  // Starting from the same seed always gives the same sequence.
  std::uint64_t estado;
  std::uint64_t proximo() {
    // Each call is one linear congruential step with 64-bit wraparound, returning the top 31 bits
    // of the state.
    estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
    return estado >> 33;
  }
  // ate(n) gives a value from 0 to n-1 by taking the remainder, so n must be positive.
  int ate(int n) { return static_cast<int>(proximo() % static_cast<std::uint64_t>(n)); }
};

std::string dia_com_pontos(std::int64_t dia) {
  DiaCivil d = dia_civil(dia);
  // The day is written in the dotted year.month.day form of the CSV timestamps, and op appends the
  // time.
  return preencher("{0:04}.{1:02}.{2:02}", {d.ano, d.mes, d.dia});
}

std::int64_t dia_de(std::string_view texto) {
  // A date that cannot be read falls back to a default-built DataHora instead of failing.
  return dias_desde_1970(ler_data_hora(std::string(texto) + " 00:00:00").value_or(DataHora{}));
}

std::vector<Conta> contas() {
  // The accounts come in a fixed order (vazia, nove, robos, longa, relatorio), which sets the
  // order of the files.
  std::vector<Conta> lista;

  Conta vazia;
  vazia.nome = "vazia";
  // Only the header with dias at 0 gives no operations, no cut, no fragments and no robot blocks.
  // This account still yields its account page and robot fragment.
  vazia.texto = std::string(CABECALHO);
  vazia.conta = "5001";
  vazia.hoje = "2025-03-10";
  vazia.janela = "histórico inteiro";
  lista.push_back(vazia);

  // Nine manual operations in one week; clocks known and equal.
  Conta nove;
  nove.nome = "nove";
  nove.conta = "5002";
  nove.moeda = "R$";
  nove.hoje = "2025-03-10";
  nove.dias = 7;
  nove.de = "2025-03-04";
  nove.ate = "2025-03-10";
  nove.janela = "última semana";
  nove.fuso = {0, 120, true, true};
  nove.fragmentos = true;
  // Nine manual operations fall over four days, two of them on WINJ25, and 42.5 and 130 are
  // written as sells. The 7-day cut makes the warning read "7 dias".
  nove.texto =
      csv({op("2025.03.04", 9, 5, 20, 42.5), op("2025.03.04", 11, 30, 45, -18),
           op("2025.03.05", 10, 0, 15, 12), op("2025.03.05", 15, 40, 30, -61.25),
           op("2025.03.06", 8, 10, 5, 7.75), op("2025.03.06", 14, 0, 90, 130),
           op("2025.03.07", 9, 45, 25, -22), op("2025.03.07", 16, 20, 10, 0.5, 0, "WINJ25"),
           op("2025.03.07", 17, 0, 35, -9, 0, "WINJ25")});
  lista.push_back(nove);

  // Manual operations and two robots, one with a negative magic number; the server three
  // hours ahead of the computer.
  Conta robos;
  robos.nome = "robos";
  robos.conta = "5003";
  // The broker name puts HTML special characters into text the pages print.
  robos.corretora = "Corretora <Alfa> & Cia";
  robos.hoje = "2025-03-12";
  robos.dias = 30;
  robos.de = "2025-02-11";
  robos.ate = "2025-03-12";
  robos.janela = "último mês";
  robos.fuso = {180, 120, true, true};
  robos.fragmentos = true;
  {
    std::vector<Linha> linhas;
    Sorteio s{7};
    // The loop runs over the weekdays from 2025-01-20 to 2025-03-11, starting before the 30-day
    // cut so the history and the period differ. Each day gets one manual operation between 9 and
    // 11 h with a result from -50 to 69. With chance 2/3 it also gets an XAUUSD operation from
    // robot 1001, and with chance 1/2 one from robot -7 whose comment holds angle brackets. Adding
    // or removing any draw changes every later value and so every golden copy.
    for (std::int64_t d = dia_de("2025-01-20"); d <= dia_de("2025-03-11"); ++d) {
      if (dia_da_semana(d) >= 5) continue;
      const std::string dia = dia_com_pontos(d);
      linhas.push_back(op(dia, 9 + s.ate(3), s.ate(60), 10 + s.ate(50), s.ate(120) - 50.0));
      if (s.ate(3) > 0)
        linhas.push_back(op(dia, 1 + s.ate(6), s.ate(60), 5, s.ate(60) - 32.0, 1001, "XAUUSD"));
      if (s.ate(2) == 0) {
        Linha l = op(dia, 14 + s.ate(6), s.ate(60), 3, s.ate(40) - 24.0, -7, "EURUSD");
        l.comentario = "Scalper <v2>";
        linhas.push_back(l);
      }
    }
    robos.texto = csv(linhas);
  }
  lista.push_back(robos);

  // A long history with money risk: 18 months; the server's UTC offset known, the computer's
  // clock not.
  Conta longa;
  longa.nome = "longa";
  longa.conta = "5004";
  longa.saldo = 25000;
  longa.hoje = "2025-03-10";
  longa.dias = 90;
  longa.de = "2024-12-11";
  longa.ate = "2025-03-10";
  longa.janela = "3 meses";
  longa.fuso = {0, 180, false, true};
  {
    std::vector<Linha> linhas;
    Sorteio s{42};
    const std::string_view ativos[] = {"EURUSD", "GBPUSD", "USDJPY", "WINJ25"};
    // Weekends are skipped before drawing, because || short-circuits. Of the weekdays, s.ate(10) <
    // 8 drops eight in ten. Each kept day gets one or two trades with results from -115 to 144,
    // the second starting three hours later.
    for (std::int64_t d = dia_de("2023-09-01"); d <= dia_de("2025-03-07"); ++d) {
      if (dia_da_semana(d) >= 5 || s.ate(10) < 8) continue;
      const std::string dia = dia_com_pontos(d);
      const int n = 1 + s.ate(2);
      for (int i = 0; i < n; ++i) {
        Linha l = op(dia, 8 + 3 * i + s.ate(3), s.ate(60), 5 + s.ate(90), s.ate(260) - 115.0, 0,
                     ativos[s.ate(4)]);
        // One trade in five has 0.2 lots, and one in twelve has its last stop 0.003 further from
        // the entry than the first.
        l.volume = s.ate(5) == 0 ? 0.2 : 0.1;
        l.valor_ponto = 1000;
        if (s.ate(12) == 0) l.stop_ultimo = l.stop - 0.003;  // moved away
        linhas.push_back(l);
      }
    }
    longa.texto = csv(linhas);
  }
  lista.push_back(longa);

  // A terminal's report: no magic numbers, no stop data, no clock offsets.
  Conta relatorio;
  relatorio.nome = "relatorio";
  relatorio.conta = "5005";
  relatorio.hoje = "";
  relatorio.janela = "histórico inteiro";
  // An empty hoje, no cut and do_relatorio mean no origin note. Every row is written without the
  // stop columns.
  relatorio.do_relatorio = true;
  {
    std::vector<Linha> linhas;
    Sorteio s{3};
    for (std::int64_t d = dia_de("2025-02-03"); d <= dia_de("2025-02-28"); ++d) {
      if (dia_da_semana(d) >= 5) continue;
      // Each February weekday gets one 20-minute trade between 10 and 14 h, with a result from -40
      // to 49.
      Linha l = op(dia_com_pontos(d), 10 + s.ate(5), s.ate(60), 20, s.ate(90) - 40.0);
      l.com_stop = false;
      linhas.push_back(l);
    }
    relatorio.texto = csv(linhas);
  }
  lista.push_back(relatorio);
  return lista;
}

}  // namespace

std::string documento_do_fragmento(const std::string& titulo, const std::string& fragmento) {
  // The window's own page supplies what the fragment leaves to it: the secondary surface and
  // the two button classes.
  constexpr std::string_view JANELA =
      ":root{--sup2:#f1f1ee}@media (prefers-color-scheme:dark){:root{--sup2:#232322}}"
      ".bt{background:var(--sup2);color:var(--ink);border:1px solid var(--grid);border-radius:8px;"
      "padding:6px 14px;font:inherit;cursor:pointer}.bt.primario{background:var(--pos);"
      "border-color:var(--pos);color:#fff}\n";
  // The title is escaped and the kept fragment is not. The test's corpo() cuts the body on the
  // exact "<body><div class=\"wrap\">" and "</div></body>" markers written below.
  std::string html =
      "<!doctype html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n"
      "<title>" +
      escapar_html(titulo) + " — CADRIX Vuro</title>\n<style>\n";
  // The two panel sheets go first and the window's extra rules last.
  html += ESTILO_PAINEL_DOCUMENTO;
  html += ESTILO_PAINEL;
  html += JANELA;
  html += "</style>\n</head>\n<body><div class=\"wrap\">\n";
  html += fragmento;
  html += "\n</div></body>\n</html>\n";
  return html;
}

std::vector<ArquivoPagina> paginas_de_exemplo() {
  std::vector<ArquivoPagina> saida;
  // All pages of one account are appended before the next account starts.
  for (const Conta& c : contas()) escrever_paginas(c, saida);
  return saida;
}

}  // namespace vuro::teste
