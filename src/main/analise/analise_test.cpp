#include "main/analise/analise.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "datas.hpp"
#include "main/analise/ativo.hpp"
#include "main/analise/desempenho.hpp"
#include "main/analise/visoes.hpp"
#include "modelo.hpp"
#include "pasta_temporaria.hpp"
#include "periodos.hpp"
#include "plataforma/caminho.hpp"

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
    return montar_analise(c, filtro, dias, de, ate, false, relogio);
  }
  Relogio relogio{1710072000, "2024-03-10"};  // 2024-03-10 12:00 UTC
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

  // One of each reads singular.
  ContaCarregada um;
  um.do_monitor = true;
  um.operacoes = {op("2024-03-10", 0, 10), op("2024-03-10", 77, 10)};
  r = analisar(um, 1);
  EXPECT_NE(r.html.find("⚠ Este recorte tem 1 dia. Abaixo de um mês"), std::string::npos);
  EXPECT_NE(r.html.find("As observações abaixo olham apenas a <b>sua 1 operação manual</b>."
                        "                   A 1 de robô é avaliada separadamente, no <b>modo "
                        "robô</b>."),
            std::string::npos);
  EXPECT_NE(r.html.find("1 operação sua — as de robô são avaliadas à parte"), std::string::npos);

  // A trader with no robot is not told about robots.
  ContaCarregada so_voce;
  so_voce.do_monitor = true;
  so_voce.operacoes = {op("2024-03-10", 0, 10), op("2024-03-10", 0, -4)};
  r = analisar(so_voce, 1);
  EXPECT_NE(r.html.find("2 operações no período selecionado."), std::string::npos);
  EXPECT_EQ(r.html.find("as de robô"), std::string::npos);
}

// The report document says, as the page does, whose operations its observations read: its
// figures count every operation of the period.
TEST_F(AnaliseTest, DocumentoDizQueAsObservacoesOlhamSoAsManuais) {
  auto documento = [&](int manuais, int de_robo, std::int64_t dias) {
    ContaCarregada c;
    c.do_monitor = true;
    for (int i = 0; i < manuais; ++i) c.operacoes.push_back(op("2024-03-08", 0, 10));
    for (int i = 0; i < de_robo; ++i) c.operacoes.push_back(op("2024-03-08", 77, 10));
    const ResultadoAnalise r =
        montar_analise(c, "conta", dias, "", "", true, Relogio{1710072000, "2024-03-10"});
    EXPECT_TRUE(r.ok) << r.erro;
    return r.relatorio;
  };
  constexpr std::string_view SO_MANUAIS =
      "<p class='nota-obs'>As observações abaixo olham apenas as <b>suas 5 operações "
      "manuais</b>; os números acima contam também as 3 de robô, que o modo robô do CADRIX Vuro "
      "avalia à parte.</p>";
  EXPECT_NE(documento(5, 3, 0).find(SO_MANUAIS), std::string::npos);
  EXPECT_NE(documento(1, 1, 0).find("apenas a <b>sua 1 operação manual</b>; os números acima "
                                    "contam também a 1 de robô, que"),
            std::string::npos);
  EXPECT_NE(documento(0, 3, 0).find("<p class='nota-obs'>Todas as operações deste período "
                                    "vieram de robô. As observações sobre cada um estão no modo "
                                    "robô do CADRIX Vuro.</p>"),
            std::string::npos);
  // A short window's warning comes first, as on the page.
  const std::string curto = documento(5, 3, 29);
  EXPECT_NE(curto.find("<p class='nota-obs'>⚠ Este recorte tem cerca de 4 semanas."),
            std::string::npos);
  EXPECT_NE(curto.find("<br>As observações abaixo olham apenas"), std::string::npos);
  EXPECT_EQ(documento(5, 0, 0).find("nota-obs'"), std::string::npos);
}

// The observations read the trader's own operations: an account whose operations all came from
// robots has none, whatever their number. The page and the document say so once, and never that
// they wait for more operations.
TEST_F(AnaliseTest, ContaSoDeRobosNaoEsperaMaisOperacoes) {
  ContaCarregada c;
  c.do_monitor = true;
  for (int i = 0; i < 69; ++i) c.operacoes.push_back(op("2024-03-08", 77 + i % 3, i % 2 ? 10 : -6));
  const ResultadoAnalise r =
      montar_analise(c, "conta", 0, "", "", true, Relogio{1710072000, "2024-03-10"});
  ASSERT_TRUE(r.ok) << r.erro;
  EXPECT_EQ(r.n_robo, 69u);
  EXPECT_EQ(r.html.find("Ainda juntando dados. As observações aparecem"), std::string::npos);
  std::size_t notas = 0;
  for (std::size_t p = r.html.find("Todas as operações desta conta vieram de robô.");
       p != std::string::npos;
       p = r.html.find("Todas as operações desta conta vieram de robô.", p + 1))
    ++notas;
  EXPECT_EQ(notas, 1u);
  EXPECT_EQ(r.relatorio.find("ainda não há amostra suficiente"), std::string::npos);
  EXPECT_NE(r.relatorio.find("Todas as operações deste período vieram de robô."),
            std::string::npos);
}

