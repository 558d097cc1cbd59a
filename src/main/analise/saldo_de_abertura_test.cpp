// A trade's share of the balance is of the balance it opened with, where the positions carry it:
// money put in or taken out later (the account file's balance) changes no past share, and money
// put in is no gain. Where they do not, the balance is worked back from the account's, to the
// end of the days measured, the same on the account page and in the period comparison; one
// that reaches 0 anywhere is none, as is one written as 0 or below.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#include "conta_da_pasta.hpp"
#include "formatacao.hpp"
#include "main/analise/ativo.hpp"
#include "main/analise/desempenho.hpp"
#include "numeros.hpp"

namespace vuro {
namespace {

// 2026-02-28 12:00 UTC.
const Relogio RELOGIO{1772280000, "2026-02-28"};

// Rewrites `arquivo` through a regular expression, as a new file, as a monitor's rewrite leaves
// it: the open account sees a change.
void trocar(const std::filesystem::path& arquivo, const std::string& de, const std::string& para) {
  std::stringstream lido;
  lido << std::ifstream(arquivo, std::ios::binary).rdbuf();
  std::filesystem::path novo = arquivo;
  novo += ".novo";
  std::ofstream(novo, std::ios::binary) << std::regex_replace(lido.str(), std::regex(de), para);
  std::filesystem::rename(novo, arquivo);
}

// Thirty trades in February, each risking about 20 of a balance that goes from 2.000 to 2.600:
// 140 earned in the first two weeks, 460 in the last two.
class SaldoDeAbertura : public teste::ContaDaPasta {
 protected:
  SaldoDeAbertura() : ContaDaPasta("saldo_de_abertura") {}
  std::filesystem::path posicoes_csv() const {
    return pasta / "MQL5/Files/CadrixMonitor/posicoes.csv";
  }
  void saldo_da_conta(const std::string& saldo) {
    trocar(conta_csv(), "saldo;[0-9.]+", "saldo;" + saldo);
  }
  // Lines as an older monitor wrote them: no balance at the opening. `abertura` picks the lines
  // by the text their open time begins with.
  void sem_saldo_de_abertura(const std::string& abertura = "") {
    trocar(posicoes_csv(), "(;" + abertura + "[^\n]*);[0-9.]+;0\n", "$1;;0\n");
  }

