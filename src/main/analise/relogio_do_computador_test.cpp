// A year of trades on a computer whose clock changes to summer time (New York, Lisbon), and a
// cTrader account on a New York computer: every trade lasts the time that really passed, falls
// in the market session of its own opening in UTC, and a day's session hours are those the
// computer's clock showed that day.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuso_do_teste.hpp"
#include "main/analise/analise.hpp"
#include "main/analise/ativo.hpp"
#include "main/exportacao/relatorio.hpp"
#include "metricas/metricas.hpp"
#include "pasta_temporaria.hpp"
#include "plataforma/ambiente.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;

// 2026-12-16 12:00 UTC.
const Relogio RELOGIO{1797422400, "2026-12-16"};

// A copy of one of the fixtures' monitor folders, opened as the page opens it, on a computer in
// `zona` (none: the system's own, for what does not depend on it).
class ContaNoFuso {
 public:
  ContaNoFuso(const char* origem, const char* zona) {
    amb_.definir("APPDATA", app_.caminho().string());
    if (zona) fuso_ = std::make_unique<teste::FusoDoTeste>(zona);
    fs::copy(fs::path(VURO_DIR_DADOS) / origem, pasta_.caminho(), fs::copy_options::recursive);
  }
  std::string pasta() const { return pasta_.caminho().string(); }
  std::shared_ptr<const ContaPreparada> abrir() const {
    auto aberta = conta_aberta("pasta", pasta());
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const ContaPreparada>>(aberta));
    return std::get<std::shared_ptr<const ContaPreparada>>(aberta);
  }

 private:
  teste::PastaTemporaria app_, pasta_;
  teste::Ambiente amb_;
  std::unique_ptr<teste::FusoDoTeste> fuso_;
};

struct Sessoes {
  std::uint64_t asia, europa, americas;
};

void conferir_sessoes(const ContaPreparada& conta, Sessoes esperadas) {
  const Metricas m = calcular_metricas(conta.todas(), 0);
  std::uint64_t n[3] = {};
  for (const ResumoSessao& s : resumo_por_sessao(m, fuso_da_conta(conta.conta())))
    n[static_cast<std::size_t>(s.sessao)] = s.operacoes;
  EXPECT_EQ(n[0], esperadas.asia);
  EXPECT_EQ(n[1], esperadas.europa);
  EXPECT_EQ(n[2], esperadas.americas);
}

// How many operations the bar labelled `rotulo` counts ("2 op") in the page's own session card
// (a title of its own; the days' views have cards under smaller ones).
std::string operacoes_da_barra(const std::string& html, const std::string& rotulo) {
  std::size_t cartao = html.find("Por sessão do mercado</h2>");
  if (cartao == std::string::npos) cartao = html.find("Por sessão do mercado</h4>");
  const std::size_t barra = html.find("<span class='p-rot'>" + rotulo + "</span>", cartao);
  if (barra == std::string::npos) return "sem a barra " + rotulo;
  const std::size_t qtd = html.find("<span class='p-qtd'>", barra) + 20;
  return html.substr(qtd, html.find('<', qtd) - qtd);
}

// Pieces of a day's view: times on the computer's clock, durations, session labels.
void conferir_dia(const ContaPreparada& conta, const char* dia,
                  std::initializer_list<const char*> trechos,
                  std::initializer_list<const char*> ausentes = {}) {
  const ConteudoDoDia c = conteudo_do_dia(conta, "conta", 0, "", "", dia, RELOGIO);
  ASSERT_TRUE(c.ok) << c.erro;
  for (const char* t : trechos) EXPECT_NE(c.visao.find(t), std::string::npos) << dia << " " << t;
  for (const char* t : ausentes) EXPECT_EQ(c.visao.find(t), std::string::npos) << dia << " " << t;
}

