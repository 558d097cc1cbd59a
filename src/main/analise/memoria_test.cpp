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
void acrescentar(std::vector<Operacao>& ops, std::int64_t dia, int n, int ganhos) {
  DataHora d = dia_para_data(dia);
  for (int i = 0; i < n; ++i) {
    Operacao op;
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
            "Sua taxa de acerto de 40% para 70% — subiu 75% comparando no último mês (40 "
            "operações) com o mês anterior (50 operações).");
  // With 19 recent operations nothing is compared.
  ops.resize(50 + 19);
  refs = referencias(ops);
  EXPECT_TRUE(notas_da_memoria(entrada(refs, 0)).empty());
}

// Two shares of one note read apart, never both "menos de 0,1%": 10 of risk on the balances of
// 20.000 and 100.000 the trades opened with.
TEST_F(MemoriaTest, NotaComDuasParcelasPequenas) {
  std::vector<Operacao> ops;
  const std::int64_t hoje = SEG_2024_03_04 + 16;
  acrescentar(ops, hoje - 50, 50, 20);
  acrescentar(ops, hoje - 5, 40, 20);
  for (std::size_t i = 0; i < ops.size(); ++i) {
    ops[i].preco_ent = 100;
    ops[i].sl_inicial = 99;
    ops[i].valor_ponto = 10;
    ops[i].saldo_abertura = i < 50 ? 20000 : 100000;
  }
  auto refs = referencias(ops);
  const auto notas = notas_da_memoria(entrada(refs, 90));
  const Dica* d = achar(notas, "Seu risco por operação melhorou no último mês");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->texto,
            "Seu risco por operação de 0,05% para 0,01% — caiu 80% comparando no último mês (40 "
            "operações) com o mês anterior (50 operações).");
}

TEST_F(MemoriaTest, ElogioUmaVezACadaDuasSemanas) {
  std::vector<Operacao> ops;
  for (int i = 0; i < 3; ++i) acrescentar(ops, SEG_2024_03_04 + i, i == 0 ? 8 : 7, 3);  // 22, ~40 %
  for (int i = 3; i < 6; ++i) acrescentar(ops, SEG_2024_03_04 + i, i == 3 ? 9 : 8, 5);  // 25, 60 %
  auto refs = referencias(ops);
  const auto arquivo = tmp / "CadrixMonitor/elogios-123.csv";
  const std::int64_t semana = semana_desde_1970(SEG_2024_03_04);
  // The drawdown was praised this week already, so the hit rate is what stands out.
  teste::escrever_arquivo(arquivo, preencher("queda;{0}\n", {semana}));
  auto notas = notas_da_memoria(entrada(refs, 7));
  ASSERT_FALSE(notas.empty());
  EXPECT_EQ(notas[0].id, "melhora-recente");
  EXPECT_EQ(notas[0].titulo, "Isso aqui está indo para o lado certo");
  EXPECT_NE(notas[0].texto.find("Sua taxa de acerto saiu de 41% para 60% nos últimos 3 dias "
                                "em que você operou."),
            std::string::npos);
  EXPECT_EQ(teste::ler_arquivo(arquivo), preencher("queda;{0}\nacerto;{0}\n", {semana}));

  // The same week and the next: not again. Unreadable lines vanish at the next rewrite.
  auto de_novo = notas_da_memoria(entrada(refs, 7));
  EXPECT_TRUE(de_novo.empty() || de_novo[0].id != "melhora-recente");
  teste::escrever_arquivo(
      arquivo, preencher("lixo\nacerto;abc\nqueda;{1}\nacerto;{0}\n", {semana - 2, semana - 1}));
  notas = notas_da_memoria(entrada(refs, 7));
  ASSERT_FALSE(notas.empty());
  EXPECT_EQ(notas[0].id, "melhora-recente");
  EXPECT_EQ(teste::ler_arquivo(arquivo),
            preencher("queda;{1}\nacerto;{0}\n", {semana, semana - 1}));

  // A week far in the past is not recent: the distance saturates instead of wrapping around.
  teste::escrever_arquivo(arquivo, preencher("queda;{0}\nacerto;-9223372036854775808\n", {semana}));
  notas = notas_da_memoria(entrada(refs, 7));
  ASSERT_FALSE(notas.empty());
  EXPECT_EQ(notas[0].id, "melhora-recente");
  EXPECT_EQ(teste::ler_arquivo(arquivo), preencher("queda;{0}\nacerto;{0}\n", {semana}));
}

TEST_F(MemoriaTest, PioraFrequenteNaoSeguida) {
  // Hit rate per week 60, 40, 60, 40, 60, 40, 40: three worse weeks, never two in a row.
  std::vector<Operacao> ops;
  const int ganhos[] = {12, 8, 12, 8, 12, 8, 8};
  for (int k = 0; k < 7; ++k) acrescentar(ops, SEG_2024_03_04 - 7 * (7 - k), 20, ganhos[k]);
  acrescentar(ops, SEG_2024_03_04, 5, 3);  // the newest week, never a row
  const auto notas = notas_da_memoria(entrada(referencias(ops), 14));
  const Dica* d = achar(notas, "Sua taxa de acerto piora com frequência");
  EXPECT_EQ(d ? d->texto : "(sem nota)",
            "Nos últimos dois meses, taxa de acerto piorou em 3 semanas diferentes — nem sempre "
            "seguidas, mas sempre voltando: era 60% no começo desse período e está 40% "
            "agora. Repetir espaçado também é padrão. Acerto cai quando entramos em situações que "
            "não são as do nosso plano. Vale reler o que você combinou consigo mesmo antes de "
            "entrar.");
  EXPECT_EQ(d ? d->id : "", "evolucao-intermitente");
}

TEST_F(MemoriaTest, LeituraDosArquivosGuardados) {
  auto e = ler_elogios("a;1\n b ; -2 \nc;x\nsem\n;3\n");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].chave, "b");
  EXPECT_EQ(e[1].semana, -2);
  auto m = ler_marcos_gravados(
      "x-10;2024-01-01;Título; com ponto e vírgula\n;2024;t\nid;;t\nid;d\nok;d;");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].texto, "Título; com ponto e vírgula");
  EXPECT_EQ(m[1].id, "ok");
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

  // A damaged byte in the file still gives an answer in valid UTF-8; a line without date goes.
  teste::escrever_arquivo(tmp / "CadrixMonitor/marcos-123.csv",
                          guardado + "\nx-1;\xff\xfe;T\xe9tulo\ny;;z");
  auto danificado = cartoes_de_marcos(entrada(refs, 7, "2024-03-14"));
  ASSERT_EQ(danificado.no_fim.size(), 1u);
  EXPECT_EQ(utf8_substituindo(danificado.no_fim[0].texto), danificado.no_fim[0].texto);
  const auto entradas = std::count(guardado.begin(), guardado.end(), '\n') + 2;
  EXPECT_EQ(danificado.no_fim[0].titulo, preencher("Suas {0} conquistas até aqui", {entradas}));
}

}  // namespace
}  // namespace vuro
