/*
 * Exercises the period comparison: the refusals and the order they are checked in, how the
 * previous period is placed and clamped to the calendar, which operations fall on each period's
 * edges, when the percentage-risk delta and the currency appear, and the JSON form with its key
 * order and null for non-finite numbers. Accounts are built from synthetic operations by
 * operacoes_no_dia, so every expected count and result can be traced by hand.
 */
#include "main/analise/desempenho.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "main/resposta.hpp"
#include "operacao_teste.hpp"

namespace vuro {
namespace {

// `n` operations closed on `dia` (YYYY-MM-DD), alternating gains and losses, each with a risk.
void operacoes_no_dia(std::vector<Operacao>& ops, std::string dia, int n, double lucro = 10) {
  // The operation times are built with dots in the date, as in 2024.03.05 10:00:00.
  std::replace(dia.begin(), dia.end(), '-', '.');
  for (int i = 0; i < n; ++i) {
    // Even i gains lucro and odd i loses lucro / 2: with n = 10 and lucro = 10 that is 5 × 10 − 5
    // × 5 = 25.
    Operacao o = teste::com_risco(
        teste::operacao(dia + " 10:00:00", dia + " 10:30:00", i % 2 ? -lucro / 2 : lucro), 20);
    o.tem_dados_stop = true;
    ops.push_back(std::move(o));
  }
}

// Currency R$ unless other fields are passed; an empty list means no currency field at all.
ContaCarregada conta_com(std::vector<Operacao> ops, CamposConta campos = {{"moeda", "R$"}}) {
  return ContaCarregada{std::move(ops), std::move(campos), true};
}

// The text the refusal for invalid dates has to equal.
constexpr std::string_view DATAS = "escolha uma data inicial e uma final válidas";

TEST(MontarComparacao, RecusasNaOrdemDosPassos) {
  std::vector<Operacao> nove;  // 9 in March, 20 in February
  operacoes_no_dia(nove, "2024-03-05", 9);
  operacoes_no_dia(nove, "2024-02-10", 20);
  std::vector<Operacao> sem_anterior;  // 12 in March, nothing before
  operacoes_no_dia(sem_anterior, "2024-03-05", 12);
  std::vector<Operacao> uma;  // a count of one reads singular
  operacoes_no_dia(uma, "2024-03-05", 1);
  // The 12 in March plus one on 2024-02-20, inside the previous period 2024-01-30 to 2024-02-29.
  std::vector<Operacao> uma_antes = sem_anterior;
  operacoes_no_dia(uma_antes, "2024-02-20", 1);
  struct Caso {
    ContaCarregada conta;
    std::string de, ate, erro;
  };
  // Order matters: nove also has 20 operations in February, so its refusal shows the chosen period
  // is checked before the previous one.
  const Caso casos[] = {
      // No operation at all comes before the dates.
      {ContaCarregada{}, "", "", "não encontrei operações"},
      {conta_com(nove), "", "2024-03-31", std::string(DATAS)},
      {conta_com(nove), "2024-03-01", "", std::string(DATAS)},
      {conta_com(nove), "2024-03-02", "2024-03-01", std::string(DATAS)},
      // Compared as days: dots or hyphens, the same day.
      {conta_com(nove), "2024.03.01", "2024-03-31",
       "o período escolhido tem 9 operações, e a comparação precisa de pelo menos 10 para "
       "não virar sorte. Experimente um período maior."},
      {conta_com(nove), "2024-03-02", "2024.03.01", std::string(DATAS)},
      // No day of the calendar, whatever its bytes say ("10000-01-01" sorts before "2025").
      {conta_com(nove), "2025-01-02", "10000-01-01", std::string(DATAS)},
      {conta_com(nove), "0000-06-01", "2024-03-31", std::string(DATAS)},
      {conta_com(nove), "2024-02-30", "2024-03-31", std::string(DATAS)},
      {conta_com(nove), "2024-03-01", "2024-03-31",
       "o período escolhido tem 9 operações, e a comparação precisa de pelo menos 10 para "
       "não virar sorte. Experimente um período maior."},
      {conta_com(uma), "2024-03-01", "2024-03-31",
       "o período escolhido tem 1 operação, e a comparação precisa de pelo menos 10 para "
       "não virar sorte. Experimente um período maior."},
      {conta_com(uma_antes), "2024-03-01", "2024-03-31",
       "o período anterior de mesmo tamanho tem só 1 operação — não dá para comparar com "
       "ele. Escolha um período mais antigo, ou um mais longo."},
      {conta_com(sem_anterior), "2024-03-01", "2024-03-31",
       "o período anterior de mesmo tamanho tem só 0 operações — não dá para comparar com "
       "ele. Escolha um período mais antigo, ou um mais longo."},
  };
  // Every refusal serializes with empty strings, zero numbers and no deltas, as
  // comparacao_com_erro leaves them.
  const std::string vazio =
      R"("html":"","cards":"","resumo":{"de":"","ate":"","de_ant":"","ate_ant":"","n":0,)"
      R"("n_ant":0,"resultado":0.0,"resultado_ant":0.0,"moeda":"","veredito":"","media_pct":0.0,)"
      R"("deltas":[]}})";
  for (const Caso& c : casos) {
    ResultadoComparacao r = montar_comparacao(c.conta, c.de, c.ate);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, c.erro) << c.de << " " << c.ate;
    EXPECT_EQ(*escrever_json(serializar_resultado_comparacao(std::move(r))),
              R"({"ok":false,"erro":)" + Json(c.erro).dump() + "," + vazio);
  }
}

TEST(MontarComparacao, PeriodoAnteriorDoMesmoTamanho) {
  struct Caso {
    std::string de, ate, de_ant, ate_ant;
  };
  // The third case lasts 7 days, so its previous period runs 2023-12-25 to 2023-12-31 across the
  // year boundary.
  const Caso casos[] = {
      {"2024-03-01", "2024-03-31", "2024-01-30", "2024-02-29"},
      {"2024-03-10", "2024-03-10", "2024-03-09", "2024-03-09"},
      {"2024-01-01", "2024-01-07", "2023-12-25", "2023-12-31"},
      // Dates with dots are kept as received in the summary.
      {"2024.03.01", "2024.03.31", "2024-01-30", "2024-02-29"},
  };
  for (const Caso& c : casos) {
    std::vector<Operacao> ops;
    // 10 on each edge of both periods.
    for (const std::string& dia : {c.de, c.ate, c.de_ant, c.ate_ant}) {
      std::string d = dia;
      // operacoes_no_dia expects hyphens; the dotted case still lands its operations on the same
      // days.
      std::replace(d.begin(), d.end(), '.', '-');
      operacoes_no_dia(ops, d, 10);
    }
    ResultadoComparacao r = montar_comparacao(conta_com(ops), c.de, c.ate);
    ASSERT_TRUE(r.ok) << r.erro;
    // A one-day period has both of its edges on one day: 20 either way.
    EXPECT_EQ(r.resumo.n, 20u) << c.de;
    EXPECT_EQ(r.resumo.n_ant, 20u) << c.de;
    EXPECT_EQ(r.resumo.de, c.de);
    EXPECT_EQ(r.resumo.ate, c.ate);
    EXPECT_EQ(r.resumo.de_ant, c.de_ant);
    EXPECT_EQ(r.resumo.ate_ant, c.ate_ant);
    EXPECT_EQ(r.resumo.moeda, "R$");
  }
}

// Only day boundaries decide membership: 2024-01-29 and 2024-04-01 fall outside both periods, and
// the unreadable day is in neither.
TEST(MontarComparacao, BordasDosDoisPeriodos) {
  std::vector<Operacao> ops;
  operacoes_no_dia(ops, "2024-01-29", 3);  // the day before the previous period
  operacoes_no_dia(ops, "2024-01-30", 10, 4);
  operacoes_no_dia(ops, "2024-02-29", 1, 100);  // the day before `de`
  operacoes_no_dia(ops, "2024-03-01", 9);
  operacoes_no_dia(ops, "2024-03-31", 1, 50);  // closed on `ate`
  operacoes_no_dia(ops, "2024-04-01", 3);
  ops.push_back(teste::operacao("lixo", "", 1000));  // a day that does not read
  ResultadoComparacao r = montar_comparacao(conta_com(ops), "2024-03-01", "2024-03-31");
  ASSERT_TRUE(r.ok) << r.erro;
  // Chosen: 9 on 03-01 plus 1 on 03-31 = 10; previous: 10 on 01-30 plus 1 on 02-29 = 11.
  EXPECT_EQ(r.resumo.n, 10u);
  EXPECT_EQ(r.resumo.n_ant, 11u);
  // The 9 at lucro 10 give five gains of 10 and four losses of 5, 50 − 20 = 30, plus 50 from the
  // single operation on ate: 80.
  EXPECT_DOUBLE_EQ(r.resumo.resultado, 10 * 5 - 4 * 5 + 50);
  // The 10 at lucro 4 give 5 × 4 − 5 × 2 = 10, plus 100 from the day before de: 110.
  EXPECT_DOUBLE_EQ(r.resumo.resultado_ant, 5 * 4 - 5 * 2 + 100);
  EXPECT_FALSE(r.html.empty());
  EXPECT_FALSE(r.cards.empty());
  // The cards string appears inside the page HTML.
  EXPECT_NE(r.html.find(r.cards), std::string::npos);
  EXPECT_FALSE(r.resumo.veredito.empty());
  ASSERT_FALSE(r.resumo.deltas.empty());
  EXPECT_EQ(r.resumo.deltas.front().chave, "acerto");
}

TEST(MontarComparacao, SemSaldoNaContaORiscoEmPercentualNaoCompara) {
  std::vector<Operacao> ops;
  operacoes_no_dia(ops, "2024-03-05", 10);
  operacoes_no_dia(ops, "2024-02-05", 10);
  // Builds the same 10 + 10 account with other fields and lists the delta keys it gets back.
  auto chaves = [&](CamposConta campos) {
    ResultadoComparacao r =
        montar_comparacao(conta_com(ops, std::move(campos)), "2024-03-01", "2024-03-31");
    std::vector<std::string> c;
    for (const DeltaComparacao& d : r.resumo.deltas) c.push_back(d.chave);
    return c;
  };
  auto tem = [](const std::vector<std::string>& c, std::string_view k) {
    return std::find(c.begin(), c.end(), k) != c.end();
  };
  // risco_pct is compared only when the saldo field reads as a number: absent or "mil" drops it,
  // 5000 keeps it.
  EXPECT_FALSE(tem(chaves({}), "risco_pct"));
  EXPECT_FALSE(tem(chaves({{"saldo", "mil"}}), "risco_pct"));
  EXPECT_TRUE(tem(chaves({{"saldo", "5000"}}), "risco_pct"));
  // A missing currency reads US$; an empty one stays empty.
  EXPECT_EQ(montar_comparacao(conta_com(ops, {}), "2024-03-01", "2024-03-31").resumo.moeda, "US$");
  EXPECT_EQ(
      montar_comparacao(conta_com(ops, {{"moeda", ""}}), "2024-03-01", "2024-03-31").resumo.moeda,
      "");
}

TEST(MontarComparacao, DatasIlegiveisNaoQuebram) {
  std::vector<Operacao> ops;
  operacoes_no_dia(ops, "2024-03-05", 12);
  for (auto [de, ate] : {std::pair{"2024-03-01", "zzz"}, std::pair{"aaa", "bbb"},
                         std::pair{"0000-00-00", "2024-03-31"}}) {
    // Unreadable dates, year 0 included, end in the same refusal as reversed ones rather than
    // failing.
    ResultadoComparacao r = montar_comparacao(conta_com(ops), de, ate);
    EXPECT_FALSE(r.ok) << de;
    EXPECT_EQ(r.erro, DATAS) << de;
  }
}

// The previous period begins no earlier than the calendar: from 0001-01-01 on, never in year 0
// or in a negative year.
TEST(MontarComparacao, PeriodoAnteriorDentroDoCalendario) {
  std::vector<Operacao> ops;
  operacoes_no_dia(ops, "0001-01-01", 10);
  operacoes_no_dia(ops, "0001-01-03", 10);
  // Three days from 0001-01-02: d − 3 is before the calendar, so the previous period is clamped to
  // 0001-01-01 alone, which holds its 10 operations.
  ResultadoComparacao r = montar_comparacao(conta_com(ops), "0001-01-02", "0001-01-04");
  ASSERT_TRUE(r.ok) << r.erro;
  EXPECT_EQ(r.resumo.de_ant, "0001-01-01");
  EXPECT_EQ(r.resumo.ate_ant, "0001-01-01");
  EXPECT_EQ(r.resumo.n_ant, 10u);
  EXPECT_EQ(r.html.find("/0000"), std::string::npos);
  // Chosen from the first day on, there is no day before it to compare with.
  EXPECT_EQ(montar_comparacao(conta_com(ops), "0001-01-01", "0001-01-03").erro,
            "o período anterior de mesmo tamanho tem só 0 operações — não dá para comparar com "
            "ele. Escolha um período mais antigo, ou um mais longo.");
}

TEST(SerializarComparacao, ChavesNaOrdemEValoresNaoFinitosComoNull) {
  ResultadoComparacao r;
  r.ok = true;
  r.html = "<p>";
  r.cards = "c";
  // Aggregate order: de, ate, de_ant, ate_ant, moeda, veredito, deltas, n, n_ant, resultado,
  // resultado_ant, media_pct.
  r.resumo = {
      "2024-03-01",
      "2024-03-31",
      "2024-01-30",
      "2024-02-29",
      "R$",
      "Foi bom",
      {{"acerto", "taxa de acerto", "55,00%", std::numeric_limits<double>::infinity(), true, 55},
       {"queda", "queda", "1,00", -12.5, false, 1.004}},
      20,
      11,
      1.5,
      -2,
      std::nan("")};
  // Infinity and NaN both come out as null, whole doubles such as −2 and 55 keep a .0, and keys
  // follow the insertion order of serializar_resultado_comparacao.
  EXPECT_EQ(*escrever_json(serializar_resultado_comparacao(std::move(r))),
            R"({"ok":true,"erro":"","html":"<p>","cards":"c","resumo":{"de":"2024-03-01",)"
            R"("ate":"2024-03-31","de_ant":"2024-01-30","ate_ant":"2024-02-29","n":20,"n_ant":11,)"
            R"("resultado":1.5,"resultado_ant":-2.0,"moeda":"R$","veredito":"Foi bom",)"
            R"("media_pct":null,"deltas":[{"chave":"acerto","rotulo":"taxa de acerto",)"
            R"("variacao_pct":null,"melhorou":true,"valor":"55,00%","numero":55.0},)"
            R"({"chave":"queda","rotulo":"queda","variacao_pct":-12.5,"melhorou":false,)"
            R"("valor":"1,00","numero":1.004}]}})");
}

TEST(CopiarDeltas, CopiaCampoACampoNaOrdem) {
  // DeltaMetrica takes valor first, then chave and rotulo, so the copy is checked by field name
  // rather than by position.
  const std::vector<DeltaMetrica> itens = {{"1,00", "payoff", "payoff", 3.5, true, 1},
                                           {"2,00", "queda", "queda máxima", -1, false, 2.004}};
  const std::vector<DeltaComparacao> copia = copiar_deltas(itens);
  ASSERT_EQ(copia.size(), 2u);
  EXPECT_EQ(copia[1].chave, "queda");
  EXPECT_EQ(copia[1].rotulo, "queda máxima");
  EXPECT_EQ(copia[1].valor, "2,00");
  EXPECT_EQ(copia[1].variacao_pct, -1);
  EXPECT_FALSE(copia[1].melhorou);
  EXPECT_EQ(copia[1].numero, 2.004);
  EXPECT_EQ(copia[0].chave, "payoff");
  EXPECT_TRUE(copia[0].melhorou);
}

}  // namespace
}  // namespace vuro
