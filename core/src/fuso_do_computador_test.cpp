#include "fuso_do_computador.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datas.hpp"
#include "distancias.hpp"
#include "metricas/metricas.hpp"
#include "operacao.hpp"
#include "ordenacao.hpp"
#include "sessoes.hpp"

namespace vuro {
namespace {

DataHora momento(const char* texto) {
  return *ler_data_hora(texto);
}

std::int64_t minuto_utc(const char* texto) {
  return minutos_desde_1970(momento(texto));
}

std::int64_t chave(const char* texto) {
  return chave_do_momento(momento(texto));
}

// New York in 2025 and 2026: UTC−5, UTC−4 from the second Sunday of March at 07:00 UTC to the
// first Sunday of November at 06:00 UTC.
const std::vector<FusoDesde> NOVA_YORK = {
    {0, -300},
    {minuto_utc("2025.03.09 07:00:00"), -240},
    {minuto_utc("2025.11.02 06:00:00"), -300},
    {minuto_utc("2026.03.08 07:00:00"), -240},
    {minuto_utc("2026.11.01 06:00:00"), -300},
};
// Lisbon: UTC, UTC+1 from the last Sunday of March to the last Sunday of October, at 01:00 UTC.
const std::vector<FusoDesde> LISBOA = {
    {0, 0},
    {minuto_utc("2025.03.30 01:00:00"), 60},
    {minuto_utc("2025.10.26 01:00:00"), 0},
    {minuto_utc("2026.03.29 01:00:00"), 60},
    {minuto_utc("2026.10.25 01:00:00"), 0},
};

// A moment of New York's clock: one offset, or the two of a change it lies in.
TEST(FusoDoComputador, MomentosDoRelogioEOsDaMudanca) {
  const FusoDoComputador fuso(NOVA_YORK);
  CursorDoFuso cursor(fuso);
  struct Caso {
    const char* local;
    std::int32_t antes, depois;
  } casos[] = {
      {"2025.01.10 12:00:00", -300, -300},
      {"2025.03.09 01:59:59", -300, -300},
      {"2025.03.09 02:00:00", -300, -240},  // the hour skipped
      {"2025.03.09 02:59:59", -300, -240},
      {"2025.03.09 03:00:00", -240, -240},
      {"2025.07.04 09:00:00", -240, -240},
      {"2025.11.02 00:59:59", -240, -240},
      {"2025.11.02 01:00:00", -240, -300},  // the hour shown twice
      {"2025.11.02 01:59:59", -240, -300},
      {"2025.11.02 02:00:00", -300, -300},
      {"2026.12.16 10:00:00", -300, -300},
      {"1999.07.01 10:00:00", -300, -300},  // before the table: its first offset
  };
  // Forward, then back: the remembered stretch is left and found again.
  for (int volta = 0; volta < 2; ++volta) {
    for (std::size_t k = 0; k < std::size(casos); ++k) {
      const Caso& c = casos[volta == 0 ? k : std::size(casos) - 1 - k];
      const FusoNoMomento f = cursor.em(chave(c.local));
      EXPECT_EQ(f.antes, c.antes) << c.local;
      EXPECT_EQ(f.depois, c.depois) << c.local;
    }
  }
  // Entries out of order or repeating an offset change nothing.
  std::vector<FusoDesde> desarrumada = NOVA_YORK;
  desarrumada.insert(desarrumada.begin() + 2, {minuto_utc("2025.05.01 00:00:00"), -240});
  desarrumada.push_back({minuto_utc("2026.03.08 07:00:00"), -240});
  desarrumada.push_back({minuto_utc("2026.11.01 06:00:00"), -300});
  const FusoDoComputador outra(desarrumada);
  CursorDoFuso outro(outra);
  for (const Caso& c : casos) {
    EXPECT_EQ(outro.em(chave(c.local)).antes, c.antes) << c.local;
    EXPECT_EQ(outro.em(chave(c.local)).depois, c.depois) << c.local;
  }
  EXPECT_TRUE(FusoDoComputador().vazio());
}

// The clocks of one account, as its monitor saw them: the server's and the computer's offsets
// from UTC at each UTC minute.
struct Relogios {
  std::int32_t (*servidor)(std::int64_t);
  std::int32_t (*computador)(std::int64_t);
  const std::vector<FusoDesde>* zona;  // the computer's, as its system tells it
};

std::int32_t pelo_quadro(const std::vector<FusoDesde>& quadro, std::int64_t minuto) {
  std::int32_t m = quadro.front().minutos;
  for (const FusoDesde& f : quadro)
    if (f.desde_utc_min <= minuto) m = f.minutos;
  return m;
}

// A server on GMT+2 all year; one on GMT+2 and GMT+3 in the European summer (its change at the
// same moment as Lisbon's); a cTrader, whose clock is UTC.
std::int32_t gmt2(std::int64_t) {
  return 120;
}
const std::vector<FusoDesde> EUROPEU = {
    {0, 120},
    {minuto_utc("2025.03.30 01:00:00"), 180},
    {minuto_utc("2025.10.26 01:00:00"), 120},
    {minuto_utc("2026.03.29 01:00:00"), 180},
    {minuto_utc("2026.10.25 01:00:00"), 120},
};
std::int32_t europeu(std::int64_t m) {
  return pelo_quadro(EUROPEU, m);
}
std::int32_t utc(std::int64_t) {
  return 0;
}
std::int32_t nova_york(std::int64_t m) {
  return pelo_quadro(NOVA_YORK, m);
}
std::int32_t lisboa(std::int64_t m) {
  return pelo_quadro(LISBOA, m);
}
std::int32_t sao_paulo(std::int64_t) {
  return -180;
}
// A server on GMT+2 and GMT+3 on the United States' dates, changing at 06:00 UTC: before
// Chicago (07:00 UTC on the first Sunday of November) and Denver (08:00 UTC) go back an hour.
const std::vector<FusoDesde> AMERICANO = {
    {0, 120},
    {minuto_utc("2025.03.09 06:00:00"), 180},
    {minuto_utc("2025.11.02 06:00:00"), 120},
    {minuto_utc("2026.03.08 06:00:00"), 180},
    {minuto_utc("2026.11.01 06:00:00"), 120},
};
std::int32_t americano(std::int64_t m) {
  return pelo_quadro(AMERICANO, m);
}
// A computer on the United States' rules: `inverno` minutes from UTC, an hour more from 02:00 of
// its clock on the second Sunday of March to 02:00 on the first Sunday of November.
std::vector<FusoDesde> zona_americana(std::int32_t inverno) {
  const std::int64_t ida = 120 - inverno, volta = 60 - inverno;  // 02:00 of its clock, in UTC
  return {{0, inverno},
          {minuto_utc("2025.03.09 00:00:00") + ida, inverno + 60},
          {minuto_utc("2025.11.02 00:00:00") + volta, inverno},
          {minuto_utc("2026.03.08 00:00:00") + ida, inverno + 60},
          {minuto_utc("2026.11.01 00:00:00") + volta, inverno}};
}
const std::vector<FusoDesde> CHICAGO = zona_americana(-360);
const std::vector<FusoDesde> DENVER = zona_americana(-420);
std::int32_t chicago(std::int64_t m) {
  return pelo_quadro(CHICAGO, m);
}
std::int32_t denver(std::int64_t m) {
  return pelo_quadro(DENVER, m);
}
const std::vector<FusoDesde> SAO_PAULO = {{0, -180}};

// "yyyy.MM.dd HH:mm:ss" of a UTC minute moved by `minutos`.
std::string no_relogio(std::int64_t minuto_utc, std::int32_t minutos) {
  const DataHora d = *somar_minutos(DataHora{1970, 1, 1, 0, 0, 0}, minuto_utc + minutos);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%04d.%02u.%02u %02u:%02u:00", d.ano, d.mes, d.dia, d.hora,
                d.minuto);
  return texto;
}

// The list the monitor keeps: from 2025-01-01 on, each distance from the hour it changed (the
// clocks here change on whole hours), noted five seconds later.
std::string lista_do_monitor(const Relogios& r) {
  std::string lista;
  std::int32_t ultima = 0;
  for (std::int64_t m = minuto_utc("2025.01.01 00:00:00"); m < minuto_utc("2026.12.16 00:00:00");
       m += 60) {
    const std::int32_t d = r.servidor(m) - r.computador(m);
    if (!lista.empty() && d == ultima) continue;
    std::string desde = no_relogio(m, r.servidor(m));
    desde.replace(desde.size() - 2, 2, lista.empty() ? "00" : "05");
    lista += (lista.empty() ? "" : ",") + desde + "=" + std::to_string(d);
    ultima = d;
  }
  return lista;
}

// Trades across the server's change of summer time, the computer's, and both, written as the
// monitor writes them and read as the program reads a monitor folder: each lasts the time that
// really passed and falls in the session of its own opening in UTC.
TEST(RelogioReal, DuracaoESessaoPeloMomentoEmUtc) {
  const Relogios NY_SERVIDOR_GMT2{gmt2, nova_york, &NOVA_YORK};
  const Relogios NY_SERVIDOR_EUROPEU{europeu, nova_york, &NOVA_YORK};
  const Relogios LISBOA_SERVIDOR_EUROPEU{europeu, lisboa, &LISBOA};
  const Relogios SP_SERVIDOR_EUROPEU{europeu, sao_paulo, &SAO_PAULO};
  const Relogios NY_CTRADER{utc, nova_york, nullptr};
  const Relogios CHICAGO_SERVIDOR_AMERICANO{americano, chicago, &CHICAGO};
  const Relogios DENVER_SERVIDOR_AMERICANO{americano, denver, &DENVER};
  struct Caso {
    const char* nome;
    const Relogios& relogios;
    const char* abertura_utc;
    const char* fechamento_utc;
    std::uint64_t duracao;
    Sessao sessao;
  } casos[] = {
      // New York's clock goes back an hour at 06:00 UTC: 07:30 and 08:30 on the server both
      // read 01:30 on the computer.
      {"NY, a volta", NY_SERVIDOR_GMT2, "2025.11.02 05:30", "2025.11.02 06:30", 60, Sessao::Asia},
      {"NY, a volta 90", NY_SERVIDOR_GMT2, "2025.11.02 05:00", "2025.11.02 06:30", 90,
       Sessao::Asia},
      {"NY, a ida", NY_SERVIDOR_GMT2, "2025.03.08 20:00", "2025.03.09 12:00", 960,
       Sessao::Americas},
      // 08:30 in New York's summer is 12:30 UTC: Europe, not the Americas of today's offset.
      {"NY, verão", NY_SERVIDOR_GMT2, "2025.07.10 12:30", "2025.07.10 12:50", 20, Sessao::Europa},
      {"NY, inverno", NY_SERVIDOR_GMT2, "2025.12.10 12:30", "2025.12.10 12:50", 20, Sessao::Europa},
      // The server's change (26/10) and the computer's (02/11) inside one trade, and each alone.
      {"NY, as duas", NY_SERVIDOR_EUROPEU, "2025.10.20 14:00", "2025.11.05 14:00", 23040,
       Sessao::Americas},
      {"NY, a do servidor", NY_SERVIDOR_EUROPEU, "2025.10.25 22:00", "2025.10.26 02:00", 240,
       Sessao::Asia},
      {"NY, a do computador", NY_SERVIDOR_EUROPEU, "2025.10.30 12:00", "2025.11.03 12:00", 5760,
       Sessao::Europa},
      // Lisbon and the server change at the same moment: their distance never changes.
      {"Lisboa, as duas juntas", LISBOA_SERVIDOR_EUROPEU, "2025.10.25 17:00", "2025.10.26 08:00",
       900, Sessao::Americas},
      {"Lisboa, verão", LISBOA_SERVIDOR_EUROPEU, "2025.07.10 06:30", "2025.07.10 06:45", 15,
       Sessao::Asia},
      {"Lisboa, a ida", LISBOA_SERVIDOR_EUROPEU, "2025.03.29 20:00", "2025.03.30 20:00", 1440,
       Sessao::Americas},
      // A computer without summer time sees only the server's change.
      {"São Paulo, a do servidor", SP_SERVIDOR_EUROPEU, "2025.10.25 22:00", "2025.10.26 02:00", 240,
       Sessao::Asia},
      // The server goes back an hour first, then the computer: only the computer's own change,
      // which its distance grows by (Chicago's list: ...,2026.11.01 08:00:05=420,2026.11.01
      // 09:00:05=480), marks its second pass through the hour.
      {"Chicago, 01:10 da segunda passagem", CHICAGO_SERVIDOR_AMERICANO, "2026.11.01 07:10",
       "2026.11.01 08:20", 70, Sessao::Europa},
      {"Chicago, 01:40 da segunda passagem", CHICAGO_SERVIDOR_AMERICANO, "2026.11.01 07:40",
       "2026.11.01 07:55", 15, Sessao::Europa},
      {"Chicago, 01:30 da primeira passagem", CHICAGO_SERVIDOR_AMERICANO, "2026.11.01 06:30",
       "2026.11.01 06:45", 15, Sessao::Asia},
      {"Denver, da primeira passagem à segunda", DENVER_SERVIDOR_AMERICANO, "2026.11.01 07:10",
       "2026.11.01 08:20", 70, Sessao::Europa},
      {"Denver, 01:30 da segunda passagem", DENVER_SERVIDOR_AMERICANO, "2026.11.01 08:30",
       "2026.11.01 09:02", 32, Sessao::Europa},
      {"Denver, 01:40 da primeira passagem", DENVER_SERVIDOR_AMERICANO, "2026.11.01 07:40",
       "2026.11.01 07:55", 15, Sessao::Europa},
      // A cTrader writes UTC: its sessions and durations need no zone.
      {"cTrader em NY, a volta", NY_CTRADER, "2025.11.02 05:30", "2025.11.02 06:30", 60,
       Sessao::Asia},
      {"cTrader em NY, verão", NY_CTRADER, "2025.07.10 12:30", "2025.07.10 12:50", 20,
       Sessao::Europa},
  };
  EXPECT_NE(lista_do_monitor(CHICAGO_SERVIDOR_AMERICANO)
                .find(",2026.11.01 08:00:05=420,2026.11.01 09:00:05=480"),
            std::string::npos);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::int64_t abertura = minuto_utc(c.abertura_utc);
    const std::int64_t fechamento = minuto_utc(c.fechamento_utc);
    const std::string linha = "1;" + no_relogio(abertura, c.relogios.servidor(abertura)) + ";" +
                              no_relogio(fechamento, c.relogios.servidor(fechamento)) +
                              ";EURUSD;buy;0.1;1;1;10;0;0;0;;;;;;;;;\n";
    const std::vector<DistanciaDesde> historico =
        ler_historico_de_distancias(lista_do_monitor(c.relogios));
    MoverRelogio mover(historico);
    if (c.relogios.zona)
      mover.utc_pelo_fuso_do_computador(FusoDoComputador(*c.relogios.zona));
    else
      mover.utc_pelo_relogio_escrito(0);
    std::vector<Operacao> ops(1);
    ASSERT_EQ(ler_linhas_de_posicoes(linha, ops, mover), 1u);
    // On the computer's clock, as the trader saw it.
    EXPECT_EQ(texto_do_momento(ops[0].abertura),
              no_relogio(abertura, c.relogios.computador(abertura)));

    const Operacao* op = &ops[0];
    const Metricas m = calcular_metricas(std::span<const Operacao* const>(&op, 1), 0);
    ASSERT_EQ(m.dias_detalhe.size(), 1u);
    EXPECT_EQ(m.dias_detalhe.begin()->second.operacoes.at(0).duracao_min, c.duracao);
    EXPECT_DOUBLE_EQ(m.duracao_media_ganho, static_cast<double>(c.duracao));
    EXPECT_EQ(m.por_sessao.sessoes[static_cast<std::size_t>(c.sessao)].n, 1u);
    EXPECT_TRUE(m.por_sessao.pela_hora.empty());
  }
}

}  // namespace
}  // namespace vuro
