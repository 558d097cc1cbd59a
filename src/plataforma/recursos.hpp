#pragma once
// The files of dist/ as embedded into the executable at build time, each compressed with Brotli
// and handed out decompressed.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vuro {

struct RecursoEmbutido {
  std::string_view caminho;     // "/index.html"
  std::string_view tipo;        // its content type
  std::string_view comprimido;  // its bytes, compressed with Brotli
  std::size_t tamanho = 0;      // its size decompressed
};

std::span<const RecursoEmbutido> recursos_embutidos();

// The CSP source of the page's one inline script, "sha256-<base64>", computed at build time.
std::string_view hash_do_script_da_pagina();

struct Recurso {
  std::string_view caminho;
  std::string_view tipo;
  std::string bytes;  // decompressed
};

// The file at `caminho` ("/index.html"), decompressed, or nothing (also when its embedded bytes
// do not decompress to its size, which only a broken build could cause).
std::optional<Recurso> achar_recurso(std::string_view caminho);

}  // namespace vuro
