#include "plataforma/nucleos.hpp"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "numeros.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "texto.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

unsigned nucleos_da_afinidade() {
  // A mask for more than 1024 processors needs more room than the default set.
  for (int processadores = 1024; processadores <= (1 << 16); processadores *= 2) {
    cpu_set_t* conjunto = CPU_ALLOC(processadores);
    if (conjunto == nullptr) return 0;
    const std::size_t tamanho = CPU_ALLOC_SIZE(processadores);
    const bool lido = ::sched_getaffinity(0, tamanho, conjunto) == 0;
    const int erro = errno;
    const int n = lido ? CPU_COUNT_S(tamanho, conjunto) : 0;
    CPU_FREE(conjunto);
    if (lido || erro != EINVAL) return static_cast<unsigned>(n);
  }
  return 0;
}

// A number of a cgroup file, its line end left out.
std::optional<std::int64_t> inteiro(std::string_view texto) {
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) texto.remove_suffix(1);
  return ler_com_sinal(texto);
}

// Paths in mountinfo have their blanks and backslashes written as octal escapes (\040).
std::string sem_escapes(std::string_view texto) {
  std::string saida;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\\' && i + 3 < texto.size() &&
        texto.substr(i + 1, 3).find_first_not_of("01234567") == std::string_view::npos) {
      saida.push_back(static_cast<char>((texto[i + 1] - '0') * 64 + (texto[i + 2] - '0') * 8 +
                                        (texto[i + 3] - '0')));
      i += 3;
    } else {
      saida.push_back(texto[i]);
    }
  }
  return saida;
}

// The quota of one cgroup folder, in cores rounded up; nothing when it sets none.
std::optional<unsigned> cota_da_pasta(const fs::path& pasta, bool versao2) {
  std::optional<std::int64_t> cota, periodo;
  if (versao2) {
    const auto texto = ler_arquivo_inteiro(pasta / "cpu.max");
    if (!texto) return std::nullopt;
    const auto campos = dividir(*texto, ' ');
    if (campos.size() != 2) return std::nullopt;
    cota = inteiro(campos[0]);  // "max" when there is none
    periodo = inteiro(campos[1]);
  } else {
    const auto q = ler_arquivo_inteiro(pasta / "cpu.cfs_quota_us");
    const auto p = ler_arquivo_inteiro(pasta / "cpu.cfs_period_us");
    if (!q || !p) return std::nullopt;
    cota = inteiro(*q);  // -1 when there is none
    periodo = inteiro(*p);
  }
  if (!cota || !periodo || *cota <= 0 || *periodo <= 0) return std::nullopt;
  const std::int64_t nucleos = (*cota + *periodo - 1) / *periodo;
  return static_cast<unsigned>(std::clamp<std::int64_t>(nucleos, 1, 1 << 16));
}

}  // namespace

std::optional<unsigned> nucleos_da_cota(const fs::path& cgroup, const fs::path& montagens) {
  const auto grupos = ler_arquivo_inteiro(cgroup);
  const auto linhas_de_montagem = ler_arquivo_inteiro(montagens);
  if (!grupos || !linhas_de_montagem) return std::nullopt;
  std::optional<unsigned> menor;
  for (std::string_view montagem : dividir(*linhas_de_montagem, '\n')) {
    // id parent major:minor root mount-point options [optional fields] - type source options
    const auto campos = dividir(montagem, ' ');
    const auto traco = std::find(campos.begin(), campos.end(), "-");
    if (campos.size() < 5 || traco == campos.end() || campos.end() - traco < 4) continue;
    const std::string_view tipo = traco[1];
    const auto opcoes = dividir(traco[3], ',');
    const bool versao2 = tipo == "cgroup2";
    if (!versao2 &&
        (tipo != "cgroup" || std::find(opcoes.begin(), opcoes.end(), "cpu") == opcoes.end()))
      continue;
    const std::string raiz = sem_escapes(campos[3]);
    const fs::path ponto = sem_escapes(campos[4]);
    // The process's line of that hierarchy: "0::path" in version 2, "n:cpu,cpuacct:path" in 1.
    for (std::string_view linha : dividir(*grupos, '\n')) {
      const auto a = linha.find(':');
      const auto b = a == std::string_view::npos ? a : linha.find(':', a + 1);
      if (b == std::string_view::npos) continue;
      const auto controladores = dividir(linha.substr(a + 1, b - a - 1), ',');
      const bool desta = versao2 ? linha.substr(0, b) == "0:"
                                 : std::find(controladores.begin(), controladores.end(), "cpu") !=
                                       controladores.end();
      if (!desta) continue;
      std::string_view caminho = linha.substr(b + 1);
      // Only a cgroup inside what is mounted there can be looked at.
      if (caminho.substr(0, raiz.size()) != raiz) continue;
      caminho.remove_prefix(raiz.size());
      if (!caminho.empty() && caminho.front() != '/' && raiz != "/") continue;
      while (!caminho.empty() && caminho.front() == '/') caminho.remove_prefix(1);
      // The tightest quota of the cgroup and of those above it, up to the mount point.
      fs::path pasta = caminho.empty() ? ponto : ponto / caminho;
      for (;; pasta = pasta.parent_path()) {
        if (auto n = cota_da_pasta(pasta, versao2)) menor = std::min(menor.value_or(*n), *n);
        if (pasta == ponto || pasta.parent_path() == pasta) break;
      }
    }
  }
  return menor;
}

unsigned nucleos_dados() {
  unsigned n = nucleos_da_afinidade();
  if (n == 0) n = std::max(1u, std::thread::hardware_concurrency());
  std::optional<unsigned> cota;
  try {
    cota = nucleos_da_cota("/proc/self/cgroup", "/proc/self/mountinfo");
  } catch (const std::bad_alloc&) {
    // No memory even to look: the affinity alone, rather than no answer.
  }
  return cota ? std::min(n, *cota) : n;
}

}  // namespace vuro
