// The configuration reader on arbitrary bytes: it never crashes, what it answers keeps the
// invariant, and what it answers survives being written and read back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "atualizacao/config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace vuro;
  Config config = config_dos_bytes(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  bool invariante = !config.redes.empty() && !config.videos.empty() &&
                    std::all_of(config.redes.begin(), config.redes.end(), rede_valida) &&
                    std::all_of(config.videos.begin(), config.videos.end(), video_valido) &&
                    (!config.baixar_app || app_novo_valido(*config.baixar_app)) &&
                    qr_valido(config.qr) && config.rodape.size() <= 400;
  if (!invariante) std::abort();
  if (config_dos_bytes(config_formatada(config)) != config) std::abort();
  return 0;
}