// A server on GMT+2 all year, the computer in New York (UTC−4 in summer, UTC−5 in winter): the
// monitor's list says 360 minutes in summer and 420 in winter.
TEST(RelogioDoComputador, NovaYork) {
  if (!teste::FusoDoTeste::escolhido_pelo_ambiente())
    GTEST_SKIP() << "o fuso do Windows vem do sistema, não do ambiente";
  const ContaNoFuso fixo("relogio_nova_york", teste::NOVA_YORK);
  const auto conta = fixo.abrir();
  // Summer's 08:30 in New York was 12:30 UTC: Europe, not the Americas of today's offset. So say
  // the account page, its report and the asset view.
  conferir_sessoes(*conta, {2, 2, 2});
  const ResultadoAnalise pagina = montar_analise(
      *conta, "conta", 0, "", "", OpcoesAnalise{true, VisoesDosDias::na_pagina}, RELOGIO);
  ASSERT_TRUE(pagina.ok) << pagina.erro;
  const std::string ativo = montar_ativo(conta->conta(), "EURUSD", "2025-01-01", "2026-12-16").html;
  for (const std::string* html : {&pagina.html, &pagina.relatorio, &ativo})
    for (const char* sessao : {"Ásia · 17h–02h", "Europa · 02h–08h", "Américas · 08h–17h"})
      EXPECT_EQ(operacoes_da_barra(*html, sessao), "2 op") << sessao;
  conferir_dia(*conta, "2025-07-10",
               {">08:30<", ">14:30<", "Europa · 03h–09h", "Américas · 09h–18h", "20 min"});
  conferir_dia(*conta, "2025-12-10", {">07:30<", "Europa · 02h–08h"});
  // 07:30 and 08:30 on the server both read 01:30 on the computer, whose clock went back an
  // hour in between: an hour passed; from 07:00, an hour and a half.
  conferir_dia(*conta, "2025-11-02", {">01:30<", ">01:00<", "60 min", "90 min"},
               {"&lt; 1 min", ">30 min"});
  // The day's report reads the same durations.
  auto carregada = carregar_conta("pasta", fixo.pasta());
  ASSERT_TRUE(std::holds_alternative<ContaCarregada>(carregada));
  const RecorteOuErro recorte =
      montar_recorte(std::get<ContaCarregada>(carregada), "dia", "2025-11-02", "", "");
  ASSERT_TRUE(std::holds_alternative<RelatorioDoRecorte>(recorte));
  EXPECT_DOUBLE_EQ(std::get<RelatorioDoRecorte>(recorte).metricas.duracao_media_ganho, 60);
  EXPECT_DOUBLE_EQ(std::get<RelatorioDoRecorte>(recorte).metricas.duracao_media_perda, 90);
}

// New York's folder where the computer's zone cannot place its moments: each is found in UTC
// by the server's offset of today, as without the list, which the server (on GMT+2 all year)
// kept: every trade in its own session and lasting the time that passed; the page and the
// report say why.
void conferir_pelo_servidor_de_hoje(const char* zona, std::string_view porque) {
  const ContaNoFuso fixo("relogio_nova_york", zona);
  const auto conta = fixo.abrir();
  conferir_sessoes(*conta, {2, 2, 2});
  conferir_dia(*conta, "2025-11-02", {">01:30<", ">01:00<", "60 min", "90 min"},
               {"&lt; 1 min", ">30 min"});
  const ResultadoAnalise pagina = montar_analise(
      *conta, "conta", 0, "", "", OpcoesAnalise{true, VisoesDosDias::na_pagina}, RELOGIO);
  ASSERT_TRUE(pagina.ok) << pagina.erro;
  for (const std::string* html : {&pagina.html, &pagina.relatorio})
    EXPECT_NE(html->find(porque), std::string::npos);
}

// The folder read on a computer in another zone (copied from the one in New York; or a zone the
// system cannot name, read as UTC): that zone would take New York's times as its own, while the
// account file notes how the computer's clock stood (UTC−5 in December).
TEST(RelogioDoComputador, NovaYorkLidaNoutroFuso) {
  if (!teste::FusoDoTeste::escolhido_pelo_ambiente())
    GTEST_SKIP() << "o fuso do Windows vem do sistema, não do ambiente";
  for (const char* zona : {"UTC0", teste::LISBOA, teste::SAO_PAULO}) {
    SCOPED_TRACE(zona);
    conferir_pelo_servidor_de_hoje(
        zona, "O fuso horário deste computador não é o que o CadrixMonitor anotou");
  }
}

// A computer whose system tells its zone's offset of today but not its rules of past years (the
// Windows build under Wine in a zone Wine cannot map; CTest runs it there).
TEST(RelogioDoComputador, ZonaSemRegrasDosAnos) {
  if (!variavel_de_ambiente("VURO_ZONA_SEM_REGRAS")) GTEST_SKIP() << "só numa zona sem regras";
  conferir_pelo_servidor_de_hoje(nullptr, "O sistema não informou as regras de horário de verão");
}

