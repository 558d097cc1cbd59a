// The statistics of a list, from its reading (`leitura.hpp`): steps over its items in open
// order, each filling its own fields of `Metricas`. `TOTAIS` goes first, alone: the counts and
// averages that later figures divide by. The passes of `PASSADAS` are independent of each other
// and run at the same time on a long list; the steps of `DEPOIS` then join what several passes
// found. Every step names the keys of `metricas_comparaveis` that read its fields: the
// comparable set (`Medidas::comparaveis`) is the steps that name one, the full record every
// step, so both come from this one list, and a key that no step names does not compile.
#include "metricas/metricas.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "datas.hpp"
#include "formatacao.hpp"
#include "metricas/comparaveis.hpp"
#include "ordenacao.hpp"

namespace vuro {

namespace {

// What every step is given.
// What the capital's walk reads of a cut that the day table's pass finds as it files each
// item under its close day: each day's first and last close instants, by the day's group in
// `Metricas::dias`, and how many items carry their balance.
struct FechamentosDosDias {
  std::unordered_map<const ResumoGrupo*, std::pair<std::int64_t, std::int64_t>> dias;
  std::size_t com_saldo = 0;
};

struct Entrada {
  std::span<const Item> itens;                // in open order
  std::span<const std::string_view> ativos;   // by `Item::ativo`
  std::span<const std::int64_t> robos;        // by `Item::robo`
  std::span<const double> volume;             // each item's, when a step that runs reads it
  std::optional<std::int32_t> desvio_unico;   // `OperacoesLidas::desvio_unico`
  FechamentosDosDias* fechamentos = nullptr;  // for the capital's walk, when it is taken
  double saldo = 0;                           // after the latest item; 0 or less: unknown
  // `saldo`, or 0 when the balance worked back from it comes to 0 or below after some item or
  // before the first: then no balance worked back from it is one.
  double saldo_de_volta = 0;
  Medidas medidas = Medidas::todas;
  bool com_detalhe = false;  // the day rows of `dias_detalhe`
  bool seguir_o_capital = false;
  const FechadasNosDias* fechadas_nos_dias = nullptr;
  const Paralelo* paralelo = nullptr;
};

using Medir = void(Metricas&, const Entrada&);

struct Passo {
  Medir* medir;
  // The keys of `metricas_comparaveis` that read what it fills, apart by spaces. A step that
  // names none is measured for the full record alone; one that names some, for both sets (and
  // it may then leave out what those keys do not read).
  std::string_view comparaveis;
  bool le_volumes = false;  // reads `Entrada::volume`
};

// The steps, defined below.
Medir totais, dias_e_curva, tabelas_da_hora_e_da_semana, tabela_dos_meses, tabelas_de_ativo_e_stop,
    grupos_de_robo, volumes, duracoes, volume_minimo, riscos, custos, saldos_do_recorte, ruina,
    razoes_finais;

// n, resultado, ganhos, perdas, zeradas, ganho_medio, perda_media, maior_ganho, maior_perda,
// fator_lucro, expectativa, payoff, payoff_empate, and saldo_inicio worked back: for every set
// (the robots' rows read them from the comparable one too).
constexpr Passo TOTAIS = {totais, "acerto ganho_medio payoff perda_media"};

constexpr Passo PASSADAS[] = {
    // dias, curva, queda, queda_pct, queda_pico; for the full record also dias_detalhe (with
    // `DetalheDosDias::com`), ops_por_dia_mediana, dias_normais, resultado_dias_normais,
    // dias_cheios, resultado_dias_cheios, pior_dia, pior_dia_resultado, perda_media_dia.
    {dias_e_curva, "queda"},
    // por_hora, por_sessao, desvios_da_sessao, por_dia_semana.
    {tabelas_da_hora_e_da_semana, ""},
    // por_mes.
    {tabela_dos_meses, ""},
    // sem_stop, stop_afastado; for the full record also por_ativo.
    {tabelas_de_ativo_e_stop, "sem_stop_pct"},
    // operadores, por_robo, outros_robos, n_outros_robos, maior_seq_ganhos, maior_seq_perdas,
    // vingancas, resultado_vingancas, mao_crescente, operador_destaque.
    {grupos_de_robo, ""},
    // volume_medio, volumes_distintos.
    {volumes, "", true},
    // duracao_media_ganho, duracao_media_perda.
    {duracoes, ""},
    // fracao_volume_minimo, risco_medio_volume_minimo.
    {volume_minimo, "", true},
    // risco_n, risco_medio, risco_maximo, risco_var, risco_pct, r_medio, r_desvio, qualidade.
    {riscos, "risco_pct risco_var"},
    // custos, pedagio.
    {custos, "pedagio"},
};

constexpr Passo DEPOIS[] = {
    // saldo_inicio, aportes, movido_ate_a_queda where the trades carry their balances.
    {saldos_do_recorte, ""},
    // risco_ruina.
    {ruina, ""},
    // retorno_queda, dependencia.
    {razoes_finais, ""},
};

// Whether the words of `nomes` (apart by spaces) include `chave`.
constexpr bool nomeia(std::string_view nomes, std::string_view chave) {
  while (!nomes.empty()) {
    const std::size_t fim = std::min(nomes.find(' '), nomes.size());
    if (nomes.substr(0, fim) == chave) return true;
    nomes.remove_prefix(std::min(fim + 1, nomes.size()));
  }
  return false;
}

// Each key is named by some step, and every name a step gives is a key.
constexpr bool passos_cobrem_as_comparaveis() {
  std::array<Passo, 1 + std::size(PASSADAS) + std::size(DEPOIS)> passos{TOTAIS};
  std::copy(std::begin(PASSADAS), std::end(PASSADAS), passos.begin() + 1);
  std::copy(std::begin(DEPOIS), std::end(DEPOIS), passos.begin() + 1 + std::size(PASSADAS));
  std::size_t nomes = 0, achados = 0;
  for (const Passo& p : passos)
    if (!p.comparaveis.empty())
      nomes +=
          static_cast<std::size_t>(std::count(p.comparaveis.begin(), p.comparaveis.end(), ' ')) + 1;
  for (const std::string_view chave : CHAVES_COMPARAVEIS) {
    const auto por = std::count_if(passos.begin(), passos.end(),
                                   [&](const Passo& p) { return nomeia(p.comparaveis, chave); });
    if (por == 0) return false;
    achados += static_cast<std::size_t>(por);
  }
  return achados == nomes;
}
static_assert(passos_cobrem_as_comparaveis(),
              "each key of metricas_comparaveis is named by the step that fills what it reads");

constexpr double INFINITO = std::numeric_limits<double>::infinity();
constexpr double EPSILON = 1e-9;

// The later risk is FATOR_RISCO_SUBIU times the earlier or more: the one rule behind
// `risco_subiu` and the robots' walk.
constexpr bool subiu(double anterior, double posterior) {
  return posterior >= FATOR_RISCO_SUBIU * anterior - EPSILON;
}

const std::int64_t MINUTO_ZERO = minutos_desde_1970(DataHora{});

// Close only; all zero when unreadable.
std::int64_t minuto_so_do_fechamento(const Item& it) {
  return it.fechamento_lido ? it.min_fechamento : MINUTO_ZERO;
}

void somar(ResumoGrupo& g, double r) {
  ++g.n;
  g.resultado += r;
  if (r > 0) ++g.ganhos;
}

// At least two digits, zero-padded.
void escrever_dois(std::string& s, std::uint32_t v) {
  char buf[16];
  auto fim = std::to_chars(buf, buf + sizeof buf, v).ptr;
  if (fim - buf < 2) s.push_back('0');
  s.append(buf, fim);
}

std::string texto_da_hora(const DataHora& d) {
  std::string s;
  escrever_dois(s, d.hora);
  s.push_back(':');
  escrever_dois(s, d.minuto);
  return s;
}

OperacaoDia linha_do_dia(const Item& it) {
  const Operacao& op = *it.op;
  OperacaoDia l;
  const DataHora abertura = it.abertura();
  l.hora = texto_da_hora(abertura);
  l.dia = texto_do_dia(abertura);
  l.symbol = op.symbol;
  l.lado = !op.type.empty() && op.type.front() == 'b' ? "compra" : "venda";
  l.volume = op.volume;
  l.resultado = it.r;
  l.preco_ent = op.preco_ent;
  l.preco_sai = op.preco_sai;
  if (op.tem_dados_stop) l.sl = op.sl_ultimo ? op.sl_ultimo : op.sl_inicial;
  l.tp = op.tp;
  // A duration measured from an unreadable text would run from year 0: leave it out.
  if (it.abertura_lida() && it.fechamento_lido) {
    const std::int64_t d = it.min_fechamento - it.min_abertura;
    l.duracao_min = d > 0 ? static_cast<std::uint64_t>(d) : 0;
  }
  l.magic = op.magic;
  return l;
}

bool stop_rompido(const Operacao& op, double r) {
  if (!(r < 0) || !op.sl_inicial || op.preco_ent == *op.sl_inicial) return false;
  return std::abs(op.preco_sai - op.preco_ent) >
         FATOR_STOP_ROMPIDO * std::abs(op.preco_ent - *op.sl_inicial);
}

void contar_stop(Metricas& m, const Operacao& op, double r) {
  if (!op.tem_dados_stop) return;
  if (!m.sem_stop) {
    m.sem_stop = 0;
    m.stop_afastado = 0;
  }
  if (!op.sl_inicial) ++*m.sem_stop;
  if (op.status_stop == StatusStop::Afastado) {
    ++*m.stop_afastado;
  } else if (op.status_stop == StatusStop::Desconhecido && stop_rompido(op, r)) {
    ++*m.stop_afastado;
    ++m.stop_afastado_pela_perda;
  }
}

void totais(Metricas& m, const Entrada& e) {
  const std::span<const Item> itens = e.itens;
  double soma_ganhos = 0, soma_perdas = 0;
  m.n = itens.size();
  for (const Item& it : itens) {
    const double r = it.r;
    m.resultado += r;
    if (r > 0) {
      ++m.ganhos;
      soma_ganhos += r;
      m.maior_ganho = std::max(m.maior_ganho, r);
    } else if (r < 0) {
      ++m.perdas;
      soma_perdas += r;
      m.maior_perda = std::min(m.maior_perda, r);
    }
  }
  m.zeradas = m.n - m.ganhos - m.perdas;
  m.ganho_medio = m.ganhos ? soma_ganhos / static_cast<double>(m.ganhos) : 0;
  m.perda_media = m.perdas ? soma_perdas / static_cast<double>(m.perdas) : 0;
  m.fator_lucro = soma_perdas == 0 ? INFINITO : soma_ganhos / std::abs(soma_perdas);
  m.expectativa = m.resultado / static_cast<double>(m.n);
  m.payoff = m.perda_media == 0 ? 0 : m.ganho_medio / std::abs(m.perda_media);
  const double p = static_cast<double>(m.ganhos) / static_cast<double>(m.n);
  m.payoff_empate = p > 0 ? (1 - p) / p : INFINITO;
  // Worked back; where the trades carry their balances, `saldos_do_recorte` says instead.
  m.saldo_inicio = e.saldo_de_volta > 0 ? e.saldo_de_volta - m.resultado : 0;
}

bool mesmo_dia(const DataHora& a, const DataHora& b) {
  return a.ano == b.ano && a.mes == b.mes && a.dia == b.dia;
}

// The group tables, each summing its keys' operations in list order. They are filled by
// separate passes so that a long list's tables are built at the same time.
void tabela_dos_dias(Metricas& m, const Entrada& e, bool com_detalhe) {
  ResumoGrupo* dia = nullptr;
  DiaResumo* detalhe = nullptr;
  DataHora chave_dia;
  // In open order the close day goes back and forth between neighbouring days (positions
  // held past midnight): the last few days' groups are kept, so that only a day not met
  // lately makes its text and looks it up.
  struct DiaVisto {
    DataHora chave;
    ResumoGrupo* dia = nullptr;
    DiaResumo* detalhe = nullptr;
    std::pair<std::int64_t, std::int64_t>* fechou = nullptr;
  };
  std::array<DiaVisto, 4> vistos{};
  // The capital's walk, when it is taken, asks each day's first and last close.
  FechamentosDosDias* const capital = e.fechamentos;
  std::pair<std::int64_t, std::int64_t>* fechou = nullptr;
  std::size_t proximo_visto = 0;
  // The current day's groups by symbol number and by hour (all, and those without a moment in
  // UTC), found in its maps once per day.
  std::vector<ResumoGrupo*> do_ativo(com_detalhe ? e.ativos.size() : 0, nullptr);
  std::vector<std::uint32_t> ativos_do_dia;
  std::array<ResumoGrupo*, 24> da_hora{}, sem_utc{};
  for (const Item& it : e.itens) {
    const double r = it.r;
    // The list is in open order, so neighbours mostly share a day: skip the lookups then.
    const DataHora fechamento = it.fechamento();
    if (!dia || !mesmo_dia(chave_dia, fechamento)) {
      const auto visto = std::find_if(vistos.begin(), vistos.end(), [&](const DiaVisto& v) {
        return v.dia && mesmo_dia(v.chave, fechamento);
      });
      if (visto != vistos.end()) {
        dia = visto->dia;
        detalhe = visto->detalhe;
        fechou = visto->fechou;
      } else {
        std::string texto = texto_do_dia(fechamento);
        dia = &m.dias[texto];
        if (com_detalhe) detalhe = &m.dias_detalhe[std::move(texto)];
        if (capital)
          fechou = &capital->dias
                        .try_emplace(dia, std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min())
                        .first->second;
        vistos[proximo_visto] = {fechamento, dia, detalhe, fechou};
        proximo_visto = (proximo_visto + 1) % vistos.size();
      }
      if (com_detalhe) {
        for (const std::uint32_t a : ativos_do_dia) do_ativo[a] = nullptr;
        ativos_do_dia.clear();
        da_hora.fill(nullptr);
        sem_utc.fill(nullptr);
      }
      chave_dia = fechamento;
    }
    somar(*dia, r);
    if (capital) {
      // The instant as the walk orders closes: the close minute and its seconds.
      const std::int64_t c = it.min_fechamento * 60 + fechamento.segundo;
      fechou->first = std::min(fechou->first, c);
      fechou->second = std::max(fechou->second, c);
      capital->com_saldo += it.tem_saldo_de_abertura;
    }
    if (detalhe) {
      ++detalhe->n;
      detalhe->resultado += r;
      if (r > 0)
        ++detalhe->ganhos;
      else if (r < 0)
        ++detalhe->perdas;
      ResumoGrupo*& ativo = do_ativo[it.ativo];
      if (!ativo) {
        ativo = &detalhe->por_ativo[std::string(e.ativos[it.ativo])];
        ativos_do_dia.push_back(it.ativo);
      }
      somar(*ativo, r);
      const std::uint32_t hora = it.abertura().hora;
      if (hora < da_hora.size()) {
        if (!da_hora[hora]) da_hora[hora] = &detalhe->por_hora[hora];
        somar(*da_hora[hora], r);
      } else {
        somar(detalhe->por_hora[hora], r);
      }
      if (it.sessao != SESSAO_PELA_HORA) {
        somar(detalhe->por_sessao.sessoes[it.sessao], r);
        const std::int32_t relogio = *it.op->abertura_menos_utc;
        std::optional<RelogioDaSessao>& da_sessao = detalhe->relogio_da_sessao[it.sessao];
        if (!da_sessao)
          da_sessao = RelogioDaSessao{relogio, relogio};
        else
          da_sessao->fim = relogio;
      } else if (hora < sem_utc.size()) {
        if (!sem_utc[hora]) sem_utc[hora] = &detalhe->por_sessao.pela_hora[hora];
        somar(*sem_utc[hora], r);
      } else {
        somar(detalhe->por_sessao.pela_hora[hora], r);
      }
      if (detalhe->operacoes.size() < MAX_LINHAS_POR_DIA)
        detalhe->operacoes.push_back(linha_do_dia(it));
    }
  }
}

// The day of the open minute already read; a damaged hour or minute, out of its range, makes
// the day read again.
std::int64_t dia_de_abertura(const Item& it, const DataHora& abertura) {
  if (abertura.hora >= 24 || abertura.minuto >= 60) return dias_desde_1970(abertura);
  const std::int64_t q = it.min_abertura / 1440;
  return it.min_abertura % 1440 < 0 ? q - 1 : q;
}

// Small keys are summed in arrays and turned into maps at the end.
void tabelas_da_hora_e_da_semana(Metricas& m, const Entrada& e) {
  std::array<ResumoGrupo, 24> por_hora{}, sem_utc{};
  for (const Item& it : e.itens) {
    const double r = it.r;
    const DataHora abertura = it.abertura();
    if (abertura.hora < por_hora.size())
      somar(por_hora[abertura.hora], r);
    else
      somar(m.por_hora[abertura.hora], r);
    if (it.sessao != SESSAO_PELA_HORA) {
      somar(m.por_sessao.sessoes[it.sessao], r);
      // The records are read only where the list's clock changed.
      if (!e.desvio_unico) {
        const std::int32_t desvio = *it.op->abertura_menos_utc;
        std::optional<DesviosDoUtc>& desvios = m.desvios_da_sessao[it.sessao];
        desvios = desvios ? DesviosDoUtc{std::min(desvios->menor, desvio),
                                         std::max(desvios->maior, desvio)}
                          : DesviosDoUtc{desvio, desvio};
      }
    } else if (abertura.hora < sem_utc.size()) {
      somar(sem_utc[abertura.hora], r);
    } else {
      somar(m.por_sessao.pela_hora[abertura.hora], r);
    }
    somar(m.por_dia_semana[dia_da_semana(dia_de_abertura(it, abertura))], r);
  }
  for (std::uint32_t h = 0; h < por_hora.size(); ++h) {
    if (por_hora[h].n) m.por_hora.emplace(h, por_hora[h]);
    if (sem_utc[h].n) m.por_sessao.pela_hora.emplace(h, sem_utc[h]);
  }
  if (e.desvio_unico)
    for (std::size_t s = 0; s < m.desvios_da_sessao.size(); ++s)
      if (m.por_sessao.sessoes[s].n)
        m.desvios_da_sessao[s] = DesviosDoUtc{*e.desvio_unico, *e.desvio_unico};
}

void tabela_dos_meses(Metricas& m, const Entrada& e) {
  ResumoGrupo* mes = nullptr;
  DataHora chave_mes;
  for (const Item& it : e.itens) {
    const DataHora abertura = it.abertura();
    if (!mes || chave_mes.ano != abertura.ano || chave_mes.mes != abertura.mes) {
      // The day text of the 1st of that month without its "-01": an unchecked day number
      // of any width cannot leak into the month.
      std::string texto = texto_do_dia(DataHora{abertura.ano, abertura.mes, 1});
      texto.resize(texto.size() - 3);
      mes = &m.por_mes[std::move(texto)];
      chave_mes = abertura;
    }
    somar(*mes, it.r);
  }
}

void tabelas_de_ativo_e_stop(Metricas& m, const Entrada& e) {
  if (e.medidas == Medidas::comparaveis) {
    for (const Item& it : e.itens) contar_stop(m, *it.op, it.r);
    return;
  }
  std::vector<ResumoGrupo> por_ativo(e.ativos.size());
  for (const Item& it : e.itens) {
    somar(por_ativo[it.ativo], it.r);
    contar_stop(m, *it.op, it.r);
  }
  for (std::size_t i = 0; i < e.ativos.size(); ++i)
    if (por_ativo[i].n) m.por_ativo.emplace(std::string(e.ativos[i]), por_ativo[i]);
}

void curva_e_queda(Metricas& m) {
  double c = 0, pico = 0;
  m.curva.reserve(m.dias.size());
  for (const auto& [texto, g] : m.dias) {
    c += g.resultado;
    m.curva.push_back({texto, c});
    pico = std::max(pico, c);
    const double d = pico - c;
    if (d > m.queda) {
      m.queda = d;
      m.queda_pico = pico;
      m.queda_pct = std::abs(pico) > EPSILON ? d * 100 / std::abs(pico) : 0;
    }
  }
}

void duracoes(Metricas& m, const Entrada& e) {
  double soma_ganho = 0, soma_perda = 0;
  for (const Item& it : e.itens) {
    const double d = it.abertura_lida() && it.fechamento_lido
                         ? static_cast<double>(it.min_fechamento - it.min_abertura)
                         : 0;
    if (it.r > 0) soma_ganho += d;
    if (it.r < 0) soma_perda += d;
  }
  m.duracao_media_ganho = m.ganhos ? soma_ganho / static_cast<double>(m.ganhos) : 0;
  m.duracao_media_perda = m.perdas ? soma_perda / static_cast<double>(m.perdas) : 0;
}

// Distinct volumes counted as ascending order would meet them: -0 is +0 and each NaN stands
// alone. Neighbours mostly share a volume, so the set is asked only when it changes.
void volumes(Metricas& m, const Entrada& e) {
  const std::span<const double> volume = e.volume;
  std::unordered_set<std::uint64_t> vistos;
  // An account trades a few sizes: a value met lately is found here without asking the set.
  // A NaN's bits mark an empty place (NaNs are counted apart, never kept).
  std::array<std::uint64_t, 64> recentes;
  recentes.fill(std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN()));
  std::uint64_t nans = 0;
  double soma = 0, anterior = 0;
  bool tem_anterior = false;
  for (const double v : volume) {
    soma += v;
    if (std::isnan(v)) {
      ++nans;
      continue;
    }
    if (tem_anterior && v == anterior) continue;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v);
    std::uint64_t& recente = recentes[(bits * 0x9e3779b97f4a7c15ULL) >> 58];
    if (recente != bits) {
      vistos.insert(bits);
      recente = bits;
    }
    anterior = v;
    tem_anterior = true;
  }
  m.volume_medio = soma / static_cast<double>(volume.size());
  m.volumes_distintos = vistos.size() + nans;
}

