/*
 * Checks the ZIP writer against known CRC-32 values and exact bytes. It covers one entry laid out
 * byte by byte, an empty archive, and several entries whose offsets and directory fields are
 * recomputed from the header sizes.
 */
#include "planilha/zip.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vuro {
namespace {

// Reads the little-endian 32-bit field at offset i, the way the writer stores it.
std::uint32_t u32_em(const std::string& b, std::size_t i) {
  auto byte = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + k]));
  };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

TEST(Crc32, ValoresConhecidos) {
  EXPECT_EQ(crc32(""), 0u);
  // "123456789" is the common check input for this CRC.
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32("abc"), 0x352441C2u);
  EXPECT_EQ(crc32(std::string(1, '\0')), 0xD202EF8Du);
  EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(ZipArmazenado, UmaEntradaByteAByte) {
  ZipArmazenado zip;
  adicionar_ao_zip(zip, "a.txt", "abc");
  // 30-byte local header + name + data = 38, then a 46-byte directory entry + name = 51, then the
  // 22-byte end record: 111 in all. The length is given explicitly because the text holds zero
  // bytes that would otherwise end it. 0x14 is version 20, and the CRC of "abc" is written low
  // byte first.
  const std::string esperado = std::string(
      // local header
      "PK\x03\x04"
      "\x14\x00"
      "\x00\x00"
      "\x00\x00"
      "\x00\x00"
      "\x00\x00"
      "\xC2\x41\x24\x35"
      "\x03\x00\x00\x00"
      "\x03\x00\x00\x00"
      "\x05\x00"
      "\x00\x00"
      "a.txt"
      "abc"
      // central directory
      "PK\x01\x02"
      "\x14\x00"
      "\x14\x00"
      "\x00\x00"
      "\x00\x00"
      "\x00\x00"
      "\x00\x00"
      "\xC2\x41\x24\x35"
      "\x03\x00\x00\x00"
      "\x03\x00\x00\x00"
      "\x05\x00"
      "\x00\x00"
      "\x00\x00"
      "\x00\x00"
      "\x00\x00"
      "\x00\x00\x00\x00"
      "\x00\x00\x00\x00"
      "a.txt"
      // end record: one entry, directory of 51 bytes at 38
      "PK\x05\x06"
      "\x00\x00"
      "\x00\x00"
      "\x01\x00"
      "\x01\x00"
      "\x33\x00\x00\x00"
      "\x26\x00\x00\x00"
      "\x00\x00",
      111);
  EXPECT_EQ(fechar_zip(zip), esperado);
}

TEST(ZipArmazenado, VazioEhSoORegistroFinal) {
  // With no entries the archive is only the 22-byte end record: the signature followed by zeroed
  // counts, sizes and offsets.
  EXPECT_EQ(fechar_zip(ZipArmazenado{}), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST(ZipArmazenado, EntradasNaOrdemComDeslocamentos) {
  ZipArmazenado zip;
  // A multi-byte name, a repeated name and an empty name, paired with empty data and 70000 bytes,
  // more than 16 bits can count.
  const std::string nomes[] = {"z/ú.xml", "a", "a", ""};
  const std::string dados[] = {"<x/>", "", std::string(70000, 'q'), "fim"};
  for (int i = 0; i < 4; ++i) adicionar_ao_zip(zip, nomes[i], dados[i]);
  std::size_t local = 0;
  for (int i = 0; i < 4; ++i) {
    const auto& e = zip.entradas[i];
    EXPECT_EQ(e.nome, nomes[i]);
    EXPECT_EQ(e.tamanho, dados[i].size());
    EXPECT_EQ(e.crc, crc32(dados[i]));
    EXPECT_EQ(e.deslocamento, local);
    EXPECT_EQ(zip.bytes.substr(local + 30, nomes[i].size()), nomes[i]);
    EXPECT_EQ(zip.bytes.substr(local + 30 + nomes[i].size(), dados[i].size()), dados[i]);
    // Each local header takes 30 bytes before its name and data.
    local += 30 + nomes[i].size() + dados[i].size();
  }
  const std::string bytes = fechar_zip(zip);
  // The end record is the last 22 bytes; its directory size sits at +12 and its offset at +16.
  const std::size_t fim = bytes.size() - 22;
  EXPECT_EQ(u32_em(bytes, fim + 12), fim - local);  // directory size
  EXPECT_EQ(u32_em(bytes, fim + 16), local);        // directory offset
  std::size_t central = local;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bytes.substr(central, 4), "PK\x01\x02");
    EXPECT_EQ(u32_em(bytes, central + 16), crc32(dados[i]));
    EXPECT_EQ(u32_em(bytes, central + 42), zip.entradas[i].deslocamento);
    // Central entries are 46 bytes plus the name, with the CRC at +16 and the local header's
    // offset at +42. The last one must end exactly where the end record starts.
    central += 46 + nomes[i].size();
  }
  EXPECT_EQ(central, fim);
}

}  // namespace
}  // namespace vuro
