/*
 * Builds small trading histories in memory and checks the milestone records `gerar_marcos` makes
 * from them: ids, weights, titles and full texts. `momento` turns a fixture day count into the
 * dotted date-time text the operations carry, and `op` builds one closed operation with a stop.
 * The adjusters `sem_stop`, `sem_dados`, `afastado` and `sem_risco` each change one copy of it.
 * `Historico` appends operations ten a day, and `marcos_de`, `do_tipo`, `ids_pesos` and `achar`
 * run the rules and pick out what a test compares. The tests cover run levels, titles, comparison
 * sentences, the two week-based kinds and independence from input order.
 */
#include "marcos/marco.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vuro {
namespace {

// Day 0 of the fixtures is Monday 2024-01-01.
std::string momento(int dia, int hora, int minuto) {
  // Civil date of a day count (1970-01-01 = 0), kept here so the fixtures do not lean on the
  // code under test.
  long long z = 19723LL + dia + 719468;
  // Whole 400-year eras of 146097 days, counted from 0000-03-01, where the 719468 shift moves a
  // 1970-based count; for a negative z the subtraction makes the division round down instead of
  // toward zero.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // Year within the era, 0 to 399: the three corrections take out the leap days so each year spans
  // 365 counts of doe, which runs 0 to 146096.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  // Day of a year that starts on 1 March, 0 to 365, so a leap day comes last and never shifts the
  // months before it.
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March, 0 to 11, read off the repeating 153-day pattern of five months.
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the next civil year. Worked: dia 0 gives z 739191, era 5, doe
  // 8706, yoe 23, doy 306, mp 10, d 1, m 1, y 2024, that is 2024-01-01.
  const long long y = yoe + era * 400 + (m <= 2);
  // Pads to two digits; values of 10 and up pass unchanged.
  const auto dois = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  // Yields e.g. "2024.01.01 08:05:00", the dotted form the code under test reads.
  return std::to_string(y) + "." + dois(m) + "." + dois(d) + " " + dois(hora) + ":" + dois(minuto) +
         ":00";
}

// Opened at hora:00, closed at hora:05, entered with a stop whose money risk is `risco`.
Operacao op(int dia, int hora, double liquido, double risco = 10) {
  // Every fixture opens and closes within the same five minutes, so its day and its place in close
  // order are plain from `dia` and `hora`.
  Operacao o;
  o.abertura = momento(dia, hora, 0);
  o.fechamento = momento(dia, hora, 5);
  o.symbol = "WINJ24";
  o.type = "buy";
  o.volume = 1;
  o.valor_ponto = 1;
  o.preco_ent = 100;
  // The stop sits `risco` points under the entry; the expected texts read the money risk as that
  // distance times volume times point value, as the 0.42-volume case below shows (10 × 0.42 =
  // 4,20).
  o.sl_inicial = 100 - risco;
  // Last stop equal to the first and status `Mantido`: the operation counts for every stop run.
  o.sl_ultimo = o.sl_inicial;
  // The expected amounts take `profit` as the net result as is, e.g. −7 reads "US$ 7,00".
  o.profit = liquido;
  o.tem_dados_stop = true;
  o.status_stop = StatusStop::Mantido;
  return o;
}

// Keeps `tem_dados_stop`, so it ends both stop runs and is counted among the window's operations
// without a stop.
Operacao sem_stop(Operacao o) {  // the agent saw it open with no stop
  o.sl_inicial.reset();
  o.sl_ultimo.reset();
  o.status_stop = StatusStop::Mantido;
  return o;
}
// With no stop data the stop-em-todas window skips it entirely, and its status is neither kept nor
// moved: it only breaks runs.
Operacao sem_dados(Operacao o) {  // the agent never saw it open
  o = sem_stop(std::move(o));
  o.tem_dados_stop = false;
  o.status_stop = StatusStop::Desconhecido;
  return o;
}
// Needs an operation that still has its initial stop, as `op` gives; only the `Afastado` status is
// what the stop-respeitado window counts.
Operacao afastado(Operacao o) {
  o.sl_ultimo = *o.sl_inicial - 5;
  o.status_stop = StatusStop::Afastado;
  return o;
}
// With no point value the operation has no money risk: a moved stop on it adds nothing to the
// cost, as the −50 case below shows.
Operacao sem_risco(Operacao o) {
  o.valor_ponto.reset();
  return o;
}

using Ajuste = std::function<Operacao(Operacao)>;
// Default adjuster, so `mais(n)` appends plain operations.
Operacao como_esta(Operacao o) {
  return o;
}

// Appends operations one after the other, ten a day from 08:00.
struct Historico {
  std::vector<Operacao> ops;
  // The index before each push fixes the slot: day i / 10 at hour 8 + i % 10, e.g. the 57th
  // operation (i = 56) falls on day 5 at 14:00. Returning *this lets calls chain.
  Historico& mais(int n, double liquido = 1, double risco = 10, const Ajuste& ajuste = como_esta) {
    for (int k = 0; k < n; ++k) {
      const int i = static_cast<int>(ops.size());
      ops.push_back(ajuste(op(i / 10, 8 + i % 10, liquido, risco)));
    }
    return *this;
  }
  // Keeps result 1 and risk 10 when only an adjuster is given.
  Historico& mais(int n, const Ajuste& ajuste) { return mais(n, 1, 10, ajuste); }
};

// The pointers point into `ops`, which must stay alive and unchanged during the call.
std::vector<Marco> marcos_de(const std::vector<Operacao>& ops) {
  std::vector<const Operacao*> refs;
  for (const Operacao& o : ops) refs.push_back(&o);
  return gerar_marcos(refs, "US$");
}

// Keeps ids that are the prefix, '-', then only digits, so a kind whose name merely starts with
// the prefix is not picked up.
std::vector<Marco> do_tipo(const std::vector<Marco>& marcos, const std::string& prefixo) {
  std::vector<Marco> saida;
  for (const Marco& m : marcos)
    if (m.id.rfind(prefixo + "-", 0) == 0 &&
        m.id.find_first_not_of("0123456789", prefixo.size() + 1) == std::string::npos)
      saida.push_back(m);
  return saida;
}

using IdsPesos = std::vector<std::pair<std::string, std::uint32_t>>;
// Pairs keep output order, so one EXPECT_EQ checks which levels came out, their weights and their
// order.
IdsPesos ids_pesos(const std::vector<Marco>& marcos) {
  IdsPesos saida;
  for (const Marco& m : marcos) saida.emplace_back(m.id, m.peso);
  return saida;
}

// First record with that id, or null so the caller can ASSERT before reading it.
const Marco* achar(const std::vector<Marco>& marcos, std::string_view id) {
  for (const Marco& m : marcos)
    if (m.id == id) return &m;
  return nullptr;
}

// An empty span returns before any sorting or rule runs.
TEST(Marcos, ListaVaziaNaoDaMarco) {
  EXPECT_TRUE(gerar_marcos({}, "US$").empty());
}

// Stop kinds have levels 10, 25, 50 and 100 and risco-constante 20, 50 and 100, each weight being
// the kind's base plus the level's index; below 20 known risks risco-constante is not tried at
// all.
TEST(Marcos, NiveisDasSequencias) {
  // Operations the agent never saw open break all three runs; behind them, r good ones.
  const IdsPesos ate_100 = {
      {"stop-em-todas-10", 10},   {"stop-em-todas-25", 11},    {"stop-em-todas-50", 12},
      {"stop-em-todas-100", 13},  {"stop-respeitado-10", 20},  {"stop-respeitado-25", 21},
      {"stop-respeitado-50", 22}, {"stop-respeitado-100", 23}, {"risco-constante-20", 20},
      {"risco-constante-50", 21}, {"risco-constante-100", 22}};
  const struct {
    int r;
    IdsPesos esperado;
  } casos[] = {
      {9, {}},
      {10, {{"stop-em-todas-10", 10}, {"stop-respeitado-10", 20}}},
      {19, {{"stop-em-todas-10", 10}, {"stop-respeitado-10", 20}}},
      {57,
       {{"stop-em-todas-10", 10},
        {"stop-em-todas-25", 11},
        {"stop-em-todas-50", 12},
        {"stop-respeitado-10", 20},
        {"stop-respeitado-25", 21},
        {"stop-respeitado-50", 22},
        {"risco-constante-20", 20},
        {"risco-constante-50", 21}}},
      {100, ate_100},
      {137, ate_100},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.r);
    Historico h;
    // The five unseen operations come first, so the newest run is exactly r long; 137 still stops
    // at the 100 level, the highest.
    h.mais(5, sem_dados).mais(caso.r);
    const auto marcos = marcos_de(h.ops);
    EXPECT_EQ(ids_pesos(marcos), caso.esperado);

    // Records of one kind share the text, which gives the actual length.
    for (const char* tipo : {"stop-em-todas", "stop-respeitado", "risco-constante"}) {
      const auto deste = do_tipo(marcos, tipo);
      for (const Marco& m : deste) {
        EXPECT_EQ(m.texto, deste.front().texto);
        EXPECT_EQ(m.acao, deste.front().acao);
        // The shared text gives the run's real length, 57 or 137, not the level's number.
        EXPECT_NE(m.texto.find("suas " + std::to_string(caso.r) + " últimas"), std::string::npos)
            << m.texto;
      }
    }
  }
}

