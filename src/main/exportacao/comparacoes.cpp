/*
 * Reads the page's saved comparison rows into LinhaExport records and their nested deltas into
 * DeltaExport records, using field tables handed to ler_registro, and builds the comparisons
 * export's base name. Each table entry pairs a key, whether it is required, and a reader that
 * stores into one member; member-pointer templates let one reader serve many fields. ler_lista
 * walks the array and wraps any refusal with the item's place, so an error inside a delta carries
 * "deltas item <i>: " behind the outer "item <i>: ".
 */
#include "main/exportacao/comparacoes.hpp"

#include <array>
#include <limits>
#include <string>

#include "main/exportacao/arquivos.hpp"

namespace vuro {

namespace {

template <class R, std::string R::*campo>
void ler_texto(const Json& valor, R& registro) {
  registro.*campo = texto_do_json(valor, "texto");
}

template <class R, double R::*campo>
void ler_numero_json(const Json& valor, R& registro) {
  if (!valor.is_number()) throw ErroFormato("esperava número");
  registro.*campo = valor.get<double>();
}

template <std::uint32_t LinhaExport::*campo>
void ler_contagem(const Json& valor, LinhaExport& registro) {
  registro.*campo = u32_do_json(valor, "contagem");
}

// A change the comparison could not measure comes as null.
void ler_variacao(const Json& valor, DeltaExport& registro) {
  if (valor.is_null()) {
    // NaN marks a change that could not be measured, so the member stays a plain double.
    registro.variacao_pct = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  ler_numero_json<DeltaExport, &DeltaExport::variacao_pct>(valor, registro);
}

// A measure the period could not take has no number either, and comes as null.
void ler_numero_do_valor(const Json& valor, DeltaExport& registro) {
  if (valor.is_null()) {
    // Null resets the optional number. The field is not required, so a missing key never reaches
    // this reader.
    registro.numero.reset();
    return;
  }
  if (!valor.is_number()) throw ErroFormato("esperava número");
  registro.numero = valor.get<double>();
}

void ler_melhorou(const Json& valor, DeltaExport& registro) {
  // Only a JSON boolean is accepted; 1 or "true" is refused.
  if (!valor.is_boolean()) throw ErroFormato("melhorou: esperava true ou false");
  registro.melhorou = valor.get<bool>();
}

void ler_deltas(const Json& valor, LinhaExport& registro) {
  // Going through the public reader gives nested refusals their "deltas" prefix.
  registro.deltas = ler_deltas_export(valor);
}

// Entry order matters: an item sent as an array is read by position in this order.
const std::array<Campo<DeltaExport>, 5> CAMPOS_DELTA = {{
    {"chave", true, ler_texto<DeltaExport, &DeltaExport::chave>},
    {"valor", true, ler_texto<DeltaExport, &DeltaExport::valor>},
    {"variacao_pct", true, ler_variacao},
    {"melhorou", true, ler_melhorou},
    {"numero", false, ler_numero_do_valor},
}};

const std::array<Campo<LinhaExport>, 10> CAMPOS_LINHA = {{
    {"de", true, ler_texto<LinhaExport, &LinhaExport::de>},
    {"ate", true, ler_texto<LinhaExport, &LinhaExport::ate>},
    {"de_ant", true, ler_texto<LinhaExport, &LinhaExport::de_ant>},
    {"ate_ant", true, ler_texto<LinhaExport, &LinhaExport::ate_ant>},
    {"n", true, ler_contagem<&LinhaExport::n>},
    {"n_ant", true, ler_contagem<&LinhaExport::n_ant>},
    {"resultado", true, ler_numero_json<LinhaExport, &LinhaExport::resultado>},
    {"resultado_ant", true, ler_numero_json<LinhaExport, &LinhaExport::resultado_ant>},
    {"moeda", true, ler_texto<LinhaExport, &LinhaExport::moeda>},
    {"deltas", true, ler_deltas},
}};

// A refusal names what the page sent, by its keys and the item's place (the command's key names
// the outer list): never a name of this program's own.
template <class R, std::size_t N>
std::vector<R> ler_lista(const Json& lista, const std::array<Campo<R>, N>& campos,
                         const std::string& chave) {
  // An empty key adds nothing, so top-level refusals begin with "item".
  const std::string antes = chave.empty() ? std::string() : chave + " ";
  if (!lista.is_array()) throw ErroFormato(antes + "esperava lista");
  std::vector<R> registros;
  registros.reserve(lista.size());
  for (std::size_t i = 0; i < lista.size(); ++i) {
    try {
      registros.push_back(ler_registro(lista[i], campos, ""));
    } catch (const ErroFormato& e) {
      throw ErroFormato(antes + "item " + std::to_string(i) + ": " + e.what());
    }
  }
  return registros;
}

}  // namespace

std::vector<DeltaExport> ler_deltas_export(const Json& lista) {
  return ler_lista(lista, CAMPOS_DELTA, "deltas");
}

std::vector<LinhaExport> ler_linhas_export(const Json& lista) {
  return ler_lista(lista, CAMPOS_LINHA, "");
}

std::string base_do_nome_comparacoes(std::string_view conta, std::string_view carimbo,
                                     bool completa) {
  // The filters keep the base to letters, digits, '-' and '_'; empty inputs still keep both
  // dashes, and "-numeros" marks the incomplete form.
  std::string base = "cadrix-comparacoes-" + limpar_conta(conta) + "-" + limpar_carimbo(carimbo);
  if (!completa) base += "-numeros";
  return base;
}

}  // namespace vuro
