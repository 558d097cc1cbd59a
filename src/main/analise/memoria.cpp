#include "main/analise/memoria.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "datas.hpp"
#include "decodificacao.hpp"
#include "formatacao.hpp"
#include "main/analise/conta.hpp"
#include "main/paralelo.hpp"
#include "marcos/marco.hpp"
#include "metricas/comparaveis.hpp"
#include "metricas/metricas.hpp"
#include "metricas/metricas_semanais.hpp"
#include "modelo.hpp"
#include "mt5/pasta_app.hpp"
#include "numeros.hpp"
#include "ordenacao.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/caminho.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

constexpr double LIMIAR = 0.2;
constexpr std::size_t MIN_OPERACOES = 20;

const DataHora DATA_ZERO{};

// A value before and now: two shares with the decimals that tell them apart.
std::pair<std::string, std::string> valores_texto(const MetricaSemanal& m, double antes,
                                                  double agora) {
  return textos_da_metrica(m, antes, agora);
}

// A value that is not finite (a payoff without losses) measures nothing, like a missing one.
std::optional<double> valor_de(const MetricasComparaveis& mapa, std::string_view chave) {
  auto it = mapa.find(std::string(chave));
  if (it == mapa.end() || !std::isfinite(it->second)) return std::nullopt;
  return it->second;
}

std::string inicio(const MetricaSemanal& m, const Sujeito& s) {
  return inicio_da_frase(m.possessivo, s.voce);
}

// The verb as the metric's label asks: "operações sem proteção" are many.
std::string_view concorda(const MetricaSemanal& m, std::string_view singular,
                          std::string_view plural) {
  return m.possessivo.ends_with('s') ? plural : singular;
}

Dica nova_dica(std::string titulo, std::string texto, std::string acao, std::string_view id,
               CorDica cor, Severidade severidade) {
  Dica d;
  d.titulo = std::move(titulo);
  d.texto = std::move(texto);
  d.acao = std::move(acao);
  d.id = id;
  d.cor = cor;
  d.severidade = severidade;
  return d;
}

// Halves away from zero.
std::int64_t arredondar(double x) {
  return saturar_i64(std::round(x));
}

std::vector<std::string_view> linhas_de(std::string_view texto) {
  std::vector<std::string_view> linhas;
  dividir(texto, '\n', linhas);
  return linhas;
}

// A damaged byte must not reach the answer: the page's text would no longer be valid UTF-8.
std::string ler_do_app(const std::string& nome) {
  auto bytes = ler_arquivo_inteiro(arquivo_do_app(nome));
  return bytes ? utf8_substituindo(*bytes) : std::string();
}

// What the comparable metrics read: no day rows; long lists on every core.
const OpcoesMetricas SO_COMPARAVEIS{DetalheDosDias::sem, &paralelo_do_programa(),
                                    Medidas::comparaveis};

// `base` read in pieces at once: each piece's `ler(trecho)`, in list order.
template <class T, class F>
std::vector<T> por_pedacos(std::span<const Operacao* const> base, F ler) {
  std::vector<T> lidos(pedacos_de(base.size()));
  repartir_em_pedacos(base.size(), ITENS_POR_PEDACO, &paralelo_do_programa(),
                      [&](std::size_t p, std::size_t de, std::size_t ate) {
                        lidos[p] = ler(base.subspan(de, ate - de));
                      });
  return lidos;
}

// ---- weekly history --------------------------------------------------------------------

std::int64_t semana_da_abertura(const std::optional<DataHora>& abertura) {
  return semana_desde_1970(dias_desde_1970(abertura.value_or(DATA_ZERO)));
}

std::int64_t semana_da_operacao(const Operacao& op) {
  return semana_da_abertura(ler_momento(op.abertura));
}

