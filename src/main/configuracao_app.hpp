#pragma once
// The application configuration, fixed at build time: identity, the window, the page's security
// policy and the self-updater's settings. Host names live in atualizacao/enderecos.hpp, the one
// place for the maker's hosts and links.
#include <array>
#include <string>
#include <string_view>

#include "atualizacao/enderecos.hpp"
#include "atualizacao/versao.hpp"

namespace vuro::app {

inline constexpr std::string_view NOME_PRODUTO = "CADRIX Vuro";
inline constexpr std::string_view VERSAO = VERSAO_APP;
inline constexpr std::string_view IDENTIFICADOR = "com.orvanel.cadrixvuro";

// The one window.
inline constexpr std::string_view ROTULO_JANELA = "main";
inline constexpr std::string_view TITULO_JANELA = "CADRIX Vuro — sua conta, explicada";
inline constexpr int LARGURA_JANELA = 1360;  // when restored; it opens maximised
inline constexpr int ALTURA_JANELA = 940;
inline constexpr int LARGURA_MINIMA = 940;
inline constexpr int ALTURA_MINIMA = 620;
inline constexpr bool REDIMENSIONAVEL = true;
// The shell leaves whatever is dragged onto the window to the page (its tabs are reordered by
// dragging).
inline constexpr bool SHELL_RECEBE_ARRASTO = false;

// How the page is reached: the window serves it from its own scheme; the same page behind an
// http origin is the test server's.
inline constexpr std::string_view ESQUEMA = "vuro";
inline constexpr std::string_view ENDERECO_DA_PAGINA = "vuro://app/index.html";
inline constexpr std::string_view ORIGEM_HTTP_LOCAL = "http://vuro.localhost";
inline constexpr std::string_view PAGINA = "/index.html";

// The style block of the page carries this attribute; the shell puts a fresh nonce in it each
// time it serves the page.
inline constexpr std::string_view MARCA_NONCE = "nonce=\"__VURO_NONCE__\"";

// Self-updater: manifests tried in this order, the package signature's public key (a minisign
// key: base64 of the two-line key file, 152 characters; a build setting) and the installer mode.
std::array<std::string, 3> manifestos_de_atualizacao();
#ifndef VURO_CHAVE_PUBLICA_ATUALIZACAO
#define VURO_CHAVE_PUBLICA_ATUALIZACAO ""
#endif
inline constexpr std::string_view CHAVE_PUBLICA_ATUALIZACAO = VURO_CHAVE_PUBLICA_ATUALIZACAO;
inline constexpr std::string_view MODO_INSTALADOR = "passive";

}  // namespace vuro::app
