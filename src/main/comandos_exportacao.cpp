// The three exports into the Downloads folder: the day CSV, the comparisons workbook and the
// HTML report.
#include <string>
#include <vector>

#include "datas.hpp"
#include "main/analise/analise.hpp"
#include "main/exportacao/arquivos.hpp"
#include "main/exportacao/comparacoes.hpp"
#include "main/exportacao/dia_csv.hpp"
#include "main/exportacao/relatorio.hpp"
#include "main/manipuladores.hpp"
#include "painel/relatorio_documento.hpp"
#include "planilha/planilha.hpp"
#include "plataforma/caminho.hpp"

namespace vuro {

namespace {

// The dispatcher already checked that every item is a text.
std::vector<std::string> textos(const Json& lista) {
  std::vector<std::string> r;
  r.reserve(lista.size());
  for (const auto& item : lista) r.push_back(item.get<std::string>());
  return r;
}

// The robot view builds no report document; an empty file would pass for a report.
constexpr std::string_view TEXTO_SEM_RELATORIO_ROBOS = "não há relatório da visão dos robôs";

}  // namespace

VURO_MANIPULADOR(exportar_dia) {
  const std::string& dia = argumentos.texto("dia");
  auto cabecalho = textos(argumentos.lista("cabecalho"));
  std::vector<std::vector<std::string>> linhas;
  // Each row is converted on its own, and nothing here compares a row's length with the header's.
  for (const auto& linha : argumentos.lista("linhas")) linhas.push_back(textos(linha));

  auto nome = nome_csv_dia(dia);
  auto pasta = pasta_de_exportacao();
  // `pasta_de_exportacao` gives either the folder or a failure text, and that text is answered
  // before any file is written.
  if (auto* erro = std::get_if<std::string>(&pasta)) return resposta_texto(*erro);
  // Same day, same name: the earlier export of the day is replaced (whole, never half).
  return gravar_exportacao(std::get<std::filesystem::path>(pasta) / caminho_de_texto(nome),
                           conteudo_csv_dia(cabecalho, linhas));
}

VURO_MANIPULADOR(exportar_comparacoes) {
  const std::string& conta = argumentos.texto("conta");
  const std::string& corretora = argumentos.texto("corretora");
  const std::string& carimbo = argumentos.texto("carimbo");
  std::vector<LinhaExport> linhas;
  try {
    // The dispatcher only checked that `linhas` is a list; each item is read here, and the message
    // of an `ErroFormato` becomes the reason in the rejection.
    linhas = ler_linhas_export(argumentos.lista("linhas"));
  } catch (const ErroFormato& e) {
    return rejeicao_de_argumento("exportar_comparacoes", "linhas", e.what());
  }
  const bool completa = argumentos.booleano("completa");

  // With no rows there is nothing to write, and this check runs before the folder is looked up.
  if (linhas.empty()) return resposta_texto(TEXTO_SEM_COMPARACAO);
  auto pasta = pasta_de_exportacao();
  if (auto* erro = std::get_if<std::string>(&pasta)) return resposta_texto(*erro);
  // Unlike `exportar_dia`, which uses a fixed name per day, the file name here comes from
  // `nome_livre`, given the folder, a base name and the extension.
  auto arquivo = nome_livre(std::get<std::filesystem::path>(pasta),
                            base_do_nome_comparacoes(conta, carimbo, completa), ".xlsx");
  return gravar_exportacao(arquivo, escrever_xlsx(conta, corretora, linhas, completa));
}

VURO_MANIPULADOR(exportar_relatorio) {
  const std::string de = argumentos.texto_opcional("de").value_or("");
  const std::string ate = argumentos.texto_opcional("ate").value_or("");
  // Any `escopo` other than "dia" or "ativo", including an absent one, takes the period branch
  // below.
  const std::string escopo = argumentos.texto_opcional("escopo").value_or("periodo");
  const std::string alvo = argumentos.texto_opcional("alvo").value_or("");

  auto aberta = conta_aberta(argumentos.texto("tipo"), argumentos.texto("valor"));
  if (auto* erro = std::get_if<std::string>(&aberta)) return resposta_texto(*erro);
  const ContaPreparada& preparada = *std::get<std::shared_ptr<const ContaPreparada>>(aberta);
  const ContaCarregada& conta = preparada.conta();

  std::string documento;
  std::string recorte;
  // For a day or an asset, the report covers only `alvo`, and `alvo` is also the slice named in
  // the file.
  if (escopo == "dia" || escopo == "ativo") {
    auto montado = montar_recorte(preparada, escopo, alvo, de, ate, data_de_hoje());
    if (auto* erro = std::get_if<std::string>(&montado)) return resposta_texto(*erro);
    const auto& r = std::get<RelatorioDoRecorte>(montado);
    documento = documento_relatorio(r.contexto, r.metricas, r.dicas, r.veredito.texto,
                                    r.veredito.farol, data_br(data_de_hoje()), r.titulo, r.ativo);
    recorte = alvo;
  } else {
    // `dias` is read only in this branch, although the table makes it a required argument for
    // every scope.
    const std::int64_t dias = argumentos.inteiro("dias");
    // Only the report document is kept: the page's days are left for the window to ask.
    auto analise =
        montar_analise(preparada, argumentos.texto("filtro"), dias, de, ate,
                       OpcoesAnalise{true, VisoesDosDias::sob_demanda}, relogio_do_sistema());
    if (!analise.ok) return resposta_texto(analise.erro);
    if (analise.relatorio.empty()) return resposta_texto(TEXTO_SEM_RELATORIO_ROBOS);
    documento = std::move(analise.relatorio);
    // The file name's slice is built from the period bounds and the day count.
    recorte = recorte_do_periodo(de, ate, dias);
  }

  // The folder is looked up only after the document is built, so analysis failures are answered
  // first.
  auto pasta = pasta_de_exportacao();
  if (auto* erro = std::get_if<std::string>(&pasta)) return resposta_texto(*erro);
  auto arquivo = nome_livre(
      std::get<std::filesystem::path>(pasta),
      base_do_nome_relatorio(conta_do_nome_relatorio(conta), recorte, argumentos.texto("carimbo")),
      ".html");
  return gravar_exportacao(arquivo, documento);
}

}  // namespace vuro
