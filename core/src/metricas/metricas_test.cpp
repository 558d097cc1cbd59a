#include "metricas/metricas.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "metricas/comparaveis.hpp"
#include "operacao_teste.hpp"
#include "ordenacao.hpp"
#include "periodos.hpp"

namespace vuro {
namespace {

using teste::com_risco;
using teste::operacao;

constexpr double INF = std::numeric_limits<double>::infinity();

Metricas calcular(const std::vector<Operacao>& ops, double saldo = 0) {
  return calcular_metricas(referencias(ops), saldo);
}

// Operations of net `r` each, one a minute on one day from 10:00.
std::vector<Operacao> com_resultados(const std::vector<double>& resultados) {
  std::vector<Operacao> ops;
  int i = 0;
  for (double r : resultados) {
    std::string hh = std::to_string(10 + i / 60), mm = std::to_string(i % 60);
    if (mm.size() < 2) mm = "0" + mm;
    ops.push_back(
        operacao("2024.03.04 " + hh + ":" + mm + ":00", "2024.03.04 " + hh + ":" + mm + ":30", r));
    ++i;
  }
  return ops;
}

// The date-time text `minuto` minutes into 2024, in months of 28 days.
std::string momento(int minuto) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "2024.%02d.%02d %02d:%02d:00", 1 + minuto / 40320,
                1 + minuto / 1440 % 28, minuto / 60 % 24, minuto % 60);
  return std::string(texto);
}

// An operation opened at 09:00 and closed at 09:30 of `dia` (YYYY.MM.DD).
Operacao no_dia(const std::string& dia, double r) {
  return operacao(dia + " 09:00:00", dia + " 09:30:00", r);
}

TEST(CalcularMetricas, ListaVaziaDaORegistroVazio) {
  const Metricas m = calcular({}, 1234.5);
  Metricas esperado;
  esperado.saldo_base = 1234.5;
  EXPECT_EQ(m, esperado);
  EXPECT_EQ(m.fator_lucro, 0);
  EXPECT_EQ(m.payoff_empate, 0);
  EXPECT_FALSE(m.sem_stop.has_value());
  EXPECT_FALSE(m.operador_destaque.has_value());
  EXPECT_EQ(calcular_metricas(nullptr, 0, 7).saldo_base, 7);
}

struct CasoTotais {
  const char* nome;
  std::vector<double> resultados;
  std::uint64_t ganhos, perdas, zeradas;
  double ganho_medio, perda_media, maior_ganho, maior_perda, fator_lucro, expectativa, payoff,
      payoff_empate, dependencia;
};

TEST(CalcularMetricas, Totais) {
  const CasoTotais casos[] = {
      {"um ganho", {50}, 1, 0, 0, 50, 0, 50, 0, INF, 50, 0, 0, 100},
      {"so perdas", {-10, -30}, 0, 2, 0, 0, -20, 0, -30, 0, -20, 0, INF, 0},
      {"tudo zero", {0, 0, 0}, 0, 0, 3, 0, 0, 0, 0, INF, 0, 0, INF, 0},
      {"30 -10 -20", {30, -10, -20}, 1, 2, 0, 30, -15, 30, -20, 1, 0, 2, 2, 0},
  };
  for (const CasoTotais& c : casos) {
    SCOPED_TRACE(c.nome);
    const Metricas m = calcular(com_resultados(c.resultados));
    EXPECT_EQ(m.n, c.resultados.size());
    EXPECT_EQ(m.ganhos, c.ganhos);
    EXPECT_EQ(m.perdas, c.perdas);
    EXPECT_EQ(m.zeradas, c.zeradas);
    EXPECT_DOUBLE_EQ(m.ganho_medio, c.ganho_medio);
    EXPECT_DOUBLE_EQ(m.perda_media, c.perda_media);
    EXPECT_DOUBLE_EQ(m.maior_ganho, c.maior_ganho);
    EXPECT_DOUBLE_EQ(m.maior_perda, c.maior_perda);
    EXPECT_DOUBLE_EQ(m.fator_lucro, c.fator_lucro);
    EXPECT_DOUBLE_EQ(m.expectativa, c.expectativa);
    EXPECT_DOUBLE_EQ(m.payoff, c.payoff);
    EXPECT_DOUBLE_EQ(m.payoff_empate, c.payoff_empate);
    EXPECT_DOUBLE_EQ(m.dependencia, c.dependencia);
  }
}

TEST(CalcularMetricas, CustosEPedagio) {
  std::vector<Operacao> ops = com_resultados({100, -50});
  ops[0].commission = -3;
  ops[0].swap = -1;
  ops[1].commission = -4;
  Metricas m = calcular(ops);
  EXPECT_DOUBLE_EQ(m.custos, -8);
  EXPECT_DOUBLE_EQ(m.pedagio, 8);  // 8 of the gross 100
  EXPECT_DOUBLE_EQ(m.resultado, 42);

  // Without a positive gross profit there is no toll, whatever the costs.
  ops[0].profit = 0;
  m = calcular(ops);
  EXPECT_EQ(m.pedagio, 0);
}

TEST(CalcularMetricas, ResultadoNaoNumeroContaComoZerada) {
  const Metricas m = calcular(com_resultados({10, std::nan(""), -5}));
  EXPECT_EQ(m.ganhos, 1);
  EXPECT_EQ(m.perdas, 1);
  EXPECT_EQ(m.zeradas, 1);
  EXPECT_TRUE(std::isnan(m.resultado));
  EXPECT_DOUBLE_EQ(m.ganho_medio, 10);
}

// The manual operations of a monitor's file: +10, −10 and three whose profit, commission and
// swap cancel out (1.00 − 1.40 + 0.40 adds up to 1e-16, 0.30 − 0.10 − 0.20 to −3e-17).
TEST(CalcularMetricas, OperacaoQueZeraNaoGanhaNemPerde) {
  std::ifstream arquivo(std::string(VURO_DIR_DADOS) +
                        "/zeradas/MQL5/Files/CadrixMonitor/posicoes.csv");
  std::stringstream texto;
  texto << arquivo.rdbuf();
  std::vector<Operacao> lidas = ler_posicoes_csv(texto.str());
  std::erase_if(lidas, [](const Operacao& op) { return op.magic != 0; });
  ASSERT_EQ(lidas.size(), 5u);
  const Metricas m = calcular(lidas);
  EXPECT_EQ(m.ganhos, 1u);
  EXPECT_EQ(m.perdas, 1u);
  EXPECT_EQ(m.zeradas, 3u);
  EXPECT_EQ(m.ganho_medio, 10);
  EXPECT_EQ(m.perda_media, -10);
  EXPECT_EQ(m.payoff, 1);
  EXPECT_EQ(m.maior_seq_ganhos, 1u);
  EXPECT_EQ(m.maior_seq_perdas, 1u);
  EXPECT_EQ(m.dias.at("2026-03-02").ganhos, 1u);
  EXPECT_EQ(m.por_ativo.at("EURUSD").ganhos, 1u);
  EXPECT_EQ(m.por_robo.at(0).ganhos, 1u);
  EXPECT_DOUBLE_EQ(metricas_comparaveis(m).at("acerto"), 20);
}

TEST(DiasDetalhe, OperacaoQueAtravessaAMeiaNoite) {
  Operacao op = operacao("2024.03.01 23:50:00", "2024.03.02 00:10:00", 25);
  const Metricas m = calcular({op});
  ASSERT_EQ(m.dias.size(), 1u);
  EXPECT_EQ(m.dias.begin()->first, "2024-03-02");
  const DiaResumo& d = m.dias_detalhe.at("2024-03-02");
  ASSERT_EQ(d.operacoes.size(), 1u);
  const OperacaoDia& l = d.operacoes[0];
  EXPECT_EQ(l.dia, "2024-03-01");
  EXPECT_EQ(l.hora, "23:50");
  EXPECT_EQ(l.duracao_min, 20u);
  EXPECT_EQ(m.por_hora.begin()->first, 23u);
  EXPECT_EQ(d.por_hora.begin()->first, 23u);
  EXPECT_EQ(m.por_mes.begin()->first, "2024-03");
  EXPECT_EQ(m.por_dia_semana[4].n, 1u);  // Friday
  EXPECT_EQ(m.curva, (std::vector<PontoCurva>{{"2024-03-02", 25}}));
}

TEST(DiasDetalhe, DiaCom301OperacoesGuardaAs300PrimeirasLinhas) {
  // Given latest first: the rows must still be the 300 earliest-opened ones.
  std::vector<Operacao> ops;
  for (int i = 300; i >= 0; --i) {
    char abre[32];
    std::snprintf(abre, sizeof abre, "2024.03.04 %02d:%02d:00", 8 + i / 60, i % 60);
    Operacao op = operacao(abre, "2024.03.04 23:00:00", i % 2 ? 1.0 : -1.0);
    op.symbol = i % 3 ? "WIN" : "WDO";
    ops.push_back(op);
  }
  const Metricas m = calcular(ops);
  const DiaResumo& d = m.dias_detalhe.at("2024-03-04");
  EXPECT_EQ(d.n, 301u);
  ASSERT_EQ(d.operacoes.size(), MAX_LINHAS_POR_DIA);
  EXPECT_EQ(d.operacoes.front().hora, "08:00");
  EXPECT_EQ(d.operacoes.back().hora, "12:59");  // the 300th; 13:00 got no row
  EXPECT_EQ(d.ganhos, 150u);
  EXPECT_DOUBLE_EQ(d.resultado, -1);
  std::uint64_t por_ativo = 0, por_hora = 0;
  for (const auto& [s, g] : d.por_ativo) por_ativo += g.n;
  for (const auto& [h, g] : d.por_hora) por_hora += g.n;
  EXPECT_EQ(por_ativo, 301u);
  EXPECT_EQ(por_hora, 301u);
  EXPECT_EQ(d.por_hora.at(13).n, 1u);
  EXPECT_EQ(m.dias.at("2024-03-04").n, 301u);
  EXPECT_EQ(m.n, 301u);
}