std::int64_t semana_de_referencia(std::span<const Operacao* const> base) {
  // The latest close minute and its day; on a tie the later operation in the list.
  using Maior = std::optional<std::pair<std::int64_t, std::int64_t>>;
  auto junta = [](Maior& maior, const Maior& outro) {
    if (outro && (!maior || outro->first >= maior->first)) maior = outro;
  };
  Maior maior;
  for (const Maior& m : por_pedacos<Maior>(base, [&](std::span<const Operacao* const> trecho) {
         Maior no_trecho;
         for (const Operacao* op : trecho) {
           auto d = ler_momento(op->fechamento);
           if (!d) continue;
           const std::int64_t dia = dias_desde_1970(*d);
           junta(no_trecho, std::pair(dia * 1440 + std::int64_t{d->hora} * 60 + d->minuto, dia));
         }
         return no_trecho;
       }))
    junta(maior, m);
  return semana_desde_1970(maior ? maior->second : dias_desde_1970(DATA_ZERO));
}

void gravar_historico(const std::string& conta, const std::vector<SemanaHistorico>& semanas) {
  std::error_code erro;
  if (!std::filesystem::is_directory(pasta_do_app(), erro)) return;
  std::string texto = "semana;inicio;operacoes";
  for (const auto& m : METRICAS_SEMANAIS) {
    texto += ';';
    texto += m.chave;
  }
  texto += '\n';
  for (const auto& s : semanas) {
    texto += preencher("{0};{1};{2}", {s.semana, s.inicio, s.operacoes});
    for (const auto& m : METRICAS_SEMANAIS) {
      texto += ';';
      if (auto v = valor_de(s.valores, m.chave)) texto += fixo(*v, 6);
    }
    texto += '\n';
  }
  gravar_arquivo_atomico(arquivo_do_app("historico-" + conta + ".csv"), texto);
}

// ---- weekly evolution notes ------------------------------------------------------------

enum class Direcao { Boa, Ruim, Neutra };

Direcao direcao(const MetricaSemanal& m, double a, double b) {
  double mudanca = (b - a) / std::max(std::fabs(a), 1e-9);
  if (m.maior_melhor ? mudanca > LIMIAR : mudanca < -LIMIAR) return Direcao::Boa;
  if (m.maior_melhor ? mudanca < -LIMIAR : mudanca > LIMIAR) return Direcao::Ruim;
  return Direcao::Neutra;
}