// The items' positions group after group (`grupo[i]` of item i; `limite`, the groups' bounds),
// each group in the order of `ordenar_ops_por_fechamento`: close, then open, then position. The
// items come in (open, position) order, so a stable sort by close minute alone gives it.
std::vector<std::uint32_t> ordem_dos_grupos(std::span<const Item> itens,
                                            const std::vector<std::uint32_t>& grupo,
                                            const std::vector<std::size_t>& limite,
                                            const Paralelo* paralelo) {
  std::vector<std::int64_t> fechamentos(itens.size());
  repartir_em_pedacos(itens.size(), ITENS_POR_PEDACO, paralelo,
                      [&](std::size_t, std::size_t de, std::size_t ate) {
                        for (std::size_t i = de; i < ate; ++i)
                          fechamentos[i] = itens[i].min_fechamento;
                      });
  const std::vector<std::uint32_t> por_fechamento = ordem_estavel(fechamentos, paralelo);
  fechamentos = {};
  // Each piece of that order counts its groups' items, then puts them after the earlier
  // pieces' ones of the same group. A piece's counts lie a cache line or more away from the
  // next piece's, which another core writes. With more groups than items per piece (a robot
  // per operation) the counts would outweigh the items: one piece then.
  const std::size_t n = itens.size(), grupos = limite.size() - 1, passo = (grupos + 7) / 8 * 8 + 8;
  const std::size_t por_pedaco = passo <= ITENS_POR_PEDACO ? ITENS_POR_PEDACO : n;
  const std::size_t pedacos = pedacos_de(n, por_pedaco);
  std::vector<std::size_t> lugar(pedacos * passo);
  repartir_em_pedacos(n, por_pedaco, paralelo, [&](std::size_t p, std::size_t de, std::size_t ate) {
    std::size_t* quantos = lugar.data() + p * passo;
    for (std::size_t k = de; k < ate; ++k) ++quantos[grupo[por_fechamento[k]]];
  });
  for (std::size_t g = 0; g < grupos; ++g) {
    std::size_t antes = limite[g];
    for (std::size_t p = 0; p < pedacos; ++p) antes += std::exchange(lugar[p * passo + g], antes);
  }
  std::vector<std::uint32_t> ordem(n);
  repartir_em_pedacos(n, por_pedaco, paralelo, [&](std::size_t p, std::size_t de, std::size_t ate) {
    std::size_t* cursor = lugar.data() + p * passo;
    for (std::size_t k = de; k < ate; ++k) {
      const std::uint32_t i = por_fechamento[k];
      ordem[cursor[grupo[i]]++] = i;
    }
  });
  return ordem;
}