// A positions file that reads no operation because it holds only NULs (what a crash left) is
// said to be damaged, not a monitor that has seen no trade; a file of its header only is still
// the monitor that has seen none. A chosen report gets the same rule.
TEST_F(AnaliseTest, ArquivoSoDeNulsEstaDanificado) {
  const std::string cabecalho =
      "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;"
      "swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;"
      "saldo_abertura;posicoes_abertas\n";
  const std::string relatorio = "<html><body><table><tr><td>Conta:</td><td>5512</td></tr>\n";
  struct Caso {
    const char* nome;
    const char* arquivo;  // a positions file is also tried as the monitor's
    std::string bytes;
    bool danificado;
  } casos[] = {
      {"só nuls", "posicoes.csv", std::string(4096, '\0'), true},
      {"cabeçalho e nuls", "posicoes.csv", cabecalho + std::string(4096, '\0'), true},
      {"utf16 de nuls", "posicoes.csv", "\xFF\xFE" + std::string(4096, '\0'), true},
      {"só o cabeçalho", "posicoes.csv", cabecalho, false},
      {"relatório só de nuls", "relatorio.html", std::string(4096, '\0'), true},
      {"relatório utf16 de nuls", "relatorio.html", "\xFF\xFE" + std::string(4096, '\0'), true},
      {"relatório cortado por nuls", "relatorio.html", relatorio + std::string(4096, '\0'), true},
      {"relatório sem operações", "relatorio.html", relatorio, false},
  };
  const std::string pasta_danificada =
      "O arquivo de operações do monitor desta conta está danificado: ele tem bytes nulos, como "
      "os que uma queda de energia deixa, e nenhuma operação dele pôde ser lida.";
  const std::string arquivo_danificado =
      "não encontrei operações neste arquivo: ele está danificado (tem bytes nulos, como os que "
      "uma queda de energia deixa) e nenhuma linha dele pôde ser lida";
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::PastaTemporaria pasta;
    teste::escrever_arquivo(pasta / c.arquivo, c.bytes);
    const ResultadoAnalise a = analisar_arquivo((pasta / c.arquivo).string(), "conta", 0, "", "");
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.erro, c.danificado ? arquivo_danificado : "não encontrei operações neste arquivo");
    if (std::string_view(c.arquivo) != "posicoes.csv") continue;
    teste::escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/posicoes.csv", c.bytes);
    const ResultadoAnalise p = analisar_pasta(pasta.caminho().string(), "conta", 0, "", "");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.erro.starts_with(pasta_danificada), c.danificado) << p.erro;
    EXPECT_EQ(p.erro.find("ainda não registrou nenhuma operação") == std::string::npos &&
                  p.erro.find("está funcionando") == std::string::npos,
              c.danificado)
        << p.erro;
  }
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
  EXPECT_NE(r.html.find("A operação deste dia veio de robô — não há hábito seu"),
            std::string::npos);
  EXPECT_EQ(r.html.find("</body>"), std::string::npos);
  EXPECT_EQ(r.html.rfind("<div class=\"topo\">", 0), 0u);
}

TEST_F(AnaliseTest, RotuloDoPeriodo) {
  ContaCarregada c;
  c.do_monitor = true;
  c.operacoes.push_back(op("2024-03-10", 0, 10));
  // The header names the window the period box and the calendar show, not the operations'
  // span: a length reaches back from today, a chosen range is its own, one day is said once.
  struct Caso {
    std::int64_t dias;
    std::string_view de, ate, periodo;
  };
  const Caso casos[] = {
      {7, "", "", "03/03/2024 a 10/03/2024 · última semana"},
      {14, "", "", "25/02/2024 a 10/03/2024 · últimas 2 semanas"},
      {1, "", "", "10/03/2024 · hoje"},
      {13, "", "", "26/02/2024 a 10/03/2024 · últimos 13 dias"},
      {15, "", "", "24/02/2024 a 10/03/2024 · último mês"},
      {30, "", "", "09/02/2024 a 10/03/2024 · último mês"},
      {45, "", "", "25/01/2024 a 10/03/2024 · últimos 2 meses"},
      {75, "", "", "26/12/2023 a 10/03/2024 · últimos 3 meses"},
      {365, "", "", "11/03/2023 a 10/03/2024 · último ano"},
      {730, "", "", "11/03/2022 a 10/03/2024 · últimos 2 anos"},
      {-3, "", "", "10/03/2024 · histórico inteiro"},
      {7, "2024-03-01", "2024-03-31", "01/03/2024 a 31/03/2024 · período escolhido"},
      {0, "2024-03-31", "2024-03-01", "10/03/2024 · histórico inteiro"},
  };
  for (const auto& caso : casos) {
    auto r = analisar(c, caso.dias, caso.de, caso.ate);
    EXPECT_EQ(r.periodo, caso.periodo) << caso.dias;
  }
  // The whole history runs from its first day to its last, by the days operations are filed
  // under (their close), past an operation without a readable time.
  c.operacoes.push_back(op("2024-02-20", 0, 1));
  c.operacoes.back().abertura = "2024.02.18 09:00:00";
  Operacao sem_data;
  sem_data.symbol = "EURUSD";
  c.operacoes.push_back(sem_data);
  EXPECT_EQ(analisar(c, 0).periodo, "20/02/2024 a 10/03/2024 · histórico inteiro");
}