// A 57-long run still titles each record by its own level, e.g. "50 operações…".
TEST(Marcos, TitulosNomeiamONivel) {
  Historico h;
  h.mais(57);
  const auto marcos = marcos_de(h.ops);
  const std::pair<const char*, const char*> titulos[] = {
      {"stop-em-todas-10", "10 operações seguidas com stop desde a entrada"},
      {"stop-em-todas-50", "50 operações seguidas com stop desde a entrada"},
      {"stop-respeitado-25", "25 operações seguidas sem afastar o stop"},
      {"risco-constante-50", "50 operações seguidas com o mesmo risco"},
  };
  for (const auto& [id, titulo] : titulos) {
    const Marco* m = achar(marcos, id);
    ASSERT_NE(m, nullptr) << id;
    EXPECT_EQ(m->titulo, titulo);
  }
}

TEST(Marcos, TextosDasSequenciasEComparacoes) {
  const std::string fim_stop =
      " Sem stop não existe risco medido — é a partir deste número que todo o resto da gestão "
      "passa a funcionar. E foi você que fez isso.";
  const std::string fim_risco =
      " Com o risco constante, o resultado passa a depender de QUANTAS operações dão certo, não "
      "de quais — e foi você que construiu isso.";
  // The median of these 20 is the value at place 10 of the ascending order, 10, so the band is 8
  // to 12.
  const auto riscos_em_faixa = [](Historico& h) {
    // 5 × 9, 10 × 10 and 5 × 11, interleaved: lo 9, hi 11, usual 10.
    for (int k = 0; k < 20; ++k) h.mais(1, 1, k % 4 == 0 ? 9 : k % 4 == 1 ? 11 : 10);
  };
  const struct {
    const char* nome;
    std::function<void(Historico&)> montar;
    const char* id;
    std::string texto;
  } casos[] = {
      {"toda a historia com stop", [](Historico& h) { h.mais(10); }, "stop-em-todas-10",
       "De 01/01/2024 a 01/01/2024, todas as suas 10 últimas operações entraram com o stop já "
       "colocado." +
           fim_stop},
      {"antes, sem stop e sem perda",
       [](Historico& h) {
         // Window of min(5, 30) = 5 operations: the two unseen ones are skipped, the three without
         // a stop (5, 0 and 2) count, and with no loss there is no money clause.
         h.mais(2, sem_dados).mais(1, 5, 10, sem_stop).mais(1, 0, 10, sem_stop);
         h.mais(1, 2, 10, sem_stop).mais(10);
       },
       "stop-em-todas-10",
       "De 01/01/2024 a 02/01/2024, todas as suas 10 últimas operações entraram com o stop já "
       "colocado. Nas 5 operações anteriores, 3 tinham entrado sem stop." +
           fim_stop},
      {"antes, sem stop e com perda; janela de 30",
       [](Historico& h) {
         // The run starts at index 38, so the window is indices 8 to 37: 27 unseen plus 3 without
         // a stop, whose losses add to 12,5 + 1000; the +50 adds 0 and the −999 at index 0 lies
         // outside.
         h.mais(1, -999, 10, sem_stop).mais(34, sem_dados);  // the first falls outside the window
         h.mais(1, -12.5, 10, sem_stop).mais(1, -1000, 10, sem_stop).mais(1, 50, 10, sem_stop);
         h.mais(10);
       },
       "stop-em-todas-10",
       "De 04/01/2024 a 05/01/2024, todas as suas 10 últimas operações entraram com o stop já "
       "colocado. Nas 30 operações anteriores, 3 tinham entrado sem stop — e juntas deixaram US$ "
       "1.012,50 de prejuízo sem limite combinado." +
           fim_stop},
      // One operation before the run, and one of them: the sentence is in the singular.
      {"uma anterior, sem stop e com perda",
       [](Historico& h) { h.mais(1, -7, 10, sem_stop).mais(10); },
       "stop-em-todas-10",
       "De 01/01/2024 a 02/01/2024, todas as suas 10 últimas operações entraram com o stop já "
       "colocado. Na 1 operação anterior, 1 tinha entrado sem stop — e deixou US$ 7,00 de "
       "prejuízo sem limite combinado." +
           fim_stop},
      {"uma sem stop entre varias", [](Historico& h) { h.mais(2).mais(1, 3, 10, sem_stop).mais(10); },
       "stop-em-todas-10",
       "De 01/01/2024 a 02/01/2024, todas as suas 10 últimas operações entraram com o stop já "
       "colocado. Nas 3 operações anteriores, 1 tinha entrado sem stop." +
           fim_stop},
      {"data ilegivel vem primeiro",
       [](Historico& h) {
         // The tenth operation gets no readable time; the text expects it first in the order, with
         // its date printed as zeros, while the run's last date comes from the ninth.
         h.mais(10);
         h.ops.back().abertura = "";
         h.ops.back().fechamento = "ontem";
       },
       "stop-em-todas-10",
       "De 00/00/0000 a 01/01/2024, todas as suas 10 últimas operações entraram com o stop já "
       "colocado." +
           fim_stop},
      {"stop respeitado em toda a historia", [](Historico& h) { h.mais(10); }, "stop-respeitado-10",
       "De 01/01/2024 a 01/01/2024, em todas as suas 10 últimas operações a perda parou onde "
       "você combinou na entrada — nenhum stop foi afastado 20% ou mais. E foi você que fez "
       "isso."},
      {"afastados que perderam dentro do risco",
       [](Historico& h) {
         // The −8 loss stays within its risk of 10 and the −50 one has no risk, so two moved stops
         // are counted but the cost is 0 and the money clause is left out.
         h.mais(1, -8, 10, afastado).mais(1, -50, 10, [](Operacao o) {
           return sem_risco(afastado(std::move(o)));
         });
         h.mais(10);
       },
       "stop-respeitado-10",
       "De 01/01/2024 a 02/01/2024, em todas as suas 10 últimas operações a perda parou onde "
       "você combinou na entrada — nenhum stop foi afastado 20% ou mais. Nas 2 operações "
       "anteriores, 2 tiveram o stop afastado. E foi você que fez isso."},
      {"afastados que passaram do risco",
       [](Historico& h) {
         // Window of four: the first is not moved; the moved ones cost 25 − 10 = 15, 10,5 − 10 =
         // 0,5 and 0, which sums to 15,50.
         h.mais(1).mais(1, -25, 10, afastado).mais(1, -10.5, 10, afastado);
         h.mais(1, -8, 10, afastado).mais(10);  // within its risk: adds nothing
       },
       "stop-respeitado-10",
       "De 01/01/2024 a 02/01/2024, em todas as suas 10 últimas operações a perda parou onde "
       "você combinou na entrada — nenhum stop foi afastado 20% ou mais. Nas 4 operações "
       "anteriores, 3 tiveram o stop afastado e custaram juntas US$ 15,50 além do combinado na "
       "entrada. Nesta sequência, esse custo foi zero. E foi você que fez isso."},
      {"um afastado que passou do risco",
       [](Historico& h) { h.mais(1, -25, 10, afastado).mais(10); },
       "stop-respeitado-10",
       "De 01/01/2024 a 02/01/2024, em todas as suas 10 últimas operações a perda parou onde "
       "você combinou na entrada — nenhum stop foi afastado 20% ou mais. Na 1 operação "
       "anterior, 1 teve o stop afastado e custou US$ 15,00 além do combinado na entrada. Nesta "
       "sequência, esse custo foi zero. E foi você que fez isso."},
      {"um risco maior antes",
       [&](Historico& h) {
         // 21 risks: the upper middle is still 10; the 50 ends the run, and as 50 exceeds the
         // run's highest, 11, the sentence is added.
         h.mais(1, 1, 50);
         riscos_em_faixa(h);
       },
       "risco-constante-20",
       "As suas 20 últimas operações arriscaram entre US$ 9,00 e US$ 11,00 até o stop — sempre a "
       "menos de 20% do seu valor habitual, US$ 10,00. Antes disso, 1 da 1 operação anterior "
       "tinha saído dessa faixa, e a maior chegou a arriscar US$ 50,00." +
           fim_risco},
      {"riscos maiores antes",
       [&](Historico& h) {
         // 25 risks: place 12 of the ascending order is a 10; all five earlier risks are outside 8
         // to 12 and the largest is 50.
         for (double r : {30, 50, 40, 30, 20}) h.mais(1, 1, r);
         riscos_em_faixa(h);
       },
       "risco-constante-20",
       "As suas 20 últimas operações arriscaram entre US$ 9,00 e US$ 11,00 até o stop — sempre a "
       "menos de 20% do seu valor habitual, US$ 10,00. Antes disso, 5 das 5 operações anteriores "
       "tinham saído dessa faixa, e a maior chegou a arriscar US$ 50,00." +
           fim_risco},
      {"riscos fora da faixa, mas menores",
       [&](Historico& h) {
         // All five earlier risks are outside the band, but the largest, 7, is not above 11, so no
         // comparison sentence is written.
         for (double r : {5, 6, 5, 7, 5}) h.mais(1, 1, r);
         riscos_em_faixa(h);
       },
       "risco-constante-20",
       "As suas 20 últimas operações arriscaram entre US$ 9,00 e US$ 11,00 até o stop — sempre a "
       "menos de 20% do seu valor habitual, US$ 10,00." +
           fim_risco},
      {"com 20 riscos o habitual e o 11o menor",
       [](Historico& h) {
         // Ten 90s then ten 110s in order: place 10 is 110, the band is ±22, and 90 differs by 20,
         // so every risk stays in.
         for (int k = 0; k < 20; ++k) h.mais(1, 1, k % 2 ? 90 : 110);
       },
       "risco-constante-20",
       "As suas 20 últimas operações arriscaram entre US$ 90,00 e US$ 110,00 até o stop — sempre "
       "a menos de 20% do seu valor habitual, US$ 110,00." +
           fim_risco},
      {"exatamente 20% acima do habitual ainda conta",
       [](Historico& h) {
         // 4.2 - 3.5 comes out a hair above 0.2 × 3.5 in binary.
         for (int k = 0; k < 20; ++k)
           h.mais(1, 1, 10, [k](Operacao o) {
             // Odd k below 18 gives 9 risks of 4,20 and the other 11 give 3,50, so the usual one
             // is 3,50; the 1e-9 slack in the rule keeps 4,20 inside.
             o.volume = k % 2 && k < 18 ? 0.42 : 0.35;  // 9 × 4.2, 11 × 3.5
             return o;
           });
       },
       "risco-constante-20",
       "As suas 20 últimas operações arriscaram entre US$ 3,50 e US$ 4,20 até o stop — sempre a "
       "menos de 20% do seu valor habitual, US$ 3,50." +
           fim_risco},
  };
  // Each case checks only the one record it names; other kinds may come out as well.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Historico h;
    caso.montar(h);
    const auto marcos = marcos_de(h.ops);
    const Marco* m = achar(marcos, caso.id);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->texto, caso.texto);
  }
}

