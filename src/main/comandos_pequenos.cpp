/*
 * Implements the small page commands: the two guarded openers, the zoom clamp, and the handlers
 * that answer with the version or the stored configuration, or that raise the search-stop flag.
 * Each opener runs its checks in a fixed order and answers the first refusal's sentence as text.
 * Only when every check passes does it return an Abertura naming the target, which carries both
 * the answer for a successful launch and the prefix for a failed one. The handlers read their
 * arguments and reload the configuration, or the profile folder from the environment, on every
 * call.
 */
#include "main/comandos_pequenos.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "atualizacao/enderecos.hpp"
#include "atualizacao/versao.hpp"
#include "decodificacao.hpp"
#include "main/busca.hpp"
#include "main/manipuladores.hpp"
#include "mt5/pasta_app.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/caminho.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view ENDERECO_NAO_PERMITIDO = "endereço não permitido";
constexpr std::string_view FALHA_NAVEGADOR = "não consegui abrir o navegador: ";
constexpr std::string_view ARQUIVO_NAO_ACHADO = "não achei esse arquivo";
constexpr std::string_view NAO_EH_ARQUIVO = "isso não é um arquivo";
constexpr std::string_view TIPO_NAO_PERMITIDO = "só abro planilhas e relatórios";
constexpr std::string_view PERFIL_NAO_ACHADO = "não achei a sua pasta de usuário";
constexpr std::string_view FORA_DO_PERFIL = "só abro arquivos que estão na sua pasta de usuário";

constexpr double ZOOM_MINIMO = 0.8;
constexpr double ZOOM_MAXIMO = 1.5;

// The text after the name's last '.', lower-cased; empty when there is none, when the only '.'
// opens the name (".csv"), or when it is not valid UTF-8.
std::string extensao(const fs::path& arquivo) {
  // Only filename() is read, so dots in folder names never count; "..csv" has its last '.' at
  // index 1 and yields "csv".
  std::string nome = texto_do_caminho(arquivo.filename());
  std::size_t ponto = nome.rfind('.');
  // ponto == 0 turns away a name like ".csv", which would otherwise read as type csv; a trailing
  // dot ("ponto.") passes here but yields an empty extension, since substr(ponto + 1) is empty.
  if (ponto == std::string::npos || ponto == 0) return {};
  std::string_view resto = std::string_view(nome).substr(ponto + 1);
  if (!utf8_e_valido(resto)) return {};
  return minusculas(resto);
}

}  // namespace

// The list is rebuilt from the configuration on each call, so an entry or notice removed from it
// stops being allowed at once; abrir_link only searches it, so the order has no effect.
std::vector<std::string> enderecos_permitidos(const Config& config) {
  std::vector<std::string> enderecos;
  for (const Rede& rede : config.redes) enderecos.push_back(rede.url);
  enderecos.emplace_back(enderecos::PAGINA_NOVIDADES);
  if (config.baixar_app) enderecos.push_back(config.baixar_app->url);
  return enderecos;
}

Desfecho abrir_link(const std::string& url, const Config& config) {
  std::vector<std::string> permitidos = enderecos_permitidos(config);
  // A trailing space, an upper-case scheme, a missing last character or an http form of an allowed
  // address all fail this comparison.
  if (std::find(permitidos.begin(), permitidos.end(), url) == permitidos.end()) {
    return resposta_texto(ENDERECO_NAO_PERMITIDO);
  }
  // The fourth field is the answer for a successful launch (null), and the last is put before the
  // system's reason when the launch fails.
  return Abertura{url, std::nullopt, std::nullopt, resposta_valor(nullptr),
                  std::string(FALHA_NAVEGADOR)};
}

Desfecho abrir_arquivo(const std::string& caminho, const std::optional<std::string>& perfil) {
  // A text with an embedded NUL is answered as a missing file before any file-system call, even if
  // it ends in ".csv".
  if (tem_nul(caminho)) return resposta_texto(ARQUIVO_NAO_ACHADO);
  std::error_code erro;
  // canonical also removes '.' and '..' and fails on a missing path or one that runs through a
  // file (dia.csv/x), so each of those ends as "not found".
  fs::path arquivo = fs::canonical(caminho_de_texto(caminho), erro);
  if (erro) return resposta_texto(ARQUIVO_NAO_ACHADO);
  // A directory named "pasta.csv" stops here, before its name is read as a type.
  if (!fs::is_regular_file(arquivo, erro)) return resposta_texto(NAO_EH_ARQUIVO);
  std::string tipo = extensao(arquivo);
  // The type comes from the resolved target's name, so a link named .csv that leads to a .txt is
  // refused; "RELATORIO.HTML" passes because the extension is lower-cased, ".htm" does not.
  if (tipo != "xlsx" && tipo != "html" && tipo != "csv") return resposta_texto(TIPO_NAO_PERMITIDO);
  // Reached only after the file itself passed, so a wrong type is reported even when no profile is
  // set.
  if (!perfil || !utf8_e_valido(*perfil)) return resposta_texto(PERFIL_NAO_ACHADO);
  fs::path pasta = fs::canonical(caminho_de_texto(*perfil), erro);
  if (erro) return resposta_texto(PERFIL_NAO_ACHADO);
  // Both sides are canonical paths, so a link inside the profile that leads outside is refused and
  // one from outside that lands inside is accepted.
  if (!esta_dentro(arquivo, pasta)) return resposta_texto(FORA_DO_PERFIL);
  // The page says which file it was ("Não consegui abrir o relatório: "), so the system's
  // reason comes alone.
  return Abertura{texto_do_caminho(arquivo), std::nullopt, std::nullopt, resposta_valor(nullptr),
                  ""};
}

double fator_de_zoom(double fator) {
  // std::clamp would hand NaN back unchanged, so non-finite input falls back to 1.0 first; finite
  // values clamp, e.g. 1.6 → 1.5 and -3.0 → 0.8, with both bounds kept as they are.
  if (!std::isfinite(fator)) return 1.0;
  return std::clamp(fator, ZOOM_MINIMO, ZOOM_MAXIMO);
}

VURO_MANIPULADOR(versao_do_app) {
  return resposta_valor(std::string(VERSAO_APP));
}

VURO_MANIPULADOR(ler_config) {
  // The file is read again on every call, so a configuration written since the last call is what
  // the page gets.
  return resposta_valor(json_da_config(carregar_config()));
}

VURO_MANIPULADOR(abrir_link) {
  return abrir_link(argumentos.texto("url"), carregar_config());
}

VURO_MANIPULADOR(abrir_arquivo) {
  // An unset profile comes through as an absent value, which abrir_arquivo answers with the
  // profile sentence.
  return abrir_arquivo(argumentos.texto("caminho"), pasta_do_ambiente(Pasta::perfil));
}

VURO_MANIPULADOR(definir_zoom) {
  double fator = fator_de_zoom(argumentos.numero("fator"));
  // The page keeps its own zoom step; a web view that refuses the factor changes nothing here.
  if (contexto.anfitriao) contexto.anfitriao->definir_zoom(fator);
  // The clamped factor is answered, not the one asked for.
  return resposta_valor(fator);
}

VURO_MANIPULADOR(parar_busca) {
  // Nothing in this handler lowers the flag again.
  BUSCA_CANCELADA.store(true);
  return resposta_valor(nullptr);
}

}  // namespace vuro