// `grupo[i]`, the index of item i's robot in `magics`, becomes its place among the robots the
// items hold, in ascending magic; those robots' magic numbers are answered. A part of a reading
// keeps the whole list's robots: a robot's own part, one of a million, costs its own items.
std::vector<std::int64_t> numerar_robos(std::vector<std::uint32_t>& grupo,
                                        std::span<const std::int64_t> magics,
                                        const Paralelo* paralelo) {
  std::vector<std::uint32_t> presentes;  // ascending index
  const bool poucos = magics.size() <= grupo.size();
  if (poucos) {
    std::vector<std::uint8_t> tem(magics.size());
    for (const std::uint32_t r : grupo) tem[r] = 1;
    for (std::uint32_t r = 0; r < tem.size(); ++r)
      if (tem[r]) presentes.push_back(r);
  } else {
    presentes = grupo;
    std::sort(presentes.begin(), presentes.end());
    presentes.erase(std::unique(presentes.begin(), presentes.end()), presentes.end());
  }
  std::vector<std::uint32_t> por_magic(presentes.size());
  std::iota(por_magic.begin(), por_magic.end(), 0u);
  std::sort(por_magic.begin(), por_magic.end(), [&](std::uint32_t a, std::uint32_t b) {
    return magics[presentes[a]] < magics[presentes[b]];
  });
  std::vector<std::int64_t> magic(presentes.size());
  std::vector<std::uint32_t> posto(poucos ? magics.size() : presentes.size());
  for (std::uint32_t g = 0; g < por_magic.size(); ++g) {
    magic[g] = magics[presentes[por_magic[g]]];
    posto[poucos ? presentes[por_magic[g]] : por_magic[g]] = g;
  }
  repartir_em_pedacos(
      grupo.size(), ITENS_POR_PEDACO, paralelo, [&](std::size_t, std::size_t de, std::size_t ate) {
        for (std::size_t i = de; i < ate; ++i)
          grupo[i] = poucos ? posto[grupo[i]]
                            : posto[static_cast<std::size_t>(
                                  std::lower_bound(presentes.begin(), presentes.end(), grupo[i]) -
                                  presentes.begin())];
      });
  return magic;
}

