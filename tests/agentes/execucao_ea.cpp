/*
 * Replays a Roteiro's steps against the CadrixMonitor Expert Advisor, one simulated terminal per
 * account login, and returns what each account showed at every checkpoint. Jogo keeps two views of
 * each account: a ContaModelo with unrounded balance and positions, and the TerminalSimulado the
 * advisor reads, with its history, positions and symbols. Each trading step changes both, then
 * ao_negociar delivers the matching transactions and a trade event to the running advisor. "passa"
 * advances every terminal's clock together and fires timers. "verifica" snapshots files, status
 * and the program's reading of each folder into the Resultado.
 */
#include <cmath>
#include <memory>
#include <stdexcept>

#include "CadrixMonitor_ea.hpp"
#include "execucao.hpp"
#include "pasta_temporaria.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataformas_teste.hpp"
#include "texto.hpp"

namespace vuro::agentes {

namespace fs = std::filesystem;
using mql5::CadrixMonitor;
using mql5::Entrada;
using mql5::NegocioSimulado;
using mql5::PosicaoSimulada;
using mql5::TerminalSimulado;
using mql5::TipoNegocio;

namespace {

std::optional<std::string> ler(const fs::path& p) {
  return ler_arquivo_inteiro(p);
}

// One account's terminal and, while it runs, its advisor; conta points into the Roteiro's
// accounts, so the Roteiro must outlive this.
struct Terminal {
  std::unique_ptr<TerminalSimulado> t;
  std::unique_ptr<CadrixMonitor> ea;
  ContaModelo modelo;
  const Conta* conta = nullptr;
  bool exibida = true;                       // false once another account took its terminal
  std::map<std::string, std::string> nomes;  // symbols the broker renamed: first name -> now
  // Maps a symbol's first name to its current one after renames; a name never renamed comes back
  // unchanged.
  std::string nome(const std::string& ativo) const {
    auto it = nomes.find(ativo);
    return it == nomes.end() ? ativo : it->second;
  }
};

// An Expert Advisor without the handler gets no transactions, as in MetaTrader.
template <class Ea>
void transacao(Ea& ea, const mql5::MqlTradeTransaction& tr) {
  // Request and result are passed default-constructed; the requires check drops the call at
  // compile time when the advisor has no handler.
  mql5::MqlTradeRequest pedido;
  mql5::MqlTradeResult resultado;
  if constexpr (requires { ea.OnTradeTransaction(tr, pedido, resultado); }) {
    ea.OnTradeTransaction(tr, pedido, resultado);
  }
}

class Jogo {
 public:
  // Any mode other than "netting" plays as hedging; a login repeated in the script would reuse and
  // overwrite the same Terminal.
  Jogo(const Roteiro& r, std::string modo, const fs::path& pasta)
      : r_(r), netting_(modo == "netting") {
    for (const auto& c : r.contas) {
      Terminal& term = terminais_[c.login];
      term.conta = &c;
      term.t = std::make_unique<TerminalSimulado>(pasta / ("terminal-" + std::to_string(c.login)));
      TerminalSimulado& t = *term.t;
      t.login = c.login;
      t.empresa = c.corretora;
      t.servidor = c.servidor;
      t.titular = c.titular;
      t.moeda = c.moeda;
      t.real = c.real;
      // Model and terminal start from the same balance; later steps round only the terminal's
      // copy, so rounding never accumulates in the model.
      t.saldo = term.modelo.saldo = c.saldo;
      // Script offsets are minutes, the terminal's are seconds.
      t.fuso_servidor_s = r.fuso_servidor_min * 60;
      t.fuso_local_s = r.fuso_local_min * 60;
      t.utc = segundos_de(r.relogio);
      // The first quote is stamped at the starting server time, so it starts fresh.
      t.ultima_cotacao = t.hora_servidor();
      for (const auto& a : c.ativos) t.simbolos[a.nome] = {a.digitos, a.tick, a.valor_tick};
    }
  }

  Resultado jogar() {
    // Steps run strictly in script order; results are moved out, so a second call would return an
    // empty Resultado.
    for (const auto& passo : r_.passos) executar(passo);
    return std::move(resultado_);
  }

 private:
  const Roteiro& r_;
  bool netting_;
  std::map<std::int64_t, Terminal> terminais_;
  Resultado resultado_;
  // Set at the start of every step so ao_negociar can tell which deals that step appended.
  std::size_t negocios_antes_ = 0;  // the history's size when the step began

