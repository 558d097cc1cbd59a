/*
 * Checks the command layer end to end: the table of commands and its byte-exact lookup, the strict
 * argument reader driven by each entry's parameter list, dispatch, and the writing of answers to
 * JSON. `tabela_de_comandos` supplies entries that `achar_comando` finds by name.
 * `Argumentos::ler` checks the call's data against that entry's parameters. `despachar_comando`
 * then either answers at once or runs the handler as a task and answers through the call's
 * responder. `escrever_resposta` turns a `Resposta` into the text sent back, and reports failure
 * when the value cannot be written.
 */
#include "main/comandos.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <limits>
#include <set>
#include <sstream>
#include <thread>

namespace vuro {
namespace {

// Host double that accepts any zoom factor and records each emitted event as its name, a space and
// the dumped payload, so tests can compare events as plain strings.
class AnfitriaoDeTeste : public Anfitriao {
 public:
  bool definir_zoom(double) override { return true; }
  void emitir(std::string_view evento, const Json& carga) override {
    eventos.push_back(std::string(evento) + " " + carga.dump());
  }
  std::vector<std::string> eventos;
};

// Whatever reads an account or writes an export is a task, so the window keeps painting; the
// disk walk, the terminal's compiler and the system's opener wait on their own pool, so the
// analyses never queue behind them.
TEST(TabelaDeComandos, TrintaEUmComandosCatorzeImediatosDozeTarefasCincoEsperasLongas) {
  auto tabela = tabela_de_comandos();
  ASSERT_EQ(tabela.size(), 31u);
  std::set<std::string_view> nomes, tarefas, bloqueantes;
  for (const auto& comando : tabela) {
    nomes.insert(comando.nome);
    if (comando.modo == Modo::tarefa) tarefas.insert(comando.nome);
    if (comando.modo == Modo::bloqueante) bloqueantes.insert(comando.nome);
    // The pointer from the lookup must equal the address of this very entry, so
    // `tabela_de_comandos` must hand back the same entries that `achar_comando` searches; a copy
    // of the table would fail this.
    EXPECT_EQ(achar_comando(comando.nome), &comando);
  }
  // 31 distinct names for 31 entries means no two commands share a name.
  EXPECT_EQ(nomes.size(), 31u);
  EXPECT_EQ(tarefas,
            (std::set<std::string_view>{
                "procurar_base", "aplicar_base", "procurar_app", "aplicar_app", "analisar_pasta",
                "analisar_arquivo", "conteudo_do_dia", "analisar_ativo", "pesquisar_desempenho",
                "exportar_dia", "exportar_comparacoes", "exportar_relatorio"}));
  EXPECT_EQ(bloqueantes, (std::set<std::string_view>{"buscar_mt5_amplo", "instalar_ea",
                                                     "abrir_link", "abrir_arquivo", "abrir_mt5"}));
}

TEST(TabelaDeComandos, NomesComparadosByteAByte) {
  using namespace std::literals;
  // Case changes, padding, a prefix and the empty name all miss. `"canal\0"sv` has length 6, so
  // its trailing NUL is one of the compared bytes.
  for (std::string_view nome : {"Canal"sv, "canal "sv, " canal"sv, "CANAL"sv, "listar"sv, ""sv,
                                "cana"sv, "procurar_no_lugar_de_sempre_"sv, "canal\0"sv}) {
    EXPECT_EQ(achar_comando(nome), nullptr) << '"' << nome << '"';
  }
  bool respondeu = false;
  Chamada chamada{"Canal", Json::object(), std::make_shared<AnfitriaoDeTeste>(),
                  [&](const Resposta&) { respondeu = true; }};
  // For an unknown name the dispatcher returns false and never calls the responder; the caller is
  // left to send `texto_comando_desconhecido`.
  EXPECT_FALSE(despachar_comando(std::move(chamada)));
  EXPECT_FALSE(respondeu);
  EXPECT_EQ(texto_comando_desconhecido("Canal"), "comando desconhecido: Canal");
}

// Reads `dados` with the table's parameters of `comando`; the rejection text, or "" when read.
std::string recusa(std::string_view comando, const char* dados) {
  std::string erro;
  auto lidos =
      Argumentos::ler(comando, achar_comando(comando)->parametros, Json::parse(dados), erro);
  // The reader keeps one invariant: it yields a value exactly when it leaves the error text empty.
  EXPECT_EQ(lidos.has_value(), erro.empty());
  return erro;
}

TEST(ArgumentosDosComandos, TiposEstritos) {
  struct Caso {
    const char* comando;
    const char* dados;
    const char* chave_recusada;  // nullptr: accepted
  };
  // Integers must be JSON integer tokens that fit in int64. So 7.0 and 1e3 are refused,
  // 9223372036854775808 (one past the max) is refused, and -9223372036854775808 (the min) is read.
  // For `analisar_pasta`, `de` and `ate` accept null or text, while `analisar_ativo` needs a text
  // `de`. An empty text still counts as present, and `parar_busca` takes any data, even null.
  const Caso casos[] = {
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":7})", nullptr},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":7,"de":null,"ate":null})",
       nullptr},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":-3,"de":"","ate":""})", nullptr},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":7.5})", "dias"},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":"7"})", "dias"},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":7.0})", "dias"},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":1e3})", "dias"},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":9223372036854775808})", "dias"},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":9223372036854775807})", nullptr},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":-9223372036854775808})", nullptr},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":-9223372036854775809})", "dias"},
      {"analisar_pasta", R"({"pasta":"p","filtro":"conta","dias":7,"de":3})", "de"},
      {"analisar_pasta", R"({"pasta":1,"filtro":"conta","dias":7})", "pasta"},
      {"analisar_pasta", R"({"filtro":"conta","dias":7})", "pasta"},
      {"analisar_pasta", R"([])", "pasta"},
      {"analisar_ativo", R"({"tipo":"pasta","valor":"v","ativo":"X","ate":"2026-01-01"})", "de"},
      {"analisar_ativo", R"({"tipo":"pasta","valor":"v","ativo":"X","de":null,"ate":""})", "de"},
      {"definir_zoom", R"({"fator":1})", nullptr},
      {"definir_zoom", R"({"fator":"1"})", "fator"},
      {"definir_zoom", R"({"fator":null})", "fator"},
      {"exportar_comparacoes",
       R"({"conta":"1","corretora":"c","carimbo":"x","linhas":[],"completa":true})", nullptr},
      {"exportar_comparacoes",
       R"({"conta":"1","corretora":"c","carimbo":"x","linhas":[],"completa":1})", "completa"},
      {"exportar_comparacoes",
       R"({"conta":"1","corretora":"c","carimbo":"x","linhas":{},"completa":true})", "linhas"},
      {"exportar_dia", R"({"dia":"d","cabecalho":["a","b"],"linhas":[["1","2"],[]]})", nullptr},
      {"exportar_dia", R"({"dia":"d","cabecalho":["a",1],"linhas":[]})", "cabecalho"},
      {"exportar_dia", R"({"dia":"d","cabecalho":[],"linhas":[["1",2]]})", "linhas"},
      {"exportar_dia", R"({"dia":"d","cabecalho":[],"linhas":["1"]})", "linhas"},
      {"renomear_mt5", R"({"pasta":"p"})", "nome"},
      {"renomear_mt5", R"({"pasta":"p","nome":""})", nullptr},
      {"exportar_relatorio",
       R"({"tipo":"pasta","valor":"v","filtro":"conta","dias":0,"carimbo":"c"})", nullptr},
      {"parar_busca", R"({"qualquer":[1,2]})", nullptr},
      {"parar_busca", R"(null)", nullptr},
  };
  for (const auto& caso : casos) {
    std::string erro = recusa(caso.comando, caso.dados);
    if (caso.chave_recusada == nullptr) {
      EXPECT_EQ(erro, "") << caso.comando << ' ' << caso.dados;
    } else {
      // A rejection must name the command and contain ": key ". For example, 7.5 for dias must
      // produce text holding "analisar_pasta" and ": dias ".
      EXPECT_NE(erro.find(caso.comando), std::string::npos) << erro;
      EXPECT_NE(erro.find(std::string(": ") + caso.chave_recusada + " "), std::string::npos)
          << caso.comando << ' ' << caso.dados << " -> " << erro;
    }
  }
}