// "Hoje" is today on the computer's calendar alone, in the page, its calendar and the report;
// yesterday's operations leave today empty.
TEST_F(AnaliseTest, HojeEhSoODiaDeHoje) {
  ContaCarregada c;
  c.do_monitor = true;
  c.operacoes.push_back(op("2024-03-09", 0, 10));
  for (bool com_relatorio : {false, true}) {
    auto r =
        montar_analise(c, "conta", 1, "", "", com_relatorio, Relogio{1710072000, "2024-03-10"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.n_manual + r.n_robo, 0u);
    EXPECT_EQ(r.periodo, "10/03/2024 · hoje");
    EXPECT_NE(r.nota.find("<b>Você não operou nesta janela.</b> A última operação foi em "
                          "09/03/2024. <button type=\"button\" class=\"bt bt-ate-ultima\" "
                          "data-de=\"2024-03-09\" data-ate=\"2024-03-09\">"),
              std::string::npos)
        << r.nota;
    if (com_relatorio) {
      EXPECT_NE(r.relatorio.find("10/03/2024 · hoje"), std::string::npos);
    }
  }
  c.operacoes.push_back(op("2024-03-10", 0, -4));
  auto r = analisar(c, 1);
  EXPECT_EQ(r.n_manual, 1u);
  EXPECT_EQ(r.periodo, "10/03/2024 · hoje");
  EXPECT_EQ(r.nota, "");
  EXPECT_TRUE(std::regex_search(
      r.html, std::regex("class='dia [a-z]+ fora-periodo' data-dia='2024-03-09'")));
  EXPECT_TRUE(std::regex_search(r.html, std::regex("class='dia [a-z]+' data-dia='2024-03-10'")));
  // The other lengths keep their window: a week reaches back seven whole days.
  EXPECT_EQ(analisar(c, 7).periodo, "03/03/2024 a 10/03/2024 · última semana");
}

// A window without operations still shows its dates.
TEST_F(AnaliseTest, JanelaSemOperacoesDoRelatorioDoTerminal) {
  ContaCarregada c;
  c.do_monitor = false;  // a terminal's report: no magic numbers
  c.operacoes.push_back(op("2024-01-15", 0, 10));
  auto r = analisar(c, 7);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.periodo, "03/03/2024 a 10/03/2024 · última semana");
  EXPECT_NE(r.html.find("03/03/2024 a 10/03/2024 · última semana · operações suas</div>"),
            std::string::npos);
  EXPECT_EQ(r.html.find(" a  · "), std::string::npos);
  // The report cannot tell robots apart, so no observation sends the reader to them.
  EXPECT_NE(r.html.find("0 operações no período selecionado."), std::string::npos);
  EXPECT_EQ(r.html.find("modo robô"), std::string::npos);
  EXPECT_EQ(r.html.find("as de robô"), std::string::npos);

  c.operacoes.push_back(op("2024-03-09", 0, 10));
  r = analisar(c, 7);
  EXPECT_NE(r.html.find("1 operação no período selecionado."), std::string::npos);
  EXPECT_EQ(r.html.find("as de robô"), std::string::npos);
}

// The calendar dims the days before a chosen range from its first day, not from today minus the
// range's length.
TEST_F(AnaliseTest, PeriodoEscolhidoDestacadoDesdeOPrimeiroDia) {
  ContaCarregada c;
  c.do_monitor = true;
  c.operacoes.push_back(op("2024-01-10", 0, 10));
  c.operacoes.push_back(op("2024-01-20", 0, -5));
  for (std::string_view filtro : {"conta", "robos"}) {
    if (filtro == "robos") {
      for (Operacao& o : c.operacoes) o.magic = 9;
    }
    auto r = analisar(c, 0, "2024-01-05", "2024-01-25", filtro);
    EXPECT_NE(r.html.find("class='dia vaz fora-periodo' data-dia='2024-01-04'"), std::string::npos)
        << filtro;
    EXPECT_NE(r.html.find("class='dia vaz' data-dia='2024-01-05'"), std::string::npos) << filtro;
    // 21 days back from today (2024-03-10) would start on 2024-02-18.
    EXPECT_NE(r.html.find("class='dia vaz' data-dia='2024-02-17'"), std::string::npos) << filtro;
  }
}

