#include "main/analise/memoria.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "decodificacao.hpp"
#include "main/analise/conta.hpp"
#include "modelo.hpp"
#include "mt5/pasta_app.hpp"
#include "pasta_temporaria.hpp"
#include "periodos.hpp"

namespace vuro {
namespace {

// `n` operations on day `dia` (days since 1970), `ganhos` of them winning 10, the rest losing 10.
// With `sem_stop` given, every one carries stop data and that many entered without a stop.
void acrescentar(std::vector<Operacao>& ops, std::int64_t dia, int n, int ganhos,
                 int sem_stop = -1) {
  DataHora d = dia_para_data(dia);
  for (int i = 0; i < n; ++i) {
    Operacao op;
    if (sem_stop >= 0) {
      op.tem_dados_stop = true;
      op.preco_ent = 1.1;
      if (i >= sem_stop) op.sl_inicial = op.sl_ultimo = 1.09;
    }
    std::string data = preencher("{0:04}.{1:02}.{2:02}", {d.ano, d.mes, d.dia});
    op.abertura = data + preencher(" 10:{0:02}:00", {i % 60});
    op.fechamento = data + preencher(" 11:{0:02}:00", {i % 60});
    op.symbol = "EURUSD";
    op.type = "buy";
    op.volume = 1;
    op.profit = i < ganhos ? 10 : -10;
    ops.push_back(op);
  }
}

const Dica* achar(const std::vector<Dica>& dicas, std::string_view titulo) {
  for (const auto& d : dicas) {
    if (d.titulo == titulo) return &d;
  }
  return nullptr;
}

class MemoriaTest : public ::testing::Test {
 protected:
  void SetUp() override { amb.definir("APPDATA", tmp.caminho().string()); }
  EntradaMemoria entrada(const std::vector<const Operacao*>& refs, std::int64_t dias,
                         std::string hoje = "2024-03-20") {
    return EntradaMemoria{"123", "US$", std::move(hoje), dias, &SUJEITO_VOCE, refs, refs, true};
  }
  teste::PastaTemporaria tmp;
  teste::Ambiente amb;
};

constexpr std::int64_t SEG_2024_03_04 = 19786;  // a Monday

TEST_F(MemoriaTest, HistoricoSemanalEArquivo) {
  std::vector<Operacao> ops;
  acrescentar(ops, SEG_2024_03_04 - 21, 19, 10);  // too few: no row
  acrescentar(ops, SEG_2024_03_04 - 14, 20, 10);  // 50 % hit
  acrescentar(ops, SEG_2024_03_04 - 1, 20, 13);   // Sunday: still the week before the newest
  acrescentar(ops, SEG_2024_03_04, 30, 15);       // the newest week never becomes a row
  auto refs = referencias(ops);
  auto semanas = historico_semanal(refs);
  ASSERT_EQ(semanas.size(), 2u);
  EXPECT_EQ(semanas[0].inicio, "2024-02-19");
  EXPECT_EQ(semanas[1].inicio, "2024-03-03");
  EXPECT_EQ(semanas[1].semana - semanas[0].semana, 1);

  auto notas = notas_da_memoria(entrada(refs, 14));
  const Dica* d = achar(notas, "Sua taxa de acerto melhorou nesta semana");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->texto,
            "Comparando com a semana anterior, taxa de acerto saiu de 50% para 65% — 30% "
            "melhor. Pode parecer pouco, mas é assim que uma conta muda de patamar: uma semana de "
            "cada vez.");
  EXPECT_EQ(d->id, "evolucao-boa");