TEST(DiasDetalhe, CamposDaLinha) {
  Operacao base = operacao("2024.03.04 09:05:00", "2024.03.04 09:35:59", 10);
  base.sl_inicial = 99;
  base.sl_ultimo = 99.5;
  base.tp = 103;
  base.magic = 77;
  base.preco_ent = 100;
  base.preco_sai = 101;
  base.volume = 2;
  base.commission = -1;

  struct Caso {
    const char* nome;
    void (*muda)(Operacao&);
    std::optional<double> sl;
    std::optional<std::uint64_t> duracao;
    std::string_view lado;
    std::string hora;
  };
  const Caso casos[] = {
      {"com dados de stop", [](Operacao& o) { o.tem_dados_stop = true; }, 99.5, 30, "compra",
       "09:05"},
      {"so stop inicial",
       [](Operacao& o) {
         o.tem_dados_stop = true;
         o.sl_ultimo.reset();
       },
       99, 30, "compra", "09:05"},
      {"sem dados de stop", [](Operacao&) {}, std::nullopt, 30, "compra", "09:05"},
      {"venda", [](Operacao& o) { o.type = "sell"; }, std::nullopt, 30, "venda", "09:05"},
      {"tipo vazio", [](Operacao& o) { o.type.clear(); }, std::nullopt, 30, "venda", "09:05"},
      {"outro tipo", [](Operacao& o) { o.type = "xyz"; }, std::nullopt, 30, "venda", "09:05"},
      {"fecha antes de abrir", [](Operacao& o) { o.fechamento = "2024.03.04 08:00:00"; },
       std::nullopt, 0, "compra", "09:05"},
      {"fechamento ilegivel", [](Operacao& o) { o.fechamento = "ontem"; }, std::nullopt,
       std::nullopt, "compra", "09:05"},
      // Measuring from year 0 would give a duration of about a million years.
      {"abertura ilegivel", [](Operacao& o) { o.abertura = "??"; }, std::nullopt, std::nullopt,
       "compra", "00:00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Operacao op = base;
    c.muda(op);
    const Metricas m = calcular({op});
    const OperacaoDia& l = m.dias_detalhe.begin()->second.operacoes.at(0);
    EXPECT_EQ(l.sl, c.sl);
    EXPECT_EQ(l.duracao_min, c.duracao);
    EXPECT_EQ(l.lado, c.lado);
    EXPECT_EQ(l.hora, c.hora);
    EXPECT_EQ(l.symbol, "WINJ24");
    EXPECT_EQ(l.volume, 2);
    EXPECT_EQ(l.resultado, 9);
    EXPECT_EQ(l.preco_ent, 100);
    EXPECT_EQ(l.preco_sai, 101);
    EXPECT_EQ(l.tp, 103);
    EXPECT_EQ(l.magic, 77);
  }
}

TEST(DiasDetalhe, DatasIlegiveisCaemNoDiaZero) {
  const Metricas m = calcular({operacao("x", "", -3)});
  EXPECT_EQ(m.dias.begin()->first, "0000-00-00");
  EXPECT_EQ(m.dias_detalhe.begin()->second.operacoes.at(0).dia, "0000-00-00");
  EXPECT_EQ(m.por_hora.begin()->first, 0u);
  EXPECT_EQ(m.por_mes.begin()->first, "0000-00");
  EXPECT_EQ(m.por_dia_semana[1].n, 1u);
  EXPECT_EQ(m.pior_dia, "0000-00-00");
}

TEST(DiasDetalhe, ValoresForaDaFaixaNaoQuebramAsChaves) {
  // Read as they come (the reader checks digits, not ranges).
  const Metricas m = calcular({operacao("2024.03.4294967295 99:07:00", "2024.03.05 10:00:00", 1)});
  EXPECT_EQ(m.por_mes.begin()->first, "2024-03");
  EXPECT_EQ(m.por_hora.begin()->first, 99u);
  const OperacaoDia& l = m.dias_detalhe.at("2024-03-05").operacoes.at(0);
  EXPECT_EQ(l.hora, "99:07");
  EXPECT_EQ(l.duracao_min, 0u);  // "closed" long before it opened
  std::uint64_t na_semana = 0;
  for (const ResumoGrupo& g : m.por_dia_semana) na_semana += g.n;
  EXPECT_EQ(na_semana, 1u);
}

TEST(DiasDetalhe, TabelasPorGrupo) {
  std::vector<Operacao> ops = {
      operacao("2024.03.04 09:10:00", "2024.03.04 09:20:00", 10),  // Monday
      operacao("2024.03.10 15:00:00", "2024.03.10 15:20:00", -4),  // Sunday
      operacao("2024.04.02 09:59:00", "2024.04.02 10:20:00", 6),   // Tuesday
  };
  ops[1].symbol = "WDOJ24";
  ops[1].magic = -5;
  ops[2].magic = 12;
  const Metricas m = calcular(ops);
  EXPECT_EQ(m.por_dia_semana[0], (ResumoGrupo{1, 10, 1}));
  EXPECT_EQ(m.por_dia_semana[6], (ResumoGrupo{1, -4, 0}));
  EXPECT_EQ(m.por_dia_semana[1], (ResumoGrupo{1, 6, 1}));
  EXPECT_EQ(m.por_hora.at(9), (ResumoGrupo{2, 16, 2}));
  EXPECT_EQ(m.por_mes.at("2024-03"), (ResumoGrupo{2, 6, 1}));
  EXPECT_EQ(m.por_mes.at("2024-04"), (ResumoGrupo{1, 6, 1}));
  EXPECT_EQ(m.por_ativo.at("WINJ24"), (ResumoGrupo{2, 16, 2}));
  ASSERT_EQ(m.por_robo.size(), 3u);
  EXPECT_EQ(m.por_robo.begin()->first, -5);  // signed order
  EXPECT_EQ(m.operadores, 3u);
}

TEST(Curva, QuedaEPercentual) {
  const Metricas m =
      calcular({no_dia("2024.03.04", -50), no_dia("2024.03.05", 80), no_dia("2024.03.06", -100)});
  EXPECT_EQ(m.curva, (std::vector<PontoCurva>{
                         {"2024-03-04", -50}, {"2024-03-05", 30}, {"2024-03-06", -70}}));
  EXPECT_DOUBLE_EQ(m.queda, 100);
  EXPECT_NEAR(m.queda_pct, 333.333333, 1e-5);
  EXPECT_DOUBLE_EQ(m.retorno_queda, -0.7);

  // A loss before any gain is a drawdown in money with no percentage.
  const Metricas so_perda = calcular({no_dia("2024.03.04", -50)});
  EXPECT_DOUBLE_EQ(so_perda.queda, 50);
  EXPECT_EQ(so_perda.queda_pct, 0);
}

TEST(Curva, QuedaSobreOSaldoSoComSaldoConhecido) {
  // +1000, −3000, +500 ending on a balance of 6500: 8000 at the start, 9000 at the peak, a drop
  // of 3000 = 33,3 % of it, 50 % to come back; the 300 % is of the profit only.
  const std::vector<Operacao> ops = {no_dia("2024.03.04", 1000), no_dia("2024.03.05", -3000),
                                     no_dia("2024.03.06", 500)};
  const Metricas com_saldo = calcular(ops, 6500);
  EXPECT_DOUBLE_EQ(com_saldo.queda, 3000);
  EXPECT_DOUBLE_EQ(com_saldo.queda_pico, 1000);
  EXPECT_DOUBLE_EQ(com_saldo.queda_pct, 300);
  ASSERT_TRUE(queda_sobre_o_saldo(com_saldo));
  EXPECT_NEAR(*queda_sobre_o_saldo(com_saldo), 33.333333, 1e-5);
  EXPECT_NEAR(*ganho_para_recuperar(*queda_sobre_o_saldo(com_saldo)), 50, 1e-9);

  EXPECT_FALSE(queda_sobre_o_saldo(calcular(ops, 0)));
  // The result is larger than the balance: the start of the cut is not known either.
  EXPECT_FALSE(queda_sobre_o_saldo(calcular(ops, -1500 + 0.0)));
  EXPECT_FALSE(queda_sobre_o_saldo(calcular({no_dia("2024.03.04", 10)}, 500)));  // no drop

  EXPECT_FALSE(ganho_para_recuperar(100));
  EXPECT_DOUBLE_EQ(*ganho_para_recuperar(0), 0);
  EXPECT_DOUBLE_EQ(*ganho_para_recuperar(75), 300);
}

TEST(Dias, MedianaDiasCheiosEPiorDia) {
  std::vector<Operacao> ops;
  const char* dias[] = {"2024.03.04", "2024.03.05", "2024.03.06", "2024.03.07"};
  for (int d = 0; d < 4; ++d)
    for (int k = 0; k <= d; ++k) ops.push_back(no_dia(dias[d], d == 3 ? 5 : -1));
  const Metricas m = calcular(ops);
  EXPECT_EQ(m.ops_por_dia_mediana, 3u);
  EXPECT_EQ(m.dias_cheios, 1u);
  EXPECT_DOUBLE_EQ(m.resultado_dias_cheios, 20);
  EXPECT_EQ(m.dias_normais, 3u);
  EXPECT_DOUBLE_EQ(m.resultado_dias_normais, -6);
  EXPECT_EQ(m.pior_dia, "2024-03-06");
  EXPECT_DOUBLE_EQ(m.pior_dia_resultado, -3);
  EXPECT_DOUBLE_EQ(m.perda_media_dia, -2);

  const Metricas empate = calcular({no_dia("2024.03.04", -20), no_dia("2024.03.05", -20)});
  EXPECT_EQ(empate.pior_dia, "2024-03-04");

  const Metricas sem_perda = calcular({no_dia("2024.03.04", 20)});
  EXPECT_EQ(sem_perda.pior_dia, "");
  EXPECT_EQ(sem_perda.pior_dia_resultado, 0);

  // Trades that cancel out leave −3e-17 in their day's sum: a day that reads 0,00 lost nothing.
  const Metricas zerado =
      calcular({no_dia("2024.03.04", 0.3), no_dia("2024.03.04", -0.1), no_dia("2024.03.04", -0.2),
                no_dia("2024.03.05", -4), no_dia("2024.03.06", -2)});
  EXPECT_EQ(zerado.pior_dia, "2024-03-05");
  EXPECT_DOUBLE_EQ(zerado.perda_media_dia, -3);
}

// Distinct open minutes across several days, symbols, robots, risks and stop data.
std::vector<Operacao> conta_variada(std::mt19937& gerador) {
  std::vector<Operacao> ops;
  for (int i = 0; i < 400; ++i) {
    const int dia = 1 + i / 40, minuto = (i % 40) * 7;
    char abre[32], fecha[32];
    std::snprintf(abre, sizeof abre, "2024.05.%02d %02d:%02d:10", dia, 9 + minuto / 60,
                  minuto % 60);
    std::snprintf(fecha, sizeof fecha, "2024.05.%02d %02d:%02d:50", dia, 9 + (minuto + 5) / 60,
                  (minuto + 5) % 60);
    Operacao op = operacao(abre, fecha, static_cast<double>(gerador() % 200) - 90);
    if (i % 3) op = com_risco(op, 10 + static_cast<double>(gerador() % 30));
    op.magic = static_cast<std::int64_t>(gerador() % 3);
    op.symbol = gerador() % 2 ? "WIN" : "WDO";
    op.volume = 1 + static_cast<double>(gerador() % 3);
    op.tem_dados_stop = i % 5 != 0;
    op.commission = -0.5;
    ops.push_back(op);
  }
  return ops;
}

// Opened one after another, closed on days that go back and forth among more days than a pass
// keeps at hand: every day's rows hold exactly its own operations.
TEST(Dias, FechamentosQueVoltamADiasAnteriores) {
  const int volta[] = {0, 3, 1, 5, 2, 4, 0, 5};
  std::vector<Operacao> ops;
  std::map<std::string, std::vector<double>> esperado;
  for (int i = 0; i < 96; ++i) {
    char abre[32], fecha[32], dia[32];
    const int d = 4 + volta[i % 8];
    std::snprintf(abre, sizeof abre, "2024.03.04 %02d:%02d:00", 8 + i / 60, i % 60);
    std::snprintf(fecha, sizeof fecha, "2024.03.%02d 18:00:00", d);
    std::snprintf(dia, sizeof dia, "2024-03-%02d", d);
    const double r = i % 3 ? i + 1 : -(i + 1);
    ops.push_back(operacao(abre, fecha, r));
    ops.back().symbol = i % 2 ? "A" : "B";
    esperado[dia].push_back(r);
  }
  const Metricas m = calcular(ops);
  ASSERT_EQ(m.dias.size(), esperado.size());
  for (const auto& [dia, resultados] : esperado) {
    double soma = 0;
    std::uint64_t ganhos = 0;
    for (const double r : resultados) soma += r, ganhos += r > 0;
    const ResumoGrupo& g = m.dias.at(dia);
    EXPECT_EQ(g.n, resultados.size()) << dia;
    EXPECT_EQ(g.resultado, soma) << dia;
    EXPECT_EQ(g.ganhos, ganhos) << dia;
    const DiaResumo& d = m.dias_detalhe.at(dia);
    EXPECT_EQ(d.n, resultados.size()) << dia;
    EXPECT_EQ(d.resultado, soma) << dia;
    EXPECT_EQ(d.operacoes.size(), resultados.size()) << dia;
    std::uint64_t por_ativo = 0, por_hora = 0;
    for (const auto& [ativo, a] : d.por_ativo) por_ativo += a.n;
    for (const auto& [hora, h] : d.por_hora) por_hora += h.n;
    EXPECT_EQ(por_ativo, resultados.size()) << dia;
    EXPECT_EQ(por_hora, resultados.size()) << dia;
  }
}

TEST(CalcularMetricas, OrdemDeEntradaNaoMudaORegistro) {
  std::mt19937 gerador(7);
  std::vector<Operacao> ops = conta_variada(gerador);
  const Metricas ordenado = calcular(ops, 10000);
  std::shuffle(ops.begin(), ops.end(), gerador);
  const Metricas embaralhado = calcular(ops, 10000);
  EXPECT_TRUE(ordenado == embaralhado);
  EXPECT_GT(ordenado.vingancas + ordenado.mao_crescente, 0u);
  EXPECT_GT(ordenado.risco_pct, 0);
}

// The cheaper forms leave out work, never change what they do compute.
TEST(CalcularMetricas, SemDetalheDosDiasECalendarioSoMudamOQueDeixamDeFora) {
  std::mt19937 gerador(11);
  const std::vector<Operacao> ops = conta_variada(gerador);
  const std::vector<const Operacao*> refs = referencias(ops);
  Metricas completa = calcular_metricas(refs, 10000);
  ASSERT_FALSE(completa.dias_detalhe.empty());
  const Metricas calendario = metricas_do_calendario(refs);
  EXPECT_EQ(calendario.dias, completa.dias);
  EXPECT_EQ(calendario.por_mes, completa.por_mes);
  EXPECT_TRUE(metricas_do_calendario(ler_para_metricas(registros_emprestados(), refs)) ==
              calendario);
  completa.dias_detalhe.clear();
  EXPECT_TRUE(calcular_metricas(refs, 10000, {DetalheDosDias::sem}) == completa);
}

// A part of a reading, or one key's share of it, measures as its operations read on their own:
// robots and symbols absent from the part leave no group behind.
TEST(CalcularMetricas, PartesDeUmaLeituraIguaisASuaLeituraSozinha) {
  std::mt19937 gerador(5);
  std::vector<Operacao> ops = conta_variada(gerador);
  std::shuffle(ops.begin(), ops.end(), gerador);
  ops[17].abertura = "2024.05.xx";  // unreadable dates sort first
  ops[18].fechamento = "";
  const std::vector<const Operacao*> refs = referencias(ops);
  const OperacoesLidas todas = ler_para_metricas(registros_emprestados(), refs);
  ASSERT_EQ(todas.size(), ops.size());
  EXPECT_TRUE(calcular_metricas(todas, 10000) == calcular_metricas(refs, 10000));

  // What the reading answers of each operation is what its record holds.
  auto campos = [](const Operacao& op) {
    return CamposLidos{op.magic, op.symbol, op.abertura.lido()};
  };
  const std::function<bool(const CamposLidos&)> filtros[] = {
      [](const CamposLidos& op) { return op.magic == 0; },
      [](const CamposLidos& op) { return op.symbol == "WIN" && op.magic != 1; },
      [](const CamposLidos&) { return false; },
      // A window of time: one stretch of the list.
      [](const CamposLidos& op) { return op.abertura && op.abertura->dia >= 5; },
  };
  for (std::size_t f = 0; f < std::size(filtros); ++f) {
    std::vector<const Operacao*> sozinhas;
    for (const Operacao* op : refs)
      if (filtros[f](campos(*op))) sozinhas.push_back(op);
    const OperacoesLidas parte = parte_da_leitura(todas, filtros[f]);
    EXPECT_EQ(parte.size(), sozinhas.size()) << f;
    const Metricas esperada = calcular_metricas(sozinhas, 10000);
    EXPECT_TRUE(calcular_metricas(parte, 10000) == esperada) << f;
    EXPECT_EQ(esperada.operadores, esperada.por_robo.size()) << f;
    const OpcoesMetricas comparaveis{DetalheDosDias::sem, nullptr, Medidas::comparaveis};
    EXPECT_TRUE(calcular_metricas(parte, 0, comparaveis) ==
                calcular_metricas(sozinhas, 0, comparaveis))
        << f;
  }

  // A key that follows the open order (stretches of the list) and one that does not.
  const std::function<std::int64_t(const CamposLidos&)> chaves[] = {
      [](const CamposLidos& op) {
        return static_cast<std::int64_t>(op.abertura.value_or(DataHora{}).dia);
      },
      [](const CamposLidos& op) {
        return static_cast<std::int64_t>(op.abertura.value_or(DataHora{}).minuto % 3);
      },
      [](const CamposLidos& op) { return op.magic * 7 + std::ssize(op.symbol); },
  };
  for (const auto& chave : chaves) {
    const auto partes = dividir_leitura(todas, chave);
    std::map<std::int64_t, std::vector<const Operacao*>> esperado;
    for (const Operacao* op : refs) esperado[chave(campos(*op))].push_back(op);
    ASSERT_EQ(partes.size(), esperado.size());
    auto e = esperado.begin();
    for (const auto& [k, parte] : partes) {
      EXPECT_EQ(k, e->first);
      EXPECT_TRUE(calcular_metricas(parte, 500) == calcular_metricas(e->second, 500)) << k;
      ++e;
    }
  }
}

// A reading keeps the records it points into: its parts measure as before once every other
// owner of the records is gone (the sanitizer tree sees a record or a symbol's text read after it
// went). A reading moved from holds nothing.
TEST(CalcularMetricas, LeituraGuardaOsRegistrosQueLe) {
  std::mt19937 gerador(9);
  auto registros = std::make_shared<std::vector<Operacao>>(conta_variada(gerador));
  std::shuffle(registros->begin(), registros->end(), gerador);
  const std::vector<const Operacao*> refs = referencias(*registros);
  std::vector<const Operacao*> do_robo;
  for (const Operacao* op : refs)
    if (op->magic == 1) do_robo.push_back(op);
  const Metricas esperada = calcular_metricas(do_robo, 10000);

  OperacoesLidas lidas = ler_para_metricas(registros, refs);
  const OperacoesLidas parte =
      parte_da_leitura(lidas, [](const CamposLidos& op) { return op.magic == 1; });
  const auto por_robo = dividir_leitura(lidas, [](const CamposLidos& op) { return op.magic; });
  OperacoesLidas movida = std::move(lidas);
  EXPECT_TRUE(lidas.empty());
  EXPECT_TRUE(lidas.ativos().empty());
  EXPECT_EQ(movida.size(), refs.size());
  registros.reset();
  movida = OperacoesLidas();

  EXPECT_TRUE(calcular_metricas(parte, 10000) == esperada);
  ASSERT_EQ(por_robo.size(), 3u);
  EXPECT_TRUE(calcular_metricas(por_robo[1].second, 10000) == esperada);
}

// A long list's items are made on the cores lent: when handing the pieces over fails, the
// failure reaches the caller and the items' room goes back with it.
TEST(CalcularMetricas, FalhaAoRepartirUmaListaLongaChegaAQuemPediu) {
  const std::vector<Operacao> ops(70000, operacao("2024.03.04 10:00:00", "2024.03.04 10:01:00", 1));
  const Paralelo sem_lugar = [](std::size_t, const std::function<void(std::size_t)>&) {
    throw std::bad_alloc();
  };
  EXPECT_THROW(ler_para_metricas(registros_emprestados(), referencias(ops), &sem_lugar),
               std::bad_alloc);
}

// ---- Behaviour ----

TEST(Disciplina, StopAusenteSemDadosDeStop) {
  Operacao op = no_dia("2024.03.04", 5);
  EXPECT_FALSE(calcular({op}).sem_stop.has_value());
  EXPECT_FALSE(calcular({op}).stop_afastado.has_value());
  op.tem_dados_stop = true;
  op.sl_inicial = 99;
  op.status_stop = StatusStop::Mantido;
  EXPECT_EQ(calcular({op}).sem_stop, 0u);
  EXPECT_EQ(calcular({op}).stop_afastado, 0u);
  op.sl_inicial.reset();
  EXPECT_EQ(calcular({op}).sem_stop, 1u);
  op.status_stop = StatusStop::Afastado;
  EXPECT_EQ(calcular({op}).stop_afastado, 1u);
}

TEST(Disciplina, StopRompidoEmRelatorio) {
  struct Caso {
    double saida, resultado;
    std::optional<double> stop;
    std::uint64_t afastado;
  };
  const Caso casos[] = {
      {98.6, -14, 99, 1},            // 1.4 > 1.3 × 1
      {98.8, -12, 99, 0},            // 1.2 ≤ 1.3
      {98.6, 14, 99, 0},             // not a loss
      {98.6, -14, 100, 0},           // stop at the entry
      {98.6, -14, std::nullopt, 0},  // no stop
  };
  for (const Caso& c : casos) {
    Operacao op = no_dia("2024.03.04", c.resultado);
    op.tem_dados_stop = true;
    op.status_stop = StatusStop::Desconhecido;
    op.preco_ent = 100;
    op.preco_sai = c.saida;
    op.sl_inicial = c.stop;
    EXPECT_EQ(calcular({op}).stop_afastado, c.afastado) << c.saida << " " << c.resultado;
  }
}

TEST(Comportamento, Vinganca) {
  const Operacao perda = com_risco(operacao("2024.03.04 09:30:00", "2024.03.04 10:00:40", -10), 20);
  struct Caso {
    const char* abertura;
    std::int64_t magic;
    std::uint64_t vingancas;
  };
  const Caso casos[] = {
      {"2024.03.04 10:15:59", 0, 1}, {"2024.03.04 10:00:00", 0, 1},
      {"2024.03.04 10:16:00", 0, 0}, {"2024.03.04 09:59:00", 0, 0},  // overlapping: no pair at all
      {"2024.03.04 10:15:00", 9, 0},                                 // another robot
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.abertura);
    Operacao depois = com_risco(operacao(c.abertura, "2024.03.04 10:40:00", 7), 25);
    depois.magic = c.magic;
    const Metricas m = calcular({perda, depois});
    EXPECT_EQ(m.vingancas, c.vingancas);
    EXPECT_DOUBLE_EQ(m.resultado_vingancas, c.vingancas ? 7 : 0);
    EXPECT_EQ(m.mao_crescente, 0u);
    EXPECT_EQ(m.operador_destaque.has_value(), c.vingancas > 0);
  }
  // Without a money risk on either side there is no event.
  const Metricas sem_risco =
      calcular({operacao("2024.03.04 09:30:00", "2024.03.04 10:00:00", -10),
                com_risco(operacao("2024.03.04 10:05:00", "2024.03.04 10:40:00", 7), 25)});
  EXPECT_EQ(sem_risco.vingancas, 0u);
}