// The monitor's last write is read on the computer's clock when the server's offset is known,
// as the operations' times are; else the text says it is the server's time.
TEST_F(AnaliseTest, DadosAteNoRelogioDoComputador) {
  ContaCarregada c;
  c.do_monitor = true;
  c.operacoes.push_back(op("2024-03-08", 0, 10));
  c.campos["fuso_servidor_min"] = "120";
  struct Caso {
    std::string_view servidor_menos_local, atualizado, dados_ate, ultimo_registro;
  };
  const Caso casos[] = {
      {"300", "2024.03.10 06:33", "10/03/2024 01:33", "10/03/2024 01:33"},
      {"300", "2024.03.10 03:10:59", "09/03/2024 22:10", "09/03/2024 22:10"},
      {"-180", "2024.03.09 22:00", "10/03/2024 01:00", "10/03/2024 01:00"},
      {"0", "2024.03.10 06:33", "10/03/2024 06:33", "10/03/2024 06:33"},
      {"", "2024.03.10 06:33", "10/03/2024 06:33 (hora do servidor da corretora)",
       "10/03/2024 06:33, hora do servidor da corretora"},
  };
  for (const auto& caso : casos) {
    if (caso.servidor_menos_local.empty())
      c.campos.erase("servidor_menos_local_min");
    else
      c.campos["servidor_menos_local_min"] = caso.servidor_menos_local;
    c.campos["atualizado"] = caso.atualizado;
    auto r = analisar(c, 0);
    EXPECT_EQ(r.periodo,
              "08/03/2024 · histórico inteiro · dados até " + std::string(caso.dados_ate))
        << caso.atualizado;
    EXPECT_NE(r.nota.find("(último registro: " + std::string(caso.ultimo_registro) + ")."),
              std::string::npos)
        << r.nota;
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
       "<b>O monitor parou de enviar dados há 3 horas</b> (último registro: "
       "10/03/2024 10:00, hora do servidor da corretora). O que você está vendo"},
      {"2024.03.08 13:00", "<b>O monitor parou de enviar dados há 2 dias</b>"},
      {"2024.03.08 13:01", "<b>O monitor parou de enviar dados há 47 horas</b>"},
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
  EXPECT_EQ(r.periodo,
            "08/03/2024 · histórico inteiro · dados até 08/03/2024 13:00 (hora do "
            "servidor da corretora)");
  c.campos["atualizado"] = "2024.03.08 13:00:59";
  EXPECT_EQ(analisar(c, 0).periodo,
            "08/03/2024 · histórico inteiro · dados até 08/03/2024 13:00 (hora do "
            "servidor da corretora)");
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

// A robot's day rows are made only for the days its page list can reach: in day order, a day
// counting at most the rows a day keeps, until they reach the list's length.
TEST(DiasDaLista, AteODiaEmQueAsLinhasDoRoboEnchemALista) {
  struct Caso {
    std::vector<std::pair<std::string, int>> dias;  // in file order
    std::optional<std::size_t> esperadas;           // operations kept, when some are left out
    std::string ultimo;                             // the last day kept
  };
  const std::vector<Caso> casos = {
      // 100 + 150 + 100 passes 300 on the 6th: the 7th is left out.
      {{{"2024-03-05", 150}, {"2024-03-07", 10}, {"2024-03-04", 100}, {"2024-03-06", 100}},
       350,
       "2024-03-06"},
      // A day of 400 counts as the 300 rows it keeps, and fills the list alone.
      {{{"2024-03-05", 5}, {"2024-03-04", 400}}, 400, "2024-03-04"},
      // Filled only on the last day, or never: nothing to leave out.
      {{{"2024-03-04", 200}, {"2024-03-05", 100}}, std::nullopt},
      {{{"2024-03-04", 200}, {"2024-03-05", 99}}, std::nullopt},
  };
  for (const Caso& caso : casos) {
    ContaCarregada c;
    for (const auto& [dia, n] : caso.dias)
      for (int i = 0; i < n; ++i) {
        c.operacoes.push_back(op(dia, 7, 1));
        c.operacoes.push_back(op(dia, 0, 1));  // the trader's own never count
      }
    const ContaPreparada preparada(std::move(c));
    std::vector<const Operacao*> do_robo;
    for (const Operacao* o : preparada.todas())
      if (o->magic == 7) do_robo.push_back(o);
    const auto primeiros = dias_da_lista(do_robo, preparada);
    ASSERT_EQ(primeiros.has_value(), caso.esperadas.has_value()) << caso.dias[0].first;
    if (!primeiros) continue;
    EXPECT_EQ(primeiros->size(), *caso.esperadas);
    // In list order, and every operation of a kept day.
    EXPECT_TRUE(std::is_sorted(primeiros->begin(), primeiros->end()));
    for (const Operacao* o : do_robo) {
      const bool mantido = std::find(primeiros->begin(), primeiros->end(), o) != primeiros->end();
      EXPECT_EQ(mantido, dia_da_operacao(*o) <= caso.ultimo);
    }
  }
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

// Robots whose comments give the same name get their magic numbers, and the drawer, the cards
// and the comparison table all say the same.
TEST_F(AnaliseTest, RobosDeMesmoNomeSeDistinguemPeloMagic) {
  ContaCarregada c;
  c.do_monitor = true;
  for (std::int64_t magic : {1000, 1051, 1100, 1200}) {
    for (int i = 0; i < 3; ++i)
      c.operacoes.push_back(
          op("2024-03-08", magic, i == 0 ? -5.0 : 2.0, "EURUSD", preencher("robo {0}", {magic})));
  }
  c.operacoes.push_back(op("2024-03-08", 7, 1, "EURUSD", "Scalper"));
  auto r = analisar(c, 0, "", "", "robos");
  for (std::string_view nome : {"robo 1000", "robo 1051", "robo 1100", "robo 1200"}) {
    const std::string n(nome);
    EXPECT_NE(r.html.find("<h3>" + n + " — "), std::string::npos) << n;              // drawer
    EXPECT_NE(r.html.find("'robo-tit'>" + n + " <small>"), std::string::npos) << n;  // card
    EXPECT_NE(r.html.find("<tr><td><b>" + n + "</b>"), std::string::npos) << n;      // table
  }
  EXPECT_EQ(r.html.find("<b>robo</b>"), std::string::npos);
  EXPECT_EQ(r.html.find("'robo-tit'>robo <small>"), std::string::npos);
  // A name that only one robot has stays as it is.
  EXPECT_NE(r.html.find("<tr><td><b>Scalper</b>"), std::string::npos);
}

// Numbers that are not finite never reach a page: the lines that hold them are unreadable, and
// a balance that is not a number counts as none.
TEST_F(AnaliseTest, NenhumaPaginaMostraNaNNemInf) {
  std::string csv =
      "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;"
      "swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;"
      "saldo_abertura;posicoes_abertas\n";
  for (int i = 0; i < 12; ++i)
    csv += preencher(
        "{0};2024.03.0{1} 10:00:00;2024.03.0{1} 10:30:00;EURUSD;buy;0.1;1.1;1.2;{2};"
        "-0.5;0;{3};;1.09;1.09;100000;;0;0;1000;0\n",
        {i + 1, 4 + i % 5, 10 + i, i % 2 ? 7 : 0});
  for (const char* ruim : {"nan", "inf", "-inf", "1e999"}) {
    csv += preencher(
        "99;2024.03.08 11:00:00;2024.03.08 11:30:00;EURUSD;buy;{0};{0};1.2;{0};{0};"
        "{0};0;;{0};{0};{0};{0};0;0;{0};0\n",
        {ruim});
  }
  ContaCarregada c;
  c.do_monitor = true;
  c.operacoes = ler_posicoes_csv(csv);
  c.campos["saldo"] = "inf";
  ASSERT_EQ(c.operacoes.size(), 12u);
  const std::regex proibido("NaN|\\bnan\\b|\\binf\\b|Infinity");
  auto limpo = [&](const std::string& texto, const std::string& onde) {
    std::smatch m;
    EXPECT_FALSE(std::regex_search(texto, m, proibido)) << onde << ": " << m.str(0);
  };
  for (std::string_view filtro : {"conta", "robos"}) {
    for (std::int64_t dias : {0, 7}) {
      auto r = montar_analise(c, filtro, dias, "", "", true, Relogio{1710072000, "2024-03-10"});
      ASSERT_TRUE(r.ok);
      limpo(r.html + r.nota + r.relatorio + r.periodo, std::string(filtro));
    }
  }
  ResultadoAtivo a = montar_ativo(c, "EURUSD", "2024-03-01", "2024-03-31");
  ASSERT_TRUE(a.ok) << a.erro;
  limpo(a.html, "ativo");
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

// The titles of the observations in the page's drawer, in order.
std::vector<std::string> titulos(const std::string& html) {
  const std::size_t de = html.find("class=\"gaveta\""), ate = html.find("</aside>", de);
  std::vector<std::string> t;
  for (std::size_t i = html.find("<h3>", de); i < ate; i = html.find("<h3>", i)) {
    i += 4;
    t.push_back(html.substr(i, html.find("</h3>", i) - i));
  }
  return t;
}

bool tem(const std::vector<std::string>& lista, std::string_view texto) {
  return std::find(lista.begin(), lista.end(), texto) != lista.end();
}

// `n` manual operations of the number 700010 at `servidor`, from `dia` on over eight days, every
// one with its stop kept where it was set.
ContaCarregada conta_de_stops(std::string servidor, int n, int dia = 1) {
  ContaCarregada c;
  c.do_monitor = true;
  c.campos = {{"conta", "700010"}, {"servidor", std::move(servidor)}};
  for (int i = 0; i < n; ++i) {
    Operacao o = op(preencher("2024-03-{0:02}", {dia + i % 8}), 0, i % 3 ? 10 : -10);
    o.preco_ent = 1.1;
    o.sl_inicial = o.sl_ultimo = 1.09;
    o.valor_ponto = 100000;
    o.tem_dados_stop = true;
    o.status_stop = StatusStop::Mantido;
    c.operacoes.push_back(std::move(o));
  }
  return c;
}

// The same operations as `conta_de_stops`, written as a monitor writes them into `pasta` beside
// an account file of the lines `conta`, and opened as the page opens the folder.
ContaCarregada pasta_de_stops(const std::filesystem::path& pasta, std::string_view conta, int n,
                              int dia = 1) {
  std::string posicoes =
      "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;"
      "swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;"
      "saldo_abertura;posicoes_abertas\n";
  for (int i = 0; i < n; ++i)
    posicoes += preencher(
        "{0};2024.03.{1:02} 10:00:00;2024.03.{1:02} 10:30:00;EURUSD;buy;1;1.1;1.1;{2};0;0;0;;"
        "1.09;1.09;100000;;0;0;;0\n",
        {i + 1, dia + i % 8, i % 3 ? 10 : -10});
  teste::escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/posicoes.csv", posicoes);
  teste::escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/conta.csv",
                          "campo;valor\n" + std::string(conta));
  ContaOuErro lida = carregar_conta("pasta", texto_do_caminho(pasta));
  EXPECT_TRUE(std::holds_alternative<ContaCarregada>(lida));
  return std::holds_alternative<ContaCarregada>(lida) ? std::get<ContaCarregada>(std::move(lida))
                                                      : ContaCarregada();
}

TEST_F(AnaliseTest, MemoriaAntigaServeCadaContaDoNumero) {
  // The number 700010 at two brokers (thirty operations at one, twelve at the other) and in a
  // terminal's report.
  const ContaCarregada a = conta_de_stops("CorretoraA-Live", 30),
                       b = conta_de_stops("CorretoraB-Demo", 12);
  ContaCarregada relatorio;
  relatorio.campos = {{"conta", "700010"}, {"corretora", "Example Markets Ltd"}, {"moeda", "US$"}};
  for (int i = 0; i < 12; ++i) relatorio.operacoes.push_back(op("2024-03-08", 0, 10));
  // Memory of the version before, which both accounts read and wrote under the number alone:
  // each of them showed these achievements, one reached at each broker.
  const auto app = tmp / "CadrixMonitor";
  const std::string guardados =
      "mao-firme-4;2024-02-20;4 semanas sem aumentar a mão depois de perder\n"
      "stop-respeitado-10;2024-02-23;10 operações seguidas sem afastar o stop";
  for (const char* nome : {"marcos-700010.csv", "marcos-700010.csv.copia"})
    teste::escrever_arquivo(app / nome, guardados);
  teste::escrever_arquivo(app / "elogios-700010.csv", "queda;2826\n");
  const std::string antigos[] = {"• <b>20/02/2024</b> — 4 semanas sem aumentar a mão",
                                 "• <b>23/02/2024</b> — 10 operações seguidas sem afastar o stop"};
  const auto mostra_os_antigos = [&](const ResultadoAnalise& r) {
    for (const auto& linha : antigos) EXPECT_NE(r.html.find(linha), std::string::npos) << linha;
    // Shown the week before: not new now.
    EXPECT_FALSE(tem(titulos(r.html), "10 operações seguidas sem afastar o stop"));
  };

  // The report, opened first, takes nothing: it keeps no milestones.
  auto r = analisar(relatorio, 30);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(std::filesystem::exists(app / "marcos-700010@Example Markets Ltd.csv"));

  r = analisar(a, 30);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(tem(titulos(r.html), "Suas 6 conquistas até aqui"));
  mostra_os_antigos(r);
  r = analisar(b, 30);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(tem(titulos(r.html), "Suas 3 conquistas até aqui"));
  mostra_os_antigos(r);
  for (const char* conta : {"700010@CorretoraA-Live", "700010@CorretoraB-Demo"})
    EXPECT_EQ(teste::ler_arquivo(app / preencher("elogios-{0}.csv", {conta})), "queda;2826\n");

  // The old files stay for any other account of the number; one that has its own never takes
  // them again.
  EXPECT_EQ(teste::ler_arquivo(app / "marcos-700010.csv"), guardados);
  teste::escrever_arquivo(app / "marcos-700010.csv", guardados + "\nmao-firme-8;2024-03-01;8");
  r = analisar(a, 30);
  EXPECT_TRUE(tem(titulos(r.html), "Suas 6 conquistas até aqui"));
  mostra_os_antigos(r);
}

// A server name too long for a file name, and two that differ only in characters a file name
// cannot hold: each account remembers its own achievements, and nothing is new twice.
TEST_F(AnaliseTest, MemoriaDeServidoresDeNomeLongoOuProibido) {
  const struct {
    const char* nome;
    std::string servidor;
  } casos[] = {
      {"300 caracteres", std::string(300, 'S')},
      {"com barra e dois-pontos", "Broker/Real:01"},
  };
  const auto app = tmp / "CadrixMonitor";
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::filesystem::remove_all(app);
    const ContaCarregada c = conta_de_stops(caso.servidor, 30);
    relogio = {1710072000, "2024-03-10"};
    auto r = analisar(c, 30);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(titulos(r.html).front(), "25 operações seguidas sem afastar o stop");
    // Nine days later nothing is new, and every achievement keeps its day.
    relogio = {1710072000 + 9 * 86400, "2024-03-19"};
    r = analisar(c, 30);
    const auto t = titulos(r.html);
    EXPECT_FALSE(tem(t, "25 operações seguidas sem afastar o stop"));
    EXPECT_TRUE(tem(t, "Suas 5 conquistas até aqui"));
    EXPECT_EQ(r.html.find("19/03/2024</b> —"), std::string::npos);
    for (const auto& arquivo : std::filesystem::directory_iterator(app))
      EXPECT_LE(arquivo.path().filename().string().size(), 255u);
  }
  // The account whose server differs only there has its own memory: twelve operations of its
  // own on the 19th, not the thirty of the other's on the 10th.
  const ContaCarregada outra = conta_de_stops("Broker_Real_01", 12, 12);
  const auto r = analisar(outra, 30);
  const auto t = titulos(r.html);
  EXPECT_TRUE(tem(t, "Suas 2 conquistas até aqui"));
  EXPECT_EQ(r.html.find("10/03/2024</b> —"), std::string::npos);
}

// The version before named an account's memory by its number and server with each character a
// file name cannot hold (a control character too, as the account file had it) made '_', and ".."
// made "__". The account keeps what that version showed it: nothing dated again, nothing new.
TEST_F(AnaliseTest, MemoriaDaVersaoAnteriorSobONomeLimpo) {
  const struct {
    const char* nome;
    std::string servidor, antigo;
  } casos[] = {
      {"barra e dois-pontos", "Broker/Real:01", "700010@Broker_Real_01"},
      {"asterisco e interrogação", "Broker*Real?01", "700010@Broker_Real_01"},
      {"tabulação", "Broker\tReal 01", "700010@Broker_Real 01"},
      {"DEL", "Broker\x7FReal", "700010@Broker\x7FReal"},
      {"dois pontos", "..", "700010@__"},
  };
  // What it kept of thirty operations with the stop kept, first analysed on 10/03.
  const std::string guardados =
      "stop-em-todas-10;2024-03-10;10 operações seguidas com stop desde a entrada\n"
      "stop-em-todas-25;2024-03-10;25 operações seguidas com stop desde a entrada\n"
      "stop-respeitado-10;2024-03-10;10 operações seguidas sem afastar o stop\n"
      "stop-respeitado-25;2024-03-10;25 operações seguidas sem afastar o stop\n"
      "risco-constante-20;2024-03-10;20 operações seguidas com o mesmo risco";
  const auto app = tmp / "CadrixMonitor";
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::filesystem::remove_all(app);
    for (const char* fim : {".csv", ".csv.copia"})
      teste::escrever_arquivo(app / caminho_de_texto("marcos-" + caso.antigo + fim), guardados);
    const ContaCarregada c =
        pasta_de_stops(tmp / "mt5", "conta;700010\nservidor;" + caso.servidor + "\n", 30);
    relogio = {1710072000 + 9 * 86400, "2024-03-19"};
    const auto r = analisar(c, 30);
    ASSERT_TRUE(r.ok);
    const auto t = titulos(r.html);
    EXPECT_FALSE(tem(t, "25 operações seguidas sem afastar o stop")) << t.front();
    EXPECT_TRUE(tem(t, "Suas 5 conquistas até aqui"));
    EXPECT_NE(r.html.find("• <b>10/03/2024</b> — 25 operações seguidas sem afastar o stop"),
              std::string::npos);
    EXPECT_EQ(r.html.find("19/03/2024</b> —"), std::string::npos);
    // The old files stay as they were, for whichever account shared the name.
    EXPECT_EQ(teste::ler_arquivo(app / caminho_de_texto("marcos-" + caso.antigo + ".csv")),
              guardados);
  }
}