  std::string arquivo = teste::ler_arquivo(tmp / "CadrixMonitor/historico-123.csv");
  auto linhas = std::count(arquivo.begin(), arquivo.end(), '\n');
  EXPECT_EQ(linhas, 3);
  EXPECT_EQ(arquivo.substr(0, arquivo.find('\n')),
            "semana;inicio;operacoes;acerto;payoff;ganho_medio;perda_media;risco_pct;risco_var;"
            "sem_stop_pct;queda");
  EXPECT_NE(arquivo.find(preencher("\n{0};2024-02-19;20;50.000000;", {semanas[0].semana})),
            std::string::npos);
}

// A week without a win has no payoff, as it has no average gain: its row leaves both empty, and
// no note measures the next week's payoff against a 0 it never had.
TEST_F(MemoriaTest, SemanaSemGanhoNaoTemPayoff) {
  std::vector<Operacao> ops;
  acrescentar(ops, SEG_2024_03_04 - 14, 20, 0);
  acrescentar(ops, SEG_2024_03_04 - 7, 20, 10);
  acrescentar(ops, SEG_2024_03_04, 5, 3);  // the newest week, never a row
  const auto refs = referencias(ops);
  const auto notas = notas_da_memoria(entrada(refs, 21));
  for (const Dica& d : notas) EXPECT_EQ(d.titulo.find("payoff"), std::string::npos) << d.texto;
  const std::string arquivo = teste::ler_arquivo(tmp / "CadrixMonitor/historico-123.csv");
  EXPECT_NE(arquivo.find(";2024-02-19;20;0.000000;;;10.000000;"), std::string::npos) << arquivo;
  EXPECT_NE(arquivo.find(";2024-02-26;20;50.000000;1.000000;10.000000;10.000000;"),
            std::string::npos)
      << arquivo;
}

TEST_F(MemoriaTest, NotasDeComparacaoEmJanelaLonga) {
  std::vector<Operacao> ops;
  const std::int64_t hoje = SEG_2024_03_04 + 16;
  acrescentar(ops, hoje - 50, 50, 20);  // 40 % before the last 30 days
  acrescentar(ops, hoje - 5, 40, 28);   // 70 % in them
  auto refs = referencias(ops);
  auto notas = notas_da_memoria(entrada(refs, 90));
  const Dica* d = achar(notas, "Sua taxa de acerto melhorou no último mês");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->texto,
            "Sua taxa de acerto passou de 40% para 70% — subiu 75% comparando no último mês (40 "
            "operações) com o mês anterior (50 operações).");
  // With 19 recent operations nothing is compared.
  ops.resize(50 + 19);
  refs = referencias(ops);
  EXPECT_TRUE(notas_da_memoria(entrada(refs, 0)).empty());
}

// A share too small to divide by ("menos de 0,1%": 1 of 2.500 operations without a stop) is no
// base for a change, as on the comparison's card: the note says both values and why there is no
// change in percent, and comes after the notes whose change was measured, not first by a rise of
// 6.150 %.
TEST_F(MemoriaTest, JanelaSemBaseNaoEntraPelaMudanca) {
  std::vector<Operacao> ops;
  const std::int64_t hoje = SEG_2024_03_04 + 16;
  acrescentar(ops, hoje - 50, 2500, 1000, 1);  // 40 % of hits, 0,04 % without a stop
  acrescentar(ops, hoje - 5, 40, 28, 1);       // 70 %, 2,5 %
  const auto refs = referencias(ops);
  const auto notas = notas_da_memoria(entrada(refs, 90));
  std::vector<std::string> titulos;
  for (const Dica& d : notas)
    if (d.id.starts_with("evolucao-")) titulos.push_back(d.titulo);
  const std::vector<std::string> esperados = {
      "Sua maior queda desde o topo (drawdown) melhorou no último mês",
      "Sua taxa de acerto melhorou no último mês",
      "Suas operações sem proteção pioraram no último mês"};
  EXPECT_EQ(titulos, esperados);
  const Dica* d = achar(notas, esperados[2]);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->texto,
            "Suas operações sem proteção passaram de 0,04% para 2,5% comparando no último mês (40 "
            "operações) com o mês anterior (2.500 operações). Antes era quase zero: pequeno demais "
            "para medir a mudança em percentual. Faz parte: nenhuma conta anda só para um lado.");
}

// The praise of the last three days goes to the largest change measured: not to a hit rate that
// went from 0 %, a base too small to divide by, which would always come first.
TEST_F(MemoriaTest, ElogioNaoEscolhePelaMudancaSemBase) {
  std::vector<Operacao> ops;
  for (int i = 0; i < 3; ++i) acrescentar(ops, SEG_2024_03_04 + i, 10, 0, 5);  // 0 %, 50 %
  for (int i = 3; i < 6; ++i) acrescentar(ops, SEG_2024_03_04 + i, 10, 6, 1);  // 60 %, 10 %
  const auto refs = referencias(ops);
  const auto notas = notas_da_memoria(entrada(refs, 7));
  const Dica* d = achar(notas, "Isso aqui está indo para o lado certo");
  ASSERT_NE(d, nullptr);
  // The drawdown went from 300,00 to 0,00, the larger of the two changes measured (the share
  // without a stop went from 50 % to 10 %).
  EXPECT_EQ(d->texto.find("taxa de acerto"), std::string::npos) << d->texto;
  EXPECT_NE(d->texto.find("(drawdown) saiu de 300,00 para 0,00 nos últimos 3 dias"),
            std::string::npos)
      << d->texto;
}

