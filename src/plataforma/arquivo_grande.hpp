#pragma once
// A large file read whole at once: its pieces read by several threads into memory nobody
// cleared first. Each fresh page is then cleared by the kernel on the thread that fills it,
// not all of them on one thread and then written over again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "repartir.hpp"

namespace vuro {

class BytesDoArquivo {
 public:
  BytesDoArquivo(std::unique_ptr<char[]> dados, std::size_t tamanho)
      : dados_(std::move(dados)), tamanho_(tamanho) {}
  std::string_view vista() const { return {dados_.get(), tamanho_}; }

 private:
  std::unique_ptr<char[]> dados_;
  std::size_t tamanho_;
};

// What `ler_arquivo_inteiro` answers, as bytes of this kind; the pieces go through `paralelo`
// (one after another without it).
std::optional<BytesDoArquivo> ler_arquivo_grande(const std::filesystem::path& arquivo,
                                                 const Paralelo* paralelo,
                                                 std::string* erro = nullptr);

// The part shared by every system: `ler_em(destino, n, posicao)` reads at most n bytes at that
// place of the open file and answers how many (0 at its end), or a negative system code. The
// file is `tamanho` bytes long when it is opened and may still grow (a monitor writing it): what
// comes after is read on this thread. Answers the bytes, or the first code met in `codigo`.
using LerEm = std::function<std::int64_t(char* destino, std::size_t n, std::uint64_t posicao)>;
std::optional<BytesDoArquivo> ler_em_pedacos(std::uint64_t tamanho, const Paralelo* paralelo,
                                             const LerEm& ler_em, std::int64_t& codigo);

// Each system's part. A file opened for reads at a place of their own: its size then and its
// reader (which keeps it open), or the system's code.
struct ArquivoAberto {
  std::uint64_t tamanho = 0;
  LerEm ler_em;
  std::int64_t codigo = 0;
};
ArquivoAberto abrir_para_ler_em_pedacos(const std::filesystem::path& arquivo);
// The system's description of a code met reading; 0 for a file that changed under every
// reading (busy).
std::string descrever_codigo_de_leitura(std::int64_t codigo);

}  // namespace vuro