TEST(ArgumentosDosComandos, ValoresLidosNaOrdemEComOsTiposDaTabela) {
  std::string erro;
  auto zoom = Argumentos::ler("definir_zoom", achar_comando("definir_zoom")->parametros,
                              Json::parse(R"({"fator":1})"), erro);
  ASSERT_TRUE(zoom);
  // The JSON integer 1 is accepted for a number parameter and read back as the double 1.0.
  EXPECT_EQ(zoom->numero("fator"), 1.0);

  // The keys arrive out of order and with an unknown "extra", yet each value is fetched by name
  // and the extra key causes no rejection.
  auto analise = Argumentos::ler(
      "analisar_pasta", achar_comando("analisar_pasta")->parametros,
      Json::parse(R"({"extra":1,"ate":"2026-02-01","dias":-3,"filtro":"robos","pasta":"C:\\x"})"),
      erro);
  ASSERT_TRUE(analise);
  EXPECT_EQ(analise->texto("pasta"), "C:\\x");
  EXPECT_EQ(analise->texto("filtro"), "robos");
  EXPECT_EQ(analise->inteiro("dias"), -3);
  // An optional text missing from the data reads as nullopt, not as an empty string.
  EXPECT_EQ(analise->texto_opcional("de"), std::nullopt);
  EXPECT_EQ(analise->texto_opcional("ate"), "2026-02-01");
}

