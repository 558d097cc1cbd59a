#pragma once
// A MetaTrader 5 terminal as the monitoring Expert Advisor sees it, scripted by the tests: one
// account with its positions, deal history and symbols, the terminal's clocks (server, local,
// UTC; the last quote's time freezes while the market is closed), its file sandbox on the real
// disk (so the program's own readers read what the agent wrote), the journal and chart objects.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vuro::mql5 {

struct PosicaoSimulada {
  std::uint64_t ticket = 0;
  std::int64_t identificador = 0;
  std::int64_t tempo = 0;  // server clock, seconds since 1970
  bool compra = true;
  double volume = 0, preco = 0, sl = 0, tp = 0;
  std::string simbolo, comentario;
  std::int64_t magic = 0;
};

enum class Entrada { in = 0, out = 1, inout = 2, out_by = 3 };
enum class TipoNegocio { compra = 0, venda = 1, saldo = 2 };

struct NegocioSimulado {
  std::uint64_t ticket = 0;
  std::int64_t posicao = 0;
  std::int64_t tempo = 0;  // server clock
  TipoNegocio tipo = TipoNegocio::compra;
  Entrada entrada = Entrada::in;
  std::int64_t magic = 0;
  double volume = 0, preco = 0, lucro = 0, comissao = 0, swap = 0, taxa = 0;
  std::string simbolo, comentario;
};

struct SimboloSimulado {
  int digitos = 5;
  double tamanho_tick = 0.00001, valor_tick = 1;
};

class TerminalSimulado {
 public:
  explicit TerminalSimulado(std::filesystem::path pasta_dados);

  // The account.
  std::int64_t login = 0;
  std::string empresa, servidor, titular, moeda;
  bool real = false;
  double saldo = 0;
  double patrimonio() const { return saldo; }

  std::map<std::string, SimboloSimulado> simbolos;
  std::vector<PosicaoSimulada> posicoes;   // open, in opening order
  std::vector<NegocioSimulado> historico;  // every deal, in time order; only ever appended
  // A deal of the history by its ticket (indexed as the history grows), or null.
  const NegocioSimulado* negocio(std::uint64_t ticket);
  // A history selection hands its deals over last first (a terminal owes no order).
  bool entrega_desordenada = false;

  // Clocks: the UTC seconds, the server's and the computer's offsets from it, and how far the
  // computer's clock is off (set back or forward by hand): the terminal's estimate of the
  // server's time follows the computer's clock, the server's stamps do not.
  std::int64_t utc = 0;
  std::int64_t fuso_servidor_s = 0, fuso_local_s = 0;
  std::int64_t desvio_do_computador = 0;
  std::int64_t relogio_do_computador() const { return utc + desvio_do_computador; }
  bool mercado_aberto = true;
  std::int64_t ultima_cotacao = 0;  // server clock; follows the server while the market is open
  std::int64_t atraso_cotacao = 0;  // how far the last quote lags the server (a quiet symbol)
  bool relogio_anda_na_leitura = false;  // each clock read takes a second (offsets test)
  void passar(std::int64_t segundos);
  std::int64_t hora_servidor() const { return utc + fuso_servidor_s; }

  // Clocks as MQL5 reads them.
  std::int64_t ler_time_current();
  std::int64_t ler_time_trade_server();
  std::int64_t ler_time_local();
  std::int64_t ler_time_gmt();

  // Faults scripted by the tests.
  int falhas_de_historico = 0;                   // HistorySelect* fails that many times
  int falhas_da_posicao = 0;                     // HistorySelectByPosition alone fails
  std::map<std::string, int> discos_cheios;      // file name prefix -> writes cut short
  std::map<std::string, int> aberturas_negadas;  // file name prefix -> opens refused

  // The file sandbox: MQL5\Files under the data folder, on the real disk.
  std::filesystem::path pasta_arquivos() const { return pasta_dados_ / "MQL5" / "Files"; }
  // The folder every terminal of the computer shares (FILE_COMMON), where the program never looks.
  std::filesystem::path pasta_comum() const {
    return pasta_dados_.parent_path() / "Common" / "Files";
  }
  std::filesystem::path caminho_no_sandbox(const std::string& nome, bool comum = false) const;
  // The computer's clock at each file's last write, for the program's freshness tests.
  std::map<std::filesystem::path, std::int64_t> escrito_em;
  // Final files written in place (opened for writing under their own name).
  std::vector<std::string> escritas_no_lugar;
  std::set<std::string> nomes_vigiados = {"CadrixMonitor\\posicoes.csv", "CadrixMonitor\\conta.csv",
                                          "CadrixMonitor\\stops.csv",
                                          "CadrixMonitor\\relogios.csv"};

  struct Handle {
    std::filesystem::path caminho;
    std::string nome;
    bool escrita = false;
    int fd = -1;
    std::string pendente;  // written, not yet on disk: the terminal buffers its files
  };
  std::map<int, Handle> handles;
  int proximo_handle = 1;
  int ultimo_erro = 0;

  std::vector<std::string> diario;  // Print lines
  std::map<std::string, std::map<int, std::int64_t>> objetos_int;
  std::map<std::string, std::string> objetos_texto;
  int timer_segundos = 0;
  std::int64_t ultimo_timer = 0;  // computer UTC of the last timer event (or of its start)

  std::uint64_t proximo_ticket = 1000000;
  const std::filesystem::path& pasta_dados() const { return pasta_dados_; }

  // The user logs this terminal into the account that `outro` held: the accounts trade places,
  // the folder, the journal, the chart and the clocks stay with each terminal.
  void trocar_conta(TerminalSimulado& outro);

 private:
  std::filesystem::path pasta_dados_;
  std::unordered_map<std::uint64_t, std::size_t> indice_;  // ticket -> place in historico
  std::size_t indexados_ = 0;
  void tique_de_leitura();
};

}  // namespace vuro::mql5
