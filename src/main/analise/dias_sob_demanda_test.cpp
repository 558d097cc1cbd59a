// A day asked on its own must read exactly as the whole page writes it: the page with its day
// markers filled by `conteudo_do_dia` (and the day tabs added) is byte for byte the whole page.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "main/analise/analise.hpp"
#include "painel/pagina_robo.hpp"
#include "largada.hpp"
#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;

// 2024-03-31 12:00 UTC: the fixture's history ends on the 30th.
const Relogio RELOGIO{1711886400, "2024-03-31"};

// About three months of a monitor's lines: the trader and three robots (one with a negative
// magic number, one read as manual by its comment), several symbols, days of one robot alone,
// a day of a single operation, a day with more rows than a day view lists, a position whose
// close time is missing (filed under its open day) and one with no readable time at all.
std::string posicoes_de_teste() {
  std::string t =
      "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;"
      "swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;"
      "saldo_abertura;posicoes_abertas\n";
  const char* simbolos[] = {"EURUSD", "XAUUSD", "WIN$N", "GBPUSD"};
  const long long magics[] = {0, 0, 1001, 2002, -7, 555};
  const char* comentarios[] = {"", "", "grade 1001", "tendencia v2", "", "Valdor"};
  std::uint64_t x = 12345;
  auto sorteio = [&](std::uint64_t n) {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    return (x >> 33) % n;
  };
  int id = 1000;
  auto linha = [&](int mes, int dia, int hora, int minuto, std::size_t quem, const char* simbolo,
                   bool com_stop) {
    char abre[32], fecha[32];
    std::snprintf(abre, sizeof abre, "2024.%02d.%02d %02d:%02d:00", mes, dia, hora, minuto);
    std::snprintf(fecha, sizeof fecha, "2024.%02d.%02d %02d:%02d:30", mes, dia, hora,
                  minuto + 20 > 59 ? 59 : minuto + 20);
    const double lucro = static_cast<double>(sorteio(4001)) / 10.0 - 180.0;
    t += std::to_string(++id) + ";" + abre + ";" + fecha + ";" + simbolo + ";" +
         (sorteio(2) ? "buy" : "sell") + ";0.10;1.10000;1.10100;" + std::to_string(lucro) +
         ";-0.70;0;" + std::to_string(magics[quem]) + ";" + comentarios[quem] + ";" +
         (com_stop ? "1.09800;" + std::string(sorteio(3) ? "1.09800" : "1.09000") +
                         ";100000;1.10500;1;0;10000;1\n"
                   : ";;100000;;;;;\n");
  };
  for (int mes = 1; mes <= 3; ++mes)
    for (int dia = 1; dia <= 28; dia += 1 + static_cast<int>(sorteio(2))) {
      const int quantas = 1 + static_cast<int>(sorteio(9));
      for (int k = 0; k < quantas; ++k)
        linha(mes, dia, 1 + static_cast<int>(sorteio(22)), static_cast<int>(sorteio(50)),
              sorteio(std::size(magics)), simbolos[sorteio(std::size(simbolos))], sorteio(5) > 0);
    }
  for (int k = 0; k < 320; ++k) linha(3, 29, 10 + k / 60, k % 60 / 2, sorteio(3), "EURUSD", true);
  linha(3, 30, 9, 0, 3, "XAUUSD", true);  // a day of one robot operation alone
  t += "9001;2024.03.30 15:00:00;;EURUSD;buy;0.1;1.1;1.2;12.5;0;0;0;;;;;;;;;\n";
  t += "9002;sem data;;EURUSD;sell;0.1;1.1;1.2;-3.25;0;0;1001;grade;;;;;;;;\n";
  return t;
}

const char* CONTA_CSV =
    "campo;valor\nea_versao;4\nconta;8812\ncorretora;Corretora <Teste>\nmoeda;USD\n"
    "saldo;12500.50\nfuso_servidor_min;120\nservidor_menos_local_min;300\n"
    "atualizado;2024.03.30 21:00:00\n";

