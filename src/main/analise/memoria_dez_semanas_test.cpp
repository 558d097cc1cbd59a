// Ten weeks of a trader's openings, simulated: the number 700010 at two brokers, each trading every
// weekday, both opened at every midnight (one after the other, the order alternating) in the
// 14-day and the 30-day window, and again at 23:59:59 each Sunday; the memory of the version
// before (named by the number alone) and a terminal's report of that number are there from the
// start. After every opening: no achievement lost or dated again, none announced as new after
// its first week or when the version before had shown it, the praise the same all its week and
// never the same metric two weeks running, the weekly notes the whole calendar weeks' figures and
// the same in both windows at the same moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "datas.hpp"
#include "main/analise/analise.hpp"
#include "main/analise/conta_preparada.hpp"
#include "metricas/metricas_semanais.hpp"
#include "modelo.hpp"
#include "numeros.hpp"
#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

constexpr std::int64_t SEGUNDA_2024_01_01 = 19723;
constexpr int SEMANAS = 10;

struct Corretora {
  std::string servidor;
  int por_dia;  // operations each weekday
  // Operations won of each day's, week by week (the hit rate of the whole week is the same).
  std::array<int, SEMANAS + 1> ganhos;
};

const Corretora CORRETORAS[] = {
    {"CorretoraA-Live", 8, {4, 5, 3, 6, 3, 4, 6, 2, 5, 4, 4}},
    {"CorretoraB-Demo", 7, {4, 2, 4, 3, 6, 3, 2, 5, 3, 5, 3}},
};

std::string momento(std::int64_t dia, int minuto) {
  const DataHora d = dia_para_data(dia);
  return preencher("{0:04}.{1:02}.{2:02} {3:02}:{4:02}:00",
                   {d.ano, d.mes, d.dia, minuto / 60, minuto % 60});
}

// Every operation of the ten weeks, in time order: wins spread over the day, a win worth more in
// some weeks, the stop kept, the same risk; one stop moved away at the first broker in the third
// week and one double lot at the second in the sixth.
std::vector<Operacao> operacoes_da(const Corretora& c, std::size_t qual) {
  std::vector<Operacao> ops;
  for (std::int64_t d = 0; d < 7 * SEMANAS; ++d) {
    if (d % 7 >= 5) continue;
    const std::int64_t semana = d / 7;
    const int g = c.ganhos[static_cast<std::size_t>(semana)];
    for (int i = 0; i < c.por_dia; ++i) {
      Operacao op;
      op.abertura = momento(SEGUNDA_2024_01_01 + d, 9 * 60 + 20 * i);
      op.fechamento = momento(SEGUNDA_2024_01_01 + d, 9 * 60 + 20 * i + 10);
      op.symbol = "EURUSD";
      op.type = "buy";
      op.volume = qual == 1 && semana == 5 && d % 7 == 2 && i == 0 ? 2 : 1;
      const bool ganhou = (i * g) / c.por_dia != ((i + 1) * g) / c.por_dia;
      op.profit = ganhou ? 10.0 + 2.0 * static_cast<double>(semana % 3) : -10.0 * op.volume;
      op.preco_ent = 1.1;
      op.sl_inicial = 1.099;
      op.valor_ponto = 100000;
      op.saldo_abertura = 10000;
      op.tem_dados_stop = true;
      const bool afastado = qual == 0 && semana == 2 && d % 7 == 1 && i == 0;
      op.sl_ultimo = afastado ? 1.098 : 1.099;
      op.status_stop = afastado ? StatusStop::Afastado : StatusStop::Mantido;
      ops.push_back(std::move(op));
    }
  }
  return ops;
}

// The hit rate of a whole calendar week (numbered as the notes number them) of a broker's.
double acerto_da_semana(const Corretora& c, std::int64_t semana) {
  const std::int64_t k = semana - semana_desde_1970(SEGUNDA_2024_01_01);
  return 100.0 * c.ganhos.at(static_cast<std::size_t>(k)) / c.por_dia;
}

struct Observacao {
  std::string titulo, texto;
};

