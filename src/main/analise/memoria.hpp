#pragma once
// What the account analysis keeps between runs (weekly history, praise, milestones) and the
// notes it adds to the observations because of it.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "dicas/dica.hpp"
#include "marcos/marco.hpp"
#include "metricas/comparaveis.hpp"
#include "metricas/metricas.hpp"
#include "mt5/monitor.hpp"
#include "operacao.hpp"

namespace vuro {

// The account as its memory files name it: its number with its server (or broker), since numbers
// repeat across brokers. When the files name neither (the number alone is the name the versions
// before gave every account of it, which each of them adopts), when a file cannot hold those
// texts as they are (a character no file name takes, "." or "..", an '@' inside the number) or
// when a memory file's name would pass the 255 bytes a system allows, the cleaned name is cut
// short and followed by a hash of the texts themselves: every account gets a name of its own
// that fits, and a name that was already both keeps it.
std::string memoria_no_arquivo(const CamposConta& campos);

struct EntradaMemoria {
  std::string conta;  // the account as it goes into the file names (`memoria_no_arquivo`)
  std::string moeda;
  std::string hoje;       // YYYY-MM-DD
  std::int64_t dias = 0;  // effective day count
  const Sujeito* sujeito = nullptr;
  std::span<const Operacao* const> base;   // manual period operations, or all period ones
  std::span<const Operacao* const> todas;  // the whole history
  bool do_monitor = false;
  // The milestones of the trader's own operations of the whole history, when the caller has
  // them already (they do not depend on the period); otherwise made here.
  const std::vector<Marco>* marcos = nullptr;
  // `base` read for the statistics, when the caller has read it; otherwise read here.
  const OperacoesLidas* lidas = nullptr;
};

// One week of the history: weeks before the newest one, with 20 operations or more.
struct SemanaHistorico {
  std::int64_t semana = 0;
  std::string inicio;  // opening date of the week's first operation
  std::uint64_t operacoes = 0;
  MetricasComparaveis valores;
};
// `lidas`: `base` read for the statistics, when the caller has it. Weeks before `primeira_semana`
// are no rows: a cut that begins inside one holds only a piece of it.
std::vector<SemanaHistorico> historico_semanal(
    std::span<const Operacao* const> base, const OperacoesLidas* lidas = nullptr,
    std::int64_t primeira_semana = std::numeric_limits<std::int64_t>::min());

// Lines of the praise file ("chave;semana") and of the milestone file ("id;data;texto");
// unreadable lines are dropped, so the next rewrite forgets them.
struct ElogioGravado {
  std::string chave;
  std::int64_t semana = 0;
};
std::vector<ElogioGravado> ler_elogios(std::string_view texto);
struct MarcoGravado {
  std::string id;
  std::string data;
  std::string texto;
};
std::vector<MarcoGravado> ler_marcos_gravados(std::string_view texto);

// Whether a cut of `dias` effective days (0: the whole history) gets the weekly notes; longer ones
// compare windows of days instead.
bool notas_por_semana(std::int64_t dias);

// Notes placed in front of the period's observations (evolution, comparison, praise). A write
// the system refused leaves its error in `nao_gravado` (when given), and a praise that could not
// be recorded is not given.
std::vector<Dica> notas_da_memoria(const EntradaMemoria& entrada,
                                   std::error_code* nao_gravado = nullptr);
// The notes comparing the base's latest window with the time before it, which stand in front for
// the whole history and for periods of 46 days or more (none otherwise). They need no weekly
// history, so both can be measured at the same time.
std::vector<Dica> comparacao_da_memoria(const EntradaMemoria& entrada);
// `notas_da_memoria` with the weekly history of `entrada.base` and the comparison already
// measured (at the same time as something else).
std::vector<Dica> notas_da_memoria(const EntradaMemoria& entrada,
                                   const std::vector<SemanaHistorico>& semanas,
                                   std::vector<Dica> comparacao,
                                   std::error_code* nao_gravado = nullptr);

// The memory files used to be named by the account's number alone, and every account of that
// number, at any broker, read and wrote the same ones; then by the number and the server (or
// broker), each with what a file name cannot hold made '_'. Each monitor account starts from a
// copy of the files the versions before gave it (the nearer name first), read from its fields as
// they read them (`campos_de_antes`), under its own name (`conta`) the first time it is
// analysed, so none loses what the page showed it nor is shown it again as new; the old files
// stay for the others, and an account that has files of its own never copies them again.
// Answers the error of a copy the system refused, or of an old file that is there and could not
// be read (`memoria_nao_lida`): nothing of its group is copied, and the account is then to keep
// no achievements of its own until it can be.
std::error_code adotar_memoria_antiga(std::string_view conta, const CamposConta& campos_de_antes);

// Milestone memory: the card put in front and the one appended at the end, when due. A milestone
// that went into neither copy of the file is not remembered: neither announced nor listed, and
// the system's error is in `nao_gravado`. A copy that is there but could not be read is not
// written over, and counts as not written.
struct CartoesDeMarcos {
  std::vector<Dica> na_frente;
  std::vector<Dica> no_fim;
  std::error_code nao_gravado;
};
CartoesDeMarcos cartoes_de_marcos(const EntradaMemoria& entrada);
// The milestones of the trader's own operations (magic 0) of the whole history.
std::vector<Marco> marcos_das_manuais(std::span<const Operacao* const> todas,
                                      std::string_view moeda);

// A memory file that is there could not be read (`erro` from the functions above): it is never
// written over, and nothing is announced as new for it.
bool memoria_nao_lida(std::error_code erro);

// The notice above the page when the account's memory could not be written or read (`erro`): the
// folder, why, that nothing is announced as new for it, and what to do. Empty without an error.
std::string aviso_de_memoria_nao_gravada(std::error_code erro);

}  // namespace vuro
