/*
 * Reads, checks, defaults and writes the cached configuration. Each record type has a constexpr
 * table of Campo entries (key, a flag, a setter) that ler_registro walks, so the strict JSON
 * reader fills a Rede, Video, AppNovo or Config. The validators are separate functions and run
 * only after parsing. config_dos_bytes parses, drops invalid or NUL-damaged entries one by one,
 * then refills empty link and video lists from the built-in defaults. gravar_config turns down the
 * whole configuration if any record is invalid, before anything touches the disk, and writes the
 * formatted JSON through gravar_arquivo_atomico.
 */
#include "atualizacao/config.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "atualizacao/enderecos.hpp"
#include "atualizacao/versao.hpp"
#include "mt5/pasta_app.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

// Size limits in bytes. Each check compares with < except the footer's, which uses >. So a URL may
// be at most 299 bytes and a footer exactly 400.
constexpr std::size_t LIMITE_URL = 300;
constexpr std::size_t LIMITE_RODAPE = 400;
constexpr std::size_t LIMITE_TEXTO_APP = 400;
constexpr std::size_t LIMITE_ROTULO_APP = 40;
constexpr std::size_t LIMITE_QR = 200000;

// Turns the string_view constants from enderecos into owned strings, for brace-initialising Rede
// members and joining them with +.
std::string texto(std::string_view s) {
  return std::string(s);
}

// The true flag marks a key the record cannot do without: the tests show that a link lacking
// rotulo or url makes the whole document fall back to the defaults. The order of these entries is
// the order in which an array-form record gives its values.
constexpr std::array<Campo<Rede>, 3> CAMPOS_REDE{{
    {"icone", false, [](const Json& v, Rede& r) { r.icone = texto_do_json(v, "icone"); }},
    {"rotulo", true, [](const Json& v, Rede& r) { r.rotulo = texto_do_json(v, "rotulo"); }},
    {"url", true, [](const Json& v, Rede& r) { r.url = texto_do_json(v, "url"); }},
}};

constexpr std::array<Campo<Video>, 3> CAMPOS_VIDEO{{
    {"titulo", true, [](const Json& v, Video& r) { r.titulo = texto_do_json(v, "titulo"); }},
    {"arquivo", false, [](const Json& v, Video& r) { r.arquivo = texto_do_json(v, "arquivo"); }},
    {"url", false, [](const Json& v, Video& r) { r.url = texto_do_json(v, "url"); }},
}};

// Both versao and url are required, so a notice holding only a version fails the whole document
// rather than being dropped.
constexpr std::array<Campo<AppNovo>, 4> CAMPOS_APP_NOVO{{
    {"versao", true, [](const Json& v, AppNovo& r) { r.versao = texto_do_json(v, "versao"); }},
    {"rotulo", false, [](const Json& v, AppNovo& r) { r.rotulo = texto_do_json(v, "rotulo"); }},
    {"texto", false, [](const Json& v, AppNovo& r) { r.texto = texto_do_json(v, "texto"); }},
    {"url", true, [](const Json& v, AppNovo& r) { r.url = texto_do_json(v, "url"); }},
}};

// The table order also fixes the array form of a whole Config: redes, videos, qr, rodape, versao,
// baixar_app. None of the keys is required, so {} parses and gives versao 0.
constexpr std::array<Campo<Config>, 6> CAMPOS_CONFIG{{
    {"redes", false,
     [](const Json& v, Config& r) {
       // Each item goes through the same required-key rules, so one malformed link fails the whole
       // document. A link that is well formed but invalid is removed later, in config_dos_bytes.
       for (const Json& item : lista_do_json(v, "redes")) r.redes.push_back(ler_rede(item));
     }},
    {"videos", false,
     [](const Json& v, Config& r) {
       for (const Json& item : lista_do_json(v, "videos")) r.videos.push_back(ler_video(item));
     }},
    {"qr", false, [](const Json& v, Config& r) { r.qr = texto_do_json(v, "qr"); }},
    {"rodape", false, [](const Json& v, Config& r) { r.rodape = texto_do_json(v, "rodape"); }},
    {"versao", false, [](const Json& v, Config& r) { r.versao = u32_do_json(v, "versao"); }},
    {"baixar_app", false,
     [](const Json& v, Config& r) { r.baixar_app = ler_app_novo_opcional(v); }},
}};

