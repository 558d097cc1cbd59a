#pragma once
// The row the page shows for one trading platform (a MetaTrader 5 data folder or a cTrader
// account folder), built afresh from the disk and the open windows on every request.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "mt5/leitura_terminal.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/erros_do_sistema.hpp"

namespace vuro {

// Format number of the monitor files written by the agents this program carries.
inline constexpr std::uint32_t VERSAO_DOS_AGENTES = 4;

struct StatusInstalacao {
  std::string pasta_dados;
  std::string nome;
  std::string conta;
  std::string servidor;
  std::string origem;
  bool aberto = false;
  bool ea_instalado = false;
  bool conectado = false;
  bool recebendo = false;
  bool removido_antes = false;
  std::uint64_t dias_sem_uso = 0;
  bool pode_abrir = false;
  std::uint32_t ea_versao = 0;
  std::uint32_t ea_versao_app = VERSAO_DOS_AGENTES;
  std::string plataforma;
  bool valdor_instalada = false;
  // The monitor writes but has not seen a closed operation yet: its positions file holds only
  // its header.
  bool sem_operacoes = false;
  // The account the terminal is logged into now, when the monitor's data (which `conta` names)
  // are of another one; empty otherwise.
  std::string conta_no_terminal;
  // This version carries the order-ticket tool and the row is a MetaTrader: it can install it.
  bool valdor_na_versao = false;
  // The monitor's account file lost its version line to damage (`versao_danificada`): its
  // `ea_versao` 0 is no old monitor.
  bool ea_versao_danificada = false;

  bool operator==(const StatusInstalacao&) const = default;
};

// The keys in their order; the same object is the payload of "mt5-achado".
nlohmann::ordered_json status_em_json(const StatusInstalacao& status);
nlohmann::ordered_json lista_em_json(const std::vector<StatusInstalacao>& lista);
// Its compact JSON text.
std::string serializar_status(const StatusInstalacao& status);

// One open terminal window.
struct JanelaTerminal {
  std::filesystem::path pasta;  // the folder of the window's program file
  std::string conta;            // digits, or empty
  std::string servidor;
  std::string ultima;  // the title's last part (the broker company) when it has four or more
  // A running terminal found by its process, with no title to read: its journal tells the
  // account.
  bool sem_titulo = false;

  bool operator==(const JanelaTerminal&) const = default;
};

// Gathered once per listing or search and handed to every status of that request.
std::vector<JanelaTerminal> listar_terminais_abertos();

std::string ler_origin_txt(const std::filesystem::path& pasta_dados);
// A portable installation keeps its data beside the program.
bool eh_portatil(const std::filesystem::path& pasta_dados);
std::optional<std::filesystem::path> achar_terminal64(const std::filesystem::path& pasta_dados);
std::optional<std::filesystem::path> achar_ctrader_exe();

// Whether a folder holds a file of that name: yes, no, or not known, when the folder can be
// neither looked into nor listed (then `motivo` says why). A folder the user may list but not
// enter (read without execute permission) tells by its names.
enum class Presenca { sim, nao, nao_sei };
struct PresencaDoArquivo {
  Presenca presenca;
  std::error_code motivo;
};
PresencaDoArquivo presenca_do_arquivo(const std::filesystem::path& pasta, std::string_view nome);

StatusInstalacao montar_status(const std::filesystem::path& pasta,
                               const std::vector<JanelaTerminal>& janelas);
// Whether the monitor of `pasta` (a MetaTrader data folder or a cTrader account folder) wrote
// its positions file less than 121 seconds ago: `recebendo`, and what the account's click says.
bool monitor_recebendo(const std::filesystem::path& pasta);
StatusInstalacao montar_status_mt5(const std::filesystem::path& pasta_dados,
                                   const std::vector<JanelaTerminal>& janelas);

// What an install command answers when `arquivo` cannot be written into `experts` (a terminal's
// MQL5\Experts). When the system (named in the sentence) refused the write: what the user can do,
// which for a portable installation (`portatil`: its data beside its program) is first to use a
// normal one, and where the file waits to be copied by hand (`copia`, when it could be left
// somewhere). Otherwise the reason.
std::string mensagem_falha_copia(const std::filesystem::path& experts, std::error_code erro,
                                 std::string_view arquivo, bool portatil,
                                 const std::optional<std::filesystem::path>& copia);

}  // namespace vuro