// The session observation says the hours the computer's clock showed for the session at the
// trades it speaks of: in New York Europe is 03h to 09h in July, 02h to 08h in December.
TEST(RelogioDoComputador, HorasDaSessaoNaObservacaoSaoAsDasOperacoes) {
  if (!teste::FusoDoTeste::escolhido_pelo_ambiente())
    GTEST_SKIP() << "o fuso do Windows vem do sistema, não do ambiente";
  struct Caso {
    std::vector<const char*> meses;  // each day of them: a loss at 12:30 UTC, a win at 18:30
    const char* texto;
  } casos[] = {
      {{"2025.07"}, "da Europa, das 03h às 09h no seu relógio, perdeu USD 900,00 em 30."},
      {{"2025.07", "2025.12"},
       "da Europa, das 02h às 08h ou das 03h às 09h no seu relógio, conforme a data, perdeu USD "
       "1.800,00 em 60."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    const ContaNoFuso fixo("relogio_nova_york", teste::NOVA_YORK);
    std::string posicoes =
        "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;"
        "commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;"
        "sl_afastamentos;saldo_abertura;posicoes_abertas\n";
    int id = 0;
    for (const char* mes : c.meses)
      for (int dia = 1; dia <= 30; ++dia)
        for (const auto& [hora, lucro] : {std::pair{"14:30", "-30.00"}, {"20:30", "40.00"}}) {
          const std::string quando =
              std::string(mes) + (dia < 10 ? ".0" : ".") + std::to_string(dia) + " " + hora;
          posicoes += std::to_string(++id) + ";" + quando + ":00;" + quando +
                      ":00;EURUSD;buy;0.10;1.1;1.1;" + lucro + ";0;0;0;;;;;;;;;\n";
        }
    teste::escrever_arquivo(fs::path(fixo.pasta()) / "MQL5/Files/CadrixMonitor/posicoes.csv",
                            posicoes);
    const ResultadoAnalise pagina = montar_analise(
        *fixo.abrir(), "conta", 0, "", "", OpcoesAnalise{false, VisoesDosDias::na_pagina}, RELOGIO);
    ASSERT_TRUE(pagina.ok) << pagina.erro;
    EXPECT_NE(pagina.html.find(c.texto), std::string::npos);
  }
}

// A server on GMT+2 and GMT+3 in the European summer, the computer in Lisbon: both change at
// the same moment, so their distance (120) never does.
TEST(RelogioDoComputador, Lisboa) {
  if (!teste::FusoDoTeste::escolhido_pelo_ambiente())
    GTEST_SKIP() << "o fuso do Windows vem do sistema, não do ambiente";
  const ContaNoFuso fixo("relogio_lisboa", teste::LISBOA);
  const auto conta = fixo.abrir();
  // 07:30 of Lisbon's summer was 06:30 UTC: Asia.
  conferir_sessoes(*conta, {1, 1, 2});
  conferir_dia(*conta, "2025-07-10", {">07:30<", "Ásia · 23h–08h", "15 min"});
  // From 18:00 of summer to 08:00 of winter: 15 hours, not 14.
  conferir_dia(*conta, "2025-10-26",
               {">18:00 <small class='outro-dia'>(aberta 25/10/2025)", "900 min"}, {"840 min"});
  conferir_dia(*conta, "2025-12-10", {">13:30<", "Américas · 13h–22h"});
}

// A cTrader writes UTC: the sessions and durations are known for certain, whatever the zone the
// computer is in; its hours come from the cBot's list of the computer's distance.
TEST(RelogioDoComputador, CTraderEmNovaYork) {
  const ContaNoFuso fixo("ctrader_nova_york", nullptr);
  const auto conta = fixo.abrir();
  conferir_sessoes(*conta, {1, 1, 1});
  conferir_dia(*conta, "2025-07-10", {">08:30<", "Europa · 03h–09h"});
  conferir_dia(*conta, "2025-11-02", {">01:30<", "60 min"}, {"&lt; 1 min"});
  conferir_dia(*conta, "2025-12-10", {">13:00<", "Américas · 08h–17h"});
}

}  // namespace
}  // namespace vuro
