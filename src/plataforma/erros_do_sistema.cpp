/*
 * Turns a system error into a reason in the user's words. MOTIVOS pairs each portable error
 * condition with a sentence for a folder target and, where it differs, one for a file target.
 * motivo_do_erro walks the table in order, matching by condition so that the platform codes mapped
 * to one condition all match, and otherwise falls back to the system's name and the raw number.
 */
#include "plataforma/erros_do_sistema.hpp"

#include <cerrno>

#include "plataforma/ambiente.hpp"

namespace vuro {

namespace {

struct Motivo {
  std::errc condicao;
  const char* na_pasta;    // writing into a folder
  const char* no_arquivo;  // opening or reading a file; none when the same
};

// A null na_pasta means the condition has no folder sentence; with no file sentence either, the
// search goes on through later entries and then to the fallback.
constexpr Motivo MOTIVOS[] = {
    {std::errc::permission_denied, "o seu usuário não tem permissão para isso", nullptr},
    {std::errc::operation_not_permitted, "o seu usuário não tem permissão para isso", nullptr},
    {std::errc::no_space_on_device, "o disco está cheio", nullptr},
    {std::errc::read_only_file_system, "o disco dessa pasta só permite leitura", nullptr},
    {std::errc::no_such_file_or_directory, "a pasta não existe mais",
     "ele não está mais nesse lugar (foi movido, renomeado ou apagado)"},
    {std::errc::not_a_directory, "uma parte do caminho não é uma pasta", nullptr},
    {std::errc::is_a_directory, "há uma pasta com esse nome no lugar do arquivo",
     "isso é uma pasta, não um arquivo"},
    // A device, a pipe or a socket where a file was expected.
    {std::errc::invalid_argument, nullptr,
     "isso não é um arquivo comum, e sim um dispositivo ou outra entrada especial do sistema"},
    {std::errc::no_such_device_or_address, nullptr,
     "isso não é um arquivo comum, e sim um dispositivo ou outra entrada especial do sistema"},
    {std::errc::filename_too_long, "o caminho é longo demais", nullptr},
    {std::errc::too_many_symbolic_link_levels, "o caminho dá voltas por ligações demais", nullptr},
    {std::errc::device_or_resource_busy, "o arquivo está em uso por outro programa", nullptr},
    {std::errc::text_file_busy, "o arquivo está em uso por outro programa", nullptr},
    {std::errc::file_too_large, "o arquivo é grande demais para esse disco", nullptr},
    {std::errc::io_error, "o disco falhou ao ler ou gravar", nullptr},
    {std::errc::not_enough_memory, "faltou memória", nullptr},
    {std::errc::too_many_files_open, "o sistema não liberou recursos bastantes", nullptr},
    {std::errc::too_many_files_open_in_system, "o sistema não liberou recursos bastantes", nullptr},
};

}  // namespace

bool permissao_recusada(std::error_code erro) {
  return erro == std::errc::permission_denied || erro == std::errc::operation_not_permitted;
}

std::string motivo_do_erro(std::error_code erro, AlvoDoErro alvo) {
  for (const Motivo& motivo : MOTIVOS) {
    // Comparing an error_code with an errc tests equivalence through the code's category, so a
    // system-specific code matches the generic condition it maps to.
    if (erro != motivo.condicao) continue;
    // A file target takes no_arquivo when there is one, and na_pasta otherwise; is_a_directory
    // with AlvoDoErro::pasta gives the folder sentence.
    const char* texto = alvo == AlvoDoErro::arquivo && motivo.no_arquivo != nullptr
                            ? motivo.no_arquivo
                            : motivo.na_pasta;
    if (texto != nullptr) return texto;
  }
#ifdef EDQUOT
  // EDQUOT exists only on some systems, hence the guard; it is compared as a generic condition
  // like the table's entries.
  if (erro == std::error_condition(EDQUOT, std::generic_category()))
    return "a sua cota de espaço no disco acabou";
#endif
  return "o " + std::string(nome_do_sistema()) + " respondeu com o erro " +
         std::to_string(erro.value());
}

}  // namespace vuro
