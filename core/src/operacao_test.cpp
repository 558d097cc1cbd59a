#include "operacao.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "texto.hpp"

namespace vuro {
namespace {

const char* CABECALHO =
    "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;swap;"
    "magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;saldo_abertura;"
    "posicoes_abertas\n";

// A full 21-field line with the given stop fields (13 and 14) and magic/comment.
std::string linha(std::string_view sl_ini, std::string_view sl_ult, std::string_view magic = "0",
                  std::string_view comentario = "", std::string_view preco_ent = "1.1050") {
  std::string r = "7;2024.03.15 10:00:00;2024.03.15 11:00:00;EURUSD;buy;0.10;";
  r.append(preco_ent).append(";1.1080;30.00;-0.70;0.00;");
  r.append(magic).append(";").append(comentario).append(";");
  r.append(sl_ini).append(";").append(sl_ult).append(";100000;1.1150;2;1;5000.00;3");
  return r;
}

// `l` with its field `coluna` replaced by `texto` and only its first `campos` fields kept.
std::string trocar_campo(const std::string& l, std::size_t coluna, std::string_view texto,
                         std::size_t campos = 21) {
  std::vector<std::string> partes;
  std::size_t de = 0;
  for (std::size_t ate; (ate = l.find(';', de)) != std::string::npos; de = ate + 1)
    partes.push_back(l.substr(de, ate - de));
  partes.push_back(l.substr(de));
  partes[coluna] = std::string(texto);
  partes.resize(campos);
  std::string r;
  for (const auto& p : partes) r += (r.empty() ? "" : ";") + p;
  return r;
}

Operacao unica(const std::string& l) {
  const auto ops = ler_posicoes_csv(std::string(CABECALHO) + l + "\n");
  EXPECT_EQ(ops.size(), 1u) << l;
  return ops.empty() ? Operacao{} : ops[0];
}

TEST(LerPosicoes, LinhaCompleta) {
  const Operacao op = unica(linha("1.1000", "1.1000", "123", "  grade 1 "));
  EXPECT_EQ(op.position_id, 7u);
  EXPECT_EQ(op.abertura, "2024.03.15 10:00:00");
  EXPECT_EQ(op.fechamento, "2024.03.15 11:00:00");
  EXPECT_EQ(op.symbol, "EURUSD");
  EXPECT_EQ(op.type, "buy");
  EXPECT_DOUBLE_EQ(op.volume, 0.10);
  EXPECT_DOUBLE_EQ(op.preco_ent, 1.1050);
  EXPECT_DOUBLE_EQ(op.preco_sai, 1.1080);
  EXPECT_DOUBLE_EQ(op.profit, 30.0);
  EXPECT_DOUBLE_EQ(op.commission, -0.70);
  EXPECT_EQ(op.swap, 0.0);
  EXPECT_EQ(op.magic, 123);
  EXPECT_EQ(op.comment, "grade 1");
  EXPECT_EQ(op.sl_inicial, 1.1000);
  EXPECT_EQ(op.sl_ultimo, 1.1000);
  EXPECT_EQ(op.valor_ponto, 100000.0);
  EXPECT_EQ(op.tp, 1.1150);
  EXPECT_EQ(op.sl_mudancas, 2u);
  EXPECT_EQ(op.sl_afastamentos, 1u);
  EXPECT_EQ(op.saldo_abertura, 5000.0);
  EXPECT_EQ(op.posicoes_abertas, 3u);
  EXPECT_TRUE(op.tem_dados_stop);
  EXPECT_EQ(op.status_stop, StatusStop::Mantido);
  EXPECT_DOUBLE_EQ(resultado_liquido(op), 29.3);
}

// A volume, price or money value that is not a finite number makes the line unreadable; in a
// stop or balance column it only leaves that value absent.
TEST(LerPosicoes, NumeroNaoFinitoTornaALinhaIlegivel) {
  const std::string boa = linha("1.1000", "1.1000");
  for (std::size_t coluna = 5; coluna <= 10; ++coluna) {
    for (std::string_view ruim : {"nan", "inf", "-Infinity", "1e400"}) {
      const std::string l = trocar_campo(boa, coluna, ruim);
      const auto ops = ler_posicoes_csv(std::string(CABECALHO) + l + "\n" + boa + "\n");
      ASSERT_EQ(ops.size(), 1u) << coluna << " " << ruim;
      EXPECT_DOUBLE_EQ(resultado_liquido(ops[0]), 29.3);
    }
  }
  const Operacao op = unica(
      "7;2024.03.15 10:00:00;2024.03.15 11:00:00;EURUSD;buy;0.10;1.1;1.2;"
      "30;0;0;0;;nan;inf;NaN;-inf;;;1e999;");
  EXPECT_TRUE(op.tem_dados_stop);
  EXPECT_EQ(op.sl_inicial, std::nullopt);
  EXPECT_EQ(op.sl_ultimo, std::nullopt);
  EXPECT_EQ(op.valor_ponto, std::nullopt);
  EXPECT_EQ(op.tp, std::nullopt);
  EXPECT_EQ(op.saldo_abertura, std::nullopt);
}

// A balance written as 0 or below is read as written (it is no balance to measure a share on);
// one left empty or that does not read is absent.
TEST(LerPosicoes, SaldoDeAberturaZeroOuNegativo) {
  const struct {
    std::string_view texto;
    std::optional<double> saldo;
  } casos[] = {{"0", 0.0},       {"0.00", 0.0}, {"-250.5", -250.5},
               {"5000", 5000.0}, {"", {}},      {"abc", {}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(unica(trocar_campo(linha("1.1000", "1.1000"), 19, c.texto)).saldo_abertura,
              NumeroOpcional(c.saldo));
  }
}

// A NUL anywhere in a line (in any field, even in one that is not read) costs that line, and
// only that one.
TEST(LerPosicoes, NulCustaSoASuaLinha) {
  using namespace std::string_literals;
  const std::string boa = linha("1.1000", "1.1000", "0", "entrada");
  for (std::size_t coluna = 0; coluna <= 20; ++coluna) {
    std::string campo = coluna == 12 ? "entr\0ada"s : "\0"s;
    const std::string l = trocar_campo(boa, coluna, campo);
    const auto ops = ler_posicoes_csv(std::string(CABECALHO) + boa + "\n" + l + "\r\n" + boa);
    EXPECT_EQ(ops.size(), 2u) << coluna;
  }
  EXPECT_EQ(ler_posicoes_csv(std::string(CABECALHO) + boa + ";\0\n" + boa).size(), 1u);
}

TEST(LerPosicoes, LinhasEFinaisMisturados) {
  const std::string a = linha("", "");
  // first line holds data and is skipped like a header; blank and short lines are skipped
  const std::string texto = a + "\r\n" + a + "\r\n \t \u00a0\n" + a + "\n\n1;2;3\r\n" + a;
  EXPECT_EQ(ler_posicoes_csv(texto).size(), 3u);
  EXPECT_EQ(ler_posicoes_csv(texto + "\n").size(), 3u);
  EXPECT_EQ(ler_posicoes_csv(texto + "\r\n").size(), 3u);
  EXPECT_TRUE(ler_posicoes_csv("").empty());
  EXPECT_TRUE(ler_posicoes_csv(CABECALHO).empty());
  EXPECT_TRUE(ler_posicoes_csv("\n\n\n").empty());
  // "\r" before "\n" is removed, so the last field reads as a count
  const auto ops = ler_posicoes_csv(std::string(CABECALHO) + a + "\r\n");
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].posicoes_abertas, 3u);
}

// Room for records follows what the lines hold: blank lines, lines of spaces and lines short of
// a record's fields take none, however many there are.
TEST(LerPosicoes, EspacoSegueOConteudoNaoAsLinhas) {
  const std::string a = linha("", "");
  const struct {
    std::string_view nome;
    std::string enchimento;
  } casos[] = {{"em branco", std::string(1'000'000, '\n')},
               {"CR LF", std::string(400'000, '\r') + std::string(400'000, '\n')},
               {"espacos", std::string(500'000, ' ') + "\n\t\n"},
               {"curtas", [] {
                  std::string t;
                  for (int i = 0; i < 100'000; ++i) t += "1;2;3;4;5;6;7;8;9;10;11\n";
                  return t;
                }()}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string linhas = c.enchimento + a + "\n" + c.enchimento + a + "\n" + a;
    EXPECT_EQ(linhas_possiveis(linhas), 3u);
    const auto ops = ler_posicoes_csv(std::string(CABECALHO) + linhas);
    EXPECT_EQ(ops.size(), 3u);
    EXPECT_LE(ops.capacity(), 3u);
    EXPECT_EQ(linhas_possiveis(c.enchimento), 0u);
    EXPECT_EQ(ler_posicoes_csv(std::string(CABECALHO) + c.enchimento).capacity(), 0u);
  }
}

TEST(LerPosicoes, QuantidadeDeCampos) {
  const std::string treze = "1;a;b;XAUUSD;SELL;1;2;3;4;5;6;7;c";
  const std::string doze = "1;a;b;XAUUSD;SELL;1;2;3;4;5;6;7";
  EXPECT_TRUE(ler_posicoes_csv(std::string(CABECALHO) + doze).empty());
  const Operacao op = unica(treze);
  EXPECT_EQ(op.type, "sell");
  EXPECT_EQ(op.symbol, "XAUUSD");
  EXPECT_EQ(op.comment, "c");
  EXPECT_FALSE(op.tem_dados_stop);
  EXPECT_EQ(op.status_stop, StatusStop::Desconhecido);
  EXPECT_FALSE(op.sl_inicial || op.sl_ultimo || op.valor_ponto || op.tp || op.sl_mudancas ||
               op.sl_afastamentos || op.saldo_abertura || op.posicoes_abertas);
  // 14 fields: field 13 present decides
  const Operacao q = unica(treze + ";0.00000");
  EXPECT_TRUE(q.tem_dados_stop);
  EXPECT_FALSE(q.sl_inicial);
  EXPECT_EQ(q.status_stop, StatusStop::Mantido);
  EXPECT_FALSE(unica(treze + "; \t").tem_dados_stop);
  // a 22nd empty field and further fields are ignored
  const Operacao c21 = unica(linha("1.1", "1.1"));
  const Operacao c22 = unica(linha("1.1", "1.1") + ";");
  const Operacao c23 = unica(linha("1.1", "1.1") + ";9;x");
  EXPECT_EQ(c22.posicoes_abertas, c21.posicoes_abertas);
  EXPECT_EQ(c23.posicoes_abertas, c21.posicoes_abertas);
}

TEST(LerPosicoes, StatusDoStop) {
  struct Caso {
    const char* sl_ini;
    const char* sl_ult;
    const char* entrada;
    StatusStop esperado;
  };
  const Caso casos[] = {
      {"1.1000", "1.0940", "1.1050", StatusStop::Afastado},  // e 0.0110 >= 1.2 × 0.0050
      {"1.1000", "1.1000", "1.1050", StatusStop::Mantido},
      {"1.1000", "", "1.1050", StatusStop::Afastado},  // removed
      {"1.1000", "0", "1.1050", StatusStop::Afastado},
      {"1.1000", "1.1120", "1.1050", StatusStop::Afastado},  // trailed past: distance counts
      {"1.1000", "1.1060", "1.1050", StatusStop::Mantido},
      {"1.1000", "1.0990", "1.1050", StatusStop::Afastado},  // e 0.0060: on the threshold
      {"1.1000", "1.0992", "1.1050", StatusStop::Mantido},   // e 0.0058: just below
      {"1.1050", "1.1050", "1.1050", StatusStop::Mantido},   // stop on the entry, left there
      {"1.1050", "1.6050", "1.1050", StatusStop::Afastado},  // then moved by 0.5
      {"0,000", "1.2", "1.1050", StatusStop::Mantido},       // no initial stop
      {"nan", "1.1", "1.1050", StatusStop::Mantido},         // NaN distance
  };
  for (const auto& c : casos) {
    EXPECT_EQ(unica(linha(c.sl_ini, c.sl_ult, "0", "", c.entrada)).status_stop, c.esperado)
        << c.sl_ini << " " << c.sl_ult;
  }
}

TEST(LerPosicoes, RegraDoMagic) {
  struct Caso {
    const char* magic;
    const char* comentario;
    std::int64_t esperado;
  };
  const Caso casos[] = {
      {"240804", "", 0},
      {"240804", "x", 0},
      {"77", "Valdor", 0},
      {"77", " Valdor ", 0},
      {"77", "valdor", 77},
      {"77", "Valdor 2", 77},
      {"-5", "", -5},
      {"+5", "", 5},
      {"12a", "", 0},
      {"12345678901234567890", "", 0},
      {"-", "", 0},
      {"", "", 0},
      {"-9223372036854775808", "", INT64_MIN},
      {"9223372036854775807", "", INT64_MAX},
      {"9223372036854775808", "", 0},
      {" 9 ", "", 9},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(unica(linha("", "", c.magic, c.comentario)).magic, c.esperado) << c.magic;
  }
}

TEST(LerPosicoes, IdentificadorEContagens) {
  auto com_id = [](std::string_view id) {
    return unica(std::string(id) + ";a;b;S;buy;1;1;1;1;0;0;0;;1;1;1;1;" + std::string(id) +
                 ";0;1;0");
  };
  EXPECT_EQ(com_id("+15").position_id, 15u);
  EXPECT_EQ(com_id("+15").sl_mudancas, 15u);
  EXPECT_EQ(com_id("-15").position_id, 0u);
  EXPECT_EQ(com_id("-15").sl_mudancas, std::nullopt);
  EXPECT_EQ(com_id("18446744073709551615").position_id, UINT64_MAX);
  EXPECT_EQ(com_id("18446744073709551616").position_id, 0u);
  EXPECT_EQ(com_id("4294967295").sl_mudancas, 4294967295u);
  EXPECT_EQ(com_id("4294967296").sl_mudancas, std::nullopt);
  EXPECT_EQ(com_id("+").position_id, 0u);
  EXPECT_EQ(com_id("1.0").sl_mudancas, std::nullopt);
}

TEST(LerPosicoes, NumerosDosCampos) {
  const std::vector<std::string_view> c = {"1,25", " 1.25 ", "1.234,56",       "-0",
                                           "nan",  "inf",    "1e400",          "1e-400",
                                           "",     "abc",    "\u00a01,5\u3000"};
  EXPECT_EQ(ler_campo_numero(c, 0), 1.25);
  EXPECT_EQ(ler_campo_numero(c, 1), 1.25);
  EXPECT_EQ(ler_campo_numero(c, 2), 0.0);
  EXPECT_EQ(ler_campo_numero(c, 5), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ler_campo_numero(c, 6), std::numeric_limits<double>::infinity());
  EXPECT_EQ(ler_campo_numero(c, 7), 0.0);
  EXPECT_EQ(ler_campo_numero(c, 9), 0.0);
  EXPECT_EQ(ler_campo_numero(c, 99), 0.0);
  EXPECT_EQ(ler_campo_numero(c, 10), 1.5);
  EXPECT_EQ(ler_campo_opcional(c, 3), std::nullopt);  // minus zero
  // Not finite means nothing about a stop or a balance.
  EXPECT_EQ(ler_campo_opcional(c, 4), std::nullopt);
  EXPECT_EQ(ler_campo_opcional(c, 5), std::nullopt);
  EXPECT_EQ(ler_campo_opcional(c, 6), std::nullopt);
  EXPECT_EQ(ler_campo_opcional(c, 7), std::nullopt);
  EXPECT_EQ(ler_campo_opcional(c, 8), std::nullopt);
  EXPECT_EQ(ler_campo_opcional(c, 99), std::nullopt);
  EXPECT_EQ(ler_campo_texto(c, 1), "1.25");
  EXPECT_EQ(ler_campo_texto(c, 99), "");
  EXPECT_EQ(ler_campo_contagem(c, 8), std::nullopt);
  // a long digit run with a comma still reads
  EXPECT_EQ(ler_numero_de_campo(std::string(80, '0') + ",5"), 0.5);
}

// A plain number is read where it stands in its line; any other text goes through the whole
// field, trimmed, with ',' as the point. Each text is tried inside the line and as the field
// that ends it.
TEST(LerPosicoes, NumerosDentroDaLinha) {
  const struct {
    std::string texto;
    double valor;  // 0 when it does not read
  } casos[] = {
      {"1.25", 1.25},
      {"+1.25", 1.25},
      {"-0.70", -0.70},
      {" 1.25", 1.25},
      {"1.25 ", 1.25},
      {"\t1,5\t", 1.5},
      {"\u00a01,5\u2009", 1.5},
      {"1,5e3", 1500.0},
      {"1E-2", 0.01},
      {".5", 0.5},
      {"5.", 5.0},
      {"-,5", -0.5},
      {"9007199254740993", 9007199254740992.0},  // past 2^53: rounded to even
      {"99999999999999999", 1e17},
      {"123456789012345678", 123456789012345678.0},
      {std::string(30, '0') + "1,5", 1.5},
      {"1.2.3", 0.0},
      {"1,2,3", 0.0},
      {"12a", 0.0},
      {"-", 0.0},
      {"", 0.0},
      {"  ", 0.0},
  };
  const std::string base = linha("1.1000", "1.1000");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const NumeroOpcional opcional = c.valor == 0.0 ? NumeroOpcional() : NumeroOpcional(c.valor);
    const Operacao meio = unica(trocar_campo(trocar_campo(base, 5, c.texto), 16, c.texto));
    EXPECT_EQ(meio.volume, c.valor);
    EXPECT_EQ(std::signbit(meio.volume), std::signbit(c.valor));
    EXPECT_EQ(meio.tp, opcional);
    for (const char* fim : {"", "\r"}) {
      const Operacao ultimo = unica(trocar_campo(base, 19, c.texto, 20) + fim);
      EXPECT_EQ(ultimo.saldo_abertura, opcional);
      EXPECT_EQ(ultimo.posicoes_abertas, std::nullopt);
    }
  }
}

TEST(LerPosicoes, ContagensEIdentificadorDentroDaLinha) {
  const struct {
    std::string texto;
    std::optional<std::uint64_t> valor;
  } casos[] = {
      {"7", 7},
      {"+7", 7},
      {" 7", 7},
      {"7\t", 7},
      {"007", 7},
      {std::string(23, '0') + "42", 42},
      {"4294967295", 4294967295u},
      {"4294967296", 4294967296u},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"1.0", std::nullopt},
      {"7a", std::nullopt},
  };
  const std::string base = linha("1.1000", "1.1000");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const std::optional<std::uint32_t> contagem =
        c.valor && *c.valor <= UINT32_MAX ? std::optional<std::uint32_t>(*c.valor) : std::nullopt;
    const Operacao op = unica(trocar_campo(trocar_campo(base, 0, c.texto), 17, c.texto));
    EXPECT_EQ(op.position_id, c.valor.value_or(0));
    EXPECT_EQ(op.sl_mudancas, contagem);
    for (const char* fim : {"", "\r"})
      EXPECT_EQ(unica(trocar_campo(base, 20, c.texto) + fim).posicoes_abertas, contagem);
  }
}

// Texts repeat over many lines and are looked up by a cheap mix of their bytes first: texts
// that mix alike (same length, first and last byte) still keep their own records apart.
TEST(LerPosicoes, TextosParecidosNaoSeConfundem) {
  const struct {
    const char* simbolo;
    const char* tipo;
    const char* comentario;
  } casos[] = {
      {"EURUSD", "buy", "grade 1"}, {"EXXXXD", "bay", "gxxxx 1"}, {"ELRUSD", "bUy", "g 1"}};
  std::string texto = CABECALHO;
  for (int volta = 0; volta < 3; ++volta)
    for (const auto& c : casos)
      texto += std::string("1;a;b;") + c.simbolo + ";" + c.tipo + ";1;1;1;1;0;0;0;" + c.comentario +
               "\n";
  const auto ops = ler_posicoes_csv(texto);
  ASSERT_EQ(ops.size(), 9u);
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const auto& c = casos[i % 3];
    EXPECT_EQ(ops[i].symbol, c.simbolo) << i;
    EXPECT_EQ(ops[i].type, minusculas(c.tipo)) << i;
    EXPECT_EQ(ops[i].comment, c.comentario) << i;
  }
}

