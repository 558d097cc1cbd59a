// A message from the page on arbitrary bytes, as the bridge reads it: nothing crashes, nothing
// recurses without bound, and what is handed on keeps the reader's promises.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "plataforma/ponte.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Depth by an explicit stack, so a fault in the bound would show as a failed check, not as a
// stack overflow in the checker.
std::size_t profundidade(const Json& raiz) {
  std::size_t maior = 0;
  std::vector<std::pair<const Json*, std::size_t>> pilha = {{&raiz, 1}};
  while (!pilha.empty()) {
    auto [valor, nivel] = pilha.back();
    pilha.pop_back();
    if (!valor->is_structured()) continue;
    maior = std::max(maior, nivel);
    for (const auto& filho : *valor) pilha.emplace_back(&filho, nivel + 1);
  }
  return maior;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace vuro;
  const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
  MensagemDaPonte m = ler_mensagem_da_ponte(texto);
  if (m.recusa) {
    if (m.recusa->empty()) std::abort();
    return 0;
  }
  if (m.tipo != "invocar" && m.tipo != "dialogo") std::abort();
  // Below the message itself: at most one level fewer than the whole message may hold.
  if (profundidade(m.argumentos) >= PROFUNDIDADE_MAXIMA_DA_MENSAGEM) std::abort();
  if (profundidade(m.opcoes) >= PROFUNDIDADE_MAXIMA_DA_MENSAGEM) std::abort();
  // What is handed on can be written back and copied, as the hosts do.
  m.argumentos.dump(-1, ' ', false, Json::error_handler_t::replace);
  Json copia = m.argumentos;
  if (copia != m.argumentos) std::abort();
  if (m.id) recebimento_em_json(*m.id);
  return 0;
}
