#include "relatorio/celula.hpp"

#include "numeros.hpp"
#include "relatorio/relatorio.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

bool espaco_ascii(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Calls `f(pedaco, espaco)` for each code point, keeping invalid bytes as they are.
template <typename F>
void percorrer(std::string_view s, F&& f) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      f(s.substr(i, 1), espaco_ascii(c));
      ++i;
      continue;
    }
    const PontoDeCodigo p = ler_ponto(s, i);
    const std::size_t n = p.tamanho == 0 ? 1 : p.tamanho;
    f(s.substr(i, n), eh_espaco_branco(p.valor));
    i += n;
  }
}

// A '<' opens a stretch that the next '>' closes; a stray '>' goes too. A '<' that is never
// closed takes the rest of the cell with it.
void tirar_marcacao(std::string_view s, std::string& saida) {
  bool dentro = false;
  for (const char c : s) {
    if (dentro) {
      if (c == '>') dentro = false;
    } else if (c == '<') {
      dentro = true;
    } else if (c != '>') {
      saida.push_back(c);
    }
  }
}

// U+00A0 needs no pass of its own: it is White_Space, so the split below already takes it.
void juntar_palavras(std::string_view s, std::string& saida) {
  saida.clear();
  bool espaco_pendente = false;
  percorrer(s, [&](std::string_view pedaco, bool espaco) {
    if (espaco) {
      espaco_pendente = !saida.empty();
      return;
    }
    if (espaco_pendente) saida.push_back(' ');
    espaco_pendente = false;
    saida.append(pedaco);
  });
}

}  // namespace

void limpar_celula(std::string_view bruto, std::string& saida, std::string& trabalho) {
  std::string_view texto = bruto;
  if (texto.find_first_of("<>") != std::string_view::npos) {
    trabalho.clear();
    tirar_marcacao(texto, trabalho);
    texto = trabalho;
  }
  if (texto.find('&') != std::string_view::npos) {
    // One pass per entity, in this order: "&amp;lt;" ends as "<".
    std::string t = substituir_todos(texto, "&nbsp;", " ");
    t = substituir_todos(t, "&amp;", "&");
    t = substituir_todos(t, "&lt;", "<");
    t = substituir_todos(t, "&gt;", ">");
    trabalho = std::move(t);
    texto = trabalho;
  }
  juntar_palavras(texto, saida);
}

std::string texto_da_celula(std::string_view bruto) {
  std::string saida, trabalho;
  limpar_celula(bruto, saida, trabalho);
  return saida;
}

std::optional<double> ler_numero_celula(std::string_view celula) {
  std::string resto;
  percorrer(celula, [&](std::string_view pedaco, bool espaco) {
    if (!espaco && pedaco != ",") resto.append(pedaco);
  });
  if (resto.empty()) return std::nullopt;
  return ler_numero(resto);
}

bool parece_data_hora(std::string_view texto) {
  return texto.size() >= 19 && texto[4] == '.' && texto[7] == '.' && texto[13] == ':';
}

}  // namespace vuro