// `por_robo`: the trader and the robots that weigh most, the others summed in ascending magic.
void guardar_por_robo(Metricas& m, std::span<const std::int64_t> magic,
                      std::span<const ResumoGrupo> soma) {
  std::vector<std::uint32_t> robos;
  std::vector<double> peso;
  for (std::uint32_t g = 0; g < magic.size(); ++g) {
    if (magic[g] == 0) {
      m.por_robo.emplace(0, soma[g]);
      continue;
    }
    robos.push_back(g);
    peso.push_back(soma[g].resultado);
  }
  const std::vector<std::uint32_t> ficam = maiores_em_modulo(peso, MAX_ROBOS_POR_ROBO);
  auto fica = ficam.begin();
  for (std::size_t k = 0; k < robos.size(); ++k) {
    const ResumoGrupo& g = soma[robos[k]];
    if (fica != ficam.end() && *fica == k) {
      m.por_robo.emplace(magic[robos[k]], g);
      ++fica;
      continue;
    }
    m.outros_robos.n += g.n;
    m.outros_robos.resultado += g.resultado;
    m.outros_robos.ganhos += g.ganhos;
    ++m.n_outros_robos;
  }
}

void grupos_de_robo(Metricas& m, const Entrada& e) {
  const std::span<const Item> itens = e.itens;
  const Paralelo* paralelo = e.paralelo;
  // Each item's robot, then its group: the robots in ascending magic order.
  std::vector<std::uint32_t> grupo(itens.size());
  repartir_em_pedacos(itens.size(), ITENS_POR_PEDACO, paralelo,
                      [&](std::size_t, std::size_t de, std::size_t ate) {
                        for (std::size_t i = de; i < ate; ++i) grupo[i] = itens[i].robo;
                      });
  const std::vector<std::int64_t> magic = numerar_robos(grupo, e.robos, paralelo);
  const std::size_t grupos = magic.size();
  m.operadores = grupos;
  std::vector<ResumoGrupo> soma(grupos);
  for (std::size_t i = 0; i < itens.size(); ++i) somar(soma[grupo[i]], itens[i].r);
  guardar_por_robo(m, magic, soma);
  soma = {};
  std::vector<std::size_t> limite(grupos + 1);
  for (const std::uint32_t g : grupo) ++limite[g + 1];
  for (std::size_t g = 1; g < limite.size(); ++g) limite[g] += limite[g - 1];
  const std::vector<std::uint32_t> ordem = ordem_dos_grupos(itens, grupo, limite, paralelo);
  grupo = {};

  // Each robot's walk stands alone: runs of neighbouring robots of about a piece's items are
  // walked at the same time, and their figures joined in ascending magic order (the results
  // of revenge trades added in that order, so the sum is the one a single walk makes). A run,
  // not a robot, keeps its figures: a robot per operation makes a million robots.
  std::vector<std::size_t> primeiro_da_leva{0};
  for (std::size_t g = 0; g < grupos; ++g)
    if (limite[g + 1] - limite[primeiro_da_leva.back()] >= ITENS_POR_PEDACO || g + 1 == grupos)
      primeiro_da_leva.push_back(g + 1);
  struct Caminhada {
    std::uint64_t seq_ganhos = 0, seq_perdas = 0, mao_crescente = 0;
    std::vector<double> vingancas;             // results, in walk order
    std::optional<OperadorDestaque> destaque;  // the run's first robot with the most events
  };
  std::vector<Caminhada> caminhadas(primeiro_da_leva.size() - 1);
  repartir(paralelo, caminhadas.size(), [&](std::size_t leva) {
    Caminhada& c = caminhadas[leva];
    for (std::size_t i = primeiro_da_leva[leva]; i < primeiro_da_leva[leva + 1]; ++i) {
      std::uint64_t seq_ganhos = 0, seq_perdas = 0, perdas_seguidas = 0, eventos = 0;
      // Wins and losses come in no order a branch could guess: the counts are kept with
      // arithmetic (a result of zero leaves both streaks as they are).
      for (std::size_t k = limite[i]; k < limite[i + 1]; ++k) {
        const Item& q = itens[ordem[k]];
        const bool ganho = q.r > 0, perda = q.r < 0;
        seq_ganhos = (seq_ganhos + ganho) * !perda;
        seq_perdas = (seq_perdas + perda) * !ganho;
        c.seq_ganhos = std::max(c.seq_ganhos, seq_ganhos);
        c.seq_perdas = std::max(c.seq_perdas, seq_perdas);
        if (k == limite[i]) continue;

        const Item& p = itens[ordem[k - 1]];
        const std::int64_t intervalo = q.min_abertura - minuto_so_do_fechamento(p);
        const bool perda_antes = p.r < 0;
        const bool risco_maior = p.tem_risco & q.tem_risco & subiu(p.risco, q.risco);
        const bool depois = intervalo >= 0;
        if (depois & (intervalo <= JANELA_VINGANCA_MIN) & perda_antes & risco_maior) {
          c.vingancas.push_back(q.r);
          ++eventos;
        }
        perdas_seguidas = (perdas_seguidas + 1) * perda_antes;
        if ((perdas_seguidas >= PERDAS_MAO_CRESCENTE) & depois & risco_maior) {
          ++c.mao_crescente;
          ++eventos;
        }
      }
      if (eventos > (c.destaque ? c.destaque->eventos : 0))
        c.destaque = OperadorDestaque{magic[i], eventos};
    }
  });

  for (const Caminhada& c : caminhadas) {
    m.maior_seq_ganhos = std::max(m.maior_seq_ganhos, c.seq_ganhos);
    m.maior_seq_perdas = std::max(m.maior_seq_perdas, c.seq_perdas);
    m.vingancas += c.vingancas.size();
    for (const double r : c.vingancas) m.resultado_vingancas += r;
    m.mao_crescente += c.mao_crescente;
    // Of robots with as many events, the lower magic: an earlier run's.
    if (c.destaque &&
        c.destaque->eventos > (m.operador_destaque ? m.operador_destaque->eventos : 0))
      m.operador_destaque = c.destaque;
  }
}

