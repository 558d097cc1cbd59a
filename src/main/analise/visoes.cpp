#include "main/analise/visoes.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "datas.hpp"
#include "formatacao.hpp"
#include "indice_dias.hpp"
#include "main/paralelo.hpp"
#include "modelo.hpp"
#include "ordenacao.hpp"
#include "painel/operacoes.hpp"
#include "painel/pagina_conta.hpp"
#include "painel/pagina_robo.hpp"
#include "painel/relatorio_documento.hpp"
#include "plataforma/memoria.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

constexpr std::string_view VAZIO_DIA_ROBO =
    "{0|A operação deste dia veio|As {0:n} operações deste dia vieram} de robô — não há hábito seu "
    "para observar aqui. As                      "
    "observações sobre cada robô estão no <b>modo robô</b>, o botão ao lado do                     "
    " "
    "título.";
constexpr std::string_view VAZIO_DIA_POUCAS =
    "As observações precisam de mais operações do que este dia teve ({0} {0|operação|operações}) "
    "para concluir"
    "                  alguma coisa sem chutar. O que dá para ver do dia está ao lado; o "
    "diagnóstico de"
    "                  comportamento está na aba <b>Geral</b>.";
constexpr std::string_view SEM_ROBOS = "Sem operações por robô identificadas nesta conta.";

// Balance at the start of a day = balance minus every later day's result.
double saldo_no_inicio_do_dia(const ContaPreparada& conta, double saldo, std::size_t dia) {
  return saldo <= 0 ? 0 : saldo - conta.resultados_posteriores()[dia];
}

// The observations tab of the day at `lugar` of the account's index; `saldo`, the account's.
std::string aba_do_dia(const ContaPreparada& conta, std::size_t lugar, bool so_manuais,
                       const Sujeito& sujeito, double saldo, const std::string& moeda,
                       const FusoConta& fuso) {
  const IndiceDeDias& indice = conta.indice();
  const std::string_view dia = indice.dias[lugar];
  const std::vector<const Operacao*> do_dia =
      operacoes_do_dia(conta.conta().operacoes, indice, lugar);
  std::vector<const Operacao*> observadas;
  for (const Operacao* op : do_dia) {
    if (!so_manuais || op->magic == 0) observadas.push_back(op);
  }
  if (observadas.empty())
    return aba_observacoes(dia, {}, preencher(VAZIO_DIA_ROBO, {do_dia.size()}));
  // A day's curve has one point, so no observation of it weighs a share of the balance: no walk
  // of the capital.
  Metricas m = calcular_metricas(observadas, saldo_no_inicio_do_dia(conta, saldo, lugar),
                                 {DetalheDosDias::sem, nullptr, Medidas::todas, false});
  std::vector<Dica> dicas = gerar_dicas(m, moeda, sujeito, fuso);
  return aba_observacoes(dia, dicas, preencher(VAZIO_DIA_POUCAS, {observadas.size()}));
}

bool observa_so_manuais(const EntradaVisao& e) {
  return e.do_monitor && e.n_robo > 0;
}
const Sujeito& sujeito_das_abas(const EntradaVisao& e) {
  return observa_so_manuais(e) ? SUJEITO_VOCE : sujeito_do_recorte(e.ctx.rotulo_origem);
}

// Day tabs of the journal: one per day of the whole history, each with its own statistics.
std::string abas_dos_dias(const EntradaVisao& e) {
  std::string abas;
  for (std::size_t d = 0; d < e.conta.indice().dias.size(); ++d)
    abas += aba_do_dia(e.conta, d, observa_so_manuais(e), sujeito_das_abas(e), e.saldo, e.moeda,
                       e.fuso);
  return abas;
}

// Symbols of the period (from its statistics), most traded first, ties in byte order.
std::vector<std::string> ativos_do_periodo(const Metricas& periodo) {
  std::vector<std::pair<std::string_view, std::uint64_t>> lista;
  lista.reserve(periodo.por_ativo.size());
  for (const auto& [ativo, g] : periodo.por_ativo) lista.emplace_back(ativo, g.n);
  std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return a.first < b.first;
  });
  std::vector<std::string> ativos;
  ativos.reserve(lista.size());
  for (const auto& [s, n] : lista) ativos.emplace_back(s);
  return ativos;
}

// The dashboard's body only, cut in place: the page supplies head and styles.
void cortar_corpo(std::string& documento) {
  constexpr std::string_view INICIO = "<div class=\"topo\">";
  constexpr std::string_view FIM = "</div></body>";
  std::size_t a = documento.find(INICIO);
  if (a == std::string::npos) a = 0;
  std::size_t b = documento.rfind(FIM);
  if (b == std::string::npos || b < a) b = documento.size();
  documento.resize(b);
  documento.erase(0, a);
}

