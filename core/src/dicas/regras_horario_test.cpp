/*
 * Table-driven tests for the session-clock helper and the three timing rules, built on helpers
 * from dicas_apoio.hpp. Each rule test starts from a base Metricas builder that puts one good and
 * one bad group just past every guard. Each case then changes one field and names the expected
 * grade; verificar_faixas runs the list, and verificar_texto checks the grade, title, text and
 * action for each subject voice. The account offsets given through fuso decide whether session
 * hours appear in the text. The cases sit on the band limits and on either side of each minimum,
 * so they pin where each rule changes grade.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "dicas_apoio.hpp"

namespace vuro::teste {
namespace {

using namespace dicas;
// Checks that any non-finite result cancels a rule.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The four values go positionally into FusoConta's aggregate, so they must follow its member
// order. The flags default to both offsets being known.
FusoConta fuso(std::int32_t servidor_menos_local, std::int32_t servidor_menos_utc,
               bool tem_local = true, bool tem_utc = true) {
  return {servidor_menos_local, servidor_menos_utc, tem_local, tem_utc};
}

TEST(HorarioSessaoRelogio, HorasNoRelogioDoComputador) {
  struct Caso {
    FusoConta fuso;
    Sessao sessao;
    const char* esperado;
  };
  // The int32 extremes exercise the 64-bit arithmetic. MAX − MIN = 4294967295, which is 255 mod
  // 1440, so Asia's 22:00 UTC start becomes 02:15 and its 07:00 end becomes 11:15, printed as 02h
  // and 11h.
  constexpr auto MAX = std::numeric_limits<std::int32_t>::max();
  constexpr auto MIN = std::numeric_limits<std::int32_t>::min();
  // The pair (360, 180) gives an offset of −180, three hours before the (0, 0) Asia row of 22h to
  // 07h. The pair (0, 90) moves Europe's 07:00 to 08:30, shown as 08h. A missing offset or
  // Sessao::Nenhuma yields the empty string.
  const Caso casos[] = {
      {fuso(360, 180), Sessao::Asia, ", das 19h às 04h no seu relógio,"},
      {fuso(360, 180), Sessao::Europa, ", das 04h às 10h no seu relógio,"},
      {fuso(360, 180), Sessao::Americas, ", das 10h às 19h no seu relógio,"},
      {fuso(0, 0), Sessao::Asia, ", das 22h às 07h no seu relógio,"},
      {fuso(0, -180), Sessao::Asia, ", das 19h às 04h no seu relógio,"},
      {fuso(0, 90), Sessao::Europa, ", das 08h às 14h no seu relógio,"},
      {fuso(MIN, MAX), Sessao::Asia, ", das 02h às 11h no seu relógio,"},
      {fuso(360, 180, false, true), Sessao::Asia, ""},
      {fuso(360, 180, true, false), Sessao::Asia, ""},
      {fuso(360, 180), Sessao::Nenhuma, ""},
  };
  // The streamed session index and offset identify a failing row.
  for (const auto& c : casos)
    EXPECT_EQ(horario_sessao_relogio(c.fuso, c.sessao), c.esperado)
        << static_cast<int>(c.sessao) << " " << c.fuso.servidor_menos_local_min;
}

// The session's hours on the clock of its own operations: New York's summer or winter, or both
// (those placed by their hour count with today's clock). Records still on the server's clock
// have only today's.
TEST(HorarioSessaoRelogio, HorasDoRelogioDasOperacoes) {
  // Server-minus-local 420 with the server at UTC+2 gives today's offset of −300.
  FusoConta nova_york = fuso(420, 120);  // December: UTC−5
  nova_york.registros_no_relogio_local = true;
  // −240 puts Europe at 03h–09h and −300 at 02h–08h, and a range spanning both prints both. An
  // hour-placed operation at hour 3 widens a lone −240 to include today's −300; one at hour 12
  // does not. With no recorded offsets, or with records off the local clock, only −300 counts.
  struct Caso {
    std::optional<DesviosDoUtc> desvios;
    std::uint32_t hora_sem_utc;  // an hour placed by today's offsets; 99: none
    bool no_relogio_local;
    const char* esperado;
  } casos[] = {
      {DesviosDoUtc{-240, -240}, 99, true, ", das 03h às 09h no seu relógio,"},
      {DesviosDoUtc{-300, -300}, 99, true, ", das 02h às 08h no seu relógio,"},
      {DesviosDoUtc{-300, -240}, 99, true,
       ", das 02h às 08h ou das 03h às 09h no seu relógio, conforme a data,"},
      {DesviosDoUtc{-240, -240}, 3, true,
       ", das 02h às 08h ou das 03h às 09h no seu relógio, conforme a data,"},
      {DesviosDoUtc{-240, -240}, 12, true, ", das 03h às 09h no seu relógio,"},
      {std::nullopt, 3, true, ", das 02h às 08h no seu relógio,"},
      {DesviosDoUtc{-240, -240}, 99, false, ", das 02h às 08h no seu relógio,"},
      // Half an hour apart gives the same whole hours: said once.
      {DesviosDoUtc{-300, -270}, 99, true, ", das 02h às 08h no seu relógio,"},
  };
  for (const Caso& c : casos) {
    Metricas m;
    // Only Europe's slot is filled, since that is the session under test.
    m.desvios_da_sessao[static_cast<std::size_t>(Sessao::Europa)] = c.desvios;
    // The 99 marker leaves pela_hora empty, so no session has hour-placed operations.
    if (c.hora_sem_utc != 99) m.por_sessao.pela_hora[c.hora_sem_utc] = {1, -10, 0};
    FusoConta f = nova_york;
    f.registros_no_relogio_local = c.no_relogio_local;
    EXPECT_EQ(horario_sessao_relogio(f, Sessao::Europa, &m), c.esperado) << c.esperado;
  }
}

// Server on UTC: server hour 8 is Europe, 15 the Americas, 2 Asia.
Metricas base_sessoes(double perda_americas) {
  Metricas m;
  m.n = 100;
  // The total is set directly, not summed from the hours, so u = |perda_americas| / 150: −150
  // gives 1 and −75 gives 0.5.
  m.resultado = 150;
  // The first field is the operation count; 20 and 15 both clear the minimum of 12.
  m.por_hora[8] = {20, 300, 12};
  m.por_hora[15] = {15, perda_americas, 5};
  return m;
}

TEST(RegraFaixaHorario, Faixas) {
  // The computer offset is unknown, so the texts carry no clock hours, while the server offset
  // still sorts hours into sessions.
  const FusoConta utc = fuso(0, 0, false, true);
  auto perda = [](double p) { return [=](Metricas& m) { m = base_sessoes(p); }; };
  auto com_n = [](double p, std::uint64_t n) {
    return [=](Metricas& m) {
      m = base_sessoes(p);
      m.n = n;
    };
  };
  // 59 operations pull the top grade down one step, and 29 pull the middle grade down one. −40.5
  // gives exactly 0.27 and fails the strict limit; −40.6 gives about 0.2707 and passes.
  verificar_faixas(regra_faixa_horario, Metricas{},
                   {
                       {"u = 1", perda(-150), PRIORIDADE},
                       {"u = 1, 59 operações", com_n(-150, 59), ATRAPALHA},
                       {"u = 0,99", perda(-149), ATRAPALHA},
                       {"u = 0,5", perda(-75), ATRAPALHA},
                       {"u = 0,5, 29 operações", com_n(-75, 29), DE_OLHO},
                       {"u = 0,49", perda(-74), DE_OLHO},
                       {"u logo acima de 0,27", perda(-40.6), DE_OLHO},
                       {"u = 0,27", perda(-40.5), NADA},
                       {"sessão que perde com 11",
                        [](Metricas& m) {
                          m = base_sessoes(-150);
                          // 11 operations in the losing session is one below the minimum.
                          m.por_hora[15].n = 11;
                        },
                        NADA},
                       {"sessão que ganha com 11",
                        [](Metricas& m) {
                          m = base_sessoes(-150);
                          m.por_hora[8].n = 11;
                        },
                        NADA},
                       {"nenhuma sessão perde", perda(0), NADA},
                       {"uma sessão só",
                        [](Metricas& m) {
                          m = base_sessoes(-150);
                          // With the Americas hour gone, only Europe remains as a row.
                          m.por_hora.erase(15);
                        },
                        NADA},
                       {"resultado de uma sessão NaN", perda(NaN), NADA},
                       {"resultado do período NaN",
                        [](Metricas& m) {
                          m = base_sessoes(-150);
                          m.resultado = NaN;
                        },
                        NADA},
                   },
                   utc);
  // Without the server offset, hours cannot be placed in sessions, so the rule stays silent even
  // at u = 1.
  EXPECT_EQ(grau(regra_faixa_horario, base_sessoes(-150), SUJEITO_VOCE, fuso(0, 0, true, false)),
            NADA)
      << "sem o fuso do servidor não há sessões";
}

TEST(RegraFaixaHorario, EmpatesEscolhemAMelhorMaisTardeEAPiorMaisCedo) {
  const FusoConta utc = fuso(0, 0, false, true);
  Metricas m;
  m.n = 100;
  m.resultado = 300;
  m.por_hora[2] = {12, 300, 8};    // Ásia
  m.por_hora[8] = {12, 300, 8};    // Europa
  m.por_hora[15] = {12, -300, 2};  // Américas
  // Rows come in Asia, Europe, Americas order; Asia and Europe tie for best, and the later one,
  // Europe, is named.
  auto d = rodar(regra_faixa_horario, m, SUJEITO_VOCE, utc);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->texto.rfind("Separando por sessão do mercado: da Europa somou R$ 300,00", 0), 0u)
      << d->texto;

  // Now the tie is for worst, and the earlier row, Asia, is named; −300 against the total of 300
  // keeps u = 1.
  m.por_hora[2] = {12, -300, 2};
  m.por_hora[8] = {12, -300, 2};
  m.por_hora[15] = {12, 900, 8};
  d = rodar(regra_faixa_horario, m, SUJEITO_VOCE, utc);
  ASSERT_TRUE(d);
  EXPECT_NE(d->texto.find("; da Ásia perdeu R$ 300,00 em 12."), std::string::npos) << d->texto;
}

TEST(RegraFaixaHorario, TextoNasDuasVozes) {
  // Server at UTC+3, computer at UTC-3: server hour 11 is Europe, 18 the Americas.
  Metricas m;
  m.n = 100;
  // u = 600 / 634.5 ≈ 0.95, inside the middle band, hence ATRAPALHA.
  m.resultado = 634.5;
  m.por_hora[11] = {20, 1234.5, 12};
  m.por_hora[18] = {15, -600, 5};
  // The session text has no subject-dependent part, so both voices expect the same card.
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(
        regra_faixa_horario, m, *s,
        {ATRAPALHA, "O mesmo método rende diferente conforme a hora",
         "Separando por sessão do mercado: da Europa, das 04h às 10h no seu relógio, somou "
         "R$ 1.234,50 em 20 operações; das Américas, das 10h às 19h no seu relógio, perdeu "
         "R$ 600,00 em 15. É a mesma estratégia nos dois casos — muda a hora em que a ordem "
         "entra, e com ela a liquidez, o tamanho dos movimentos e quem está do outro lado.",
         "Antes de mudar o método, teste mudar só a janela: duas semanas sem operar a sessão das "
         "Américas. Se o resultado melhorar, você achou o ajuste mais barato possível."},
        fuso(360, 180));
  // Without the computer's offset the hours drop out of the sentence.
  auto d = rodar(regra_faixa_horario, m, SUJEITO_VOCE, fuso(0, 180, false, true));
  ASSERT_TRUE(d);
  // rfind from position 0 checks that the text starts with this prefix.
  EXPECT_EQ(d->texto.rfind("Separando por sessão do mercado: da Europa somou R$ 1.234,50 em 20 "
                           "operações; das Américas perdeu R$ 600,00 em 15. ",
                           0),
            0u)
      << d->texto;
}

Metricas base_corta(double duracao_perda) {
  Metricas m;
  m.n = 100;
  // 20 wins and 20 losses clear the 15 minimum. Winners last 10, so q is the loser duration
  // divided by 10.
  m.ganhos = 20;
  m.perdas = 20;
  // One operator keeps the single-operator wording.
  m.operadores = 1;
  m.duracao_media_ganho = 10;
  m.duracao_media_perda = duracao_perda;
  return m;
}

TEST(RegraCortaGanho, Faixas) {
  auto q = [](double perda, std::uint64_t n = 100, std::uint64_t operadores = 1) {
    return [=](Metricas& m) {
      m = base_corta(perda);
      m.n = n;
      m.operadores = operadores;
    };
  };
  // With several operators, q = 4 drops from the top grade to ATRAPALHA. With 59 operations it is
  // first held to ATRAPALHA and then stepped to DE_OLHO. q = 1.6 stays DE_OLHO because the step
  // never goes below it.
  verificar_faixas(regra_corta_ganho, Metricas{},
                   {
                       {"q = 3,2", q(32), PRIORIDADE},
                       {"q = 3,2, 59 operações", q(32, 59), ATRAPALHA},
                       {"q = 3,19", q(31.9), ATRAPALHA},
                       {"q = 2,3", q(23), ATRAPALHA},
                       {"q = 2,29", q(22.9), DE_OLHO},
                       {"q = 1,6", q(16), DE_OLHO},
                       {"q = 1,59", q(15.9), NADA},
                       {"14 ganhos",
                        [](Metricas& m) {
                          m = base_corta(32);
                          m.ganhos = 14;
                        },
                        NADA},
                       {"14 perdas",
                        [](Metricas& m) {
                          m = base_corta(32);
                          m.perdas = 14;
                        },
                        NADA},
                       {"ganhos sem duração",
                        [](Metricas& m) {
                          m = base_corta(32);
                          // A zero winner duration hits the positive-duration guard before any
                          // division.
                          m.duracao_media_ganho = 0;
                        },
                        NADA},
                       {"duração NaN", q(NaN), NADA},
                       {"vários operadores, q = 4", q(40, 100, 2), ATRAPALHA},
                       {"vários operadores, q = 4, 59 operações", q(40, 59, 2), DE_OLHO},
                       {"vários operadores, q = 2,3", q(23, 100, 2), DE_OLHO},
                       {"vários operadores, q = 1,6", q(16, 100, 2), DE_OLHO},
                   });
}

// A mean that is written as 1 minute reads singular; 0 and 2 do not.
TEST(RegraCortaGanho, UmMinutoNoSingular) {
  // Losers at 5 keep q at 3.3 or more in every row, so the card always fires. Winner means of 0.6
  // and 1.4 print as 1, 1.5 prints as 2 and 0.4 prints as 0.
  const std::pair<double, const char*> casos[] = {
      {0.6, "duram em média 1 minuto. As perdedoras, 5 —"},
      {1.4, "duram em média 1 minuto. As perdedoras, 5 —"},
      {1.5, "duram em média 2 minutos. As perdedoras, 5 —"},
      {0.4, "duram em média 0 minutos. As perdedoras, 5 —"},
  };
  for (const auto& [ganho, trecho] : casos) {
    Metricas m = base_corta(5);
    m.duracao_media_ganho = ganho;
    // An empty fuso is enough, since this rule never reads the offsets.
    const auto d = rodar(regra_corta_ganho, m, SUJEITO_VOCE, {});
    ASSERT_TRUE(d.has_value()) << ganho;
    EXPECT_NE(d->texto.find(trecho), std::string::npos) << d->texto;
  }
}

TEST(RegraCortaGanho, TextosPorVozEOperadores) {
  // q = 25 / 10 = 2.5, the middle band, hence ATRAPALHA.
  Metricas m = base_corta(25);
  verificar_texto(regra_corta_ganho, m, SUJEITO_VOCE,
                  {ATRAPALHA, "Você dá mais tempo para a perda do que para o ganho",
                   "As operações vencedoras duram em média 10 minutos. As perdedoras, 25 — 2,50 "
                   "vezes mais. Na prática você fecha o que está dando certo e espera o que está "
                   "dando errado.",
                   "Dê ao ganho pelo menos o mesmo tempo que você dá à perda. Um alvo definido "
                   "antes de entrar resolve isso sem exigir força de vontade."});
  verificar_texto(regra_corta_ganho, m, SUJEITO_ROBO,
                  {ATRAPALHA, "O robô dá mais tempo para a perda do que para o ganho",
                   "As operações vencedoras duram em média 10 minutos. As perdedoras, 25 — 2,50 "
                   "vezes mais. Na prática o robô fecha o que está dando certo e espera o que está "
                   "dando errado.",
                   "Veja o alvo e o stop configurados no robô: essa diferença de tempo costuma vir "
                   "de um alvo curto demais para um stop largo demais."});
  // A second operator steps the grade to DE_OLHO and gives both voices the same title, text and
  // action.
  m.operadores = 2;
  for (const Sujeito* s : {&SUJEITO_VOCE, &SUJEITO_ROBO})
    verificar_texto(regra_corta_ganho, m, *s,
                    {DE_OLHO, "As perdas ficam mais tempo abertas que os ganhos",
                     "As operações vencedoras duram em média 10 minutos. As perdedoras, 25 — 2,50 "
                     "vezes mais. ⚠ Esta conta tem mais de um operador, e ritmos diferentes se "
                     "misturam nessa média: confira no modo robô antes de concluir que é um "
                     "hábito.",
                     "Abra o modo robô e compare a duração de cada um separadamente. Se a "
                     "diferença aparecer dentro de um só operador, aí sim é hábito."});
}

// Tuesdays make 300 in 20 operations, Fridays lose `perda` in 15; the rest trade flat.
Metricas base_semana(double perda, std::size_t dia_ruim = 4) {
  Metricas m;
  m.n = 100;
  // The total is set directly; u = |perda| / 150.
  m.resultado = 150;
  // Each day starts with 13 operations and a result of 0. Flat days clear the minimum of 12 but
  // never become best or worst.
  for (auto& d : m.por_dia_semana) d = {13, 0, 6};
  m.por_dia_semana[1] = {20, 300, 12};
  m.por_dia_semana[dia_ruim] = {15, perda, 5};
  return m;
}

TEST(RegraDiaSemana, Faixas) {
  auto perda = [](double p) { return [=](Metricas& m) { m = base_semana(p); }; };
  auto com_n = [](double p, std::uint64_t n) {
    return [=](Metricas& m) {
      m = base_semana(p);
      m.n = n;
    };
  };
  // Unlike the session rule, u = 0.5 with 40 operations stays ATRAPALHA; 39 operations fails the
  // 40 minimum outright.
  verificar_faixas(regra_dia_semana, Metricas{},
                   {
                       {"u = 1", perda(-150), PRIORIDADE},
                       {"u = 1, 59 operações", com_n(-150, 59), ATRAPALHA},
                       {"u = 0,99", perda(-149), ATRAPALHA},
                       {"u = 0,5", perda(-75), ATRAPALHA},
                       {"u = 0,5, 40 operações", com_n(-75, 40), ATRAPALHA},
                       {"39 operações", com_n(-150, 39), NADA},
                       {"u = 0,49", perda(-74), DE_OLHO},
                       {"u logo acima de 0,27", perda(-40.6), DE_OLHO},
                       {"u = 0,27", perda(-40.5), NADA},
                       {"sexta com 11",
                        [](Metricas& m) {
                          m = base_semana(-150);
                          m.por_dia_semana[4].n = 11;
                        },
                        NADA},
                       {"terça com 11",
                        [](Metricas& m) {
                          m = base_semana(-150);
                          m.por_dia_semana[1].n = 11;
                        },
                        NADA},
                       {"nenhum dia perde", perda(0), NADA},
                       {"um dia NaN",
                        [](Metricas& m) {
                          m = base_semana(-150);
                          // Index 6, Sunday, holds the NaN; any non-finite day cancels the rule.
                          m.por_dia_semana[6].resultado = NaN;
                        },
                        NADA},
                   });
}

TEST(RegraDiaSemana, EmpatesFicamComODiaMaisCedo) {
  Metricas m = base_semana(-150);
  m.por_dia_semana[3] = {20, 300, 12};  // quinta empata com terça
  m.por_dia_semana[5] = {15, -150, 5};  // sábado empata com sexta
  // Thursday and Saturday only tie, so the strict comparisons keep Tuesday and Friday.
  auto d = rodar(regra_dia_semana, m);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->titulo, "Você rende nas terças; perde nas sextas");
}

TEST(RegraDiaSemana, TextoNasDuasVozes) {
  // Saturday, index 5, loses 150 against a total of 150, so u = 1 and the grade is PRIORIDADE.
  const Metricas m = base_semana(-150, 5);
  const std::string texto =
      "Somando o período: as terças deram R$ 300,00 em 20 operações; os sábados deram "
      "R$ \u2212150,00 em 15.";
  const std::string acao =
      "Vale olhar o que muda no seu sábado — rotina, horário, cansaço. Muitas vezes não é o "
      "mercado, é o dia.";
  verificar_texto(regra_dia_semana, m, SUJEITO_VOCE,
                  {PRIORIDADE, "Você rende nas terças; perde nos sábados", texto, acao});
  // Only the title carries the subject, so text and action are shared between the voices.
  verificar_texto(regra_dia_semana, m, SUJEITO_ROBO,
                  {PRIORIDADE, "O robô rende nas terças; perde nos sábados", texto, acao});
}

// Each weekday takes its own article wherever a sentence names it: the weekdays from Monday to
// Friday are feminine ("nas segundas"), Saturday and Sunday masculine ("nos domingos").
TEST(RegraDiaSemana, CadaDiaComSeuArtigo) {
  struct Caso {
    std::size_t melhor, pior;
    const char* titulo;
    const char* texto;
    const char* acao;  // how the action names the worst day
  };
  const Caso casos[] = {
      {6, 0, "Você rende nos domingos; perde nas segundas",
       "Somando o período: os domingos deram R$ 300,00 em 20 operações; as segundas deram "
       "R$ \u2212150,00 em 15.",
       "na sua segunda"},
      {0, 6, "Você rende nas segundas; perde nos domingos",
       "Somando o período: as segundas deram R$ 300,00 em 20 operações; os domingos deram "
       "R$ \u2212150,00 em 15.",
       "no seu domingo"},
      {5, 2, "Você rende nos sábados; perde nas quartas",
       "Somando o período: os sábados deram R$ 300,00 em 20 operações; as quartas deram "
       "R$ \u2212150,00 em 15.",
       "na sua quarta"},
      {3, 4, "Você rende nas quintas; perde nas sextas",
       "Somando o período: as quintas deram R$ 300,00 em 20 operações; as sextas deram "
       "R$ \u2212150,00 em 15.",
       "na sua sexta"},
      {4, 1, "Você rende nas sextas; perde nas terças",
       "Somando o período: as sextas deram R$ 300,00 em 20 operações; as terças deram "
       "R$ \u2212150,00 em 15.",
       "na sua terça"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.titulo);
    Metricas m;
    m.n = 100;
    m.resultado = 150;
    for (auto& d : m.por_dia_semana) d = {13, 0, 6};
    // Every other day stays flat, so the chosen pair are best and worst whatever their indices.
    m.por_dia_semana[c.melhor] = {20, 300, 12};
    m.por_dia_semana[c.pior] = {15, -150, 5};
    verificar_texto(regra_dia_semana, m, SUJEITO_VOCE,
                    {PRIORIDADE, c.titulo, c.texto,
                     std::string("Vale olhar o que muda ") + c.acao +
                         " — rotina, horário, cansaço. Muitas vezes não é o mercado, é o dia."});
  }
}

}  // namespace
}  // namespace vuro::teste
