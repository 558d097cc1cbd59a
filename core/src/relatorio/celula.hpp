#pragma once
// Cell cleaning into caller-owned buffers, so the reader allocates nothing per cell.
#include <string>
#include <string_view>

namespace vuro {

// Same result as `texto_da_celula`, written to `saida`; `trabalho` is scratch space.
void limpar_celula(std::string_view bruto, std::string& saida, std::string& trabalho);

}  // namespace vuro
