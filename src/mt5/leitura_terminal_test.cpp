#include "mt5/leitura_terminal.hpp"

#include <gtest/gtest.h>

namespace vuro {
namespace {

TEST(TituloTerminal, Partes) {
  struct Caso {
    const char* titulo;
    std::optional<TituloTerminal> esperado;
  };
  const Caso casos[] = {
      {"5012345 - Corretora-Demo: Demo Account - Hedge - Corretora S.A. - [EURUSD,H1]",
       TituloTerminal{"5012345", "Corretora-Demo", "Corretora S.A."}},
      // two parts only: no company, so the name falls back to the server
      {"77 - Servidor-Real", TituloTerminal{"77", "Servidor-Real", ""}},
      {"77 - Srv: Real - Netting", TituloTerminal{"77", "Srv", ""}},
      // every bracketed part at the end goes, an empty one stops the dropping
      {" 12 -  Srv  - a - b - [x] - [y]", TituloTerminal{"12", "Srv", "b"}},
      {"12 - Srv - a - b -  - [y]", TituloTerminal{"12", "Srv", ""}},
      {"MetaTrader 5 - Srv", std::nullopt},
      {"12a - Srv", std::nullopt},
      {" - Srv - x - y", std::nullopt},
      {"12", std::nullopt},
      {"12 - [EURUSD,H1]", std::nullopt},
      {"１２ - Srv", std::nullopt},  // full-width digits are not ASCII digits
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(ler_titulo_terminal(caso.titulo), caso.esperado) << caso.titulo;
  }
}

TEST(DiarioDoTerminal, UltimaLinhaDeCadaTipoVence) {
  DadosDoDiario dados;
  ler_texto_do_diario(
      "  \r\n"
      "a\t'1' authorized on Srv1 through Access Point\r\n"
      "b\t'2' terminal synchronized with Empresa: Dois: x\r\n"
      "c\t'3' authorized on   Srv3 \r\n"
      "d\t'x' authorized on Falso through y\r\n"
      "e\t'4 authorized on SemFecho\r\n"
      "f\t'' authorized on Vazio through y\r\n"
      "g\t'5' nada\r\n",
      dados);
  EXPECT_EQ(dados.conta, "3");
  EXPECT_EQ(dados.servidor, "Srv3");
  EXPECT_EQ(dados.empresa, "Empresa");
  DadosDoDiario vazio;
  ler_texto_do_diario("'7' sem marca\n", vazio);
  EXPECT_TRUE(vazio.vazio());
}

}  // namespace
}  // namespace vuro