  ResultadoAnalise pagina(const char* de, const char* ate) {
    return montar_analise(*abrir(), "conta", 0, de, ate,
                          OpcoesAnalise{false, VisoesDosDias::sob_demanda}, RELOGIO);
  }
};

// The text between `antes` and the next `depois` after it; empty when `antes` is not there.
std::string entre(const std::string& html, std::string_view antes, std::string_view depois) {
  const std::size_t i = html.find(antes);
  if (i == std::string::npos) return {};
  const std::size_t j = html.find(depois, i + antes.size());
  return html.substr(i + antes.size(), j - i - antes.size());
}

std::string risco_da_pagina(const ResultadoAnalise& r) {
  return entre(r.html, "<span>Risco por operação</span>", "</div>");
}
std::string queda_da_pagina(const ResultadoAnalise& r) {
  return entre(r.html, " Foram ", " do saldo que a conta tinha no ponto mais alto");
}
std::string retorno_da_pagina(const ResultadoAnalise& r) {
  return entre(r.html, "<span>Retorno no período</span>", "</b>");
}

TEST_F(SaldoDeAbertura, DepositoOuSaqueNaoMudaAsParcelasPassadas) {
  const ResultadoAnalise antes = pagina("2026-02-01", "2026-02-28");
  ASSERT_TRUE(antes.ok) << antes.erro;
  EXPECT_NE(risco_da_pagina(antes).find("0,9% do saldo"), std::string::npos)
      << risco_da_pagina(antes);
  EXPECT_EQ(queda_da_pagina(antes), "cerca de 2,7%");
  EXPECT_NE(retorno_da_pagina(antes).find("+30%"), std::string::npos) << retorno_da_pagina(antes);
  for (const char* saldo : {"1100.00", "42600.00"}) {  // a withdrawal, a deposit
    SCOPED_TRACE(saldo);
    saldo_da_conta(saldo);
    const ResultadoAnalise depois = pagina("2026-02-01", "2026-02-28");
    ASSERT_TRUE(depois.ok) << depois.erro;
    EXPECT_EQ(risco_da_pagina(depois), risco_da_pagina(antes));
    EXPECT_EQ(queda_da_pagina(depois), queda_da_pagina(antes));
    EXPECT_EQ(retorno_da_pagina(depois), retorno_da_pagina(antes));
  }
}

// The comparison's risk share, from its card of the risk: before and now.
std::pair<std::string, std::string> risco_da_comparacao(const ResultadoComparacao& c) {
  const std::string cartao = entre(c.cards, "<h4>risco por operação</h4>", "</div></div>");
  auto numero = [](std::string texto) -> std::string {
    // The card may carry more decimals than the page: read back and written by the one rule.
    texto = std::regex_replace(texto, std::regex(","), ".");
    const auto lido = ler_numero(texto.substr(0, texto.find('%')));
    return lido ? percentual_curto(*lido) : texto;
  };
  return {numero(entre(cartao, "antes, de 01/02 a 14/02: <b>", "</b>")),
          numero(entre(cartao, "15/02 a 28/02: <b>", "</b>"))};
}

// The two periods of a comparison, read on the account page and compared: the same risk share,
// of the balance each trade opened with or, without it, of the balance worked back to the end of
// each period. A worked-back balance that reaches 0 anywhere in the account's history is none,
// on either period: the page shows no share, and the comparison has none to compare.
TEST_F(SaldoDeAbertura, PaginaDaContaEComparacaoComOMesmoSaldo) {
  struct Caso {
    const char* nome;
    const char* sem_saldo_de_abertura;  // the lines without it, by their open time; none: null
    const char* saldo;
    const char* antes;  // the risk share of each period; "" where none is known
    const char* agora;
    const char* saldo_da_402 = nullptr;  // the balance written on the line of 02/02 12:00
  };
  const Caso casos[] = {
      {"com o saldo de abertura", nullptr, "2600.00", "1,0%", "0,9%"},
      {"depois de um saque", nullptr, "1100.00", "1,0%", "0,9%"},
      {"de volta do saldo da conta", "", "2600.00", "1,0%", "0,8%"},
      // 40 at the end of the first two weeks: their trades lost more than that.
      {"de volta de um saldo que chega a zero", "", "500.00", "", ""},
      {"só as duas primeiras semanas de volta de um saldo que chega a zero",
       "2026.02.(0[1-9]|1[0-4])", "500.00", "", "0,9%"},
      // One rule for a balance written as 0 or below and one worked back to 0 or below.
      {"um saldo de abertura escrito como 0", nullptr, "2600.00", "", "0,9%", "0.00"},
      {"um saldo de abertura negativo", nullptr, "2600.00", "", "0,9%", "-5.00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    restaurar();
    if (c.sem_saldo_de_abertura) sem_saldo_de_abertura(c.sem_saldo_de_abertura);
    if (c.saldo_da_402)
      trocar(posicoes_csv(), "(\n402;[^\n]*);[0-9.]+;0\n",
             std::string("$1;") + c.saldo_da_402 + ";0\n");
    saldo_da_conta(c.saldo);
    const ResultadoAnalise antes = pagina("2026-02-01", "2026-02-14");
    const ResultadoAnalise agora = pagina("2026-02-15", "2026-02-28");
    ASSERT_TRUE(antes.ok && agora.ok);
    const ResultadoComparacao comparacao =
        pesquisar_desempenho("pasta", pasta.caminho().string(), "2026-02-15", "2026-02-28");
    ASSERT_TRUE(comparacao.ok) << comparacao.erro;
    const auto [risco_antes, risco_agora] = risco_da_comparacao(comparacao);
    for (const auto& [pagina, esperado, na_comparacao] :
         {std::tuple(&antes, c.antes, risco_antes), std::tuple(&agora, c.agora, risco_agora)}) {
      const std::string risco = risco_da_pagina(*pagina);
      if (*esperado) {
        EXPECT_NE(risco.find(std::string(esperado) + " do saldo"), std::string::npos) << risco;
        EXPECT_EQ(na_comparacao, esperado);
      } else {
        // No share of a balance that is none: neither the risk's, the return nor the drop's.
        EXPECT_EQ(risco.find(" do saldo"), std::string::npos) << risco;
        EXPECT_EQ(retorno_da_pagina(*pagina), "");
        EXPECT_EQ(queda_da_pagina(*pagina), "");
        // Not known now either: no card to compare.
        EXPECT_EQ(na_comparacao, *c.agora ? "não se sabe" : "");
      }
    }
  }
}

// Money put in is neither a gain nor a loss. Two accounts of 1.000 that got 40.000 more: one
// on 25/10, between twenty days of +10 and a November of ten −200 and sixteen +50 (the whole
// history: 1.000 lost of the 41.000 put in, a fall of 2.000 from a peak of 41.200); one on 05/11
// while a trade opened on 02/11 ran until 20/11, then fourteen small trades (15/11 to 30/11:
// +170 on 41.059, a fall of 16 from a peak of 41.143). The return is of the balance the period
// began with and what came in during it; the drawdown's share, of the balance the account
// held at its peak. Two more of 1.000 where nothing came in: a trade open from 10/11 to 15/11
// beside one of 10/11 to 11/11 that made +500 or −500 before the period 14/11 to 20/11 began
// (balance 1.500 or 500 at its start), then five small trades.
struct CasoDeDeposito {
  const char* pasta;
  const char* de;
  const char* ate;
  const char* retorno;
  bool entrou;  // the return card says money came in
  const char* queda;
  const char* observacao;  // the drawdown's share in the observations; "" when none cites it
};

class Deposito : public teste::ContaDaPasta, public ::testing::WithParamInterface<CasoDeDeposito> {
 protected:
  Deposito() : ContaDaPasta(GetParam().pasta) {}
  ResultadoAnalise pagina(const char* filtro, bool com_relatorio) {
    const CasoDeDeposito& c = GetParam();
    return montar_analise(*abrir(), filtro, 0, c.de, c.ate,
                          OpcoesAnalise{com_relatorio, VisoesDosDias::sob_demanda},
                          Relogio{1796040000, "2026-11-30"});
  }
};

TEST_P(Deposito, NaoEGanhoNemPerda) {
  const CasoDeDeposito& c = GetParam();
  const ResultadoAnalise conta = pagina("conta", true);
  ASSERT_TRUE(conta.ok) << conta.erro;
  EXPECT_EQ(retorno_da_pagina(conta), c.retorno);
  EXPECT_EQ(conta.html.find("e o que entrou nele") != std::string::npos, c.entrou);
  EXPECT_EQ(queda_da_pagina(conta), c.queda);
  if (!*c.observacao) return;
  EXPECT_NE(conta.html.find(c.observacao), std::string::npos);
  EXPECT_NE(conta.relatorio.find(c.observacao), std::string::npos);
  // The asset view of the same trades (all of one symbol) says the same.
  const ResultadoAtivo ativo =
      analisar_ativo("pasta", pasta.caminho().string(), "EURUSD", c.de, c.ate);
  ASSERT_TRUE(ativo.ok) << ativo.erro;
  EXPECT_NE(ativo.html.find(c.observacao), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Contas, Deposito,
    ::testing::Values(
        CasoDeDeposito{
            "depositos/no_historico", "2026-10-01", "2026-11-30", "<b class=\"neg\">−2,4%", true,
            "cerca de 4,9%",
            "A queda foi de 4,9% do melhor saldo, e desfazer isso pediria 5,1% de ganho."},
        CasoDeDeposito{"depositos/com_operacao_aberta", "2026-11-15", "2026-11-30",
                       "<b class=\"pos\">+0,4%", false, "menos de 0,1%", ""},
        CasoDeDeposito{"depositos/ganho_antes_do_inicio", "2026-11-14", "2026-11-20",
                       "<b class=\"pos\">+2,3%", false, "", ""},
        CasoDeDeposito{"depositos/perda_antes_do_inicio", "2026-11-14", "2026-11-20",
                       "<b class=\"neg\">−2,0%", false, "cerca de 5,8%", ""}));

}  // namespace
}  // namespace vuro
