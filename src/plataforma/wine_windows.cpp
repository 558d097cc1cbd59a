// On Windows the terminals run on the system itself: there are no Wine prefixes to look into.
#include "plataforma/wine.hpp"

namespace vuro {

bool eh_prefixo_wine(const std::filesystem::path&) {
  return false;
}

std::vector<std::filesystem::path> prefixos_wine() {
  return {};
}

std::optional<std::filesystem::path> caminho_no_prefixo(const std::filesystem::path&,
                                                        std::string_view) {
  return std::nullopt;
}

std::optional<std::filesystem::path> casa_dos_prefixos() {
  return std::nullopt;
}

std::vector<std::filesystem::path> pastas_do_prefixo(const std::filesystem::path&, Pasta) {
  return {};
}

std::vector<std::filesystem::path> pastas_nos_prefixos(Pasta) {
  return {};
}

std::vector<std::filesystem::path> unidades_do_prefixo(const std::filesystem::path&) {
  return {};
}

std::vector<std::filesystem::path> unidades_nos_prefixos() {
  return {};
}

}  // namespace vuro
