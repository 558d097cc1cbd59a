/*
 * Checks the carried files: which ones a build holds, each source's line endings, and that texts
 * the agents write appear whole. Sources go through literais_juntos first, so a literal split
 * across lines or joined with + is searched as one string.
 */
#include "mt5/agentes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "texto.hpp"

namespace vuro {
namespace {

// The source with its split string literals ("a" + "b", "a" "b") joined, so a text the agent
// writes can be looked for whole.
std::string literais_juntos(std::string_view fonte) {
  std::string saida;
  for (std::size_t i = 0; i < fonte.size(); ++i) {
    // At a quote followed only by spaces, '+', CR or LF and then another quote, both quotes and
    // the gap between them are dropped, so "ab" + "cd" gives "abcd". An empty literal "" is kept,
    // since j > i + 1 needs at least one skipped character.
    if (fonte[i] == '"') {
      std::size_t j = i + 1;
      while (j < fonte.size() &&
             (fonte[j] == ' ' || fonte[j] == '+' || fonte[j] == '\r' || fonte[j] == '\n')) {
        ++j;
      }
      if (j < fonte.size() && j > i + 1 && fonte[j] == '"') {
        // i lands on the second quote, and the loop's ++i steps past it.
        i = j;
        continue;
      }
    }
    saida.push_back(fonte[i]);
  }
  return saida;
}

std::string_view fonte_carregada(std::string_view nome) {
  // A source this build lacks reads as empty, so the searches fail instead of throwing.
  return arquivo_carregado(nome).value_or(std::string_view());
}

// Each \\n is a backslash and an n, matching the escape as it is written inside the agents' string
// literals.
constexpr std::string_view CABECALHO =
    "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;"
    "swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;"
    "saldo_abertura;posicoes_abertas\\n";

std::vector<std::string> palavras(std::string_view texto) {
  std::vector<std::string> saida;
  for (std::string_view palavra : dividir_em_espacos(texto)) saida.emplace_back(palavra);
  return saida;
}

// The keys of conta.csv in the order the agent writes them: each key followed by ';', starting
// a literal or right after a "\n" inside one.
std::vector<std::string> chaves_da_conta(const std::string& juntos, std::size_t inicio) {
  // Each key is looked for after a quote and after an escaped \n, from inicio on. The first find
  // of each form is kept with its position, and sorting by position gives source order. A missing
  // key is left out, and a key found in both forms appears twice.
  std::vector<std::pair<std::size_t, std::string>> achadas;
  for (const std::string& chave :
       palavras("ea_versao plataforma robo_versao conta servidor_menos_local_min "
                "fuso_servidor_min fuso_local_min corretora servidor titular moeda saldo "
                "patrimonio demo atualizado servidor_menos_local_historico")) {
    for (const std::string& antes : {std::string("\""), std::string("\\n")}) {
      // The ';' after the key, and the quote or \n before it, stop servidor from matching inside
      // servidor_menos_local_min or fuso_servidor_min.
      std::size_t p = juntos.find(antes + chave + ";", inicio);
      if (p != std::string::npos) achadas.emplace_back(p, chave);
    }
  }
  std::sort(achadas.begin(), achadas.end());
  std::vector<std::string> chaves;
  for (const auto& [posicao, chave] : achadas) chaves.push_back(chave);
  return chaves;
}

TEST(ArquivosCarregados, ChavesDaContaNaOrdemQueOProgramaLe) {
  std::string ea = literais_juntos(fonte_carregada(MONITOR_MQ5));
  // Keys are searched only after the start of the conta.csv literal, so earlier uses of the same
  // words are not counted.
  std::size_t inicio = ea.find("\"campo;valor\\n");
  ASSERT_NE(inicio, std::string::npos);
  EXPECT_EQ(chaves_da_conta(ea, inicio),
            palavras("ea_versao conta servidor_menos_local_min fuso_servidor_min fuso_local_min "
                     "corretora servidor titular moeda saldo patrimonio demo atualizado "
                     "servidor_menos_local_historico"));

  // The cBot: platform and its own version after the format, no holder's name.
  std::string cbot = literais_juntos(fonte_carregada(CBOT_CS));
  inicio = cbot.find("\"campo;valor\\n");
  ASSERT_NE(inicio, std::string::npos);
  EXPECT_EQ(chaves_da_conta(cbot, inicio),
            palavras("ea_versao plataforma robo_versao conta servidor_menos_local_min "
                     "fuso_servidor_min fuso_local_min corretora servidor moeda saldo patrimonio "
                     "demo atualizado servidor_menos_local_historico"));
}

// The two sources always; a compiled file only when the build was given one, and then never
// a stand-in text.
TEST(ArquivosCarregados, AsFontesSempreOsCompiladosSoQuandoDados) {
  for (std::string_view nome : {MONITOR_MQ5, CBOT_CS}) {
    ASSERT_TRUE(arquivo_carregado(nome)) << nome;
    EXPECT_GT(arquivo_carregado(nome)->size(), 10000u) << nome;
  }
  std::size_t compilados = 0;
  for (std::string_view nome : {MONITOR_EX5, CBOT_ALGO, VALDOR_EX5}) {
    if (auto bytes = arquivo_carregado(nome)) {
      ++compilados;
      EXPECT_FALSE(bytes->empty()) << nome;
      EXPECT_FALSE(bytes->starts_with("Placeholder")) << nome;
    }
  }
  EXPECT_FALSE(arquivo_carregado("outro.ex5"));
  // The count ties the table to these names only: the two sources plus the compiled files found,
  // and no other entry.
  EXPECT_EQ(arquivos_carregados().size(), 2u + compilados);
}

TEST(ArquivosCarregados, FonteDoExpertAdvisorComCrLf) {
  std::string_view fonte = fonte_carregada(MONITOR_MQ5);
  for (std::size_t i = 0; i < fonte.size(); ++i) {
    // Every LF must follow a CR and every CR must precede an LF, so the whole file is CRLF. The
    // first bad byte stops the test and reports its offset.
    if (fonte[i] == '\n') ASSERT_TRUE(i > 0 && fonte[i - 1] == '\r') << "linha sem CR em " << i;
    if (fonte[i] == '\r') ASSERT_TRUE(i + 1 < fonte.size() && fonte[i + 1] == '\n');
  }
  std::string juntos = literais_juntos(fonte);
  EXPECT_NE(juntos.find(CABECALHO), std::string::npos);
  EXPECT_NE(juntos.find("#property version     \"4.00\""), std::string::npos);
  EXPECT_NE(
      juntos.find("\"Le o historico da conta para o CADRIX Vuro. Nao opera, nao envia nada.\""),
      std::string::npos);
  EXPECT_NE(juntos.find("\"campo;valor\\nea_versao;4\\nconta;\""), std::string::npos);
  EXPECT_NE(juntos.find("\"CADRIX Vuro ativo — %d operações enviadas ao aplicativo (%s)\""),
            std::string::npos);
}

TEST(ArquivosCarregados, FonteDoCBotComLf) {
  std::string_view fonte = fonte_carregada(CBOT_CS);
  // The cBot source must hold no CR at all, unlike the Expert Advisor's.
  EXPECT_EQ(fonte.find('\r'), std::string_view::npos);
  std::string juntos = literais_juntos(fonte);
  EXPECT_NE(juntos.find(CABECALHO), std::string::npos);
  EXPECT_NE(juntos.find("\"plataforma;ctrader\\n\""), std::string::npos);
  EXPECT_NE(juntos.find("ROBO_VERSAO = \"1.0\""), std::string::npos);
  EXPECT_NE(juntos.find("FORMATO = 4"), std::string::npos);
  // These checks match exact source text, so a change of spacing or quoting in the cBot fails them
  // even when behaviour stays the same.
  EXPECT_NE(juntos.find("uint hash = 2166136261"), std::string::npos);
  // A stop memory that could not be saved stays dirty, as in the Expert Advisor.
  EXPECT_NE(juntos.find("if (Grava(\"stops.csv\", sb.ToString()))\n                _sujo = false;"),
            std::string::npos);
}

}  // namespace
}  // namespace vuro