// The drawer's observations, in order.
std::vector<Observacao> observacoes(const std::string& html) {
  std::vector<Observacao> lista;
  const std::size_t fim = html.find("</aside>", html.find("class=\"gaveta\""));
  for (std::size_t i = html.find("<h3>", html.find("class=\"gaveta\"")); i < fim;
       i = html.find("<h3>", i)) {
    i += 4;
    Observacao o;
    o.titulo = html.substr(i, html.find("</h3>", i) - i);
    const std::size_t p = html.find("<p>", i) + 3;
    o.texto = html.substr(p, html.find("</p>", p) - p);
    lista.push_back(std::move(o));
  }
  return lista;
}

// A share as a note writes it ("57,5%", "60%") and how far the figure may lie from it.
std::pair<double, double> ler_percentual(std::string texto) {
  texto = texto.substr(0, texto.find('%'));
  const std::size_t virgula = texto.find(',');
  const int casas = virgula == std::string::npos ? 0 : static_cast<int>(texto.size() - virgula - 1);
  if (virgula != std::string::npos) texto[virgula] = '.';
  return {ler_numero(texto).value_or(-1), 0.5 * std::pow(10.0, -casas) + 1e-9};
}

// The two figures after `antes` in "… de X% para Y% …".
std::optional<std::pair<std::string, std::string>> de_para(const std::string& texto,
                                                           std::string_view antes) {
  const std::size_t i = texto.find(antes);
  if (i == std::string::npos) return std::nullopt;
  const std::size_t de = i + antes.size(), para = texto.find(" para ", de);
  const std::size_t fim = texto.find('%', para);
  return std::pair(texto.substr(de, para - de), texto.substr(para + 6, fim - para - 5));
}

struct Marcos {
  std::map<std::string, std::string> data;    // id → day first seen
  std::map<std::string, std::string> titulo;  // id → title
};

Marcos ler_marcos(const std::filesystem::path& arquivo) {
  Marcos m;
  std::string texto = teste::ler_arquivo(arquivo);
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    std::size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    const std::string linha = texto.substr(inicio, fim - inicio);
    const std::size_t a = linha.find(';'), b = linha.find(';', a + 1);
    m.data[linha.substr(0, a)] = linha.substr(a + 1, b - a - 1);
    m.titulo[linha.substr(0, a)] = linha.substr(b + 1);
    inicio = fim + 1;
  }
  return m;
}

