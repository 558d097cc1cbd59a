#pragma once
// The saved comparisons as the page sends them back, read strictly before any work.
#include <string_view>
#include <vector>

#include "atualizacao/json_estrito.hpp"
#include "planilha/linha_export.hpp"

namespace vuro {

// Each item an object (unknown keys skipped) or an array of the values in field order; every
// field required. Throws ErroFormato naming the item and what is wrong.
std::vector<LinhaExport> ler_linhas_export(const Json& lista);
std::vector<DeltaExport> ler_deltas_export(const Json& lista);

// "cadrix-comparacoes-<conta>-<carimbo>[-numeros]", without the collision suffix and extension.
std::string base_do_nome_comparacoes(std::string_view conta, std::string_view carimbo,
                                     bool completa);

inline constexpr std::string_view TEXTO_SEM_COMPARACAO = "não há comparação salva para exportar";

}  // namespace vuro