// A praise file that is there but cannot be read (a link that points to itself: root reads a 000
// file) is not written over: no praise, which it would give again as new, and the reason.
TEST_F(MemoriaTest, ElogiosQueNaoSeLeemNaoSaoApagados) {
  std::vector<Operacao> ops;
  for (int i = 0; i < 3; ++i) acrescentar(ops, SEG_2024_03_04 + i, 10, 0, 5);
  for (int i = 3; i < 6; ++i) acrescentar(ops, SEG_2024_03_04 + i, 10, 6, 1);
  const auto refs = referencias(ops);
  const auto app = tmp.caminho() / "CadrixMonitor";
  std::filesystem::create_directories(app);
  if (!teste::ligar("elogios-123.csv", app / "elogios-123.csv"))
    GTEST_SKIP() << teste::SEM_LIGACOES;
  std::error_code nao_gravado;
  const auto notas = notas_da_memoria(entrada(refs, 7), &nao_gravado);
  EXPECT_EQ(achar(notas, "Isso aqui está indo para o lado certo"), nullptr);
  EXPECT_TRUE(memoria_nao_lida(nao_gravado));
  EXPECT_EQ(std::filesystem::symlink_status(app / "elogios-123.csv").type(),
            std::filesystem::file_type::symlink);
}

// The weekly note of an improvement says no change in percent from a week that had none of it
// (0 % of hits) or too little to divide by (1 of 2.500 without a stop): not "6.500.000.000.000%
// melhor", and no "Pode parecer pouco".
TEST_F(MemoriaTest, SemanaSemBaseNaoDizQuantoMelhorou) {
  const struct {
    int n, ganhos, sem_stop, ganhos_depois, sem_stop_depois;
    const char *titulo, *texto;
  } casos[] = {
      {20, 0, 0, 13, 0, "Sua taxa de acerto melhorou nesta semana",
       "Comparando com a semana anterior, taxa de acerto saiu de 0% para 65%. Antes era zero: não "
       "há valor anterior para medir a mudança."},
      {2500, 1250, 1, 10, 0, "Suas operações sem proteção melhoraram nesta semana",
       "Comparando com a semana anterior, operações sem proteção saíram de 0,04% para 0%. Antes "
       "era quase zero: pequeno demais para medir a mudança em percentual."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.titulo);
    std::vector<Operacao> ops;
    acrescentar(ops, SEG_2024_03_04 - 14, caso.n, caso.ganhos, caso.sem_stop);
    acrescentar(ops, SEG_2024_03_04 - 7, 20, caso.ganhos_depois, caso.sem_stop_depois);
    acrescentar(ops, SEG_2024_03_04, 5, 3, 0);  // the newest week, never a row
    const auto refs = referencias(ops);
    const auto notas = notas_da_memoria(entrada(refs, 21));
    const Dica* d = achar(notas, caso.titulo);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->texto, caso.texto);
  }
}

// The two shares of one note read apart and read as the change it states: never both "menos de
// 0,1%" (10 of risk on the balances of 20.000 and 100.000 the trades opened with), nor "de 0,4%
// para 0,6%" for a rise of 32% (44 and 58 of risk on 10.000).
TEST_F(MemoriaTest, NotaComDuasParcelas) {
  const struct {
    double stop_antes, stop_agora, saldo_antes, saldo_agora;
    const char *titulo, *texto;
  } casos[] = {
      {99, 99, 20000, 100000, "Seu risco por operação melhorou no último mês",
       "Seu risco por operação passou de 0,05% para 0,01% — caiu 80%"},
      {95.6, 94.2, 10000, 10000, "Seu risco por operação piorou no último mês",
       "Seu risco por operação passou de 0,44% para 0,58% — subiu 32%"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.texto);
    std::vector<Operacao> ops;
    const std::int64_t hoje = SEG_2024_03_04 + 16;
    acrescentar(ops, hoje - 50, 50, 20);
    acrescentar(ops, hoje - 5, 40, 20);
    for (std::size_t i = 0; i < ops.size(); ++i) {
      ops[i].preco_ent = 100;
      ops[i].sl_inicial = i < 50 ? caso.stop_antes : caso.stop_agora;
      ops[i].valor_ponto = 10;
      ops[i].saldo_abertura = i < 50 ? caso.saldo_antes : caso.saldo_agora;
    }
    auto refs = referencias(ops);
    const auto notas = notas_da_memoria(entrada(refs, 90));
    const Dica* d = achar(notas, caso.titulo);
    ASSERT_NE(d, nullptr);
    const std::size_t resto = d->texto.find(
        " comparando no último mês (40 operações) com o mês anterior (50 operações).");
    ASSERT_NE(resto, std::string::npos) << d->texto;
    EXPECT_EQ(d->texto.substr(0, resto), caso.texto);
  }
}

