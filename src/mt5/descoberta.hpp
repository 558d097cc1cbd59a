#pragma once
// Platforms in the places where they usually live (no disk search), the tests that recognise
// one, the rule that hides data folders of uninstalled terminals, and the two list orders.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mt5/status.hpp"

namespace vuro {

// MetaTrader data folders under APPDATA\MetaQuotes, the folders of running terminals, the
// user's extras and the cTrader accounts, minus those in `pular`; sorted by state.
std::vector<StatusInstalacao> descobrir_plataformas(const std::vector<JanelaTerminal>& janelas,
                                                    const std::vector<std::string>& pular);

bool eh_pasta_mt5(const std::filesystem::path& pasta);

// A data folder whose origin.txt names an installation folder that is gone is hidden unless
// its terminal runs.
bool manter_status(std::string_view pasta, std::string_view origem, bool aberto);

// The next text from `atual` on that names a platform (MetaTrader data folder or cTrader
// account), leaving `atual` just past it; nothing at the end.
std::optional<std::string> achar_proxima_plataforma(std::vector<std::string>::const_iterator& atual,
                                                    std::vector<std::string>::const_iterator fim);

// Stable: open first, then connected, then with the monitor, then fewer idle days.
void ordenar_status_por_estado(std::vector<StatusInstalacao>& lista);
// Stable: by name, byte-wise.
void ordenar_status_por_nome(std::vector<StatusInstalacao>& lista);

}  // namespace vuro