void dias_normais_e_cheios(Metricas& m) {
  std::vector<std::uint64_t> contagens;
  contagens.reserve(m.dias.size());
  for (const auto& [texto, g] : m.dias) contagens.push_back(g.n);
  std::sort(contagens.begin(), contagens.end());
  m.ops_por_dia_mediana = contagens[contagens.size() / 2];

  double soma_negativos = 0;
  std::uint64_t negativos = 0;
  for (const auto& [texto, g] : m.dias) {
    if (g.n > m.ops_por_dia_mediana) {
      ++m.dias_cheios;
      m.resultado_dias_cheios += g.resultado;
    } else {
      ++m.dias_normais;
      m.resultado_dias_normais += g.resultado;
    }
    // A day whose operations cancel out reads 0,00 whatever their sum left: no losing day.
    if (!le_como_negativo(g.resultado)) continue;
    if (g.resultado < m.pior_dia_resultado) {
      m.pior_dia_resultado = g.resultado;
      m.pior_dia = texto;
    }
    soma_negativos += g.resultado;
    ++negativos;
  }
  m.perda_media_dia = negativos ? soma_negativos / static_cast<double>(negativos) : 0;
}

void dias_e_curva(Metricas& m, const Entrada& e) {
  tabela_dos_dias(m, e, e.com_detalhe);
  curva_e_queda(m);
  if (e.medidas == Medidas::todas) dias_normais_e_cheios(m);
}

void volume_minimo(Metricas& m, const Entrada& e) {
  const std::span<const double> volume = e.volume;
  std::vector<double> menor(e.ativos.size());
  std::vector<bool> visto(e.ativos.size());
  for (std::size_t i = 0; i < e.itens.size(); ++i) {
    const Item& it = e.itens[i];
    if (!visto[it.ativo] || volume[i] < menor[it.ativo]) menor[it.ativo] = volume[i];
    visto[it.ativo] = true;
  }
  std::uint64_t com_risco = 0, no_minimo = 0;
  double soma_risco = 0;
  for (std::size_t i = 0; i < e.itens.size(); ++i) {
    const Item& it = e.itens[i];
    if (!it.tem_risco) continue;
    ++com_risco;
    if (volume[i] <= menor[it.ativo] * TOLERANCIA_VOLUME) {
      ++no_minimo;
      soma_risco += it.risco;
    }
  }
  if (com_risco == 0) return;
  m.fracao_volume_minimo = static_cast<double>(no_minimo) / static_cast<double>(com_risco);
  m.risco_medio_volume_minimo = no_minimo ? soma_risco / static_cast<double>(no_minimo) : 0;
}

// Mean and population standard deviation of the risk and of the result in risks (R) over the
// items with a risk: two passes for both, each sum taken in list order.
void riscos(Metricas& m, const Entrada& e) {
  const std::span<const Item> itens = e.itens;
  double soma_risco = 0, soma_r = 0;
  for (const Item& it : itens) {
    if (!it.tem_risco) continue;
    ++m.risco_n;
    m.risco_maximo = std::max(m.risco_maximo, it.risco);
    soma_risco += it.risco;
    soma_r += it.r / it.risco;
  }
  if (m.risco_n == 0) return;
  const double n = static_cast<double>(m.risco_n);
  m.risco_medio = soma_risco / n;
  m.r_medio = soma_r / n;
  double q_risco = 0, q_r = 0;
  for (const Item& it : itens) {
    if (!it.tem_risco) continue;
    const double d_risco = it.risco - m.risco_medio, d_r = it.r / it.risco - m.r_medio;
    q_risco += d_risco * d_risco;
    q_r += d_r * d_r;
  }
  m.risco_var = m.risco_medio > 0 ? std::sqrt(q_risco / n) / m.risco_medio : 0;
  // Equal risks leave only the sums' rounding in the spread (1e-16 of the mean): that is no
  // spread, and a page must not write it as a share too small to show.
  if (m.risco_var < EPSILON) m.risco_var = 0;
  m.r_desvio = std::sqrt(q_r / n);
  if (m.r_desvio > EPSILON)
    m.qualidade = m.r_medio / m.r_desvio *
                  std::sqrt(static_cast<double>(std::min(m.risco_n, MAX_OPS_QUALIDADE)));

  // Each risk is a share of the balance its operation opened with, where the positions carry
  // it: money put in or taken out since then changes no past share. Else of the balance worked
  // back from the one given, walking from the latest operation: the balance right after each
  // one. A balance written as 0 or below is none, and so is a worked-back one when the walk
  // comes to 0 or below anywhere (money came in or went out along the way): a share of it is not
  // known, and neither is their mean.
  const double saldo = e.saldo_de_volta;
  double depois = 0, soma_pct = 0;
  bool desconhecido = false;
  for (auto it = itens.rbegin(); it != itens.rend(); ++it) {
    if (it->tem_risco) {
      const NumeroOpcional& aberto = it->op->saldo_abertura;
      const double b = aberto ? *aberto : saldo - depois;
      if (b > 0 && (aberto || saldo > 0))
        soma_pct += it->risco * 100 / b;
      else
        desconhecido = true;
    }
    depois += it->r;
  }
  m.risco_pct = desconhecido ? 0 : soma_pct / n;
}

