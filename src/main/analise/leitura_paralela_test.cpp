#include "main/analise/leitura_paralela.hpp"

#include <gtest/gtest.h>

#include <string>

#include "decodificacao.hpp"

namespace vuro {
namespace {

// Every field, so that two lists compare as wholes.
std::string campos_de(const Operacao& o) {
  auto opc = [](const auto& v) { return v ? std::to_string(*v) : std::string("-"); };
  return std::to_string(o.position_id) + "|" + texto_do_momento(o.abertura) + "|" +
         texto_do_momento(o.fechamento) + "|" + std::string(o.symbol) + "|" + std::string(o.type) +
         "|" + std::to_string(o.volume) + "|" + std::to_string(o.preco_ent) + "|" +
         std::to_string(o.preco_sai) + "|" + std::to_string(o.profit) + "|" +
         std::to_string(o.commission) + "|" + std::to_string(o.swap) + "|" +
         std::to_string(o.magic) + "|" + std::string(o.comment) + "|" + opc(o.sl_inicial) + "|" +
         opc(o.sl_ultimo) + "|" + opc(o.valor_ponto) + "|" + opc(o.tp) + "|" + opc(o.sl_mudancas) +
         "|" + opc(o.sl_afastamentos) + "|" + opc(o.saldo_abertura) + "|" +
         opc(o.posicoes_abertas) + "|" + std::to_string(o.tem_dados_stop) + "|" +
         std::to_string(static_cast<int>(o.status_stop));
}

// `linhas` data lines of every shape the reader meets: CR LF and LF, blank lines, lines too
// short to read, broken UTF-8 in a comment, a last line without its line end.
std::string arquivo(std::size_t linhas, bool fim_sem_quebra) {
  std::string t =
      "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;"
      "commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;"
      "sl_afastamentos;saldo_abertura;posicoes_abertas\r\n";
  for (std::size_t i = 0; i < linhas; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 11) {
      case 3:
        t += "   \n";
        break;
      case 5:
        t += n + ";curta;demais\n";
        break;
      case 7:
        t += n +
             ";2024.03.01 10:00:00;2024.03.01 11:00:00;EURUSD;Buy;0,1;1.1;1.2;-3.5;0;0;7;"
             "ação \xC3\x28 \xF0\x9F\x92;1.09;;1;1.3;2;1;1000;2\r\n";
        break;
      default:
        t += n + ";2024.03.0" + std::to_string(1 + i % 9) + " 10:00:00;2024.03.0" +
             std::to_string(1 + i % 9) + " 10:" + std::to_string(10 + i % 50) +
             ":00;XAUUSD;sell;0.01;2030." + n + ";2031;" + n + ".25;-0.7;0;" +
             std::to_string(i % 4 * 1001) + ";grade;2032;2033;100;;1;1;1000." + n + ";1\n";
    }
  }
  if (fim_sem_quebra) t += "999;2024.03.09 10:00:00;;EURUSD;sell;1;1;1;1;0;0;0;fim";
  return t;
}

TEST(LeituraParalela, MesmosRegistrosQueALeituraDeUmaSo) {
  // From below one piece to many pieces; small files are read as one piece.
  for (std::size_t linhas : {0u, 1u, 50u, 30000u, 90000u}) {
    for (bool fim_sem_quebra : {false, true}) {
      const std::string t = arquivo(linhas, fim_sem_quebra);
      const std::vector<Operacao> uma = ler_posicoes_csv(utf8_substituindo(t));
      const std::vector<Operacao> varias = ler_posicoes_em_paralelo(t);
      ASSERT_EQ(uma.size(), varias.size()) << linhas;
      for (std::size_t i = 0; i < uma.size(); ++i)
        ASSERT_EQ(campos_de(uma[i]), campos_de(varias[i])) << linhas << " linha " << i;
    }
  }
}

// Four megabytes of blank lines around a few records, read in many pieces: no piece makes room
// for its lines, only for the records they hold.
TEST(LeituraParalela, LinhasEmBrancoNaoReservamRegistros) {
  const std::string registro =
      "7;2024.03.15 10:00:00;2024.03.15 11:00:00;EURUSD;buy;1;1.1;1.2;10;-1;0;0;;1.0;1.0;1;;0;0;"
      "1000;0\n";
  const std::string branco(1 << 20, '\n');
  std::string t = arquivo(0, false);
  for (int i = 0; i < 4; ++i) t += branco + registro;
  const std::vector<Operacao> ops = ler_posicoes_em_paralelo(t);
  EXPECT_EQ(ops.size(), 4u);
  EXPECT_LE(ops.capacity(), 4u);
  EXPECT_EQ(ler_posicoes_em_paralelo(arquivo(0, false) + branco + branco).capacity(), 0u);
}

TEST(LeituraParalela, CortesSempreDepoisDeUmaQuebra) {
  const std::string t = "a\nbb\nccc\n\ndddd";
  for (std::size_t partes : {1u, 2u, 3u, 7u, 50u}) {
    const auto cortes = cortes_em_linhas(t, partes);
    ASSERT_FALSE(cortes.empty());
    EXPECT_EQ(cortes.back(), t.size());
    EXPECT_LE(cortes.size(), partes);
    for (std::size_t i = 0; i + 1 < cortes.size(); ++i) EXPECT_EQ(t[cortes[i] - 1], '\n');
  }
  EXPECT_EQ(cortes_em_linhas("", 4), std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace vuro
