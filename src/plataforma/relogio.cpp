/*
 * Implements the clock with POSIX calls: system time and stat times become file-time units, and
 * zone offsets come from localtime_r's tm_gmtoff, probed over a span by sondar_fusos.
 */
#include "plataforma/relogio.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace vuro {

namespace {

// Seconds are shifted by 1970's offset in seconds, then scaled, and nanoseconds are added in
// 100-ns units: tv_sec 0 and tv_nsec 250 give INICIO_DE_1970 + 2. Instants before 1601 become 0.
std::uint64_t de_timespec(const timespec& ts) {
  std::int64_t segundos = ts.tv_sec;
  std::int64_t desde_1601 =
      segundos + static_cast<std::int64_t>(INICIO_DE_1970 / UNIDADES_POR_SEGUNDO);
  if (desde_1601 < 0) return 0;
  return static_cast<std::uint64_t>(desde_1601) * UNIDADES_POR_SEGUNDO +
         static_cast<std::uint64_t>(ts.tv_nsec) / 100;
}

}  // namespace

std::uint64_t agora_em_tempo_de_arquivo() {
  timespec ts{};
  if (::clock_gettime(CLOCK_REALTIME, &ts) != 0) return 0;
  return de_timespec(ts);
}

std::int32_t vies_do_fuso_em_minutos() {
  std::time_t agora = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&agora, &local) == nullptr) return 0;
  // tm_gmtoff is local minus UTC in seconds, so its negation over 60 is the bias: -10800 gives
  // 180.
  return static_cast<std::int32_t>(-local.tm_gmtoff / 60);
}

std::int32_t local_menos_utc_em(std::int64_t segundos_utc) {
  const auto t = static_cast<std::time_t>(segundos_utc);
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<std::int32_t>(local.tm_gmtoff / 60);
}

std::vector<FusoLocalDesde> fusos_locais(std::int64_t de_utc_seg, std::int64_t ate_utc_seg) {
  // Raising the end to the start makes a reversed span yield only the start's offset.
  return sondar_fusos(de_utc_seg, std::max(de_utc_seg, ate_utc_seg), local_menos_utc_em);
}

std::optional<std::uint64_t> escrita_em_tempo_de_arquivo(const std::filesystem::path& caminho) {
  struct stat info {};
  if (::stat(caminho.c_str(), &info) != 0) return std::nullopt;
  return de_timespec(info.st_mtim);
}

std::optional<MarcasDoArquivo> marcas_do_arquivo(const std::filesystem::path& caminho) {
  struct stat info {};
  if (::stat(caminho.c_str(), &info) != 0) return std::nullopt;
  MarcasDoArquivo m;
  m.tamanho = static_cast<std::uint64_t>(info.st_size);
  m.escrita = de_timespec(info.st_mtim);
  m.mudanca = de_timespec(info.st_ctim);
  m.volume = static_cast<std::uint64_t>(info.st_dev);
  m.indice = static_cast<std::uint64_t>(info.st_ino);
  return m;
}

}  // namespace vuro
