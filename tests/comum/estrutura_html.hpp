/*
 * problemas_de_estrutura makes one left-to-right pass, keeping a stack of open tag names and a set
 * of the ids seen so far. It stops at the first problem and returns its message, with context from
 * trecho. The small helpers classify characters and check character references.
 */
#pragma once
// Structural check of the HTML the pages write: every tag closes in order (void elements and
// "/>" aside), attributes are well quoted, '<' and '&' in text are escaped, ids are unique.
// It knows only what our own pages use; it is not a general HTML parser.
#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vuro::teste {

namespace detalhe_estrutura {

// Void elements are never pushed on the open stack, so they need no closing tag.
inline bool elemento_vazio(std::string_view nome) {
  static constexpr std::array<std::string_view, 13> vazios = {
      "area",  "base", "br",   "col",    "embed", "hr", "img",
      "input", "link", "meta", "source", "track", "wbr"};
  return std::find(vazios.begin(), vazios.end(), nome) != vazios.end();
}

// The cast to unsigned char keeps non-ASCII bytes, which are negative as plain char, within
// isalpha's defined input.
inline bool letra(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
inline bool digito(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
inline bool branco(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
}
inline bool char_de_nome(char c) {
  return letra(c) || digito(c) || c == '-' || c == '_' || c == ':';
}

// A '&' must open a named or numeric character reference ending in ';'.
inline bool referencia_valida(std::string_view s, std::size_t i) {
  // "&#38;", "&#x26;" and "&amp;" pass, while "&#;", "&amp" at the end, and "& " fail. A name only
  // has to be alphanumeric, not a known entity.
  std::size_t j = i + 1;
  if (j < s.size() && s[j] == '#') {
    ++j;
    bool hex = j < s.size() && (s[j] == 'x' || s[j] == 'X');
    if (hex) ++j;
    std::size_t inicio = j;
    while (j < s.size() &&
           (digito(s[j]) || (hex && std::isxdigit(static_cast<unsigned char>(s[j])))))
      ++j;
    return j > inicio && j < s.size() && s[j] == ';';
  }
  std::size_t inicio = j;
  while (j < s.size() && (letra(s[j]) || digito(s[j]))) ++j;
  return j > inicio && j < s.size() && s[j] == ';';
}

inline std::string trecho(std::string_view s, std::size_t i) {
  // The context starts up to 30 characters back and spans up to 70; substr clamps at the end.
  std::size_t de = i < 30 ? 0 : i - 30;
  return "em " + std::to_string(i) + ": ..." + std::string(s.substr(de, 70)) + "...";
}

}  // namespace detalhe_estrutura

// Empty when the fragment is sound; otherwise a description of the first problem found.
inline std::string problemas_de_estrutura(std::string_view s) {
  using namespace detalhe_estrutura;
  std::vector<std::string> abertas;
  std::set<std::string> ids;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '&') {
      if (!referencia_valida(s, i)) return "'&' sem escapar " + trecho(s, i);
      // Only the '&' itself is skipped; the reference's remaining characters are then scanned as
      // plain text.
      ++i;
      continue;
    }
    if (c == '>') return "'>' solto " + trecho(s, i);
    if (c != '<') {
      ++i;
      continue;
    }
    std::size_t inicio_tag = i;
    ++i;
    bool fecha = i < s.size() && s[i] == '/';
    if (fecha) ++i;
    // Anything but a letter after '<' fails, so comments and doctypes are rejected too.
    if (i >= s.size() || !letra(s[i])) return "'<' sem escapar " + trecho(s, inicio_tag);
    std::size_t ini_nome = i;
    while (i < s.size() && char_de_nome(s[i])) ++i;
    std::string nome(s.substr(ini_nome, i - ini_nome));
    // Names are lowercased, so <DIV> may be closed by </div>.
    for (char& ch : nome) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (fecha) {
      while (i < s.size() && branco(s[i])) ++i;
      if (i >= s.size() || s[i] != '>') return "fechamento malformado " + trecho(s, inicio_tag);
      ++i;
      // A closing tag must match the innermost open one; "<b><i></b>" reports that </b> closes
      // <i>.
      if (abertas.empty() || abertas.back() != nome)
        return "</" + nome + "> fecha " + (abertas.empty() ? "nada" : "<" + abertas.back() + ">") +
               " " + trecho(s, inicio_tag);
      abertas.pop_back();
      continue;
    }
    // Attributes: name, optionally = and a quoted value, separated by white space.
    bool auto_fecha = false;
    for (;;) {
      // Each attribute needs white space before it: <a href="x"id="y"> fails as glued.
      bool separado = false;
      while (i < s.size() && branco(s[i])) {
        ++i;
        separado = true;
      }
      if (i >= s.size()) return "tag sem fim " + trecho(s, inicio_tag);
      if (s[i] == '>') {
        ++i;
        break;
      }
      // "/>" closes any element, not only the void ones.
      if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>') {
        i += 2;
        auto_fecha = true;
        break;
      }
      if (!separado) return "atributo colado " + trecho(s, i);
      if (!letra(s[i])) return "nome de atributo inválido " + trecho(s, i);
      std::size_t ini_attr = i;
      while (i < s.size() && (char_de_nome(s[i]) || s[i] == '.')) ++i;
      std::string atributo(s.substr(ini_attr, i - ini_attr));
      // An attribute without '=' is taken as a bare name; a value, when given, must be quoted.
      if (i < s.size() && s[i] == '=') {
        ++i;
        if (i >= s.size() || (s[i] != '\'' && s[i] != '"'))
          return "valor sem aspas " + trecho(s, ini_attr);
        char aspa = s[i++];
        std::size_t ini_valor = i;
        while (i < s.size() && s[i] != aspa) {
          if (s[i] == '<') return "'<' dentro de atributo " + trecho(s, i);
          if (s[i] == '&' && !referencia_valida(s, i)) return "'&' sem escapar " + trecho(s, i);
          ++i;
        }
        if (i >= s.size()) return "aspas sem fim " + trecho(s, ini_attr);
        std::string valor(s.substr(ini_valor, i - ini_valor));
        ++i;
        // Only values of attributes named id are tracked, and their uniqueness is checked across
        // the whole fragment.
        if (atributo == "id" && !ids.insert(valor).second) return "id repetido '" + valor + "'";
      }
      // After an attribute, only white space, '>' or '/' may follow.
      if (i < s.size() && !branco(s[i]) && s[i] != '>' && s[i] != '/')
        return "lixo depois do atributo " + trecho(s, i);
    }
    if (!auto_fecha && !elemento_vazio(nome)) abertas.push_back(nome);
  }
  // When several tags stay open, only the innermost is reported.
  if (!abertas.empty()) return "<" + abertas.back() + "> nunca fechou";
  return {};
}

// How many times `trecho` occurs in `html` (overlaps counted).
inline std::size_t ocorrencias(std::string_view html, std::string_view trecho) {
  std::size_t n = 0;
  // The search restarts one character after each hit, so "aa" counts twice in "aaa". An empty
  // trecho matches at every position, giving size+1.
  for (auto i = html.find(trecho); i != std::string_view::npos; i = html.find(trecho, i + 1)) ++n;
  return n;
}

}  // namespace vuro::teste