TEST(Marcos, QuemNuncaUsaStopNaoGanhaStopRespeitado) {
  Historico nunca;
  // No operation has an initial stop, so no risk is known, no stop run starts, and losses never
  // come two in a row.
  for (int k = 0; k < 120; ++k) nunca.mais(1, k % 3 ? 15 : -10, 10, sem_stop);
  EXPECT_TRUE(marcos_de(nunca.ops).empty());

  // Operations without a stop end the run like a moved stop does.
  Historico depois;
  // The 40 without a stop are not moved stops, so the window of 30 before the run of 15 adds no
  // sentence; the run covers days 4 to 5.
  depois.mais(40, sem_stop).mais(15);
  const auto marcos = do_tipo(marcos_de(depois.ops), "stop-respeitado");
  ASSERT_EQ(ids_pesos(marcos), (IdsPesos{{"stop-respeitado-10", 20}}));
  EXPECT_EQ(marcos[0].texto,
            "De 05/01/2024 a 06/01/2024, em todas as suas 15 últimas operações a perda parou onde "
            "você combinou na entrada — nenhum stop foi afastado 20% ou mais. E foi você que fez "
            "isso.");
}

// Weekly trades of +10 from day 0 to day 63 at 15:00, and two losses followed by an entry on
// the given days (09:00 and 10:00 lose, 11:00 enters).
std::vector<Operacao> historico_mao(std::vector<int> dias_de_reentrada,
                                    const std::function<void(std::vector<Operacao>&)>& mexer = {}) {
  std::vector<Operacao> ops;
  // Ten weekly wins span days 0 to 63, so the newest close, day 63 at 15:05, anchors every week
  // window.
  for (int d = 0; d <= 63; d += 7) ops.push_back(op(d, 15, 10));
  for (int d : dias_de_reentrada) {
    ops.push_back(op(d, 9, -10));
    ops.push_back(op(d, 10, -10));
    ops.push_back(op(d, 11, 5));
  }
  if (mexer) mexer(ops);
  return ops;  // out of order on purpose: the rules sort their own copy
}

