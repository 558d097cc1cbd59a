#pragma once
// The program's own update as the page asks for it: the check, and the update with the
// anonymous installation registration (instalacao.id) on the mirrors' "/instalacao".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "atualizacao/atualizador.hpp"
#include "atualizacao/base_remota.hpp"

namespace vuro {

inline constexpr std::string_view NOME_INSTALACAO = "instalacao.id";
inline constexpr std::string_view FALHA_PREPARAR_ATUALIZACAO =
    "não consegui preparar a atualização";
inline constexpr std::string_view SEM_VERSAO_NOVA = "não há versão nova";
inline constexpr std::string_view FALHA_INSTALAR = "a atualização não pôde ser instalada: ";

// 36 bytes, the lower-case form of a version-4 UUID.
bool id_instalacao_valido(std::string_view id);

// The stored identifier trimmed, or the empty text when there is none or it is not valid.
std::string id_instalacao_guardado(const std::filesystem::path& arquivo);

// The registration body: {"de":...,"id":...,"para":...}, compact.
std::string corpo_do_registro(std::string_view de, std::string_view id, std::string_view para);

// Tells the first mirror that answers which version is being installed; stores the identifier
// it hands out. Every failure is ignored: the update goes on.
void registrar_instalacao(const FontesRemotas& fontes, std::string_view para,
                          const std::filesystem::path& arquivo_id);

// ResultadoApp, or null when there is no newer package or anything fails.
Json procurar_app(const FabricaAtualizador& preparar);

// The failure sentence; nothing once the update was installed and the program restarted.
std::optional<std::string> aplicar_app(const FabricaAtualizador& preparar,
                                       const FontesRemotas& registro,
                                       const std::filesystem::path& arquivo_id);

}  // namespace vuro