std::vector<Dica> notas_semanais(const std::vector<SemanaHistorico>& r, const Sujeito& s) {
  std::vector<Dica> melhoras, atencoes;
  const std::size_t n = r.size();
  if (n < 2) return {};
  for (const auto& m : METRICAS_SEMANAIS) {
    auto prev = valor_de(r[n - 2].valores, m.chave);
    auto ultimo = valor_de(r[n - 1].valores, m.chave);
    if (!prev || !ultimo) continue;
    auto ruim = [&](std::size_t k) {  // the pair (r[k-1], r[k])
      auto a = valor_de(r[k - 1].valores, m.chave), b = valor_de(r[k].valores, m.chave);
      return a && b && direcao(m, *a, *b) == Direcao::Ruim;
    };
    std::size_t sequencia = 0;
    for (std::size_t k = n - 1; k >= 1 && ruim(k); --k) ++sequencia;
    const std::size_t inicio_freq = n > 9 ? n - 9 : 0;
    std::size_t frequencia = 0;
    for (std::size_t k = inicio_freq + 1; k <= n - 1; ++k) frequencia += ruim(k) ? 1 : 0;

    const std::string ini = inicio(m, s);
    const auto [antes, agora] = valores_texto(m, *prev, *ultimo);
    if (sequencia >= 2) {
      atencoes.push_back(nova_dica(
          preencher("{0} {1} {2} há {3} semanas",
                    {ini, m.rotulo,
                     m.maior_melhor ? concorda(m, "vem recuando", "vêm recuando")
                                    : concorda(m, "vem subindo", "vêm subindo"),
                     sequencia}),
          preencher("{0} {1} de {2} para {3} no período. Duas semanas na mesma direção já "
                    "deixam de ser azar — vale olhar com calma. {4}",
                    {m.rotulo, concorda(m, "passou", "passaram"), antes, agora, m.conselho}),
          "Isso faz parte do processo: todo mundo tem períodos assim, e perceber cedo é "
          "justamente o que separa um mês ruim de um trimestre ruim. Escolha só esta métrica para "
          "cuidar nesta semana.",
          "evolucao-atencao", CorDica::Alerta, Severidade::DeOlho));
    } else if (direcao(m, *prev, *ultimo) == Direcao::Boa) {
      double pct = std::fabs((*ultimo - *prev) / std::max(std::fabs(*prev), 1e-9)) * 100;
      melhoras.push_back(nova_dica(
          preencher("{0} {1} {2} nesta semana",
                    {ini, m.rotulo, concorda(m, "melhorou", "melhoraram")}),
          preencher("Comparando com a semana anterior, {0} {1} de {2} para {3} — {4:%} "
                    "melhor. Pode parecer pouco, mas é assim que uma conta muda de patamar: uma "
                    "semana de cada vez.",
                    {m.rotulo, concorda(m, "saiu", "saíram"), antes, agora, pct}),
          s.voce ? "Anote o que você fez diferente nesta semana. O que produziu a melhora é "
                   "exatamente o que você vai querer repetir na semana que vem."
                 : "Se algum parâmetro mudou nesta semana, anote qual. Uma semana boa ainda pode "
                   "ser mercado favorável — duas seguidas já começam a ser o robô.",
          "evolucao-boa", CorDica::Positiva, Severidade::Evoluiu));
    } else if (frequencia >= 3) {
      double valor_inicial = valor_de(r[inicio_freq].valores, m.chave).value_or(*prev);
      const auto [no_comeco, no_fim] = valores_texto(m, valor_inicial, *ultimo);
      atencoes.push_back(nova_dica(
          preencher("{0} {1} {2} com frequência", {ini, m.rotulo, concorda(m, "piora", "pioram")}),
          preencher("Nos últimos dois meses, {0} {1} em {2} semanas diferentes — nem sempre "
                    "seguidas, mas sempre voltando: {3} {4} no começo desse período e {5} {6} "
                    "agora. Repetir espaçado também é padrão. {7}",
                    {m.rotulo, concorda(m, "piorou", "pioraram"), frequencia,
                     concorda(m, "era", "eram"), no_comeco,
                     concorda(m, "está", "estão"), no_fim, m.conselho}),
          "Não é para mudar tudo: escolha esta única métrica e acompanhe por duas semanas. "
          "Constância aparece devagar, e some quando se tenta consertar cinco coisas ao mesmo "
          "tempo.",
          "evolucao-intermitente", CorDica::Alerta, Severidade::DeOlho));
    }
  }
  if (melhoras.size() > 2) melhoras.resize(2);
  for (auto& d : atencoes) melhoras.push_back(std::move(d));
  return melhoras;
}

// ---- period-comparison notes -----------------------------------------------------------

// The day of the newest readable open time.
std::optional<std::int64_t> dia_de_abertura_mais_recente(std::span<const Operacao* const> base) {
  auto junta = [](std::optional<std::int64_t>& maior, std::int64_t dia) {
    maior = std::max(maior.value_or(dia), dia);
  };
  std::optional<std::int64_t> referencia;
  for (const auto& m :
       por_pedacos<std::optional<std::int64_t>>(base, [&](std::span<const Operacao* const> trecho) {
         std::optional<std::int64_t> maior;
         for (const Operacao* op : trecho)
           if (const auto dh = ler_momento(op->abertura)) junta(maior, dias_desde_1970(*dh));
         return maior;
       }))
    if (m) junta(referencia, *m);
  return referencia;
}

// The whole history and long periods compare windows; shorter ones look at weeks.
bool compara_janelas(std::int64_t dias) {
  return dias == 0 || dias >= 46;
}