TEST(Marcos, MaoFirme) {
  // Four weeks back from day 63 reaches day 35 and holds the entries of days 50 and 55; eight
  // weeks reaches day 7 and adds day 20.
  const auto marcos = do_tipo(marcos_de(historico_mao({20, 50, 55})), "mao-firme");
  // Nine weeks of history: the 12-week level is out of reach.
  ASSERT_EQ(ids_pesos(marcos), (IdsPesos{{"mao-firme-4", 30}, {"mao-firme-8", 31}}));
  const std::string resto =
      " vezes você abriu uma operação logo depois de duas ou mais perdas seguidas — e em nenhuma "
      "delas o valor arriscado até o stop subiu. É exatamente o momento em que a maioria aumenta "
      "a mão para recuperar, e é assim que um dia ruim vira uma semana ruim. Você não fez isso.";
  EXPECT_EQ(marcos[0].texto, "Nas últimas 4 semanas, 2" + resto);
  EXPECT_EQ(marcos[1].texto, "Nas últimas 8 semanas, 3" + resto);
  EXPECT_EQ(marcos[0].titulo, "4 semanas sem aumentar a mão depois de perder");

  const auto ultima_entrada = [](std::vector<Operacao>& ops) -> Operacao& { return ops.back(); };
  const struct {
    const char* nome;
    std::vector<Operacao> ops;
  } sem_marco[] = {
      {"risco subiu 20%", historico_mao({20, 50, 55},
                                        [&](auto& ops) {
                                          // The day-55 entry lies in both windows, so a rise there
                                          // voids both levels.
                                          ultima_entrada(ops).sl_inicial = 88;  // 10 -> 12
                                        })},
      {"resultado zero quebra a sequencia de perdas",
       historico_mao({20, 50, 55}, [](auto& ops) { ops[ops.size() - 2].profit = 0; })},
      {"aberta antes de a anterior fechar",
       historico_mao({20, 50, 55},
                     [&](auto& ops) { ultima_entrada(ops).abertura = momento(55, 10, 3); })},
      // The 8-week level would hold, but the 4-week one fails first.
      {"4 semanas falham", historico_mao({20, 25, 30})},
  };
  // A zero result resets the count of losses in a row; opening at 10:03, before the 10:05 close,
  // is no entry; days 20, 25 and 30 leave the last four weeks empty.
  for (const auto& caso : sem_marco) {
    SCOPED_TRACE(caso.nome);
    EXPECT_TRUE(do_tipo(marcos_de(caso.ops), "mao-firme").empty());
  }

  // The history must reach back the whole 4 weeks, to the minute.
  const auto quatro_semanas = [](int hora_da_primeira) {
    std::vector<Operacao> ops = {op(0, hora_da_primeira, 10)};
    for (int d : {20, 25}) {
      ops.push_back(op(d, 9, -10));
      ops.push_back(op(d, 10, -10));
      ops.push_back(op(d, 11, 5));
    }
    // This close, day 28 at 10:05, is the newest, so four weeks back is day 0 at 10:05.
    ops.push_back(op(28, 10, 10));
    return do_tipo(marcos_de(ops), "mao-firme");
  };
  // Opened at 10:00, the first closes at 10:05, exactly the window's start, which is enough.
  EXPECT_EQ(ids_pesos(quatro_semanas(10)), (IdsPesos{{"mao-firme-4", 30}}));
  // Closing at 11:05, the history starts five minutes too late and no level is met.
  EXPECT_TRUE(quatro_semanas(11).empty());
}

