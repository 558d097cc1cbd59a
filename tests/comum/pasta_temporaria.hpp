#pragma once
// A fresh folder per test, removed at the end, and environment variables set for the test's
// length (the previous values come back afterwards).
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vuro::teste {

class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "vuro-teste-XXXXXX").string();
    caminho_ = mkdtemp(modelo.data());
  }
  ~PastaTemporaria() {
    std::error_code e;
    std::filesystem::remove_all(caminho_, e);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::filesystem::path& caminho() const { return caminho_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return caminho_ / p; }

 private:
  std::filesystem::path caminho_;
};

inline void escrever(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ler(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// UTF-16LE with a byte-order mark, from an ASCII/Latin text given as UTF-8 code points.
std::string utf16le(std::string_view utf8);

class Ambiente {
 public:
  void definir(const std::string& nome, const std::string& valor) {
    guardar(nome);
    setenv(nome.c_str(), valor.c_str(), 1);
  }
  void remover(const std::string& nome) {
    guardar(nome);
    unsetenv(nome.c_str());
  }
  ~Ambiente() {
    for (auto it = antigos_.rbegin(); it != antigos_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  void guardar(const std::string& nome) {
    const char* v = getenv(nome.c_str());
    antigos_.emplace_back(nome, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> antigos_;
};

inline std::string utf16le(std::string_view utf8) {
  std::string r = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    std::size_t n;
    if (c < 0x80) { cp = c; n = 1; }
    else if (c < 0xE0) { cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F); n = 2; }
    else if (c < 0xF0) { cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F); n = 3; }
    else { cp = ((c & 0x07) << 18) | ((utf8[i + 1] & 0x3F) << 12) | ((utf8[i + 2] & 0x3F) << 6) | (utf8[i + 3] & 0x3F); n = 4; }
    i += n;
    auto unidade = [&r](char16_t u) { r.push_back(static_cast<char>(u & 0xFF)); r.push_back(static_cast<char>(u >> 8)); };
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unidade(static_cast<char16_t>(0xD800 + (cp >> 10)));
      unidade(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      unidade(static_cast<char16_t>(cp));
    }
  }
  return r;
}

}  // namespace vuro::teste