// Letters and digits of any script, as the robot names keep them.
bool eh_letra_ou_digito(char32_t c) {
  // ASCII by hand: the window toolkit switches the process to the user's locale.
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  UChar32 u = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) return true;
  auto tipo = u_charType(u);
  return tipo == U_DECIMAL_DIGIT_NUMBER || tipo == U_LETTER_NUMBER || tipo == U_OTHER_NUMBER;
}

// Robots whose comments give the same name are told apart by their magic numbers ("robo 1000",
// "robo 1051"), so the cards, the table and the drawer never show two robots alike.
void distinguir_nomes(std::vector<std::string>& nomes, std::span<const std::int64_t> magics) {
  std::unordered_map<std::string, std::size_t> quantos;
  for (const std::string& nome : nomes) ++quantos[nome];
  for (std::size_t i = 0; i < nomes.size(); ++i)
    if (quantos[nomes[i]] > 1) nomes[i] = preencher("{0} {1}", {nomes[i], magics[i]});
}

// Places of the robots in page order: period result, smallest first; equal results keep
// ascending magic order.
std::vector<std::uint32_t> ordem_dos_robos(std::span<const LinhaDoRobo> linhas) {
  std::vector<std::uint32_t> ordem(linhas.size());
  std::iota(ordem.begin(), ordem.end(), 0u);
  std::stable_sort(ordem.begin(), ordem.end(), [&](std::uint32_t a, std::uint32_t b) {
    return detalhe::antes_crescente(linhas[a].resultado, linhas[b].resultado);
  });
  return ordem;
}

// Operations robot by robot: those of the robots `magics` (ascending), each robot's in the
// list's order.
struct PorRobo {
  std::vector<const Operacao*> ops;
  std::vector<std::size_t> inicio;  // robot i's are ops[inicio[i] .. inicio[i + 1])
  std::span<const Operacao* const> de(std::size_t i) const {
    return std::span<const Operacao* const>(ops).subspan(inicio[i], inicio[i + 1] - inicio[i]);
  }
};

// Every operation's robot found on every core, then one pass puts them in place.
PorRobo por_robo(std::span<const Operacao* const> lista, std::span<const std::int64_t> magics) {
  constexpr std::uint32_t NENHUM = UINT32_MAX;
  std::vector<std::uint32_t> robo(lista.size());
  repartir_em_pedacos(lista.size(), ITENS_POR_PEDACO, &paralelo_do_programa(),
                      [&](std::size_t, std::size_t de, std::size_t ate) {
                        for (std::size_t i = de; i < ate; ++i) {
                          const auto achado =
                              std::lower_bound(magics.begin(), magics.end(), lista[i]->magic);
                          robo[i] = achado != magics.end() && *achado == lista[i]->magic
                                        ? static_cast<std::uint32_t>(achado - magics.begin())
                                        : NENHUM;
                        }
                      });
  PorRobo p;
  p.inicio.assign(magics.size() + 1, 0);
  for (const std::uint32_t r : robo)
    if (r != NENHUM) ++p.inicio[r + 1];
  for (std::size_t r = 1; r < p.inicio.size(); ++r) p.inicio[r] += p.inicio[r - 1];
  p.ops.resize(p.inicio.back());
  std::vector<std::size_t> proximo(p.inicio.begin(), p.inicio.end() - 1);
  for (std::size_t i = 0; i < lista.size(); ++i)
    if (robo[i] != NENHUM) p.ops[proximo[robo[i]]++] = lista[i];
  return p;
}

// The robots' block of a day: a card per robot of the page among `ops` (the day's robot
// operations, list order), in page order, each with its operations of the day as its whole
// history gives them.
std::string robos_do_dia_da_conta(std::string_view dia, std::span<const Operacao* const> ops,
                                  const RobosEmOrdem& robos, const ContextoPainel& ctx,
                                  double saldo) {
  std::vector<std::pair<std::size_t, const Operacao*>> por_lugar;
  for (const Operacao* op : ops)
    if (const std::size_t lugar = robos.lugar(op->magic); lugar < robos.robos.size())
      por_lugar.emplace_back(lugar, op);
  std::stable_sort(por_lugar.begin(), por_lugar.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<BlocoRobo> blocos;
  std::vector<const Operacao*> do_robo;
  for (std::size_t i = 0; i < por_lugar.size(); ++i) {
    do_robo.push_back(por_lugar[i].second);
    if (i + 1 < por_lugar.size() && por_lugar[i + 1].first == por_lugar[i].first) continue;
    BlocoRobo& b = blocos.emplace_back();
    // Only its day rows are shown.
    b.metricas_historico =
        calcular_metricas(do_robo, saldo, {DetalheDosDias::com, nullptr, Medidas::todas, false});
    std::tie(b.magic, b.nome) = robos.robos[por_lugar[i].first];
    do_robo.clear();
  }
  return robos_do_dia(dia, ctx, blocos);
}

// The robots' operations of a day of the index, in list order.
std::vector<const Operacao*> robos_do_dia_no_indice(const ContaPreparada& conta, std::size_t dia) {
  std::vector<const Operacao*> ops = operacoes_do_dia(conta.conta().operacoes, conta.indice(), dia);
  std::erase_if(ops, [](const Operacao* op) { return op->magic == 0; });
  return ops;
}

}  // namespace

