#include "main/analise/conta_preparada.hpp"

#include <algorithm>
#include <filesystem>
#include <future>
#include <list>
#include <optional>
#include <system_error>

#include "main/analise/corte.hpp"
#include "main/analise/memoria.hpp"
#include "main/paralelo.hpp"
#include "mt5/monitor.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/relogio.hpp"

namespace vuro {

namespace fs = std::filesystem;

ContaPreparada::ContaPreparada(ContaCarregada conta)
    : conta_(std::make_shared<const ContaCarregada>(std::move(conta))),
      indice_(indexar_dias(conta_->operacoes, &paralelo_do_programa())),
      saldo_(saldo_conhecido(indice_.resultado, saldo_da_conta(conta_->campos))) {
  todas_.reserve(conta_->operacoes.size());
  for (const Operacao& op : conta_->operacoes) todas_.push_back(&op);
}

FechadasNosDias ContaPreparada::fechadas_nos_dias() const {
  return fechadas_da_conta(conta_->operacoes, &indice_);
}

const std::vector<double>& ContaPreparada::resultados_posteriores() const {
  std::call_once(posteriores_feito_,
                 [&] { posteriores_ = vuro::resultados_posteriores(conta_->operacoes, indice_); });
  return posteriores_;
}

const Metricas& ContaPreparada::calendario_de_todas() const {
  std::call_once(calendario_feito_,
                 [&] { calendario_ = metricas_do_calendario(todas_, &paralelo_do_programa()); });
  return calendario_;
}

const std::vector<const Operacao*>& ContaPreparada::operacoes_de_robo() const {
  // Made apart and moved in whole: memory that runs out halfway leaves the list empty for the
  // next try, not half full.
  std::call_once(robos_feito_, [&] {
    std::vector<const Operacao*> robos;
    for (const Operacao* op : todas_)
      if (op->magic != 0) robos.push_back(op);
    robos_ = std::move(robos);
  });
  return robos_;
}

const Metricas& ContaPreparada::calendario_dos_robos(const OperacoesLidas* lidas) const {
  std::call_once(calendario_robos_feito_, [&] {
    calendario_robos_ = lidas
                            ? metricas_do_calendario(*lidas, &paralelo_do_programa())
                            : metricas_do_calendario(operacoes_de_robo(), &paralelo_do_programa());
  });
  return calendario_robos_;
}

std::shared_ptr<const std::vector<Marco>> ContaPreparada::marcos(std::string_view moeda,
                                                                 std::size_t ate_dia) const {
  // The currency is the account's own (conta.csv is part of what a loaded account is). The
  // place moves only when an account kept open past midnight has operations dated after today.
  std::lock_guard trava(marcos_mutex_);
  ate_dia = std::min(ate_dia, indice_.dias.size());
  if (!marcos_ || marcos_ate_ != ate_dia) {
    marcos_ = std::make_shared<const std::vector<Marco>>(
        ate_dia == indice_.dias.size()
            ? marcos_das_manuais(todas_, moeda)
            : marcos_das_manuais(operacoes_dos_dias(conta_->operacoes, indice_, 0, ate_dia),
                                 moeda));
    marcos_ate_ = ate_dia;
  }
  return marcos_;
}

namespace {

// The views a page goes back and forth between: filters, a few periods.
constexpr std::size_t ESTADOS_GUARDADOS = 16;

}  // namespace

std::shared_ptr<const EstadoDaVisao> ContaPreparada::estado(const std::string& chave) const {
  std::lock_guard trava(estados_mutex_);
  for (const auto& [k, e] : estados_)
    if (k == chave) return e;
  return nullptr;
}

void ContaPreparada::guardar_estado(const std::string& chave,
                                    std::shared_ptr<const EstadoDaVisao> estado) const {
  std::lock_guard trava(estados_mutex_);
  std::erase_if(estados_, [&](const auto& par) { return par.first == chave; });
  if (estados_.size() >= ESTADOS_GUARDADOS) estados_.erase(estados_.begin());
  estados_.emplace_back(chave, std::move(estado));
}

namespace {

using ContaOuSentenca = std::variant<std::shared_ptr<const ContaPreparada>, std::string>;

// What an account's files looked like when they were read. Equal stamps mean the same content
// (the monitors rewrite their files whole, through a new file): a copy that puts the old size
// and write time back still changes the entry's change time, and a link moved to another file
// names another file.
struct Carimbo {
  struct Arquivo {
    std::string caminho;
    MarcasDoArquivo marcas;
    bool operator==(const Arquivo&) const = default;
  };
  std::vector<Arquivo> arquivos;
  bool operator==(const Carimbo&) const = default;
};

std::optional<Carimbo::Arquivo> carimbo_do_arquivo(const fs::path& caminho) {
  auto marcas = marcas_do_arquivo(caminho);
  if (!marcas) return std::nullopt;
  return Carimbo::Arquivo{texto_do_caminho(caminho), *marcas};
}

// Nothing when a file the account needs cannot be looked at: it is then read (and refused) as
// if it were new.
std::optional<Carimbo> carimbo_da_fonte(bool arquivo, std::string_view valor) {
  Carimbo c;
  const fs::path caminho = caminho_de_texto(valor);
  if (arquivo) {
    auto a = carimbo_do_arquivo(caminho);
    if (!a) return std::nullopt;
    c.arquivos.push_back(std::move(*a));
    return c;
  }
  auto posicoes = arquivo_do_monitor(caminho, "posicoes.csv");
  if (!posicoes) return std::nullopt;
  auto a = carimbo_do_arquivo(*posicoes);
  if (!a) return std::nullopt;
  c.arquivos.push_back(std::move(*a));
  if (auto conta = arquivo_do_monitor(caminho, "conta.csv")) {
    if (auto b = carimbo_do_arquivo(*conta)) c.arquivos.push_back(std::move(*b));
  }
  return c;
}

// A million operations take a few hundred megabytes: keep a few accounts, not every one seen.
constexpr std::size_t CONTAS_GUARDADAS = 6;
constexpr std::size_t OPERACOES_GUARDADAS = 3'000'000;

struct Aberta {
  std::string chave;
  Carimbo carimbo;
  std::shared_ptr<const ContaPreparada> conta;
};

// A load under way: whoever asks for the same source and stamp meanwhile waits for it instead
// of reading the files a second time (the page may ask twice at once: a period changed again,
// one account in two tabs).
struct EmCarga {
  std::string chave;
  Carimbo carimbo;
  std::shared_future<ContaOuSentenca> resultado;
};

struct Abertas {
  std::mutex mutex;
  std::list<Aberta> recentes;  // most recently used first
  std::list<EmCarga> em_carga;
};

Abertas& abertas() {
  static Abertas a;
  return a;
}

ContaOuSentenca carregar_e_preparar(bool arquivo, std::string_view valor) {
  ContaOuErro carregada = carregar_conta(arquivo ? "arquivo" : "pasta", valor);
  if (auto* erro = std::get_if<std::string>(&carregada)) return std::move(*erro);
  // The file's text is gone; its room is taken again by the analysis' first blocks, and handed
  // back with the rest after the analysis' passes.
  return std::make_shared<const ContaPreparada>(std::get<ContaCarregada>(std::move(carregada)));
}

// Keeps `conta` first among the open accounts, moving the least recently used beyond the bounds
// to `fora`. Under the lock.
void guardar(Abertas& a, std::string chave, const Carimbo& carimbo,
             std::shared_ptr<const ContaPreparada> conta, std::list<Aberta>& fora) {
  for (auto it = a.recentes.begin(); it != a.recentes.end(); ++it) {
    if (it->chave == chave) {
      fora.splice(fora.end(), a.recentes, it);
      break;
    }
  }
  a.recentes.push_front({std::move(chave), carimbo, std::move(conta)});
  std::size_t operacoes = 0;
  std::size_t guardadas = 0;
  for (auto it = a.recentes.begin(); it != a.recentes.end();) {
    operacoes += it->conta->conta().operacoes.size();
    ++guardadas;
    const bool cabe = guardadas <= CONTAS_GUARDADAS && operacoes <= OPERACOES_GUARDADAS;
    if (it != a.recentes.begin() && !cabe)
      fora.splice(fora.end(), a.recentes, it++);
    else
      ++it;
  }
}

}  // namespace

ContaOuSentenca conta_aberta(std::string_view tipo, std::string_view valor) {
  const bool arquivo = tipo == "arquivo";
  std::string chave = (arquivo ? "arquivo\n" : "pasta\n") + std::string(valor);
  const std::optional<Carimbo> carimbo = carimbo_da_fonte(arquivo, valor);
  if (!carimbo) return carregar_e_preparar(arquivo, valor);
  Abertas& a = abertas();
  // Accounts dropped here are freed after the lock: freeing a million operations takes tens of
  // milliseconds, which every other caller would wait.
  std::list<Aberta> fora;
  std::promise<ContaOuSentenca> promessa;
  std::list<EmCarga>::iterator minha;
  std::optional<std::shared_future<ContaOuSentenca>> outra;
  {
    std::lock_guard trava(a.mutex);
    for (auto it = a.recentes.begin(); it != a.recentes.end(); ++it) {
      if (it->chave != chave) continue;
      if (it->carimbo == *carimbo) {
        a.recentes.splice(a.recentes.begin(), a.recentes, it);
        return a.recentes.front().conta;
      }
      // Its files changed: the old account goes now, not after the new one is read.
      fora.splice(fora.end(), a.recentes, it);
      break;
    }
    for (const EmCarga& carga : a.em_carga) {
      if (carga.chave == chave && carga.carimbo == *carimbo) {
        outra = carga.resultado;
        break;
      }
    }
    if (!outra)
      minha = a.em_carga.insert(a.em_carga.end(), {chave, *carimbo, promessa.get_future().share()});
  }
  fora.clear();
  if (outra) return outra->get();
  ContaOuSentenca resultado;
  try {
    resultado = carregar_e_preparar(arquivo, valor);
  } catch (...) {
    std::lock_guard trava(a.mutex);
    promessa.set_exception(std::current_exception());
    a.em_carga.erase(minha);
    throw;
  }
  {
    std::lock_guard trava(a.mutex);
    a.em_carga.erase(minha);
    if (auto* conta = std::get_if<std::shared_ptr<const ContaPreparada>>(&resultado))
      guardar(a, std::move(chave), *carimbo, *conta, fora);
  }
  promessa.set_value(resultado);
  return resultado;
}

void esquecer_contas_abertas() {
  std::list<Aberta> fora;
  std::lock_guard trava(abertas().mutex);
  fora.swap(abertas().recentes);
}

}  // namespace vuro