TEST(Comportamento, ParesSeguemAOrdemDeFechamento) {
  // Opened A, B, C but closed B, A, C: the pairs are (B, A) and (A, C).
  const std::vector<Operacao> ops = {
      com_risco(operacao("2024.03.04 09:00:00", "2024.03.04 10:00:00", -10), 10),   // A
      com_risco(operacao("2024.03.04 09:30:00", "2024.03.04 09:40:00", -10), 100),  // B
      com_risco(operacao("2024.03.04 10:05:00", "2024.03.04 10:30:00", 5), 20),     // C
  };
  const Metricas m = calcular(ops);
  EXPECT_EQ(m.vingancas, 1u);
  EXPECT_DOUBLE_EQ(m.resultado_vingancas, 5);
  EXPECT_EQ(m.mao_crescente, 1u);
  EXPECT_EQ(m.operador_destaque, (OperadorDestaque{0, 2}));
}

// Closes days apart, in another order than the opens, and not in the order of their minutes'
// last digits; with dates centuries apart in another robot's operations the close order is found
// another way, to the same walk.
TEST(Comportamento, PassosNaOrdemDeFechamentoEntreDias) {
  const std::vector<Operacao> base = {
      com_risco(operacao("2024.03.01 09:00:00", "2024.03.03 18:48:00", -10), 10),  // A
      com_risco(operacao("2024.03.02 08:00:00", "2024.03.02 08:30:00", -10), 10),  // B
      com_risco(operacao("2024.03.03 18:58:00", "2024.03.03 19:08:00", 5), 20),    // C
      com_risco(operacao("2024.03.03 01:00:00", "2024.03.03 01:10:00", 3), 1),     // D
  };
  std::vector<Operacao> com_seculos = base;
  for (const char* data : {"0001.01.01 00:00:00", "9999.12.31 23:59:00"}) {
    Operacao op = operacao(data, data, 0);
    op.magic = 9;
    com_seculos.push_back(op);
  }
  const std::vector<Operacao>* listas[] = {&base, &com_seculos};
  for (const std::vector<Operacao>* ops : listas) {
    // B, D, A, C: only (A, C) is a revenge trade, after one loss in a row.
    const Metricas m = calcular(*ops);
    EXPECT_EQ(m.vingancas, 1u);
    EXPECT_DOUBLE_EQ(m.resultado_vingancas, 5);
    EXPECT_EQ(m.mao_crescente, 0u);
    EXPECT_EQ(m.maior_seq_perdas, 1u);
    EXPECT_EQ(m.operador_destaque, (OperadorDestaque{0, 1}));
  }
}

