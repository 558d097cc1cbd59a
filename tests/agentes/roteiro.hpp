#pragma once
// Scripted accounts for the two monitoring agents: one text file per account history (several
// accounts may share a session), read once and played against a MetaTrader terminal stand-in
// (hedging or netting) and against the cTrader stand-in, so both agents live through the same
// events on the same fake clock. Checkpoints (`verifica`) name what the program must then read
// from the agents' files.
//
// One step per line, words separated by blanks, "..." for texts with blanks, # for comments:
//   conta LOGIN corretora T servidor T titular T moeda T saldo N [real]   (opens an account)
//   ativo NOME digitos N tick N valor_tick N lote N     (valor_tick: per lot)
//   fuso servidor MIN local MIN       parametro NOME VALOR      cultura NOME     modos M...
//   so_metatrader                     relogio AAAA-MM-DD HH:MM:SS       na LOGIN
//   liga | desliga | religa | reinicia | troca LOGIN (the terminal logs into that account)
//   abre ID ATIVO compra|venda VOLUME PRECO [sl N] [tp N] [robo T] [comentario T] [canal T]
//        [comissao N] [taxa N]
//   stop ID N | alvo ID N | deposito N | mercado aberto|fechado | relogio_lento sim|nao
//   atraso_cotacao SEGUNDOS (the last quote lags the server's clock: deals come stamped later)
//   fecha ID [volume N] preco N [lucro N] [comissao N] [taxa N] [swap N]
//   fecha_por ID ID preco N | inverte ID volume N preco N nova ID [comissao N]
//   aumenta ID volume N preco N [comissao N]   (netting: one more entry in the open position)
//   passa SEGUNDOS [timer SEGUNDOS]
//   falha gravacao ARQUIVO (until conserta ARQUIVO) | falha historico [vezes N]
//   falha abertura ARQUIVO [vezes N] (MetaTrader: the next N opens of the agent's file refused)
//   falha historico_da_posicao [vezes N] (MetaTrader: only the selection by position fails)
//   falha grafico [vezes N] | estraga ARQUIVO "LINHA|LINHA" (damage appended to an agent's file;
//        followed by "so ea" or "so cbot", for that agent only: each agent's file in its own terms;
//        ␀ (U+2400) stands for a NUL byte)
//   queda ARQUIVO N  (a power cut: the agent's file keeps its first N lines, and NULs take the
//        place of the rest of its bytes; Expert Advisor only)
//   serie N ID ATIVO preco P intervalo S   (N positions from identifier ID, each opened and
//        closed S seconds apart, S seconds between them: buys and sells by turns, volumes of 0.01
//        to 0.05, entries P + (k % 50) tens of ticks, exits ((k % 7) - 3) tens of ticks away)
//   renumera ID TICKET      (MetaTrader: the server gives an open position another ticket, as
//        brokers that charge swap by re-opening do; its identifier stays)
//   muda_fuso [servidor MIN] [local MIN]   (daylight saving; the cBot's server is UTC, so it
//        sees only the computer's zone change)
//   ajusta_relogio SEGUNDOS (the computer's clock set forward or back; the server's is not)
//   entrega_desordenada sim|nao (the history is handed over last deal first)
//   renomeia ATIVO NOVO | retira ATIVO   (the broker renames or removes a symbol: open positions
//        go on under the new name; the script keeps calling it by its first name)
//   muda_cultura NOME       (the cBot's culture changes while it runs)
//   coleta_de_lixo N        (the cBot's runtime collects its garbage, every generation, N times;
//        MetaTrader: nothing)
//   verifica   then expectations for the current account:
//     operacoes N | ausente ID | conta CHAVE VALOR | recebendo sim|nao | conectado sim|nao
//     stops N (records in stops.csv) | relogios N (Expert Advisor: lines of relogios.csv)
//     aviso sim | diario TEXTO (a journal line holds it)
//     idade ARQUIVO N (the agent's file was last written N seconds ago, on the computer's clock)
//     diagnostico TEXTO (a line of the cBot's diagnostico.txt is it)
//     any expectation followed by "so ea" or "so cbot" holds for that agent only
//     posicao ID campo valor ...  (campos: status, sl_inicial, sl_ultimo, tp, mudancas,
//       afastamentos, volume, preco_ent, preco_sai, lucro, comissao, swap, magic, comentario,
//       tipo, ativo, abertura, fechamento, saldo_abertura, abertas; "-" means absent)
//     local ID campo valor ...  (the same, as the program opens the agent's folder: the times
//       on the computer's clock, each moved by the distance the agent kept for it)
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vuro::agentes {

struct Ativo {
  std::string nome;
  int digitos = 5;
  double tick = 0.00001;
  double valor_tick = 1;  // money per tick per lot
  double lote = 100000;
};

struct Conta {
  std::int64_t login = 0;
  std::string corretora, servidor, titular, moeda = "USD";
  double saldo = 0;
  bool real = false;
  std::vector<Ativo> ativos;
  std::map<std::string, std::string> parametros;
  const Ativo& ativo(const std::string& nome) const;
};

struct Passo {
  std::string verbo;
  std::int64_t conta = 0;
  std::vector<std::string> palavras;          // the words after the verb
  std::map<std::string, std::string> opcoes;  // "chave valor" pairs after the positional words
  int linha = 0;
  std::string texto(const std::string& chave, const std::string& padrao = "") const;
  double numero(const std::string& chave, double padrao = 0) const;
  bool tem(const std::string& chave) const { return opcoes.count(chave) > 0; }
};

struct Expectativa {
  std::int64_t conta = 0;
  std::vector<std::string> palavras;
  int linha = 0;
};

struct Verificacao {
  int numero = 0;
  std::vector<Expectativa> expectativas;
};

struct Roteiro {
  std::string nome;
  std::vector<Conta> contas;
  std::int64_t fuso_servidor_min = 0, fuso_local_min = 0;
  std::string cultura;
  std::vector<std::string> modos = {"hedging", "netting"};
  bool so_metatrader = false;
  std::string relogio = "2026-03-02 12:00:00";  // computer UTC at the start
  // The server's offset from each UTC second on (the first from the start): times on the
  // server's clock are turned to UTC by the offset of their stretch.
  std::vector<std::pair<std::int64_t, std::int64_t>> fusos_do_servidor;
  std::int64_t servidor_em_utc(std::int64_t segundos_do_servidor) const;
  std::vector<Passo> passos;
  std::vector<Verificacao> verificacoes;
  const Conta& conta(std::int64_t login) const;
};

Roteiro ler_roteiro(const std::filesystem::path& arquivo);

// Seconds since 1970 of "YYYY-MM-DD HH:MM:SS" (UTC), and back in the agents' time format.
std::int64_t segundos_de(const std::string& texto);
std::string hora_dos_agentes(std::int64_t segundos);

// 32-bit FNV-1a over the UTF-16 units of a robot's label, low 31 bits, 0 as 1: the number a
// cTrader robot's positions carry, which the MetaTrader stand-in gives the same robot.
std::int64_t magic_do_rotulo(const std::string& rotulo);

// The account's model while a script plays: positions with what they cost so far, and the
// balance both platforms report.
struct PosicaoModelo {
  std::int64_t id = 0;
  std::string ativo;
  bool compra = true;
  double volume_inicial = 0, volume = 0, preco = 0, sl = 0, tp = 0;
  double comissao_abertura = 0, taxa_abertura = 0;
  std::int64_t abertura_utc = 0;
  std::string robo, comentario, canal = "Manual";
};

// What one closing does to a position: the gross profit computed from prices unless given.
struct Fechamento {
  double volume = 0, preco = 0, lucro = 0, comissao = 0, taxa = 0, swap = 0;
  bool total = false;
};

struct ContaModelo {
  double saldo = 0;
  std::vector<PosicaoModelo> posicoes;
  PosicaoModelo* posicao(std::int64_t id);
};

Fechamento fechamento_de(const Conta& conta, const PosicaoModelo& p, const Passo& passo,
                         double volume_padrao);
double lucro_bruto(const Ativo& ativo, bool compra, double entrada, double saida, double volume);
double arredondar(double valor, int casas);

// The script as the cTrader stand-in plays it (tests/agentes/ctrader/Simulador.cs).
std::string linha_do_tempo_ctrader(const Roteiro& roteiro);

// The cBot's folder for an account: contas/<broker word>-<login>.
std::string pasta_da_conta_ctrader(const Conta& conta);

// The computer's zone for the cBot's platform, a whole-hour offset from UTC (an Etc zone).
std::string zona_do_computador(std::int64_t minutos);

}  // namespace vuro::agentes
