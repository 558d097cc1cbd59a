#include "main/pagina.hpp"

#include <sodium.h>

#include <utility>

#include "main/configuracao_app.hpp"
#include "plataforma/recursos.hpp"

namespace vuro {

namespace {

// https://host and https://*.host for a host admitted with its subdomains.
void com_subdominios(std::string& politica, std::string_view host) {
  politica += " https://";
  politica += host;
  politica += " https://*.";
  politica += host;
}

std::string hosts_de_midia() {
  std::string hosts;
  com_subdominios(hosts, enderecos::HOST_CONTEUDO_1);
  com_subdominios(hosts, enderecos::HOST_CONTEUDO_2);
  hosts += " https://";
  hosts += enderecos::HOST_ESTATICO;
  return hosts;
}

void substituir_todos(std::string& texto, std::string_view de, std::string_view por) {
  for (std::size_t pos = 0; (pos = texto.find(de, pos)) != std::string::npos; pos += por.size()) {
    texto.replace(pos, de.size(), por);
  }
}

}  // namespace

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
  char base64[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, bytes, sizeof bytes, sodium_base64_VARIANT_ORIGINAL);
  return base64;
}

RecursoServido servir_recurso(std::string_view caminho, std::string_view extra_no_head) {
  caminho = caminho.substr(0, caminho.find_first_of("?#"));
  if (caminho.empty() || caminho == "/") caminho = app::PAGINA;
  std::string nonce = novo_nonce();
  RecursoServido servido;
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
    substituir_todos(servido.corpo, app::MARCA_NONCE, "nonce=\"" + nonce + "\"");
    auto head = servido.corpo.find("<head>");
    if (head != std::string::npos) servido.corpo.insert(head + 6, extra_no_head);
  }
  return servido;
}

}  // namespace vuro
