// A trade's share of the balance is of the balance it opened with, where the positions carry it:
// money put in or taken out later (the account file's balance) changes no past share. Where
// they do not, the balance is worked back from the account's, to the end of the days measured,
// the same on the account page and in the period comparison.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <tuple>

#include "conta_da_pasta.hpp"
#include "formatacao.hpp"
#include "main/analise/desempenho.hpp"
#include "numeros.hpp"

namespace vuro {
namespace {

// 2026-02-28 12:00 UTC.
const Relogio RELOGIO{1772280000, "2026-02-28"};

// Thirty trades in February, each risking about 20 of a balance that goes from 2.000 to 2.600:
// 140 earned in the first two weeks, 460 in the last two.
class SaldoDeAbertura : public teste::ContaDaPasta {
 protected:
  SaldoDeAbertura() : ContaDaPasta("saldo_de_abertura") {}
  std::filesystem::path posicoes_csv() const {
    return pasta / "MQL5/Files/CadrixMonitor/posicoes.csv";
  }
  // Written as a new file, as a monitor's rewrite leaves it: the open account sees a change.
  void trocar(const std::filesystem::path& arquivo, const std::string& de,
              const std::string& para) {
    std::stringstream lido;
    lido << std::ifstream(arquivo, std::ios::binary).rdbuf();
    std::filesystem::path novo = arquivo;
    novo += ".novo";
    std::ofstream(novo, std::ios::binary) << std::regex_replace(lido.str(), std::regex(de), para);
    std::filesystem::rename(novo, arquivo);
  }
  void saldo_da_conta(const std::string& saldo) {
    trocar(conta_csv(), "saldo;[0-9.]+", "saldo;" + saldo);
  }
  // Lines as an older monitor wrote them: no balance at the opening.
  void sem_saldo_de_abertura() { trocar(posicoes_csv(), ";[0-9.]+;0\n", ";;0\n"); }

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
// each period. A worked-back balance that reaches 0 is none: the page shows no share, the
// comparison says it is not known.
TEST_F(SaldoDeAbertura, PaginaDaContaEComparacaoComOMesmoSaldo) {
  struct Caso {
    const char* nome;
    bool com_saldo_de_abertura;
    const char* saldo;
    const char* antes;  // the risk share of each period; "" where none is known
    const char* agora;
  };
  const Caso casos[] = {
      {"com o saldo de abertura", true, "2600.00", "1,0%", "0,9%"},
      {"depois de um saque", true, "1100.00", "1,0%", "0,9%"},
      {"de volta do saldo da conta", false, "2600.00", "1,0%", "0,8%"},
      // 40 at the end of the first two weeks: their trades lost more than that.
      {"de volta de um saldo que chega a zero", false, "500.00", "", "9,5%"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    restaurar();
    if (!c.com_saldo_de_abertura) sem_saldo_de_abertura();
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
        EXPECT_EQ(risco.find(" do saldo"), std::string::npos) << risco;
        EXPECT_EQ(na_comparacao, "não se sabe");
      }
    }
  }
}

}  // namespace
}  // namespace vuro
