/*
 * Holds the table of page commands and the path every call takes through it. The name is looked up
 * in `TABELA`, `Argumentos::ler` checks the JSON arguments against the entry's parameter list, and
 * the handler then runs inline or on the task or blocking pool, depending on the entry's mode.
 * Exceptions thrown while reading, running or answering are turned into failure answers instead of
 * escaping. A handler may end in an `Abertura` rather than an answer; `concluir` then passes the
 * call to the system's opener, and the reply comes from the opener's callback. The key views kept
 * in `Argumentos` point into these static parameter arrays, so they stay valid on any thread.
 */
#include "main/comandos.hpp"

#include <array>
#include <limits>
#include <stdexcept>

#include "main/execucao.hpp"
#include "main/manipuladores.hpp"

namespace vuro {

namespace {

using T = Tipo;

constexpr Parametro P_URL[] = {{"url", T::texto}};
constexpr Parametro P_CAMINHO[] = {{"caminho", T::texto}};
constexpr Parametro P_FATOR[] = {{"fator", T::numero}};
constexpr Parametro P_PASTA[] = {{"pasta", T::texto}};
constexpr Parametro P_RENOMEAR[] = {{"pasta", T::texto}, {"nome", T::texto}};
// The order here is the order in which `ler` checks the arguments, so it decides which key the
// first rejection names.
constexpr Parametro P_ANALISAR_PASTA[] = {{"pasta", T::texto},
                                          {"filtro", T::texto},
                                          {"dias", T::inteiro},
                                          {"de", T::texto_opcional},
                                          {"ate", T::texto_opcional}};
constexpr Parametro P_ANALISAR_ARQUIVO[] = {{"caminho", T::texto},
                                            {"filtro", T::texto},
                                            {"dias", T::inteiro},
                                            {"de", T::texto_opcional},
                                            {"ate", T::texto_opcional}};
constexpr Parametro P_CONTEUDO_DO_DIA[] = {{"tipo", T::texto},        {"valor", T::texto},
                                           {"filtro", T::texto},      {"dias", T::inteiro},
                                           {"de", T::texto_opcional}, {"ate", T::texto_opcional},
                                           {"dia", T::texto}};
constexpr Parametro P_ANALISAR_ATIVO[] = {{"tipo", T::texto},
                                          {"valor", T::texto},
                                          {"ativo", T::texto},
                                          {"de", T::texto},
                                          {"ate", T::texto}};
constexpr Parametro P_PESQUISAR[] = {
    {"tipo", T::texto}, {"valor", T::texto}, {"de", T::texto}, {"ate", T::texto}};
constexpr Parametro P_EXPORTAR_DIA[] = {
    {"dia", T::texto}, {"cabecalho", T::lista_textos}, {"linhas", T::lista_de_linhas}};
constexpr Parametro P_EXPORTAR_COMPARACOES[] = {{"conta", T::texto},
                                                {"corretora", T::texto},
                                                {"carimbo", T::texto},
                                                {"linhas", T::lista_registros},
                                                {"completa", T::booleano}};
constexpr Parametro P_EXPORTAR_RELATORIO[] = {
    {"tipo", T::texto},    {"valor", T::texto},           {"filtro", T::texto},
    {"dias", T::inteiro},  {"de", T::texto_opcional},     {"ate", T::texto_opcional},
    {"carimbo", T::texto}, {"escopo", T::texto_opcional}, {"alvo", T::texto_opcional}};

// An empty parameter list: `ler` checks nothing for these commands, and any JSON passed as
// arguments is accepted.
constexpr std::span<const Parametro> NENHUM{};
// One-letter aliases that keep the table rows short.
constexpr Modo I = Modo::imediato;
constexpr Modo A = Modo::tarefa;
constexpr Modo B = Modo::bloqueante;

// Pastes the name into both the string and the handler symbol, so every row needs a matching
// `comando_<nome>` declared in manipuladores.hpp.
#define VURO_COMANDO(nome, parametros, modo) \
  Comando {                                  \
#nome, parametros, modo, &comando_##nome \
  }

// Everything that reads an account or writes an export runs as a task, and whatever waits on
// the disk walk or another program (the terminal's compiler; the system's opener, whose start
// alone takes the thread) on the blocking pool: the window keeps painting while it works.
const std::array<Comando, 31> TABELA = {
    VURO_COMANDO(canal, NENHUM, I),
    VURO_COMANDO(versao_do_app, NENHUM, I),
    VURO_COMANDO(ler_config, NENHUM, I),
    VURO_COMANDO(abrir_link, P_URL, B),
    VURO_COMANDO(abrir_arquivo, P_CAMINHO, B),
    VURO_COMANDO(definir_zoom, P_FATOR, I),
    VURO_COMANDO(parar_busca, NENHUM, I),
    VURO_COMANDO(listar_mt5, NENHUM, I),
    VURO_COMANDO(procurar_no_lugar_de_sempre, NENHUM, I),
    VURO_COMANDO(listar_removidos, NENHUM, I),
    VURO_COMANDO(aceitar_mt5, P_PASTA, I),
    VURO_COMANDO(recusar_mt5, P_PASTA, I),
    VURO_COMANDO(devolver_mt5, P_PASTA, I),
    VURO_COMANDO(renomear_mt5, P_RENOMEAR, I),
    VURO_COMANDO(remover_mt5, P_PASTA, I),
    VURO_COMANDO(instalar_ea, P_PASTA, B),
    VURO_COMANDO(instalar_valdor, P_PASTA, I),
    VURO_COMANDO(abrir_mt5, P_PASTA, B),
    VURO_COMANDO(buscar_mt5_amplo, NENHUM, B),
    VURO_COMANDO(analisar_pasta, P_ANALISAR_PASTA, A),
    VURO_COMANDO(analisar_arquivo, P_ANALISAR_ARQUIVO, A),
    VURO_COMANDO(conteudo_do_dia, P_CONTEUDO_DO_DIA, A),
    VURO_COMANDO(analisar_ativo, P_ANALISAR_ATIVO, A),
    VURO_COMANDO(pesquisar_desempenho, P_PESQUISAR, A),
    VURO_COMANDO(exportar_dia, P_EXPORTAR_DIA, A),
    VURO_COMANDO(exportar_comparacoes, P_EXPORTAR_COMPARACOES, A),
    VURO_COMANDO(exportar_relatorio, P_EXPORTAR_RELATORIO, A),
    VURO_COMANDO(procurar_base, NENHUM, A),
    VURO_COMANDO(aplicar_base, NENHUM, A),
    VURO_COMANDO(procurar_app, NENHUM, A),
    VURO_COMANDO(aplicar_app, NENHUM, A),
};

#undef VURO_COMANDO

// Only the names' lengths can match; the shortest is `canal`, the longest
// `procurar_no_lugar_de_sempre`.
constexpr std::size_t MENOR_NOME = 5;
// `achar_comando` uses these bounds to reject a name before comparing strings, so they must change
// whenever a shorter or longer name is added.
constexpr std::size_t MAIOR_NOME = 27;

// An empty array counts as a list of texts.
bool eh_lista_de_textos(const Json& valor) {
  if (!valor.is_array()) return false;
  for (const auto& item : valor) {
    if (!item.is_string()) return false;
  }
  return true;
}

// Why a value does not fit its kind, or nothing when it does.
std::optional<std::string_view> motivo_da_recusa(Tipo tipo, const Json& valor) {
  // `texto_opcional` is checked like `texto` here because `ler` has already handled its absent and
  // null cases.
  switch (tipo) {
    case Tipo::texto:
    case Tipo::texto_opcional:
      if (valor.is_string()) return std::nullopt;
      return "deve ser um texto";
    case Tipo::inteiro:
      // A signed integer passes at once. A non-negative literal such as 30 may be held as
      // unsigned, so it passes through the next test instead. 9223372036854775808 fails both
      // tests, and 7.0 is a float, so it fails as well.
      if (valor.is_number_integer() && !valor.is_number_unsigned()) return std::nullopt;
      if (valor.is_number_unsigned() &&
          valor.get<std::uint64_t>() <=
              static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
      }
      return "deve ser um número inteiro de 64 bits, sem fração";
    case Tipo::numero:
      if (valor.is_number()) return std::nullopt;
      return "deve ser um número";
    case Tipo::booleano:
      if (valor.is_boolean()) return std::nullopt;
      return "deve ser true ou false";
    case Tipo::lista_textos:
      if (eh_lista_de_textos(valor)) return std::nullopt;
      return "deve ser uma lista de textos";
    case Tipo::lista_de_linhas:
      // An empty outer list passes, and so do empty inner lists.
      if (valor.is_array()) {
        bool todas = true;
        for (const auto& linha : valor) todas = todas && eh_lista_de_textos(linha);
        if (todas) return std::nullopt;
      }
      return "deve ser uma lista de linhas, cada uma uma lista de textos";
    case Tipo::lista_registros:
      // Only the list shape is checked; the command reads each item itself and rejects bad ones
      // with `rejeicao_de_argumento`.
      if (valor.is_array()) return std::nullopt;
      return "deve ser uma lista";
  }
  // This is reached only by a `Tipo` value outside the enumerators, since every named kind returns
  // above.
  return "tem um tipo desconhecido";
}

// Gives, for example, "argumento inválido no comando definir_zoom: fator deve ser um número".
std::string texto_de_recusa(std::string_view comando, std::string_view chave,
                            std::string_view motivo) {
  std::string texto = "argumento inválido no comando ";
  texto += comando;
  texto += ": ";
  texto += chave;
  texto += ' ';
  texto += motivo;
  return texto;
}

// Writing a large answer may be what runs out of memory: the call is then answered with that
// sentence, never left without an answer.
void responder(Chamada& chamada, const Resposta& resposta) {
  // The fallback is declared outside the try, so the second call runs after the catch block has
  // finished, and it carries the small failure answer instead of the original one.
  Resposta falha;
  try {
    chamada.responder(resposta);
    return;
  } catch (const std::exception& e) {
    falha = resposta_de_falha(e);
  }
  chamada.responder(falha);
}

Desfecho executar(const Comando& comando, const Argumentos& argumentos, Chamada& chamada) {
  // A fresh context is built for each run, sharing only the host pointer with the call.
  Contexto contexto{chamada.anfitriao};
  try {
    return comando.executar(argumentos, contexto);
  } catch (const std::exception& e) {
    // A command's fault must not take the runtime down; the page gets the reason.
    return resposta_de_falha(e);
  }
}

// Answers the call now, or, when the command handed something to the system's opener, once
// the opener has said how it went.
void concluir(Chamada& chamada, Desfecho desfecho) {
  // `Desfecho` holds either a `Resposta` or an `Abertura`, so when the pointer is null the `get`
  // below cannot fail.
  auto* abertura = std::get_if<Abertura>(&desfecho);
  if (abertura == nullptr) return responder(chamada, std::get<Resposta>(desfecho));
  std::shared_ptr<Chamada> aberta;
  try {
    // The call moves into shared ownership so the opener's callback can answer it after this
    // function has returned.
    aberta = std::make_shared<Chamada>(std::move(chamada));
    abrir_pelo_windows(std::move(*abertura),
                       [aberta](const Resposta& r) { responder(*aberta, r); });
  } catch (const std::exception& e) {
    // `aberta` is null only when the allocation threw, and then the local `chamada` has not been
    // moved from, so whichever of the two still holds the reply channel is the one answered.
    responder(aberta ? *aberta : chamada, resposta_de_falha(e));
  }
}

void servir_tarefa(const Comando& comando, Argumentos argumentos, Chamada chamada) {
  // Bundles the command (a pointer into the static table, valid for the whole run), the arguments
  // and the call, so a single shared pointer carries all three into the worker.
  struct Pedido {
    const Comando* comando;
    Argumentos argumentos;
    Chamada chamada;
  };
  // Blocking commands go to their own pool so that long waits do not hold up the analysis tasks.
  auto executar_em = comando.modo == Modo::bloqueante ? &executar_bloqueante : &executar_tarefa;
  std::shared_ptr<Pedido> pedido;
  try {
    pedido = std::make_shared<Pedido>(&comando, std::move(argumentos), std::move(chamada));
    // The submit function returns false when no worker could take the job, and the next line
    // handles that case.
    if (executar_em([pedido] {
          concluir(pedido->chamada,
                   executar(*pedido->comando, pedido->argumentos, pedido->chamada));
        }))
      return;
    // No thread to run it, and the window's own must not.
    responder(pedido->chamada, resposta_sem_recursos());
  } catch (const std::exception& e) {
    // `pedido` is null only when its allocation threw; the call is then answered from the
    // parameter.
    responder(pedido ? pedido->chamada : chamada, resposta_de_falha(e));
  }
}

}  // namespace

std::span<const Comando> tabela_de_comandos() {
  return TABELA;
}

const Comando* achar_comando(std::string_view nome) {
  // "Canal" passes this length filter but still fails the comparison below, because the match is
  // case-sensitive.
  if (nome.size() < MENOR_NOME || nome.size() > MAIOR_NOME) return nullptr;
  for (const auto& comando : TABELA) {
    // A linear scan over the table; the first entry with the name wins.
    if (comando.nome == nome) return &comando;
  }
  return nullptr;
}

std::string texto_comando_desconhecido(std::string_view nome) {
  std::string texto = "comando desconhecido: ";
  texto += nome;
  return texto;
}

Resposta rejeicao_de_argumento(std::string_view comando, std::string_view chave,
                               std::string_view motivo) {
  return resposta_texto(texto_de_recusa(comando, chave, motivo));
}

std::optional<Argumentos> Argumentos::ler(std::string_view comando,
                                          std::span<const Parametro> parametros, const Json& dados,
                                          std::string& erro) {
  // Keys in `dados` that the table does not declare are ignored, since only the declared
  // parameters are visited.
  Argumentos argumentos;
  for (const auto& parametro : parametros) {
    const Json* valor = nullptr;
    // When `dados` is not an object, every key counts as absent: required ones are rejected, and
    // optional texts become null.
    if (dados.is_object()) {
      auto it = dados.find(parametro.chave);
      if (it != dados.end()) valor = &*it;
    }
    // An absent optional text and a null one are stored the same way, as a null value, so the
    // handler cannot tell them apart.
    if (parametro.tipo == Tipo::texto_opcional && (valor == nullptr || valor->is_null())) {
      argumentos.itens_.push_back({parametro.chave, Json()});
      continue;
    }
    // The checks run in this order (missing, then null, then wrong kind), and the first failing
    // parameter ends the read, so only one reason is ever reported.
    if (valor == nullptr) {
      erro = texto_de_recusa(comando, parametro.chave, "é obrigatório e não veio");
      return std::nullopt;
    }
    if (valor->is_null()) {
      erro = texto_de_recusa(comando, parametro.chave, "não pode ser null");
      return std::nullopt;
    }
    if (auto motivo = motivo_da_recusa(parametro.tipo, *valor)) {
      erro = texto_de_recusa(comando, parametro.chave, *motivo);
      return std::nullopt;
    }
    // The value is copied, and the key view points into the static parameter table.
    argumentos.itens_.push_back({parametro.chave, *valor});
  }
  return argumentos;
}

// A handler asking for a key its entry does not declare throws here; `executar` turns that into a
// failure answer.
const Json& Argumentos::achar(std::string_view chave) const {
  for (const auto& item : itens_) {
    if (item.chave == chave) return item.valor;
  }
  throw std::logic_error("argumento não declarado: " + std::string(chave));
}

const std::string& Argumentos::texto(std::string_view chave) const {
  // Relies on `ler` having checked the kind; if a key declared with another kind is read as text,
  // the JSON library throws.
  return achar(chave).get_ref<const std::string&>();
}

std::optional<std::string> Argumentos::texto_opcional(std::string_view chave) const {
  const Json& valor = achar(chave);
  // This null is the one `ler` stored for an absent or null value.
  if (valor.is_null()) return std::nullopt;
  return valor.get<std::string>();
}

std::int64_t Argumentos::inteiro(std::string_view chave) const {
  // This conversion cannot overflow, because `ler` has already limited the value to the signed
  // 64-bit range.
  return achar(chave).get<std::int64_t>();
}

// An integer argument is converted to a double here, because `numero` accepts any JSON number.
double Argumentos::numero(std::string_view chave) const {
  return achar(chave).get<double>();
}

bool Argumentos::booleano(std::string_view chave) const {
  return achar(chave).get<bool>();
}

const Json& Argumentos::lista(std::string_view chave) const {
  return achar(chave);
}

bool despachar_comando(Chamada chamada) {
  const Comando* comando = achar_comando(chamada.nome);
  if (comando == nullptr) return false;
  servir_comando(*comando, std::move(chamada));
  return true;
}

// The default value holds an empty `Resposta`, the variant's first alternative; every path below
// either replaces it or returns.
void servir_comando(const Comando& comando, Chamada chamada) {
  Desfecho desfecho;
  try {
    std::string erro;
    // The command's name is passed only so the rejection text can name it.
    auto argumentos = Argumentos::ler(comando.nome, comando.parametros, chamada.argumentos, erro);
    if (!argumentos) {
      desfecho = resposta_texto(erro);
    } else if (comando.modo != Modo::imediato) {
      // The task now owns the call and answers it when it finishes, so this returns early and
      // skips `concluir`, because `chamada` has been moved from.
      servir_tarefa(comando, std::move(*argumentos), std::move(chamada));
      return;
    } else {
      desfecho = executar(comando, *argumentos, chamada);
    }
  } catch (const std::exception& e) {
    // A throw while reading, for example a failed allocation, still ends in an answer.
    desfecho = resposta_de_falha(e);
  }
  // Inline commands and rejected arguments are answered here, on the caller's thread, before
  // `despachar_comando` returns.
  concluir(chamada, std::move(desfecho));
}

}  // namespace vuro