TEST(Despacho, ArgumentoRecusadoAntesDeQualquerTrabalho) {
  // The work of a rejected call never starts: the answer is the reader's text, not the
  // command's, and it comes before the handler returns.
  std::optional<Resposta> resposta;
  Chamada chamada{"analisar_pasta", Json::parse(R"({"pasta":"p","filtro":"conta","dias":7.5})"),
                  std::make_shared<AnfitriaoDeTeste>(), [&](const Resposta& r) { resposta = r; }};
  // True here only means the name was known; the failure travels in the response, whose text names
  // the bad key.
  EXPECT_TRUE(despachar_comando(std::move(chamada)));
  ASSERT_TRUE(resposta);
  EXPECT_FALSE(resposta->ok);
  EXPECT_NE(resposta->valor.get<std::string>().find("dias"), std::string::npos);
}

TEST(Despacho, CanalRespondeNaHora) {
  std::optional<Resposta> resposta;
  // `canal` ignores its arguments and answers synchronously, so the response is already set when
  // dispatch returns.
  Chamada chamada{"canal", Json::parse(R"({"ignorado":true})"),
                  std::make_shared<AnfitriaoDeTeste>(), [&](const Resposta& r) { resposta = r; }};
  EXPECT_TRUE(despachar_comando(std::move(chamada)));
  ASSERT_TRUE(resposta);
  EXPECT_TRUE(resposta->ok);
  EXPECT_EQ(escrever_resposta(*resposta).json, R"("site")");
}

// Handler that emits one event and then answers with the id of the thread it ran on, so the test
// can tell where it ran.
Desfecho tarefa_de_teste(const Argumentos&, Contexto& contexto) {
  contexto.anfitriao->emitir("mt5-achado", Json{{"pasta_dados", "A"}});
  std::ostringstream id;
  id << std::this_thread::get_id();
  return resposta_valor(id.str());
}

TEST(Despacho, TarefaRespondeDeOutraThreadDepoisDosSeusEventos) {
  auto anfitriao = std::make_shared<AnfitriaoDeTeste>();
  std::promise<Resposta> resposta;
  // An ad-hoc task entry with no parameters, served directly through `servir_comando` without
  // going through the table lookup.
  const Comando comando{"tarefa_de_teste", {}, Modo::tarefa, &tarefa_de_teste};
  servir_comando(comando, Chamada{"tarefa_de_teste", Json::object(), anfitriao,
                                  [&](const Resposta& r) { resposta.set_value(r); }});
  // Blocks until the worker thread calls the responder; the promise carries the response across
  // threads.
  auto r = resposta.get_future().get();
  std::ostringstream aqui;
  aqui << std::this_thread::get_id();
  // A different thread id shows the task did not run on the caller's thread.
  EXPECT_NE(r.valor.get<std::string>(), aqui.str());
  // The event was emitted before the handler returned its answer, and waiting on the future orders
  // those writes before this read of the vector.
  EXPECT_EQ(anfitriao->eventos, std::vector<std::string>{R"(mt5-achado {"pasta_dados":"A"})"});
}

TEST(FormaDasRespostas, OrdemDasChavesNaoFinitosETextos) {
  // The keys are inserted in a non-alphabetical order, and the expected text keeps that insertion
  // order.
  Json registro;
  registro["ok"] = true;
  registro["erro"] = "";
  registro["html"] = "<p>";
  // NaN and negative infinity have no JSON form; the expected output writes both as null.
  registro["media"] = std::numeric_limits<double>::quiet_NaN();
  registro["queda"] = -std::numeric_limits<double>::infinity();
  registro["fator"] = 1.1;
  EXPECT_EQ(escrever_resposta(resposta_valor(registro)).json,
            R"({"ok":true,"erro":"","html":"<p>","media":null,"queda":null,"fator":1.1})");
  // A null value is written as the bare literal null.
  EXPECT_EQ(escrever_resposta(resposta_valor(nullptr)).json, "null");

  // `resposta_texto` builds a failed response. Its JSON is a string literal that escapes the
  // quotes and round-trips the accented characters and the dash unchanged.
  auto recusa = escrever_resposta(resposta_texto("não consegui gravar: \"x\" — sem espaço"));
  EXPECT_FALSE(recusa.ok);
  EXPECT_EQ(Json::parse(recusa.json).get<std::string>(), "não consegui gravar: \"x\" — sem espaço");

  // A text that is not UTF-8 cannot be written: the call is rejected with the writer's text.
  auto invalida = escrever_resposta(resposta_valor(std::string("a\xff")));
  // The failed write still yields a JSON string, the writer's error text, instead of broken
  // output.
  EXPECT_FALSE(invalida.ok);
  EXPECT_TRUE(Json::parse(invalida.json).is_string());
}

}  // namespace
}  // namespace vuro
