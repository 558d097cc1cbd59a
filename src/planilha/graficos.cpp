/*
 * Writes the parts that put one column chart under each comparison of the complete sheet: the
 * drawing anchors chart frames over the sheet's chart rows, its relationships tie each frame's rId
 * to a chart file, and each chart plots one comparison's five changes. The three agree on
 * numbering, the frame of comparison k (from 0) using rId k+1, which resolves to chart k+1, and on
 * rows, all taken from linha_da_comparacao and linha_do_cabecalho in the complete form. Each chart
 * takes its category names from the header row's Δ titles, L4:P4, and its values from its
 * comparison's row, L to P.
 */
#include "planilha/graficos.hpp"

#include "datas.hpp"
#include "modelo.hpp"
#include "planilha/folha.hpp"

namespace vuro {

// One color per metric column, in the order of the five data points the chart colors one by one.
const std::array<std::string_view, 5> CORES_DO_GRAFICO = {"2A78D6", "3E9E5A", "D03B3B", "FAB219",
                                                          "8B5CF6"};

namespace {

constexpr std::string_view NS_RELACOES =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view NS_GRAFICO = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr std::string_view NS_DESENHO = "http://schemas.openxmlformats.org/drawingml/2006/main";
// Whole percent with a sign, so a change of 12.35 shows as +12%; the quotes are entity-escaped
// because the string goes inside an attribute.
constexpr std::string_view FORMATO_PCT = "+0&quot;%&quot;;-0&quot;%&quot;;0&quot;%&quot;";
// These name the same columns as the sheet's changes, L to P.
constexpr std::uint32_t COLUNA_VARIACOES = 11;  // L
constexpr std::uint32_t ULTIMA_COLUNA = 15;     // P

// Comparacoes!$L$4:$P$4
std::string referencia_da_faixa(std::uint32_t linha) {
  const std::string l = std::to_string(linha);
  return "Comparacoes!$" + letras_da_coluna(COLUNA_VARIACOES) + "$" + l + ":$" +
         letras_da_coluna(ULTIMA_COLUNA) + "$" + l;
}

}  // namespace

std::string desenho_xml(std::size_t quantidade) {
  std::string xml(DECLARACAO_XML);
  xml += preencher(
      R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" )"
      R"(xmlns:a="{0}" xmlns:r="{1}">)",
      {NS_DESENHO, NS_RELACOES});
  for (std::size_t k = 0; k < quantidade; ++k) {
    // r is the comparison's 1-based row, but anchor rows count from 0, so the frame starts on the
    // row below it: for k = 0, r = 5, the frame runs from index 5 (row 6) to index 20, the top of
    // row 21, covering the 15 chart rows, and from column A to the start of J.
    const std::uint32_t r = linha_da_comparacao(k, true);
    xml += preencher(
        R"(<xdr:twoCellAnchor>)"
        R"(<xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>{0}</xdr:row>)"
        R"(<xdr:rowOff>0</xdr:rowOff></xdr:from>)"
        R"(<xdr:to><xdr:col>9</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>{1}</xdr:row>)"
        R"(<xdr:rowOff>0</xdr:rowOff></xdr:to>)"
        R"(<xdr:graphicFrame macro=""><xdr:nvGraphicFramePr><xdr:cNvPr id="{2}" name="Grafico {3}"/>)"
        R"(<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>)"
        R"(<xdr:xfrm><a:off x="0" y="0"/><a:ext cx="0" cy="0"/></xdr:xfrm>)"
        R"(<a:graphic><a:graphicData uri="{4}"><c:chart xmlns:c="{4}" xmlns:r="{5}" r:id="rId{3}"/>)"
        R"(</a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor>)",
        {r, r + LINHAS_DO_GRAFICO, k + 2, k + 1, NS_GRAFICO, NS_RELACOES});
  }
  xml += "</xdr:wsDr>";
  return xml;
}

std::string relacoes_do_desenho_xml(std::size_t quantidade) {
  std::string xml(DECLARACAO_XML);
  xml += R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  // Ids count from 1, so rId1 is the frame of comparison 0 and points to chart1.xml.
  for (std::size_t k = 1; k <= quantidade; ++k) {
    xml +=
        preencher(R"(<Relationship Id="rId{0}" Type="{1}/chart" Target="../charts/chart{0}.xml"/>)",
                  {k, NS_RELACOES});
  }
  xml += "</Relationships>";
  return xml;
}

std::string grafico_xml(const LinhaExport& linha, std::size_t indice) {
  // The title, with periods in day/month/year, is escaped because it goes into an a:t text
  // element.
  const std::string titulo = preencher(
      "{0} a {1} — variação sobre {2} a {3}",
      {data_br(linha.de), data_br(linha.ate), data_br(linha.de_ant), data_br(linha.ate_ant)});
  std::string xml(DECLARACAO_XML);
  // varyColors and the dPt list below give each of the five bars its own color; the series name is
  // fixed.
  xml += preencher(
      R"(<c:chartSpace xmlns:c="{0}" xmlns:a="{1}" xmlns:r="{2}"><c:chart>)"
      R"(<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr sz="1100"/></a:pPr>)"
      R"(<a:r><a:rPr lang="pt-BR" sz="1100"/><a:t>{3}</a:t></a:r></a:p></c:rich></c:tx>)"
      R"(<c:overlay val="0"/></c:title><c:autoTitleDeleted val="0"/>)"
      R"(<c:plotArea><c:layout/><c:barChart><c:barDir val="col"/><c:grouping val="clustered"/>)"
      R"(<c:varyColors val="1"/><c:ser><c:idx val="0"/><c:order val="0"/>)"
      R"(<c:tx><c:v>Δ (%)</c:v></c:tx><c:invertIfNegative val="0"/>)",
      {NS_GRAFICO, NS_DESENHO, NS_RELACOES, escapar_xml(titulo)});
  for (std::size_t i = 0; i < CORES_DO_GRAFICO.size(); ++i) {
    xml +=
        preencher(R"(<c:dPt><c:idx val="{0}"/><c:invertIfNegative val="0"/><c:bubble3D val="0"/>)"
                  R"(<c:spPr><a:solidFill><a:srgbClr val="{1}"/></a:solidFill></c:spPr></c:dPt>)",
                  {i, CORES_DO_GRAFICO[i]});
  }
  // The category axis' labels sit before its crossing axis, as the chart schema orders them.
  xml += preencher(
      R"(<c:dLbls><c:numFmt formatCode="{0}" sourceLinked="0"/><c:spPr><a:noFill/></c:spPr>)"
      R"(<c:showLegendKey val="0"/><c:showVal val="1"/><c:showCatName val="0"/>)"
      R"(<c:showSerName val="0"/><c:showPercent val="0"/><c:showBubbleSize val="0"/></c:dLbls>)"
      R"(<c:cat><c:strRef><c:f>{1}</c:f></c:strRef></c:cat>)"
      R"(<c:val><c:numRef><c:f>{2}</c:f></c:numRef></c:val></c:ser>)"
      R"(<c:gapWidth val="70"/><c:axId val="111111111"/><c:axId val="222222222"/></c:barChart>)"
      R"(<c:catAx><c:axId val="111111111"/><c:scaling><c:orientation val="minMax"/></c:scaling>)"
      R"(<c:delete val="0"/><c:axPos val="b"/><c:majorTickMark val="none"/>)"
      R"(<c:minorTickMark val="none"/><c:tickLblPos val="low"/><c:crossAx val="222222222"/>)"
      R"(</c:catAx>)"
      R"(<c:valAx><c:axId val="222222222"/><c:scaling><c:orientation val="minMax"/></c:scaling>)"
      R"(<c:delete val="0"/><c:axPos val="l"/><c:majorGridlines/>)"
      R"(<c:numFmt formatCode="{0}" sourceLinked="0"/><c:majorTickMark val="none"/>)"
      R"(<c:minorTickMark val="none"/><c:crossAx val="111111111"/></c:valAx>)"
      R"(</c:plotArea><c:plotVisOnly val="1"/></c:chart></c:chartSpace>)",
      {FORMATO_PCT, referencia_da_faixa(linha_do_cabecalho(true)),
       referencia_da_faixa(linha_da_comparacao(indice, true))});
  return xml;
}

}  // namespace vuro
