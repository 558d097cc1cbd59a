#pragma once
// A fresh folder per test, removed with everything inside when the test ends.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ambiente_temporario.hpp"

namespace vuro::teste {

class PastaTemporaria {
 public:
  PastaTemporaria() {
    // A random name that did not exist: create_directory answers false for one that did.
    std::random_device aleatorio;
    const auto base = std::filesystem::temp_directory_path();
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
      std::string nome = "vuro-";
      for (int i = 0; i < 12; ++i) nome += "abcdefghijklmnopqrstuvwxyz0123456789"[aleatorio() % 36];
      if (std::filesystem::create_directory(base / nome)) {
        caminho_ = base / nome;
        return;
      }
    }
    throw std::runtime_error("não consegui criar uma pasta temporária");
  }
  ~PastaTemporaria() {
    std::error_code ignorado;
    std::filesystem::remove_all(caminho_, ignorado);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  const std::filesystem::path& caminho() const { return caminho_; }
  std::filesystem::path operator/(std::string_view nome) const { return caminho_ / nome; }

 private:
  std::filesystem::path caminho_;
};

// Writes the bytes as they are, creating missing parent folders.
inline void escrever_arquivo(const std::filesystem::path& arquivo, std::string_view bytes) {
  std::filesystem::create_directories(arquivo.parent_path());
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!saida) throw std::runtime_error("não consegui escrever um arquivo de teste");
}

// Makes a symbolic link to a folder or a file; false where the system does not let this user
// make one (Windows without developer mode, Wine), and the test is then skipped:
//   if (!ligar(alvo, ligacao)) GTEST_SKIP() << SEM_LIGACOES;
inline bool ligar(const std::filesystem::path& alvo, const std::filesystem::path& ligacao) {
  std::error_code erro;
  if (std::filesystem::is_directory(alvo, erro)) {
    std::filesystem::create_directory_symlink(alvo, ligacao, erro);
  } else {
    std::filesystem::create_symlink(alvo, ligacao, erro);
  }
  return !erro;
}
inline constexpr const char* SEM_LIGACOES = "o sistema não deixa criar ligações simbólicas";

inline std::string ler_arquivo(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
}

// Environment variables set for a test's length; the previous values come back afterwards.
class Ambiente {
 public:
  void definir(const std::string& nome, const std::string& valor) {
    trocas_.push_back(std::make_unique<AmbienteTemporario>(nome, valor));
  }
  void remover(const std::string& nome) {
    trocas_.push_back(std::make_unique<AmbienteTemporario>(nome, std::nullopt));
  }
  ~Ambiente() {
    // Undone last first, so a variable set twice gets its first value back.
    while (!trocas_.empty()) trocas_.pop_back();
  }

 private:
  std::vector<std::unique_ptr<AmbienteTemporario>> trocas_;
};

// UTF-16LE with a byte-order mark, as the monitors and terminals write some files.
inline std::string utf16le(std::string_view utf8) {
  std::string r = "\xFF\xFE";
  auto unidade = [&r](unsigned u) {
    r.push_back(static_cast<char>(u & 0xFF));
    r.push_back(static_cast<char>(u >> 8));
  };
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned c = static_cast<unsigned char>(utf8[i]);
    unsigned n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned cp = n == 1 ? c : c & (0x7F >> n);
    for (unsigned k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += n;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unidade(0xD800 + (cp >> 10));
      unidade(0xDC00 + (cp & 0x3FF));
    } else {
      unidade(cp);
    }
  }
  return r;
}

}  // namespace vuro::teste
