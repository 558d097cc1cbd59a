#pragma once
// The files of dist/ as embedded into the executable at build time.
#include <optional>
#include <span>
#include <string_view>

namespace vuro {

struct Recurso {
  std::string_view caminho;  // "/index.html"
  std::string_view tipo;     // its content type
  std::string_view bytes;
};

std::span<const Recurso> recursos_embutidos();

// The CSP source of the page's one inline script, "sha256-<base64>", computed at build time.
std::string_view hash_do_script_da_pagina();

// The file at `caminho` ("/index.html"), or nothing.
std::optional<Recurso> achar_recurso(std::string_view caminho);

}  // namespace vuro