TEST(Comportamento, MaoCrescenteEDestaque) {
  auto serie = [](std::int64_t magic, int gap_min, int hora0) {
    std::vector<Operacao> ops;
    const double resultados[] = {-1, -1, -1, 1};
    double risco = 10;
    int t = hora0 * 60;
    for (double r : resultados) {
      char abre[32], fecha[32];
      std::snprintf(abre, sizeof abre, "2024.03.04 %02d:%02d:00", t / 60, t % 60);
      std::snprintf(fecha, sizeof fecha, "2024.03.04 %02d:%02d:00", (t + 5) / 60, (t + 5) % 60);
      Operacao op = com_risco(operacao(abre, fecha, r), risco);
      op.magic = magic;
      ops.push_back(op);
      risco *= 1.3;
      t += 5 + gap_min;
    }
    return ops;
  };
  Metricas m = calcular(serie(3, 30, 8));
  EXPECT_EQ(m.mao_crescente, 2u);
  EXPECT_EQ(m.vingancas, 0u);
  EXPECT_EQ(m.operador_destaque, (OperadorDestaque{3, 2}));
  EXPECT_EQ(m.maior_seq_perdas, 3u);
  EXPECT_EQ(m.maior_seq_ganhos, 1u);

  m = calcular(serie(3, 10, 8));
  EXPECT_EQ(m.mao_crescente, 2u);
  EXPECT_EQ(m.vingancas, 3u);
  EXPECT_EQ(m.operador_destaque, (OperadorDestaque{3, 5}));

  // Two robots with the same count: the lower magic number is named.
  std::vector<Operacao> dois = serie(8, 30, 8);
  for (Operacao& op : serie(4, 30, 12)) dois.push_back(op);
  m = calcular(dois);
  EXPECT_EQ(m.operador_destaque, (OperadorDestaque{4, 2}));
  EXPECT_EQ(m.mao_crescente, 4u);
}