void completar_visao_conta(const EntradaVisao& e, ResultadoAnalise& r) {
  if (e.com_relatorio) {
    r.relatorio =
        documento_relatorio(e.ctx, e.periodo_m, e.dicas, e.veredito.texto, e.veredito.farol,
                            data_br(e.ctx.hoje), "Como foi o seu período", false);
  }
  std::string html =
      pagina_minha_conta(e.ctx, e.periodo_m, e.dicas, e.veredito.texto, e.veredito.farol, e.visoes);
  cortar_corpo(html);
  if (e.visoes == VisoesDosDias::na_pagina) html += abas_dos_dias(e);
  r.html = std::move(html);
  r.ativos = ativos_do_periodo(e.periodo_m);
  r.filtro_usado = "conta";
  r.nota = e.nota;
}

std::string nome_do_robo(std::span<const Operacao* const> operacoes, std::int64_t magic) {
  const std::string padrao = preencher("Robô {0}", {magic});
  // The most frequent comment; among equals, the first to reach that count.
  std::unordered_map<std::string_view, std::size_t> contagem;
  std::string_view melhor;
  std::size_t melhor_n = 0;
  for (const Operacao* op : operacoes) {
    std::string_view c = aparar(op->comment);
    if (c.empty()) continue;
    std::size_t n = ++contagem[c];
    if (n > melhor_n) {
      melhor_n = n;
      melhor = c;
    }
  }
  if (melhor_n == 0) return padrao;
  std::string_view nome =
      melhor.substr(0, std::min(melhor.find_first_of("0123456789"), melhor.size()));
  std::size_t i = 0;
  while (i < nome.size()) {
    PontoDeCodigo p = ler_ponto(nome, i);
    if (eh_letra_ou_digito(p.valor)) break;
    i += p.tamanho;
  }
  nome = aparar(nome.substr(i));
  while (!nome.empty() && nome.back() == '@') nome.remove_suffix(1);
  nome = aparar(nome);
  std::size_t caracteres = 0;
  for (std::size_t j = 0; j < nome.size(); j += ler_ponto(nome, j).tamanho) ++caracteres;
  return caracteres < 3 ? padrao : std::string(nome);
}

std::optional<std::vector<const Operacao*>> dias_da_lista(std::span<const Operacao* const> ops,
                                                          const ContaPreparada& conta) {
  const IndiceDeDias& indice = conta.indice();
  const Operacao* const base = conta.conta().operacoes.data();
  auto dia = [&](const Operacao* op) {
    return indice.dia_da_op[static_cast<std::size_t>(op - base)];
  };
  std::vector<std::size_t> por_dia(indice.dias.size());
  for (const Operacao* op : ops) ++por_dia[dia(op)];
  std::size_t linhas = 0;
  for (std::size_t d = 0; d < por_dia.size(); ++d) {
    linhas += std::min(por_dia[d], MAX_LINHAS_POR_DIA);
    if (linhas < MAX_LINHAS_LISTA) continue;
    if (d + 1 == por_dia.size()) break;
    std::vector<const Operacao*> primeiros;
    for (const Operacao* op : ops)
      if (dia(op) <= d) primeiros.push_back(op);
    return primeiros;
  }
  return std::nullopt;
}

