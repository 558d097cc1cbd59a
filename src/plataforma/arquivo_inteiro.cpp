#include "plataforma/arquivo_inteiro.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <system_error>

#include "plataforma/arquivo_grande.hpp"
#include "plataforma/erros_do_sistema.hpp"

namespace vuro {

namespace {

// In the user's words: a read names a file that may have gone, a write a folder.
std::string descrever(int erro, AlvoDoErro alvo) {
  return motivo_do_erro(std::error_code(erro, std::generic_category()), alvo);
}

// Two writers of the same file (two update tasks) must not share a temporary name.
std::filesystem::path nome_temporario(const std::filesystem::path& arquivo) {
  // Short and independent of the final name, so a name near the system's limit still fits.
  static std::atomic<unsigned> contador{0};
  std::string nome = ".vuro-tmp-";
  nome += std::to_string(::getpid());
  nome += '-';
  nome += std::to_string(contador.fetch_add(1));
  return arquivo.parent_path() / nome;
}

int escrever_tudo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

namespace {

// The file opened for reading, and its size then; or the system's code.
struct Aberto {
  int fd = -1;
  std::uint64_t tamanho = 0;
  int codigo = 0;
  ~Aberto() {
    if (fd >= 0) ::close(fd);
  }
};

void abrir_para_ler(const std::filesystem::path& arquivo, Aberto& a) {
  // Non-blocking open so that a named pipe in place of the file cannot hang the caller.
  a.fd = ::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (a.fd < 0) {
    a.codigo = errno;
    return;
  }
  struct stat estado {};
  if (::fstat(a.fd, &estado) != 0 || !S_ISREG(estado.st_mode)) {
    a.codigo = S_ISDIR(estado.st_mode) ? EISDIR : EINVAL;
    return;
  }
  a.tamanho = static_cast<std::uint64_t>(estado.st_size > 0 ? estado.st_size : 0);
}

}  // namespace

std::optional<std::string> ler_arquivo_inteiro(const std::filesystem::path& arquivo,
                                               std::string* erro, std::error_code* codigo_lido) {
  auto falha = [erro, codigo_lido](int codigo) -> std::optional<std::string> {
    if (erro) *erro = descrever(codigo, AlvoDoErro::arquivo);
    if (codigo_lido) *codigo_lido = std::error_code(codigo, std::generic_category());
    return std::nullopt;
  };
  Aberto a;
  abrir_para_ler(arquivo, a);
  if (a.codigo != 0) return falha(a.codigo);
  // Read straight into the text, sized from the file (which may still grow while the monitor
  // writes it: the loop then makes room as it goes).
  std::string conteudo(static_cast<std::size_t>(a.tamanho) + 1, '\0');
  std::size_t lido = 0;
  for (;;) {
    if (lido == conteudo.size()) conteudo.resize(conteudo.size() * 2 + 65536);
    ssize_t n = ::read(a.fd, conteudo.data() + lido, conteudo.size() - lido);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return falha(errno);
    if (n == 0) break;
    lido += static_cast<std::size_t>(n);
  }
  conteudo.resize(lido);
  return conteudo;
}

ArquivoAberto abrir_para_ler_em_pedacos(const std::filesystem::path& arquivo) {
  auto a = std::make_shared<Aberto>();
  abrir_para_ler(arquivo, *a);
  if (a->codigo != 0) return {0, nullptr, a->codigo};
  return {a->tamanho, [a](char* destino, std::size_t n, std::uint64_t posicao) -> std::int64_t {
            for (;;) {
              const ssize_t lidos = ::pread(a->fd, destino, n, static_cast<off_t>(posicao));
              if (lidos >= 0) return lidos;
              if (errno != EINTR) return -errno;
            }
          }};
}

std::string descrever_codigo_de_leitura(std::int64_t codigo) {
  return descrever(codigo != 0 ? static_cast<int>(codigo) : EBUSY, AlvoDoErro::arquivo);
}

std::error_code gravar_arquivo_atomico_codigo(const std::filesystem::path& arquivo,
                                              std::string_view bytes) {
  auto erro_do_sistema = [](int codigo) {
    return std::error_code(codigo, std::generic_category());
  };
  std::filesystem::path temporario;
  int fd = -1;
  for (int tentativa = 0; tentativa < 100 && fd < 0; ++tentativa) {
    temporario = nome_temporario(arquivo);
    fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return erro_do_sistema(errno);
  }
  if (fd < 0) return erro_do_sistema(EEXIST);

  int erro = escrever_tudo(fd, bytes);
  if (erro == 0 && ::fsync(fd) != 0) erro = errno;
  if (::close(fd) != 0 && erro == 0) erro = errno;
  if (erro == 0 && ::rename(temporario.c_str(), arquivo.c_str()) != 0) erro = errno;
  if (erro != 0) {
    ::unlink(temporario.c_str());
    return erro_do_sistema(erro);
  }
  return {};
}

std::optional<std::string> gravar_arquivo_atomico(const std::filesystem::path& arquivo,
                                                  std::string_view bytes) {
  if (auto erro = gravar_arquivo_atomico_codigo(arquivo, bytes))
    return descrever(erro.value(), AlvoDoErro::pasta);
  return std::nullopt;
}

}  // namespace vuro