// "Pode parecer pouco" follows a small improvement, and once: two of 30% in one week take it
// once; an improvement of 160% does not take it.
TEST_F(MemoriaTest, ConsoloSoOndeCabeEUmaVez) {
  const struct {
    int ganhos_antes, ganhos_depois;
    const char *acerto, *queda;
  } casos[] = {
      {10, 13,
       "Comparando com a semana anterior, taxa de acerto saiu de 50% para 65% — 30% melhor. Pode "
       "parecer pouco, mas é assim que uma conta muda de patamar: uma semana de cada vez.",
       "Comparando com a semana anterior, maior queda desde o topo (drawdown) saiu de 100,00 para "
       "70,00 — 30% melhor."},
      {5, 13,
       "Comparando com a semana anterior, taxa de acerto saiu de 25% para 65% — 160% melhor.",
       "Comparando com a semana anterior, maior queda desde o topo (drawdown) saiu de 150,00 para "
       "70,00 — 53% melhor."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.acerto);
    // Each week a day of gains and a day of losses: 20 operations, the losses its drawdown.
    std::vector<Operacao> ops;
    for (const auto& [segunda, ganhos] : {std::pair(SEG_2024_03_04 - 14, caso.ganhos_antes),
                                          std::pair(SEG_2024_03_04 - 7, caso.ganhos_depois)}) {
      acrescentar(ops, segunda, ganhos, ganhos);
      acrescentar(ops, segunda + 1, 20 - ganhos, 0);
    }
    acrescentar(ops, SEG_2024_03_04, 5, 3);  // the newest week, never a row
    auto refs = referencias(ops);
    const auto notas = notas_da_memoria(entrada(refs, 21));
    const Dica* acerto = achar(notas, "Sua taxa de acerto melhorou nesta semana");
    const Dica* queda =
        achar(notas, "Sua maior queda desde o topo (drawdown) melhorou nesta semana");
    ASSERT_NE(acerto, nullptr);
    ASSERT_NE(queda, nullptr);
    EXPECT_EQ(acerto->texto, caso.acerto);
    EXPECT_EQ(queda->texto, caso.queda);
  }
}

// Six days whose last three beat the three before them: the drawdown most, the hit rate too.
std::vector<Operacao> seis_dias_melhores() {
  std::vector<Operacao> ops;
  for (int i = 0; i < 3; ++i) acrescentar(ops, SEG_2024_03_04 + i, i == 0 ? 8 : 7, 3);  // 22, ~40 %
  for (int i = 3; i < 6; ++i) acrescentar(ops, SEG_2024_03_04 + i, i == 3 ? 9 : 8, 5);  // 25, 60 %
  return ops;
}

TEST_F(MemoriaTest, ElogioUmaVezACadaDuasSemanas) {
  const std::vector<Operacao> ops = seis_dias_melhores();
  auto refs = referencias(ops);
  const auto arquivo = tmp / "CadrixMonitor/elogios-123.csv";
  const std::int64_t semana = semana_desde_1970(SEG_2024_03_04);
  // The drawdown was praised last week, so the hit rate is what stands out.
  teste::escrever_arquivo(arquivo, preencher("queda;{0}\n", {semana - 1}));
  auto notas = notas_da_memoria(entrada(refs, 7));
  ASSERT_FALSE(notas.empty());
  EXPECT_EQ(notas[0].id, "melhora-recente");
  EXPECT_EQ(notas[0].titulo, "Isso aqui está indo para o lado certo");
  EXPECT_NE(notas[0].texto.find("Sua taxa de acerto saiu de 41% para 60% nos últimos 3 dias "
                                "em que você operou."),
            std::string::npos);
  EXPECT_EQ(teste::ler_arquivo(arquivo),
            preencher("queda;{0}\nacerto;{1}\n", {semana - 1, semana}));

  // Praised last week and not this one: not again. Unreadable lines vanish at the next rewrite.
  teste::escrever_arquivo(
      arquivo, preencher("lixo\nacerto;abc\nqueda;{1}\nacerto;{0}\n", {semana - 1, semana - 2}));
  notas = notas_da_memoria(entrada(refs, 7));
  ASSERT_FALSE(notas.empty());
  EXPECT_EQ(notas[0].id, "melhora-recente");
  EXPECT_NE(notas[0].texto.find("Sua maior queda desde o topo (drawdown) saiu de"),
            std::string::npos);
  EXPECT_EQ(teste::ler_arquivo(arquivo),
            preencher("acerto;{0}\nqueda;{1}\n", {semana - 1, semana}));
  teste::escrever_arquivo(arquivo, preencher("queda;{0}\nacerto;{0}\n", {semana - 1}));
  notas = notas_da_memoria(entrada(refs, 7));
  EXPECT_TRUE(notas.empty() || notas[0].id != "melhora-recente");

  // A week far in the past is not recent: the distance saturates instead of wrapping around.
  teste::escrever_arquivo(arquivo,
                          preencher("queda;{0}\nacerto;-9223372036854775808\n", {semana - 1}));
  notas = notas_da_memoria(entrada(refs, 7));
  ASSERT_FALSE(notas.empty());
  EXPECT_EQ(notas[0].id, "melhora-recente");
  EXPECT_EQ(teste::ler_arquivo(arquivo),
            preencher("queda;{0}\nacerto;{1}\n", {semana - 1, semana}));
}