// Four default links: site, photos, videos and contact. Each must pass rede_valida, because
// config_dos_bytes returns these when no read link survives.
std::vector<Rede> redes_padrao() {
  using namespace enderecos;
  return {
      {"\xF0\x9F\x8C\x90", texto(DOMINIO_SITE), texto(URL_SITE)},
      {"\xF0\x9F\x93\xB7", texto(HANDLE_FOTOS), texto(URL_FOTOS)},
      {"\xE2\x96\xB6", texto(HANDLE_VIDEOS), texto(URL_VIDEOS)},
      {"\xF0\x9F\x92\xAC", "Contato: " + texto(TELEFONE_CONTATO), texto(URL_CONTATO)},
  };
}

std::vector<Video> videos_padrao() {
  return {{"Como ligar em 1 minuto", "tutorial.mp4", ""}};
}

}  // namespace

// versao is 1 here, but a file whose lists fall back to the defaults keeps its own versao, which
// is 0 when absent.
Config config_padrao() {
  Config config;
  config.redes = redes_padrao();
  config.videos = videos_padrao();
  config.versao = 1;
  return config;
}

bool url_valida(std::string_view url) {
  return url.starts_with("https://") &&
         url.find_first_of("\"'&|<>^\n\r") == std::string_view::npos && url.size() < LIMITE_URL;
}

// aparar decides what counts as blank, and the tests show it also strips Unicode spaces. The icon
// is never checked.
bool rede_valida(const Rede& rede) {
  return !aparar(rede.rotulo).empty() && url_valida(rede.url);
}

// Exactly one source is allowed. With no file, the URL must be present and valid. With a file, the
// URL must be empty and the name must end in lowercase ".mp4" with no separator, colon or "..". A
// bare ".mp4" therefore passes.
bool video_valido(const Video& video) {
  if (aparar(video.titulo).empty()) return false;
  if (video.arquivo.empty()) return !video.url.empty() && url_valida(video.url);
  return video.url.empty() && video.arquivo.ends_with(".mp4") &&
         video.arquivo.find_first_of("/\\:") == std::string::npos &&
         video.arquivo.find("..") == std::string::npos;
}

// The version must be newer than "0.0.0" by versao_mais_nova, so "1" passes while "0.0.0" and
// non-numeric text fail. The lengths are in bytes.
bool app_novo_valido(const AppNovo& app) {
  return versao_mais_nova(app.versao, "0.0.0") && url_valida(app.url) &&
         app.texto.size() < LIMITE_TEXTO_APP && app.rotulo.size() < LIMITE_ROTULO_APP;
}

// An empty QR means none and is valid. An inline image skips url_valida's character list (so & or
// ' are allowed) but must be under 200000 bytes and free of <, > and ".
bool qr_valido(std::string_view qr) {
  if (qr.empty() || url_valida(qr)) return true;
  return qr.starts_with("data:image/") && qr.size() < LIMITE_QR &&
         qr.find_first_of("<>\"") == std::string_view::npos;
}

Rede ler_rede(const Json& valor) {
  return ler_registro(valor, CAMPOS_REDE, "Rede");
}
Video ler_video(const Json& valor) {
  return ler_registro(valor, CAMPOS_VIDEO, "Video");
}
AppNovo ler_app_novo(const Json& valor) {
  return ler_registro(valor, CAMPOS_APP_NOVO, "AppNovo");
}

// Only an explicit null means no notice. A missing key never reaches this function, because the
// field is optional.
std::optional<AppNovo> ler_app_novo_opcional(const Json& valor) {
  if (valor.is_null()) return std::nullopt;
  return ler_app_novo(valor);
}

Config ler_config_json(const Json& valor) {
  return ler_registro(valor, CAMPOS_CONFIG, "Config");
}

Json json_da_rede(const Rede& rede) {
  return Json{{"icone", rede.icone}, {"rotulo", rede.rotulo}, {"url", rede.url}};
}

Json json_do_video(const Video& video) {
  return Json{{"titulo", video.titulo}, {"arquivo", video.arquivo}, {"url", video.url}};
}

// operator[] creates the key first, so a missing notice is still written, as null.
void escrever_app_novo(Json& objeto, std::string_view chave, const std::optional<AppNovo>& app) {
  Json& membro = objeto[std::string(chave)];
  if (!app) {
    membro = nullptr;
    return;
  }
  membro = Json{
      {"versao", app->versao}, {"rotulo", app->rotulo}, {"texto", app->texto}, {"url", app->url}};
}