// `lidas`: `base` read for the statistics, or null.
std::vector<Dica> notas_de_comparacao(std::span<const Operacao* const> base,
                                      const OperacoesLidas* lidas, std::int64_t d,
                                      const Sujeito& s) {
  std::int64_t janela;
  std::string_view frase;
  if (d == 0 || d >= 401) {
    janela = 90, frase = "nos últimos 3 meses";
  } else if (d <= 75) {
    janela = 15, frase = "nos últimos 15 dias";
  } else if (d <= 200) {
    janela = 30, frase = "no último mês";
  } else {
    janela = 60, frase = "nos últimos 2 meses";
  }
  const std::optional<std::int64_t> referencia = dia_de_abertura_mais_recente(base);
  if (!referencia) return {};
  const std::int64_t corte = *referencia - janela;
  const OperacoesLidas lidas_aqui =
      lidas ? OperacoesLidas()
            : ler_para_metricas(registros_emprestados(), base, &paralelo_do_programa());
  // Earlier (0) and recent (1) operations; those whose open time does not read (-1) belong to
  // neither side.
  auto lados = dividir_leitura(
      lidas ? *lidas : lidas_aqui,
      [corte](const CamposLidos& op) -> std::int64_t {
        return op.abertura ? dias_desde_1970(*op.abertura) >= corte : -1;
      },
      &paralelo_do_programa());
  OperacoesLidas recentes, anteriores;
  for (auto& [lado, ops] : lados) {
    if (lado == 1) recentes = std::move(ops);
    if (lado == 0) anteriores = std::move(ops);
  }
  const std::size_t n_recentes = recentes.size(), n_anteriores = anteriores.size();
  if (n_recentes < MIN_OPERACOES || n_anteriores < MIN_OPERACOES) return {};

  std::string frase_anterior;
  const std::int64_t h = d - janela;
  if (d == 0 || h < 1) {
    frase_anterior = "o período anterior";
  } else if (h < 25) {
    frase_anterior = preencher("{0|o dia anterior|os {0} dias anteriores}", {h});
  } else if (h >= 75) {
    frase_anterior =
        preencher("os {0} meses anteriores", {arredondar(static_cast<double>(h) / 30)});
  } else {
    frase_anterior = "o mês anterior";
  }

  MetricasComparaveis antes, agora;
  juntos([&] { antes = metricas_comparaveis(calcular_metricas(anteriores, 0, SO_COMPARAVEIS)); },
         [&] { agora = metricas_comparaveis(calcular_metricas(recentes, 0, SO_COMPARAVEIS)); });
  struct Candidato {
    const MetricaSemanal* m;
    double antes, agora, pct;
    bool melhorou;
  };
  std::vector<Candidato> candidatos;
  for (const auto& m : METRICAS_SEMANAIS) {
    auto a = valor_de(antes, m.chave), b = valor_de(agora, m.chave);
    if (!a || !b || std::fabs(*a) < 1e-9) continue;
    double mudanca = (*b - *a) / std::fabs(*a);
    if (std::fabs(mudanca) < LIMIAR) continue;
    candidatos.push_back(
        {&m, *a, *b, std::fabs(mudanca) * 100, m.maior_melhor ? mudanca > 0 : mudanca < 0});
  }
  std::stable_sort(candidatos.begin(), candidatos.end(),
                   [](const Candidato& x, const Candidato& y) { return x.pct > y.pct; });
  if (candidatos.size() > 3) candidatos.resize(3);

  std::vector<Dica> notas;
  for (const auto& c : candidatos) {
    const std::string ini = inicio(*c.m, s);
    const MetricaSemanal& m = *c.m;
    const auto [texto_antes, texto_agora] = valores_texto(m, c.antes, c.agora);
    notas.push_back(nova_dica(
        preencher("{0} {1} {2} {3}", {ini, m.rotulo,
                                      c.melhorou ? concorda(m, "melhorou", "melhoraram")
                                                 : concorda(m, "piorou", "pioraram"),
                                      frase}),
        preencher(
            "{0} {1} {2} de {3} para {4} — {5} {6:%} comparando {7} ({8:n} operações) com {9} "
            "({10:n} operações).{11}",
            {ini, m.rotulo, concorda(m, "passou", "passaram"), texto_antes, texto_agora,
             c.agora > c.antes ? concorda(m, "subiu", "subiram") : concorda(m, "caiu", "caíram"),
             c.pct, frase, n_recentes, frase_anterior, n_anteriores,
             c.melhorou ? "" : " Faz parte: nenhuma conta anda só para um lado."}),
        c.melhorou ? std::string("Vale anotar o que mudou nesse período. Melhora que você não "
                                 "sabe explicar não dá para repetir quando a próxima fase apertar.")
                   : std::string(c.m->conselho),
        c.melhorou ? "evolucao-boa" : "evolucao-atencao",
        c.melhorou ? CorDica::Positiva : CorDica::Alerta,
        c.melhorou ? Severidade::Evoluiu : Severidade::DeOlho));
  }
  return notas;
}

