// Any text as a template, a number, a date and a field: nothing crashes, and numbers written
// by the program read back to the same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "datas.hpp"
#include "decodificacao.hpp"
#include "formatacao.hpp"
#include "modelo.hpp"
#include "numeros.hpp"
#include "operacao.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string texto =
      vuro::utf8_substituindo(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  (void)vuro::preencher(texto, {7, -2.675, "a{0}b", 1e300, std::nan(""), -5});
  if (const auto d = vuro::ler_data_hora(texto)) {
    (void)vuro::texto_do_dia(*d);
    (void)vuro::dias_desde_1970(*d);
  }
  (void)vuro::data_br(texto);
  (void)vuro::escapar_html(texto);
  (void)vuro::inicio_da_frase(texto, true);
  if (const auto v = vuro::ler_numero_de_campo(texto)) {
    const double x = *v;
    (void)vuro::formatar_dinheiro(x);
    (void)vuro::formatar_decimal(x);
    (void)vuro::fixo(x, 7);
    (void)vuro::saturar_i64(x);
    if (std::isfinite(x)) {
      const auto volta = vuro::ler_numero(vuro::curto(x));
      if (!volta || std::memcmp(&*volta, &x, sizeof x) != 0) __builtin_trap();
    }
  }
  return 0;
}
