/*
 * Checks the period cuts on five operations, one on each of 1 to 5 March 2024, with net equal to
 * the day number, plus one whose dates cannot be read. The cases cover inclusive limits, dotted
 * limits, reversed and empty ranges, limits that are no day text, the balance at a past day, and
 * the stepping functions with their position.
 */
#include "periodos.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datas.hpp"
#include "operacao_teste.hpp"

namespace vuro {
namespace {

using teste::operacao;

// One operation per day of March 2024 from the 1st to the 5th, net = the day; and one
// without readable dates.
std::vector<Operacao> contas() {
  std::vector<Operacao> ops;
  for (int d = 1; d <= 5; ++d) {
    const std::string dia = "2024.03.0" + std::to_string(d);
    ops.push_back(operacao(dia + " 10:00:00", dia + " 11:00:00", d));
  }
  // This operation's day reads as 0000-00-00, as the cases below show.
  ops.push_back(operacao("?", "?", 100));
  return ops;
}

std::string dias(const std::vector<const Operacao*>& ops) {
  std::string s;
  // Each day is followed by a space, so an empty cut gives "".
  for (const Operacao* op : ops) s += dia_da_operacao(*op) + " ";
  return s;
}

TEST(FiltrarPeriodo, Limites) {
  const std::vector<Operacao> ops = contas();
  const auto refs = referencias(ops);
  struct Caso {
    const char* de;
    const char* ate;
    const char* esperado;
  };
  const Caso casos[] = {
      {"2024-03-02", "2024-03-02", "2024-03-02 "},
      {"2024-03-02", "2024-03-04", "2024-03-02 2024-03-03 2024-03-04 "},
      {"2024.03.02", "2024.03.03", "2024-03-02 2024-03-03 "},
      {"2024-03-04", "2024-03-02", ""},
      {"", "2024-03-05", ""},
      {"2024-03-01", "", ""},
      {"0000-00-00", "2024-03-01", "2024-03-01 0000-00-00 "},
      {"0000-00-01", "2024-03-01", "2024-03-01 "},
      // A limit that is no day text comes before every day.
      {"2024-03-05", "2024-03-05 23", ""},
      // Days as numbers: a year of five digits comes after 2024, not before it.
      {"2024-03-04", "12024-01-01", "2024-03-04 2024-03-05 "},
      {"10000-01-01", "12024-01-01", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.de) + ".." + c.ate);
    EXPECT_EQ(dias(filtrar_periodo(refs, c.de, c.ate)), c.esperado);
  }
}

TEST(SaldoNoInicio, TiraOsDiasSeguintes) {
  const std::vector<Operacao> ops = contas();
  const auto refs = referencias(ops);
  // A zero or negative final balance gives 0 whatever the day.
  EXPECT_EQ(saldo_no_inicio(refs, 0, "2024-03-01"), 0);
  EXPECT_EQ(saldo_no_inicio(refs, -10, "2024-03-01"), 0);
  // Nothing comes after 5 March, so the balance stays as it was.
  EXPECT_EQ(saldo_no_inicio(refs, 1000, "2024-03-05"), 1000);
  EXPECT_EQ(saldo_no_inicio(refs, 1000, "2024-03-03"), 1000 - 4 - 5);
  EXPECT_EQ(saldo_no_inicio(refs, 1000, "2024.03.03"), 1000 - 4 - 5);
  // The unreadable operation's day 0000-00-00 is before every real day.
  EXPECT_EQ(saldo_no_inicio(refs, 1000, "0000-00-00"), 1000 - 15);
}

TEST(PrimeiraOpDesde, PassoAPasso) {
  const std::vector<Operacao> ops = contas();
  const auto refs = referencias(ops);
  std::size_t pos = 0;
  std::vector<const Operacao*> achadas;
  while (const Operacao* op = primeira_op_desde(refs, pos, "2024-03-04")) achadas.push_back(op);
  EXPECT_EQ(dias(achadas), "2024-03-04 2024-03-05 ");
  // The last, empty call leaves `pos` at the end of the list.
  EXPECT_EQ(pos, refs.size());
  // Used unchanged: a limit with points is no day text, before every day.
  pos = 0;
  // "2024.03.04" sorts before every day, so the very first operation already passes.
  EXPECT_EQ(primeira_op_desde(refs, pos, "2024.03.04"), &ops[0]);
  pos = 0;
  // A five-digit year sorts after 2024, so no operation passes.
  EXPECT_EQ(primeira_op_desde(refs, pos, "12024-01-01"), nullptr);
}

TEST(ProximaOpNoPeriodo, PassoAPasso) {
  const std::vector<Operacao> ops = contas();
  const auto refs = referencias(ops);
  std::size_t pos = 0;
  EXPECT_EQ(proxima_op_no_periodo(refs, pos, "2024-03-02", "2024-03-03"), &ops[1]);
  // `ops[1]` sits at index 1, so `pos` is now just past it.
  EXPECT_EQ(pos, 2u);
  EXPECT_EQ(proxima_op_no_periodo(refs, pos, "2024-03-02", "2024-03-03"), &ops[2]);
  // The days 04 and 05 and the unreadable operation all fail, so the scan ends with nullptr.
  EXPECT_EQ(proxima_op_no_periodo(refs, pos, "2024-03-02", "2024-03-03"), nullptr);
}

TEST(Clonar, VisiveisEGrupos) {
  std::vector<Dica> dicas(3);
  dicas[0] = {"t0", "x0", "a0", "evolucao-boa", CorDica::Positiva, Severidade::Evoluiu};
  dicas[1] = {"t1", "x1", "a1", "payoff", CorDica::Alerta, Severidade::DeOlho};
  // Only the first and third observations are graded `Evoluiu`.
  dicas[2] = {"t2", "x2", "a2", "melhora-recente", CorDica::Positiva, Severidade::Evoluiu};
  std::size_t pos = 0;
  std::vector<Dica> copias;
  while (auto d = clonar_visiveis(dicas, pos)) copias.push_back(std::move(*d));
  ASSERT_EQ(copias.size(), 2u);
  EXPECT_EQ(copias[0].titulo, "t0");
  EXPECT_EQ(copias[1].acao, "a2");
  EXPECT_EQ(copias[1].id, "melhora-recente");
  // Changing the source afterwards leaves the copy untouched.
  dicas[2].titulo = "mudou";
  EXPECT_EQ(copias[1].titulo, "t2");

  std::vector<OperacaoDia> linhas(2);
  linhas[0].symbol = "WIN";
  linhas[1].hora = "10:00";
  linhas[1].magic = 4;
  pos = 0;
  std::vector<OperacaoDia> copiadas;
  while (auto l = clonar_grupos(linhas, pos)) copiadas.push_back(std::move(*l));
  // Each row is copied whole, the default fields included.
  EXPECT_EQ(copiadas, linhas);
}

}  // namespace
}  // namespace vuro
