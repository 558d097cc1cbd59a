#pragma once
// The cached configuration (config.json): the page's links, videos, QR image, footer and the
// new-version notice, with built-in defaults whenever the file gives nothing usable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atualizacao/json_estrito.hpp"

namespace vuro {

struct Rede {
  std::string icone;
  std::string rotulo;
  std::string url;
  bool operator==(const Rede&) const = default;
};

// Exactly one of `arquivo` (a media file the page carries) and `url` is filled in a valid entry.
struct Video {
  std::string titulo;
  std::string arquivo;
  std::string url;
  bool operator==(const Video&) const = default;
};

// Notice that a newer program version can be downloaded.
struct AppNovo {
  std::string versao;
  std::string rotulo;
  std::string texto;
  std::string url;
  bool operator==(const AppNovo&) const = default;
};

struct Config {
  std::vector<Rede> redes;
  std::vector<Video> videos;
  std::string qr;
  std::string rodape;
  std::uint32_t versao = 0;  // remote document whose links and videos were last applied
  std::optional<AppNovo> baixar_app;
  bool operator==(const Config&) const = default;
};

inline constexpr std::string_view NOME_CONFIG = "config.json";
inline constexpr std::string_view ERRO_CONFIG_INVALIDA =
    "configuração recebida tem entradas inválidas";
inline constexpr std::string_view ERRO_GRAVAR = "não consegui gravar: ";

Config config_padrao();

bool url_valida(std::string_view url);
bool rede_valida(const Rede& rede);
bool video_valido(const Video& video);
bool app_novo_valido(const AppNovo& app);
bool qr_valido(std::string_view qr);

// Record readers by the strict rules; they throw ErroFormato. Validators are not applied here.
Rede ler_rede(const Json& valor);
Video ler_video(const Json& valor);
AppNovo ler_app_novo(const Json& valor);
// null is none.
std::optional<AppNovo> ler_app_novo_opcional(const Json& valor);
Config ler_config_json(const Json& valor);

// JSON forms with the keys in field order; a missing notice is null.
Json json_da_rede(const Rede& rede);
Json json_do_video(const Video& video);
Json json_da_config(const Config& config);
void escrever_app_novo(Json& objeto, std::string_view chave, const std::optional<AppNovo>& app);
// config.json's form: two-space indentation, no line end after the last brace.
std::string config_formatada(const Config& config);

// The configuration a file's bytes give: malformed bytes give the defaults, entries failing
// their validator are dropped, and so is an entry or a text a crash left NULs in (the other keys
// stay); empty lists fall back to the default ones. Never fails.
Config config_dos_bytes(std::string_view bytes);
// The same from the file; a missing or unreadable file gives the defaults. Never writes.
Config carregar_config(const std::filesystem::path& arquivo);
// Writes the file whole through a temporary name, so a reader never meets half of it.
// Answers the error text, or nothing on success.
std::optional<std::string> gravar_config(const Config& config,
                                         const std::filesystem::path& arquivo);

// The same for config.json in the app data folder.
Config carregar_config();
std::optional<std::string> gravar_config(const Config& config);

}  // namespace vuro
