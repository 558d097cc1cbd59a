// Operations whose profit, commission and swap cancel out (1.00 − 1.40 + 0.40 adds up to 1e-16)
// are neither wins nor losses on every screen that counts them: the account page, a robot's day,
// the day's exported report.
#include <gtest/gtest.h>

#include "conta_da_pasta.hpp"
#include "main/analise/analise.hpp"
#include "main/exportacao/relatorio.hpp"
#include "metricas/metricas.hpp"

namespace vuro {
namespace {

const Relogio RELOGIO{1772560800, "2026-03-03"};

class OperacoesZeradas : public teste::ContaDaPasta {
 protected:
  OperacoesZeradas() : ContaDaPasta("zeradas") {}
};

// The trader's day: +10, −10 and three that net 0,00. The robot's day: two that net 0,00.
TEST_F(OperacoesZeradas, NaoSaoCertasNemErradas) {
  auto conta = abrir();
  const ResultadoAnalise dia =
      montar_analise(*conta, "conta", 0, "2026-03-02", "2026-03-02",
                     OpcoesAnalise{true, VisoesDosDias::na_pagina}, RELOGIO);
  ASSERT_TRUE(dia.ok) << dia.erro;
  EXPECT_NE(dia.html.find("<span>Taxa de acerto</span><b>20%</b>"), std::string::npos);
  EXPECT_EQ(dia.html.find("<span>Taxa de acerto</span><b>40%</b>"), std::string::npos);
  EXPECT_NE(dia.relatorio.find("1 certa · 1 errada"), std::string::npos);

  const ConteudoDoDia robo = conteudo_do_dia(*conta, "robos", 0, "", "", "2026-03-03", RELOGIO);
  ASSERT_TRUE(robo.ok) << robo.erro;
  EXPECT_NE(robo.visao.find("2 operações · 0% de acerto · média USD 0,00"), std::string::npos)
      << robo.visao;

  auto carregada = carregar_conta("pasta", pasta.caminho().string());
  ASSERT_TRUE(std::holds_alternative<ContaCarregada>(carregada));
  const RecorteOuErro recorte =
      montar_recorte(std::get<ContaCarregada>(carregada), "dia", "2026-03-02", "", "");
  ASSERT_TRUE(std::holds_alternative<RelatorioDoRecorte>(recorte));
  const Metricas& m = std::get<RelatorioDoRecorte>(recorte).metricas;
  EXPECT_EQ(m.ganhos, 1u);
  EXPECT_EQ(m.perdas, 1u);
  EXPECT_EQ(m.ganho_medio, 10);
  EXPECT_EQ(m.perda_media, -10);
}

// The day view counts its wins and losses as the account page does: a trade that nets 0,00 is
// neither, on the trader's day and on the robots' day, written in the page or asked alone.
TEST_F(OperacoesZeradas, ODiaContaCertasEErradasComoAConta) {
  auto conta = abrir();
  struct Caso {
    const char* filtro;
    const char* dia;
    const char* operacoes;
  };
  const Caso casos[] = {
      {"conta", "2026-03-02", "<span>Operações</span><b>5</b><small>1 certa · 1 errada</small>"},
      {"robos", "2026-03-03", "<span>Operações</span><b>2</b><small>0 certas · 0 erradas</small>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dia);
    const ConteudoDoDia sozinho = conteudo_do_dia(*conta, c.filtro, 0, "", "", c.dia, RELOGIO);
    ASSERT_TRUE(sozinho.ok) << sozinho.erro;
    EXPECT_NE(sozinho.visao.find(c.operacoes), std::string::npos) << sozinho.visao;
    const ResultadoAnalise pagina = montar_analise(
        *conta, c.filtro, 0, "", "", OpcoesAnalise{false, VisoesDosDias::na_pagina}, RELOGIO);
    ASSERT_TRUE(pagina.ok) << pagina.erro;
    const std::size_t dia = pagina.html.find(std::string("class='visao-dia' data-dia='") + c.dia);
    ASSERT_NE(dia, std::string::npos);
    EXPECT_EQ(pagina.html.find(c.operacoes, dia), pagina.html.find("<span>Operações</span>", dia));
  }
}

}  // namespace
}  // namespace vuro
