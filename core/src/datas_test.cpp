/*
 * Tests the date helpers against fixed cases: reading "YYYY.MM.DD HH:MM[:SS]" texts, day and week
 * numbers, the moment and day text of an operation, the calendar's bounds, the numeric order of
 * day texts, Brazilian formatting, and moving a moment by minutes. Most tests are tables of cases
 * run in a loop, each failure streaming its input so the case is named. The last test also reads
 * two record lines through `ler_linhas_de_posicoes` with a shift of -300 minutes.
 */
#include "datas.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vuro {
namespace {

// Fields in aggregate order: year, month, day, hour, minute, second; the time defaults to 0, so a
// date alone gives midnight.
DataHora dh(std::int32_t a, std::uint32_t m, std::uint32_t d, std::uint32_t h = 0,
            std::uint32_t mi = 0, std::uint32_t s = 0) {
  return DataHora{a, m, d, h, mi, s};
}

// The cases show the reader trims outer blanks (non-ASCII ones too), takes '.' or '-' between date
// fields and any number of digits per field, ignores extra trailing fields, does not range-check
// values, and refuses only texts it cannot split or numbers too large for the field types.
TEST(LerDataHora, FormasAceitasERecusadas) {
  struct Caso {
    const char* texto;
    std::optional<DataHora> esperado;
  };
  const Caso casos[] = {
      {"2024.03.15 10:20:30", dh(2024, 3, 15, 10, 20, 30)},
      {"2024-03-15 10:20:30", dh(2024, 3, 15, 10, 20, 30)},
      {"  2024.03.15 10:20:30 \t", dh(2024, 3, 15, 10, 20, 30)},
      {"\u00a02024.3.5 1:2\u3000", dh(2024, 3, 5, 1, 2, 0)},
      {"2024.03.15 10:20", dh(2024, 3, 15, 10, 20, 0)},
      {"2024.03.15 10:20:30.5", dh(2024, 3, 15, 10, 20, 0)},  // fractional second reads as 0
      {"2024.03.15 10:20:xx", dh(2024, 3, 15, 10, 20, 0)},
      {"2024.03.15.99 10:20:30:99", dh(2024, 3, 15, 10, 20, 30)},
      {"2024-13-40 25:61:99", dh(2024, 13, 40, 25, 61, 99)},  // not validated
      {"+2024.03.15 10:20", dh(2024, 3, 15, 10, 20, 0)},
      {"2024.+3.15 +1:20", dh(2024, 3, 15, 1, 20, 0)},
      {"-5.01.01 00:00", std::nullopt},  // '-' also splits the date, so the year is empty
      {"2147483647.4294967295.4294967295 4294967295:4294967295:4294967295",
       dh(INT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX)},
      {"2147483648.01.01 00:00", std::nullopt},
      {"2024.4294967296.01 00:00", std::nullopt},
      {"2024.-3.15 10:20", std::nullopt},
      {"2024.03.15T10:20:30", std::nullopt},
      {"2024.03.15  10:20:30", std::nullopt},  // two blanks: hour unreadable
      {"2024.03.15 10", std::nullopt},
      {"2024.03 10:20", std::nullopt},
      {"2024.03.15 :20", std::nullopt},
      {"2024..15 10:20", std::nullopt},
      {"", std::nullopt},
      {"2024.03.15", std::nullopt},
      {"ano.03.15 10:20", std::nullopt},
  };
  // Each case compares the whole optional, so both absence and every field are checked.
  for (const auto& c : casos) EXPECT_EQ(ler_data_hora(c.texto), c.esperado) << c.texto;
}

// Worked trace for 1970-03-01: y=1970, era=4, yoe=370, mp=0, doy=0, doe=370*365+92-3=135139, and
// 4*146097+135139-719468 = 59, which is 31 days of January plus 28 of February.
TEST(DiasDesde1970, ExemplosEBordas) {
  EXPECT_EQ(dias_desde_1970(dh(1970, 1, 1)), 0);
  EXPECT_EQ(dias_desde_1970(dh(1970, 3, 1)), 59);
  EXPECT_EQ(dias_desde_1970(dh(2000, 3, 1)), 11017);
  EXPECT_EQ(dias_desde_1970(dh(1969, 12, 31)), -1);
  EXPECT_EQ(dias_desde_1970(dh(2024, 2, 29)), 19782);
  EXPECT_EQ(dias_desde_1970(dh(0, 3, 1)), -719468);
  EXPECT_EQ(dias_desde_1970(dh(-400, 3, 1)), -719468 - 146097);
  // month 0 counts as December of the year before; months past 12 wrap
  EXPECT_EQ(dias_desde_1970(dh(2024, 0, 1)), dias_desde_1970(dh(2023, 12, 1)));
  // Month 14 gives mp=(14+9)%12=11 with the year unchanged, the same offset as February of the
  // next year.
  EXPECT_EQ(dias_desde_1970(dh(2024, 14, 1)), dias_desde_1970(dh(2025, 2, 1)));
  // unvalidated extremes stay in range and do not overflow
  const std::int64_t alto = dias_desde_1970(dh(INT32_MAX, UINT32_MAX, UINT32_MAX));
  // Month 0 and day 0 of the lowest year must still give a finite negative number.
  const std::int64_t baixo = dias_desde_1970(dh(INT32_MIN, 0, 0));
  EXPECT_GT(alto, 0);
  EXPECT_LT(baixo, 0);
}

// Day 0 is a Thursday (3), so day 4 is the first Monday and begins week 1; days -3..3 share week 0
// and day -4 begins week -1.
TEST(SemanaEDiaDaSemana, SegundaPrimeiro) {
  EXPECT_EQ(dia_da_semana(0), 3);   // Thursday
  EXPECT_EQ(dia_da_semana(-1), 2);  // Wednesday
  EXPECT_EQ(dia_da_semana(4), 0);   // Monday 1970-01-05
  EXPECT_EQ(dia_da_semana(-4), 6);
  EXPECT_EQ(semana_desde_1970(-1), 0);
  EXPECT_EQ(semana_desde_1970(-3), 0);
  EXPECT_EQ(semana_desde_1970(-4), -1);
  EXPECT_EQ(semana_desde_1970(3), 0);
  EXPECT_EQ(semana_desde_1970(4), 1);
  EXPECT_EQ(semana_desde_1970(10), 1);
  EXPECT_EQ(semana_desde_1970(11), 2);
  // At the ends of int64 the weekday must stay in 0..6 and the week call must still return.
  for (std::int64_t d : {INT64_MAX, INT64_MIN, INT64_MAX - 2, INT64_MIN + 1}) {
    const int w = dia_da_semana(d);
    EXPECT_GE(w, 0);
    EXPECT_LE(w, 6);
    (void)semana_desde_1970(d);
  }
  EXPECT_EQ(semana_desde_1970(INT64_MAX), INT64_MAX / 7);  // INT64_MAX is a multiple of 7
  // INT64_MAX-3 is a Monday, beginning the last week, and INT64_MAX-4 the Sunday before it; this
  // tests the week boundary where adding the three-day offset to the day no longer fits in int64.
  EXPECT_EQ(semana_desde_1970(INT64_MAX - 3), INT64_MAX / 7);
  EXPECT_EQ(semana_desde_1970(INT64_MAX - 4), INT64_MAX / 7 - 1);
  // 2024-03-15 is day 19797, and 19797 % 7 = 1, so it is one day after a Thursday.
  EXPECT_EQ(dia_da_semana(dias_desde_1970(dh(2024, 3, 15))), 4);  // a Friday
}

// The closing moment is preferred when it reads; when it is empty the opening is used; when
// neither reads the day text is "0000-00-00" and the moment is a zero DataHora.
TEST(DiaDaOperacao, EscolhaDoMomentoETexto) {
  Operacao op;
  op.abertura = "2024.03.14 23:59:00";
  op.fechamento = "2024.03.15 00:01:00";
  EXPECT_EQ(dia_da_operacao(op), "2024-03-15");
  op.fechamento = "";
  EXPECT_EQ(dia_da_operacao(op), "2024-03-14");
  EXPECT_EQ(data_hora_da_operacao(op), dh(2024, 3, 14, 23, 59, 0));
  op.abertura = "lixo";
  EXPECT_EQ(dia_da_operacao(op), "0000-00-00");
  EXPECT_EQ(data_hora_da_operacao(op), DataHora{});
  // The fallback text sorts by bytes before the first day of the calendar.
  EXPECT_LT(std::string("0000-00-00"), std::string("0001-01-01"));
  // The year is padded to four characters with the minus sign counted ("-005"); wider fields are
  // written in full.
  EXPECT_EQ(texto_do_dia(dh(-5, 1, 2)), "-005-01-02");
  EXPECT_EQ(texto_do_dia(dh(12345, 123, 7)), "12345-123-07");
  EXPECT_EQ(texto_do_dia(dh(7, 3, 4)), "0007-03-04");
  EXPECT_EQ(texto_do_dia(dh(INT32_MIN, 0, 0)), "-2147483648-00-00");
}

// The bounds equal what `dias_desde_1970` computes. `dia_do_texto` refuses year 0, years past
// 9999, February 29 of a common year, April 31 and month 13. 19797 is 19782 (2024-02-29) plus 15.
TEST(DiaDoCalendario, AnosDeUmA9999) {
  EXPECT_EQ(PRIMEIRO_DIA, dias_desde_1970(dh(1, 1, 1)));
  EXPECT_EQ(ULTIMO_DIA, dias_desde_1970(dh(9999, 12, 31)));
  struct Caso {
    const char* dia;
    std::optional<std::int64_t> numero;
  };
  const Caso casos[] = {
      {"2024-03-15", 19797},        {"2024.03.15", 19797},         {"0001-01-01", PRIMEIRO_DIA},
      {"9999-12-31", ULTIMO_DIA},   {"10000-01-01", std::nullopt}, {"12024-03-13", std::nullopt},
      {"0000-06-15", std::nullopt}, {"2025-02-29", std::nullopt},  {"2025-04-31", std::nullopt},
      {"2024-13-01", std::nullopt}, {"0000-00-00", std::nullopt},  {"lixo", std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(dia_do_texto(c.dia), c.numero) << c.dia;
  // Clamping to the bounds; a day inside them is unchanged.
  EXPECT_EQ(dentro_do_calendario(INT64_MIN), PRIMEIRO_DIA);
  EXPECT_EQ(dentro_do_calendario(ULTIMO_DIA + 1), ULTIMO_DIA);
  EXPECT_EQ(dentro_do_calendario(0), 0);
}

// Days and months as numbers: a year of five digits comes after 9999, a negative one before
// year 0, whatever their bytes say.
TEST(DiaAntes, OrdemDosNumeros) {
  // A strict total order: texts that do not read come first, then negative years, "0000-00-00", a
  // month before its own days, "2024-3-02" placed by number between the 1st and the 15th, months
  // 13 and 100 after December, and five-digit years after 9999.
  const std::vector<std::string> em_ordem = {
      "",
      "lixo",
      "-2061-03-01",
      "-005-01-02",
      "0000-00-00",
      "0001-01-01",
      "2024-03",
      "2024-03-01",
      "2024-3-02",
      "2024-03-15",
      "2024-12-31",
      "2024-13-05",
      "2024-100-01",
      "2025-01-01",
      "9999-12-31",
      "10000-01-01",
      "12024-03",
      "12024-03-13",
  };
  // Every element must not precede itself, and for each pair exactly one direction holds.
  for (std::size_t i = 0; i < em_ordem.size(); ++i) {
    EXPECT_FALSE(dia_antes(em_ordem[i], em_ordem[i])) << em_ordem[i];
    for (std::size_t j = i + 1; j < em_ordem.size(); ++j) {
      EXPECT_TRUE(dia_antes(em_ordem[i], em_ordem[j])) << em_ordem[i] << " " << em_ordem[j];
      EXPECT_FALSE(dia_antes(em_ordem[j], em_ordem[i])) << em_ordem[j] << " " << em_ordem[i];
    }
  }
  // Equal numbers written differently stay apart, by their bytes.
  EXPECT_TRUE(dia_antes("2024-03-01", "2024-3-1"));
  // Equal numbers fall back to bytes: '0' (0x30) is before '3'.
  EXPECT_FALSE(dia_antes("2024-3-1", "2024-03-01"));
}

// `data_br` reverses any three parts split at '-', whatever their content; "--" has three empty
// parts.
TEST(DatasBrasileiras, TresPartesOuIntacto) {
  EXPECT_EQ(data_br("2024-03-15"), "15/03/2024");
  EXPECT_EQ(data_br("-005-03-13"), "13/03/-005");
  EXPECT_EQ(intervalo_br("-005-03-13", "-005-04-01"), "13/03 a 01/04");
  EXPECT_EQ(dia_mes_br("2024-03-15"), "15/03");
  EXPECT_EQ(data_br("a-b-c"), "c/b/a");
  EXPECT_EQ(data_br("--"), "//");
  // No dash, one dash, three dashes, or an empty text all come back unchanged.
  for (const char* t : {"20240315", "2024-03", "2024-03-15-1", ""}) {
    EXPECT_EQ(data_br(t), t);
    EXPECT_EQ(dia_mes_br(t), t);
  }
}

// The year appears only when the day's year differs from the reference's; an empty reference or an
// unreadable day leaves no year.
TEST(DatasBrasileiras, DiaEMesComAnoSoForaDoAnoDeReferencia) {
  struct Caso {
    const char *dia, *referencia, *esperado;
  };
  const Caso casos[] = {
      {"2026-12-16", "2026-01-02", "16/12"},
      {"2025-12-16", "2026-01-02", "16/12/2025"},
      {"2027-01-02", "2026-12-31", "02/01/2027"},
      {"2025-12-16", "", "16/12"},
      {"x", "2026-01-02", "x"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(dia_mes_br_no_ano_de(c.dia, c.referencia), c.esperado) << c.dia;
}

// Both years appear whenever the years differ, even on the same day and month; an empty or
// unreadable side is joined as written.
TEST(DatasBrasileiras, IntervaloComAnoSoQuandoOsAnosDiferem) {
  struct Caso {
    const char *de, *ate, *esperado;
  };
  const Caso casos[] = {
      {"2024-03-15", "2024-04-20", "15/03 a 20/04"},
      {"2024-12-11", "2026-12-11", "11/12/2024 a 11/12/2026"},  // two years, never "11/12 a 11/12"
      {"2025-12-20", "2026-01-05", "20/12/2025 a 05/01/2026"},
      {"2024-03-15", "2024-03-15", "15/03 a 15/03"},
      {"", "2024-03-15", " a 15/03"},
      {"x", "y", "x a y"},
  };
  for (const Caso& c : casos) EXPECT_EQ(intervalo_br(c.de, c.ate), c.esperado) << c.de;
}

// The seconds are dropped whether or not the text has them.
TEST(DatasBrasileiras, DataEHoraSemSegundos) {
  EXPECT_EQ(data_hora_br("2026.12.11 10:00:00"), "11/12/2026 10:00");
  EXPECT_EQ(data_hora_br("2024.03.08 13:05"), "08/03/2024 13:05");
  EXPECT_EQ(data_hora_br("ontem"), "ontem");
  EXPECT_EQ(data_hora_br(""), "");
}

// Moving a moment between clocks crosses days, months, years and the leap day; a moment that
// is not on the calendar (damaged input) is left as written.
TEST(SomarMinutos, AtravessaDiasMesesEAnos) {
  // `para` is nullptr when the call must give no moment.
  struct Caso {
    const char* de;
    std::int64_t minutos;
    const char* para;  // nullptr: not moved
  };
  // The cases cross days, month ends, the year end and February 29 in both directions, reach the
  // calendar's first and last minutes exactly, keep a second of 60, and refuse invalid moments and
  // results beyond the calendar's years.
  const Caso casos[] = {
      {"2026.12.15 01:18:07", -300, "2026.12.14 20:18:07"},
      {"2026.12.15 05:00:00", -300, "2026.12.15 00:00:00"},
      {"2026.01.01 02:00:00", -180, "2025.12.31 23:00:00"},
      {"2024.03.01 00:30:00", -60, "2024.02.29 23:30:00"},
      {"2023.03.01 00:30:00", -60, "2023.02.28 23:30:00"},
      {"2024.02.28 23:00:00", 90, "2024.02.29 00:30:00"},
      {"2024.12.31 22:15:00", 630, "2025.01.01 08:45:00"},
      {"0001.01.01 00:20:00", -20, "0001.01.01 00:00:00"},
      {"9999.12.31 22:50:00", 60, "9999.12.31 23:50:00"},
      {"2024.03.15 10:20:60", 5, "2024.03.15 10:25:60"},  // a leap second keeps its second
      {"2024.13.01 10:00:00", -300, nullptr},
      {"2024.04.31 10:00:00", -300, nullptr},
      {"2023.02.29 10:00:00", -300, nullptr},
      {"2024.03.15 24:00:00", -300, nullptr},
      {"2024.03.15 10:60:00", -300, nullptr},
      {"2147483647.12.31 23:00:00", 120, nullptr},  // past the last year a record holds
      // A move that would leave the calendar's years, or a year outside them, stays as written.
      {"0001.01.01 00:10:00", -20, nullptr},
      {"9999.12.31 23:50:00", 60, nullptr},
      {"9999.12.31 23:50:00", 2147483647, nullptr},
      {"2025.03.01 10:00:00", -2147483647, nullptr},
      {"2024.03.15 10:00:00", std::int64_t{1} << 40, nullptr},
      {"12024.03.13 10:00:00", -60, nullptr},
      {"0000.06.15 10:00:00", 60, nullptr},
  };
  // The source text must read first, because only `somar_minutos` is under test; the expected text
  // is read by the same reader.
  for (const Caso& c : casos) {
    const auto d = ler_data_hora(c.de);
    ASSERT_TRUE(d) << c.de;
    const auto r = somar_minutos(*d, c.minutos);
    if (!c.para) {
      EXPECT_FALSE(r) << c.de;
      continue;
    }
    ASSERT_TRUE(r) << c.de;
    EXPECT_EQ(*r, *ler_data_hora(c.para)) << c.de;
  }

  // The reader moves both moments of a record as it reads them; one that does not read, or one
  // off the calendar, stays as written.
  const std::string linhas =
      "1;2026.12.14 23:25:00;2026.12.15 00:30:00;EURUSD;buy;0.1;1;1;-12.1;0;0;0;;;;;;;;;\n"
      "2;ontem;2024.13.01 10:00:00;EURUSD;buy;0.1;1;1;1;0;0;0;;;;;;;;;\n";
  std::vector<Operacao> ops(2);
  // The reader returns the count of lines it filled; both moments of the first line move back five
  // hours.
  ASSERT_EQ(ler_linhas_de_posicoes(linhas, ops, -300), 2u);
  EXPECT_EQ(ops[0].abertura, "2026.12.14 18:25:00");
  EXPECT_EQ(ops[0].fechamento, "2026.12.14 19:30:00");
  // A moment that does not read stays unreadable, and one off the calendar (month 13) keeps its
  // text.
  EXPECT_FALSE(ops[1].abertura.legivel());
  EXPECT_EQ(ops[1].fechamento, "2024.13.01 10:00:00");
}

}  // namespace
}  // namespace vuro