// An account whose file names no server (none, empty, blanks) keeps a memory of its own, never
// the one named by the number alone: that is the version before's, which every account of the
// number copies. It still starts from a copy of it.
TEST_F(AnaliseTest, ContaSemServidorTemMemoriaPropria) {
  const std::string antigos =
      "mao-firme-4;2024-02-20;4 semanas sem aumentar a mão depois de perder\n"
      "stop-respeitado-10;2024-02-23;10 operações seguidas sem afastar o stop";
  const auto app = tmp / "CadrixMonitor";
  for (const char* servidor : {"", "servidor;\n", "servidor;   \n"}) {
    SCOPED_TRACE(servidor);
    std::filesystem::remove_all(app);
    for (const char* nome : {"marcos-700010.csv", "marcos-700010.csv.copia"})
      teste::escrever_arquivo(app / nome, antigos);
    // The account without a server, thirty operations, first opened on 10/03.
    const ContaCarregada sem =
        pasta_de_stops(tmp / "sem", "conta;700010\n" + std::string(servidor), 30);
    relogio = {1710072000, "2024-03-10"};
    auto r = analisar(sem, 30);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(titulos(r.html).front(), "25 operações seguidas sem afastar o stop");
    EXPECT_TRUE(tem(titulos(r.html), "Suas 6 conquistas até aqui"));
    EXPECT_NE(r.html.find("• <b>20/02/2024</b> — 4 semanas sem aumentar a mão"), std::string::npos);
    EXPECT_EQ(teste::ler_arquivo(app / "marcos-700010.csv"), antigos);

    // Another account of the number, twelve operations from 12/03, first opened on 19/03: the
    // version before's achievements, and its own, none of the other's.
    const ContaCarregada outra =
        pasta_de_stops(tmp / "outra", "conta;700010\nservidor;CorretoraA-Live\n", 12, 12);
    relogio = {1710072000 + 9 * 86400, "2024-03-19"};
    r = analisar(outra, 30);
    ASSERT_TRUE(r.ok);
    auto t = titulos(r.html);
    EXPECT_TRUE(tem(t, "Suas 3 conquistas até aqui"));
    EXPECT_FALSE(tem(t, "Suas 6 conquistas até aqui"));
    EXPECT_NE(r.html.find("• <b>20/02/2024</b> — 4 semanas sem aumentar a mão"), std::string::npos);
    EXPECT_EQ(r.html.find("10/03/2024</b> —"), std::string::npos);
    EXPECT_EQ(r.html.find("25 operações seguidas"), std::string::npos);

    // The account without a server again: its own, with their days, nothing new.
    r = analisar(sem, 30);
    t = titulos(r.html);
    EXPECT_FALSE(tem(t, "25 operações seguidas sem afastar o stop"));
    EXPECT_TRUE(tem(t, "Suas 6 conquistas até aqui"));
    EXPECT_NE(r.html.find("• <b>10/03/2024</b> — 25 operações seguidas sem afastar o stop"),
              std::string::npos);
    EXPECT_EQ(r.html.find("19/03/2024</b> —"), std::string::npos);
  }
}