// ---- recent-improvement praise -------------------------------------------------------

std::optional<Dica> elogio_recente(const EntradaMemoria& e, std::int64_t semana_atual) {
  const std::string nome = "elogios-" + e.conta + ".csv";
  const std::string texto = ler_do_app(nome);
  const auto elogios = ler_elogios(texto);
  std::vector<std::string_view> recentes;
  // The metric this week's praise went to: every opening of the week shows that one, or none.
  std::optional<std::string_view> da_semana;
  for (const auto& el : elogios) {
    // A damaged line may hold any 64-bit week: the distance saturates instead of wrapping.
    std::int64_t distancia;
    if (__builtin_sub_overflow(semana_atual, el.semana, &distancia)) {
      distancia = el.semana < 0 ? INT64_MAX : INT64_MIN;
    }
    if (distancia < 2) recentes.push_back(el.chave);
    if (distancia == 0 && !da_semana &&
        std::any_of(METRICAS_SEMANAIS.begin(), METRICAS_SEMANAIS.end(),
                    [&](const MetricaSemanal& m) { return m.chave == el.chave; }))
      da_semana = el.chave;
  }

  PorDia<std::vector<const Operacao*>> por_dia;
  for (const Operacao* op : e.base) {
    por_dia[texto_do_dia(ler_momento(op->abertura).value_or(DATA_ZERO))].push_back(op);
  }
  if (por_dia.size() < 6) return std::nullopt;
  std::vector<const Operacao*> recente, anterior;
  auto it = por_dia.end();
  for (int i = 0; i < 6; ++i) {
    --it;
    auto& destino = i < 3 ? recente : anterior;
    destino.insert(destino.end(), it->second.begin(), it->second.end());
  }
  if (recente.size() < MIN_OPERACOES || anterior.size() < MIN_OPERACOES) return std::nullopt;
  MetricasComparaveis agora, antes;
  juntos([&] { agora = metricas_comparaveis(calcular_metricas(recente, 0, SO_COMPARAVEIS)); },
         [&] { antes = metricas_comparaveis(calcular_metricas(anterior, 0, SO_COMPARAVEIS)); });

  const MetricaSemanal* escolhida = nullptr;
  double melhor = 0, v_antes = 0, v_agora = 0;
  for (const auto& m : METRICAS_SEMANAIS) {
    if (da_semana ? m.chave != *da_semana
                  : std::find(recentes.begin(), recentes.end(), m.chave) != recentes.end())
      continue;
    auto a = valor_de(antes, m.chave), b = valor_de(agora, m.chave);
    if (!a || !b) continue;
    double ganho = 100 * (*b - *a) / std::max(std::fabs(*a), 1e-9);
    if (!m.maior_melhor) ganho = -ganho;
    if (ganho > 200 * LIMIAR && (!escolhida || ganho > melhor)) {
      escolhida = &m, melhor = ganho, v_antes = *a, v_agora = *b;
    }
  }
  if (!escolhida) return std::nullopt;

  if (!da_semana) {
    std::string novo;
    for (const auto& el : elogios) {
      if (el.chave != escolhida->chave) novo += preencher("{0};{1}\n", {el.chave, el.semana});
    }
    novo += preencher("{0};{1}\n", {escolhida->chave, semana_atual});
    gravar_arquivo_atomico(arquivo_do_app(nome), novo);
  }

  const Sujeito& s = *e.sujeito;
  const auto [texto_antes, texto_agora] = valores_texto(*escolhida, v_antes, v_agora);
  return nova_dica(
      "Isso aqui está indo para o lado certo",
      preencher("{0} {1} {2} de {3} para {4} nos últimos {5} dias em que {6} operou. Não é o "
                "período inteiro ainda, é o comportamento recente — mas é exatamente onde uma "
                "mudança aparece primeiro.{7}",
                {inicio(*escolhida, s), escolhida->rotulo, concorda(*escolhida, "saiu", "saíram"),
                 texto_antes, texto_agora, 3,
                 s.nome_minusculo, s.voce ? " E foi você que a fez." : ""}),
      s.voce ? "Vale anotar o que você fez diferente. Melhora que você não sabe explicar não dá "
               "para repetir quando a semana apertar — e se o número se mantiver por mais uma "
               "semana, deixou de ser sorte e virou o seu jeito de operar."
             : "Se você mexeu em algum parâmetro nesses dias, anote qual foi. Três dias ainda "
               "podem ser sorte — uma semana já começa a ser resposta.",
      "melhora-recente", CorDica::Positiva, Severidade::Evoluiu);
}

}  // namespace

