#pragma once
// The one sheet of the comparisons workbook, "Comparacoes": a filterable table of the saved
// comparisons (short form) or, in the complete form, a title block and under each comparison's
// row the 15 rows where its chart sits.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "planilha/linha_export.hpp"

namespace vuro {

struct Celula {
  std::string referencia;  // "C5"
  std::variant<std::string, double> conteudo;
  std::uint32_t estilo = 0;  // index into the styles part's cell formats
};

// 0 is A, 25 Z, 26 AA.
std::string letras_da_coluna(std::uint32_t coluna);
// `linha` counts from 1, `coluna` from 0.
Celula nova_celula(std::uint32_t linha, std::uint32_t coluna, std::uint32_t estilo,
                   std::variant<std::string, double> conteudo);

// Every part of the package begins with it.
inline constexpr std::string_view DECLARACAO_XML =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// Drops what XML 1.0 cannot hold (controls other than tab and line ends, U+FFFE, U+FFFF,
// surrogates, bytes that are no UTF-8), then escapes & first, then < > ".
std::string escapar_xml(std::string_view texto);

struct MetricaDaPlanilha {
  std::string_view rotulo;
  std::array<std::string_view, 2> chaves;  // an empty second key: only one accepted
};
extern const std::array<MetricaDaPlanilha, 5> METRICAS_DA_PLANILHA;

// The header row: 4 in the complete form, 1 in the short one.
std::uint32_t linha_do_cabecalho(bool completa);
// The sheet row of comparison `indice` (from 0).
std::uint32_t linha_da_comparacao(std::size_t indice, bool completa);
inline constexpr std::uint32_t LINHAS_DO_GRAFICO = 15;

// The worksheet part, xl/worksheets/sheet1.xml.
std::string folha_xml(std::string_view conta, std::string_view corretora,
                      const std::vector<LinhaExport>& linhas, bool completa);

}  // namespace vuro
