#pragma once
// Text base of the core: UTF-8 code points, Unicode White_Space, full case mapping.
#include <string>
#include <string_view>
#include <vector>

namespace vuro {

// One code point of a UTF-8 text; invalid bytes read as U+FFFD, one byte at a time.
struct PontoDeCodigo {
  char32_t valor;
  std::size_t tamanho;  // bytes taken from the text
};
PontoDeCodigo ler_ponto(std::string_view s, std::size_t pos);
// Bytes of the well-formed UTF-8 sequence that begins at pos (an ASCII byte counts as one), or
// 0 with `subparte` set to the length of the maximal invalid subpart found there.
std::size_t sequencia_utf8(std::string_view s, std::size_t pos, std::size_t& subparte);
void anexar_utf8(std::string& destino, char32_t c);

// The Unicode White_Space set.
bool eh_espaco_branco(char32_t c);

// Trims White_Space at both ends.
std::string_view aparar(std::string_view s);
// Splits at runs of White_Space; no empty pieces.
std::vector<std::string_view> dividir_em_espacos(std::string_view s);
// Splits at every separator; adjacent separators give empty pieces.
std::vector<std::string_view> dividir(std::string_view s, char separador);
// Same, reusing the caller's vector (hot readers avoid allocating per line).
void dividir(std::string_view s, char separador, std::vector<std::string_view>& pedacos);

// Full Unicode case mappings (one code point may become several).
std::string minusculas(std::string_view s);
std::string maiusculas(std::string_view s);
// Lower case of each code point on its own (no context: a final capital sigma gives σ).
std::string minusculas_por_ponto(std::string_view s);
// The first code point upper-cased (full mapping), the rest unchanged.
std::string maiuscula_inicial(std::string_view s);

std::string substituir_todos(std::string_view s, std::string_view de, std::string_view para);

}  // namespace vuro