TEST(Comportamento, SequenciasComResultadoZero) {
  Metricas m = calcular(com_resultados({-1, 0, -1}));
  EXPECT_EQ(m.maior_seq_perdas, 2u);
  // The zero resets the growing-hand loss count: the third pair sees c = 1.
  std::vector<Operacao> ops;
  const double resultados[] = {-1, -1, 0, 1};
  double risco = 10;
  int t = 600;
  for (double r : resultados) {
    char abre[32], fecha[32];
    std::snprintf(abre, sizeof abre, "2024.03.04 %02d:%02d:00", t / 60, t % 60);
    std::snprintf(fecha, sizeof fecha, "2024.03.04 %02d:%02d:00", (t + 1) / 60, (t + 1) % 60);
    ops.push_back(com_risco(operacao(abre, fecha, r), risco));
    risco *= 2;
    t += 30;
  }
  m = calcular(ops);
  EXPECT_EQ(m.mao_crescente, 1u);  // only the (−1, −1) → 0 pair

  m = calcular(com_resultados({5}));
  EXPECT_EQ(m.maior_seq_ganhos, 1u);
  EXPECT_EQ(m.maior_seq_perdas, 0u);
}

// A list long enough to be ordered in pieces, two robots interleaved, each alternating wins and
// losses in open order. Across the pieces' boundary some of one robot's losses close much later:
// in close order its wins there make one long streak, which only its own close order shows.
TEST(Comportamento, SequenciasDeUmaListaLongaNaOrdemDeFechamento) {
  std::vector<Operacao> ops;
  for (int i = 0; i < 200000; ++i) {
    const int j = i / 2;
    const bool ganho = j % 2 == 0, no_bloco = i % 2 == 0 && j >= 32500 && j < 33000;
    const int fecha = no_bloco && !ganho ? 66010 + j : i + 1;
    ops.push_back(operacao(momento(i), momento(fecha), ganho ? 1 : -1));
    ops.back().magic = i % 2 ? 5 : 9;
  }
  std::uint64_t seq_ganhos = 0, seq_perdas = 0;
  for (const std::int64_t robo : {5, 9}) {
    std::vector<const Operacao*> do_robo;
    for (const Operacao& op : ops)
      if (op.magic == robo) do_robo.push_back(&op);
    ordenar_ops_por_fechamento(do_robo);
    std::uint64_t g = 0, p = 0;
    for (const Operacao* op : do_robo) {
      if (op->profit > 0) g = g + 1, p = 0;
      if (op->profit < 0) p = p + 1, g = 0;
      seq_ganhos = std::max(seq_ganhos, g);
      seq_perdas = std::max(seq_perdas, p);
    }
  }
  ASSERT_GE(seq_ganhos, 250u);
  const Metricas m = calcular(ops);
  EXPECT_EQ(m.maior_seq_ganhos, seq_ganhos);
  EXPECT_EQ(m.maior_seq_perdas, seq_perdas);
}

TEST(Comportamento, DuracoesMedias) {
  const Metricas m = calcular({
      operacao("2024.03.04 09:00:00", "2024.03.04 09:30:00", 5),   // 30
      operacao("2024.03.04 09:10:00", "fechou", 5),                // 0
      operacao("2024.03.04 09:20:00", "2024.03.04 09:05:00", 5),   // −15
      operacao("2024.03.04 09:30:00", "2024.03.04 10:30:00", -5),  // 60
      operacao("2024.03.04 09:40:00", "2024.03.04 09:50:00", 0),   // neither
  });
  EXPECT_DOUBLE_EQ(m.duracao_media_ganho, 5);
  EXPECT_DOUBLE_EQ(m.duracao_media_perda, 60);
}

// ---- Money risk ----

TEST(Risco, RiscoEmDinheiro) {
  struct Caso {
    const char* nome;
    double volume, entrada;
    std::optional<double> stop, valor_ponto, risco;
  };
  const Caso casos[] = {
      {"normal", 2, 100, 98, 5, 20},
      {"stop na entrada", 2, 100, 100, 5, std::nullopt},
      {"sem stop", 2, 100, std::nullopt, 5, std::nullopt},
      {"valor do ponto 0", 2, 100, 98, 0, std::nullopt},
      {"sem valor do ponto", 2, 100, 98, std::nullopt, std::nullopt},
      {"volume 0", 0, 100, 98, 5, std::nullopt},
      {"venda", 1, 100, 101.5, 2, 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Operacao op = no_dia("2024.03.04", 40);
    op.volume = c.volume;
    op.preco_ent = c.entrada;
    op.sl_inicial = c.stop;
    op.valor_ponto = c.valor_ponto;
    op.sl_ultimo = 50;  // plays no part
    EXPECT_EQ(risco_em_dinheiro(op), c.risco);
    EXPECT_EQ(resultado_em_r(op).has_value(), c.risco.has_value());
  }
  EXPECT_EQ(resultado_em_r(com_risco(no_dia("2024.03.04", 40), 20)), 2);
}

TEST(Risco, RiscoSubiu) {
  const Operacao base = com_risco(no_dia("2024.03.04", 1), 50);
  EXPECT_TRUE(risco_subiu(base, com_risco(base, 60)));
  EXPECT_FALSE(risco_subiu(base, com_risco(base, 59.99)));
  EXPECT_FALSE(risco_subiu(base, no_dia("2024.03.04", 1)));
  EXPECT_FALSE(risco_subiu(no_dia("2024.03.04", 1), base));
}

TEST(Risco, MedidasDeRisco) {
  std::vector<Operacao> ops = com_resultados({10, -20, 60});
  const double riscos[] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) ops[i] = com_risco(ops[i], riscos[i]);
  ops.push_back(operacao("2024.03.04 12:00:00", "2024.03.04 12:01:00", 0));  // no risk
  ops.back() = com_risco(ops.back(), 10);
  ops.back().sl_inicial.reset();
  Metricas m = calcular(ops);
  EXPECT_EQ(m.risco_n, 3u);
  EXPECT_DOUBLE_EQ(m.risco_medio, 20);
  EXPECT_DOUBLE_EQ(m.risco_maximo, 30);
  EXPECT_NEAR(m.risco_var, 0.408248, 1e-6);

  // Multiples of the risk 1, −1, 2, 0.
  ops = com_resultados({10, -10, 20, 0});
  for (Operacao& op : ops) op = com_risco(op, 10);
  m = calcular(ops);
  EXPECT_DOUBLE_EQ(m.r_medio, 0.5);
  EXPECT_NEAR(m.r_desvio, 1.118034, 1e-6);
  EXPECT_NEAR(m.qualidade, 0.894427, 1e-6);
}

// A stop 0.002 below entries that differ by a point carries the prices' binary noise into each
// risk: equal risks have no spread, not one too small to show.
TEST(Risco, RiscosIguaisNaoVariam) {
  std::vector<Operacao> ops = com_resultados({10, -20, 60, 5, -7, 3, 1, 4, -2, 8});
  for (std::size_t k = 0; k < ops.size(); ++k) {
    Operacao& op = ops[k];
    op.preco_ent = 1.08 + static_cast<double>(k * 7) / 10000;
    op.sl_inicial = op.preco_ent - 0.002;
    op.valor_ponto = 100000, op.volume = 0.1;
  }
  const Metricas m = calcular(ops);
  EXPECT_EQ(m.risco_n, 10u);
  EXPECT_NEAR(m.risco_medio, 20, 1e-9);
  EXPECT_EQ(m.risco_var, 0);
}