  // Builds a fresh advisor, so none of the previous one's state survives. Parameters are parsed as
  // numbers and truncated, e.g. "30.9" gives 30; names other than the three below are ignored.
  void iniciar(Terminal& term) {
    term.ea = std::make_unique<CadrixMonitor>(*term.t);
    for (const auto& [nome, valor] : term.conta->parametros) {
      int n = static_cast<int>(std::stod(valor));
      if (nome == "anos") term.ea->AnosDeHistorico = n;
      if (nome == "segundos") term.ea->SegundosEntreGravacoes = n;
      if (nome == "aviso") term.ea->MostrarPainelNoGrafico = n != 0;
    }
    // OnInit runs only after all inputs are set, as the advisor would see them on attach.
    term.ea->OnInit();
  }

  // The terminal's events for a step: a transaction per deal it added (or one for a position
  // changed without a deal), then the trade event.
  void ao_negociar(Terminal& term) {
    // With no advisor running, the step's deals stay in history but no events are delivered for
    // them.
    if (!term.ea) return;
    TerminalSimulado& t = *term.t;
    // Steps that change a position without a deal (stop, target, renumbering) produce one position
    // transaction.
    if (negocios_antes_ == t.historico.size()) {
      mql5::MqlTradeTransaction tr;
      tr.type = mql5::TRADE_TRANSACTION_POSITION;
      transacao(*term.ea, tr);
    }
    // One DEAL_ADD per deal the step appended, in history order.
    for (std::size_t i = negocios_antes_; i < t.historico.size(); ++i) {
      const NegocioSimulado& n = t.historico[i];
      mql5::MqlTradeTransaction tr;
      tr.type = mql5::TRADE_TRANSACTION_DEAL_ADD;
      tr.deal = n.ticket;
      tr.position = static_cast<mql5::ulong>(n.posicao);
      tr.symbol = n.simbolo;
      tr.volume = n.volume;
      tr.price = n.preco;
      tr.deal_type = n.tipo == TipoNegocio::compra  ? mql5::DEAL_TYPE_BUY
                     : n.tipo == TipoNegocio::venda ? mql5::DEAL_TYPE_SELL
                                                    : mql5::DEAL_TYPE_BALANCE;
      transacao(*term.ea, tr);
    }
    // The trade event comes only after every transaction of the step.
    term.ea->OnTrade();
  }

  // Returns a reference into the history, valid only until the next push_back, so callers fill the
  // remaining fields right away.
  NegocioSimulado& negocio(Terminal& term, const PosicaoModelo& p, bool compra, Entrada entrada,
                           double volume, double preco) {
    TerminalSimulado& t = *term.t;
    NegocioSimulado n;
    n.ticket = t.proximo_ticket++;
    n.posicao = p.id;
    n.tempo = t.hora_servidor();
    n.tipo = compra ? TipoNegocio::compra : TipoNegocio::venda;
    n.entrada = entrada;
    // Hand-opened positions carry magic 0; a robot's label is turned into its number.
    n.magic = p.robo.empty() ? 0 : magic_do_rotulo(p.robo);
    // In MetaTrader a robot is known by its number; its comment is what the cBot writes.
    n.comentario = p.robo.empty()         ? p.comentario
                   : p.comentario.empty() ? p.robo
                                          : p.robo + " | " + p.comentario;
    // Deals carry the symbol's current name, not the one the script uses.
    n.simbolo = term.nome(p.ativo);
    n.volume = volume;
    n.preco = preco;
    t.historico.push_back(n);
    return t.historico.back();
  }

  PosicaoSimulada* aberta(Terminal& term, std::int64_t id) {
    for (auto& p : term.t->posicoes) {
      if (p.identificador == id) return &p;
    }
    return nullptr;
  }

