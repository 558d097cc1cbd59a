/*
 * Checks the worksheet XML that folha_xml writes by searching its text. The helpers cut one <c>
 * element out by reference and build the exact element expected for a number or an inline-string
 * cell, so each assertion compares reference, style index and content together. The cases cover
 * column letters, XML escaping, the short and complete layouts, money rounded to the cent, and how
 * metric values and changes become numbers, texts or dashes.
 */
#include "planilha/folha.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vuro {
namespace {

// The <c> element of one reference, or empty.
std::string celula(const std::string& xml, const std::string& referencia) {
  auto inicio = xml.find("<c r=\"" + referencia + "\"");
  if (inicio == std::string::npos) return "";
  return xml.substr(inicio, xml.find("</c>", inicio) + 4 - inicio);
}

std::string numero(const std::string& ref, int estilo, const std::string& v) {
  return "<c r=\"" + ref + "\" s=\"" + std::to_string(estilo) + "\"><v>" + v + "</v></c>";
}

std::string texto(const std::string& ref, int estilo, const std::string& t) {
  return "<c r=\"" + ref + "\" s=\"" + std::to_string(estilo) +
         "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + t + "</t></is></c>";
}

// A comparison of May against April with 12 and 0 trades, a loss of 1500.5 and a reference result
// of 0, in R$; the tests add metric deltas or change the results on this base.
LinhaExport comparacao(std::vector<DeltaExport> deltas = {}) {
  return {"2024-05-01", "2024-05-31",     "2024-04-01", "2024-04-30", 12, 0, -1500.5, 0,
          "R$",         std::move(deltas)};
}

TEST(Folha, LetrasDaColuna) {
  // The last case is the largest uint32_t: letras_da_coluna adds 1 in 64 bits, so it does not wrap
  // to 0 and give an empty string.
  const std::pair<std::uint32_t, std::string> casos[] = {
      {0, "A"},   {15, "P"},   {25, "Z"},    {26, "AA"},
      {27, "AB"}, {701, "ZZ"}, {702, "AAA"}, {4294967295u, "MWLQKWV"}};
  for (const auto& [coluna, letras] : casos) EXPECT_EQ(letras_da_coluna(coluna), letras);
  EXPECT_EQ(nova_celula(5, 2, 3, 1.0).referencia, "C5");
}

TEST(Folha, EscaparXml) {
  // & is escaped before the others, so an existing entity is escaped again, and the single quote
  // is left as it is.
  EXPECT_EQ(escapar_xml("<Demo & Co> \"x\" 'y' &amp;"),
            "&lt;Demo &amp; Co&gt; &quot;x&quot; 'y' &amp;amp;");
  // Control characters cannot stand in XML 1.0 at all; tab and line ends can.
  EXPECT_EQ(escapar_xml(std::string("a\x01"
                                    "b\x1f"
                                    "\tc\nd\re\0f",
                                    12)),
            "ab\tc\nd\ref");
  // Nor U+FFFE, U+FFFF, surrogates (a lone one as CESU-8 writes it) or broken UTF-8; the
  // characters around them, astral ones included, stay.
  EXPECT_EQ(escapar_xml("a\uFFFEb\uFFFFc\xED\xA0\x80"
                        "d\xED\xBF\xBF"
                        "e\xFF\xC3"
                        "f"),
            "abcdef");
  // All of these stay, because the filter drops only code points below 0x20 other than tab and
  // line ends, surrogates, U+FFFE and U+FFFF; U+FFFD, private use, an emoji, ç, DEL and U+0085
  // pass.
  EXPECT_EQ(escapar_xml("\uFFFD\uE000\U0001F600\u00E7\x7F\u0085"),
            "\uFFFD\uE000\U0001F600\u00E7\x7F\u0085");
}

TEST(Folha, FormaCurtaComUmaComparacao) {
  const auto xml = folha_xml("1", "B", {comparacao()}, false);
  EXPECT_NE(
      xml.find(R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"),
      std::string::npos);
  // The filter runs from the header in column A to column 15, P, on the last comparison row, here
  // 2.
  EXPECT_TRUE(xml.ends_with(R"(</sheetData><autoFilter ref="A1:P2"/></worksheet>)"));
  for (auto ausente : {"sheetPr", "mergeCells", "drawing", "outlineLevel=\"1\"", "<row r=\"3\""}) {
    EXPECT_EQ(xml.find(ausente), std::string::npos) << ausente;
  }
  EXPECT_EQ(celula(xml, "A1"), texto("A1", 3, "Período"));
  EXPECT_EQ(celula(xml, "E1"), texto("E1", 3, "Lucro/prejuízo (R$)"));
  EXPECT_EQ(celula(xml, "P1"), texto("P1", 3, "Δ DD (%)"));
  EXPECT_EQ(celula(xml, "A2"), texto("A2", 4, "01/05/2024 a 31/05/2024"));
  EXPECT_EQ(celula(xml, "B2"), texto("B2", 4, "01/04/2024 a 30/04/2024"));
  EXPECT_EQ(celula(xml, "C2"), numero("C2", 5, "12"));
  // A negative result takes style 8; the zero reference result in F2 takes 7, since only a value
  // below zero counts as negative.
  EXPECT_EQ(celula(xml, "E2"), numero("E2", 8, "-1500.5"));
  EXPECT_EQ(celula(xml, "F2"), numero("F2", 7, "0"));
  // Cells of a row come in column order.
  EXPECT_LT(xml.find("<c r=\"F2\""), xml.find("<c r=\"G2\""));
  EXPECT_LT(xml.find("<c r=\"O2\""), xml.find("<c r=\"P2\""));
}

// Money cells hold the amount to the cent, as the pages write it, not the sums' noise.
TEST(Folha, DinheiroEmCentavos) {
  struct Caso {
    double resultado;
    int estilo;
    const char* v;
  };
  // -0.004 becomes "-0.00", loses its sign and is written as 0 with the positive style, since the
  // style is chosen after rounding; 1366844.9699999997 comes out as 1366844.97.
  const Caso casos[] = {
      {352.59000000000003, 7, "352.59"},
      {533.6999999999999, 7, "533.7"},
      {-1500.5, 8, "-1500.5"},
      {-0.004, 7, "0"},
      {0.005, 7, "0.01"},
      {1366844.9699999997, 7, "1366844.97"},
  };
  for (const Caso& c : casos) {
    LinhaExport linha = comparacao();
    linha.resultado = linha.resultado_ant = c.resultado;
    const auto xml = folha_xml("1", "B", {linha}, false);
    EXPECT_EQ(celula(xml, "E2"), numero("E2", c.estilo, c.v)) << c.resultado;
    EXPECT_EQ(celula(xml, "F2"), numero("F2", c.estilo, c.v)) << c.resultado;
  }
}

TEST(Folha, FormaCompletaComBlocosDeGrafico) {
  const auto xml = folha_xml("<Demo & Co>", "Corretora", {comparacao(), comparacao()}, true);
  EXPECT_NE(xml.find(R"(<sheetPr><outlinePr summaryBelow="0" summaryRight="0"/></sheetPr>)"),
            std::string::npos);
  // Title, account line and an empty row 3 come before the header on row 4, so the pane splits at
  // 4.
  EXPECT_NE(xml.find(R"(<pane ySplit="4" topLeftCell="A5")"), std::string::npos);
  EXPECT_TRUE(
      xml.ends_with(R"(<mergeCells count="2"><mergeCell ref="A1:F1"/>)"
                    R"(<mergeCell ref="A2:F2"/></mergeCells><drawing r:id="rId1"/></worksheet>)"));
  EXPECT_EQ(celula(xml, "A1"), texto("A1", 1, "CADRIX Vuro — comparações de período"));
  EXPECT_EQ(celula(xml, "A2"), texto("A2", 2, "Conta &lt;Demo &amp; Co&gt; · Corretora"));
  // Comparisons sit on row 5 + 16 × index, rows 5 and 21; B21 holds the second one's reference
  // period with style 13.
  EXPECT_EQ(celula(xml, "A5"), texto("A5", 13, "01/05/2024 a 31/05/2024"));
  EXPECT_EQ(celula(xml, "B21"), texto("B21", 13, "01/04/2024 a 30/04/2024"));
  EXPECT_EQ(xml.find("<row r=\"3\""), std::string::npos);
  // Rows 6–20 and 22–36 are each comparison's 15 chart rows, written empty at outline level 1;
  // rows 5 and 21 hold cells, so they are not.
  for (int r = 1; r <= 36; ++r) {
    const bool bloco = (r >= 6 && r <= 20) || (r >= 22 && r <= 36);
    const std::string vazia = "<row r=\"" + std::to_string(r) + "\" outlineLevel=\"1\"/>";
    EXPECT_EQ(xml.find(vazia) != std::string::npos, bloco) << r;
  }
  EXPECT_EQ(xml.find("<row r=\"37\""), std::string::npos);
}

TEST(Folha, LinhaDosNomesDasColunasCabeDuasLinhas) {
  for (const auto& [completa, linha] : {std::pair{false, "1"}, std::pair{true, "4"}}) {
    const auto xml = folha_xml("1", "B", {comparacao()}, completa);
    EXPECT_NE(xml.find(std::string("<row r=\"") + linha + R"(" ht="30" customHeight="1">)"),
              std::string::npos)
        << linha;
    // A second search starting past the first hit finds nothing, so only the header row sets its
    // own height.
    EXPECT_EQ(xml.find("customHeight", xml.find("customHeight") + 1), std::string::npos) << linha;
  }
}

TEST(Folha, ValoresEVariacoesDasMetricas) {
  // Deltas are {key, text, change, improved}; with no number given, the text is read back. DD
  // accepts queda_pct and queda, and whichever of its deltas comes first in the list wins: "queda"
  // in the first comparison, "queda_pct" in the second.
  const auto xml = folha_xml("", "",
                             {comparacao({{"acerto", "52,3%", 12.35, true},
                                          {"ganho_medio", "1.234,56", -0.05, false},
                                          {"perda_media", "R$ 1.000,00", 7, true},
                                          {"queda", "−12,5%", 1e308, false},
                                          {"queda_pct", "99", 1, true},
                                          {"acerto", "1", 1, true}}),
                              comparacao({{"queda_pct", " US$ 12,00 ", -2.25, true},
                                          {"queda", "+1e3", 0.04, false},
                                          {"payoff", "inf", 0, true},
                                          {"ganho_medio", "1,5e2%", 0, true},
                                          {"perda_media", "-,5", 0, false}})},
                             false);
  // First comparison: the first delta of a metric's keys wins; no payoff gives dashes.
  EXPECT_EQ(celula(xml, "G2"), numero("G2", 12, "52.3"));
  // The changes whole: the cell's format writes them in whole %.
  EXPECT_EQ(celula(xml, "L2"), numero("L2", 9, "12.35"));
  // Dots are thousand separators and are dropped, then the comma becomes the point: "1.234,56" →
  // 1234.56, style 11 since there is no %.
  EXPECT_EQ(celula(xml, "H2"), numero("H2", 11, "1234.56"));
  EXPECT_EQ(celula(xml, "M2"), numero("M2", 10, "-0.05"));
  EXPECT_EQ(celula(xml, "I2"), texto("I2", 4, "R$ 1.000,00"));
  EXPECT_EQ(celula(xml, "N2"), numero("N2", 9, "7"));
  EXPECT_EQ(celula(xml, "J2"), texto("J2", 4, "—"));
  EXPECT_EQ(celula(xml, "O2"), texto("O2", 4, "—"));
  EXPECT_EQ(celula(xml, "K2"), numero("K2", 12, "-12.5"));
  // A change too large for a spreadsheet's number stays a dash instead of a broken cell.
  EXPECT_EQ(celula(xml, "P2"), texto("P2", 4, "—"));
  // Second comparison: texts kept as received, "inf" is no decimal.
  EXPECT_EQ(celula(xml, "K3"), texto("K3", 4, " US$ 12,00 "));
  EXPECT_EQ(celula(xml, "P3"), numero("P3", 9, "-2.25"));
  EXPECT_EQ(celula(xml, "J3"), texto("J3", 4, "inf"));
  // "1,5e2%" → "1.5e2" starts with a digit, reads as 150, and the % still picks style 12.
  EXPECT_EQ(celula(xml, "H3"), numero("H3", 12, "150"));
  // The sign is set aside before the first-character check, so "-,5" → "-.5" starts with a point
  // there and reads as -0.5.
  EXPECT_EQ(celula(xml, "I3"), numero("I3", 11, "-0.5"));
}

// The numbers whole, as the comparison measured them: a win rate of 99,996 % is not 100 and
// 1.700 ÷ 29 is not 58.62; the cell's format shows the decimals. A measure the period could not
// take comes without a number and keeps its words.
TEST(Folha, NumerosDasMetricasPorInteiro) {
  const double sem_numero = std::numeric_limits<double>::quiet_NaN();
  // The fifth field is the number the comparison measured; when present it is written as is, and
  // the text only chooses the style by its %.
  const auto xml =
      folha_xml("", "",
                {comparacao({{"acerto", "99,996%", 0.0123456789, true, 99.996},
                             {"ganho_medio", "58,62", -4.2857142857142856, false, 1700.0 / 29},
                             {"payoff", "não dá para calcular", sem_numero, false, std::nullopt},
                             {"perda_media", "−0,01", 1e300, false, -0.0123}})},
                false);
  EXPECT_EQ(celula(xml, "G2"), numero("G2", 12, "99.996"));
  EXPECT_EQ(celula(xml, "L2"), numero("L2", 9, "0.0123456789"));
  // 1700 ÷ 29 keeps its full precision instead of the text's 58,62.
  EXPECT_EQ(celula(xml, "H2"), numero("H2", 11, "58.62068965517241"));
  EXPECT_EQ(celula(xml, "M2"), numero("M2", 10, "-4.285714285714286"));
  EXPECT_EQ(celula(xml, "J2"), texto("J2", 4, "não dá para calcular"));
  EXPECT_EQ(celula(xml, "O2"), texto("O2", 4, "—"));
  // The number -0.0123 wins over the text "−0,01", which has no % and so gives style 11.
  EXPECT_EQ(celula(xml, "I2"), numero("I2", 11, "-0.0123"));
  // Large, yet a number a spreadsheet holds.
  EXPECT_EQ(celula(xml, "N2").substr(0, 33), "<c r=\"N2\" s=\"10\"><v>1000000000000");
}

}  // namespace
}  // namespace vuro
