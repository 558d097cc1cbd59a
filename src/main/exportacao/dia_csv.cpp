/*
 * Builds the bytes and the file name of a day's CSV: conteudo_csv_dia puts the UTF-8 mark first,
 * then sends the header and each row through celulas_csv.
 */
#include "main/exportacao/dia_csv.hpp"

#include "main/exportacao/arquivos.hpp"

namespace vuro {

std::string celulas_csv(const std::vector<std::string>& celulas) {
  std::string linha;
  for (std::size_t i = 0; i < celulas.size(); ++i) {
    if (i > 0) linha.push_back(';');
    linha.push_back('"');
    for (char c : celulas[i]) {
      // Doubling is the only escape, so `a"b` becomes `"a""b"`; ';', CR and LF pass unchanged
      // because the cell stays quoted.
      if (c == '"') linha.push_back('"');
      linha.push_back(c);
    }
    linha.push_back('"');
  }
  linha += "\r\n";
  return linha;
}

std::string conteudo_csv_dia(const std::vector<std::string>& cabecalho,
                             const std::vector<std::vector<std::string>>& linhas) {
  std::string conteudo = "\xEF\xBB\xBF";
  conteudo += celulas_csv(cabecalho);
  for (const auto& linha : linhas) conteudo += celulas_csv(linha);
  return conteudo;
}

std::string nome_csv_dia(std::string_view dia) {
  return "cadrix-operacoes-" + limpar_trecho(dia) + ".csv";
}

}  // namespace vuro
