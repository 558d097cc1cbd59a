// The three exports into the Downloads folder: the day CSV, the comparisons workbook and the
// HTML report.
#include <string>
#include <vector>

#include "main/exportacao/arquivos.hpp"
#include "main/exportacao/comparacoes.hpp"
#include "main/exportacao/dia_csv.hpp"
#include "main/manipuladores.hpp"
#include "planilha/planilha.hpp"

namespace vuro {

namespace {

// The dispatcher already checked that every item is a text.
std::vector<std::string> textos(const Json& lista) {
  std::vector<std::string> r;
  r.reserve(lista.size());
  for (const auto& item : lista) r.push_back(item.get<std::string>());
  return r;
}

}  // namespace

VURO_MANIPULADOR(exportar_dia) {
  const std::string& dia = argumentos.texto("dia");
  auto cabecalho = textos(argumentos.lista("cabecalho"));
  std::vector<std::vector<std::string>> linhas;
  for (const auto& linha : argumentos.lista("linhas")) linhas.push_back(textos(linha));

  auto nome = nome_csv_dia(dia);
  auto pasta = pasta_de_exportacao();
  if (auto* erro = std::get_if<std::string>(&pasta)) return resposta_texto(*erro);
  // Same day, same name: the earlier export of the day is replaced (whole, never half).
  return gravar_exportacao(std::get<std::filesystem::path>(pasta) / nome,
                           conteudo_csv_dia(cabecalho, linhas));
}

VURO_MANIPULADOR(exportar_comparacoes) {
  const std::string& conta = argumentos.texto("conta");
  const std::string& corretora = argumentos.texto("corretora");
  const std::string& carimbo = argumentos.texto("carimbo");
  std::vector<LinhaExport> linhas;
  try {
    linhas = ler_linhas_export(argumentos.lista("linhas"));
  } catch (const ErroFormato& e) {
    return rejeicao_de_argumento("exportar_comparacoes", "linhas", e.what());
  }
  const bool completa = argumentos.booleano("completa");

  if (linhas.empty()) return resposta_texto(TEXTO_SEM_COMPARACAO);
  auto pasta = pasta_de_exportacao();
  if (auto* erro = std::get_if<std::string>(&pasta)) return resposta_texto(*erro);
  auto arquivo = nome_livre(std::get<std::filesystem::path>(pasta),
                            base_do_nome_comparacoes(conta, carimbo, completa), ".xlsx");
  return gravar_exportacao(arquivo, escrever_xlsx(conta, corretora, linhas, completa));
}

}  // namespace vuro
