#include <windows.h>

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