// Fills every day marker of the on-demand page with its day's view and adds the day tabs in day
// order, as the window does when each day is shown.
std::string preencher_dias(std::string html, const ContaPreparada& conta, std::string_view filtro,
                           std::int64_t dias, std::string_view de, std::string_view ate,
                           std::size_t& dias_vistos) {
  static const std::regex MARCADOR("<div class='visao-dia' data-dia='([^']*)'></div>");
  std::string saida;
  std::string abas;
  auto it = std::sregex_iterator(html.begin(), html.end(), MARCADOR);
  std::size_t desde = 0;
  for (; it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    ConteudoDoDia c = conteudo_do_dia(conta, filtro, dias, de, ate, m[1].str(), RELOGIO);
    EXPECT_TRUE(c.ok) << m[1].str() << ": " << c.erro;
    EXPECT_FALSE(c.visao.empty()) << m[1].str();
    saida.append(html, desde, static_cast<std::size_t>(m.position(0)) - desde);
    saida += c.visao;
    desde = static_cast<std::size_t>(m.position(0) + m.length(0));
    ++dias_vistos;
  }
  saida.append(html, desde);
  if (filtro != "robos") {
    // Every day of the history has its tab, also those the calendar does not show.
    for (const std::string& dia : conta.indice().dias)
      abas += conteudo_do_dia(conta, filtro, dias, de, ate, dia, RELOGIO).aba;
  }
  return saida + abas;
}

struct Visao {
  const char* filtro;
  std::int64_t dias;
  const char* de;
  const char* ate;
};

const Visao VISOES[] = {
    {"conta", 0, "", ""},
    {"conta", 30, "", ""},
    {"conta", 7, "", ""},
    {"conta", 14, "2024-02-01", "2024-02-20"},
    {"robos", 0, "", ""},
    {"robos", 30, "", ""},
    {"robos", 0, "2024-01-10", "2024-03-01"},
    {"conta", 5, "2024.03", "sem-data"},  // a chosen range whose length cannot be read
};

class DiasSobDemanda : public ::testing::Test {
 protected:
  // Each analysis in a fresh app folder: praise and milestones are remembered between runs.
  ResultadoAnalise analisar(const ContaPreparada& conta, const Visao& v, VisoesDosDias onde) {
    teste::PastaTemporaria app;
    teste::Ambiente amb;
    amb.definir("APPDATA", app.caminho().string());
    return montar_analise(conta, v.filtro, v.dias, v.de, v.ate, OpcoesAnalise{false, onde},
                          RELOGIO);
  }

  // Every view of the account: the whole page and the page filled day by day are the same.
  void comparar(const ContaPreparada& conta, std::size_t minimo_de_dias) {
    for (const Visao& v : VISOES) {
      SCOPED_TRACE(std::string(v.filtro) + " " + std::to_string(v.dias) + " " + v.de);
      const ResultadoAnalise inteira = analisar(conta, v, VisoesDosDias::na_pagina);
      const ResultadoAnalise sob_demanda = analisar(conta, v, VisoesDosDias::sob_demanda);
      ASSERT_TRUE(inteira.ok);
      std::size_t dias_vistos = 0;
      const std::string preenchida =
          preencher_dias(sob_demanda.html, conta, v.filtro, v.dias, v.de, v.ate, dias_vistos);
      // (a robot view of an account without robots is a notice, with no day at all)
      if (inteira.html.find("visao-dia") != std::string::npos)
        EXPECT_LT(sob_demanda.html.size(), inteira.html.size());
      EXPECT_TRUE(preenchida == inteira.html)
          << "first difference at byte "
          << std::mismatch(preenchida.begin(), preenchida.end(), inteira.html.begin(),
                           inteira.html.end())
                     .first -
                 preenchida.begin();
      EXPECT_EQ(serializar_resultado_analise(ResultadoAnalise(sob_demanda)).dump(), [&] {
        ResultadoAnalise r = inteira;
        r.html = sob_demanda.html;
        return serializar_resultado_analise(std::move(r)).dump();
      }());
      if (v.dias == 0 && std::string_view(v.de).empty() && v.filtro == std::string_view("conta"))
        EXPECT_GE(dias_vistos, minimo_de_dias);
    }
  }

  // The fixture's positions, read from a monitor folder.
  ContaCarregada carregar_posicoes_de_teste() {
    teste::escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/posicoes.csv", posicoes_de_teste());
    auto carregada = carregar_conta("pasta", pasta.caminho().string());
    EXPECT_TRUE(std::holds_alternative<ContaCarregada>(carregada));
    return std::get<ContaCarregada>(std::move(carregada));
  }

  teste::PastaTemporaria pasta;
};

TEST_F(DiasSobDemanda, PastaDoMonitorComRobos) {
  teste::escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/posicoes.csv", posicoes_de_teste());
  teste::escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/conta.csv", CONTA_CSV);
  auto aberta = conta_aberta("pasta", pasta.caminho().string());
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const ContaPreparada>>(aberta));
  const auto& conta = *std::get<std::shared_ptr<const ContaPreparada>>(aberta);
  // The day of 320 operations and the one without a readable time are among the days.
  EXPECT_NE(lugar_do_dia(conta.indice(), "2024-03-29"), conta.indice().dias.size());
  EXPECT_EQ(conta.indice().dias.front(), "0000-00-00");
  comparar(conta, 40);
}

