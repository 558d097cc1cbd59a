#pragma once
// Where an account's monitor files lie, and conta.csv as a key/value map.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vuro {

using CamposConta = std::unordered_map<std::string, std::string>;

// "campo;valor" text: first line skipped, split at the first ';', both sides trimmed,
// later keys win, lines without ';' ignored. As in the positions file, a line holding a NUL is
// no line and the NULs that end a file end its text; other control characters become blanks.
CamposConta ler_campos_conta(std::string_view texto);
// The same text as the versions before read it: each side only trimmed, a control character and
// a line holding a NUL kept. They named an account's memory files by these facts.
CamposConta ler_campos_conta_como_antes(std::string_view texto);
// An account file that gives no version (0) and holds a NUL lost its version line to damage: the
// monitor's version is not known, and is no old one.
bool versao_danificada(std::string_view texto, std::uint32_t versao);
// A key's value, `padrao` when it is missing or empty.
std::string texto_do_campo(const CamposConta& campos, std::string_view chave,
                           std::string_view padrao = {});

std::optional<std::filesystem::path> arquivo_do_monitor(const std::filesystem::path& pasta,
                                                        std::string_view nome);
bool eh_conta_ctrader(const std::filesystem::path& pasta);
// The decoded text of the folder's conta.csv (a cTrader account's), empty when it cannot be read.
std::string texto_da_conta_csv(const std::filesystem::path& pasta);
CamposConta ler_conta_csv(const std::filesystem::path& pasta);
std::optional<std::filesystem::path> pasta_calgo();
// pasta_calgo, then the cAlgo folder under the Documents of every Wine prefix's user; each
// folder once (Wine often links a prefix's Documents to the user's own).
std::vector<std::filesystem::path> pastas_calgo();
std::vector<std::filesystem::path> listar_contas_ctrader();

}  // namespace vuro
