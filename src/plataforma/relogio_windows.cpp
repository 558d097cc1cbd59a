#include <windows.h>

#include <algorithm>

#include "plataforma/relogio.hpp"

namespace vuro {

namespace {

std::uint64_t de_filetime(const FILETIME& ft) {
  return (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
}

}  // namespace

std::uint64_t agora_em_tempo_de_arquivo() {
  FILETIME ft{};
  ::GetSystemTimePreciseAsFileTime(&ft);
  return de_filetime(ft);
}

std::int32_t vies_do_fuso_em_minutos() {
  TIME_ZONE_INFORMATION fuso{};
  switch (::GetTimeZoneInformation(&fuso)) {
    case TIME_ZONE_ID_DAYLIGHT:
      return static_cast<std::int32_t>(fuso.Bias + fuso.DaylightBias);
    case TIME_ZONE_ID_STANDARD:
      return static_cast<std::int32_t>(fuso.Bias + fuso.StandardBias);
    case TIME_ZONE_ID_UNKNOWN:
      return static_cast<std::int32_t>(fuso.Bias);
    default:
      return 0;
  }
}

namespace {

// The system zone's rules of one year at a time, asked again only when the year changes (a
// probe walks the years in order). The zone's own year table answers for the past.
class RegrasDoAno {
 public:
  const TIME_ZONE_INFORMATION* do_ano(WORD ano) {
    if (ano != ano_) {
      ano_ = ano;
      tem_ = ::GetTimeZoneInformationForYear(ano, nullptr, &regras_) != FALSE;
    }
    return tem_ ? &regras_ : nullptr;
  }

 private:
  WORD ano_ = 0;
  bool tem_ = false;
  TIME_ZONE_INFORMATION regras_{};
};

// The zone's clock minus UTC at a UTC second, by the zone's rules for that year.
std::optional<std::int32_t> local_menos_utc_na_zona(RegrasDoAno& regras,
                                                    std::int64_t segundos_utc) {
  const std::int64_t desde_1601 =
      segundos_utc + static_cast<std::int64_t>(INICIO_DE_1970 / UNIDADES_POR_SEGUNDO);
  if (desde_1601 < 0) return std::nullopt;
  const std::uint64_t utc = static_cast<std::uint64_t>(desde_1601) * UNIDADES_POR_SEGUNDO;
  const FILETIME ft{static_cast<DWORD>(utc), static_cast<DWORD>(utc >> 32)};
  SYSTEMTIME hora_utc{}, hora_local{};
  FILETIME fl{};
  if (!::FileTimeToSystemTime(&ft, &hora_utc)) return std::nullopt;
  const TIME_ZONE_INFORMATION* zona = regras.do_ano(hora_utc.wYear);
  if (!zona || !::SystemTimeToTzSpecificLocalTime(zona, &hora_utc, &hora_local) ||
      !::SystemTimeToFileTime(&hora_local, &fl))
    return std::nullopt;
  const auto local = static_cast<std::int64_t>(de_filetime(fl));
  return static_cast<std::int32_t>((local - static_cast<std::int64_t>(utc)) /
                                   static_cast<std::int64_t>(60 * UNIDADES_POR_SEGUNDO));
}

}  // namespace

std::int32_t local_menos_utc_em(std::int64_t segundos_utc) {
  RegrasDoAno regras;
  return local_menos_utc_na_zona(regras, segundos_utc).value_or(0);
}

std::vector<FusoLocalDesde> fusos_locais(std::int64_t de_utc_seg, std::int64_t ate_utc_seg) {
  // Wine with a zone it cannot map to one of the system's (Australia/Lord_Howe, a POSIX zone
  // text) tells today's offset but no year's rules: that zone is unknown, not UTC.
  RegrasDoAno regras;
  bool sem_regras = false;
  std::vector<FusoLocalDesde> fusos =
      sondar_fusos(de_utc_seg, std::max(de_utc_seg, ate_utc_seg), [&](std::int64_t t) {
        const std::optional<std::int32_t> minutos =
            sem_regras ? std::nullopt : local_menos_utc_na_zona(regras, t);
        sem_regras = !minutos;
        return minutos.value_or(0);
      });
  if (sem_regras) fusos.clear();
  return fusos;
}

std::optional<std::uint64_t> escrita_em_tempo_de_arquivo(const std::filesystem::path& caminho) {
  // Backup semantics, so a folder's time can be read too; links are followed.
  HANDLE h = ::CreateFileW(caminho.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  FILETIME escrita{};
  const bool lido = ::GetFileTime(h, nullptr, nullptr, &escrita) != 0;
  ::CloseHandle(h);
  if (!lido) return std::nullopt;
  return de_filetime(escrita);
}

std::optional<MarcasDoArquivo> marcas_do_arquivo(const std::filesystem::path& caminho) {
  HANDLE h = ::CreateFileW(caminho.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basico{};
  const bool lido = ::GetFileInformationByHandle(h, &info) != 0;
  // The change time is not on every file system: without it the rest still counts.
  const bool com_mudanca =
      ::GetFileInformationByHandleEx(h, FileBasicInfo, &basico, sizeof basico) != 0;
  ::CloseHandle(h);
  if (!lido) return std::nullopt;
  MarcasDoArquivo m;
  m.tamanho = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  m.escrita = de_filetime(info.ftLastWriteTime);
  m.mudanca = com_mudanca ? static_cast<std::uint64_t>(basico.ChangeTime.QuadPart) : 0;
  m.volume = info.dwVolumeSerialNumber;
  m.indice = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return m;
}

}  // namespace vuro