// A praise the memory cannot record would be new again next week: it is not given, and the
// system's refusal is told.
TEST_F(MemoriaTest, ElogioQueNaoSeGravaNaoEhDado) {
  teste::escrever_arquivo(tmp / "CadrixMonitor", "");  // a file where the folder should be
  const std::vector<Operacao> ops = seis_dias_melhores();
  auto refs = referencias(ops);
  std::error_code erro;
  const auto notas = notas_da_memoria(entrada(refs, 7), &erro);
  EXPECT_EQ(achar(notas, "Isso aqui está indo para o lado certo"), nullptr);
  EXPECT_TRUE(erro);
}

TEST_F(MemoriaTest, ElogioDaSemanaEmTodaAbertura) {
  // A fresh folder, the same operations opened three times in the week and once more in a
  // longer window: the same praise every time, recorded once.
  const std::vector<Operacao> ops = seis_dias_melhores();
  auto refs = referencias(ops);
  const auto arquivo = tmp / "CadrixMonitor/elogios-123.csv";
  const std::int64_t semana = semana_desde_1970(SEG_2024_03_04);
  std::vector<std::string> textos;
  for (std::int64_t dias : {7, 7, 7, 30}) {
    const auto notas = notas_da_memoria(entrada(refs, dias));
    ASSERT_FALSE(notas.empty()) << dias;
    EXPECT_EQ(notas[0].id, "melhora-recente");
    textos.push_back(notas[0].texto);
  }
  EXPECT_NE(textos[0].find("Sua maior queda desde o topo (drawdown) saiu de"), std::string::npos)
      << textos[0];
  for (const auto& t : textos) EXPECT_EQ(t, textos[0]);
  EXPECT_EQ(teste::ler_arquivo(arquivo), preencher("queda;{0}\n", {semana}));

  // The week's praise no longer holds (the metric this week went to does not stand out): none,
  // not another one in its place.
  teste::escrever_arquivo(arquivo, preencher("payoff;{0}\n", {semana}));
  const auto notas = notas_da_memoria(entrada(refs, 7));
  EXPECT_TRUE(notas.empty() || notas[0].id != "melhora-recente");
  EXPECT_EQ(teste::ler_arquivo(arquivo), preencher("payoff;{0}\n", {semana}));
}

TEST_F(MemoriaTest, PioraFrequenteNaoSeguida) {
  // Hit rate per week 60, 40, 60, 40, 60, 40, 40: three worse weeks, never two in a row. Seven
  // weeks are not two months: the note says how many it read.
  std::vector<Operacao> ops;
  const int ganhos[] = {12, 8, 12, 8, 12, 8, 8};
  for (int k = 0; k < 7; ++k) acrescentar(ops, SEG_2024_03_04 - 7 * (7 - k), 20, ganhos[k]);
  acrescentar(ops, SEG_2024_03_04, 5, 3);  // the newest week, never a row
  const auto notas = notas_da_memoria(entrada(referencias(ops), 14));
  const Dica* d = achar(notas, "Sua taxa de acerto piora com frequência");
  EXPECT_EQ(d ? d->texto : "(sem nota)",
            "Nas últimas 7 semanas, taxa de acerto piorou em 3 semanas diferentes — nem sempre "
            "seguidas, mas sempre voltando: era 60% no começo desse período e está 40% "
            "agora. Repetir espaçado também é padrão. Acerto cai quando entramos em situações que "
            "não são as do nosso plano. Vale reler o que você combinou consigo mesmo antes de "
            "entrar.");
  EXPECT_EQ(d ? d->id : "", "evolucao-intermitente");
}