// A memory that cannot be written announces nothing as new, at no opening, and the page says
// why and where; once the folder can be written, what is reached is new once.
TEST_F(AnaliseTest, MemoriaQueNaoSeGravaNaoAnunciaNadaComoNovo) {
  const auto app = tmp / "CadrixMonitor";
  teste::escrever_arquivo(app, "");  // a file where the folder should be
  const ContaCarregada c = conta_de_stops("CorretoraA-Live", 30);
  // Where, why (in the user's words), and what to do.
  const std::string aviso = "<b>A memória desta conta não foi gravada</b> em " +
                            escapar_html(texto_do_caminho(app)) + ": ",
                    depois =
                        ". Enquanto for assim, as conquistas e os elogios novos não ficam "
                        "registrados, e por isso nada aparece aqui como novo. Quando essa "
                        "pasta voltar a aceitar gravação, abra a conta de novo.";
  for (const Relogio& quando :
       {Relogio{1710072000, "2024-03-10"}, Relogio{1710072000 + 9 * 86400, "2024-03-19"}}) {
    SCOPED_TRACE(quando.hoje);
    relogio = quando;
    const auto r = analisar(c, 30);
    ASSERT_TRUE(r.ok);
    const auto t = titulos(r.html);
    EXPECT_FALSE(tem(t, "25 operações seguidas sem afastar o stop"));
    EXPECT_FALSE(tem(t, "Suas 5 conquistas até aqui"));
    const std::size_t i = r.nota.find(aviso), j = r.nota.find(depois, i);
    ASSERT_NE(j, std::string::npos) << r.nota;
    EXPECT_GT(j, i + aviso.size()) << r.nota;
  }
  std::filesystem::remove(app);
  const auto r = analisar(c, 30);
  EXPECT_EQ(titulos(r.html).front(), "25 operações seguidas sem afastar o stop");
  EXPECT_NE(r.html.find("• <b>19/03/2024</b> — 25 operações seguidas sem afastar o stop"),
            std::string::npos);
  EXPECT_EQ(r.nota.find("memória"), std::string::npos) << r.nota;
}