  // The closing deal is on the opposite side and carries no comment.
  void fechar(Terminal& term, PosicaoModelo& p, const Fechamento& f, Entrada entrada) {
    NegocioSimulado& n = negocio(term, p, !p.compra, entrada, f.volume, f.preco);
    n.lucro = f.lucro;
    n.comissao = f.comissao;
    n.taxa = f.taxa;
    n.swap = f.swap;
    n.comentario = "";
    // Profit, commission, fee and swap all go into the unrounded model balance; the terminal gets
    // it rounded to cents.
    term.modelo.saldo += f.lucro + f.comissao + f.taxa + f.swap;
    term.t->saldo = arredondar(term.modelo.saldo, 2);
    p.volume -= f.volume;
    PosicaoSimulada* s = aberta(term, p.id);
    // A total close removes the position from both views; a partial one only shrinks the
    // terminal's volume to the model's remainder.
    if (f.total) {
      std::erase_if(term.t->posicoes,
                    [&](const PosicaoSimulada& x) { return x.identificador == p.id; });
      std::erase_if(term.modelo.posicoes, [&](const PosicaoModelo& x) { return x.id == p.id; });
    } else {
      s->volume = p.volume;
    }
  }

  void executar(const Passo& passo) {
    // Steps marked for another agent via "so" are skipped; without the mark a step applies here.
    if (passo.texto("so", "ea") != "ea") return;
    // at() makes a step naming an unknown login throw instead of creating an account.
    Terminal& term = terminais_.at(passo.conta);
    TerminalSimulado& t = *term.t;
    const std::string& v = passo.verbo;
    // Taken before the step touches the history, which is what ao_negociar compares against.
    negocios_antes_ = t.historico.size();
    auto id_de = [&](std::size_t i) {
      // Ids are parsed as numbers and truncated, so "12" and "12.0" name the same position.
      return static_cast<std::int64_t>(std::stod(passo.palavras[i]));
    };
    if (v == "liga") {
      iniciar(term);
    } else if (v == "desliga") {
      // After removal no events reach the account until a later "liga".
      term.ea->OnDeinit(mql5::REASON_REMOVE);
      term.ea.reset();
    } else if (v == "religa") {
      // Inputs edited, symbol or timeframe changed: the same program, its globals kept.
      term.ea->OnDeinit(mql5::REASON_PARAMETERS);
      // Same object, so the advisor's member state survives, unlike "reinicia".
      term.ea->OnInit();
    } else if (v == "reinicia") {
      // Close then a brand-new advisor: its previous state is lost.
      term.ea->OnDeinit(mql5::REASON_CLOSE);
      iniciar(term);
    } else if (v == "troca") {
      // Another account logged into this terminal: the program stays on its chart with its
      // globals, and by the time it hears of it the terminal already shows the new account.
      Terminal& nova = terminais_.at(id_de(0));
      // The switched terminal object, with its folder and advisor, moves to the new account's
      // entry; the old entry keeps the other terminal and no advisor. Any advisor the new entry
      // had is dropped.
      term.t->trocar_conta(*nova.t);
      std::swap(term.t, nova.t);
      nova.ea = std::move(term.ea);
      nova.exibida = true;
      term.exibida = false;
      if (nova.ea) {
        // Deinit and init come after the switch, so both already see the new account.
        nova.ea->OnDeinit(mql5::REASON_ACCOUNT);
        nova.ea->OnInit();
      }
    } else if (v == "abre") {
      // Words: id, symbol, side (anything but "compra" is a sell), volume, price; stops, robot,
      // comment, commission and fee are optional options.
      PosicaoModelo p;
      p.id = id_de(0);
      p.ativo = passo.palavras[1];
      p.compra = passo.palavras[2] == "compra";
      p.volume_inicial = p.volume = std::stod(passo.palavras[3]);
      p.preco = std::stod(passo.palavras[4]);
      p.sl = passo.numero("sl");
      p.tp = passo.numero("tp");
      p.robo = passo.texto("robo");
      p.comentario = passo.texto("comentario");
      p.comissao_abertura = passo.numero("comissao");
      p.taxa_abertura = passo.numero("taxa");
      // Checked before any change, so a refused netting open leaves model and terminal untouched.
      for (const auto& o : t.posicoes) {
        if (netting_ && o.simbolo == term.nome(p.ativo)) {
          throw std::runtime_error("netting: já há posição em " + p.ativo);
        }
      }
      NegocioSimulado& n = negocio(term, p, p.compra, Entrada::in, p.volume, p.preco);
      n.comissao = p.comissao_abertura;
      n.taxa = p.taxa_abertura;
      // Opening commission and fee hit the balance at once, before any close.
      term.modelo.saldo += p.comissao_abertura + p.taxa_abertura;
      t.saldo = arredondar(term.modelo.saldo, 2);
      term.modelo.posicoes.push_back(p);
      PosicaoSimulada s;
      // The position's ticket starts equal to its id; "renumera" and "inverte" can later change
      // it.
      s.ticket = static_cast<std::uint64_t>(p.id);
      s.identificador = p.id;
      s.tempo = t.hora_servidor();
      s.compra = p.compra;
      s.volume = p.volume;
      s.preco = p.preco;
      s.sl = p.sl;
      s.tp = p.tp;
      s.simbolo = n.simbolo;
      s.comentario = n.comentario;
      s.magic = n.magic;
      t.posicoes.push_back(s);
      ao_negociar(term);
    } else if (v == "stop" || v == "alvo") {
      // No deal is made, so ao_negociar sends a position transaction; model and terminal stops
      // stay in step.
      PosicaoModelo* p = term.modelo.posicao(id_de(0));
      double valor = std::stod(passo.palavras[1]);
      (v == "stop" ? p->sl : p->tp) = valor;
      (v == "stop" ? aberta(term, p->id)->sl : aberta(term, p->id)->tp) = valor;
      ao_negociar(term);
    } else if (v == "fecha") {
      PosicaoModelo* p = term.modelo.posicao(id_de(0));
      // Closes the whole remaining volume, with amounts computed by fechamento_de from the step's
      // options.
      fechar(term, *p, fechamento_de(*term.conta, *p, passo, p->volume), Entrada::out);
      ao_negociar(term);
    } else if (v == "fecha_por") {
      if (netting_) throw std::runtime_error("fechar por oposta só existe em contas hedging");
      for (std::size_t i = 0; i < 2; ++i) {
        // Each position is looked up afresh, since closing the first erases it and can shift the
        // model's vector.
        PosicaoModelo* p = term.modelo.posicao(id_de(i));
        fechar(term, *p, fechamento_de(*term.conta, *p, passo, p->volume), Entrada::out_by);
      }
      // One trade event after both close-by deals.
      ao_negociar(term);
    } else if (v == "aumenta") {
      if (!netting_) throw std::runtime_error("aumentar uma posição só existe em contas netting");
      // Another entry on the symbol: one more deal in the same position, at an averaged price.
      PosicaoModelo* p = term.modelo.posicao(id_de(0));
      double volume = passo.numero("volume");
      double preco = passo.numero("preco");
      NegocioSimulado& n = negocio(term, *p, p->compra, Entrada::in, volume, preco);
      n.comissao = passo.numero("comissao");
      term.modelo.saldo += n.comissao;
      t.saldo = arredondar(term.modelo.saldo, 2);
      // Volume-weighted average: 1.0 at 1.10 plus 0.5 at 1.13 gives (1.10 + 0.565) / 1.5 = 1.11.
      p->preco = (p->preco * p->volume + preco * volume) / (p->volume + volume);
      p->volume += volume;
      p->volume_inicial += volume;
      PosicaoSimulada* s = aberta(term, p->id);
      s->volume = p->volume;
      s->preco = p->preco;
      ao_negociar(term);
    } else if (v == "inverte") {
      if (!netting_) throw std::runtime_error("inversão só existe em contas netting");
      PosicaoModelo* p = term.modelo.posicao(id_de(0));
      double volume = passo.numero("volume");
      double preco = passo.numero("preco");
      // The old volume is kept before the position flips, for the profit and the remainder.
      double fechado = p->volume;
      // One deal closes the position and opens the other side with the rest.
      NegocioSimulado& n = negocio(term, *p, !p->compra, Entrada::inout, volume, preco);
      // Profit is on the closed volume only, from the old average price to the deal's price.
      n.lucro = lucro_bruto(term.conta->ativo(p->ativo), p->compra, p->preco, preco, fechado);
      n.comissao = passo.numero("comissao");
      term.modelo.saldo += n.lucro + n.comissao;
      t.saldo = arredondar(term.modelo.saldo, 2);
      p->compra = !p->compra;
      // E.g. a 1.0 buy reversed by a 1.5 sell deal leaves a 0.5 sell at the deal price.
      p->volume = p->volume_inicial = volume - fechado;
      p->preco = preco;
      PosicaoSimulada* s = aberta(term, p->id);
      // The position keeps its identifier but takes the ticket given by "nova".
      s->ticket = static_cast<std::uint64_t>(passo.numero("nova"));
      s->compra = p->compra;
      s->volume = p->volume;
      s->preco = preco;
      s->tempo = t.hora_servidor();
      ao_negociar(term);
    } else if (v == "deposito") {
      double valor = std::stod(passo.palavras[0]);
      term.modelo.saldo += valor;
      t.saldo = arredondar(term.modelo.saldo, 2);
      // A balance deal with no position; it counts as a new deal, so the advisor gets a DEAL_ADD
      // of balance type.
      NegocioSimulado n;
      n.ticket = t.proximo_ticket++;
      n.tempo = t.hora_servidor();
      n.tipo = TipoNegocio::saldo;
      n.lucro = valor;
      t.historico.push_back(n);
      ao_negociar(term);
    } else if (v == "mercado" || v == "atraso_cotacao") {
      if (v == "mercado") {
        t.mercado_aberto = passo.palavras[0] == "aberto";
      } else {
        t.atraso_cotacao = static_cast<std::int64_t>(std::stod(passo.palavras[0]));
      }
      // The last quote moves only while the market is open, lagging server time by the delay:
      // server 1000 with delay 30 gives 970. While closed it stays frozen.
      if (t.mercado_aberto) t.ultima_cotacao = t.hora_servidor() - t.atraso_cotacao;
    } else if (v == "renumera") {
      // Only the ticket changes; the identifier the model uses stays.
      aberta(term, id_de(0))->ticket = static_cast<std::uint64_t>(id_de(1));
      ao_negociar(term);
    } else if (v == "muda_fuso" || v == "ajusta_relogio") {
      // One server, one computer: every account's terminal sees the change.
      for (auto& [login, outro] : terminais_) {
        TerminalSimulado& o = *outro.t;
        // Offsets are given in minutes and rounded to whole seconds.
        if (passo.tem("servidor")) o.fuso_servidor_s = std::lround(passo.numero("servidor") * 60);
        if (passo.tem("local")) o.fuso_local_s = std::lround(passo.numero("local") * 60);
        // The computer clock's drift grows by the first word, truncated, on each terminal.
        if (v == "ajusta_relogio") o.desvio_do_computador += id_de(0);
      }
    } else if (v == "entrega_desordenada") {
      t.entrega_desordenada = passo.palavras[0] == "sim";
    } else if (v == "renomeia") {
      // The first word is the original name: after A→B, "renomeia A C" renames B to C and records
      // A→C. Deals already in history keep their old name.
      const std::string antes = term.nome(passo.palavras[0]), depois = passo.palavras[1];
      auto simbolo = t.simbolos.extract(antes);
      if (simbolo.empty()) throw std::runtime_error("renomeia: ativo desconhecido " + antes);
      simbolo.key() = depois;
      t.simbolos.insert(std::move(simbolo));
      for (auto& p : t.posicoes) {
        if (p.simbolo == antes) p.simbolo = depois;
      }
      term.nomes[passo.palavras[0]] = depois;
    } else if (v == "retira") {
      // Uses the current name; an unknown symbol leaves the set unchanged.
      t.simbolos.erase(term.nome(passo.palavras[0]));
    } else if (v == "relogio_lento") {
      t.relogio_anda_na_leitura = passo.palavras[0] == "sim";
    } else if (v == "passa") {
      // E.g. total 10 with timer 3 advances 3, 3, 3 then 1; with no timer option the clock moves
      // in one jump, giving at most one timer per terminal.
      std::int64_t total = static_cast<std::int64_t>(std::stod(passo.palavras[0]));
      std::int64_t passo_timer = static_cast<std::int64_t>(passo.numero("timer", 0));
      if (passo_timer <= 0) passo_timer = std::max<std::int64_t>(total, 1);
      // Every account's terminal lives on the same computer clock. The terminal sends a timer
      // event once the program's own interval has gone by (one, however long the step).
      for (std::int64_t feito = 0; feito < total; feito += passo_timer) {
        for (auto& [login, outro] : terminais_) {
          TerminalSimulado& o = *outro.t;
          o.passar(std::min(passo_timer, total - feito));
          // A timer fires only for a running advisor with an interval set, once that interval has
          // gone by since the last one.
          if (outro.ea && o.timer_segundos > 0 && o.utc - o.ultimo_timer >= o.timer_segundos) {
            o.ultimo_timer = o.utc;
            outro.ea->OnTimer();
          }
        }
      }
    } else if (v == "falha") {
      // The count defaults to 1; a write failure is per file name and lasts until "conserta".
      int vezes = static_cast<int>(passo.numero("vezes", 1));
      if (passo.palavras[0] == "historico") t.falhas_de_historico += vezes;
      if (passo.palavras[0] == "historico_da_posicao") t.falhas_da_posicao += vezes;
      if (passo.palavras[0] == "gravacao") t.discos_cheios[passo.palavras[1]] = 1 << 30;
      if (passo.palavras[0] == "abertura") t.aberturas_negadas[passo.palavras[1]] += vezes;
    } else if (v == "conserta") {
      t.discos_cheios.erase(passo.palavras[0]);
    } else if (v == "estraga") {
      // Lines of damage appended to one of the agent's files ('|' separates them).
      std::string texto = substituir_todos(passo.palavras[1], "|", "\n") + "\n";
      texto = substituir_todos(texto, "\u2400", std::string(1, '\0'));
      fs::path arquivo = t.pasta_arquivos() / "CadrixMonitor" / passo.palavras[0];
      std::string antes = ler(arquivo).value_or("");
      teste::escrever_arquivo(arquivo, antes + texto);
    } else if (v == "queda") {
      fs::path arquivo = t.pasta_arquivos() / "CadrixMonitor" / passo.palavras[0];
      std::string texto = ler(arquivo).value_or("");
      std::size_t fica = 0;
      // Keeps the first n lines: "a\nb\nc\n" with n = 2 keeps 4 bytes.
      for (int n = std::stoi(passo.palavras[1]); n > 0 && fica < texto.size(); --n) {
        const std::size_t fim = texto.find('\n', fica);
        fica = fim == std::string::npos ? texto.size() : fim + 1;
      }
      // The rest is overwritten with NUL bytes, so the file keeps its length.
      std::fill(texto.begin() + static_cast<std::ptrdiff_t>(fica), texto.end(), '\0');
      teste::escrever_arquivo(arquivo, texto);
    } else if (v == "verifica") {
      verificar(std::stoi(passo.palavras[0]));
    }
  }