void ruina(Metricas& m, const Entrada&) {
  const std::optional<double> medida = vantagem_da_ruina(m);
  if (!medida) return;
  const double vantagem = *medida;
  if (vantagem <= 0) {
    m.risco_ruina = 100;
    return;
  }
  const double x =
      100 * std::pow((1 - vantagem) / (1 + vantagem), RUINA_PCT_DO_SALDO / m.risco_pct);
  m.risco_ruina = std::clamp(x, 0.0, 100.0);
}

// Costs and the gross profit they are weighed against: a pass of its own.
void custos(Metricas& m, const Entrada& e) {
  double bruto = 0;
  for (const Item& it : e.itens) {
    m.custos += it.op->commission + it.op->swap;
    bruto += std::max(it.op->profit, 0.0);
  }
  m.pedagio = bruto > EPSILON ? std::abs(m.custos) * 100 / bruto : 0;
}

// An instant as the capital's walk orders opens and closes: the minute count and its seconds.
std::int64_t instante(std::int64_t minuto, const Momento& momento) {
  const std::optional<DataHora> d = momento.lido();
  return minuto * 60 + (d ? static_cast<std::int64_t>(d->segundo) : 0);
}

// `a / b` rounded down, for instants before 1970 too.
std::int64_t piso(std::int64_t a, std::int64_t b) {
  return a >= 0 ? a / b : -((b - 1 - a) / b);
}

// `std::lower_bound(v, x)` as a place, looked for from `perto` outwards: in open order a
// trade's close lies near the one before it.
inline std::size_t primeiro_nao_antes(const std::vector<std::int64_t>& v, std::int64_t x,
                                      std::size_t perto) {
  const std::size_t n = v.size();
  // Most often the place of the trade before.
  if ((perto == n || v[perto] >= x) && (perto == 0 || v[perto - 1] < x)) return perto;
  std::size_t de = 0, ate = n, passo = 1;
  if (perto < n && v[perto] < x) {
    // After `perto`: the first place not below x is at most `ate`.
    de = perto + 1;
    ate = de;
    while (ate < n && v[ate] < x) {
      de = ate + 1;
      ate += passo;
      passo *= 2;
    }
    ate = std::min(ate, n);
  } else {
    // At `perto` or before it: no place before `de` is.
    ate = std::min(perto, n);
    de = ate;
    while (de > 0 && v[de - 1] >= x) {
      ate = de - 1;
      de = de > passo ? de - passo : 0;
      passo *= 2;
    }
  }
  return static_cast<std::size_t>(std::lower_bound(v.begin() + static_cast<std::ptrdiff_t>(de),
                                                   v.begin() + static_cast<std::ptrdiff_t>(ate),
                                                   x) -
                                  v.begin());
}

// The items of a cut that carry their balance, in list order: a list of them only when some
// item carries none.
class ComSaldo {
 public:
  ComSaldo(std::span<const Item> itens, std::size_t quantos) {
    if (quantos == itens.size()) {
      n_ = quantos;
      return;
    }
    lista_.reserve(quantos);
    for (std::size_t i = 0; i < itens.size(); ++i)
      if (itens[i].tem_saldo_de_abertura) lista_.push_back(static_cast<std::uint32_t>(i));
    n_ = lista_.size();
    listados_ = true;
  }
  std::size_t size() const { return n_; }
  std::uint32_t operator[](std::size_t k) const {
    return listados_ ? lista_[k] : static_cast<std::uint32_t>(k);
  }

 private:
  std::vector<std::uint32_t> lista_;
  std::size_t n_ = 0;
  bool listados_ = false;
};

// The balance at a cut's first close (`inicio`) read from the latest opening before it, and the
// balance written at that opening.
struct LeituraDoInicio {
  std::int64_t inicio;
  double saldo_aberto;
  double saldo;
};

// A trade of the cut that opened before the cut's first close carries the balance of its
// opening, which the account's trades that closed after it and before the cut began still
// moved: those results are no money put in or taken out. Every such trade reads the balance at
// the cut's start, and the latest opening before it (the cut's or another trade's of the
// account) reads it best: money may have moved between two openings.
std::optional<LeituraDoInicio> leitura_do_inicio(const Entrada& e, const ComSaldo& com,
                                                 std::int64_t inicio) {
  if (!e.fechadas_nos_dias || !*e.fechadas_nos_dias) return std::nullopt;
  const std::span<const Item> itens = e.itens;
  struct Visto {
    std::int64_t instante;
    double valor;  // the result closed, or the balance opened with
    bool abertura;
  };
  std::vector<Visto> vistos;
  for (std::size_t k = 0; k < com.size(); ++k) {
    const std::uint32_t i = com[k];
    if (itens[i].min_abertura > piso(inicio, 60)) break;  // the list goes by the open minute
    const std::int64_t a = instante(itens[i].min_abertura, itens[i].momento_abertura);
    if (a < inicio) vistos.push_back({a, *itens[i].op->saldo_abertura, true});
  }
  if (vistos.empty()) return std::nullopt;
  const std::int64_t desde =
      std::min_element(vistos.begin(), vistos.end(), [](const Visto& x, const Visto& y) {
        return x.instante < y.instante;
      })->instante;
  const std::int64_t do_recorte =
      std::max_element(vistos.begin(), vistos.end(), [](const Visto& x, const Visto& y) {
        return x.instante < y.instante;
      })->instante;
  const std::vector<Visto> proprios = vistos;
  // The latest opening is no earlier than the cut's own latest, and what closed after it is all
  // that counts: the account's trades from a day before that one are enough (a close's day is
  // that of its own clock, its instant may stand a change of summer time away). Fewer days are
  // asked first, and more only while none of theirs opened after the first of them: a trade
  // held for weeks does not make every day read those weeks again.
  const std::int64_t ultimo_dia = piso(inicio, 86400) + 1;
  const std::int64_t bastam = piso(do_recorte, 86400) - 1;
  std::vector<Visto>::reverse_iterator ultima;
  for (std::int64_t dias = 2;; dias *= 2) {
    const std::int64_t primeiro_dia = std::max(bastam, ultimo_dia - 1 - dias);
    vistos = proprios;
    // The cut's own trades close from `inicio` on.
    for (const Operacao* op : (*e.fechadas_nos_dias)(primeiro_dia, ultimo_dia)) {
      const std::int64_t minuto = minutos_desde_1970(op->abertura.lido().value_or(DataHora{}));
      const std::int64_t a = instante(minuto, op->abertura);
      if (op->saldo_abertura && a >= desde && a < inicio)
        vistos.push_back({a, *op->saldo_abertura, true});
      const std::int64_t c = instante(minuto_do_fechamento(*op, minuto),
                                      op->fechamento.legivel() ? op->fechamento : op->abertura);
      if (c > desde && c < inicio) vistos.push_back({c, resultado_liquido(*op), false});
    }
    // The latest opening; a close in its second came first, and its balance holds it already.
    std::stable_sort(vistos.begin(), vistos.end(), [](const Visto& x, const Visto& y) {
      return x.instante != y.instante ? x.instante < y.instante : !x.abertura && y.abertura;
    });
    ultima =
        std::find_if(vistos.rbegin(), vistos.rend(), [](const Visto& v) { return v.abertura; });
    if (primeiro_dia == bastam || piso(ultima->instante, 86400) > primeiro_dia) break;
  }
  double saldo = ultima->valor;
  for (auto v = ultima.base(); v != vistos.end(); ++v)
    if (!v->abertura) saldo += v->valor;
  return LeituraDoInicio{inicio, ultima->valor, saldo};
}

