/*
 * Serves the embedded files. Each request gets a fresh nonce and a Content-Security-Policy built
 * around it. The page also gets that nonce written over its marker, plus optional text after its
 * head tag. ler_faixa only reads a Range header against a body size. servir_recurso applies its
 * answer after every change to the page body, so the offsets and the total refer to the bytes
 * actually sent.
 */
#include "main/pagina.hpp"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "main/configuracao_app.hpp"
#include "plataforma/recursos.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

// https://host and https://*.host for a host admitted with its subdomains.
void com_subdominios(std::string& politica, std::string_view host) {
  politica += " https://";
  politica += host;
  politica += " https://*.";
  politica += host;
}

// Shared by img-src and media-src, so both list the same hosts in the same order; each entry
// starts with a space.
std::string hosts_de_midia() {
  std::string hosts;
  com_subdominios(hosts, enderecos::HOST_CONTEUDO_1);
  com_subdominios(hosts, enderecos::HOST_CONTEUDO_2);
  hosts += " https://";
  hosts += enderecos::HOST_ESTATICO;
  return hosts;
}

void substituir_todos(std::string& texto, std::string_view de, std::string_view por) {
  // Scanning resumes after the inserted text, so a replacement that contains `de` is not replaced
  // again.
  for (std::size_t pos = 0; (pos = texto.find(de, pos)) != std::string::npos; pos += por.size()) {
    texto.replace(pos, de.size(), por);
  }
}

// A whole run of digits, or nothing.
std::optional<std::size_t> numero(std::string_view texto) {
  std::size_t valor = 0;
  auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // A leftover byte ("5a") or an out-of-range value (a 23-digit run) both give nothing, which
  // ler_faixa reads as the whole body.
  if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size()) {
    return std::nullopt;
  }
  return valor;
}

}  // namespace

PedidoDeFaixa ler_faixa(std::string_view cabecalho, std::size_t tamanho) {
  PedidoDeFaixa inteiro;
  auto igual = cabecalho.find('=');
  if (igual == std::string_view::npos ||
      minusculas(aparar(cabecalho.substr(0, igual))) != "bytes") {
    return inteiro;
  }
  std::string_view faixa = aparar(cabecalho.substr(igual + 1));
  auto traco = faixa.find('-');
  // A comma means several ranges, which are not split; the whole body answers them.
  if (traco == std::string_view::npos || faixa.find(',') != std::string_view::npos) return inteiro;
  std::string_view inicio = aparar(faixa.substr(0, traco));
  std::string_view fim = aparar(faixa.substr(traco + 1));
  PedidoDeFaixa fora{PedidoDeFaixa::Tipo::fora};
  if (inicio.empty()) {
    // The last N bytes.
    auto sufixo = numero(fim);
    if (!sufixo) return inteiro;
    // Checked before the subtraction, so tamanho - 1 never wraps: on 100 bytes, -10 gives 90-99
    // and -500 is clamped to 0-99.
    if (*sufixo == 0 || tamanho == 0) return fora;
    return {PedidoDeFaixa::Tipo::parte, tamanho - std::min(*sufixo, tamanho), tamanho - 1};
  }
  auto de = numero(inicio);
  // An open end reads as SIZE_MAX and is clamped below: bytes=90- on 100 bytes gives 90-99.
  auto ate = fim.empty() ? std::optional<std::size_t>(SIZE_MAX) : numero(fim);
  if (!de || !ate || *ate < *de) return inteiro;
  // A start at or past the end has nothing to send; on an empty body every start lands here.
  if (*de >= tamanho) return fora;
  return {PedidoDeFaixa::Tipo::parte, *de, std::min(*ate, tamanho - 1)};
}

std::string politica_de_seguranca(std::string_view nonce) {
  std::string canal = " ";
  canal += app::ESQUEMA;
  canal += ": ";
  canal += app::ORIGEM_HTTP_LOCAL;
  std::string p = "default-src 'self'; style-src 'self' 'unsafe-inline' 'nonce-";
  p += nonce;
  p += "'; script-src 'self' 'unsafe-inline' '";
  p += hash_do_script_da_pagina();
  p += "'; connect-src 'self'";
  p += canal;
  p += "; img-src 'self' data: blob:";
  p += hosts_de_midia();
  p += "; media-src 'self'";
  p += canal;
  p += " blob:";
  p += hosts_de_midia();
  return p;
}

std::string novo_nonce() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  // The encoded length counts the terminating NUL; 16 bytes give 24 characters with padding.
  char base64[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, bytes, sizeof bytes, sodium_base64_VARIANT_ORIGINAL);
  return base64;
}

RecursoServido servir_recurso(std::string_view caminho, std::string_view extra_no_head,
                              std::string_view faixa) {
  caminho = caminho.substr(0, caminho.find_first_of("?#"));
  if (caminho.empty() || caminho == "/") caminho = app::PAGINA;
  std::string nonce = novo_nonce();
  RecursoServido servido;
  // Set before the lookup, so a 404 also carries the policy.
  servido.politica = politica_de_seguranca(nonce);
  auto recurso = achar_recurso(caminho);
  if (!recurso) {
    servido.status = 404;
    servido.tipo = "text/plain; charset=utf-8";
    servido.corpo = "não encontrado";
    return servido;
  }
  servido.tipo = recurso->tipo;
  servido.corpo = std::move(recurso->bytes);
  if (caminho == app::PAGINA) {
    // The nonce goes in before the head text is inserted, so a marker inside extra_no_head is left
    // as written.
    substituir_todos(servido.corpo, app::MARCA_NONCE, "nonce=\"" + nonce + "\"");
    auto head = servido.corpo.find("<head>");
    // 6 is the length of "<head>"; a page without the tag gets nothing inserted.
    if (head != std::string::npos) servido.corpo.insert(head + 6, extra_no_head);
  }
  const std::string tamanho = std::to_string(servido.corpo.size());
  auto pedido = ler_faixa(faixa, servido.corpo.size());
  if (pedido.tipo == PedidoDeFaixa::Tipo::parte) {
    servido.status = 206;
    servido.faixa =
        "bytes " + std::to_string(pedido.de) + "-" + std::to_string(pedido.ate) + "/" + tamanho;
    // The tail is cut first so `de` still indexes the original bytes: for 10-19, erase from 20,
    // then the first 10.
    servido.corpo.erase(pedido.ate + 1);
    servido.corpo.erase(0, pedido.de);
  } else if (pedido.tipo == PedidoDeFaixa::Tipo::fora) {
    servido.status = 416;
    servido.faixa = "bytes */" + tamanho;
    servido.corpo.clear();
  }
  return servido;
}

}  // namespace vuro
