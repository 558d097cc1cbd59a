#include "main/analise/conta_preparada.hpp"

#include <algorithm>
#include <filesystem>
#include <list>
#include <optional>
#include <system_error>

#include "main/analise/memoria.hpp"
#include "main/paralelo.hpp"
#include "mt5/monitor.hpp"
#include "plataforma/caminho.hpp"

namespace vuro {

namespace fs = std::filesystem;

ContaPreparada::ContaPreparada(ContaCarregada conta)
    : conta_(std::move(conta)), indice_(indexar_dias(conta_.operacoes, &paralelo_do_programa())) {
  todas_.reserve(conta_.operacoes.size());
  for (const Operacao& op : conta_.operacoes) todas_.push_back(&op);
}

const std::vector<double>& ContaPreparada::resultados_posteriores() const {
  std::call_once(posteriores_feito_,
                 [&] { posteriores_ = vuro::resultados_posteriores(conta_.operacoes, indice_); });
  return posteriores_;
}

const Metricas& ContaPreparada::calendario_de_todas() const {
  std::call_once(calendario_feito_,
                 [&] { calendario_ = metricas_do_calendario(todas_, &paralelo_do_programa()); });
  return calendario_;
}

const std::vector<const Operacao*>& ContaPreparada::operacoes_de_robo() const {
  std::call_once(robos_feito_, [&] {
    for (const Operacao* op : todas_)
      if (op->magic != 0) robos_.push_back(op);
  });
  return robos_;
}

const Metricas& ContaPreparada::calendario_dos_robos() const {
  std::call_once(calendario_robos_feito_, [&] {
    calendario_robos_ = metricas_do_calendario(operacoes_de_robo(), &paralelo_do_programa());
  });
  return calendario_robos_;
}

const std::vector<Marco>& ContaPreparada::marcos(std::string_view moeda) const {
  // The currency is the account's own (conta.csv is part of what a loaded account is).
  std::call_once(marcos_feitos_, [&] { marcos_ = marcos_das_manuais(todas_, moeda); });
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

// What an account's files looked like when they were read. Equal stamps mean the same content
// (the monitors rewrite their files whole, through a new file).
struct Carimbo {
  struct Arquivo {
    std::string caminho;
    std::uintmax_t tamanho = 0;
    fs::file_time_type modificado{};
    bool operator==(const Arquivo&) const = default;
  };
  std::vector<Arquivo> arquivos;
  bool operator==(const Carimbo&) const = default;
};

std::optional<Carimbo::Arquivo> carimbo_do_arquivo(const fs::path& caminho) {
  std::error_code erro;
  Carimbo::Arquivo a;
  a.caminho = texto_do_caminho(caminho);
  a.tamanho = fs::file_size(caminho, erro);
  if (erro) return std::nullopt;
  a.modificado = fs::last_write_time(caminho, erro);
  if (erro) return std::nullopt;
  return a;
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

struct Abertas {
  std::mutex mutex;
  std::list<Aberta> recentes;  // most recently used first
};

Abertas& abertas() {
  static Abertas a;
  return a;
}

}  // namespace

std::variant<std::shared_ptr<const ContaPreparada>, std::string> conta_aberta(
    std::string_view tipo, std::string_view valor) {
  const bool arquivo = tipo == "arquivo";
  std::string chave = (arquivo ? "arquivo\n" : "pasta\n") + std::string(valor);
  const std::optional<Carimbo> carimbo = carimbo_da_fonte(arquivo, valor);
  Abertas& a = abertas();
  if (carimbo) {
    std::lock_guard trava(a.mutex);
    for (auto it = a.recentes.begin(); it != a.recentes.end(); ++it) {
      if (it->chave != chave) continue;
      if (it->carimbo == *carimbo) {
        a.recentes.splice(a.recentes.begin(), a.recentes, it);
        return a.recentes.front().conta;
      }
      a.recentes.erase(it);
      break;
    }
  }
  ContaOuErro carregada = carregar_conta(arquivo ? "arquivo" : "pasta", valor);
  if (auto* erro = std::get_if<std::string>(&carregada)) return std::move(*erro);
  auto conta =
      std::make_shared<const ContaPreparada>(std::get<ContaCarregada>(std::move(carregada)));
  if (!carimbo) return conta;
  std::lock_guard trava(a.mutex);
  std::erase_if(a.recentes, [&](const Aberta& x) { return x.chave == chave; });
  a.recentes.push_front({std::move(chave), *carimbo, conta});
  std::size_t operacoes = 0;
  std::size_t guardadas = 0;
  for (auto it = a.recentes.begin(); it != a.recentes.end();) {
    operacoes += it->conta->conta().operacoes.size();
    ++guardadas;
    const bool cabe = guardadas <= CONTAS_GUARDADAS && operacoes <= OPERACOES_GUARDADAS;
    if (it != a.recentes.begin() && !cabe)
      it = a.recentes.erase(it);
    else
      ++it;
  }
  return conta;
}

void esquecer_contas_abertas() {
  std::lock_guard trava(abertas().mutex);
  abertas().recentes.clear();
}

}  // namespace vuro
