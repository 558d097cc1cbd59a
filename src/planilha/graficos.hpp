#pragma once
// The complete form's drawing: one column chart per comparison, of its five changes, anchored in
// the 15 rows under the comparison's row and reading its values from the sheet.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "planilha/linha_export.hpp"

namespace vuro {

// Fill of the five bars, in metric order (RGB).
extern const std::array<std::string_view, 5> CORES_DO_GRAFICO;

// xl/drawings/drawing1.xml.
std::string desenho_xml(std::size_t quantidade);
// xl/drawings/_rels/drawing1.xml.rels.
std::string relacoes_do_desenho_xml(std::size_t quantidade);
// xl/charts/chart{k+1}.xml for comparison k.
std::string grafico_xml(const LinhaExport& linha, std::size_t indice);

}  // namespace vuro
