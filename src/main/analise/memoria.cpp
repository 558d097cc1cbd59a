#include "main/analise/memoria.hpp"

#include <algorithm>
#include <charconv>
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
#include "mt5/status.hpp"
#include "numeros.hpp"
#include "ordenacao.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/erros_do_sistema.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

constexpr double LIMIAR = 0.2;
constexpr std::size_t MIN_OPERACOES = 20;

// Every file of an account's memory is named by a prefix, the account and an ending.
struct ArquivoDaMemoria {
  std::string_view prefixo, fim;
};
constexpr ArquivoDaMemoria HISTORICO{"historico-", ".csv"}, ELOGIOS{"elogios-", ".csv"},
    MARCOS{"marcos-", ".csv"}, COPIA_DOS_MARCOS{"marcos-", ".csv.copia"};
constexpr ArquivoDaMemoria ARQUIVOS_DA_MEMORIA[] = {HISTORICO, ELOGIOS, MARCOS, COPIA_DOS_MARCOS};

std::string nome_na_memoria(ArquivoDaMemoria arquivo, std::string_view conta) {
  std::string nome(arquivo.prefixo);
  nome += conta;
  nome += arquivo.fim;
  return nome;
}

// The longest name of one file: 255 bytes on Linux, 255 UTF-16 units on Windows, and a UTF-8
// text never has more units than bytes. The temporary file of a rewrite has a short name of its
// own.
constexpr std::size_t MAIOR_NOME = 255;
constexpr std::size_t MAIOR_CONTA = [] {
  std::size_t moldura = 0;
  for (const ArquivoDaMemoria& a : ARQUIVOS_DA_MEMORIA)
    moldura = std::max(moldura, a.prefixo.size() + a.fim.size());
  return MAIOR_NOME - moldura;
}();

// A shortened name ends in '~' and the hash's 16 hexadecimal digits.
constexpr std::size_t DIGITOS_DO_RESUMO = 16;

