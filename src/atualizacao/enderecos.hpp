#pragma once
// The maker's hosts, profiles and contact: settings of the build, kept together here.
// Placeholder values under reserved example domains until the real ones are supplied.
#include <string_view>

namespace vuro::enderecos {

// Content hosts: the first and second of the maker, and the static-site host.
inline constexpr std::string_view HOST_CONTEUDO_1 = "conteudo.example.com";
inline constexpr std::string_view HOST_CONTEUDO_2 = "conteudo.example.net";
inline constexpr std::string_view HOST_ESTATICO = "cadrix.example.org";

// The maker's news page, on the first content host.
inline constexpr std::string_view PAGINA_NOVIDADES =
    "https://conteudo.example.com/cadrix-vuro/novidades/";

// The four default links of the page's card.
inline constexpr std::string_view DOMINIO_SITE = "cadrix.example.com";
inline constexpr std::string_view URL_SITE = "https://cadrix.example.com";
inline constexpr std::string_view HANDLE_FOTOS = "@cadrix.exemplo";
inline constexpr std::string_view URL_FOTOS = "https://fotos.example.com/cadrix.exemplo";
inline constexpr std::string_view HANDLE_VIDEOS = "@cadrixexemplo";
inline constexpr std::string_view URL_VIDEOS = "https://videos.example.com/@cadrixexemplo";
inline constexpr std::string_view TELEFONE_CONTATO = "(11) 90000-0000";
inline constexpr std::string_view URL_CONTATO = "https://mensagens.example.com/5511900000000";

}  // namespace vuro::enderecos
