#pragma once
// An account as loaded from a monitor folder or from one chosen file, and the small helpers
// around it (account facts, per-account file names, day arithmetic, today's date).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "datas.hpp"
#include "mt5/monitor.hpp"
#include "operacao.hpp"
#include "painel/contexto.hpp"
#include "sessoes.hpp"

namespace vuro {

struct ContaCarregada {
  std::vector<Operacao> operacoes;
  CamposConta campos;
  bool do_monitor = false;
  // The operations' times were moved from the server's clock to the computer's as they were
  // read (a monitor folder whose account file says how far apart the two clocks are): by the
  // distance of each moment when the monitor kept their history.
  bool horarios_no_relogio_local = false;
  // Read from a monitor folder (not a chosen file).
  bool pasta_do_monitor = false;
  // Its account file lost the version line to damage (`versao_danificada`).
  bool versao_danificada = false;
  // No operation was read from a positions file or a report that holds NULs: what a crash left
  // of it, not an account without operations.
  bool posicoes_danificadas = false;
  // The monitor's account file is no text (`forma_do_texto`: UTF-16 without its mark, say). The
  // monitor writes it in UTF-8, so it is damage: none of its facts is read, and the pages say
  // the file is damaged.
  bool conta_sem_texto = false;
  // What the move could not know, as `FusoConta` carries it to the pages: and the moment
  // (`chave_do_momento` on the computer's clock) the first distance was seen, which tells the
  // operations moved by it from before the monitor kept the list.
  bool distancia_mudou = false;
  std::optional<std::int64_t> dia_da_primeira_distancia = std::nullopt;
  std::int64_t chave_da_primeira_distancia = 0;
  UtcDosHorarios utc_dos_horarios = UtcDosHorarios::exato;
  std::string arquivo = {};  // a chosen file's name (not its folder); empty for a monitor folder
  // The account file's facts as the versions before read them, where they read otherwise (a
  // control character, a line with a NUL): they named the account's memory by them.
  std::optional<CamposConta> campos_de_antes = std::nullopt;
};

// The account's clock offsets, and on which clock its operations' times now are.
FusoConta fuso_da_conta(const ContaCarregada& conta);
// The same for a page of `operacoes` (some of the account's; of them, those `mostrada` keeps
// when given): what is said of the operations from before the monitor kept the distances is said
// only where some of them are among these.
FusoConta fuso_da_conta(const ContaCarregada& conta, std::span<const Operacao* const> operacoes,
                        bool (*mostrada)(const Operacao&) = nullptr);

// The computer's zone over the years an account may span, as the system knows it.
FusoDoComputador fuso_do_computador();

// The account, or the sentence for the user.
using ContaOuErro = std::variant<ContaCarregada, std::string>;

inline constexpr std::string_view SEM_MEMORIA_PARA_LER =
    "não há memória livre bastante para ler os dados desta conta";

// A positions file whose bytes are no text (`forma_do_texto`): chosen by hand, or the monitor's.
inline constexpr std::string_view ARQUIVO_SEM_TEXTO =
    "não consegui ler este arquivo como texto: salve-o como CSV UTF-8 ou como Texto Unicode e "
    "abra de novo";
// A chosen report whose bytes are no text (UTF-16 without its mark, say).
inline constexpr std::string_view RELATORIO_SEM_TEXTO =
    "não consegui ler este relatório como texto: salve o relatório de novo pelo MetaTrader, em "
    "HTML, e abra o arquivo novo";
inline constexpr std::string_view DADOS_SEM_TEXTO =
    "não consegui ler os dados desta conta: o arquivo de operações do monitor não está em texto";

// `tipo` "arquivo" (exactly) reads one chosen file; anything else is a platform folder.
ContaOuErro carregar_conta(std::string_view tipo, std::string_view valor);

// A chosen file's bytes as an account (the file is already read), or the sentence for the user.
ContaOuErro conta_do_texto(std::string_view caminho, std::string_view bytes);

// Whose account the pages and documents name: its number, the chosen file's name, and its
// broker ("MetaTrader 5" when the files do not say).
void identificar_conta(ContextoPainel& contexto, const ContaCarregada& conta);
std::optional<std::int32_t> inteiro_do_campo(const CamposConta& campos, std::string_view chave);
std::string conta_no_arquivo(std::string_view conta);
// The `saldo` fact as a decimal number; 0 when missing, unreadable or not finite.
double saldo_da_conta(const CamposConta& campos);
// The `moeda` fact as it stands, even empty; "US$" only when the key is missing.
std::string moeda_como_esta(const CamposConta& campos);

std::string data_de_hoje();
// Seconds since 1970 UTC on the system clock (0 before 1970).
std::int64_t segundos_utc_agora();
// Today's date for a UTC instant (seconds since 1970) and a UTC-minus-local bias in minutes.
std::string data_no_relogio(std::int64_t segundos_utc, std::int64_t vies_min);
DataHora dia_para_data(std::int64_t dia);
std::optional<std::int64_t> dia_da_data(std::string_view texto);
// YYYY-MM-DD of a day number.
std::string texto_da_data(std::int64_t dia);

}  // namespace vuro
