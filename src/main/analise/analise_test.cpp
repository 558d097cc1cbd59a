#include "main/analise/analise.hpp"

#include <gtest/gtest.h>

#include "main/analise/visoes.hpp"
#include "modelo.hpp"
#include "pasta_temporaria.hpp"
#include "periodos.hpp"

namespace vuro {
namespace {

Operacao op(std::string dia, std::int64_t magic, double lucro, std::string simbolo = "EURUSD",
            std::string comentario = "") {
  Operacao o;
  std::string d = dia;
  std::replace(d.begin(), d.end(), '-', '.');
  o.abertura = d + " 10:00:00";
  o.fechamento = d + " 10:30:00";
  o.symbol = std::move(simbolo);
  o.type = "buy";
  o.volume = 1;
  o.profit = lucro;
  o.magic = magic;
  o.comment = std::move(comentario);
  return o;
}

class AnaliseTest : public ::testing::Test {
 protected:
  void SetUp() override { amb.definir("APPDATA", tmp.caminho().string()); }
  ResultadoAnalise analisar(const ContaCarregada& c, std::int64_t dias, std::string_view de = "",
                            std::string_view ate = "", std::string_view filtro = "conta") {
    // 2024-03-10 12:00 UTC
    return montar_analise(c, filtro, dias, de, ate, false, Relogio{1710072000, "2024-03-10"});
  }
  teste::PastaTemporaria tmp;
  teste::Ambiente amb;
};

TEST_F(AnaliseTest, ContaSemOperacoes) {
  ContaCarregada c;
  auto r = analisar(c, 7);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erro, "não encontrei operações neste arquivo");
  auto j = serializar_resultado_analise(r);
  EXPECT_FALSE(j.contains("relatorio"));
  EXPECT_EQ(
      j.dump(),
      R"({"ok":false,"erro":"não encontrei operações neste arquivo","html":"","conta":"","corretora":"","periodo":"","n_manual":0,"n_robo":0,"tem_magic":false,"filtro_usado":"","nota":"","ativos":[]})");
}

TEST_F(AnaliseTest, NotaDasObservacoesEAvisoDeRecorteCurto) {
  ContaCarregada c;
  c.do_monitor = true;
  for (int i = 0; i < 5; ++i) c.operacoes.push_back(op("2024-03-08", 0, 10));
  for (int i = 0; i < 3; ++i) c.operacoes.push_back(op("2024-03-08", 77, 10));
  auto r = analisar(c, 10);
  EXPECT_EQ(r.n_manual, 5u);
  EXPECT_EQ(r.n_robo, 3u);
  EXPECT_NE(r.html.find("⚠ Este recorte tem 10 dias. Abaixo de um mês"), std::string::npos);
  EXPECT_NE(r.html.find("As observações abaixo olham apenas as <b>suas 5 operações manuais</b>."
                        "                   As 3 de robô são avaliadas separadamente"),
            std::string::npos);
  r = analisar(c, 20);
  EXPECT_NE(r.html.find("⚠ Este recorte tem cerca de 3 semanas."), std::string::npos);
}

TEST_F(AnaliseTest, AbasDosDiasEAtivos) {
  ContaCarregada c;
  c.do_monitor = true;
  for (int i = 0; i < 5; ++i) c.operacoes.push_back(op("2024-03-08", 0, 1, "EURUSD"));
  for (int i = 0; i < 5; ++i) c.operacoes.push_back(op("2024-03-08", 0, 1, "AUDUSD"));
  for (int i = 0; i < 9; ++i) c.operacoes.push_back(op("2024-03-07", 0, 1, "WIN"));
  for (int i = 0; i < 4; ++i) c.operacoes.push_back(op("2024-03-06", 5, 1, "WIN"));
  c.operacoes.push_back(op("2024-03-05", 5, 1, "WIN"));
  auto r = analisar(c, 0);
  EXPECT_EQ(r.ativos, (std::vector<std::string>{"WIN", "AUDUSD", "EURUSD"}));
  EXPECT_NE(r.html.find("As 4 operações deste dia vieram de robô — não há hábito seu"),
            std::string::npos);
  EXPECT_NE(r.html.find("A operação deste dia vieram de robô"), std::string::npos);
  EXPECT_EQ(r.html.find("</body>"), std::string::npos);
  EXPECT_EQ(r.html.rfind("<div class=\"topo\">", 0), 0u);
}

TEST_F(AnaliseTest, RotuloDoPeriodo) {
  ContaCarregada c;
  c.do_monitor = true;
  c.operacoes.push_back(op("2024-03-10", 0, 10));
  struct Caso {
    std::int64_t dias;
    std::string_view de, ate, rotulo;
  };
  const Caso casos[] = {
      {7, "", "", "última semana"},
      {14, "", "", "últimas 2 semanas"},
      {1, "", "", "últimos 1 dias"},
      {13, "", "", "últimos 13 dias"},
      {15, "", "", "últimos 1 meses"},
      {45, "", "", "últimos 2 meses"},
      {75, "", "", "últimos 3 meses"},
      {730, "", "", "últimos 2 ano(s)"},
      {-3, "", "", "histórico inteiro"},
      {7, "2024-03-01", "2024-03-31", "período escolhido"},
      {0, "2024-03-31", "2024-03-01", "histórico inteiro"},
  };
  for (const auto& caso : casos) {
    auto r = analisar(c, caso.dias, caso.de, caso.ate);
    EXPECT_EQ(r.periodo, "2024-03-10 a 2024-03-10 · " + std::string(caso.rotulo)) << caso.dias;
  }
}

TEST_F(AnaliseTest, AvisoDoRoboParado) {
  ContaCarregada c;
  c.do_monitor = true;
  c.operacoes.push_back(op("2024-03-08", 0, 10));
  c.campos["fuso_servidor_min"] = "60";  // server clock: 2024-03-10 13:00
  struct Caso {
    std::string_view atualizado, nota;
  };
  const Caso casos[] = {
      {"2024.03.10 10:00",
       "<b>O robô parou de enviar dados há 3 horas</b> (último registro: "
       "2024/03/10 10:00). O que você está vendo"},
      {"2024.03.08 13:00", "<b>O robô parou de enviar dados há 2 dias</b>"},
      {"2024.03.08 13:01", "<b>O robô parou de enviar dados há 47 horas</b>"},
      {"2024.03.10 11:01", ""},
      {"<x-vuro>2024.03.10", ""},
  };
  for (const auto& caso : casos) {
    c.campos["atualizado"] = caso.atualizado;
    auto r = analisar(c, 0);
    EXPECT_EQ(r.nota.substr(0, caso.nota.size()), caso.nota) << caso.atualizado;
    if (caso.nota.empty()) EXPECT_EQ(r.nota, "");
    // The raw value reaches the page only escaped.
    EXPECT_EQ(r.html.find("<x-vuro>"), std::string::npos);
  }
  c.campos.erase("fuso_servidor_min");
  c.campos["atualizado"] = "2024.03.08 13:00";
  auto r = analisar(c, 0);
  EXPECT_EQ(r.nota, "");
  EXPECT_EQ(r.periodo, "2024-03-08 a 2024-03-08 · histórico inteiro · dados até 2024/03/08 13:00");
}

TEST_F(AnaliseTest, OrdemDasObservacoes) {
  // Six days with stops always set: the last three beat the first three in hit rate.
  ContaCarregada c;
  c.do_monitor = true;
  for (int i = 0; i < 6; ++i) {
    const int n = i < 3 ? (i == 0 ? 8 : 7) : (i == 3 ? 9 : 8), ganhos = i < 3 ? 3 : 5;
    for (int k = 0; k < n; ++k) {
      Operacao o = op(preencher("2024-03-0{0}", {4 + i}), 0, k < ganhos ? 10 : -10);
      o.preco_ent = 1.1;
      o.sl_inicial = o.sl_ultimo = 1.09;
      o.valor_ponto = 100000;
      o.tem_dados_stop = true;
      o.status_stop = StatusStop::Mantido;
      c.operacoes.push_back(o);
    }
  }
  auto r = montar_analise(c, "conta", 7, "", "", true, Relogio{1710072000, "2024-03-09"});
  std::vector<std::string> titulos;
  for (std::size_t i = r.relatorio.find("<h3>"); i != std::string::npos;
       i = r.relatorio.find("<h3>", i + 1)) {
    titulos.push_back(r.relatorio.substr(i + 4, r.relatorio.find("</h3>", i) - i - 4));
  }
  // Fresh milestone first, then the praise, the period's own observations, achievements last.
  ASSERT_GE(titulos.size(), 3u);
  EXPECT_NE(titulos[0].find("operações seguidas"), std::string::npos) << titulos[0];
  EXPECT_EQ(titulos[1], "Isso aqui está indo para o lado certo");
  EXPECT_NE(titulos.back().find("conquista"), std::string::npos) << titulos.back();
}

TEST(NomeDoRobo, RegraDoComentario) {
  struct Caso {
    std::vector<std::string> comentarios;
    std::string nome;
  };
  const std::vector<Caso> casos = {
      {{"Scalper EUR 2.0", "Scalper EUR 2.0", "outro"}, "Scalper EUR"},
      {{">> Grade @"}, "Grade"},
      {{"2024 setup"}, "Robô 42"},
      {{"EA1"}, "Robô 42"},
      {{"Ação"}, "Ação"},
      {{"", "  "}, "Robô 42"},
      {{"  Tendência @@ "}, "Tendência"},
  };
  for (const auto& caso : casos) {
    std::vector<Operacao> ops;
    for (const auto& cm : caso.comentarios) ops.push_back(op("2024-03-08", 42, 1, "X", cm));
    auto refs = referencias(ops);
    EXPECT_EQ(nome_do_robo(refs, 42), caso.nome) << caso.comentarios[0];
  }
}

TEST_F(AnaliseTest, SemRobosNoPeriodo) {
  ContaCarregada c;
  c.do_monitor = true;
  c.operacoes.push_back(op("2024-03-08", 0, 10));
  auto r = analisar(c, 0, "", "", "robos");
  EXPECT_EQ(r.filtro_usado, "robos");
  EXPECT_EQ(r.nota, "Sem operações por robô identificadas nesta conta.");
  EXPECT_TRUE(r.ativos.empty());
}

}  // namespace
}  // namespace vuro
