#pragma once
// The small commands of the page: channel, version, configuration, zoom, stopping the search,
// and the two guarded openers: web addresses the program knows, and spreadsheets and reports
// inside the user's profile folder.
#include <optional>
#include <string>
#include <vector>

#include "atualizacao/config.hpp"
#include "main/comandos.hpp"

namespace vuro {

// Addresses `abrir_link` may open, rebuilt from the configuration each time: the links of the
// card, the news page, then the new-version download page when there is a notice.
std::vector<std::string> enderecos_permitidos(const Config& config);

// Opens `url` only when it equals an allowed address byte for byte.
Desfecho abrir_link(const std::string& url, const Config& config);

// Opens an existing xlsx, html or csv file inside the profile folder (`perfil`, the folder's
// text from the environment, absent when unset). Links are resolved before any check, so a link
// inside the profile cannot lead outside it.
Desfecho abrir_arquivo(const std::string& caminho, const std::optional<std::string>& perfil);

// 0.8 to 1.5; 1.0 for a value that is not finite.
double fator_de_zoom(double fator);

}  // namespace vuro