TEST(Marcos, DiaSobControleTexto) {
  // Losing days −100, −10, −10, −20, −10 and −20: the middle is −10, so the limit is −20 and only
  // the −100 day passes it.
  std::vector<Operacao> ops = {op(0, 10, 5), op(10, 10, -100), op(20, 10, -10)};
  const std::pair<int, double> janela[] = {{35, -10}, {38, 20}, {41, -20}, {44, 5},
                                           {47, -10}, {50, 30}, {56, 8},   {60, 4}};
  for (const auto& [dia, total] : janela) ops.push_back(op(dia, 10, total));
  // Sums to −20 like day 41; the worst stays day 41 (11/02/2024) because only a strictly lower
  // total replaces it.
  ops.push_back(op(53, 9, -25));  // a day of two operations, as low as day 41
  ops.push_back(op(53, 14, 5));

  // Four weeks from day 60 cover days 33 on: 9 days, 4 of them losing; eight weeks reach back to
  // the −100 day and fail.
  const auto marcos = do_tipo(marcos_de(ops), "dia-sob-controle");
  // The 8-week window holds the day that lost 100.
  ASSERT_EQ(ids_pesos(marcos), (IdsPesos{{"dia-sob-controle-4", 30}}));
  EXPECT_EQ(marcos[0].titulo, "4 semanas sem nenhum dia fora de controle");
  EXPECT_EQ(marcos[0].texto,
            "Nas últimas 4 semanas, em 9 dias de operação, nenhum dia perdeu mais que o dobro da "
            "sua perda diária comum (US$ 10,00). O pior foi US$ 20,00 em 11/02/2024. Nas 4 "
            "semanas anteriores, 1 dia passou desse limite, somando US$ 100,00. É o dia que "
            "foge do controle que transforma uma sequência ruim em estrago — e você parou antes "
            "dele.");
}

