/*
 * Assembles the comparisons workbook as an ordered list of named XML parts, then packs them into a
 * stored ZIP. The content types, the relationship parts and the parts themselves must agree on
 * every name. The complete form adds a sheet-to-drawing relationship, one drawing whose
 * relationships point at the charts, and one chart part per comparison, numbered from 1. The short
 * form stops after the sheet and the styles, with six parts in all.
 */
#include "planilha/planilha.hpp"

#include "modelo.hpp"
#include "planilha/estilos.hpp"
#include "planilha/folha.hpp"
#include "planilha/graficos.hpp"
#include "planilha/zip.hpp"

namespace vuro {

namespace {

constexpr std::string_view TIPO_OOXML = "application/vnd.openxmlformats-officedocument.";

// Parts ending in .rels or .xml get a default type, and each workbook part overrides it. Drawing
// and chart overrides appear only in the complete form, using the same chart{N}.xml names the
// parts get, so 3 comparisons list chart1 to chart3.
std::string tipos_de_conteudo(std::size_t graficos, bool completa) {
  std::string xml(DECLARACAO_XML);
  xml +=
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)";
  // Each override's full type is the shared TIPO_OOXML prefix followed by the suffix given.
  auto sobrepor = [&xml](std::string_view parte, std::string_view tipo) {
    xml +=
        preencher(R"(<Override PartName="{0}" ContentType="{1}{2}"/>)", {parte, TIPO_OOXML, tipo});
  };
  sobrepor("/xl/workbook.xml", "spreadsheetml.sheet.main+xml");
  sobrepor("/xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml");
  sobrepor("/xl/styles.xml", "spreadsheetml.styles+xml");
  if (completa) {
    sobrepor("/xl/drawings/drawing1.xml", "drawing+xml");
    for (std::size_t i = 1; i <= graficos; ++i) {
      sobrepor(preencher("/xl/charts/chart{0}.xml", {i}), "drawingml.chart+xml");
    }
  }
  xml += "</Types>";
  return xml;
}

// A relationships part with one relationship.
std::string relacao_unica(std::string_view tipo, std::string_view alvo) {
  // Always uses rId1, which is enough while each caller links to exactly one target.
  return preencher(
      R"({0}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/{1}" Target="{2}"/>)"
      R"(</Relationships>)",
      {DECLARACAO_XML, tipo, alvo});
}

}  // namespace

std::vector<ParteXlsx> partes_do_xlsx(std::string_view conta, std::string_view corretora,
                                      const std::vector<LinhaExport>& linhas, bool completa) {
  std::vector<ParteXlsx> partes;
  partes.push_back({"[Content_Types].xml", tipos_de_conteudo(linhas.size(), completa)});
  partes.push_back({"_rels/.rels", relacao_unica("officeDocument", "xl/workbook.xml")});
  partes.push_back(
      {"xl/workbook.xml",
       std::string(DECLARACAO_XML) +
           R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
           R"(<sheets><sheet name="Comparacoes" sheetId="1" r:id="rId1"/></sheets></workbook>)"});
  partes.push_back(
      {"xl/_rels/workbook.xml.rels",
       std::string(DECLARACAO_XML) +
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
           R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
           R"(</Relationships>)"});
  partes.push_back({"xl/worksheets/sheet1.xml", folha_xml(conta, corretora, linhas, completa)});
  partes.push_back({"xl/styles.xml", std::string(ESTILOS_XML)});
  // The short form has no drawing, and its content types left the drawing and the charts out as
  // well.
  if (!completa) return partes;
  partes.push_back({"xl/worksheets/_rels/sheet1.xml.rels",
                    relacao_unica("drawing", "../drawings/drawing1.xml")});
  partes.push_back({"xl/drawings/drawing1.xml", desenho_xml(linhas.size())});
  partes.push_back({"xl/drawings/_rels/drawing1.xml.rels", relacoes_do_desenho_xml(linhas.size())});
  // Comparison k becomes chart k+1, the name the content types and the drawing's relationships
  // expect for it.
  for (std::size_t k = 0; k < linhas.size(); ++k) {
    partes.push_back({preencher("xl/charts/chart{0}.xml", {k + 1}), grafico_xml(linhas[k], k)});
  }
  return partes;
}

std::string escrever_xlsx(std::string_view conta, std::string_view corretora,
                          const std::vector<LinhaExport>& linhas, bool completa) {
  ZipArmazenado zip;
  // Parts enter the archive in the order partes_do_xlsx lists them, with [Content_Types].xml
  // first.
  for (const auto& parte : partes_do_xlsx(conta, corretora, linhas, completa)) {
    adicionar_ao_zip(zip, parte.nome, parte.xml);
  }
  return fechar_zip(std::move(zip));
}

}  // namespace vuro
