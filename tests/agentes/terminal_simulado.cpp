/*
 * Implements the scripted terminal's clocks, account swap, deal lookup and sandbox paths. Every
 * clock read goes through tique_de_leitura, which may call passar, so reads and scripted time
 * steps share the utc counter and the last-quote time. The deal index is built lazily from
 * indexados_ onward, relying on historico only growing at its end. Sandbox names are mapped onto
 * the real data folder the constructor creates.
 */
#include "terminal_simulado.hpp"

namespace vuro::mql5 {

namespace fs = std::filesystem;

// The Files, common Files and Experts folders exist from the start, so a test can write into them
// before the program opens anything.
TerminalSimulado::TerminalSimulado(fs::path pasta_dados) : pasta_dados_(std::move(pasta_dados)) {
  fs::create_directories(pasta_arquivos());
  fs::create_directories(pasta_comum());
  fs::create_directories(pasta_dados_ / "MQL5" / "Experts");
}

void TerminalSimulado::passar(std::int64_t segundos) {
  utc += segundos;
  // While the market is closed, ultima_cotacao keeps its old value, so the quote time freezes;
  // e.g. fuso_servidor_s 3600, atraso_cotacao 5 and utc 1000 give 4595.
  if (mercado_aberto) ultima_cotacao = hora_servidor() - atraso_cotacao;
}

void TerminalSimulado::tique_de_leitura() {
  if (relogio_anda_na_leitura) passar(1);
}

std::int64_t TerminalSimulado::ler_time_current() {
  // Each reader takes its value before ticking, so a read returns the time from before its own
  // one-second step.
  std::int64_t t = mercado_aberto ? hora_servidor() - atraso_cotacao : ultima_cotacao;
  tique_de_leitura();
  return t;
}
std::int64_t TerminalSimulado::ler_time_trade_server() {
  std::int64_t t = relogio_do_computador() + fuso_servidor_s;
  tique_de_leitura();
  return t;
}
std::int64_t TerminalSimulado::ler_time_local() {
  std::int64_t t = relogio_do_computador() + fuso_local_s;
  tique_de_leitura();
  return t;
}
std::int64_t TerminalSimulado::ler_time_gmt() {
  std::int64_t t = relogio_do_computador();
  tique_de_leitura();
  return t;
}

void TerminalSimulado::trocar_conta(TerminalSimulado& outro) {
  std::swap(login, outro.login);
  std::swap(empresa, outro.empresa);
  std::swap(servidor, outro.servidor);
  std::swap(titular, outro.titular);
  std::swap(moeda, outro.moeda);
  std::swap(real, outro.real);
  std::swap(saldo, outro.saldo);
  std::swap(simbolos, outro.simbolos);
  std::swap(posicoes, outro.posicoes);
  std::swap(historico, outro.historico);
  // The index and its high-water mark travel with historico; left behind, they would point into
  // the other account's deals.
  std::swap(indice_, outro.indice_);
  std::swap(indexados_, outro.indexados_);
  std::swap(proximo_ticket, outro.proximo_ticket);
}

const NegocioSimulado* TerminalSimulado::negocio(std::uint64_t ticket) {
  // Only deals appended since the last lookup are indexed; for a repeated ticket, emplace keeps
  // the first place.
  for (; indexados_ < historico.size(); ++indexados_) {
    indice_.emplace(historico[indexados_].ticket, indexados_);
  }
  auto it = indice_.find(ticket);
  // The pointer is into historico and is only good until the vector next grows.
  return it == indice_.end() ? nullptr : &historico[it->second];
}

fs::path TerminalSimulado::caminho_no_sandbox(const std::string& nome, bool comum) const {
  fs::path caminho = comum ? pasta_comum() : pasta_arquivos();
  std::string parte;
  // The appended separator flushes the last part; '\' and '/' both split, and empty parts are
  // skipped. For example, "CadrixMonitor\conta.csv" maps to Files/CadrixMonitor/conta.csv, while
  // any ".." part yields an empty path.
  for (char c : nome + "\\") {
    if (c == '\\' || c == '/') {
      if (parte == "..") return {};
      if (!parte.empty()) caminho /= parte;
      parte.clear();
    } else {
      parte.push_back(c);
    }
  }
  return caminho;
}

}  // namespace vuro::mql5
