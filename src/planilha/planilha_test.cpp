/*
 * Checks the workbook's parts from the outside. It covers their names and order in both forms, and
 * the agreement between content types, drawing anchors, relationships and chart formulas. It also
 * checks the style indices the sheet uses against the styles table, and that the file is exactly
 * the zip of the parts. Comparisons come from one helper with fixed fields, and carry no deltas
 * unless a test adds them.
 */
#include "planilha/planilha.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "planilha/estilos.hpp"
#include "planilha/zip.hpp"

namespace vuro {
namespace {

// Only the start date varies; the other fields are fixed at n=1, n_ant=2, resultado=3 and
// resultado_ant=4, with no deltas.
LinhaExport comparacao(std::string de) {
  return {de, "2024-05-31", "2024-04-01", "2024-04-30", 1, 2, 3, 4, "US$", {}};
}

std::vector<std::string> nomes(const std::vector<ParteXlsx>& partes) {
  std::vector<std::string> r;
  for (const auto& p : partes) r.push_back(p.nome);
  return r;
}

std::size_t contar(const std::string& texto, const std::string& trecho) {
  std::size_t n = 0;
  // Resumes one character after each match, so overlapping matches are counted too.
  for (auto i = texto.find(trecho); i != std::string::npos; i = texto.find(trecho, i + 1)) ++n;
  return n;
}

TEST(Planilha, FormaCurtaSoSeisPartes) {
  const auto partes = partes_do_xlsx("1", "B", {comparacao("2024-05-01")}, false);
  EXPECT_EQ(nomes(partes),
            (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                      "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
                                      "xl/styles.xml"}));
  // The short form's content types must name neither the drawing nor any chart, since those parts
  // are not in it.
  EXPECT_EQ(partes[0].xml.find("drawing"), std::string::npos);
  EXPECT_EQ(partes[0].xml.find("chart"), std::string::npos);
  for (const auto& p : partes) {
    EXPECT_TRUE(p.xml.starts_with(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><)"))
        << p.nome;
    // Each part is a single line that opens with the XML declaration.
    EXPECT_EQ(p.xml.find('\n'), std::string::npos) << p.nome;
  }
}

TEST(Planilha, FormaCompletaComTresGraficos) {
  const auto partes = partes_do_xlsx(
      "1", "B", {comparacao("2024-05-01"), comparacao("2024-05-02"), comparacao("2024-05-03")},
      true);
  // Six common parts, the sheet's relationships, the drawing and its relationships, then three
  // charts: 6 + 3 + 3 = 12.
  ASSERT_EQ(partes.size(), 12u);
  EXPECT_EQ(nomes(partes)[6], "xl/worksheets/_rels/sheet1.xml.rels");
  EXPECT_EQ(nomes(partes)[7], "xl/drawings/drawing1.xml");
  EXPECT_EQ(nomes(partes)[8], "xl/drawings/_rels/drawing1.xml.rels");
  EXPECT_EQ(nomes(partes)[11], "xl/charts/chart3.xml");
  const auto& tipos = partes[0].xml;
  EXPECT_EQ(contar(tipos, "drawingml.chart+xml"), 3u);
  EXPECT_NE(tipos.find(R"(PartName="/xl/charts/chart3.xml")"), std::string::npos);

  const auto& desenho = partes[7].xml;
  for (int k = 0; k < 3; ++k) {
    // Comparison k is anchored from row 5 + 16k to 15 rows further. For k = 1 the chart spans rows
    // 21 to 36 and reads its values from row 21.
    const int r = 5 + 16 * k;
    // Drawing object ids start at 2 while chart names start at 1; rId k+1 links both the anchor
    // and the relationship to chart k+1.
    EXPECT_NE(desenho.find("<xdr:cNvPr id=\"" + std::to_string(k + 2) + "\" name=\"Grafico " +
                           std::to_string(k + 1) + "\"/>"),
              std::string::npos);
    EXPECT_NE(desenho.find("<xdr:row>" + std::to_string(r) + "</xdr:row>"), std::string::npos);
    EXPECT_NE(desenho.find("<xdr:row>" + std::to_string(r + 15) + "</xdr:row>"), std::string::npos);
    EXPECT_NE(desenho.find("r:id=\"rId" + std::to_string(k + 1) + "\""), std::string::npos);
    EXPECT_NE(partes[8].xml.find("<Relationship Id=\"rId" + std::to_string(k + 1) +
                                 "\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                                 "2006/relationships/chart\" Target=\"../charts/chart" +
                                 std::to_string(k + 1) + ".xml\"/>"),
              std::string::npos);
    const auto& grafico = partes[9 + k].xml;
    EXPECT_NE(grafico.find("<c:f>Comparacoes!$L$" + std::to_string(r) + ":$P$" + std::to_string(r) +
                           "</c:f>"),
              std::string::npos);
    // Every chart takes its categories from row 4, columns L to P.
    EXPECT_NE(grafico.find("<c:f>Comparacoes!$L$4:$P$4</c:f>"), std::string::npos);
  }
  // The first chart's title shows both periods in day/month/year order.
  EXPECT_NE(partes[9].xml.find(
                "<a:t>01/05/2024 a 31/05/2024 — variação sobre 01/04/2024 a 30/04/2024</a:t>"),
            std::string::npos);
}

TEST(Planilha, EstilosCobremOsIndicesDaFolha) {
  const std::string estilos(ESTILOS_XML);
  // The length pins the whole styles text, so any change to it has to be matched here.
  EXPECT_EQ(estilos.size(), 3158u);
  EXPECT_NE(estilos.find(R"(<cellXfs count="14">)"), std::string::npos);
  EXPECT_EQ(contar(estilos.substr(estilos.find("<cellXfs")), "<xf "), 14u);

  // One improved and one worsened delta plus a negative result, so the sheet uses the cells styled
  // for each of those cases.
  std::vector<DeltaExport> deltas = {{"acerto", "1%", 1, true}, {"payoff", "2", -1, false}};
  LinhaExport negativa = comparacao("2024-05-01");
  negativa.resultado = -1;
  negativa.deltas = deltas;
  std::set<int> usados;
  for (bool completa : {false, true}) {
    const auto folha =
        partes_do_xlsx("1", "B", {comparacao("2024-05-01"), negativa}, completa)[4].xml;
    std::regex estilo(R"re( s="(\d+)")re");
    for (auto it = std::sregex_iterator(folha.begin(), folha.end(), estilo);
         it != std::sregex_iterator(); ++it) {
      usados.insert(std::stoi((*it)[1]));
    }
  }
  // The indices seen over both forms must be exactly this set, each one below the 14 formats
  // declared.
  EXPECT_EQ(usados, (std::set<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}));
}

TEST(Planilha, ArquivoEhOZipDasPartes) {
  const std::vector<LinhaExport> linhas = {comparacao("2024-05-01")};
  const auto partes = partes_do_xlsx("1", "B", linhas, true);
  ZipArmazenado zip;
  for (const auto& p : partes) adicionar_ao_zip(zip, p.nome, p.xml);
  // The file must be byte for byte the stored ZIP of the parts, added in their listed order.
  EXPECT_EQ(escrever_xlsx("1", "B", linhas, true), fechar_zip(zip));
}

}  // namespace
}  // namespace vuro