TEST(Risco, RiscoSobreOSaldo) {
  std::vector<Operacao> ops = {com_risco(no_dia("2024.03.04", 20), 10),
                               com_risco(no_dia("2024.03.05", -10), 20)};
  Metricas m = calcular(ops, 1000);
  EXPECT_NEAR(m.risco_pct, (2 + 100.0 / 101) / 2, 1e-12);
  EXPECT_NEAR(m.risco_pct, 1.495, 1e-3);

  m = calcular(ops, 0);
  EXPECT_EQ(m.risco_pct, 0);
  EXPECT_EQ(m.saldo_base, 0);
  EXPECT_DOUBLE_EQ(m.risco_medio, 15);
  m = calcular(ops, -5);
  EXPECT_EQ(m.risco_pct, 0);
  EXPECT_EQ(m.saldo_base, -5);
}

// Where the positions carry the balance each trade opened with, each risk is a share of that one
// and the cut begins with the first trade's: money put in or taken out since changes neither.
TEST(Risco, RiscoSobreOSaldoDeAbertura) {
  std::vector<Operacao> ops = {com_risco(no_dia("2024.03.04", 20), 10),
                               com_risco(no_dia("2024.03.05", -10), 20)};
  ops[0].saldo_abertura = 1000;
  ops[1].saldo_abertura = 1020;
  for (const double saldo : {0.0, 1010.0, 60000.0, -5.0}) {
    SCOPED_TRACE(saldo);
    const Metricas m = calcular(ops, saldo);
    EXPECT_NEAR(m.risco_pct, (1 + 2000.0 / 1020) / 2, 1e-12);
    EXPECT_EQ(m.saldo_inicio, 1000);
    ASSERT_TRUE(queda_sobre_o_saldo(m));
    EXPECT_NEAR(*queda_sobre_o_saldo(m), 10 * 100.0 / 1020, 1e-12);  // from the peak of 1020
  }
}