TEST_F(MemoriaTest, NotasDeSujeitoNoPluralConcordam) {
  // Every operation carries stop data; only the share entered without a stop moves.
  const std::int64_t hoje = SEG_2024_03_04 + 16;
  const auto semanas = [](std::vector<int> sem_stop) {
    std::vector<Operacao> ops;
    for (std::size_t k = 0; k < sem_stop.size(); ++k)
      acrescentar(ops, SEG_2024_03_04 - 7 * static_cast<std::int64_t>(sem_stop.size() - k), 20, 10,
                  sem_stop[k]);
    acrescentar(ops, SEG_2024_03_04, 5, 3, 0);  // the newest week, never a row
    return ops;
  };
  std::vector<Operacao> longa;
  acrescentar(longa, hoje - 50, 50, 20, 5);  // 10 % without a stop before the last 30 days
  acrescentar(longa, hoje - 5, 40, 28, 12);  // 30 % in them
  std::vector<Operacao> dias;
  for (int i = 0; i < 3; ++i) acrescentar(dias, SEG_2024_03_04 + i, 10, 5, 5);  // 50 %
  for (int i = 3; i < 6; ++i) acrescentar(dias, SEG_2024_03_04 + i, 10, 5, 1);  // 10 %
  const struct {
    const char* nome;
    std::vector<Operacao> ops;
    std::int64_t dias;
    std::string titulo, texto;
  } casos[] = {
      {"sobe duas semanas", semanas({2, 4, 8}), 14,
       "Suas operações sem proteção vêm subindo há 2 semanas",
       "operações sem proteção passaram de 20% para 40% no período."},
      {"melhora na semana", semanas({8, 8, 4}), 14,
       "Suas operações sem proteção melhoraram nesta semana",
       "Comparando com a semana anterior, operações sem proteção saíram de 40% para 20% — 50% "
       "melhor."},
      {"piora espaçada", semanas({2, 4, 2, 4, 2, 4, 4}), 14,
       "Suas operações sem proteção pioram com frequência",
       "Nas últimas 7 semanas, operações sem proteção pioraram em 3 semanas diferentes — nem "
       "sempre seguidas, mas sempre voltando: eram 10% no começo desse período e estão 20% "
       "agora."},
      {"janela longa", longa, 90, "Suas operações sem proteção pioraram no último mês",
       "Suas operações sem proteção passaram de 10% para 30% — subiram 200% comparando no último "
       "mês (40 operações) com o mês anterior (50 operações). Faz parte: nenhuma conta anda só "
       "para um lado."},
      {"elogio dos três dias", dias, 7, "Isso aqui está indo para o lado certo",
       "Suas operações sem proteção saíram de 50% para 10% nos últimos 3 dias em que você "
       "operou."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto refs = referencias(caso.ops);
    const auto notas = notas_da_memoria(entrada(refs, caso.dias));
    const Dica* d = achar(notas, caso.titulo);
    ASSERT_NE(d, nullptr) << (notas.empty() ? "(nenhuma nota)" : notas[0].titulo);
    EXPECT_NE(d->texto.find(caso.texto), std::string::npos) << d->texto;
  }
}

// Each account's memory files have a name of their own that every system can hold: the number
// with the server (or broker) as they are when that fits and no other account could write the
// same; otherwise the cleaned name cut short with a hash of the texts.
TEST(NomeDaMemoria, CabeENaoSeRepete) {
  const auto nome = [](std::string conta, std::string servidor, std::string corretora = "") {
    CamposConta campos{{"conta", std::move(conta)}, {"corretora", std::move(corretora)}};
    if (!servidor.empty()) campos["servidor"] = std::move(servidor);
    return memoria_no_arquivo(campos);
  };
  // Names that were fine and distinct stay as stored files have them.
  EXPECT_EQ(nome("700010", "CorretoraA-Live", "Corretora A"), "700010@CorretoraA-Live");
  EXPECT_EQ(nome("700010", "", "Example Markets Ltd"), "700010@Example Markets Ltd");
  EXPECT_EQ(nome("700010", "Broker_Real_01"), "700010@Broker_Real_01");
  const std::string cabe(231, 'S');
  EXPECT_EQ(nome("700010", cabe), "700010@" + cabe);

  const std::string longo(300, 'S'), acentuado = [] {
    std::string t;
    for (int i = 0; i < 150; ++i) t += "é";
    return t;
  }();
  const std::vector<std::string> nomes = {
      nome("700010", "Broker/Real:01"),
      nome("700010", "Broker_Real_01"),
      nome("a@b", "c"),
      nome("a", "b@c"),
      nome("700010", cabe + "S"),
      nome("700010", longo),
      nome("700010", longo + "2"),
      nome("700010", acentuado),
      nome("700010", ".."),
      nome("700010", "__"),
      nome("700010", ""),
      nome("", ""),
  };
  EXPECT_EQ(nomes[0].substr(0, nomes[0].size() - 16), "700010@Broker_Real_01~");
  // Without a server the number alone would be the name the versions before gave every account
  // of it, which each of them adopts.
  EXPECT_EQ(nomes[10].substr(0, nomes[10].size() - 16), "700010~");
  EXPECT_EQ(nomes[11].substr(0, nomes[11].size() - 16), "conta~");
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    SCOPED_TRACE(nomes[i]);
    EXPECT_LE(("marcos-" + nomes[i] + ".csv.copia").size(), 255u);
    EXPECT_LE(("historico-" + nomes[i] + ".csv").size(), 255u);
    EXPECT_EQ(utf8_substituindo(nomes[i]), nomes[i]);
    EXPECT_EQ(nomes[i].find_first_of("\\/:*?\"<>|"), std::string::npos);
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(nomes[i], nomes[j]);
  }
}