// A memory file that is there but cannot be read (a link that points to itself stands for one
// left to the administrator: root reads a 000 file) is never written over, and nothing is new
// for it: the account's own achievements, either copy of them, and the version before's files,
// which are adopted once they read.
TEST_F(AnaliseTest, MemoriaQueNaoSeLeNaoEApagada) {
  const auto app = tmp / "CadrixMonitor";
  const std::string guardados =
      "mao-firme-4;2024-02-20;4 semanas sem aumentar a mão depois de perder\n"
      "stop-respeitado-10;2024-02-23;10 operações seguidas sem afastar o stop";
  const auto preso = [&](const std::string& nome) {
    std::filesystem::create_directories(app);
    return teste::ligar(nome, app / nome);
  };
  const auto ainda_preso = [&](const std::string& nome) {
    return std::filesystem::symlink_status(app / nome).type() ==
           std::filesystem::file_type::symlink;
  };
  const std::string aviso =
      "<b>A memória desta conta não foi gravada</b>: não consegui ler um "
      "arquivo dela em " +
      escapar_html(texto_do_caminho(app)) + ": ";
  const std::string depois = "Quando esse arquivo puder ser lido, abra a conta de novo.";
  const ContaCarregada c = conta_de_stops("CorretoraA-Live", 30);
  const std::string proprio = "marcos-700010@CorretoraA-Live.csv";
  relogio = {1710072000 + 9 * 86400, "2024-03-19"};

  // Both copies unreadable: no achievement new or listed, the page says why, the files stay.
  std::filesystem::remove_all(app);
  if (!preso(proprio) || !preso(proprio + ".copia")) GTEST_SKIP() << teste::SEM_LIGACOES;
  auto r = analisar(c, 30);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(tem(titulos(r.html), "25 operações seguidas sem afastar o stop"));
  EXPECT_EQ(r.html.find("conquistas até aqui"), std::string::npos);
  EXPECT_NE(r.nota.find(aviso), std::string::npos) << r.nota;
  EXPECT_NE(r.nota.find(depois), std::string::npos) << r.nota;
  EXPECT_TRUE(ainda_preso(proprio));
  EXPECT_TRUE(ainda_preso(proprio + ".copia"));

  // One copy unreadable: the other's achievements keep their days, and that one stays as it is.
  std::filesystem::remove(app / (proprio + ".copia"));
  teste::escrever_arquivo(app / (proprio + ".copia"), guardados);
  r = analisar(c, 30);
  EXPECT_NE(r.html.find("• <b>20/02/2024</b> — 4 semanas sem aumentar a mão"), std::string::npos);
  EXPECT_NE(r.nota.find(aviso), std::string::npos) << r.nota;
  EXPECT_TRUE(ainda_preso(proprio));

  // The version before's achievements unreadable: the account keeps none of its own meanwhile,
  // and adopts them with their days once they read.
  std::filesystem::remove_all(app);
  ASSERT_TRUE(preso("marcos-700010.csv"));
  teste::escrever_arquivo(app / "marcos-700010.csv.copia", guardados);
  r = analisar(c, 30);
  EXPECT_NE(r.nota.find(aviso), std::string::npos) << r.nota;
  EXPECT_FALSE(tem(titulos(r.html), "25 operações seguidas sem afastar o stop"));
  EXPECT_FALSE(std::filesystem::exists(app / proprio));
  EXPECT_TRUE(ainda_preso("marcos-700010.csv"));
  std::filesystem::remove(app / "marcos-700010.csv");
  teste::escrever_arquivo(app / "marcos-700010.csv", guardados);
  r = analisar(c, 30);
  EXPECT_NE(r.html.find("• <b>23/02/2024</b> — 10 operações seguidas sem afastar o stop"),
            std::string::npos);
  EXPECT_EQ(r.nota.find("memória"), std::string::npos) << r.nota;
}

