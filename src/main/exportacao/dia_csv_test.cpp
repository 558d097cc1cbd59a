/*
 * Checks the exact bytes conteudo_csv_dia writes for a plain table, for cells that need escaping,
 * for a table with no rows, and for an empty header with empty rows.
 */
#include "main/exportacao/dia_csv.hpp"

#include <gtest/gtest.h>

namespace vuro {
namespace {

TEST(CsvDoDia, BytesDoArquivo) {
  struct Caso {
    std::vector<std::string> cabecalho;
    std::vector<std::vector<std::string>> linhas;
    std::string bytes;
  };
  // In the last case the empty header and the empty row each become a bare CR LF after the mark.
  const Caso casos[] = {
      {{"Hora", "Ativo"},
       {{"09:15", "WIN"}},
       "\xEF\xBB\xBF\"Hora\";\"Ativo\"\r\n\"09:15\";\"WIN\"\r\n"},
      // Quotes doubled; ';', line breaks and blanks stay inside the quotes untouched.
      {{"Nota"},
       {{"Diz \"oi\""}, {" a;b ", "linha\r\nnova"}, {""}},
       "\xEF\xBB\xBF\"Nota\"\r\n\"Diz \"\"oi\"\"\"\r\n\" a;b \";\"linha\r\nnova\"\r\n\"\"\r\n"},
      {{"Hora"}, {}, "\xEF\xBB\xBF\"Hora\"\r\n"},
      {{}, {{}, {"x"}}, "\xEF\xBB\xBF\r\n\r\n\"x\"\r\n"},
  };
  for (const auto& c : casos) EXPECT_EQ(conteudo_csv_dia(c.cabecalho, c.linhas), c.bytes);
}

}  // namespace
}  // namespace vuro
