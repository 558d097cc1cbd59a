/*
 * Finds an embedded file by its exact path with a linear scan and decompresses it into a buffer
 * sized from its recorded size.
 */
#include "plataforma/recursos.hpp"

#include <brotli/decode.h>

#include <cstdint>

namespace vuro {

std::optional<Recurso> achar_recurso(std::string_view caminho) {
  for (const auto& embutido : recursos_embutidos()) {
    if (embutido.caminho != caminho) continue;
    Recurso recurso{embutido.caminho, embutido.tipo, std::string(embutido.tamanho, '\0')};
    std::size_t tamanho = embutido.tamanho;
    auto resultado =
        BrotliDecoderDecompress(embutido.comprimido.size(),
                                reinterpret_cast<const std::uint8_t*>(embutido.comprimido.data()),
                                &tamanho, reinterpret_cast<std::uint8_t*>(recurso.bytes.data()));
    // A decoder failure or a length short of the recorded size yields nothing rather than partial
    // bytes.
    if (resultado != BROTLI_DECODER_RESULT_SUCCESS || tamanho != embutido.tamanho)
      return std::nullopt;
    return recurso;
  }
  return std::nullopt;
}

}  // namespace vuro