TEST(DezSemanasDeAberturas, NadaPerdidoNadaReanunciadoSemanasInteiras) {
  teste::PastaTemporaria tmp;
  teste::Ambiente amb;
  amb.definir("APPDATA", tmp.caminho().string());
  const auto app = tmp / "CadrixMonitor";

  // The version before: one file for the number, which both brokers' accounts showed.
  const std::string antigos =
      "mao-firme-4;2023-12-18;4 semanas sem aumentar a mão depois de perder\n"
      "stop-respeitado-10;2023-12-22;10 operações seguidas sem afastar o stop";
  for (const char* nome : {"marcos-700010.csv", "marcos-700010.csv.copia"})
    teste::escrever_arquivo(app / nome, antigos);
  teste::escrever_arquivo(app / "elogios-700010.csv",
                          preencher("payoff;{0}\n", {semana_desde_1970(SEGUNDA_2024_01_01) - 1}));

  ContaCarregada relatorio;
  relatorio.campos = {{"conta", "700010"}, {"corretora", "Example Markets Ltd"}};
  relatorio.operacoes = operacoes_da(CORRETORAS[0], 0);
  relatorio.operacoes.resize(40);
  for (Operacao& op : relatorio.operacoes) op.tem_dados_stop = false;

  std::array<std::vector<Operacao>, 2> todas;
  std::array<Marcos, 2> sabidos;
  std::array<std::map<std::int64_t, std::string>, 2> elogiada;  // reference week → metric
  std::array<std::set<std::string>, 2> anunciados;
  std::size_t notas_conferidas = 0, notas_nas_duas_janelas = 0;
  for (std::size_t q = 0; q < 2; ++q) {
    todas[q] = operacoes_da(CORRETORAS[q], q);
    sabidos[q] = ler_marcos(app / "marcos-700010.csv");
  }

  // One opening: `segundo` of the day `dia` (00:00:00 or 23:59:59), every operation closed
  // before it.
  const auto abrir = [&](std::size_t q, std::int64_t dia, std::int64_t segundo,
                         std::int64_t janela) -> std::vector<Observacao> {
    const std::string hoje = texto_da_data(dia);
    SCOPED_TRACE(
        preencher("{0} {1} s, {2}, {3} dias", {hoje, segundo, CORRETORAS[q].servidor, janela}));
    ContaCarregada conta;
    conta.do_monitor = true;
    conta.campos = {{"conta", "700010"}, {"servidor", CORRETORAS[q].servidor}, {"moeda", "US$"}};
    for (const Operacao& op : todas[q])
      if (dias_desde_1970(*op.fechamento.lido()) < dia) conta.operacoes.push_back(op);
    if (conta.operacoes.empty()) return {};
    const std::int64_t ultima = dias_desde_1970(*conta.operacoes.back().fechamento.lido());
    const ContaPreparada preparada{std::move(conta)};
    const ResultadoAnalise r = montar_analise(preparada, "conta", janela, "", "",
                                              OpcoesAnalise{false, VisoesDosDias::sob_demanda},
                                              Relogio{dia * 86400 + segundo, hoje});
    EXPECT_TRUE(r.ok) << r.erro;
    const std::vector<Observacao> obs = observacoes(r.html);

    // The achievements: nothing lost, nothing dated again, what is new dated today.
    const Marcos agora = ler_marcos(app / ("marcos-700010@" + CORRETORAS[q].servidor + ".csv"));
    for (const auto& [id, data] : sabidos[q].data) {
      const auto guardada = agora.data.find(id);
      EXPECT_TRUE(guardada != agora.data.end()) << id << " se perdeu";
      if (guardada != agora.data.end()) EXPECT_EQ(guardada->second, data) << id;
    }
    for (const auto& [id, data] : agora.data)
      if (!sabidos[q].data.contains(id)) EXPECT_EQ(data, hoje) << id;
    sabidos[q] = agora;
    // Every one listed with its day, in the card that closes the drawer (which a full drawer of
    // eight cards leaves out).
    const bool listadas = std::any_of(obs.begin(), obs.end(), [&](const Observacao& o) {
      return o.titulo == preencher("Suas {0} conquistas até aqui", {agora.data.size()});
    });
    EXPECT_TRUE(listadas || obs.size() == 8);
    for (const auto& [id, titulo] : agora.titulo)
      if (listadas)
        EXPECT_NE(
            r.html.find(preencher("• <b>{0}</b> — {1}", {data_br(agora.data.at(id)), titulo})),
            std::string::npos)
            << id;

    // A milestone card only in the week after it was first seen.
    for (const auto& [id, titulo] : agora.titulo) {
      if (obs.empty() || obs.front().titulo != titulo) continue;
      EXPECT_LT(dia - *dia_da_data(agora.data.at(id)), 8) << titulo;
      anunciados[q].insert(id);
    }

    const std::int64_t referencia = semana_desde_1970(ultima);
    std::size_t consolos = 0;
    for (const Observacao& o : obs) {
      // The praise: the same metric all its week, never the one of the week before.
      if (o.titulo == "Isso aqui está indo para o lado certo") {
        std::string metrica;
        for (const MetricaSemanal& m : METRICAS_SEMANAIS)
          if (o.texto.find(" " + std::string(m.rotulo) + " ") != std::string::npos)
            metrica = m.chave;
        const auto [lugar, nova] = elogiada[q].try_emplace(referencia, metrica);
        EXPECT_EQ(lugar->second, metrica);
        if (elogiada[q].contains(referencia - 1)) EXPECT_NE(elogiada[q][referencia - 1], metrica);
        EXPECT_NE(teste::ler_arquivo(app / ("elogios-700010@" + CORRETORAS[q].servidor + ".csv"))
                      .find(preencher("{0};{1}\n", {metrica, referencia})),
                  std::string::npos);
      }
      // The weekly notes read the two whole weeks before the newest.
      for (std::string_view antes : {"Comparando com a semana anterior, taxa de acerto saiu de ",
                                     "taxa de acerto passou de "}) {
        if (const auto valores = de_para(o.texto, antes)) {
          const auto [x, folga_x] = ler_percentual(valores->first);
          const auto [y, folga_y] = ler_percentual(valores->second);
          EXPECT_NEAR(x, acerto_da_semana(CORRETORAS[q], referencia - 2), folga_x) << o.texto;
          EXPECT_NEAR(y, acerto_da_semana(CORRETORAS[q], referencia - 1), folga_y) << o.texto;
          ++notas_conferidas;
        }
      }
      EXPECT_EQ(o.texto.find("dois meses"), std::string::npos) << o.texto;
      if (o.texto.find("Pode parecer pouco") != std::string::npos) {
        ++consolos;
        const std::size_t fim = o.texto.find("% melhor. Pode parecer pouco");
        EXPECT_NE(fim, std::string::npos) << o.texto;
        if (fim != std::string::npos)
          EXPECT_LT(ler_percentual(o.texto.substr(o.texto.rfind("— ", fim) + 4)).first, 50)
              << o.texto;
      }
    }
    EXPECT_LE(consolos, 1u);
    return obs;
  };

  // The two windows at one moment say the same of each week's improvement.
  const auto abrir_nas_duas_janelas = [&](std::size_t q, std::int64_t dia, std::int64_t segundo,
                                          bool quinze_antes) {
    std::map<std::int64_t, std::vector<Observacao>> por_janela;
    for (std::int64_t janela : quinze_antes ? std::array{14, 30} : std::array{30, 14})
      por_janela[janela] = abrir(q, dia, segundo, janela);
    for (const Observacao& a : por_janela[14]) {
      if (!a.titulo.ends_with("nesta semana")) continue;
      for (const Observacao& b : por_janela[30]) {
        if (b.titulo != a.titulo) continue;
        EXPECT_EQ(a.texto, b.texto);
        ++notas_nas_duas_janelas;
      }
    }
  };

  // A terminal's report of the number opened first: it keeps no achievements.
  ASSERT_TRUE(montar_analise(relatorio, "conta", 30, "", "", false,
                             Relogio{SEGUNDA_2024_01_01 * 86400, texto_da_data(SEGUNDA_2024_01_01)})
                  .ok);
  for (std::int64_t d = 0; d <= 7 * SEMANAS; ++d) {
    const std::int64_t dia = SEGUNDA_2024_01_01 + d;
    for (std::size_t k = 0; k < 2; ++k) abrir_nas_duas_janelas((k + d) % 2, dia, 0, d % 2 == 0);
    if (d % 7 == 6)
      for (std::size_t k = 0; k < 2; ++k) abrir_nas_duas_janelas((k + d) % 2, dia, 86399, true);
    if (testing::Test::HasFailure()) break;
  }

  // Both accounts kept what the version before showed them, and reached more of their own.
  for (std::size_t q = 0; q < 2; ++q) {
    EXPECT_EQ(sabidos[q].data.at("stop-respeitado-10"), "2023-12-22");
    EXPECT_EQ(sabidos[q].data.at("mao-firme-4"), "2023-12-18");
    EXPECT_FALSE(anunciados[q].contains("stop-respeitado-10"));
    EXPECT_GE(anunciados[q].size(), 3u) << CORRETORAS[q].servidor;
    EXPECT_GE(elogiada[q].size(), 1u) << CORRETORAS[q].servidor;
  }
  EXPECT_FALSE(std::filesystem::exists(app / "marcos-700010@Example Markets Ltd.csv"));
  EXPECT_EQ(teste::ler_arquivo(app / "marcos-700010.csv"), antigos);
  EXPECT_GE(notas_conferidas, 20u);
  EXPECT_GE(notas_nas_duas_janelas, 10u);
}

}  // namespace
}  // namespace vuro