RobosEmOrdem completar_visao_robos(const EntradaVisao& e, ResultadoAnalise& r) {
  const bool na_pagina = e.visoes == VisoesDosDias::na_pagina;
  // Each robot's part of the robots' reading, ascending magic.
  OperacoesLidas lidas_aqui;
  if (!e.lidas_robos) {
    std::vector<const Operacao*> periodo_robos;
    for (const Operacao* op : e.periodo)
      if (op->magic != 0) periodo_robos.push_back(op);
    lidas_aqui = ler_para_metricas(e.conta.registros(), periodo_robos, &paralelo_do_programa());
  }
  const OperacoesLidas& lidas_robos = e.lidas_robos ? *e.lidas_robos : lidas_aqui;
  const FechadasNosDias fechadas = e.conta.fechadas_nos_dias();
  std::vector<std::pair<std::int64_t, OperacoesLidas>> lidas_por_robo = dividir_leitura(
      lidas_robos, [](const CamposLidos& op) { return op.magic; }, &paralelo_do_programa());
  const std::size_t quantos = lidas_por_robo.size();
  std::vector<std::int64_t> magics;
  magics.reserve(quantos);
  for (const auto& [magic, lidas] : lidas_por_robo) magics.push_back(magic);
  PorRobo periodo_por_robo = por_robo(e.periodo, magics);

  // Every robot has its row; only the first have a card and an observation. When they all do,
  // each is measured once; otherwise the rows' comparable measures come first, and the whole
  // statistics only for those the page details.
  const bool todos_detalhados = quantos <= MAX_ROBOS_DETALHADOS;
  std::vector<std::string> nomes(quantos);
  std::vector<LinhaDoRobo> linhas(quantos);
  std::vector<Metricas> medidas(todos_detalhados ? quantos : 0);
  Metricas m_hist_completa, m_per;
  // Robots a task at a time when there are few, runs of them when there are many.
  const std::size_t por_leva = std::max<std::size_t>(1, quantos / (4 * nucleos_de_calculo()));
  const std::size_t levas = pedacos_de(quantos, por_leva);
  em_paralelo(levas + 2, [&](std::size_t i) {
    if (i == levas) {
      // Its figures are no share of the balance.
      m_per =
          calcular_metricas(lidas_robos, e.saldo_do_periodo,
                            {DetalheDosDias::sem, &paralelo_do_programa(), Medidas::todas, false});
      return;
    }
    if (i == levas + 1) {
      if (na_pagina)
        m_hist_completa = calcular_metricas(
            e.conta.operacoes_de_robo(), e.saldo,
            {DetalheDosDias::com, &paralelo_do_programa(), Medidas::todas, false});
      else
        // Kept by the account, made here beside the rest. A period of the whole history has
        // read the robots' operations already.
        e.conta.calendario_dos_robos(e.periodo.size() == e.conta.todas().size() ? &lidas_robos
                                                                                : nullptr);
      return;
    }
    for (std::size_t k = i * por_leva; k < std::min(quantos, (i + 1) * por_leva); ++k) {
      nomes[k] = nome_do_robo(periodo_por_robo.de(k), magics[k]);
      Metricas m = calcular_metricas(
          lidas_por_robo[k].second, e.saldo_do_periodo,
          {DetalheDosDias::sem, &paralelo_do_programa(),
           todos_detalhados ? Medidas::todas : Medidas::comparaveis, true, fechadas});
      linhas[k] = linha_do_robo(m);
      if (todos_detalhados) medidas[k] = std::move(m);
    }
  });
  distinguir_nomes(nomes, magics);
  const std::vector<std::uint32_t> ordem = ordem_dos_robos(linhas);

  std::vector<BlocoRobo> detalhados(std::min(quantos, MAX_ROBOS_DETALHADOS));
  em_paralelo(detalhados.size(), [&](std::size_t p) {
    const std::uint32_t k = ordem[p];
    BlocoRobo& b = detalhados[p];
    b.metricas_periodo = todos_detalhados
                             ? std::move(medidas[k])
                             : calcular_metricas(lidas_por_robo[k].second, e.saldo_do_periodo,
                                                 {DetalheDosDias::sem, &paralelo_do_programa(),
                                                  Medidas::todas, true, fechadas});
    b.nome = nomes[k];
    b.dicas = gerar_dicas(b.metricas_periodo, e.moeda, SUJEITO_ROBO, e.fuso);
    b.moeda = e.moeda;
    b.magic = magics[k];
  });
  medidas = std::vector<Metricas>();

  // The robots' first operations: their day rows only of the days the list reaches, robot by
  // robot in page order.
  RobosDaPagina robos;
  {
    const auto primeiros = dias_da_lista(periodo_por_robo.ops, e.conta);
    if (primeiros) periodo_por_robo = por_robo(*primeiros, magics);
    std::vector<std::uint32_t> com_linhas;
    for (const std::uint32_t k : ordem)
      if (!periodo_por_robo.de(k).empty()) com_linhas.push_back(k);
    std::vector<Metricas> dias_dos_robos(com_linhas.size());
    em_paralelo(com_linhas.size(), [&](std::size_t j) {
      dias_dos_robos[j] =
          calcular_metricas(periodo_por_robo.de(com_linhas[j]), e.saldo,
                            {DetalheDosDias::com, &paralelo_do_programa(), Medidas::todas, false});
    });
    std::vector<const PorDia<DiaResumo>*> dias;
    for (const Metricas& m : dias_dos_robos) dias.push_back(&m.dias_detalhe);
    robos.operacoes = operacoes_dos_robos(dias);
  }
  // What a long list of robots needs no more goes before the rows are written.
  periodo_por_robo = PorRobo();
  lidas_por_robo = std::vector<std::pair<std::int64_t, OperacoesLidas>>();

  robos.quantos = quantos;
  robos.detalhados = detalhados;
  // Every robot's row, written in runs on every core.
  robos.linhas.resize(levas);
  repartir_em_pedacos(quantos, por_leva, &paralelo_do_programa(),
                      [&](std::size_t i, std::size_t de, std::size_t ate) {
                        for (std::size_t p = de; p < ate; ++p)
                          robos.linhas[i] += linha_de_comparacao(linhas[ordem[p]], nomes[ordem[p]],
                                                                 magics[ordem[p]], e.ctx);
                      });
  linhas = std::vector<LinhaDoRobo>();

  RobosEmOrdem em_ordem;
  em_ordem.robos.reserve(quantos);
  em_ordem.por_magic.resize(quantos);
  for (std::size_t p = 0; p < quantos; ++p) {
    em_ordem.robos.emplace_back(magics[ordem[p]], std::move(nomes[ordem[p]]));
    em_ordem.por_magic[ordem[p]] = static_cast<std::uint32_t>(p);
  }
  nomes = std::vector<std::string>();
  // The day views written in: each day's robots as a day asked alone gives them.
  robos.robos_do_dia = [&](std::string_view dia) {
    const std::size_t d = lugar_do_dia(e.conta.indice(), dia);
    if (d >= e.conta.indice().dias.size()) return std::string();
    return robos_do_dia_da_conta(dia, robos_do_dia_no_indice(e.conta, d), em_ordem, e.ctx, e.saldo);
  };
  const Metricas& m_hist = na_pagina ? m_hist_completa : e.conta.calendario_dos_robos();
  r.html = pagina_modo_robo(e.ctx, robos, m_hist, m_per, e.visoes);
  if (quantos > MAX_ROBOS_DETALHADOS) {
    // The rows are in the page now: their room goes back before the answer takes as much again.
    robos.linhas = std::vector<std::string>();
    devolver_memoria_livre();
  }
  r.filtro_usado = "robos";
  r.ativos.clear();
  r.relatorio.clear();
  r.nota = quantos == 0 ? (e.nota.empty() ? std::string(SEM_ROBOS)
                                          : e.nota + "<br>" + std::string(SEM_ROBOS))
                        : e.nota;
  return em_ordem;
}

