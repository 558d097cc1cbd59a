/*
 * Picks the export folder, reduces arbitrary text to ASCII name parts, finds an unused file name
 * and writes the export there. Name parts are filtered per decoded character through ler_ponto, so
 * a multibyte character or an invalid byte becomes exactly one '_' or is dropped whole. nome_livre
 * tests names with symlink_status, which does not follow links, so a link that leads nowhere still
 * takes its name. gravar_exportacao answers either the path as text or the sentence with the
 * failure reason.
 */
#include "main/exportacao/arquivos.hpp"

#include <system_error>

#include "decodificacao.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/caminho.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

bool eh_letra_ou_digito(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// One '_' per character that is not kept; an invalid byte counts as one character.
template <class Mantem>
std::string trocar_por_sublinhado(std::string_view texto, Mantem mantem) {
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size();) {
    auto ponto = ler_ponto(texto, i);
    // The cast to char is reached only for kept values, which both filters limit to ASCII; "ação"
    // reads as four characters and gives "a__o".
    r.push_back(mantem(ponto.valor) ? static_cast<char>(ponto.valor) : '_');
    i += ponto.tamanho;
  }
  return r;
}

bool existe_entrada(const std::filesystem::path& caminho) {
  std::error_code erro;
  auto estado = std::filesystem::symlink_status(caminho, erro);
  // An entry whose attributes cannot be read is taken as free: the write then says why.
  if (erro) return false;
  return estado.type() != std::filesystem::file_type::not_found;
}

}  // namespace

PastaOuErro pasta_de_exportacao() {
  auto perfil = pasta_do_ambiente(Pasta::perfil);
  // A profile path that changes when made valid UTF-8 is refused like a missing one, so a path
  // built from it is valid text.
  if (!perfil || utf8_substituindo(*perfil) != *perfil) return std::string(TEXTO_SEM_PERFIL);
  std::filesystem::path perfil_caminho(*perfil);
  std::filesystem::path pasta = perfil_caminho / "Downloads";
  std::error_code erro;
  if (!std::filesystem::is_directory(pasta, erro)) {
    std::filesystem::create_directories(pasta, erro);
    // If creation fails, or "Downloads" exists but is a file, the profile folder is answered
    // instead; the existing file is left untouched.
    if (erro || !std::filesystem::is_directory(pasta, erro)) return perfil_caminho;
  }
  return pasta;
}

std::string limpar_trecho(std::string_view texto) {
  return trocar_por_sublinhado(texto, [](char32_t c) { return eh_letra_ou_digito(c) || c == '-'; });
}

std::string limpar_conta(std::string_view texto) {
  return trocar_por_sublinhado(texto, eh_letra_ou_digito);
}

std::string limpar_carimbo(std::string_view texto) {
  constexpr std::size_t MAXIMO = 20;
  std::string r;
  // Dropped characters take no room; once 20 are kept, the rest of a long input is not even
  // decoded.
  for (std::size_t i = 0; i < texto.size() && r.size() < MAXIMO;) {
    auto ponto = ler_ponto(texto, i);
    if (eh_letra_ou_digito(ponto.valor) || ponto.valor == '-') {
      r.push_back(static_cast<char>(ponto.valor));
    }
    i += ponto.tamanho;
  }
  return r;
}

std::filesystem::path nome_livre(const std::filesystem::path& pasta, std::string_view base,
                                 std::string_view extensao) {
  std::string nome(base);
  nome += extensao;
  auto candidato = pasta / caminho_de_texto(nome);
  // The folder holds finitely many entries, so some number is always free.
  for (std::uint64_t numero = 2; existe_entrada(candidato); ++numero) {
    nome.assign(base);
    nome += '-';
    nome += std::to_string(numero);
    nome += extensao;
    candidato = pasta / caminho_de_texto(nome);
  }
  return candidato;
}

Resposta gravar_exportacao(const std::filesystem::path& arquivo, std::string_view bytes) {
  if (auto erro = gravar_arquivo_atomico(arquivo, bytes)) {
    return resposta_texto(std::string(TEXTO_NAO_GRAVEI) + *erro);
  }
  return resposta_valor(texto_do_caminho(arquivo));
}

}  // namespace vuro
