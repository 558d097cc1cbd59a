#include "planilha/zip.hpp"

namespace vuro {

namespace {

// Little-endian, truncated to the field's width: the workbook stays far below the limits.
void u16(std::string& destino, std::uint64_t valor) {
  destino.push_back(static_cast<char>(valor & 0xFF));
  destino.push_back(static_cast<char>((valor >> 8) & 0xFF));
}

void u32(std::string& destino, std::uint64_t valor) {
  u16(destino, valor & 0xFFFF);
  u16(destino, (valor >> 16) & 0xFFFF);
}

constexpr std::uint16_t VERSAO = 20;

// Fields shared by the local and the central header, from "version needed" to "extra length".
void campos_comuns(std::string& destino, const EntradaZip& entrada) {
  u16(destino, VERSAO);
  u16(destino, 0);  // flags
  u16(destino, 0);  // stored
  u16(destino, 0);  // time
  u16(destino, 0);  // date
  u32(destino, entrada.crc);
  u32(destino, entrada.tamanho);
  u32(destino, entrada.tamanho);
  u16(destino, entrada.nome.size());
  u16(destino, 0);  // extra field
}

}  // namespace

std::uint32_t crc32(std::string_view dados) {
  std::uint32_t registro = 0xFFFFFFFFu;
  for (unsigned char byte : dados) {
    registro ^= byte;
    for (int i = 0; i < 8; ++i) {
      registro = (registro & 1u) ? (registro >> 1) ^ 0xEDB88320u : registro >> 1;
    }
  }
  return registro ^ 0xFFFFFFFFu;
}

void adicionar_ao_zip(ZipArmazenado& zip, std::string_view nome, std::string_view dados) {
  EntradaZip entrada{std::string(nome), crc32(dados), static_cast<std::uint32_t>(dados.size()),
                     static_cast<std::uint32_t>(zip.bytes.size())};
  zip.bytes += "PK\x03\x04";
  campos_comuns(zip.bytes, entrada);
  zip.bytes += nome;
  zip.bytes += dados;
  zip.entradas.push_back(std::move(entrada));
}

std::string fechar_zip(ZipArmazenado zip) {
  std::string bytes = std::move(zip.bytes);
  const std::size_t inicio = bytes.size();
  for (const auto& entrada : zip.entradas) {
    bytes += "PK\x01\x02";
    u16(bytes, VERSAO);  // made by: upper byte 0
    campos_comuns(bytes, entrada);
    u16(bytes, 0);  // comment
    u16(bytes, 0);  // disk
    u16(bytes, 0);  // internal attributes
    u32(bytes, 0);  // external attributes
    u32(bytes, entrada.deslocamento);
    bytes += entrada.nome;
  }
  const std::size_t tamanho = bytes.size() - inicio;
  bytes += "PK\x05\x06";
  u16(bytes, 0);
  u16(bytes, 0);
  u16(bytes, zip.entradas.size());
  u16(bytes, zip.entradas.size());
  u32(bytes, tamanho);
  u32(bytes, inicio);
  u16(bytes, 0);
  return bytes;
}

}  // namespace vuro