std::vector<SemanaHistorico> historico_semanal(std::span<const Operacao* const> base,
                                               const OperacoesLidas* lidas) {
  const std::int64_t referencia = semana_de_referencia(base);
  // The week's first operation in the list's order names its start: each piece's first ones,
  // the earlier piece first.
  using Primeiras = std::map<std::int64_t, const Operacao*>;
  Primeiras primeira;
  for (const Primeiras& do_trecho :
       por_pedacos<Primeiras>(base, [](std::span<const Operacao* const> trecho) {
         Primeiras p;
         std::int64_t semana_atual = 0;
         for (std::size_t i = 0; i < trecho.size(); ++i) {
           const std::int64_t semana = semana_da_operacao(*trecho[i]);
           // Neighbours mostly share a week: the map is looked up only when the week changes.
           if (i == 0 || semana != semana_atual) p.try_emplace(semana, trecho[i]);
           semana_atual = semana;
         }
         return p;
       }))
    primeira.insert(do_trecho.begin(), do_trecho.end());
  const OperacoesLidas lidas_aqui =
      lidas ? OperacoesLidas()
            : ler_para_metricas(registros_emprestados(), base, &paralelo_do_programa());
  std::vector<std::pair<std::int64_t, OperacoesLidas>> por_semana = dividir_leitura(
      lidas ? *lidas : lidas_aqui,
      [](const CamposLidos& op) { return semana_da_abertura(op.abertura); },
      &paralelo_do_programa());
  std::vector<const OperacoesLidas*> contadas;
  std::vector<SemanaHistorico> semanas;
  for (const auto& [semana, ops] : por_semana) {
    if (semana >= referencia) break;
    if (ops.size() < MIN_OPERACOES) continue;
    SemanaHistorico s;
    s.semana = semana;
    s.inicio = texto_do_dia(ler_momento(primeira.at(semana)->abertura).value_or(DATA_ZERO));
    s.operacoes = ops.size();
    semanas.push_back(std::move(s));
    contadas.push_back(&ops);
  }
  // Each week's figures stand alone: the weeks are measured at the same time.
  em_paralelo(semanas.size(), [&](std::size_t i) {
    semanas[i].valores = metricas_comparaveis(calcular_metricas(*contadas[i], 0, SO_COMPARAVEIS));
  });
  return semanas;
}

