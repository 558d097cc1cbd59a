/*
 * Checks for and applies an update of the program on the page's request, and registers each update
 * with the mirrors. aplicar_app builds an Atualizador from the factory and asks it for a newer
 * package. It then calls registrar_instalacao, which posts the stored identifier and the target
 * version to each mirror base in order until one gives a JSON answer. Only after that does it
 * install and restart. procurar_app runs the same check alone and reports the result as a JSON
 * object, or null.
 */
#include "atualizacao/instalacao.hpp"

#include "atualizacao/versao.hpp"
#include "decodificacao.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

constexpr std::string_view CAMINHO_REGISTRO = "/instalacao";
// Shared by every registration POST; it is passed as a one-element header list, {&TIPO_JSON, 1}.
const CabecalhoHttp TIPO_JSON{"Content-Type", "application/json"};

// Only lower-case digits count, so an identifier written in upper case is refused.
bool hexadecimal_minusculo(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The identifier a registration answer hands out, when it is a valid one.
std::optional<std::string> id_da_resposta(const Json& resposta) {
  if (!resposta.is_object()) return std::nullopt;
  auto it = resposta.find("id");
  if (it == resposta.end() || !it->is_string()) return std::nullopt;
  const auto& id = it->get_ref<const std::string&>();
  // The same rule as for the stored file, so a malformed identifier from a mirror never reaches
  // disk.
  if (!id_instalacao_valido(id)) return std::nullopt;
  return id;
}

}  // namespace

bool id_instalacao_valido(std::string_view id) {
  // Length and the version digit are checked first: in ID_B, "11111111-2222-4333-...", index 14 is
  // the '4' after the second hyphen.
  if (id.size() != 36 || id[14] != '4') return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    // Index 19, the variant digit, is only required to be hex like the rest.
    bool hifen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hifen ? id[i] != '-' : !hexadecimal_minusculo(id[i])) return false;
  }
  return true;
}

std::string id_instalacao_guardado(const std::filesystem::path& arquivo) {
  std::optional<std::string> texto = ler_arquivo_inteiro(arquivo);
  // A missing file gives no text. Text that utf8_substituindo changes is also refused, as the
  // test's trailing 0xFF byte shows.
  if (!texto || utf8_substituindo(*texto) != *texto) return {};
  // Surrounding white space and line ends are dropped, so " id\r\n" still reads as the identifier.
  std::string id(aparar(*texto));
  return id_instalacao_valido(id) ? id : std::string();
}

std::string corpo_do_registro(std::string_view de, std::string_view id, std::string_view para) {
  // Json is an ordered_json, so the keys are written in insertion order (de, id, para), and dump()
  // without an indent gives the compact text.
  Json corpo = Json::object();
  corpo["de"] = de;
  corpo["id"] = id;
  corpo["para"] = para;
  return corpo.dump();
}

void registrar_instalacao(const FontesRemotas& fontes, std::string_view para,
                          const std::filesystem::path& arquivo_id) {
  // With no valid stored identifier this is empty and is sent as "id":"".
  std::string id = id_instalacao_guardado(arquivo_id);
  std::string corpo = corpo_do_registro(VERSAO_APP, id, para);
  std::string erro;
  std::unique_ptr<ClienteHttp> cliente = fontes.criar_cliente(erro);
  // Without a client there is nothing to try; the update carries on unregistered.
  if (!cliente) return;
  for (const std::string& base : fontes.bases) {
    ResultadoHttp r = cliente->post(base + std::string(CAMINHO_REGISTRO), {&TIPO_JSON, 1}, corpo);
    const auto* resposta = std::get_if<RespostaHttp>(&r);
    // A transport failure or a non-success status moves on to the next mirror.
    if (resposta == nullptr || !status_de_sucesso(resposta->status)) continue;
    // JSON text carries no byte-order mark; the library would skip one silently.
    if (resposta->corpo.starts_with("\xEF\xBB\xBF")) continue;
    // The third argument turns exceptions off, so invalid JSON comes back as a discarded value
    // instead of throwing.
    Json lido = Json::parse(resposta->corpo, nullptr, false);
    if (lido.is_discarded()) continue;
    std::optional<std::string> novo = id_da_resposta(lido);
    if (novo && *novo != id) gravar_arquivo_atomico(arquivo_id, *novo);  // kept for next time
    // Any parseable answer ends the loop, even one with no usable identifier, so later mirrors are
    // not asked.
    return;
  }
}

Json procurar_app(const FabricaAtualizador& preparar) {
  std::string erro;
  std::unique_ptr<Atualizador> atualizador = preparar(erro);
  // A factory failure, no newer package and a search error all give null; the page cannot tell
  // them apart.
  if (!atualizador) return nullptr;
  ProcuraAtualizacao procura = atualizador->procurar();
  const auto* achada = std::get_if<Atualizacao>(&procura);
  if (achada == nullptr) return nullptr;
  Json resultado = Json::object();
  resultado["versao"] = achada->versao;
  resultado["versao_local"] = VERSAO_APP;
  resultado["notas"] = achada->notas;
  return resultado;
}

std::optional<std::string> aplicar_app(const FabricaAtualizador& preparar,
                                       const FontesRemotas& registro,
                                       const std::filesystem::path& arquivo_id) {
  std::string erro;
  std::unique_ptr<Atualizador> atualizador = preparar(erro);
  if (!atualizador) return std::string(FALHA_PREPARAR_ATUALIZACAO);
  ProcuraAtualizacao procura = atualizador->procurar();
  if (std::holds_alternative<ErroAtualizador>(procura)) return std::string(FALHA_SERVIDOR);
  if (std::holds_alternative<SemAtualizacao>(procura)) return std::string(SEM_VERSAO_NOVA);
  const auto& atualizacao = std::get<Atualizacao>(procura);

  // Registration comes before the download, and it returns nothing, so mirrors that are down or
  // refuse never stop the install.
  registrar_instalacao(registro, atualizacao.versao, arquivo_id);

  if (auto falha = atualizador->baixar_e_instalar(atualizacao)) {
    return std::string(FALHA_INSTALAR) + *falha;
  }
  // Reached only when baixar_e_instalar reported no failure; the nullopt is returned only if
  // reiniciar returns.
  atualizador->reiniciar();
  return std::nullopt;
}

}  // namespace vuro