std::uint64_t fnv1a(std::string_view texto, std::uint64_t h = 14695981039346656037ull) {
  for (const unsigned char c : texto) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool parece_resumido(std::string_view nome) {
  if (nome.size() <= DIGITOS_DO_RESUMO || nome[nome.size() - DIGITOS_DO_RESUMO - 1] != '~')
    return false;
  return nome.substr(nome.size() - DIGITOS_DO_RESUMO).find_first_not_of("0123456789abcdef") ==
         std::string_view::npos;
}

// The account's number and where it is (its server, else its broker), as its fields say.
std::pair<std::string, std::string> numero_e_lugar(const CamposConta& campos) {
  return {texto_do_campo(campos, "conta", ""),
          texto_do_campo(campos, "servidor", texto_do_campo(campos, "corretora", ""))};
}

// The two texts with what a file name cannot hold made '_', joined by an '@' (the number alone
// without a place): the name the version before gave the account's memory.
std::string nome_limpo(std::string_view numero, std::string_view onde) {
  const std::string conta = conta_no_arquivo(numero);
  return onde.empty() ? conta : conta + "@" + conta_no_arquivo(onde);
}

const DataHora DATA_ZERO{};

// A memory file that is there but could not be read is never written over: it may hold what the
// page showed. Its error reaches the notice in a category of its own, which tells a file not
// read from a folder not written and keeps the system's error inside.
class NaoLido final : public std::error_category {
 public:
  explicit NaoLido(const std::error_category& original) : original_(original) {}
  const char* name() const noexcept override { return "memoria-nao-lida"; }
  std::string message(int valor) const override { return original_.message(valor); }
  std::error_condition default_error_condition(int valor) const noexcept override {
    return original_.default_error_condition(valor);
  }
  const std::error_category& original() const { return original_; }

 private:
  const std::error_category& original_;
};
const NaoLido NAO_LIDO_GENERICO(std::generic_category()),
    NAO_LIDO_DO_SISTEMA(std::system_category());

std::error_code como_nao_lido(std::error_code erro) {
  if (!erro) erro = std::make_error_code(std::errc::io_error);
  return {erro.value(),
          &erro.category() == &std::generic_category() ? NAO_LIDO_GENERICO : NAO_LIDO_DO_SISTEMA};
}

// The system's error of a memory file that could not be read, when `erro` is one.
std::optional<std::error_code> erro_de_leitura(std::error_code erro) {
  const auto* nao_lido = dynamic_cast<const NaoLido*>(&erro.category());
  if (nao_lido == nullptr) return std::nullopt;
  return std::error_code(erro.value(), nao_lido->original());
}

// A file of the account's memory: none when it is not there; when it is there (or may be: its
// folder cannot be looked into) but could not be read, none and `nao_lido` says why.
std::optional<std::string> ler_da_memoria(const std::filesystem::path& arquivo,
                                          std::error_code& nao_lido) {
  std::error_code erro;
  std::optional<std::string> bytes = ler_arquivo_inteiro(arquivo, nullptr, &erro);
  if (!bytes &&
      presenca_do_arquivo(arquivo.parent_path(), texto_do_caminho(arquivo.filename())).presenca !=
          Presenca::nao)
    nao_lido = como_nao_lido(erro);
  return bytes;
}

constexpr std::string_view AVISO_MEMORIA_NAO_GRAVADA =
    "<b>A memória desta conta não foi gravada</b>{0}. Enquanto for assim, as conquistas e os "
    "elogios novos não ficam registrados, e por isso nada aparece aqui como novo. {1}";

// A value before and now: two shares with the decimals that tell them apart.
std::pair<std::string, std::string> valores_texto(const MetricaSemanal& m, double antes,
                                                  double agora) {
  return textos_da_metrica(m, antes, agora);
}

// The two values of a note that states a change: with the decimals that make it read from them,
// or, from a value too small to state one from, those that tell them apart.
std::pair<std::string, std::string> valores_da_nota(const MetricaSemanal& m, double antes,
                                                    double agora, bool sem_base) {
  return sem_base ? valores_texto(m, antes, agora) : textos_da_mudanca(m, antes, agora);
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

// A folder that is no folder (it could not be made) refuses the write like any other.
std::error_code gravar_historico(const std::string& conta,
                                 const std::vector<SemanaHistorico>& semanas) {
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
  return gravar_arquivo_atomico_codigo(arquivo_do_app(nome_na_memoria(HISTORICO, conta)), texto);
}

// ---- weekly evolution notes ------------------------------------------------------------

enum class Direcao { Boa, Ruim, Neutra };

Direcao direcao(const MetricaSemanal& m, double a, double b) {
  double mudanca = (b - a) / std::max(std::fabs(a), 1e-9);
  if (m.maior_melhor ? mudanca > LIMIAR : mudanca < -LIMIAR) return Direcao::Boa;
  if (m.maior_melhor ? mudanca < -LIMIAR : mudanca > LIMIAR) return Direcao::Ruim;
  return Direcao::Neutra;
}

// An improvement this large or larger is no "pouco".
constexpr double MELHORA_PEQUENA = 50;
constexpr std::string_view CONSOLO =
    " Pode parecer pouco, mas é assim que uma conta muda de patamar: uma semana de cada vez.";

std::vector<Dica> notas_semanais(const std::vector<SemanaHistorico>& r, const Sujeito& s) {
  std::vector<Dica> melhoras, atencoes;
  std::vector<double> quanto_melhorou;  // of each improvement, in percent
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
    if (sequencia >= 2) {
      const auto [antes, agora] = valores_texto(m, *prev, *ultimo);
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
      // From a week too small to divide by, both values and why no change is stated; nor is
      // it small enough to console.
      const bool sem_base = sem_base_para_mudanca(m, *prev);
      const double pct =
          sem_base ? MELHORA_PEQUENA : std::fabs((*ultimo - *prev) / std::fabs(*prev)) * 100;
      const auto [antes, agora] = valores_da_nota(m, *prev, *ultimo, sem_base);
      quanto_melhorou.push_back(pct);
      melhoras.push_back(nova_dica(
          preencher("{0} {1} {2} nesta semana",
                    {ini, m.rotulo, concorda(m, "melhorou", "melhoraram")}),
          preencher("Comparando com a semana anterior, {0} {1} de {2} para {3}{4}",
                    {m.rotulo, concorda(m, "saiu", "saíram"), antes, agora,
                     sem_base ? preencher(". {0}", {por_que_sem_base(*prev)})
                              : preencher(" — {0:%} melhor.", {pct})}),
          s.voce ? "Anote o que você fez diferente nesta semana. O que produziu a melhora é "
                   "exatamente o que você vai querer repetir na semana que vem."
                 : "Se algum parâmetro mudou nesta semana, anote qual. Uma semana boa ainda pode "
                   "ser mercado favorável — duas seguidas já começam a ser o robô.",
          "evolucao-boa", CorDica::Positiva, Severidade::Evoluiu));
    } else if (frequencia >= 3) {
      double valor_inicial = valor_de(r[inicio_freq].valores, m.chave).value_or(*prev);
      const auto [no_comeco, no_fim] = valores_texto(m, valor_inicial, *ultimo);
      // The weeks read, as many as the rows span: a short window never holds two months.
      const std::int64_t semanas = r[n - 1].semana - r[inicio_freq].semana + 1;
      atencoes.push_back(nova_dica(
          preencher("{0} {1} {2} com frequência", {ini, m.rotulo, concorda(m, "piora", "pioram")}),
          preencher("Nas últimas {0} semanas, {1} {2} em {3} semanas diferentes — nem sempre "
                    "seguidas, mas sempre voltando: {4} {5} no começo desse período e {6} {7} "
                    "agora. Repetir espaçado também é padrão. {8}",
                    {semanas, m.rotulo, concorda(m, "piorou", "pioraram"), frequencia,
                     concorda(m, "era", "eram"), no_comeco, concorda(m, "está", "estão"), no_fim,
                     m.conselho}),
          "Não é para mudar tudo: escolha esta única métrica e acompanhe por duas semanas. "
          "Constância aparece devagar, e some quando se tenta consertar cinco coisas ao mesmo "
          "tempo.",
          "evolucao-intermitente", CorDica::Alerta, Severidade::DeOlho));
    }
  }
  if (melhoras.size() > 2) melhoras.resize(2);
  // The consolation once, on the first improvement small enough to need it.
  for (std::size_t i = 0; i < melhoras.size(); ++i) {
    if (quanto_melhorou[i] >= MELHORA_PEQUENA) continue;
    melhoras[i].texto += CONSOLO;
    break;
  }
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
    bool sem_base;  // too small before to state a change from
  };
  std::vector<Candidato> candidatos;
  for (const auto& m : METRICAS_SEMANAIS) {
    auto a = valor_de(antes, m.chave), b = valor_de(agora, m.chave);
    if (!a || !b || std::fabs(*a) < 1e-9) continue;
    double mudanca = (*b - *a) / std::fabs(*a);
    if (std::fabs(mudanca) < LIMIAR) continue;
    candidatos.push_back({&m, *a, *b, std::fabs(mudanca) * 100,
                          m.maior_melhor ? mudanca > 0 : mudanca < 0,
                          sem_base_para_mudanca(m, *a)});
  }
  // A change from no base is no measure to rank by: those notes come after the measured ones.
  std::stable_sort(candidatos.begin(), candidatos.end(),
                   [](const Candidato& x, const Candidato& y) {
                     if (x.sem_base != y.sem_base) return y.sem_base;
                     return !x.sem_base && x.pct > y.pct;
                   });
  if (candidatos.size() > 3) candidatos.resize(3);

  std::vector<Dica> notas;
  for (const auto& c : candidatos) {
    const std::string ini = inicio(*c.m, s);
    const MetricaSemanal& m = *c.m;
    const auto [texto_antes, texto_agora] = valores_da_nota(m, c.antes, c.agora, c.sem_base);
    const std::string mudanca =
        c.sem_base ? std::string()
                   : preencher(" — {0} {1:%}", {c.agora > c.antes ? concorda(m, "subiu", "subiram")
                                                                  : concorda(m, "caiu", "caíram"),
                                                c.pct});
    const std::string sem_base =
        c.sem_base ? preencher(" {0}", {por_que_sem_base(c.antes)}) : std::string();
    notas.push_back(nova_dica(
        preencher("{0} {1} {2} {3}", {ini, m.rotulo,
                                      c.melhorou ? concorda(m, "melhorou", "melhoraram")
                                                 : concorda(m, "piorou", "pioraram"),
                                      frase}),
        preencher("{0} {1} {2} de {3} para {4}{5} comparando {6} ({7:n} operações) com {8} "
                  "({9:n} operações).{10}{11}",
                  {ini, m.rotulo, concorda(m, "passou", "passaram"), texto_antes, texto_agora,
                   mudanca, frase, n_recentes, frase_anterior, n_anteriores, sem_base,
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

// A praise the file could not record would be given again next week as new: none then, and the
// system's error in `nao_gravado`.
std::optional<Dica> elogio_recente(const EntradaMemoria& e, std::int64_t semana_atual,
                                   std::error_code& nao_gravado) {
  const std::string nome = nome_na_memoria(ELOGIOS, e.conta);
  std::error_code nao_lido;
  const std::optional<std::string> bytes = ler_da_memoria(arquivo_do_app(nome), nao_lido);
  if (nao_lido) {
    nao_gravado = nao_lido;
    return std::nullopt;
  }
  // A damaged byte must not reach the answer: the page's text would no longer be valid UTF-8.
  const std::string texto = bytes ? utf8_substituindo(*bytes) : std::string();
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
  bool escolhida_medida = false;
  double melhor = 0, v_antes = 0, v_agora = 0;
  for (const auto& m : METRICAS_SEMANAIS) {
    if (da_semana ? m.chave != *da_semana
                  : std::find(recentes.begin(), recentes.end(), m.chave) != recentes.end())
      continue;
    auto a = valor_de(antes, m.chave), b = valor_de(agora, m.chave);
    if (!a || !b) continue;
    double ganho = 100 * (*b - *a) / std::max(std::fabs(*a), 1e-9);
    if (!m.maior_melhor) ganho = -ganho;
    if (!(ganho > 200 * LIMIAR)) continue;
    // A change from a value too small to divide by is no measure to rank by: such a metric is
    // praised only when no measured one is, the first of them in the table's order.
    const bool medida = !sem_base_para_mudanca(m, *a);
    if (!escolhida || (medida && (!escolhida_medida || ganho > melhor))) {
      escolhida = &m, escolhida_medida = medida, melhor = ganho, v_antes = *a, v_agora = *b;
    }
  }
  if (!escolhida) return std::nullopt;

  if (!da_semana) {
    std::string novo;
    for (const auto& el : elogios) {
      if (el.chave != escolhida->chave) novo += preencher("{0};{1}\n", {el.chave, el.semana});
    }
    novo += preencher("{0};{1}\n", {escolhida->chave, semana_atual});
    nao_gravado = gravar_arquivo_atomico_codigo(arquivo_do_app(nome), novo);
    if (nao_gravado) return std::nullopt;
  }

  const Sujeito& s = *e.sujeito;
  const auto [texto_antes, texto_agora] = valores_texto(*escolhida, v_antes, v_agora);
  return nova_dica(
      "Isso aqui está indo para o lado certo",
      preencher(
          "{0} {1} {2} de {3} para {4} nos últimos {5} dias em que {6} operou. Não é o "
          "período inteiro ainda, é o comportamento recente — mas é exatamente onde uma "
          "mudança aparece primeiro.{7}",
          {inicio(*escolhida, s), escolhida->rotulo, concorda(*escolhida, "saiu", "saíram"),
           texto_antes, texto_agora, 3, s.nome_minusculo, s.voce ? " E foi você que a fez." : ""}),
      s.voce ? "Vale anotar o que você fez diferente. Melhora que você não sabe explicar não dá "
               "para repetir quando a semana apertar — e se o número se mantiver por mais uma "
               "semana, deixou de ser sorte e virou o seu jeito de operar."
             : "Se você mexeu em algum parâmetro nesses dias, anote qual foi. Três dias ainda "
               "podem ser sorte — uma semana já começa a ser resposta.",
      "melhora-recente", CorDica::Positiva, Severidade::Evoluiu);
}

}  // namespace

std::string memoria_no_arquivo(const CamposConta& campos) {
  const auto [numero, onde] = numero_e_lugar(campos);
  std::string nome = nome_limpo(numero, onde);
  // Each text as it is (an empty number has always been "conta"), and the '@' only between
  // them: no other account's texts give this name. Without a server the number alone would be
  // the name the versions before gave every account of it, which each of them adopts.
  const bool como_estao = !onde.empty() && numero.find('@') == std::string::npos &&
                          nome == (numero.empty() ? "conta" : numero) + "@" + onde;
  if (como_estao && nome.size() <= MAIOR_CONTA && !parece_resumido(nome)) return nome;
  std::uint64_t h = fnv1a(numero);
  h = fnv1a(std::string_view("\0", 1), h);
  h = fnv1a(onde, h);
  char resumo[DIGITOS_DO_RESUMO];
  std::fill(std::begin(resumo), std::end(resumo), '0');
  char* fim = std::to_chars(std::begin(resumo), std::end(resumo), h, 16).ptr;
  std::rotate(std::begin(resumo), fim, std::end(resumo));  // the zeros in front
  std::size_t corte = std::min(nome.size(), MAIOR_CONTA - 1 - DIGITOS_DO_RESUMO);
  // Never inside a character.
  while (corte > 0 && (static_cast<unsigned char>(nome[corte]) & 0xC0) == 0x80) --corte;
  nome.resize(corte);
  nome += '~';
  nome.append(resumo, DIGITOS_DO_RESUMO);
  return nome;
}

std::vector<SemanaHistorico> historico_semanal(std::span<const Operacao* const> base,
                                               const OperacoesLidas* lidas,
                                               std::int64_t primeira_semana) {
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
    if (semana < primeira_semana || ops.size() < MIN_OPERACOES) continue;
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

bool notas_por_semana(std::int64_t dias) {
  return !compara_janelas(dias);
}

std::vector<Dica> notas_da_memoria(const EntradaMemoria& e, std::error_code* nao_gravado) {
  if (e.base.empty()) return {};
  return notas_da_memoria(e, historico_semanal(e.base, e.lidas), comparacao_da_memoria(e),
                          nao_gravado);
}

std::vector<Dica> comparacao_da_memoria(const EntradaMemoria& e) {
  if (e.base.empty() || !compara_janelas(e.dias)) return {};
  return notas_de_comparacao(e.base, e.lidas, e.dias, *e.sujeito);
}

std::vector<Dica> notas_da_memoria(const EntradaMemoria& e,
                                   const std::vector<SemanaHistorico>& semanas,
                                   std::vector<Dica> comparacao, std::error_code* nao_gravado) {
  if (e.base.empty()) return {};
  std::error_code erro = gravar_historico(e.conta, semanas);
  std::vector<Dica> notas;
  if (compara_janelas(e.dias)) {
    notas = std::move(comparacao);
  } else {
    std::error_code do_elogio;
    if (auto elogio = elogio_recente(e, semana_de_referencia(e.base), do_elogio))
      notas.push_back(std::move(*elogio));
    if (!erro) erro = do_elogio;
    for (auto& d : notas_semanais(semanas, *e.sujeito)) notas.push_back(std::move(d));
  }
  if (nao_gravado && erro && !*nao_gravado) *nao_gravado = erro;
  return notas;
}

std::error_code adotar_memoria_antiga(std::string_view conta, const CamposConta& campos_de_antes) {
  // The names the versions before gave it, the nearer first: the number and the place, each
  // cleaned; before that, the number alone.
  const auto [numero, onde] = numero_e_lugar(campos_de_antes);
  std::vector<std::string> antigas = {nome_limpo(numero, onde)};
  if (!onde.empty()) antigas.push_back(nome_limpo(numero, ""));
  std::erase(antigas, conta);

  std::error_code falha;
  const std::filesystem::path pasta = pasta_do_app();
  const auto arquivo = [&](ArquivoDaMemoria a, std::string_view de) {
    return pasta / caminho_de_texto(nome_na_memoria(a, de));
  };
  // Whatever stands under the name (or cannot be looked at) is the account's own already.
  const auto livre = [](const std::filesystem::path& p) {
    std::error_code erro;
    return std::filesystem::symlink_status(p, erro).type() == std::filesystem::file_type::not_found;
  };
  // The history is written afresh at every analysis and never read back. The achievements' two
  // copies go together: an account that has either has its own, and both come from one name.
  const std::vector<std::vector<ArquivoDaMemoria>> grupos = {{ELOGIOS}, {MARCOS, COPIA_DOS_MARCOS}};
  for (const auto& grupo : grupos) {
    if (!std::all_of(grupo.begin(), grupo.end(),
                     [&](ArquivoDaMemoria a) { return livre(arquivo(a, conta)); }))
      continue;
    for (const std::string& antiga : antigas) {
      if (std::all_of(grupo.begin(), grupo.end(),
                      [&](ArquivoDaMemoria a) { return livre(arquivo(a, antiga)); }))
        continue;
      // The group is read whole before any of it is copied. One that cannot be read yet is
      // adopted once it can: until then the account keeps no memory of its own, which would
      // stop that for good (`memoria_nao_lida`).
      std::vector<std::pair<ArquivoDaMemoria, std::string>> lidos;
      std::error_code nao_lido;
      for (const ArquivoDaMemoria a : grupo) {
        std::optional<std::string> bytes = ler_da_memoria(arquivo(a, antiga), nao_lido);
        if (nao_lido) break;
        if (bytes) lidos.emplace_back(a, std::move(*bytes));
      }
      if (nao_lido) {
        if (!falha) falha = nao_lido;
        break;
      }
      for (const auto& [a, bytes] : lidos) {
        // Whole or not at all: a copy cut short would be taken for the account's own.
        const std::error_code erro = gravar_arquivo_atomico_codigo(arquivo(a, conta), bytes);
        if (erro && !falha) falha = erro;
      }
      break;
    }
  }
  return falha;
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
  const std::filesystem::path arquivo = arquivo_do_app(nome_na_memoria(MARCOS, e.conta));
  const std::filesystem::path copia = arquivo_do_app(nome_na_memoria(COPIA_DOS_MARCOS, e.conta));
  // A copy that is there but could not be read is not written over, and counts as not written.
  std::error_code arquivo_nao_lido, copia_nao_lida;
  const std::string no_arquivo = ler_da_memoria(arquivo, arquivo_nao_lido).value_or(std::string());
  const std::string na_copia = ler_da_memoria(copia, copia_nao_lida).value_or(std::string());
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
  const std::size_t guardados = gravados.size();
  for (const Marco& m : marcos) {
    if (gravado(m.id)) continue;
    gravados.push_back({m.id, e.hoje, trocar_por_espaco(m.titulo, U';', U'\n')});
  }
  std::string texto;
  for (std::size_t i = 0; i < gravados.size(); ++i) {
    if (i) texto += '\n';
    texto += gravados[i].id + ';' + gravados[i].data + ';' + gravados[i].texto;
  }
  const std::error_code no_arquivo_erro = arquivo_nao_lido ? arquivo_nao_lido
                                          : texto != no_arquivo
                                              ? gravar_arquivo_atomico_codigo(arquivo, texto)
                                              : std::error_code();
  const std::error_code na_copia_erro = copia_nao_lida ? copia_nao_lida
                                        : texto != na_copia
                                            ? gravar_arquivo_atomico_codigo(copia, texto)
                                            : std::error_code();
  cartoes.nao_gravado = no_arquivo_erro ? no_arquivo_erro : na_copia_erro;
  // In neither copy, what was reached now is not remembered: the next opening would date it
  // again and show it as new once more.
  if (no_arquivo_erro && na_copia_erro) gravados.resize(guardados);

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

bool memoria_nao_lida(std::error_code erro) {
  return erro_de_leitura(erro).has_value();
}

std::string aviso_de_memoria_nao_gravada(std::error_code erro) {
  if (!erro) return {};
  const std::filesystem::path pasta = pasta_do_app();
  if (const std::optional<std::error_code> lendo = erro_de_leitura(erro)) {
    const std::string onde = escapar_html(texto_do_caminho(pasta));
    if (permissao_recusada(*lendo))
      return preencher(
          AVISO_MEMORIA_NAO_GRAVADA,
          {": o " + std::string(nome_do_sistema()) + " não deixou ler um arquivo dela em " + onde +
               ", porque o seu usuário não tem permissão para ler esse arquivo — ele "
               "fica assim quando o programa é aberto uma vez como administrador",
           "Dê ao seu usuário permissão para ler e gravar os arquivos dessa pasta e "
           "abra a conta de novo."});
    return preencher(AVISO_MEMORIA_NAO_GRAVADA,
                     {": não consegui ler um arquivo dela em " + onde + ": " +
                          escapar_html(motivo_do_erro(*lendo, AlvoDoErro::arquivo)),
                      "Quando esse arquivo puder ser lido, abra a conta de novo."});
  }
  // A folder that could not be made says why when asked to be made.
  std::error_code sem_pasta;
  if (!std::filesystem::is_directory(pasta, sem_pasta)) {
    std::filesystem::create_directories(pasta, sem_pasta);
    if (sem_pasta) erro = sem_pasta;
  }
  const std::string onde = escapar_html(texto_do_caminho(pasta));
  if (permissao_recusada(erro))
    return preencher(AVISO_MEMORIA_NAO_GRAVADA,
                     {": o " + std::string(nome_do_sistema()) + " não deixou gravar em " + onde +
                          ", porque o seu usuário não tem permissão para mudar essa pasta",
                      "Dê ao seu usuário permissão para gravar nela e abra a conta de novo."});
  return preencher(AVISO_MEMORIA_NAO_GRAVADA,
                   {" em " + onde + ": " + escapar_html(motivo_do_erro(erro)),
                    "Quando essa pasta voltar a aceitar gravação, abra a conta de novo."});
}

}  // namespace vuro
