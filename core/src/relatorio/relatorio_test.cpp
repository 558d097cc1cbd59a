/*
 * Tests `ler_relatorio_html` and its cell helpers on two report files and on short reports built
 * here. `linha` and `titulo` build data rows and section-title rows, and the tests join them into
 * report texts. File bytes first go through `decodificar_texto`, and `conferir` then checks the
 * result field by field. The cases cover the account header, the balance, which rows each section
 * lets through, how the thirteen cells map to a position when some are empty or unreadable, NUL
 * bytes, and variants of the markup.
 */
#include "relatorio/relatorio.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "decodificacao.hpp"
#include "numeros.hpp"

namespace vuro {

// gtest prints a `PosicaoRelatorio` through this when an `EXPECT_EQ` on positions fails; an absent
// stop or target is printed as "-".
void PrintTo(const PosicaoRelatorio& p, std::ostream* os) {
  auto opc = [](const std::optional<double>& v) { return v ? curto(*v) : std::string("-"); };
  *os << "{" << p.abertura << " #" << p.position_id << " " << p.symbol << " " << p.type << " "
      << curto(p.volume) << " @" << curto(p.preco_ent) << " sl " << opc(p.sl_inicial) << " tp "
      << opc(p.tp) << " | " << p.fechamento << " @" << curto(p.preco_sai) << " c "
      << curto(p.commission) << " s " << curto(p.swap) << " p " << curto(p.profit) << "}";
}

namespace {

// Shorthand for an absent S/L, T/P or expected position in the tables below.
constexpr std::nullopt_t SEM = std::nullopt;

// Opened in binary so a byte-order mark and UTF-16 bytes reach `decodificar_texto` unchanged.
// `EXPECT_TRUE` rather than `ASSERT_TRUE`: a missing file gives an empty string and the test goes
// on to fail on its fields.
std::string ler_arquivo(const std::string& nome) {
  std::ifstream f(std::string(VURO_DIR_DADOS) + "/relatorio/" + nome, std::ios::binary);
  EXPECT_TRUE(f.good()) << nome;
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Cells are pasted in unescaped, so markup and entities written in a case reach the reader as they
// are.
std::string linha(std::initializer_list<std::string> celulas) {
  std::string s = "<tr align=\"right\">";
  for (const auto& c : celulas) s += "<td>" + c + "</td>";
  return s + "</tr>\n";
}

// Shape of a section title: one centered header cell spanning the thirteen columns, its text in
// bold.
std::string titulo(const std::string& t) {
  return "<tr align=\"center\"><th colspan=\"13\"><div><b>" + t + "</b></div></th></tr>\n";
}

// Mixed-case symbol "PETR4". The expected value holds "petr4" because the reader lower-cases the
// whole report.
const std::string POSICAO_COMPLETA =
    linha({"2024.03.11 09:05:12", "1001", "PETR4", "buy", "100", "37.52", "37.10", "38.20",
           "2024.03.11 11:47:03", "38.20", "-2.50", "0.00", "68.00"});
const PosicaoRelatorio ESPERADA_COMPLETA{
    "2024.03.11 09:05:12", 1001,  "petr4", "buy", 100,  37.52, 37.10, 38.20,
    "2024.03.11 11:47:03", 38.20, -2.50,   0.00,  68.00};

// Contents of `relatorio_pt.html`; the second to fourth positions have no S/L, no T/P, or neither.
const std::vector<PosicaoRelatorio> POSICOES_PT = {
    ESPERADA_COMPLETA,
    {"2024.03.11 14:20:45", 1002, "winj24", "sell", 2, 128455, SEM, SEM, "2024.03.11 14:58:10",
     128610, -1.20, 0, -62.00},
    {"2024.03.12 10:02:33", 1003, "vale3", "buy", 200, 62.30, SEM, 63.05, "2024.03.12 16:30:00",
     63.05, -4.00, 0, 150.00},
    {"2024.03.13 09:31:00", 1004, "wdoj24", "sell", 1, 5012.5, 5030.0, SEM, "2024.03.13 10:14:27",
     5030.0, -1.20, 0, -175.00},
    {"2024.03.14 15:10:20", 1005, "petr4", "sell", 300, 38.40, 38.90, 37.90, "2024.03.15 11:05:41",
     38.08, -3.00, -0.85, 96.00},
};

const std::vector<PosicaoRelatorio> POSICOES_EN = {
    {"2024.05.06 08:15:40", 50010001, "eurusd", "buy", 0.10, 1.07512, 1.07312, 1.07912,
     "2024.05.06 13:02:11", 1.07912, -0.70, 0.00, 40.00},
    {"2024.05.06 14:30:05", 50010002, "xauusd", "sell", 0.05, 2321.45, SEM, SEM,
     "2024.05.07 09:12:44", 2330.15, -0.35, -1.42, -43.50},
    {"2024.05.07 10:01:22", 50010003, "gbpjpy", "buy", 0.20, 195.350, SEM, 195.850,
     "2024.05.07 15:40:09", 195.850, -1.40, 0, 63.81},
    {"2024.05.08 16:45:00", 50010004, "eurusd", "sell", 0.10, 1.07480, 1.07680, SEM,
     "2024.05.08 17:30:30", 1.07680, -0.70, 0, -20.00},
};

// Account, company and currency as the reader gives them, lower-cased.
const RelatorioTerminal ESPERADO_PT{10064.25, "51234567", "corretora exemplo s.a.", "brl",
                                    POSICOES_PT};
const RelatorioTerminal ESPERADO_EN{1035.74, "7712345", "example markets ltd", "usd", POSICOES_EN};

// Field by field, so a failure names the field that differs.
void conferir(const RelatorioTerminal& r, const RelatorioTerminal& esperado) {
  EXPECT_EQ(r.conta, esperado.conta);
  EXPECT_EQ(r.moeda, esperado.moeda);
  EXPECT_EQ(r.empresa, esperado.empresa);
  EXPECT_EQ(r.saldo, esperado.saldo);
  EXPECT_EQ(r.posicoes, esperado.posicoes);
}

// "\xFF\xFE" is the UTF-16 little-endian byte-order mark, so this file only reads after decoding.
TEST(RelatorioArquivo, PortuguesEmUtf16ComMarca) {
  const std::string bytes = ler_arquivo("relatorio_pt.html");
  ASSERT_GE(bytes.size(), 2u);
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  conferir(ler_relatorio_html(decodificar_texto(bytes)), ESPERADO_PT);
  // The readable source of the same file gives the same result.
  conferir(ler_relatorio_html(decodificar_texto(ler_arquivo("relatorio_pt.fonte"))), ESPERADO_PT);
}

// The same UTF-8 bytes are read without and with a UTF-8 byte-order mark prepended, and both must
// give the same report.
TEST(RelatorioArquivo, InglesEmUtf8ComESemMarca) {
  const std::string bytes = ler_arquivo("relatorio_en.html");
  conferir(ler_relatorio_html(decodificar_texto(bytes)), ESPERADO_EN);
  conferir(ler_relatorio_html(decodificar_texto("\xEF\xBB\xBF" + bytes)), ESPERADO_EN);
}

// Unclosed rows, rows without cells, and an account cell whose `</td>` never comes within its row
// all leave every field empty.
TEST(Relatorio, TextoQueNaoERelatorio) {
  for (const std::string t : {"", "<tr", "<tr></tr>", "<table><tr><td>x</td>", "texto qualquer",
                              "<tr><td>conta:</td><td>1</tr>"}) {
    const RelatorioTerminal r = ler_relatorio_html(t);
    EXPECT_FALSE(r.saldo) << t;
    EXPECT_EQ(r.conta, "") << t;
    EXPECT_EQ(r.empresa, "") << t;
    EXPECT_EQ(r.moeda, "") << t;
    EXPECT_TRUE(r.posicoes.empty()) << t;
  }
}

// The label needs at least one colon directly after its word. The account is taken from the value
// before any '(', and the currency is the text after '(' up to ',' or ')'. A later account row
// replaces the account but keeps an earlier currency when it has none. Empty cells between label
// and value are skipped, and the last company row wins.
TEST(Relatorio, CabecalhoDaConta) {
  struct Caso {
    std::string linhas, conta, moeda, empresa;
  } casos[] = {
      {linha({"ACCOUNT:", "7712345 (USD, Srv-Live, real)"}), "7712345", "usd", ""},
      {linha({"Conta", "51234567 (  BRL , x)"}), "51234567", "brl", ""},
      {linha({"Conta::", "51234567 (BRL)"}), "51234567", "brl", ""},
      {linha({"Conta :", "51234567 (BRL)"}), "", "", ""},  // a blank before the colon
      {linha({"Conta:", "51234567"}), "51234567", "", ""},
      {linha({"Conta:", "51234567 ) x ( y"}), "51234567", "", ""},
      {linha({"Conta:", "51234567 (BRL)"}) + linha({"Conta:", "99 sem moeda"}), "99", "brl", ""},
      {linha({"Conta:", "", "", "51234567 (BRL)"}), "51234567", "brl", ""},
      {linha({"Company:", "Example &amp; Co"}) + linha({"Empresa:", "<b>Corretora X</b>"}), "", "",
       "corretora x"},
      {linha({"Company:", "Example &amp; Co"}), "", "", "example & co"},
      {linha({"Empresa:"}), "", "", ""},
  };
  for (const auto& c : casos) {
    const RelatorioTerminal r = ler_relatorio_html(c.linhas);
    EXPECT_EQ(r.conta, c.conta) << c.linhas;
    EXPECT_EQ(r.moeda, c.moeda) << c.linhas;
    EXPECT_EQ(r.empresa, c.empresa) << c.linhas;
  }
}

// The value is the next non-empty cell in the same row. Spaces and ',' are removed, so "10 064.25"
// reads 10064.25. Within a row the last label decides, and "x" after "Balance:" voids that row's
// 7. Across rows the first readable balance is kept.
TEST(Relatorio, Saldo) {
  struct Caso {
    std::string linhas;
    std::optional<double> saldo;
  } casos[] = {
      {linha({"Saldo:", "<b>10 064.25</b>", "Margem Livre:", "9 430.75", "Margem:", "1"}),
       10064.25},
      {linha({"Crédito:", "0.00", "Balance:", "1,035.74"}), 1035.74},
      {linha({"Saldo :", "5"}), 5.0},  // the label is trimmed once its colons are gone
      {linha({"Saldo", "5"}), SEM},    // no colon, no label
      {linha({"Saldo:"}) + linha({"5"}), SEM},
      {linha({"Saldo:", "n/d"}) + linha({"Saldo:", "7"}), 7.0},
      {linha({"Saldo:", "7"}) + linha({"Saldo:", "8"}), 7.0},
      {linha({"Saldo:", "7", "Balance:", "8"}), 8.0},
      {linha({"Saldo:", "7", "Balance:", "x"}) + linha({"Saldo:", "9"}), 9.0},
      {linha({"Saldo:", "&nbsp;", "3"}), 3.0},  // empty cells are not counted
  };
  for (const auto& c : casos) EXPECT_EQ(ler_relatorio_html(c.linhas).saldo, c.saldo) << c.linhas;
}

// Rows before any title are ignored. The title can be in any case, with or without accents, or sit
// in a header cell among other cells. Open-positions, orders and deals titles stop the reading,
// while a title such as "Resultados" does not.
TEST(Relatorio, SecoesDecidemQuaisLinhasSaoLidas) {
  struct Caso {
    std::string texto;
    std::size_t posicoes;
  } casos[] = {
      {POSICAO_COMPLETA, 0},
      {titulo("Posições") + POSICAO_COMPLETA, 1},
      {titulo("POSIÇÕES") + POSICAO_COMPLETA, 1},
      {titulo("Posicoes") + POSICAO_COMPLETA, 1},
      {"<tr><td></td><th><b>Posições</b></th><td>&nbsp;</td></tr>" + POSICAO_COMPLETA, 1},
      {titulo("Positions") + POSICAO_COMPLETA, 1},
      {titulo("Posições Abertas") + POSICAO_COMPLETA, 0},
      {titulo("Open Positions") + POSICAO_COMPLETA, 0},
      {titulo("Posições") + titulo("Ordens") + POSICAO_COMPLETA, 0},
      {titulo("Posições") + titulo("Orders") + titulo("Deals") + POSICAO_COMPLETA, 0},
      {titulo("Ordens") + titulo("Transações") + POSICAO_COMPLETA + titulo("Posições") +
           POSICAO_COMPLETA,
       1},
      {titulo("Posições") + titulo("Resultados") + POSICAO_COMPLETA, 1},
      {titulo("Posições") + linha({"Posições", "x"}) + POSICAO_COMPLETA + POSICAO_COMPLETA, 2},
  };
  for (const auto& c : casos) {
    const RelatorioTerminal r = ler_relatorio_html(c.texto);
    EXPECT_EQ(r.posicoes.size(), c.posicoes) << c.texto;
    for (const auto& p : r.posicoes) EXPECT_EQ(p, ESPERADA_COMPLETA);
  }
}

// Empty S/L and T/P cells (a trade without stop) must neither lose the position nor shift
// its columns.
TEST(Relatorio, CelulasVaziasNaoDeslocamAsColunas) {
  // Opening and closing times; a positions row must carry them where the thirteen columns put
  // them.
  const std::string A = "2024.03.11 09:05:12", F = "2024.03.11 11:47:03";
  struct Caso {
    std::string linha;
    std::optional<PosicaoRelatorio> esperada;
  } casos[] = {
      {linha({A, "7", "WINJ24", "sell", "2", "128 455", "", "", F, "128 610", "-1.20", "0.00",
              "<b>-62.00</b>"}),
       PosicaoRelatorio{A, 7, "winj24", "sell", 2, 128455, SEM, SEM, F, 128610, -1.2, 0, -62}},
      {linha({A, "7", "X", "buy", "1", "10", "&nbsp;", "11", F, "11", "", "", "1"}),
       PosicaoRelatorio{A, 7, "x", "buy", 1, 10, SEM, 11, F, 11, 0, 0, 1}},
      // An extra non-empty cell after the thirteenth would slide into the fields if the
      // empty ones were dropped first.
      {linha({A, "7", "X", "buy", "1", "10", "", "", F, "11", "-1", "-2", "3", "comentário"}),
       PosicaoRelatorio{A, 7, "x", "buy", 1, 10, SEM, SEM, F, 11, -1, -2, 3}},
      {linha({A, "7", "X", "buy", "1", "10", "0.00", "-5", F, "11", "x", "y", "z"}),
       PosicaoRelatorio{A, 7, "x", "buy", 1, 10, SEM, SEM, F, 11, 0, 0, 0}},
      {linha({A, "+7", "X", "buy", "1", "10", "9", "12", F, "11", "0", "0", "1"}),
       PosicaoRelatorio{A, 7, "x", "buy", 1, 10, 9, 12, F, 11, 0, 0, 1}},
      // Required cells: position, volume, entry and exit prices.
      {linha({A, "", "X", "buy", "1", "10", "9", "12", F, "11", "0", "0", "1"}), SEM},
      {linha({A, "+", "X", "buy", "1", "10", "9", "12", F, "11", "0", "0", "1"}), SEM},
      {linha({A, "-7", "X", "buy", "1", "10", "9", "12", F, "11", "0", "0", "1"}), SEM},
      {linha({A, "7", "X", "buy", "", "10", "9", "12", F, "11", "0", "0", "1"}), SEM},
      {linha({A, "7", "X", "buy", "1", "", "9", "12", F, "11", "0", "0", "1"}), SEM},
      {linha({A, "7", "X", "buy", "1", "10", "9", "12", F, "", "0", "0", "1"}), SEM},
      // A number that is not finite makes the row unreadable; in S/L or T/P it is no stop.
      {linha({A, "7", "X", "buy", "inf", "10", "9", "12", F, "11", "0", "0", "1"}), SEM},
      {linha({A, "7", "X", "buy", "1", "nan", "9", "12", F, "11", "0", "0", "1"}), SEM},
      {linha({A, "7", "X", "buy", "1", "10", "9", "12", F, "11", "-inf", "0", "1"}), SEM},
      {linha({A, "7", "X", "buy", "1", "10", "9", "12", F, "11", "0", "NaN", "1"}), SEM},
      {linha({A, "7", "X", "buy", "1", "10", "9", "12", F, "11", "0", "0", "1e999"}), SEM},
      {linha({A, "7", "X", "buy", "1", "10", "inf", "Infinity", F, "11", "0", "0", "1"}),
       PosicaoRelatorio{A, 7, "x", "buy", 1, 10, SEM, SEM, F, 11, 0, 0, 1}},
      // Twelve cells are not a positions row.
      {linha({A, "7", "X", "buy", "1", "10", "9", "12", F, "11", "0", "0"}), SEM},
      // Not where a positions row has its times: the non-empty cells are counted instead.
      {linha({A, "", "7", "X", "buy", "1", "10", "9", "12", F, "11", "0", "0", "1"}),
       PosicaoRelatorio{A, 7, "x", "buy", 1, 10, 9, 12, F, 11, 0, 0, 1}},
      {linha({A, "", "7", "X", "buy", "1", "10", "", "", F, "11", "0", "0", "1"}), SEM},
  };
  // Each row follows a positions title, so only the row's own cells decide whether a position
  // comes out.
  for (const auto& c : casos) {
    const RelatorioTerminal r = ler_relatorio_html(titulo("Posições") + c.linha);
    if (!c.esperada) {
      EXPECT_TRUE(r.posicoes.empty()) << c.linha;
      continue;
    }
    ASSERT_EQ(r.posicoes.size(), 1u) << c.linha;
    EXPECT_EQ(r.posicoes[0], *c.esperada) << c.linha;
  }
}

// The positions file's rule, a row for a line: a NUL in any cell of a row (or in its markup)
// costs that row, and only that one; the NULs a crash leaves at the end cut short only the row
// they end in.
TEST(Relatorio, UmNulCustaSoASuaLinha) {
  using namespace std::string_literals;
  // Same shape as `ESPERADA_COMPLETA` with a different id and symbol, so a lost row is told apart
  // from its neighbours.
  const std::string A = "2024.03.11 09:05:12", F = "2024.03.11 11:47:03";
  const std::vector<std::string> celulas = {A,    "7", "XAUUSD", "buy", "1", "10", "9",
                                            "12", F,   "11",     "0",   "0", "1"};
  const PosicaoRelatorio setima{A, 7, "xauusd", "buy", 1, 10, 9, 12, F, 11, 0, 0, 1};
  const std::string antes = POSICAO_COMPLETA;
  const std::string depois =
      linha({"2024.03.12 10:02:33", "1003", "VALE3", "buy", "200", "62.30", "", "63.05",
             "2024.03.12 16:30:00", "63.05", "-4.00", "0.00", "150.00"});
  const std::vector<PosicaoRelatorio> outras = {ESPERADA_COMPLETA, POSICOES_PT[2]};
  // The row under test always sits between two good rows, so any damage that spread would show in
  // `outras`.
  const auto ler = [&](const std::string& meio) {
    return ler_relatorio_html(titulo("Posições") + antes + meio + depois).posicoes;
  };
  // Unlike `linha`, the row tag has no attributes, which must not matter.
  const auto linha_de = [](const std::vector<std::string>& cs) {
    std::string s = "<tr>";
    for (const std::string& c : cs) s += "<td>" + c + "</td>";
    return s + "</tr>\n";
  };
  // Without NULs all three rows are read; this baseline makes the losses below come from the NUL
  // alone.
  ASSERT_EQ(ler(linha_de(celulas)),
            (std::vector<PosicaoRelatorio>{ESPERADA_COMPLETA, setima, POSICOES_PT[2]}));
  for (std::size_t k = 0; k < celulas.size(); ++k) {
    // A NUL at the start, the middle and the end of each of the thirteen cells: 39 reports, each
    // losing only the middle row.
    for (std::size_t onde : {std::size_t{0}, celulas[k].size() / 2, celulas[k].size()}) {
      std::vector<std::string> com_nul = celulas;
      com_nul[k].insert(onde, "\0"s);
      EXPECT_EQ(ler(linha_de(com_nul)), outras) << k << " " << onde;
    }
  }
  std::string na_marcacao = linha_de(celulas);
  // The NUL lands right after '<' of the first "<td>".
  na_marcacao.insert(na_marcacao.find("<td>") + 1, "\0"s);
  EXPECT_EQ(ler(na_marcacao), outras);
  // Account and balance rows are rows too.
  const RelatorioTerminal cabecalho =
      ler_relatorio_html(linha({"Conta:", "5123\0 4567 (BRL)"s}) + linha({"Empresa:", "Gama"}) +
                         linha({"Saldo:", "1\0 000"s}) + linha({"Saldo:", "2 000"}));
  // The NUL in the account cell loses both account and currency. The damaged balance row gives
  // nothing, so the next row's 2000 is the first readable balance.
  EXPECT_EQ(cabecalho.conta, "");
  EXPECT_EQ(cabecalho.moeda, "");
  EXPECT_EQ(cabecalho.empresa, "gama");
  EXPECT_EQ(cabecalho.saldo, 2000.0);
  // A crash's NULs at the end.
  const std::string nuls(4096, '\0');
  const std::string inteiro = titulo("Posições") + antes + depois;
  EXPECT_EQ(ler_relatorio_html(inteiro + nuls).posicoes, outras);
  // Cutting 12 bytes removes "0</td></tr>\n", so the last row ends in NULs instead of "</tr" and
  // only that row is lost.
  EXPECT_EQ(ler_relatorio_html(inteiro.substr(0, inteiro.size() - 12) + nuls).posicoes,
            std::vector<PosicaoRelatorio>{ESPERADA_COMPLETA});
  // The report a terminal wrote, a NUL in one symbol.
  std::string arquivo = ler_arquivo("relatorio_en.html");
  // The file is UTF-8, so the inserted byte stays a NUL after decoding and costs the second
  // English position, the XAUUSD one.
  arquivo.insert(arquivo.find("XAUUSD") + 3, "\0"s);
  RelatorioTerminal esperado = ESPERADO_EN;
  esperado.posicoes.erase(esperado.posicoes.begin() + 1);
  conferir(ler_relatorio_html(decodificar_texto(arquivo)), esperado);
}

// Upper-case tags, `th` cells standing for data cells and attributes on a cell all read as the
// plain row.
TEST(Relatorio, MarcacaoDasLinhasECelulas) {
  const std::string pos = titulo("Posições");
  const std::string celulas_th =
      "<TR><TH>2024.03.11 09:05:12</TH><th>1001</th><th>PETR4</th><th>buy</th><th>100</th>"
      "<th>37.52</th><th>37.10</th><th>38.20</th><th>2024.03.11 11:47:03</th><th>38.20</th>"
      "<td>-2.50</td><td>0.00</td><td class=\"x\">68.00</TD></TR>";
  EXPECT_EQ(ler_relatorio_html(pos + celulas_th).posicoes,
            std::vector<PosicaoRelatorio>{ESPERADA_COMPLETA});
  // A row without its "</tr" is lost, and so is everything after it.
  std::string sem_fim = POSICAO_COMPLETA;
  sem_fim.erase(sem_fim.find("</tr>"));
  EXPECT_TRUE(ler_relatorio_html(pos + sem_fim).posicoes.empty());
  // The closing mark of a cell is looked for inside its own row only.
  const std::string aberta =
      "<tr><td>Saldo:</td><td>5</tr><tr><td></td></tr>" + linha({"Saldo:", "6"});
  // The first row's open cell does not reach into later rows, so it gives no balance, and the 6 of
  // the third row is taken.
  EXPECT_EQ(ler_relatorio_html(aberta).saldo, 6.0);
  const std::string sem_maior = "<tr><td>Saldo:</td><td</tr><tr><td>>7</td></tr>";
  // The cell tag with no '>' before its row ends yields no value, and the ">7" of the next row is
  // not read in its place.
  EXPECT_FALSE(ler_relatorio_html(sem_maior).saldo);
}

}  // namespace
}  // namespace vuro