TEST(LerPosicoes, TipoEmMinusculasSimboloIntacto) {
  const Operacao op = unica("1;a;b;EurUsd;SELL;1;1;1;1;0;0;0;");
  EXPECT_EQ(op.type, "sell");
  EXPECT_EQ(op.symbol, "EurUsd");
  EXPECT_EQ(unica("1;a;b;S;\u0130;1;1;1;1;0;0;0;").type, "i\u0307");  // full mapping
}

// Parts that cancel out add up to the rounding of their sum, which must not make a win or a
// loss; a net the parts really leave, however small, stays.
TEST(ResultadoLiquido, SobraDoArredondamentoNaoEResultado) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  struct Caso {
    double profit, commission, swap, liquido;
  };
  const Caso casos[] = {
      {1.00, -1.40, 0.40, 0},  // 1.1e-16 when added plainly
      {0.30, -0.10, -0.20, 0},
      {0.70, -0.40, -0.30, 0},
      {2.20, -1.10, -1.10, 0},
      {1.001, -1.40, 0.399, 0},  // more decimals than cents
      {123456789.01, -123456789.00, -0.01, 0},
      {10, -0.5, 0, 9.5},
      {0.001, 0, 0, 0.001},
      {1000000.01, -1000000, 0, 1000000.01 - 1000000},
      {-0.01, 0, 0, -0.01},
      {0, 0, 0, 0},
      {INF, -1, 0, INF},
      {-INF, 0, 5, -INF},
  };
  for (const Caso& c : casos) {
    Operacao op;
    op.profit = c.profit;
    op.commission = c.commission;
    op.swap = c.swap;
    EXPECT_EQ(resultado_liquido(op), c.liquido) << c.profit << " " << c.commission << " " << c.swap;
  }
  Operacao nan;
  nan.profit = std::nan("");
  EXPECT_TRUE(std::isnan(resultado_liquido(nan)));
}

}  // namespace
}  // namespace vuro