std::vector<ElogioGravado> ler_elogios(std::string_view texto) {
  std::vector<ElogioGravado> lidos;
  for (std::string_view linha : linhas_de(texto)) {
    auto sep = linha.find(';');
    if (sep == std::string_view::npos) continue;
    auto semana = ler_com_sinal(aparar(linha.substr(sep + 1)));
    if (!semana) continue;
    lidos.push_back({std::string(aparar(linha.substr(0, sep))), *semana});
  }
  return lidos;
}

std::vector<MarcoGravado> ler_marcos_gravados(std::string_view texto) {
  std::vector<MarcoGravado> lidos;
  for (std::string_view linha : linhas_de(texto)) {
    auto a = linha.find(';');
    if (a == std::string_view::npos) continue;
    auto b = linha.find(';', a + 1);
    if (b == std::string_view::npos) continue;
    const std::string_view id = aparar(linha.substr(0, a));
    const std::string_view data = aparar(linha.substr(a + 1, b - a - 1));
    // Only a milestone this program names, on a day of the calendar written as it writes one:
    // anything else is a damaged line. The title is the id's own, so a cut one is whole again.
    std::optional<std::string> titulo = titulo_do_marco(id);
    const std::optional<std::int64_t> dia = dia_da_data(data);
    if (!titulo || !dia || texto_da_data(*dia) != data) continue;
    if (std::any_of(lidos.begin(), lidos.end(), [&](const MarcoGravado& m) { return m.id == id; }))
      continue;
    lidos.push_back({std::string(id), std::string(data), std::move(*titulo)});
  }
  return lidos;
}

std::vector<Dica> notas_da_memoria(const EntradaMemoria& e) {
  if (e.base.empty()) return {};
  return notas_da_memoria(e, historico_semanal(e.base, e.lidas), comparacao_da_memoria(e));
}

std::vector<Dica> comparacao_da_memoria(const EntradaMemoria& e) {
  if (e.base.empty() || !compara_janelas(e.dias)) return {};
  return notas_de_comparacao(e.base, e.lidas, e.dias, *e.sujeito);
}

std::vector<Dica> notas_da_memoria(const EntradaMemoria& e,
                                   const std::vector<SemanaHistorico>& semanas,
                                   std::vector<Dica> comparacao) {
  if (e.base.empty()) return {};
  const Sujeito& s = *e.sujeito;
  gravar_historico(e.conta, semanas);
  if (compara_janelas(e.dias)) return comparacao;
  std::vector<Dica> notas;
  if (auto elogio = elogio_recente(e, semana_de_referencia(e.base)))
    notas.push_back(std::move(*elogio));
  for (auto& d : notas_semanais(semanas, s)) notas.push_back(std::move(d));
  return notas;
}

void adotar_memoria_antiga(std::string_view conta, std::string_view antiga) {
  if (conta == antiga) return;
  const std::filesystem::path pasta = pasta_do_app();
  const std::pair<std::string_view, std::string_view> nomes[] = {
      {"historico-", ".csv"}, {"elogios-", ".csv"}, {"marcos-", ".csv"}, {"marcos-", ".csv.copia"}};
  for (const auto& [prefixo, fim] : nomes) {
    const auto arquivo = [&](std::string_view de) {
      return pasta / caminho_de_texto(std::string(prefixo) + std::string(de) + std::string(fim));
    };
    const std::filesystem::path velho = arquivo(antiga), novo = arquivo(conta);
    std::error_code erro;
    // The rename is the claim: once moved, no other account finds the old name.
    if (std::filesystem::is_regular_file(velho, erro) && !std::filesystem::exists(novo, erro) &&
        !erro)
      std::filesystem::rename(velho, novo, erro);
  }
}

std::vector<Marco> marcos_das_manuais(std::span<const Operacao* const> todas,
                                      std::string_view moeda) {
  std::vector<const Operacao*> manuais;
  for (const Operacao* op : todas) {
    if (op->magic == 0) manuais.push_back(op);
  }
  if (manuais.empty()) return {};
  return gerar_marcos(manuais, moeda);
}

