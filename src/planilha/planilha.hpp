#pragma once
// The comparisons workbook: an .xlsx made of fixed XML texts and templates, packed by our own
// stored-ZIP writer.
#include <string>
#include <string_view>
#include <vector>

#include "planilha/linha_export.hpp"

namespace vuro {

// The file's bytes. `conta` and `corretora` go into the sheet unfiltered (escaped as XML).
// The complete form adds a title block and one column chart per comparison.
std::string escrever_xlsx(std::string_view conta, std::string_view corretora,
                          const std::vector<LinhaExport>& linhas, bool completa);

// The package's parts by name, in the order they are stored.
struct ParteXlsx {
  std::string nome;
  std::string xml;
};
std::vector<ParteXlsx> partes_do_xlsx(std::string_view conta, std::string_view corretora,
                                      const std::vector<LinhaExport>& linhas, bool completa);

}  // namespace vuro