// Robots that put a new magic number on every order: the robot page lists every one of them, and
// its days, asked one by one, read as the whole page writes them.
TEST_F(DiasSobDemanda, UmRoboPorOperacao) {
  std::string posicoes;
  std::set<std::string> robos;
  const std::string todas = posicoes_de_teste();
  for (std::size_t i = 0, fim; i < todas.size(); i = fim + 1) {
    fim = todas.find('\n', i);
    std::vector<std::string> campos;
    for (std::size_t a = i, b; a <= fim; a = b + 1) {
      b = std::min(todas.find(';', a), fim);
      campos.push_back(todas.substr(a, b - a));
    }
    if (i > 0 && campos[11] != "0" && campos[12] != "Valdor") {
      campos[11] = std::to_string(70000 + robos.size());
      robos.insert(campos[11]);
    }
    for (std::size_t c = 0; c < campos.size(); ++c) posicoes += (c ? ";" : "") + campos[c];
    posicoes += "\n";
  }
  ASSERT_GT(robos.size(), MAX_ROBOS_DETALHADOS);
  teste::escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/posicoes.csv", posicoes);
  teste::escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/conta.csv", CONTA_CSV);
  auto aberta = conta_aberta("pasta", pasta.caminho().string());
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const ContaPreparada>>(aberta));
  const auto& conta = *std::get<std::shared_ptr<const ContaPreparada>>(aberta);
  comparar(conta, 40);
  const ResultadoAnalise r = analisar(conta, {"robos", 0, "", ""}, VisoesDosDias::sob_demanda);
  auto ocorrencias = [&](std::string_view texto) {
    std::size_t n = 0;
    for (std::size_t p = r.html.find(texto); p != std::string::npos; p = r.html.find(texto, p + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(ocorrencias("<tr><td><b>"), robos.size());
  EXPECT_EQ(ocorrencias("class='chave-robo'"), MAX_ROBOS_DETALHADOS);
}

TEST_F(DiasSobDemanda, SoOperacoesManuaisNumCsvEscolhido) {
  const std::string todas = posicoes_de_teste();
  std::string manuais;
  for (std::size_t i = 0, fim; i < todas.size(); i = fim + 1) {
    fim = todas.find('\n', i);
    const std::string linha = todas.substr(i, fim - i);
    if (manuais.empty() || linha.find(";0;;") != std::string::npos) manuais += linha + "\n";
  }
  teste::escrever_arquivo(pasta / "escolhido.CSV", manuais);
  auto aberta = conta_aberta("arquivo", (pasta / "escolhido.CSV").string());
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const ContaPreparada>>(aberta));
  comparar(*std::get<std::shared_ptr<const ContaPreparada>>(aberta), 20);
}

TEST_F(DiasSobDemanda, RelatorioDoTerminal) {
  for (const char* nome : {"relatorio_pt.html", "relatorio_en.html"}) {
    auto aberta = conta_aberta("arquivo", (fs::path(VURO_DIR_DADOS) / "relatorio" / nome).string());
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<const ContaPreparada>>(aberta)) << nome;
    comparar(*std::get<std::shared_ptr<const ContaPreparada>>(aberta), 2);
  }
}

TEST_F(DiasSobDemanda, DiaSemOperacaoOuContaIlegivel) {
  teste::escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/posicoes.csv", posicoes_de_teste());
  auto aberta = conta_aberta("pasta", pasta.caminho().string());
  const auto& conta = *std::get<std::shared_ptr<const ContaPreparada>>(aberta);
  teste::PastaTemporaria app;
  teste::Ambiente amb;
  amb.definir("APPDATA", app.caminho().string());
  // A view never analysed here is analysed first; a day without operations has no content.
  const ConteudoDoDia c = conteudo_do_dia(conta, "conta", 0, "", "", "2024-03-29", RELOGIO);
  EXPECT_TRUE(c.ok);
  EXPECT_NE(c.visao.find("<b>320</b>"), std::string::npos);
  const ConteudoDoDia vazio = conteudo_do_dia(conta, "conta", 0, "", "", "2024-03-31", RELOGIO);
  EXPECT_FALSE(vazio.ok);
  EXPECT_EQ(vazio.erro, "não encontrei operações neste dia");
  // The robot view has no day tabs.
  const ConteudoDoDia robo = conteudo_do_dia(conta, "robos", 0, "", "", "2024-03-30", RELOGIO);
  EXPECT_TRUE(robo.ok);
  EXPECT_FALSE(robo.visao.empty());
  EXPECT_TRUE(robo.aba.empty());
  const ConteudoDoDia sem_pasta =
      conteudo_do_dia("pasta", (pasta / "nao-existe").string(), "conta", 0, "", "", "2024-03-29");
  EXPECT_FALSE(sem_pasta.ok);
  EXPECT_EQ(sem_pasta.erro, "ainda não recebi dados desta conta");
}

