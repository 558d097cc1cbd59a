// Any bytes through the mark-driven decoder; the result must always be well-formed UTF-8, and
// text that is already well-formed UTF-8 without a mark must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decodificacao.hpp"
#include "texto.hpp"

namespace {

bool utf8_bem_formado(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::size_t subparte;
    const std::size_t n = vuro::sequencia_utf8(s, i, subparte);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  const std::string texto = vuro::decodificar_texto(bytes);
  if (!utf8_bem_formado(texto)) __builtin_trap();
  const std::string substituido = vuro::utf8_substituindo(bytes);
  if (!utf8_bem_formado(substituido)) __builtin_trap();
  if (utf8_bem_formado(bytes) && substituido != bytes) __builtin_trap();
  // trimming and splitting never leave the text they were given
  const std::string_view aparado = vuro::aparar(texto);
  if (aparado.data() < texto.data() ||
      aparado.data() + aparado.size() > texto.data() + texto.size())
    __builtin_trap();
  (void)vuro::dividir_em_espacos(texto);
  (void)vuro::minusculas(substituido);
  (void)vuro::maiuscula_inicial(substituido);
  return 0;
}