// The weekly notes compare whole calendar weeks: the 14-day page, which begins on the last day of
// a week, and the 30-day page say the same of the same two weeks at the same moment.
TEST_F(AnaliseTest, NotasSemanaisComparamSemanasInteiras) {
  ContaCarregada c;
  c.do_monitor = true;
  const auto dia = [&](const char* data, int n, int ganhos) {
    for (int i = 0; i < n; ++i) c.operacoes.push_back(op(data, 0, i < ganhos ? 10 : -10));
  };
  dia("2024-02-19", 20, 16);  // Monday
  dia("2024-02-25", 20, 8);   // Sunday: the 14-day window's first day; the week reads 60 %
  dia("2024-02-27", 20, 15);  // 75 %
  dia("2024-03-05", 5, 3);    // this week, never compared
  const auto nota = [](const std::string& html) {
    const std::size_t i = html.find("Comparando com a semana anterior, taxa de acerto");
    return i == std::string::npos ? std::string("(sem nota)")
                                  : html.substr(i, html.find("</p>", i) - i);
  };
  const std::string quinze = nota(analisar(c, 14).html), trinta = nota(analisar(c, 30).html);
  EXPECT_EQ(quinze,
            "Comparando com a semana anterior, taxa de acerto saiu de 60% para 75% — 25% melhor. "
            "Pode parecer pouco, mas é assim que uma conta muda de patamar: uma semana de cada "
            "vez.");
  EXPECT_EQ(trinta, quinze);
}

}  // namespace
}  // namespace vuro