TEST_F(MemoriaTest, LeituraDosArquivosGuardados) {
  auto e = ler_elogios("a;1\n b ; -2 \nc;x\nsem\n;3\n");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].chave, "b");
  EXPECT_EQ(e[1].semana, -2);
  // A milestone this program names, on a day of the calendar; its title is the id's own, so a
  // cut or stray one reads whole. A second line of the same id is a damaged one.
  auto m = ler_marcos_gravados(
      "stop-em-todas-10;2024-01-01;10 operações seg\n"
      " mao-firme-8 ; 2024-02-29 ;Título; com ponto e vírgula\n"
      ";2024-01-01;t\nx-10;2024-01-01;t\nstop-em-todas-11;2024-01-01;t\n"
      "stop-em-todas-;2024-01-01;t\n"
      "mao-firme-4;2024-02-30;t\nmao-firme-4;2024-2-3;t\nmao-firme-4;2024-02-03\n"
      "mao-firme-4;\xef\xbf\xbd\xef\xbf\xbd;t\nstop-em-todas-10;2023-01-01;t\n"
      "dia-sob-controle-12;2024-03-01;");
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].id, "stop-em-todas-10");
  EXPECT_EQ(m[0].data, "2024-01-01");
  EXPECT_EQ(m[0].texto, "10 operações seguidas com stop desde a entrada");
  EXPECT_EQ(m[1].id, "mao-firme-8");
  EXPECT_EQ(m[1].data, "2024-02-29");
  EXPECT_EQ(m[1].texto, "8 semanas sem aumentar a mão depois de perder");
  EXPECT_EQ(m[2].texto, "12 semanas sem nenhum dia fora de controle");
}

TEST_F(MemoriaTest, MarcosGuardadosECartoes) {
  std::vector<Operacao> ops;
  acrescentar(ops, SEG_2024_03_04, 30, 20);
  for (auto& op : ops) {  // every operation with a stop kept where it was set
    op.preco_ent = 1.1;
    op.sl_inicial = 1.09;
    op.sl_ultimo = 1.09;
    op.valor_ponto = 100000;
    op.tem_dados_stop = true;
    op.status_stop = StatusStop::Mantido;
  }
  auto refs = referencias(ops);
  auto primeira = cartoes_de_marcos(entrada(refs, 7, "2024-03-05"));
  ASSERT_EQ(primeira.na_frente.size(), 1u);
  EXPECT_EQ(primeira.na_frente[0].id, "marco");
  ASSERT_EQ(primeira.no_fim.size(), 1u);
  EXPECT_EQ(primeira.no_fim[0].id, "conquistas");
  const std::string guardado = teste::ler_arquivo(tmp / "CadrixMonitor/marcos-123.csv");
  EXPECT_NE(guardado.find(";2024-03-05;"), std::string::npos);
  EXPECT_NE(guardado.back(), '\n');

  // Nine days later: no fresh card, the achievements stay, the file is not rewritten.
  auto depois = cartoes_de_marcos(entrada(refs, 7, "2024-03-14"));
  EXPECT_TRUE(depois.na_frente.empty());
  ASSERT_EQ(depois.no_fim.size(), 1u);
  EXPECT_EQ(depois.no_fim[0].texto, primeira.no_fim[0].texto);
  EXPECT_NE(depois.no_fim[0].texto.find("• <b>05/03/2024</b> — "), std::string::npos);
  EXPECT_EQ(teste::ler_arquivo(tmp / "CadrixMonitor/marcos-123.csv"), guardado);

  // Damaged bytes never reach the answer, nor a line without a date.
  teste::escrever_arquivo(tmp / "CadrixMonitor/marcos-123.csv",
                          guardado + "\nx-1;\xff\xfe;T\xe9tulo\ny;;z");
  auto danificado = cartoes_de_marcos(entrada(refs, 7, "2024-03-14"));
  ASSERT_EQ(danificado.no_fim.size(), 1u);
  EXPECT_EQ(danificado.no_fim[0].texto, depois.no_fim[0].texto);
  EXPECT_EQ(teste::ler_arquivo(tmp / "CadrixMonitor/marcos-123.csv"), guardado);
}