TEST(Marcos, DiaSobControleNiveis) {
  // Eight weeks back from day 70: twelve days in the older four weeks, then the given recent
  // days, losing 10 on every other day.
  const auto oito_semanas = [](std::vector<int> recentes) {
    // Days 14 and 16 to 38 give the older four weeks twelve days; the last day, 70, puts the
    // 8-week start on day 14.
    std::vector<int> dias = {14};
    for (int d = 16; d <= 38; d += 2) dias.push_back(d);
    dias.insert(dias.end(), recentes.begin(), recentes.end());
    std::vector<std::pair<int, double>> totais;
    // Results alternate by position in the list, so losses are not tied to particular days.
    for (std::size_t k = 0; k < dias.size(); ++k) totais.emplace_back(dias[k], k % 2 ? -10 : 10);
    return totais;
  };
  // Four weeks from day 3 losing 10 on three days and 35 on one, after the given days.
  const auto dia_de_35 = [](std::vector<std::pair<int, double>> totais) {
    // Losing days −10, −10, −35, −10: the middle is −10 and the −35 day breaks the limit of −20.
    const std::pair<int, double> semanas[] = {{3, -10}, {7, 5},    {10, -10}, {13, 5}, {16, -35},
                                              {19, 5},  {22, -10}, {25, 5},   {28, 5}, {31, 5}};
    totais.insert(totais.end(), std::begin(semanas), std::end(semanas));
    return totais;
  };
  const struct {
    const char* nome;
    std::vector<std::pair<int, double>> totais;
    IdsPesos esperado;
  } casos[] = {
      {"8 dias nas ultimas 4 semanas",
       oito_semanas({44, 47, 50, 53, 56, 59, 62, 70}),
       {{"dia-sob-controle-4", 30}, {"dia-sob-controle-8", 31}}},
      // The 8-week level would hold, but the 4-week one fails first.
      {"7 dias nas ultimas 4 semanas", oito_semanas({47, 50, 53, 56, 59, 62, 70}), {}},
      {"so 2 dias negativos nas ultimas 4 semanas",
       {{0, -5}, {4, -5}, {7, 5}, {10, -5}, {13, 5}, {16, 5}, {19, 5}, {22, 5}, {25, 5}, {28, 5}},
       {}},
      // Losing days -10, -20, -10: usual -10, and -20 sits on the limit without passing it.
      // The history reaches back exactly 4 weeks.
      {"perdeu exatamente o dobro",
       {{0, 5}, {4, -10}, {7, 5}, {10, -20}, {13, 5}, {16, -10}, {19, 5}, {22, 5}, {28, 5}},
       {{"dia-sob-controle-4", 30}}},
      // Four days whose trades cancel out (0,30 − 0,10 − 0,20 adds up to −3e-17) lose nothing:
      // they neither make the usual losing day nor put the real ones out of control.
      {"dias que zeram",
       {{0, 5}, {1, 0.3}, {1, -0.1}, {1, -0.2}, {2, 0.3}, {2, -0.1}, {2, -0.2}, {3, 0.3},
        {3, -0.1}, {3, -0.2}, {4, -10}, {5, 0.3}, {5, -0.1}, {5, -0.2}, {7, 5}, {10, -20},
        {13, 5}, {16, -10}, {19, 5}, {22, 5}, {28, 5}},
       {{"dia-sob-controle-4", 30}}},
      {"historia de 4 semanas menos um dia",
       {{1, 5}, {4, -10}, {7, 5}, {10, -20}, {13, 5}, {16, -10}, {19, 5}, {22, 5}, {28, 5}},
       {}},
      // The usual losing day is -10: a day of -35 in the window is out of control, and a day
      // that lost 1000 long before does not make the limit wider.
      {"um dia fora de controle", dia_de_35({}), {}},
      {"o mesmo depois de um estouro", dia_de_35({{0, -1000}}), {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::vector<Operacao> ops;
    // One operation per pair at 10:00, so pairs that share a day add into one daily total.
    for (const auto& [dia, total] : caso.totais) ops.push_back(op(dia, 10, total));
    EXPECT_EQ(ids_pesos(do_tipo(marcos_de(ops), "dia-sob-controle")), caso.esperado);
  }
}

TEST(Marcos, TodosOsTiposNaOrdemDeSaidaEmQualquerOrdemDeEntrada) {
  // Thirteen weeks, three trades a day with the same risk; every fifth day two losses and a
  // re-entry that keeps the risk.
  std::vector<Operacao> ops;
  // 91 days of three trades, all with risk 10: 273 operations make every run reach 100, and days 0
  // to 90 cover twelve weeks.
  for (int d = 0; d <= 90; ++d) {
    const bool ruim = d % 5 == 0;
    ops.push_back(op(d, 9, ruim ? -10 : 5));
    ops.push_back(op(d, 10, ruim ? -10 : 5));
    ops.push_back(op(d, 11, 5));
  }
  const auto marcos = marcos_de(ops);
  EXPECT_EQ(ids_pesos(marcos), (IdsPesos{{"stop-em-todas-10", 10},
                                         {"stop-em-todas-25", 11},
                                         {"stop-em-todas-50", 12},
                                         {"stop-em-todas-100", 13},
                                         {"stop-respeitado-10", 20},
                                         {"stop-respeitado-25", 21},
                                         {"stop-respeitado-50", 22},
                                         {"stop-respeitado-100", 23},
                                         {"risco-constante-20", 20},
                                         {"risco-constante-50", 21},
                                         {"risco-constante-100", 22},
                                         {"mao-firme-4", 30},
                                         {"mao-firme-8", 31},
                                         {"mao-firme-12", 32},
                                         {"dia-sob-controle-4", 30},
                                         {"dia-sob-controle-8", 31},
                                         {"dia-sob-controle-12", 32}}));

  std::vector<const Operacao*> refs;
  for (const Operacao& o : ops) refs.push_back(&o);
  // A fixed seed makes the shuffle the same on every run; the rules must sort their own copy and
  // give the same records.
  std::shuffle(refs.begin(), refs.end(), std::mt19937(7));
  const auto baralhados = gerar_marcos(refs, "US$");
  ASSERT_EQ(baralhados.size(), marcos.size());
  for (std::size_t i = 0; i < marcos.size(); ++i) {
    EXPECT_EQ(baralhados[i].id, marcos[i].id);
    EXPECT_EQ(baralhados[i].titulo, marcos[i].titulo);
    EXPECT_EQ(baralhados[i].texto, marcos[i].texto);
    EXPECT_EQ(baralhados[i].acao, marcos[i].acao);
  }
}

}  // namespace
}  // namespace vuro