// The money the cut works with, where its trades carry the balance each opened with: that
// balance less what the cut's trades closed before it, to the cent. A deposit or a withdrawal
// moves it, a result does not. The return is of the most the cut held at the end of a day
// (from when its first trade closed). The drawdown's share is of the balance the account held
// at its peak: what it held at the end of the peak's day, or more that came in before the
// fall's first close; a fall deeper than that had money put in on the way down, and is of that
// too. Of each day only the last balance seen before its first close and before its last close
// count (the day table's pass finds those closes): the trades' own records are read for those
// alone, and the results closed before those few openings are summed in one pass over the cut,
// which is never sorted by its closes.
void saldos_do_recorte(Metricas& m, const Entrada& e) {
  if (!e.fechamentos || e.fechamentos->com_saldo == 0) return;
  const std::span<const Item> itens = e.itens;
  const FechamentosDosDias& f = *e.fechamentos;
  const ComSaldo com(itens, f.com_saldo);

  constexpr std::uint32_t NENHUM = std::numeric_limits<std::uint32_t>::max();
  const auto abertura = [&](std::uint32_t i) {
    return instante(itens[i].min_abertura, itens[i].momento_abertura);
  };
  // The last item carrying its balance seen before the close at `c` (a close in the same second
  // first): the list goes by the opening's minute, and within c's minute up to the first that
  // did not open before c.
  const auto antes_de = [&](std::int64_t c) {
    const std::int64_t minuto = piso(c, 60);
    std::size_t de = 0, ate = com.size();
    while (de < ate) {
      const std::size_t meio = de + (ate - de) / 2;
      if (itens[com[meio]].min_abertura < minuto)
        de = meio + 1;
      else
        ate = meio;
    }
    while (de < com.size() && itens[com[de]].min_abertura == minuto && abertura(com[de]) < c) ++de;
    return de == 0 ? NENHUM : com[de - 1];
  };
  // Of each day of the curve, the last item seen before its first close and before its last.
  std::vector<std::uint32_t> no_inicio, no_fim;
  no_inicio.reserve(m.dias.size());
  no_fim.reserve(m.dias.size());
  std::int64_t primeiro_fechamento = std::numeric_limits<std::int64_t>::max();
  for (const auto& [dia, g] : m.dias) {
    const auto fechou = f.dias.find(&g);
    if (fechou == f.dias.end()) {
      no_inicio.push_back(NENHUM);
      no_fim.push_back(NENHUM);
      continue;
    }
    primeiro_fechamento = std::min(primeiro_fechamento, fechou->second.first);
    no_inicio.push_back(antes_de(fechou->second.first));
    no_fim.push_back(antes_de(fechou->second.second));
  }
  const std::uint32_t primeiro = com[0];
  const std::optional<LeituraDoInicio> lido_no_inicio =
      leitura_do_inicio(e, com, primeiro_fechamento);

  // What the cut closed up to each of those openings (a close in the same second first): its
  // results summed by the first opening at or after each close, then from the earliest on.
  std::vector<std::int64_t> aberturas;
  aberturas.reserve(2 * m.dias.size() + 1);
  aberturas.push_back(abertura(primeiro));
  for (const std::vector<std::uint32_t>* vistos : {&no_inicio, &no_fim})
    for (const std::uint32_t i : *vistos)
      if (i != NENHUM) aberturas.push_back(abertura(i));
  std::sort(aberturas.begin(), aberturas.end());
  aberturas.erase(std::unique(aberturas.begin(), aberturas.end()), aberturas.end());
  std::vector<std::vector<double>> do_pedaco(pedacos_de(itens.size()));
  repartir_em_pedacos(itens.size(), ITENS_POR_PEDACO, e.paralelo,
                      [&](std::size_t p, std::size_t de, std::size_t ate) {
                        std::vector<double>& soma = do_pedaco[p];
                        soma.assign(aberturas.size() + 1, 0.0);
                        std::size_t perto = 0;
                        for (std::size_t i = de; i < ate; ++i) {
                          // By the close's minute; its seconds are read only when an opening fell
                          // in it.
                          const std::int64_t minuto = itens[i].min_fechamento * 60;
                          perto = primeiro_nao_antes(aberturas, minuto, perto);
                          if (perto < aberturas.size() && aberturas[perto] < minuto + 60) {
                            const std::int64_t c =
                                instante(itens[i].min_fechamento, itens[i].momento_fechamento);
                            while (perto < aberturas.size() && aberturas[perto] < c) ++perto;
                          }
                          soma[perto] += itens[i].r;
                        }
                      });
  std::vector<double> fechado(aberturas.size(), 0.0);
  for (std::size_t k = 0; k < aberturas.size(); ++k) {
    for (const std::vector<double>& soma : do_pedaco) fechado[k] += soma[k];
    if (k > 0) fechado[k] += fechado[k - 1];
  }
  const auto fechado_ate = [&](std::uint32_t i) {
    return fechado[static_cast<std::size_t>(
        std::lower_bound(aberturas.begin(), aberturas.end(), abertura(i)) - aberturas.begin())];
  };

  // The money apart from the cut's results, to the cent; one seen before the first close (else
  // the first one seen) is where the cut began. A balance written as 0 or below is none.
  bool desconhecido = false;
  const auto capital = [&](std::uint32_t i) {
    const double aberto = *itens[i].op->saldo_abertura;
    desconhecido |= !(aberto > 0);
    if (lido_no_inicio && abertura(i) < lido_no_inicio->inicio) {
      desconhecido |= !(lido_no_inicio->saldo_aberto > 0);
      return std::round(lido_no_inicio->saldo * 100) / 100;
    }
    return std::round((aberto - fechado_ate(i)) * 100) / 100;
  };
  const double inicio =
      capital(no_inicio.empty() || no_inicio[0] == NENHUM ? primeiro : no_inicio[0]);
  const auto no_dia = [&](std::uint32_t i) { return i == NENHUM ? inicio : capital(i); };
  double maior = inicio, no_pico = inicio, desde_o_pico = inicio, pico = 0, queda = 0, movido = 0;
  bool logo_apos_o_pico = true;
  // The curve's walk (`curva_e_queda`) again, with the capital of each day.
  for (std::size_t dia = 0; dia < no_fim.size(); ++dia) {
    if (logo_apos_o_pico) no_pico = std::max(no_pico, no_dia(no_inicio[dia]));
    const double fim = no_dia(no_fim[dia]);
    maior = std::max(maior, fim);
    const double c = m.curva[dia].acumulado;
    logo_apos_o_pico = c >= pico;
    if (logo_apos_o_pico) {
      pico = c;
      no_pico = desde_o_pico = fim;
    } else {
      desde_o_pico = std::max(desde_o_pico, fim);
    }
    if (pico - c > queda) {
      queda = pico - c;
      movido = (queda <= pico + no_pico ? no_pico : std::max(no_pico, desde_o_pico)) - inicio;
    }
  }
  if (desconhecido || !(inicio > 0)) {
    m.saldo_inicio = 0;
    return;
  }
  m.saldo_inicio = inicio;
  m.aportes = maior - inicio;
  m.movido_ate_a_queda = movido;
}

