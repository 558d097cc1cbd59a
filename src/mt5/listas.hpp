#pragma once
// The user's platform lists in the app data folder: extras, removed ones and display names.
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace vuro {

// A list is read as the positions file is: a missing one is empty, a line holding a NUL is lost
// alone (and so is one that no line of the list could be written back as: a line break, or a TAB
// but in the names), and the NULs a crash leaves at the end end the text. Bytes that are not
// UTF-8 stay as they are, so that a rewrite keeps their line byte for byte. A list that is there
// but could not be read has no lines, and `nao_lida` (when given) then says which file, why and
// what to do: nothing may be written over it.
//
// A list is written whole or not at all, and the answer says which: nothing when it was written,
// std::errc::invalid_argument (and the file as it was) when an item cannot be a line of it (a
// line break, a TAB or a NUL inside), else the system's error.
std::vector<std::string> ler_extras(std::string* nao_lida = nullptr);
[[nodiscard]] std::error_code gravar_extras(const std::vector<std::string>& pastas);
std::vector<std::string> ler_removidos(std::string* nao_lida = nullptr);
[[nodiscard]] std::error_code gravar_removidos(const std::vector<std::string>& pastas);

using NomePlataforma = std::pair<std::string, std::string>;  // (folder, name)
std::vector<NomePlataforma> ler_nomes();
// The name given to the folder, as the page can show it (bytes that are not UTF-8 replaced).
std::optional<std::string> nome_personalizado(std::string_view pasta);
bool esta_em_removidos(std::string_view pasta);

// What the user reads for each list that is there but could not be read.
std::vector<std::string> listas_nao_lidas();

// The answer of a list edit whose folder text cannot be kept in a list (a line break, a TAB
// or a NUL inside it).
inline constexpr std::string_view PASTA_INUTILIZAVEL = "não consegui usar essa pasta";

struct ResultadoTexto {
  bool ok;
  std::string texto;  // the answer, or the sentence for the user
};
// The name given to the folder, kept in mt5-nomes.txt; an empty one takes the name away.
ResultadoTexto renomear_plataforma(std::string_view pasta, std::string_view nome);

}  // namespace vuro