  void verificar(int numero) {
    // Every account is captured, including those whose terminal another account took.
    for (auto& [login, term] : terminais_) {
      TerminalSimulado& t = *term.t;
      Saida s;
      fs::path pasta = t.pasta_arquivos() / "CadrixMonitor";
      // The files' times on the computer's fake clock, seen from the real one the status reads.
      std::uint64_t agora = agora_em_tempo_de_arquivo();
      for (const auto& [caminho, quando] : t.escrito_em) {
        std::error_code erro;
        if (!fs::exists(caminho, erro)) continue;
        // Age is measured on the terminal's own computer clock, then applied to the real file
        // times the status reads.
        std::int64_t idade = t.relogio_do_computador() - quando;
        teste::definir_escrita(caminho,
                               agora - static_cast<std::uint64_t>(idade) * UNIDADES_POR_SEGUNDO);
        // Only files directly in the advisor's folder are reported in idades.
        if (caminho.parent_path() == pasta) s.idades[caminho.filename().string()] = idade;
      }
      s.posicoes = ler(pasta / "posicoes.csv");
      s.conta = ler(pasta / "conta.csv");
      s.stops = ler(pasta / "stops.csv");
      s.relogios = ler(pasta / "relogios.csv");
      s.status = montar_status_mt5(t.pasta_dados(), {});
      s.diario = t.diario;
      auto aviso = t.objetos_texto.find("CadrixMonitorAviso");
      // The notice text comes from the chart's text object; with none it stays empty.
      if (aviso != t.objetos_texto.end()) s.aviso = aviso->second;
      s.escritas_no_lugar = t.escritas_no_lugar;
      s.exibida = term.exibida;
      // The program reads the data folder, not only the advisor's subfolder.
      abrir_como_o_programa(s, t.pasta_dados());
      resultado_[numero][login] = std::move(s);
    }
  }
};

}  // namespace

Resultado executar_expert_advisor(const Roteiro& roteiro, const std::string& modo,
                                  const fs::path& pasta) {
  Jogo jogo(roteiro, modo, pasta);
  return jogo.jogar();
}

}  // namespace vuro::agentes