// Keys are inserted in the same order as CAMPOS_CONFIG. The exact bytes the tests expect depend on
// this order.
Json json_da_config(const Config& config) {
  Json redes = Json::array();
  for (const Rede& rede : config.redes) redes.push_back(json_da_rede(rede));
  Json videos = Json::array();
  for (const Video& video : config.videos) videos.push_back(json_do_video(video));
  Json objeto = Json::object();
  objeto["redes"] = std::move(redes);
  objeto["videos"] = std::move(videos);
  objeto["qr"] = config.qr;
  objeto["rodape"] = config.rodape;
  objeto["versao"] = config.versao;
  escrever_app_novo(objeto, "baixar_app", config.baixar_app);
  return objeto;
}

std::string config_formatada(const Config& config) {
  // Texts come from JSON already checked as UTF-8; replacing keeps a stray byte from throwing.
  return json_da_config(config).dump(2, ' ', false, Json::error_handler_t::replace);
}

namespace {

// A text holding a NUL is what a crash left of it: its entry goes as an invalid one does.
bool danificado(std::initializer_list<std::string_view> textos) {
  return std::any_of(textos.begin(), textos.end(), tem_nul);
}

}  // namespace

// Starts from Config{}, so a missing versao stays 0. Only ErroFormato is caught. According to the
// tests, a NUL inside a JSON string survives parsing and is caught below by tem_nul, while a NUL
// outside any string still fails the whole document.
Config config_dos_bytes(std::string_view bytes) {
  Config config;
  try {
    config = ler_config_json(ler_json_estrito(nuls_dos_textos_escapados(bytes)));
  } catch (const ErroFormato&) {
    return config_padrao();
  }
  // Dropping an entry keeps the order of the rest. A link whose key name itself holds a NUL is
  // read as an unknown key and skipped.
  std::erase_if(config.redes, [](const Rede& r) {
    return !rede_valida(r) || danificado({r.icone, r.rotulo, r.url});
  });
  std::erase_if(config.videos, [](const Video& v) {
    return !video_valido(v) || danificado({v.titulo, v.arquivo, v.url});
  });
  if (const auto& a = config.baixar_app;
      a && (!app_novo_valido(*a) || danificado({a->versao, a->rotulo, a->texto, a->url})))
    config.baixar_app.reset();
  if (!qr_valido(config.qr) || tem_nul(config.qr)) config.qr.clear();
  if (config.rodape.size() > LIMITE_RODAPE || tem_nul(config.rodape)) config.rodape.clear();
  // The fallback runs after the filtering, so a list whose every entry was dropped becomes the
  // defaults and is not merged with them.
  if (config.redes.empty()) config.redes = redes_padrao();
  if (config.videos.empty()) config.videos = videos_padrao();
  return config;
}

Config carregar_config(const std::filesystem::path& arquivo) {
  std::optional<std::string> bytes = ler_arquivo_inteiro(arquivo);
  return bytes ? config_dos_bytes(*bytes) : config_padrao();
}

// All links and videos, the notice and the QR must pass. The footer's length and NUL checks are
// left to reading, so a 401-byte footer is written and then cleared when read back.
std::optional<std::string> gravar_config(const Config& config,
                                         const std::filesystem::path& arquivo) {
  bool valida = std::all_of(config.redes.begin(), config.redes.end(), rede_valida) &&
                std::all_of(config.videos.begin(), config.videos.end(), video_valido) &&
                (!config.baixar_app || app_novo_valido(*config.baixar_app)) && qr_valido(config.qr);
  if (!valida) return std::string(ERRO_CONFIG_INVALIDA);
  // Nothing is written unless validation passed. On failure, the writer's own text follows the
  // ERRO_GRAVAR prefix.
  if (auto erro = gravar_arquivo_atomico(arquivo, config_formatada(config))) {
    return std::string(ERRO_GRAVAR) + *erro;
  }
  return std::nullopt;
}

Config carregar_config() {
  return carregar_config(arquivo_do_app(NOME_CONFIG));
}

std::optional<std::string> gravar_config(const Config& config) {
  return gravar_config(config, arquivo_do_app(NOME_CONFIG));
}

}  // namespace vuro
