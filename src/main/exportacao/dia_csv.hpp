#pragma once
// A day's operations as the page shows them, written as a CSV that a spreadsheet program opens
// with the right characters (UTF-8 mark) and columns (';', every cell quoted).
#include <string>
#include <string_view>
#include <vector>

namespace vuro {

// One line: each cell in double quotes with its inner quotes doubled, joined by ';', then CR LF.
std::string celulas_csv(const std::vector<std::string>& celulas);

// The mark EF BB BF, the header line, then one line per row.
std::string conteudo_csv_dia(const std::vector<std::string>& cabecalho,
                             const std::vector<std::vector<std::string>>& linhas);

// "cadrix-operacoes-<dia>.csv".
std::string nome_csv_dia(std::string_view dia);

}  // namespace vuro