TEST_F(MemoriaTest, MarcosSobrevivemAoArquivoDanificado) {
  // Thirty operations with the stop kept, and achievements of earlier days the operations no
  // longer show (a week streak that broke).
  std::vector<Operacao> ops;
  acrescentar(ops, SEG_2024_03_04, 30, 20);
  for (auto& op : ops) {
    op.preco_ent = 1.1;
    op.sl_inicial = op.sl_ultimo = 1.09;
    op.valor_ponto = 100000;
    op.tem_dados_stop = true;
    op.status_stop = StatusStop::Mantido;
  }
  auto refs = referencias(ops);
  const auto arquivo = tmp / "CadrixMonitor/marcos-123.csv";
  const auto copia = tmp / "CadrixMonitor/marcos-123.csv.copia";
  teste::escrever_arquivo(
      arquivo,
      "mao-firme-12;2024-02-23;12 semanas sem aumentar a mão depois de perder\n"
      "dia-sob-controle-4;2024-02-01;4 semanas sem nenhum dia fora de controle\n"
      "dia-sob-controle-8;2024-02-29;8 semanas sem nenhum dia fora de controle");
  const auto inteiro = cartoes_de_marcos(entrada(refs, 7, "2024-03-05"));
  ASSERT_EQ(inteiro.no_fim.size(), 1u);
  const std::string guardado = teste::ler_arquivo(arquivo);
  EXPECT_EQ(teste::ler_arquivo(copia), guardado);
  EXPECT_NE(inteiro.no_fim[0].texto.find(
                "• <b>23/02/2024</b> — 12 semanas sem aumentar a mão depois de perder"),
            std::string::npos);
  const auto n = std::count(guardado.begin(), guardado.end(), '\n') + 1;
  ASSERT_GT(n, 3);

  const std::string ultima = guardado.substr(guardado.rfind('\n') + 1);
  const struct {
    const char* nome;
    std::string arquivo;
  } casos[] = {
      {"cortado no meio de um título", guardado.substr(0, guardado.size() - 7)},
      {"cortado no meio de uma data", guardado.substr(0, guardado.find("2024-02-01") + 6)},
      {"esvaziado", ""},
      {"com lixo", std::string("\xff\xfe\x00\x01garbage;;\n", 14) +
                       guardado.substr(0, guardado.size() / 2) +
                       "\xef\xbf\xbd\xef\xbf\xbd;\xef\xbf\xbd;\xef\xbf\xbd\n" + ultima},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    teste::escrever_arquivo(arquivo, caso.arquivo);
    const auto depois = cartoes_de_marcos(entrada(refs, 7, "2024-03-14"));
    // Nothing lost, nothing dated again, nothing unreadable listed; the file made whole.
    EXPECT_TRUE(depois.na_frente.empty());
    ASSERT_EQ(depois.no_fim.size(), 1u);
    EXPECT_EQ(depois.no_fim[0].titulo, preencher("Suas {0} conquistas até aqui", {n}));
    EXPECT_EQ(depois.no_fim[0].texto, inteiro.no_fim[0].texto);
    EXPECT_EQ(teste::ler_arquivo(arquivo), guardado);
    EXPECT_EQ(teste::ler_arquivo(copia), guardado);
  }

  // The copy damaged instead: made whole from the file.
  teste::escrever_arquivo(copia, guardado.substr(0, 20));
  const auto depois = cartoes_de_marcos(entrada(refs, 7, "2024-03-14"));
  ASSERT_EQ(depois.no_fim.size(), 1u);
  EXPECT_EQ(depois.no_fim[0].texto, inteiro.no_fim[0].texto);
  EXPECT_EQ(teste::ler_arquivo(copia), guardado);
}

}  // namespace
}  // namespace vuro
