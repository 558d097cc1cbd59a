// What a terminal shows or leaves behind (a window title, a journal, a monitor's conta.csv) on
// arbitrary bytes: nothing crashes, and what is read keeps the readers' promises.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "decodificacao.hpp"
#include "mt5/leitura_terminal.hpp"

namespace {

bool so_digitos(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace vuro;
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  const std::string texto = decodificar_texto(bytes);

  if (auto titulo = ler_titulo_terminal(texto)) {
    if (titulo->conta.empty() || !so_digitos(titulo->conta)) std::abort();
    if (titulo->servidor.find(':') != std::string::npos) std::abort();
    if (titulo->servidor.find(" - ") != std::string::npos) std::abort();
  }

  DadosDoDiario diario;
  ler_texto_do_diario(texto, diario);
  if (!so_digitos(diario.conta)) std::abort();
  if (diario.conta.empty() && !diario.vazio()) std::abort();
  if (diario.empresa.find(':') != std::string::npos) std::abort();

  versao_no_texto(texto);
  return 0;
}