void razoes_finais(Metricas& m, const Entrada&) {
  m.retorno_queda = m.queda > EPSILON ? m.resultado / m.queda : 0;
  m.dependencia = m.resultado > EPSILON ? m.maior_ganho * 100 / m.resultado : 0;
}

// `saldo` when the balance worked back from it through `itens` (from the latest to open)
// stays above 0 right after each of them and before the first; else 0.
double saldo_que_volta(std::span<const Item> itens, double saldo) {
  if (!(saldo > 0)) return 0;
  double depois = 0;
  for (auto it = itens.rbegin(); it != itens.rend(); ++it) {
    if (!(saldo - depois > 0)) return 0;
    depois += it->r;
  }
  return saldo - depois > 0 ? saldo : 0;
}

// The items of `lidas`; `paralelo` only for a list long enough to be worth it.
Entrada entrada(const OperacoesLidas& lidas, const Paralelo* paralelo) {
  Entrada e;
  e.itens = lidas.itens();
  e.ativos = lidas.ativos();
  e.robos = lidas.robos();
  e.paralelo = lidas.size() >= ITENS_PARA_OUTROS_NUCLEOS ? paralelo : nullptr;
  e.desvio_unico = lidas.desvio_unico();
  return e;
}

}  // namespace

std::optional<double> queda_sobre_o_saldo(const Metricas& m) {
  const double topo = m.saldo_inicio + m.movido_ate_a_queda + m.queda_pico;
  if (!(m.saldo_inicio > 0) || !(topo > 0) || !(m.queda > 0)) return std::nullopt;
  const double q = m.queda * 100 / topo;
  // A balance that never went below 0 cannot lose more than all of it: one worked back that
  // did is no balance.
  if (!std::isfinite(q) || q > 100) return std::nullopt;
  return q;
}

std::optional<double> ganho_para_recuperar(double queda_pct) {
  if (!(queda_pct >= 0) || !(queda_pct < 100)) return std::nullopt;
  return queda_pct * 100 / (100 - queda_pct);
}

std::optional<double> risco_em_dinheiro(const Operacao& op) {
  if (!op.sl_inicial || !op.valor_ponto || !(*op.valor_ponto > 0) || !(op.volume > 0))
    return std::nullopt;
  const double distancia = op.preco_ent - *op.sl_inicial;
  if (distancia == 0) return std::nullopt;
  return op.volume * (*op.valor_ponto * std::abs(distancia));
}

bool risco_subiu(const Operacao& anterior, const Operacao& posterior) {
  const std::optional<double> a = risco_em_dinheiro(anterior), p = risco_em_dinheiro(posterior);
  return a && p && subiu(*a, *p);
}

std::optional<double> resultado_em_r(const Operacao& op) {
  const auto risco = risco_em_dinheiro(op);
  if (!risco) return std::nullopt;
  return resultado_liquido(op) / *risco;
}

std::optional<double> vantagem_da_ruina(const Metricas& m) {
  if (m.n < MIN_OPS_RUINA || !(m.risco_pct > 0) || m.ganhos == 0 || m.perdas == 0)
    return std::nullopt;
  const double p = static_cast<double>(m.ganhos) / static_cast<double>(m.n);
  const double r = m.ganho_medio / std::max(std::abs(m.perda_media), EPSILON);
  return (p * r - (1 - p)) / std::max(r, EPSILON);
}

Metricas calcular_metricas(std::span<const Operacao* const> operacoes, double saldo,
                           OpcoesMetricas opcoes) {
  if (operacoes.empty()) {
    Metricas m;
    m.saldo_base = saldo;
    return m;
  }
  return calcular_metricas(ler_para_metricas(registros_emprestados(), operacoes, opcoes.paralelo),
                           saldo, opcoes);
}

Metricas calcular_metricas(const OperacoesLidas& lidas, double saldo, OpcoesMetricas opcoes) {
  Metricas m;
  m.saldo_base = saldo;
  if (lidas.empty()) return m;

  const bool todas = opcoes.medidas == Medidas::todas;
  auto mede = [&](const Passo& p) { return todas || !p.comparaveis.empty(); };
  std::array<const Passo*, std::size(PASSADAS)> passadas{};
  std::size_t quantas = 0;
  bool le_volumes = false;
  for (const Passo& p : PASSADAS) {
    if (!mede(p)) continue;
    passadas[quantas++] = &p;
    le_volumes |= p.le_volumes;
  }
  Entrada e = entrada(lidas, opcoes.paralelo);
  e.saldo = saldo;
  e.saldo_de_volta = saldo_que_volta(e.itens, saldo);
  e.medidas = opcoes.medidas;
  e.com_detalhe = todas && opcoes.detalhe == DetalheDosDias::com;
  e.seguir_o_capital = opcoes.seguir_o_capital;
  e.fechadas_nos_dias = &opcoes.fechadas_nos_dias;
  TOTAIS.medir(m, e);
  // The volumes, read from the records once for the passes that ask.
  std::vector<double> volume(le_volumes ? e.itens.size() : 0);
  repartir_em_pedacos(volume.size(), ITENS_POR_PEDACO, e.paralelo,
                      [&](std::size_t, std::size_t de, std::size_t ate) {
                        for (std::size_t i = de; i < ate; ++i) volume[i] = e.itens[i].op->volume;
                      });
  e.volume = volume;
  // The capital's walk, which the full record alone takes, is told each day's closes by the day
  // table's pass.
  FechamentosDosDias fechamentos;
  if (todas && e.seguir_o_capital) e.fechamentos = &fechamentos;
  repartir(e.paralelo, quantas, [&](std::size_t i) { passadas[i]->medir(m, e); });
  for (const Passo& p : DEPOIS)
    if (mede(p)) p.medir(m, e);
  return m;
}

Metricas metricas_do_calendario(std::span<const Operacao* const> operacoes,
                                const Paralelo* paralelo) {
  if (operacoes.empty()) return {};
  return metricas_do_calendario(ler_para_metricas(registros_emprestados(), operacoes, paralelo),
                                paralelo);
}

Metricas metricas_do_calendario(const OperacoesLidas& lidas, const Paralelo* paralelo) {
  Metricas m;
  if (lidas.empty()) return m;
  const Entrada e = entrada(lidas, paralelo);
  repartir(e.paralelo, 2, [&](std::size_t i) {
    if (i == 0)
      tabela_dos_dias(m, e, false);
    else
      tabela_dos_meses(m, e);
  });
  return m;
}

Metricas calcular_metricas(const Operacao* const* operacoes, std::size_t quantidade, double saldo) {
  return calcular_metricas(std::span<const Operacao* const>(operacoes, quantidade), saldo);
}

}  // namespace vuro
