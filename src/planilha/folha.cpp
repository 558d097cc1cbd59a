#include "planilha/folha.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "datas.hpp"
#include "modelo.hpp"
#include "numeros.hpp"
#include "texto.hpp"

namespace vuro {

const std::array<MetricaDaPlanilha, 5> METRICAS_DA_PLANILHA = {{
    {"Taxa de acerto", {"acerto", ""}},
    {"Ganho médio", {"ganho_medio", ""}},
    {"Perda média", {"perda_media", ""}},
    {"Payoff", {"payoff", ""}},
    {"DD", {"queda_pct", "queda"}},
}};

namespace {

// Cell formats of the styles part that the sheet uses.
enum Estilo : std::uint32_t {
  TITULO = 1,
  LINHA_DA_CONTA = 2,
  CABECALHO = 3,
  TEXTO = 4,
  CONTAGEM = 5,
  RESULTADO_POSITIVO = 7,
  RESULTADO_NEGATIVO = 8,
  MELHOROU = 9,
  PIOROU = 10,
  VALOR = 11,
  VALOR_PCT = 12,
  PERIODO_COMPLETO = 13,
};

constexpr std::string_view TRACO = "—";
// The largest number a spreadsheet program keeps in a cell; a larger one breaks the file.
constexpr double MAIOR_NUMERO = 9.99999999999999e307;

bool cabe_numa_celula(double x) {
  return std::isfinite(x) && std::fabs(x) <= MAIOR_NUMERO;
}
constexpr std::uint32_t COLUNA_VALORES = 6;     // G
constexpr std::uint32_t COLUNA_VARIACOES = 11;  // L
constexpr std::uint32_t ULTIMA_COLUNA = 15;     // P

std::string periodo(std::string_view de, std::string_view ate) {
  return data_br(de) + " a " + data_br(ate);
}

const DeltaExport* delta_da_metrica(const LinhaExport& linha, const MetricaDaPlanilha& metrica) {
  for (const auto& delta : linha.deltas) {
    for (auto chave : metrica.chaves) {
      if (!chave.empty() && delta.chave == chave) return &delta;
    }
  }
  return nullptr;
}

// A period's result as the pages write it, to the cent: a sum of amounts in cents whose noise
// (352.59000000000003, or −0,004 left by trades that net zero) is no part of the money.
double em_centavos(double valor) {
  if (!std::isfinite(valor)) return valor;
  std::string t = fixo(valor, 2);
  tirar_sinal_do_zero(t);
  return ler_numero(t).value_or(valor);
}

// The value the row carries as a number, whole: 99.996 where the page writes "99,996%",
// 58.620689655172413 where it writes "59%"; the cell's format shows the decimals. Without it,
// the page's text read back: "52,3%" → 52.3, "1.234,56" → 1234.56, and one that is not a plain
// decimal ("não dá para calcular") stays a text.
Celula celula_do_valor(std::uint32_t linha, std::uint32_t coluna, const DeltaExport& delta) {
  const std::string_view valor = delta.valor;
  const Estilo estilo = valor.find('%') != std::string_view::npos ? VALOR_PCT : VALOR;
  if (delta.numero && cabe_numa_celula(*delta.numero))
    return nova_celula(linha, coluna, estilo, *delta.numero);
  std::string limpo = substituir_todos(valor, "−", "-");
  std::erase(limpo, '%');
  std::erase(limpo, '.');
  std::replace(limpo.begin(), limpo.end(), ',', '.');
  std::string_view numero = aparar(limpo);
  std::string_view sem_sinal = numero;
  if (!sem_sinal.empty() && (sem_sinal[0] == '+' || sem_sinal[0] == '-'))
    sem_sinal.remove_prefix(1);
  // The number reader also takes inf and nan, which are no decimals.
  const bool decimal =
      !sem_sinal.empty() && (sem_sinal[0] == '.' || (sem_sinal[0] >= '0' && sem_sinal[0] <= '9'));
  if (auto lido = decimal ? ler_numero(numero) : std::nullopt; lido && cabe_numa_celula(*lido))
    return nova_celula(linha, coluna, estilo, *lido);
  return nova_celula(linha, coluna, TEXTO, std::string(valor));
}

// The change whole, as the comparison measured it; the cell's format writes it in whole %.
Celula celula_da_variacao(std::uint32_t linha, std::uint32_t coluna, const DeltaExport& delta) {
  // A change too large for a number cell would make the file unreadable; one not measured (no
  // earlier value, or a measure a period could not take) has no number either.
  if (!cabe_numa_celula(delta.variacao_pct))
    return nova_celula(linha, coluna, TEXTO, std::string(TRACO));
  return nova_celula(linha, coluna, delta.melhorou ? MELHOROU : PIOROU, delta.variacao_pct);
}

void celulas_da_comparacao(std::vector<Celula>& celulas, std::uint32_t r, const LinhaExport& linha,
                           bool completa) {
  const std::uint32_t estilo_periodo = completa ? PERIODO_COMPLETO : TEXTO;
  celulas.push_back(nova_celula(r, 0, estilo_periodo, periodo(linha.de, linha.ate)));
  celulas.push_back(nova_celula(r, 1, estilo_periodo, periodo(linha.de_ant, linha.ate_ant)));
  celulas.push_back(nova_celula(r, 2, CONTAGEM, static_cast<double>(linha.n)));
  celulas.push_back(nova_celula(r, 3, CONTAGEM, static_cast<double>(linha.n_ant)));
  for (std::uint32_t k = 0; k < 2; ++k) {
    const double valor = em_centavos(k == 0 ? linha.resultado : linha.resultado_ant);
    celulas.push_back(
        nova_celula(r, 4 + k, valor < 0 ? RESULTADO_NEGATIVO : RESULTADO_POSITIVO, valor));
  }
  for (std::uint32_t m = 0; m < METRICAS_DA_PLANILHA.size(); ++m) {
    const DeltaExport* delta = delta_da_metrica(linha, METRICAS_DA_PLANILHA[m]);
    if (delta == nullptr) {
      celulas.push_back(nova_celula(r, COLUNA_VALORES + m, TEXTO, std::string(TRACO)));
      celulas.push_back(nova_celula(r, COLUNA_VARIACOES + m, TEXTO, std::string(TRACO)));
      continue;
    }
    celulas.push_back(celula_do_valor(r, COLUNA_VALORES + m, *delta));
    celulas.push_back(celula_da_variacao(r, COLUNA_VARIACOES + m, *delta));
  }
}

std::vector<Celula> celulas_da_folha(std::string_view conta, std::string_view corretora,
                                     const std::vector<LinhaExport>& linhas, bool completa) {
  std::vector<Celula> celulas;
  if (completa) {
    celulas.push_back(
        nova_celula(1, 0, TITULO, std::string("CADRIX Vuro — comparações de período")));
    celulas.push_back(
        nova_celula(2, 0, LINHA_DA_CONTA, preencher("Conta {0} · {1}", {conta, corretora})));
  }
  const std::uint32_t h = linha_do_cabecalho(completa);
  const std::string moeda = linhas.empty() ? std::string() : linhas.front().moeda;
  std::vector<std::string> titulos = {"Período",
                                      "Referência",
                                      "Operações",
                                      "Ops. referência",
                                      preencher("Lucro/prejuízo ({0})", {moeda}),
                                      preencher("L/P referência ({0})", {moeda})};
  for (const auto& metrica : METRICAS_DA_PLANILHA) titulos.emplace_back(metrica.rotulo);
  for (const auto& metrica : METRICAS_DA_PLANILHA) {
    titulos.push_back(preencher("Δ {0} (%)", {metrica.rotulo}));
  }
  for (std::uint32_t c = 0; c < titulos.size(); ++c) {
    celulas.push_back(nova_celula(h, c, CABECALHO, std::move(titulos[c])));
  }
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    celulas_da_comparacao(celulas, linha_da_comparacao(i, completa), linhas[i], completa);
  }
  return celulas;
}

std::uint32_t linha_da_referencia(std::string_view referencia) {
  std::uint32_t linha = 0;
  for (char c : referencia) {
    if (c >= '0' && c <= '9') linha = linha * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return linha;
}

// Stable by the reference's first character: with single-letter columns, column order.
void ordenar_por_primeira_letra(std::vector<Celula>& celulas) {
  std::stable_sort(celulas.begin(), celulas.end(), [](const Celula& a, const Celula& b) {
    return a.referencia.front() < b.referencia.front();
  });
}

void escrever_celula(std::string& xml, const Celula& celula) {
  xml += "<c r=\"";
  xml += celula.referencia;
  xml += "\" s=\"";
  xml += std::to_string(celula.estilo);
  if (const auto* texto = std::get_if<std::string>(&celula.conteudo)) {
    xml += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
    xml += escapar_xml(*texto);
    xml += "</t></is></c>";
  } else {
    xml += "\"><v>";
    xml += curto(std::get<double>(celula.conteudo));
    xml += "</v></c>";
  }
}

}  // namespace

std::string letras_da_coluna(std::uint32_t coluna) {
  std::string letras;
  std::uint64_t resto = static_cast<std::uint64_t>(coluna) + 1;
  while (resto > 0) {
    --resto;
    letras.insert(letras.begin(), static_cast<char>('A' + resto % 26));
    resto /= 26;
  }
  return letras;
}

Celula nova_celula(std::uint32_t linha, std::uint32_t coluna, std::uint32_t estilo,
                   std::variant<std::string, double> conteudo) {
  return Celula{letras_da_coluna(coluna) + std::to_string(linha), std::move(conteudo), estilo};
}

namespace {

// The characters XML 1.0 can hold at all, escaped or not.
bool cabe_em_xml(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  return (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

std::string escapar_xml(std::string_view texto) {
  // A name carrying any other character (a control, U+FFFE, U+FFFF, half a surrogate pair) or
  // bytes that are no UTF-8 would leave parts that do not parse: the sheet stops at that cell.
  std::string limpo;
  limpo.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    std::size_t invalidos = 0;
    const std::size_t tamanho = sequencia_utf8(texto, i, invalidos);
    if (tamanho == 0) {
      i += invalidos > 0 ? invalidos : 1;
      continue;
    }
    if (cabe_em_xml(ler_ponto(texto, i).valor)) limpo.append(texto.substr(i, tamanho));
    i += tamanho;
  }
  std::string r = substituir_todos(limpo, "&", "&amp;");
  r = substituir_todos(r, "<", "&lt;");
  r = substituir_todos(r, ">", "&gt;");
  return substituir_todos(r, "\"", "&quot;");
}

std::uint32_t linha_do_cabecalho(bool completa) {
  return completa ? 4 : 1;
}

std::uint32_t linha_da_comparacao(std::size_t indice, bool completa) {
  const auto i = static_cast<std::uint32_t>(indice);
  return linha_do_cabecalho(completa) + 1 + (completa ? (LINHAS_DO_GRAFICO + 1) * i : i);
}

std::string folha_xml(std::string_view conta, std::string_view corretora,
                      const std::vector<LinhaExport>& linhas, bool completa) {
  const std::uint32_t h = linha_do_cabecalho(completa);
  const std::uint32_t ultima_comparacao =
      linhas.empty() ? h : linha_da_comparacao(linhas.size() - 1, completa);
  const std::uint32_t ultima_linha = ultima_comparacao + (completa ? LINHAS_DO_GRAFICO : 0);

  std::map<std::uint32_t, std::vector<Celula>> por_linha;
  for (auto& celula : celulas_da_folha(conta, corretora, linhas, completa)) {
    por_linha[linha_da_referencia(celula.referencia)].push_back(std::move(celula));
  }

  std::string xml(DECLARACAO_XML);
  xml += R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
         R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";
  if (completa) xml += R"(<sheetPr><outlinePr summaryBelow="0" summaryRight="0"/></sheetPr>)";
  xml += preencher(
      R"(<sheetViews><sheetView workbookViewId="0" showGridLines="0"><pane ySplit="{0}" )"
      R"(topLeftCell="A{1}" activePane="bottomLeft" state="frozen"/></sheetView></sheetViews>)",
      {std::to_string(h), std::to_string(h + 1)});
  xml += R"(<sheetFormatPr defaultRowHeight="15" outlineLevelRow="1"/><cols>)"
         R"(<col min="1" max="2" width="24" customWidth="1"/>)"
         R"(<col min="3" max="4" width="13" customWidth="1"/>)"
         R"(<col min="5" max="6" width="18" customWidth="1"/>)"
         R"(<col min="7" max="16" width="15" customWidth="1"/></cols><sheetData>)";
  for (std::uint32_t r = 1; r <= ultima_linha; ++r) {
    const bool no_grafico = completa && r > h && (r - h - 1) % (LINHAS_DO_GRAFICO + 1) != 0;
    auto it = por_linha.find(r);
    if (it == por_linha.end() && !no_grafico) continue;
    xml += "<row r=\"";
    xml += std::to_string(r);
    xml += no_grafico ? "\" outlineLevel=\"1\"" : "\"";
    // The column names wrap on two lines; LibreOffice keeps the default height of a row that
    // does not say its own, and cuts the second line.
    if (r == h) xml += R"( ht="30" customHeight="1")";
    if (it == por_linha.end()) {
      xml += "/>";
      continue;
    }
    xml += '>';
    ordenar_por_primeira_letra(it->second);
    for (const auto& celula : it->second) escrever_celula(xml, celula);
    xml += "</row>";
  }
  xml += "</sheetData>";
  if (completa) {
    xml += R"(<mergeCells count="2"><mergeCell ref="A1:F1"/><mergeCell ref="A2:F2"/></mergeCells>)"
           R"(<drawing r:id="rId1"/>)";
  } else {
    xml += preencher(
        R"(<autoFilter ref="A{0}:{1}{2}"/>)",
        {std::to_string(h), letras_da_coluna(ULTIMA_COLUNA), std::to_string(ultima_comparacao)});
  }
  xml += "</worksheet>";
  return xml;
}

}  // namespace vuro
