#pragma once
// A minimal ZIP writer for the workbook: entries stored as they are (no compression, no time
// stamps, no extras, no ZIP64), in the order added, all in one buffer in memory.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vuro {

struct EntradaZip {
  std::string nome;
  std::uint32_t crc = 0;
  std::uint32_t tamanho = 0;
  std::uint32_t deslocamento = 0;  // where the entry's local header starts
};

struct ZipArmazenado {
  std::string bytes;  // local headers and data so far
  std::vector<EntradaZip> entradas;
};

// CRC-32 of IEEE 802.3, as ZIP uses it.
std::uint32_t crc32(std::string_view dados);

void adicionar_ao_zip(ZipArmazenado& zip, std::string_view nome, std::string_view dados);

// Appends the central directory and its end record; the archive's finished bytes.
std::string fechar_zip(ZipArmazenado zip);

}  // namespace vuro
