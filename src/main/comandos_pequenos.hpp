#pragma once
// The small commands of the page: channel, version, configuration, zoom, stopping the search,
// and the two guarded openers: web addresses the program knows, and spreadsheets and reports
// inside the user's profile folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atualizacao/config.hpp"

namespace vuro {

// Hands a target to the system; nothing on success, or the failure sentence.
using Abridor = std::function<std::optional<std::string>(const std::string& alvo)>;

// The system's opener for a web address, a file or a program, started in `pasta` when given,
// inside the Wine prefix `prefixo` when given; nothing on success, or "o Linux não conseguiu
// abrir (código N)" (the running system named) with the failure's code.
std::optional<std::string> abrir_pelo_windows(
    const std::string& alvo, const std::optional<std::filesystem::path>& pasta = {},
    const std::optional<std::filesystem::path>& prefixo = {});

// Addresses `abrir_link` may open, rebuilt from the configuration each time: the links of the
// card, the news page, then the new-version download page when there is a notice.
std::vector<std::string> enderecos_permitidos(const Config& config);

// Opens `url` only when it equals an allowed address byte for byte.
std::optional<std::string> abrir_link(const std::string& url, const Config& config,
                                      const Abridor& abrir);

// Opens an existing xlsx, html or csv file inside the profile folder (`perfil`, the folder's
// text from the environment, absent when unset). Links are resolved before any check, so a link
// inside the profile cannot lead outside it.
std::optional<std::string> abrir_arquivo(const std::string& caminho,
                                         const std::optional<std::string>& perfil,
                                         const Abridor& abrir);

// 0.8 to 1.5; 1.0 for a value that is not finite.
double fator_de_zoom(double fator);

}  // namespace vuro
