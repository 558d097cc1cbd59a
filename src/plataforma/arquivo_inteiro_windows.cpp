/*
 * Reads and writes whole files on Windows. abrir_para_ler opens a file shared for every access,
 * checks that it is a disk file and not a folder, and records its size or the system's code in an
 * Aberto. ler_arquivo_inteiro reads that handle from start to end, while abrir_para_ler_em_pedacos
 * keeps the Aberto in a shared pointer captured by a reader that reads at explicit offsets. A
 * write goes to a temporary file created exclusively beside the target, is flushed, closed and
 * moved over the target, and the temporary is deleted on any failure.
 */
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "plataforma/arquivo_grande.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/texto_windows.hpp"

namespace vuro {

namespace {

// Two writers of the same file (two update tasks) must not share a temporary name.
std::wstring nome_temporario(const std::filesystem::path& arquivo) {
  // Shared by every call in the process; together with the process id, it gives concurrent calls
  // here and calls in other processes different names.
  static std::atomic<unsigned> contador{0};
  std::wstring nome = L".vuro-tmp-";
  nome += std::to_wstring(::GetCurrentProcessId());
  nome += L'-';
  nome += std::to_wstring(contador.fetch_add(1));
  return (arquivo.parent_path() / nome).native();
}

// Closes the handle when it leaves scope; code that closes h itself must set it back to
// INVALID_HANDLE_VALUE so it is not closed a second time.
struct Alca {
  HANDLE h = INVALID_HANDLE_VALUE;
  ~Alca() {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};

std::error_code erro_windows(DWORD codigo) {
  return std::error_code(static_cast<int>(codigo), std::system_category());
}

}  // namespace

namespace {

// The file opened for reading, and its size then; or the system's code.
struct Aberto {
  Alca alca;
  std::uint64_t tamanho = 0;
  DWORD codigo = 0;
};

void abrir_para_ler(const std::filesystem::path& arquivo, Aberto& a) {
  // Shared for reading, writing and deleting: a monitor may be rewriting the file right now,
  // and the program must never stop it from doing so.
  a.alca.h = ::CreateFileW(arquivo.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (a.alca.h == INVALID_HANDLE_VALUE) {
    a.codigo = ::GetLastError();
    return;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(a.alca.h, &info)) {
    a.codigo = ::GetLastError();
    return;
  }
  // A folder is refused with ERROR_DIRECTORY, and anything that is not a disk file (a pipe, a
  // console, a device) with ERROR_INVALID_FUNCTION, so each kind reaches the caller as one code.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    a.codigo = ERROR_DIRECTORY;
    return;
  }
  if (::GetFileType(a.alca.h) != FILE_TYPE_DISK) {
    a.codigo = ERROR_INVALID_FUNCTION;
    return;
  }
  // Joins the two 32-bit halves: high 1 and low 0x10 give 4294967312 bytes.
  a.tamanho = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

// At most 1 GiB per call, the most one read is asked for.
DWORD pedido(std::size_t falta) {
  // ReadFile takes a DWORD count; capping it keeps a size above 4 GiB from being cut to its low 32
  // bits, so 5 GiB asks for 1 GiB and the caller asks again for the rest.
  return falta > 0x40000000 ? 0x40000000 : static_cast<DWORD>(falta);
}

}  // namespace

std::optional<std::string> ler_arquivo_inteiro(const std::filesystem::path& arquivo,
                                               std::string* erro, std::error_code* codigo_lido) {
  auto falha = [erro, codigo_lido](DWORD codigo) -> std::optional<std::string> {
    if (erro) *erro = descrever_erro_windows(codigo);
    if (codigo_lido) *codigo_lido = erro_windows(codigo);
    return std::nullopt;
  };
  Aberto a;
  abrir_para_ler(arquivo, a);
  if (a.codigo != 0) return falha(a.codigo);
  // Read straight into the text, sized from the file, which may still grow meanwhile.
  std::string conteudo(static_cast<std::size_t>(a.tamanho) + 1, '\0');
  std::size_t lido = 0;
  for (;;) {
    // The buffer starts one byte above the size, so a file that did not grow ends on a read of 0
    // without resizing; if the buffer fills, the file grew, and it is doubled plus 64 KiB (11
    // bytes become 22 + 65536 = 65558).
    if (lido == conteudo.size()) conteudo.resize(conteudo.size() * 2 + 65536);
    DWORD n = 0;
    if (!::ReadFile(a.alca.h, conteudo.data() + lido, pedido(conteudo.size() - lido), &n,
                    nullptr)) {
      return falha(::GetLastError());
    }
    // Only a read of 0 bytes, the end of the file, ends the loop; the text is then cut to what was
    // read.
    if (n == 0) break;
    lido += n;
  }
  conteudo.resize(lido);
  return conteudo;
}

// On failure the size is 0 and the reader empty. The reader's copy of the shared pointer keeps the
// handle open for as long as any copy of the reader lives.
ArquivoAberto abrir_para_ler_em_pedacos(const std::filesystem::path& arquivo) {
  auto a = std::make_shared<Aberto>();
  abrir_para_ler(arquivo, *a);
  if (a->codigo != 0) return {0, nullptr, a->codigo};
  return {a->tamanho, [a](char* destino, std::size_t n, std::uint64_t posicao) -> std::int64_t {
            // A read at a place of its own: the handle's position is not shared between pieces.
            OVERLAPPED onde{};
            onde.Offset = static_cast<DWORD>(posicao);
            onde.OffsetHigh = static_cast<DWORD>(posicao >> 32);
            DWORD lidos = 0;
            // Success answers the bytes read, which may be fewer than asked; ERROR_HANDLE_EOF, a
            // read at or past the end, answers 0; any other failure answers the negated code, so
            // ERROR_ACCESS_DENIED (5) becomes -5.
            if (::ReadFile(a->alca.h, destino, pedido(n), &lidos, &onde)) return lidos;
            const DWORD e = ::GetLastError();
            return e == ERROR_HANDLE_EOF ? 0 : -static_cast<std::int64_t>(e);
          }};
}

std::string descrever_codigo_de_leitura(std::int64_t codigo) {
  // A code of 0 carries no system error, so it is described as ERROR_BUSY rather than as a
  // success.
  return descrever_erro_windows(codigo != 0 ? static_cast<DWORD>(codigo) : ERROR_BUSY);
}

std::error_code gravar_arquivo_atomico_codigo(const std::filesystem::path& arquivo,
                                              std::string_view bytes) {
  std::wstring temporario;
  Alca alca;
  // Only ERROR_FILE_EXISTS, a name already taken, moves on to the next name, at most 100 times;
  // any other failure ends the write at once. Sharing 0 keeps every other opener off the temporary
  // while it is written.
  for (int tentativa = 0; tentativa < 100 && alca.h == INVALID_HANDLE_VALUE; ++tentativa) {
    temporario = nome_temporario(arquivo);
    alca.h = ::CreateFileW(temporario.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (alca.h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) {
      return erro_windows(::GetLastError());
    }
  }
  if (alca.h == INVALID_HANDLE_VALUE) return erro_windows(ERROR_FILE_EXISTS);

  DWORD erro = ERROR_SUCCESS;
  while (!bytes.empty() && erro == ERROR_SUCCESS) {
    // A 3 GiB view goes out 1 GiB at a time, and remove_prefix drops only what each write reports,
    // so a short write is resumed from where it stopped.
    DWORD pedido = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD n = 0;
    if (!::WriteFile(alca.h, bytes.data(), pedido, &n, nullptr)) {
      erro = ::GetLastError();
    } else {
      bytes.remove_prefix(n);
    }
  }
  // The bytes reach the disk before the name is moved; a failed flush skips the move.
  if (erro == ERROR_SUCCESS && !::FlushFileBuffers(alca.h)) erro = ::GetLastError();
  // h is reset after the close so that Alca's destructor does not close the handle again.
  if (!::CloseHandle(alca.h) && erro == ERROR_SUCCESS) erro = ::GetLastError();
  alca.h = INVALID_HANDLE_VALUE;
  // MOVEFILE_REPLACE_EXISTING lets the temporary take the old file's name, and
  // MOVEFILE_WRITE_THROUGH makes the call return only once the move is on disk.
  if (erro == ERROR_SUCCESS && !::MoveFileExW(temporario.c_str(), arquivo.c_str(),
                                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    erro = ::GetLastError();
  }
  // Every failure after the temporary was created deletes it, so the folder keeps only the old
  // file.
  if (erro != ERROR_SUCCESS) {
    ::DeleteFileW(temporario.c_str());
    return erro_windows(erro);
  }
  return {};
}

std::optional<std::string> gravar_arquivo_atomico(const std::filesystem::path& arquivo,
                                                  std::string_view bytes) {
  if (auto erro = gravar_arquivo_atomico_codigo(arquivo, bytes)) {
    // The code came from erro_windows, so its value is a Windows code again.
    return descrever_erro_windows(static_cast<DWORD>(erro.value()));
  }
  return std::nullopt;
}

}  // namespace vuro