// Two periods whose texts read the same once joined must not share a remembered view: each
// day's content equals what a program that never saw the other period answers.
TEST_F(DiasSobDemanda, PeriodosQueSeJuntariamIguaisNaoDividemAVisao) {
  teste::PastaTemporaria app;
  teste::Ambiente amb;
  amb.definir("APPDATA", app.caminho().string());
  const ContaCarregada carregada = carregar_posicoes_de_teste();
  const ContaPreparada conta{ContaCarregada(carregada)};
  struct Periodo {
    const char* de;
    const char* ate;
  };
  const Periodo periodos[] = {{"2024-03-03", "2024-03-05|2024-03-18"},
                              {"2024-03-03|2024-03-05", "2024-03-18"},
                              {"2024-03-03", "2024-03-05|2024-03-18"}};
  for (const Periodo& p : periodos) {
    for (const char* dia : {"2024-03-04", "2024-03-11", "2024-03-18"}) {
      const ContaPreparada nova{ContaCarregada(carregada)};
      const ConteudoDoDia lembrado = conteudo_do_dia(conta, "conta", 0, p.de, p.ate, dia, RELOGIO);
      const ConteudoDoDia fresco = conteudo_do_dia(nova, "conta", 0, p.de, p.ate, dia, RELOGIO);
      EXPECT_EQ(serializar_conteudo_do_dia(ConteudoDoDia(lembrado)),
                serializar_conteudo_do_dia(ConteudoDoDia(fresco)))
          << p.de << " " << p.ate << " " << dia;
    }
  }
}

// The page asks for days of many views at once (periods changed again and again, several tabs):
// each call answers from the view it analysed itself, whatever the others remember meanwhile,
// exactly as a call alone would.
TEST_F(DiasSobDemanda, MuitasVisoesAoMesmoTempoCadaDiaDaSuaPropriaVisao) {
  teste::PastaTemporaria app;
  teste::Ambiente amb;
  amb.definir("APPDATA", app.caminho().string());
  const ContaCarregada carregada = carregar_posicoes_de_teste();
  const ContaPreparada conta{ContaCarregada(carregada)};
  constexpr int CHAMADAS = 64, VEZES = 6;
  // Every call a view of its own (a window longer than the history: the same days), half of
  // them the robots' page.
  auto filtro = [](int t) { return t % 2 ? "robos" : "conta"; };
  auto janela = [](int t, int k) { return std::int64_t{400} + t * VEZES + k; };
  const char* DIA = "2024-03-29";
  std::vector<std::string> respostas(CHAMADAS * VEZES);
  {
    teste::Largada largada(CHAMADAS);
    std::vector<std::jthread> chamadas;
    for (int t = 0; t < CHAMADAS; ++t)
      chamadas.emplace_back([&, t] {
        largada.chegar_e_esperar();
        for (int k = 0; k < VEZES; ++k)
          respostas[t * VEZES + k] =
              serializar_conteudo_do_dia(
                  conteudo_do_dia(conta, filtro(t), janela(t, k), "", "", DIA, RELOGIO))
                  .dump();
      });
  }
  // A call alone, each on an account that never saw another view.
  for (int t = 0; t < 2; ++t) {
    const ContaPreparada sozinha{ContaCarregada(carregada)};
    const ConteudoDoDia c = conteudo_do_dia(sozinha, filtro(t), janela(t, 0), "", "", DIA, RELOGIO);
    ASSERT_TRUE(c.ok) << c.erro;
    const std::string esperada = serializar_conteudo_do_dia(ConteudoDoDia(c)).dump();
    int diferentes = 0;
    for (int u = t; u < CHAMADAS; u += 2)
      for (int k = 0; k < VEZES; ++k) diferentes += respostas[u * VEZES + k] != esperada;
    EXPECT_EQ(diferentes, 0) << filtro(t);
  }
}

}  // namespace
}  // namespace vuro