CartoesDeMarcos cartoes_de_marcos(const EntradaMemoria& e) {
  CartoesDeMarcos cartoes;
  const bool tem_manual = std::any_of(e.todas.begin(), e.todas.end(),
                                      [](const Operacao* op) { return op->magic == 0; });
  if (!tem_manual) return cartoes;
  std::vector<Marco> feitos;
  if (!e.marcos) feitos = marcos_das_manuais(e.todas, e.moeda);
  const std::vector<Marco>& marcos = e.marcos ? *e.marcos : feitos;
  // The file and a second copy of it, each rewritten whole: what damages one (a cut, an
  // emptying, stray bytes) is made good from the other, and no achievement is dated again.
  const std::filesystem::path arquivo = arquivo_do_app("marcos-" + e.conta + ".csv");
  std::filesystem::path copia = arquivo;
  copia += ".copia";
  const std::string no_arquivo = ler_arquivo_inteiro(arquivo).value_or(std::string());
  const std::string na_copia = ler_arquivo_inteiro(copia).value_or(std::string());
  std::vector<MarcoGravado> gravados = ler_marcos_gravados(no_arquivo);
  std::vector<MarcoGravado> outros = ler_marcos_gravados(na_copia);
  // The fuller one leads, so the entries keep their order; the other adds what it alone holds.
  if (outros.size() > gravados.size()) std::swap(gravados, outros);
  auto gravado = [&gravados](std::string_view id) -> const MarcoGravado* {
    for (const auto& g : gravados) {
      if (g.id == id) return &g;
    }
    return nullptr;
  };
  for (MarcoGravado& g : outros)
    if (!gravado(g.id)) gravados.push_back(std::move(g));
  for (const Marco& m : marcos) {
    if (gravado(m.id)) continue;
    gravados.push_back({m.id, e.hoje, trocar_por_espaco(m.titulo, U';', U'\n')});
  }
  std::string texto;
  for (std::size_t i = 0; i < gravados.size(); ++i) {
    if (i) texto += '\n';
    texto += gravados[i].id + ';' + gravados[i].data + ';' + gravados[i].texto;
  }
  if (texto != no_arquivo) gravar_arquivo_atomico(arquivo, texto);
  if (texto != na_copia) gravar_arquivo_atomico(copia, texto);

  const std::int64_t hoje = dia_da_data(e.hoje).value_or(0);
  const Marco* escolhido = nullptr;
  for (const Marco& m : marcos) {
    const MarcoGravado* g = gravado(m.id);
    auto dia = g ? dia_da_data(g->data) : std::nullopt;
    if (!dia || hoje - *dia >= 8) continue;
    if (!escolhido || m.peso >= escolhido->peso) escolhido = &m;
  }
  if (escolhido) {
    cartoes.na_frente.push_back(nova_dica(escolhido->titulo, escolhido->texto, escolhido->acao,
                                          "marco", CorDica::Positiva, Severidade::Evoluiu));
  }

  if (!gravados.empty()) {
    std::vector<std::pair<std::string, std::string>> pares;  // (date, text)
    for (const auto& g : gravados) pares.emplace_back(g.data, g.texto);
    std::stable_sort(pares.begin(), pares.end(),
                     [](const auto& a, const auto& b) { return dia_antes(b.first, a.first); });
    std::string linhas;
    for (const auto& [data, texto] : pares) {
      if (!linhas.empty()) linhas += "<br>";
      linhas += preencher("• <b>{0}</b> — {1}", {data_br(data), texto});
    }
    cartoes.no_fim.push_back(nova_dica(
        gravados.size() == 1 ? std::string("Sua primeira conquista")
                             : preencher("Suas {0} conquistas até aqui", {gravados.size()}),
        linhas,
        "Cada uma foi medida nas suas próprias operações e fica registrada para sempre, mesmo "
        "que a sequência quebre depois. Nenhuma é comparação com outra pessoa.",
        "conquistas", CorDica::Positiva, Severidade::MandouBem));
  }
  return cartoes;
}

}  // namespace vuro