// A balance written as 0 or below is none, and so is one worked back from the balance given
// that comes to 0 or below anywhere in the cut (money came in or went out along the way): one
// rule for both. A trade's share of it is not known, and neither is the mean of the shares nor
// the balance the cut began with (a few trades near today would otherwise make the whole cut's
// share).
TEST(Risco, SaldoQueNaoEUmSaldo) {
  struct Caso {
    const char* nome;
    double saldo;
    std::optional<double> abertura_0, abertura_1;
    double risco_pct, saldo_inicio;
  };
  const Caso casos[] = {
      {"de volta: 100 antes do ganho de 500", 600, {}, {}, (10 + 1000.0 / 600) / 2, 100},
      {"de volta: -400 antes do ganho de 500", 100, {}, {}, 0, 0},
      {"o outro de volta de um saldo que chega a -400", 100, {}, 500, 0, 500},
      {"o outro de volta de um saldo que não chega a 0", 600, {}, 500, (10 + 2) / 2.0, 500},
      {"os dois com o saldo de abertura", 100, 100, 100, 10, 100},
      {"um escrito como 0", 600, 0.0, 100, 0, 0},
      {"um escrito negativo", 600, 100, -5.0, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<Operacao> ops = {com_risco(no_dia("2024.03.04", 0), 10),
                                 com_risco(no_dia("2024.03.05", 500), 10)};
    ops[0].saldo_abertura = c.abertura_0;
    ops[1].saldo_abertura = c.abertura_1;
    const Metricas m = calcular(ops, c.saldo);
    EXPECT_EQ(m.risco_n, 2u);
    EXPECT_DOUBLE_EQ(m.risco_pct, c.risco_pct);
    EXPECT_DOUBLE_EQ(m.saldo_inicio, c.saldo_inicio);
  }
}

// Money put in or taken out is neither a gain nor a loss: where the trades carry the balance
// each opened with, the cut begins with the balance held when its first trade closed, its
// return is of that and what came in during it, and its drawdown's share of the balance held at
// the peak (with what came in before the fall; with what came in during it, when the fall took
// more than that).
TEST(Saldo, DepositoESaqueNaoSaoResultado) {
  struct Negocio {
    const char *abertura, *fechamento;
    double resultado, saldo_abertura;
  };
  struct Caso {
    const char* nome;
    std::vector<Negocio> negocios;
    double saldo_inicio, aportes, queda_sobre_o_saldo;
  };
  const Caso casos[] = {
      {"nada entrou nem saiu",
       {{"2024.03.04 10:00", "2024.03.04 11:00", 100, 1000},
        {"2024.03.05 10:00", "2024.03.05 11:00", -300, 1100},
        {"2024.03.06 10:00", "2024.03.06 11:00", 50, 800}},
       1000,
       0,
       300 * 100.0 / 1100},
      {"um depósito entre dois dias",
       {{"2024.03.04 10:00", "2024.03.04 11:00", 100, 1000},
        {"2024.03.05 10:00", "2024.03.05 11:00", -300, 41100},
        {"2024.03.06 10:00", "2024.03.06 11:00", 50, 40800}},
       1000,
       40000,
       300 * 100.0 / 41100},
      {"um depósito enquanto uma operação aberta antes corria",
       {{"2024.03.04 10:00", "2024.03.06 11:00", 10, 1000},
        {"2024.03.05 10:00", "2024.03.05 11:00", 20, 2000},
        {"2024.03.06 12:00", "2024.03.06 13:00", -40, 2030}},
       2000,
       0,
       30 * 100.0 / 2020},
      {"um saque antes do topo",
       {{"2024.03.04 10:00", "2024.03.04 11:00", 50, 10000},
        {"2024.03.05 10:00", "2024.03.05 11:00", 50, 1050},
        {"2024.03.06 10:00", "2024.03.06 11:00", -500, 1100}},
       10000,
       0,
       500 * 100.0 / 1100},
      {"um depósito no meio da queda",
       {{"2024.03.04 10:00", "2024.03.04 11:00", 100, 1000},
        {"2024.03.05 10:00", "2024.03.05 11:00", -900, 1100},
        {"2024.03.06 10:00", "2024.03.06 11:00", -5000, 10200}},
       1000,
       10000,
       5900 * 100.0 / 11100},
      // The list goes by the opening's minute: of two opens in one minute the later can come
      // first, and a close between them is not before the earlier one.
      {"duas aberturas do mesmo minuto fora de ordem",
       {{"2024.03.04 09:00:00", "2024.03.04 10:00:20", -100, 1000},
        {"2024.03.04 10:00:30", "2024.03.05 11:00:00", 50, 900},
        {"2024.03.04 10:00:10", "2024.03.06 11:00:00", 30, 1000}},
       1000,
       0,
       100 * 100.0 / 1000},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<Operacao> ops;
    for (const Negocio& n : c.negocios) {
      const auto segundos = [](std::string t) { return t.size() == 16 ? t + ":00" : t; };
      ops.push_back(operacao(segundos(n.abertura), segundos(n.fechamento), n.resultado));
      ops.back().saldo_abertura = n.saldo_abertura;
    }
    for (const double saldo : {0.0, 123.0}) {  // the account's balance plays no part
      const Metricas m = calcular(ops, saldo);
      EXPECT_DOUBLE_EQ(m.saldo_inicio, c.saldo_inicio);
      EXPECT_DOUBLE_EQ(m.aportes, c.aportes);
      ASSERT_TRUE(queda_sobre_o_saldo(m));
      EXPECT_DOUBLE_EQ(*queda_sobre_o_saldo(m), c.queda_sobre_o_saldo);
    }
  }
}

// The day number of an operation's close.
std::int64_t dia_do_fechamento(const Operacao& op) {
  return dias_desde_1970(ler_data_hora(op.fechamento).value_or(DataHora{}));
}

// `conta` as the statistics of a cut of it ask for its trades closed on some days.
FechadasNosDias fechadas_da(const std::vector<Operacao>& conta) {
  return [&conta](std::int64_t de, std::int64_t ate) {
    std::vector<const Operacao*> ops;
    for (const Operacao& op : conta)
      if (const std::int64_t d = dia_do_fechamento(op); d >= de && d <= ate) ops.push_back(&op);
    return ops;
  };
}

// The statistics of the trades of `conta` that closed on the days `de` to `ate`, a cut of it.
Metricas recorte(const std::vector<Operacao>& conta, std::string_view de, std::string_view ate) {
  const std::int64_t primeiro = dias_desde_1970(*ler_data_hora(std::string(de) + " 00:00:00"));
  const std::int64_t ultimo = dias_desde_1970(*ler_data_hora(std::string(ate) + " 00:00:00"));
  std::vector<const Operacao*> cortadas;
  for (const Operacao& op : conta)
    if (const std::int64_t d = dia_do_fechamento(op); d >= primeiro && d <= ultimo)
      cortadas.push_back(&op);
  OpcoesMetricas opcoes;
  opcoes.fechadas_nos_dias = fechadas_da(conta);
  return calcular_metricas(cortadas, 0, opcoes);
}

// A period's capital at its start is the balance after every trade that closed before it began,
// whichever trade's opening balance it is read from: a trade that opened before the period and
// closed inside it carries the balance of its opening, and what closed in between is neither
// money put in nor taken out.
TEST(Saldo, OperacoesQueAtravessamOInicioDoPeriodo) {
  struct Negocio {
    std::string abertura, fechamento;
    double resultado, saldo_abertura;
  };
  // One trade open from 10/11 to 15/11 (+10), beside one of 10/11 to 11/11 of `meio`; those of
  // `fim` a day each from 16/11 with the balances they really opened with, `depois` put in
  // before the third.
  const auto conta = [](double meio, const std::vector<double>& fim, double depois) {
    std::vector<Negocio> n = {{"2026.11.10 10:00", "2026.11.15 10:00", 10, 1000},
                              {"2026.11.10 11:00", "2026.11.11 10:00", meio, 1000}};
    double saldo = 1000 + meio + 10;
    for (std::size_t i = 0; i < fim.size(); ++i) {
      const std::string dia = "2026.11." + std::to_string(16 + i);
      if (i == 2) saldo += depois;
      n.push_back({dia + " 10:00", dia + " 11:00", fim[i], saldo});
      saldo += fim[i];
    }
    return n;
  };
  struct Caso {
    const char* nome;
    std::vector<Negocio> negocios;
    const char *de, *ate;
    double saldo_inicio, aportes;
    std::optional<double> queda_sobre_o_saldo;
  };
  const Caso casos[] = {
      {"um ganho fechado antes do início",
       conta(500, {5, 5, 5, 5, 5}, 0),
       "2026-11-14",
       "2026-11-20",
       1500,
       0,
       {}},
      {"uma perda fechada antes do início",
       conta(-500, {5, 5, 5, 5, 5}, 0),
       "2026-11-14",
       "2026-11-20",
       500,
       0,
       {}},
      {"uma queda depois", conta(-500, {5, -30, 5, 5, 5}, 0), "2026-11-14", "2026-11-20", 500, 0,
       30 * 100.0 / 515},
      {"um depósito dentro do período",
       conta(500, {5, 5, 5, 5, 5}, 1000),
       "2026-11-14",
       "2026-11-20",
       1500,
       1000,
       {}},
      {"o histórico inteiro",
       conta(500, {5, 5, 5, 5, 5}, 0),
       "2026-11-01",
       "2026-11-30",
       1000,
       0,
       {}},
      // Money that came in before the period, read from an opening after it came.
      {"um depósito antes do início, visto por outra abertura",
       {{"2026.11.10 10:00", "2026.11.15 10:00", 10, 1000},
        {"2026.11.13 10:00", "2026.11.13 11:00", 20, 3000},
        {"2026.11.16 10:00", "2026.11.16 11:00", -40, 3030},
        {"2026.11.17 10:00", "2026.11.17 11:00", 5, 2990}},
       "2026-11-14",
       "2026-11-20",
       3020,
       0,
       40 * 100.0 / 3030},
      // A close in the same second as the latest opening is in its balance already.
      {"um fechamento no segundo da última abertura",
       {{"2026.11.10 10:00", "2026.11.15 10:00", 10, 1000},
        {"2026.11.12 09:00", "2026.11.13 10:00", 70, 1000},
        {"2026.11.13 10:00", "2026.11.16 11:00", 5, 1070},
        {"2026.11.17 10:00", "2026.11.17 11:00", 5, 1085}},
       "2026-11-14",
       "2026-11-20",
       1070,
       0,
       {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<Operacao> ops;
    for (const Negocio& n : c.negocios) {
      ops.push_back(operacao(n.abertura + ":00", n.fechamento + ":00", n.resultado));
      ops.back().saldo_abertura = n.saldo_abertura;
    }
    const Metricas m = recorte(ops, c.de, c.ate);
    EXPECT_DOUBLE_EQ(m.saldo_inicio, c.saldo_inicio);
    EXPECT_DOUBLE_EQ(m.aportes, c.aportes);
    if (c.queda_sobre_o_saldo) {
      ASSERT_TRUE(queda_sobre_o_saldo(m));
      EXPECT_DOUBLE_EQ(*queda_sobre_o_saldo(m), *c.queda_sobre_o_saldo);
    }
  }
}

// Swing trades, each held from an hour to ten days, with the balances they opened with as the
// monitor writes them and no money moved: every window of 7 and of 30 days begins with the
// balance after every trade closed before it, and nothing came in.
TEST(Saldo, OperacoesLongasNuncaPareceDinheiroQueEntrou) {
  std::mt19937 gerador(20261117);
  struct Negocio {
    std::int64_t abertura, fechamento;  // minutes from 2026-08-01
    double resultado;
  };
  std::vector<Negocio> negocios;
  for (int i = 0; i < 300; ++i) {
    const std::int64_t abertura =
        std::uniform_int_distribution<std::int64_t>(0, 120 * 1440)(gerador);
    const std::int64_t horas = std::uniform_int_distribution<std::int64_t>(1, 240)(gerador);
    const double resultado =
        std::round(std::uniform_real_distribution<double>(-300, 320)(gerador) * 100) / 100;
    negocios.push_back({abertura, abertura + horas * 60, resultado});
  }
  const auto texto = [](std::int64_t minuto) {
    const DataHora d = *somar_minutos(*ler_data_hora("2026.08.01 00:00:00"), minuto);
    char t[32];
    std::snprintf(t, sizeof t, "%04d.%02u.%02u %02u:%02u:00", d.ano, d.mes, d.dia, d.hora,
                  d.minuto);
    return std::string(t);
  };
  // The balance each opened with: 10.000 and whatever closed by then.
  std::vector<Operacao> ops;
  for (const Negocio& n : negocios) {
    double saldo = 10000;
    for (const Negocio& outro : negocios)
      if (outro.fechamento <= n.abertura) saldo += outro.resultado;
    ops.push_back(operacao(texto(n.abertura), texto(n.fechamento), n.resultado));
    ops.back().saldo_abertura = saldo;
  }
  int janelas = 0;
  for (const int dias : {7, 30}) {
    for (std::int64_t fim = 10; fim <= 130; fim += 3) {
      const std::int64_t inicio = fim - dias + 1;
      std::int64_t primeiro = std::numeric_limits<std::int64_t>::max();
      for (const Negocio& n : negocios)
        if (n.fechamento / 1440 >= inicio && n.fechamento / 1440 <= fim)
          primeiro = std::min(primeiro, n.fechamento);
      if (primeiro == std::numeric_limits<std::int64_t>::max()) continue;
      double no_inicio = 10000;
      for (const Negocio& n : negocios)
        if (n.fechamento < primeiro) no_inicio += n.resultado;
      SCOPED_TRACE(std::to_string(dias) + " dias até o dia " + std::to_string(fim));
      const Metricas m =
          recorte(ops, texto(inicio * 1440).substr(0, 10), texto(fim * 1440).substr(0, 10));
      EXPECT_NEAR(m.saldo_inicio, no_inicio, 0.005);
      EXPECT_EQ(m.aportes, 0);
      EXPECT_EQ(m.movido_ate_a_queda, 0);
      ++janelas;
    }
  }
  EXPECT_GT(janelas, 60);
}

// `n` operations alternating win `ganho` (every `a_cada`-th) and loss −1, each risking `pct` % of
// the balance as it stood after it, `saldo` being the balance after the last one.
std::vector<Operacao> para_ruina(int n, int a_cada, double ganho, double pct, double saldo) {
  std::vector<double> resultados;
  for (int i = 0; i < n; ++i) resultados.push_back(i % a_cada == 0 ? ganho : -1);
  std::vector<Operacao> ops = com_resultados(resultados);
  double depois = 0;
  for (int i = n - 1; i >= 0; --i) {
    ops[i] = com_risco(ops[i], (saldo - depois) * pct / 100);
    depois += resultados[i];
  }
  return ops;
}

TEST(Risco, RiscoDeRuina) {
  // 40 % wins, gains as large as losses: no edge.
  Metricas m = calcular(
      [] {
        std::vector<Operacao> ops = para_ruina(20, 5, 1, 1, 1000);
        for (int i : {1, 6, 11, 16}) ops[i].profit = 1;  // 8 wins of 20
        return ops;
      }(),
      1000);
  EXPECT_EQ(m.ganhos, 8u);
  EXPECT_EQ(m.risco_ruina, 100);

  // 50 % wins, payoff 2, risk 5 % of the balance: 100 × 0.6^10.
  m = calcular(para_ruina(20, 2, 2, 5, 1000), 1000);
  EXPECT_NEAR(m.risco_pct, 5, 1e-9);
  EXPECT_NEAR(m.risco_ruina, 0.6046618, 1e-6);

  // 19 operations: no estimate.
  m = calcular(para_ruina(19, 2, 2, 5, 1000), 1000);
  EXPECT_EQ(m.risco_ruina, 0);
  // No balance: no estimate.
  m = calcular(para_ruina(20, 2, 2, 5, 1000), 0);
  EXPECT_EQ(m.risco_ruina, 0);
}

TEST(Risco, VolumeNoMinimo) {
  std::vector<Operacao> ops = com_resultados({1, 2, 3});
  const double volumes[] = {0.1, 0.2, 0.1};
  for (int i = 0; i < 3; ++i) {
    ops[i] = com_risco(ops[i], 10);
    ops[i].volume = volumes[i];
  }
  // Another symbol, without risk, does not change the share.
  Operacao outra = operacao("2024.03.04 15:00:00", "2024.03.04 15:10:00", 1);
  outra.symbol = "WDO";
  outra.volume = 0.01;
  ops.push_back(outra);
  const Metricas m = calcular(ops);
  EXPECT_NEAR(m.fracao_volume_minimo, 2.0 / 3, 1e-12);
  EXPECT_DOUBLE_EQ(m.risco_medio_volume_minimo, 1);  // 0.1 × 10 × 1
  EXPECT_EQ(m.volumes_distintos, 3u);
  EXPECT_NEAR(m.volume_medio, 0.41 / 4, 1e-12);
}

TEST(Risco, SemRiscoTudoZero) {
  std::vector<Operacao> ops = com_resultados({5, -3});
  ops[1].volume = std::nan("");
  const Metricas m = calcular(ops, 1000);
  EXPECT_EQ(m.risco_n, 0u);
  EXPECT_EQ(m.risco_medio, 0);
  EXPECT_EQ(m.risco_maximo, 0);
  EXPECT_EQ(m.risco_var, 0);
  EXPECT_EQ(m.risco_pct, 0);
  EXPECT_EQ(m.r_medio, 0);
  EXPECT_EQ(m.r_desvio, 0);
  EXPECT_EQ(m.qualidade, 0);
  EXPECT_EQ(m.risco_ruina, 0);
  EXPECT_EQ(m.fracao_volume_minimo, 0);
  EXPECT_EQ(m.risco_medio_volume_minimo, 0);
  // A volume that is not a number sorts without harm and counts once.
  EXPECT_EQ(m.volumes_distintos, 2u);
}

TEST(Risco, VolumesDistintos) {
  const double nan = std::nan("");
  struct Caso {
    std::vector<double> volumes;
    std::uint64_t distintos;
  };
  const Caso casos[] = {
      {{0.1, 0.2, 0.1, 0.2}, 2},  // repeats apart count once
      {{0.0, -0.0, 0.5}, 2},      // -0 is 0
      {{nan, nan, 0.1, nan}, 4},  // each NaN stands alone
      {{0.3, 0.3, 0.3}, 1},
  };
  for (const Caso& c : casos) {
    std::vector<Operacao> ops(c.volumes.size(),
                              operacao("2024.03.04 15:00:00", "2024.03.04 15:10:00", 1));
    for (std::size_t i = 0; i < ops.size(); ++i) ops[i].volume = c.volumes[i];
    EXPECT_EQ(calcular(ops).volumes_distintos, c.distintos) << c.volumes.size();
  }
}

// A long list is numbered piece by piece: symbols (one text at many addresses or shared) and
// robots first met in later pieces still count where they belong.
TEST(Grupos, AtivosERobosDeUmaListaLonga) {
  const std::size_t n = 150000;
  std::vector<Operacao> ops(n, operacao("2024.03.04 10:00:00", "2024.03.04 10:01:00", 1));
  const Texto compartilhado("B");
  std::map<std::string, std::uint64_t> por_ativo;
  std::map<std::int64_t, std::uint64_t> por_robo;
  for (std::size_t i = 0; i < n; ++i) {
    Operacao& op = ops[i];
    if (i % 3 == 0)
      op.symbol = compartilhado;
    else
      op.symbol = i < n / 2 ? "A" : (i % 3 == 1 ? "C" : "A");
    op.magic = static_cast<std::int64_t>(i < 70000 ? i % 2 : 7 + i % 5);
    ++por_ativo[std::string(op.symbol)];
    ++por_robo[op.magic];
  }
  const Metricas m = calcular(ops);
  ASSERT_EQ(m.por_ativo.size(), por_ativo.size());
  for (const auto& [ativo, quantas] : por_ativo)
    EXPECT_EQ(m.por_ativo.at(ativo).n, quantas) << ativo;
  ASSERT_EQ(m.por_robo.size(), por_robo.size());
  for (const auto& [magic, quantas] : por_robo) EXPECT_EQ(m.por_robo.at(magic).n, quantas) << magic;
  EXPECT_EQ(m.operadores, por_robo.size());
}

// Robots that put a new magic number on every order: the trader and the robots that weigh most
// on the result are kept by name (of equal weights the lower magic), the others summed apart.
TEST(Grupos, RobosAlemDosQueMaisPesamSomadosAParte) {
  std::vector<Operacao> ops = {operacao("2024.03.04 09:00:00", "2024.03.04 09:10:00", 4)};
  auto robo = [&](std::int64_t magic, double r) {
    ops.push_back(operacao("2024.03.04 10:00:00", "2024.03.04 10:10:00", r));
    ops.back().magic = magic;
  };
  // Robots 1 to 20 weigh as much as their number; 21 to 25 weigh 3, as robot 3 does.
  for (std::int64_t k = 1; k <= 20; ++k) robo(k, k % 2 ? k : -k);
  for (std::int64_t k = 21; k <= 25; ++k) robo(k, 3);
  robo(-40, -100);
  robo(-40, 50);
  const Metricas m = calcular(ops);
  EXPECT_EQ(m.operadores, 27u);
  ASSERT_EQ(m.por_robo.size(), 1 + MAX_ROBOS_POR_ROBO);
  for (const std::int64_t fora : {1, 2, 22, 23, 24, 25})
    EXPECT_FALSE(m.por_robo.contains(fora)) << fora;
  for (const std::int64_t dentro : {0, -40, 3, 4, 20, 21})
    EXPECT_TRUE(m.por_robo.contains(dentro)) << dentro;
  EXPECT_EQ(m.por_robo.at(-40), (ResumoGrupo{2, -50, 1}));
  EXPECT_EQ(m.n_outros_robos, 6u);
  EXPECT_EQ(m.outros_robos, (ResumoGrupo{6, 1 - 2 + 3 * 4, 5}));
  std::uint64_t n = m.outros_robos.n;
  for (const auto& [magic, g] : m.por_robo) n += g.n;
  EXPECT_EQ(n, m.n);
}

// A long list where each robot has two or three operations, every robot a revenge trade and one
// of them a growing hand too: the behaviour of a hundred thousand robots is that of each one,
// and each robot's part of the reading measures as its operations alone.
TEST(Comportamento, MuitosRobosNumaListaLongaComoCadaUmSozinho) {
  std::vector<Operacao> ops;
  double vingancas = 0;
  auto par = [&](std::int64_t magic, int inicio, double depois) {
    ops.push_back(com_risco(operacao(momento(inicio), momento(inicio + 10), -1), 10));
    ops.back().magic = magic;
    ops.push_back(com_risco(operacao(momento(inicio + 15), momento(inicio + 20), depois), 13));
    ops.back().magic = magic;
    vingancas += depois;
  };
  constexpr int ROBOS = 50000;
  for (int k = 0; k < ROBOS; ++k) par(k + 1, k % 2000 * 25, k % 2 ? 2 : -3);
  // Robot 777's third operation follows two losses with more risk: a revenge and a growing hand.
  ops[2 * 776 + 1].profit = -1;
  vingancas += -1 - -3;
  ops.push_back(com_risco(operacao(momento(776 * 25 + 25), momento(776 * 25 + 40), 5), 17));
  ops.back().magic = 777;
  vingancas += 5;
  std::shuffle(ops.begin(), ops.end(), std::mt19937(3));
  const Metricas m = calcular(ops);
  EXPECT_EQ(m.operadores, static_cast<std::uint64_t>(ROBOS));
  EXPECT_EQ(m.vingancas, ROBOS + 1u);
  EXPECT_DOUBLE_EQ(m.resultado_vingancas, vingancas);
  EXPECT_EQ(m.mao_crescente, 1u);
  EXPECT_EQ(m.operador_destaque, (OperadorDestaque{777, 3}));
  EXPECT_EQ(m.maior_seq_perdas, 2u);
  EXPECT_EQ(m.por_robo.size(), MAX_ROBOS_POR_ROBO);
  EXPECT_EQ(m.n_outros_robos, ROBOS - MAX_ROBOS_POR_ROBO);

  const std::vector<const Operacao*> refs = referencias(ops);
  const auto partes = dividir_leitura(ler_para_metricas(registros_emprestados(), refs),
                                      [](const CamposLidos& op) { return op.magic; });
  ASSERT_EQ(partes.size(), static_cast<std::size_t>(ROBOS));
  for (const std::size_t i : {std::size_t{0}, std::size_t{776}, std::size_t{31337}}) {
    std::vector<const Operacao*> do_robo;
    for (const Operacao* op : refs)
      if (op->magic == partes[i].first) do_robo.push_back(op);
    EXPECT_TRUE(calcular_metricas(partes[i].second, 0) == calcular_metricas(do_robo, 0)) << i;
  }
}

}  // namespace
}  // namespace vuro
