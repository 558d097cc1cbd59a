#pragma once
// The maker's rules-and-news document (base.json on three mirrors): checking it at start, keeping
// the new-version notice in step, and applying it into dicas.json and the page's links and videos.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "atualizacao/config.hpp"
#include "plataforma/http.hpp"

namespace vuro {

struct BaseRemota {
  std::uint32_t versao = 0;
  std::string publicada_em;
  std::string novidades;
  std::string app_minimo;  // lowest program version that may use this base
  Json dicas;              // the rules part, kept only inside the stored text
  std::vector<Rede> redes;
  std::vector<Video> videos;
  std::optional<AppNovo> app;
};

// The answer of procurar_base.
struct ResultadoBase {
  bool tem = false;
  std::uint32_t versao = 1;
  std::uint32_t versao_local = 1;
  std::string publicada_em;
  std::string novidades;
  std::optional<AppNovo> app;
};

// The three mirror bases, tried strictly in this order.
extern const std::array<std::string, 3> ESPELHOS;

inline constexpr std::string_view NOME_DICAS = "dicas.json";
inline constexpr std::string_view FALHA_CONEXAO = "não consegui preparar a conexão: ";
inline constexpr std::string_view FALHA_SERVIDOR = "não consegui falar com o servidor";
inline constexpr std::string_view RESPOSTA_INCOMPLETA = "resposta incompleta do servidor";
inline constexpr std::string_view FORMATO_INESPERADO =
    "o arquivo recebido não está no formato esperado";

// Where the update commands go and how they talk to them: ESPELHOS and the real client in the
// program, a test's server elsewhere.
struct FontesRemotas {
  std::vector<std::string> bases;
  FabricaHttp criar_cliente;
};

// ESPELHOS with the libcurl client: 6-second time-out per request, https only.
FontesRemotas fontes_padrao();

// The document, or nothing (with the reader's own reason in `erro`) when the text is not one.
std::optional<BaseRemota> ler_base_remota(std::string_view texto, std::string* erro = nullptr);

std::filesystem::path caminho_dicas();

Json json_do_resultado_base(const ResultadoBase& resultado);

// Never fails: whatever goes wrong gives the defaults. Writes config.json only when the stored
// new-version notice must follow the document's.
ResultadoBase procurar_base(const FontesRemotas& fontes);

// The applied document's version, or the failure sentence.
std::variant<std::uint32_t, std::string> aplicar_base(const FontesRemotas& fontes);

}  // namespace vuro