std::string visao_do_dia_da_visao(const ContaPreparada& conta, const EstadoDaVisao& estado,
                                  std::size_t dia) {
  if (dia < estado.dia_de || dia >= estado.dia_ate) return {};
  const IndiceDeDias& indice = conta.indice();
  const std::string& texto = indice.dias[dia];
  std::vector<const Operacao*> ops = operacoes_do_dia(conta.conta().operacoes, indice, dia);
  const ContextoPainel& ctx = estado.contexto;
  // Only the day's rows are shown.
  const OpcoesMetricas so_as_linhas{DetalheDosDias::com, nullptr, Medidas::todas, false};
  if (!ctx.modo_robos) {
    const Metricas m = calcular_metricas(ops, estado.saldo, so_as_linhas);
    return visao_de_um_dia(texto, m.dias_detalhe.at(texto), ctx, bloco_vazio_do_dia);
  }
  std::erase_if(ops, [](const Operacao* op) { return op->magic == 0; });
  if (ops.empty()) return {};
  const Metricas m = calcular_metricas(ops, estado.saldo, so_as_linhas);
  return visao_de_um_dia(texto, m.dias_detalhe.at(texto), ctx, [&](std::string_view d) {
    return robos_do_dia_da_conta(d, ops, estado.robos, ctx, estado.saldo);
  });
}

std::string aba_do_dia_da_visao(const ContaPreparada& conta, const EstadoDaVisao& estado,
                                std::size_t dia) {
  if (estado.contexto.modo_robos) return {};
  return aba_do_dia(conta, dia, estado.so_manuais, *estado.sujeito, estado.saldo,
                    estado.contexto.moeda, estado.contexto.fuso);
}

}  // namespace vuro
