/*
 * Tests the report cut against one sample account of six operations: WIN$N on 10 May, twice on the
 * 13th and once on the 14th, PETR4 on the 15th, and a lowercase win$n on the 20th, with mixed
 * magic numbers. The cases cover day and symbol cuts, the errors returned as text, the fallbacks
 * when account fields are missing or malformed, and the pieces of report file names.
 */
#include "main/exportacao/relatorio.hpp"

#include <gtest/gtest.h>

#include "operacao_teste.hpp"
#include "periodos.hpp"

namespace vuro {
namespace {

// Each operation opens at 10:00 and closes at 10:30 of the given day; magic 0 marks a manual one.
Operacao op(std::string dia, double lucro, std::int64_t magic = 0, std::string ativo = "WIN$N") {
  auto o = teste::operacao(dia + " 10:00:00", dia + " 10:30:00", lucro);
  o.magic = magic;
  o.symbol = std::move(ativo);
  return o;
}

ContaCarregada conta_exemplo() {
  ContaCarregada c;
  c.operacoes = {op("2024.05.10", 10, 7),         op("2024.05.13", 20, 0),
                 op("2024.05.13", -5, 111),       op("2024.05.14", 8, 111),
                 op("2024.05.15", 3, 0, "PETR4"), op("2024.05.20", -4, 0, "win$n")};
  c.campos = {{"conta", "12345-6"},       {"moeda", "R$"},
              {"saldo", "5000"},          {"servidor_menos_local_min", "180"},
              {"fuso_servidor_min", "x"}, {"corretora", "Corretora <A>"}};
  return c;
}

// Unwraps the report. On an error it records a failure carrying the error text and returns an
// empty report, so the test can go on.
RelatorioDoRecorte recorte_ok(RecorteOuErro r) {
  if (const auto* erro = std::get_if<std::string>(&r)) {
    ADD_FAILURE() << *erro;
    return {};
  }
  return std::move(std::get<RelatorioDoRecorte>(r));
}

TEST(RecorteDoRelatorio, DiaComOrigemETexto) {
  struct Caso {
    std::string dia;
    std::uint64_t n;
    std::string rotulo;
  };
  // On the 13th one operation is manual and one is magic 111, which gives "todas"; the 14th has
  // only magic 111, and the 15th only magic 0.
  const Caso casos[] = {{"2024-05-13", 2, "todas as operações"},
                        {"2024-05-14", 1, "operações de robô"},
                        {"2024-05-15", 1, "operações suas"}};
  const auto conta = conta_exemplo();
  for (const auto& c : casos) {
    // The filter and the window play no part in a day's cut.
    auto r = montar_recorte(conta, "dia", c.dia, "2024-01-01", "2024-01-02");
    const auto rel = recorte_ok(r);
    EXPECT_EQ(rel.metricas.n, c.n) << c.dia;
    EXPECT_EQ(rel.contexto.rotulo_origem, c.rotulo) << c.dia;
    EXPECT_FALSE(rel.ativo);
  }
  const auto dia = recorte_ok(montar_recorte(conta, "dia", "2024-05-13", "", ""));
  EXPECT_EQ(dia.titulo, "Como foi o dia 13/05/2024");
  EXPECT_EQ(dia.contexto.texto_periodo, "dia 13/05/2024");
  EXPECT_EQ(dia.contexto.conta, "12345-6");
  EXPECT_EQ(dia.contexto.corretora, "Corretora <A>");
  EXPECT_EQ(dia.contexto.moeda, "R$");
  // The cut never fills `hoje` or the terminal-report flag, so both keep their defaults.
  EXPECT_TRUE(dia.contexto.hoje.empty());
  EXPECT_FALSE(dia.contexto.do_relatorio_terminal);
  EXPECT_EQ(dia.contexto.fuso, (FusoConta{180, 0, true, false}));
  // The balance at the end of the cut's day: the account's latest balance less what came after.
  const auto todas = referencias(conta.operacoes);
  EXPECT_EQ(dia.metricas, calcular_metricas(filtrar_periodo(todas, "2024-05-13", "2024-05-13"),
                                            saldo_no_inicio(todas, 5000, "2024-05-13")));
}

TEST(RecorteDoRelatorio, AtivoExatoNoPeriodo) {
  const auto conta = conta_exemplo();
  // The window covers all of May, so the 10th, both operations on the 13th and the 14th count,
  // giving 4.
  const auto rel = recorte_ok(montar_recorte(conta, "ativo", "WIN$N", "2024-05-01", "2024-05-31"));
  EXPECT_EQ(rel.metricas.n, 4u);  // "win$n" is another symbol
  EXPECT_TRUE(rel.ativo);
  EXPECT_EQ(rel.titulo, "Como você foi com o WIN$N");
  EXPECT_EQ(rel.contexto.texto_periodo, "WIN$N · 01/05/2024 a 31/05/2024");
  // Magic 7 and 111 alongside magic 0 mix both origins.
  EXPECT_EQ(rel.contexto.rotulo_origem, "todas as operações");
  // The '-' in the account and the '$' in the symbol both become '_'.
  EXPECT_EQ(base_do_nome_relatorio(rel.contexto.conta, "WIN$N", "20240513-0942"),
            "cadrix-relatorio-12345_6-WIN_N-20240513-0942");
}

TEST(RecorteDoRelatorio, FalhasAntesDeQualquerArquivo) {
  const auto conta = conta_exemplo();
  // Each tuple is escopo, alvo, de, ate. The symbol match is case-sensitive, and a window whose
  // start falls after its end holds nothing.
  const std::tuple<std::string, std::string, std::string, std::string> vazios[] = {
      {"dia", "2024-05-11", "", ""},
      {"dia", "", "", ""},
      {"ativo", "WIN$N", "", ""},
      {"ativo", "Win$n", "2024-05-01", "2024-05-31"},
      {"ativo", "WIN$N", "2024-05-31", "2024-05-01"},
  };
  for (const auto& [escopo, alvo, de, ate] : vazios) {
    auto r = montar_recorte(conta, escopo, alvo, de, ate);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << escopo << ' ' << alvo;
    EXPECT_EQ(std::get<std::string>(r), "não há operação neste recorte");
  }
  // An account with no operations fails before any filtering and has its own text.
  auto sem = montar_recorte(ContaCarregada{}, "dia", "2024-05-13", "", "");
  EXPECT_EQ(std::get<std::string>(sem), "não encontrei operações");
  // A limit that is no day of the calendar is never printed as the period's end.
  for (const auto& [de, ate] :
       {std::pair{"2024-05-01", "10000-01-01"}, std::pair{"0000-12-31", "2024-05-31"}}) {
    auto fora = montar_recorte(conta, "ativo", "WIN$N", de, ate);
    ASSERT_TRUE(std::holds_alternative<std::string>(fora)) << de << ' ' << ate;
    EXPECT_EQ(std::get<std::string>(fora), "escolha uma data inicial e uma final válidas");
  }
}

TEST(RecorteDoRelatorio, FatosDaContaAusentes) {
  auto conta = conta_exemplo();
  // Only an empty currency and a non-numeric balance remain, with no account number, broker or
  // time-zone facts.
  conta.campos = {{"moeda", ""}, {"saldo", "nan"}};
  const auto rel = recorte_ok(montar_recorte(conta, "dia", "2024-05-13", "", ""));
  EXPECT_EQ(rel.contexto.moeda, "");
  EXPECT_EQ(rel.contexto.conta, "");
  // The broker the account page names too: a document's header has no empty place in it.
  EXPECT_EQ(rel.contexto.corretora, "MetaTrader 5");
  // Without the offset fields the time zone keeps its default value.
  EXPECT_EQ(rel.contexto.fuso, FusoConta{});
  conta.campos.clear();
  // With no fields at all the currency falls back to "US$", while an empty "moeda" field above
  // stays empty.
  EXPECT_EQ(recorte_ok(montar_recorte(conta, "dia", "2024-05-13", "", "")).contexto.moeda, "US$");
}

// A report's name says whose it is: the account's number, else the chosen file's name.
TEST(RecorteDoRelatorio, ContaNoNome) {
  struct Caso {
    const char* conta;  // nullptr: no such fact
    const char* arquivo;
    const char* nome;
  };
  const Caso casos[] = {
      {"12345-6", "posicoes.csv", "12345-6"},
      {nullptr, "minhas posições.csv", "minhas posições"},
      {"", "historico-c.csv", "historico-c"},
      {nullptr, "sem_extensao", "sem_extensao"},
      {nullptr, "", "conta"},
  };
  for (const Caso& c : casos) {
    ContaCarregada conta;
    // A null `conta` leaves the field absent, which differs from the empty-string case that also
    // falls back to the stem.
    if (c.conta) conta.campos["conta"] = c.conta;
    conta.arquivo = c.arquivo;
    EXPECT_EQ(conta_do_nome_relatorio(conta), c.nome) << c.arquivo;
  }
  ContaCarregada arquivo;
  arquivo.arquivo = "historico-c.csv";
  // The stem's '-' becomes '_' in the account part but stays in the cut and stamp parts.
  EXPECT_EQ(base_do_nome_relatorio(conta_do_nome_relatorio(arquivo), "historico", "c"),
            "cadrix-relatorio-historico_c-historico-c");
}

TEST(RecorteDoRelatorio, TrechoDoPeriodo) {
  EXPECT_EQ(recorte_do_periodo("2024-05-01", "2024-05-31", 30), "2024-05-01-a-2024-05-31");
  EXPECT_EQ(recorte_do_periodo("", "", 30), "30dias");
  EXPECT_EQ(recorte_do_periodo("2024-05-01", "", 7), "7dias");
  EXPECT_EQ(recorte_do_periodo("", "", 0), "historico");
  EXPECT_EQ(recorte_do_periodo("", "", -3), "historico");
  // An empty account leaves two hyphens in a row.
  EXPECT_EQ(base_do_nome_relatorio("", "historico", "20240513-0942"),
            "cadrix-relatorio--historico-20240513-0942");
  // Each of the five characters of "../.." becomes '_', while the stamp drops its '/'.
  EXPECT_EQ(base_do_nome_relatorio("1", "../..", "x/y"), "cadrix-relatorio-1-_____-xy");
}

}  // namespace
}  // namespace vuro
