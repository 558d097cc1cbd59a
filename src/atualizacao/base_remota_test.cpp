/*
 * Exercises reading, searching and applying the base against local HTTP servers, each test inside
 * a temporary app folder. Espelhos serves the three mirrors from one routing server and records
 * each requested path. Tests can therefore check which mirrors were contacted and in what order.
 * Other cases swap single bases for an address that refuses connections, or use separate servers.
 * Results are checked through the returned values and through the files left in the app folder.
 */
#include "atualizacao/base_remota.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <thread>

#include "fontes_locais.hpp"

namespace vuro {
namespace {

using namespace std::chrono_literals;
using teste::base_recusada;
using teste::escrever_arquivo;
using teste::fontes_locais;
using teste::ler_arquivo;
using teste::PastaDoAppTemporaria;
using teste::resposta_http;
using teste::ServidorHttp;

// One server holding the three mirrors under /m1, /m2 and /m3.
class Espelhos {
 public:
  // Maps request paths to full raw HTTP responses. The tests show that unlisted paths answer with
  // an error status.
  explicit Espelhos(std::map<std::string, std::string> respostas) {
    rotas_.respostas = std::move(respostas);
  }
  // The nth mirror's base on the shared server. base(2) ends in "/m2".
  std::string base(int n) const { return rotas_.base() + "/m" + std::to_string(n); }
  // Mirrors in order 1, 2, 3. Tests replace entries to simulate refused bases.
  FontesRemotas fontes() const { return fontes_locais({base(1), base(2), base(3)}); }
  // Paths actually requested so far, in arrival order.
  std::vector<std::string> caminhos() const { return rotas_.caminhos(); }

 private:
  teste::ServidorRotas rotas_;
};

// A 200 response wrapping `corpo`.
std::string json_ok(std::string_view corpo) {
  return resposta_http(200, corpo);
}

// A notice that passes validation and is newer than the program, per the cases below.
const std::string APP_NOVO =
    R"({"versao":"1.2.0","rotulo":"Nova","texto":"Baixe","url":"https://b.example.com/v"})";

// documento(5, "\"a\":1") gives {"versao":5,"a":1}, and documento(5) gives {"versao":5}.
std::string documento(std::uint32_t versao, std::string_view resto = "") {
  std::string d = "{\"versao\":" + std::to_string(versao);
  if (!resto.empty()) d += "," + std::string(resto);
  return d + "}";
}

// Covers the strict reader alone: object and array forms, unknown keys, whitespace, and the type,
// range and encoding rejections.
TEST(LerBaseRemota, FormasAceitasERecusadas) {
  struct Caso {
    std::string texto;
    bool aceito;
  };
  // An accepted case must have an unsigned 32-bit integer versao. Optional text fields cannot be
  // null, while dicas and app may be. Duplicate keys, a leading mark, trailing text and bytes that
  // are not UTF-8 are all refused.
  const Caso casos[] = {
      {R"({"versao":3})", true},
      {R"({"versao":0,"dicas":null,"outra":[1,{"x":2}]})", true},
      {R"([3,"2026-01-02","n","1.0.0",{"r":1},[],[],null])", true},
      {R"([3])", true},
      {R"({"versao":1,"redes":[{"rotulo":"x","url":"http://sem-tls"}]})",
       true},  // read, not judged
      {R"({"versao":1,"app":null})", true},
      {" \t\r\n{\"versao\":1}\n ", true},
      {R"([])", false},
      {R"([3,"","","",null,[],[],null,1])", false},
      {R"({"publicada_em":"x"})", false},
      {R"({"versao":-1})", false},
      {R"({"versao":4294967296})", false},
      {R"({"versao":1.0})", false},
      {R"({"versao":1e2})", false},
      {R"({"versao":"1"})", false},
      {R"({"versao":1,"novidades":null})", false},
      {R"({"versao":1,"redes":{}})", false},
      {R"({"versao":1,"redes":[{"rotulo":"x"}]})", false},
      {R"({"versao":1,"videos":[{"arquivo":"a.mp4"}]})", false},
      {R"({"versao":1,"app":{"versao":"1.2.0"}})", false},
      {R"({"versao":1,"versao":2})", false},
      {"\xEF\xBB\xBF{\"versao\":1}", false},
      {R"({"versao":1} x)", false},
      {"{\"versao\":1,\"novidades\":\"\xC3\"}", false},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(ler_base_remota(caso.texto).has_value(), caso.aceito) << caso.texto;
  }
  // The array form sets fields by position. Missing trailing entries leave the defaults, so app is
  // absent here.
  auto base = ler_base_remota(R"([7,"ontem","novo","1.0.0",{"r":[1]},[["i","r","https://x"]]])");
  ASSERT_TRUE(base);
  EXPECT_EQ(base->versao, 7u);
  EXPECT_EQ(base->publicada_em, "ontem");
  EXPECT_EQ(base->app_minimo, "1.0.0");
  EXPECT_EQ(base->dicas.dump(), R"({"r":[1]})");
  ASSERT_EQ(base->redes.size(), 1u);
  EXPECT_EQ(base->redes[0].url, "https://x");
  EXPECT_FALSE(base->app);
}

// With every base refused and no stored file, the search answers the defaults and leaves the
// folder untouched.
TEST(ProcurarBase, SemDicasESemServidorAnswersDefaultsAndWritesNothing) {
  PastaDoAppTemporaria app;
  ResultadoBase r = procurar_base(fontes_locais({base_recusada(), base_recusada()}));
  EXPECT_EQ(
      json_do_resultado_base(r).dump(),
      R"({"tem":false,"versao":1,"versao_local":1,"publicada_em":"","novidades":"","app":null})");
  // No document was found, so the notice sync never runs and config.json is not created.
  EXPECT_FALSE(std::filesystem::exists(app / "config.json"));
  EXPECT_FALSE(std::filesystem::exists(app / "dicas.json"));
}

TEST(ProcurarBase, EspelhosEmOrdemAteOPrimeiroDocumentoLegivel) {
  PastaDoAppTemporaria app;
  {
    // Refused, then 404, then a document: the third is used.
    Espelhos espelhos({{"/m3/base.json", json_ok(documento(5, R"("novidades":"n3")"))}});
    FontesRemotas fontes = espelhos.fontes();
    // The first base refuses connections, so only m2 (a 404) and m3 appear in the recorded paths.
    fontes.bases[0] = base_recusada();
    ResultadoBase r = procurar_base(fontes);
    EXPECT_TRUE(r.tem);
    EXPECT_EQ(r.versao, 5u);
    EXPECT_EQ(r.novidades, "n3");
    // m1 is absent because a refused connection never reaches the server.
    EXPECT_EQ(espelhos.caminhos(), (std::vector<std::string>{"/m2/base.json", "/m3/base.json"}));
  }
  {
    // A document with a malformed entry is refused whole; the first good one ends the loop.
    Espelhos espelhos({
        {"/m1/base.json", json_ok(documento(9, R"("redes":[{"rotulo":"sem url"}])"))},
        {"/m2/base.json", json_ok(documento(4, R"("novidades":"n2")"))},
        {"/m3/base.json", json_ok(documento(8))},
    });
    // m1 is rejected for its link lacking a url, m2 wins with version 4, and m3 is never asked.
    ResultadoBase r = procurar_base(espelhos.fontes());
    EXPECT_EQ(r.versao, 4u);
    EXPECT_EQ(espelhos.caminhos(), (std::vector<std::string>{"/m1/base.json", "/m2/base.json"}));
  }
  {
    // A byte-order mark or a 500 status moves on too; the bytes are read as they come.
    Espelhos espelhos({
        {"/m1/base.json", json_ok("\xEF\xBB\xBF" + documento(9))},
        {"/m2/base.json", resposta_http(500, documento(9))},
        {"/m3/base.json", json_ok(documento(2))},
    });
    // m1 fails on the mark and m2 on its status, so m3's version 2 is used.
    EXPECT_EQ(procurar_base(espelhos.fontes()).versao, 2u);
  }
}

// A base that does not answer in time counts as a transport error, and the search moves on.
TEST(ProcurarBase, UmEspelhoLentoEsgotaOTempoEOProximoResponde) {
  PastaDoAppTemporaria app;
  // The slow mirror answers only once the search has ended: what it found came from the next.
  std::promise<void> soltar;
  // Shared so the server's handler can wait on it while the test thread releases it.
  std::shared_future<void> solto = soltar.get_future().share();
  // Blocks until released, which happens only after procurar_base has returned.
  ServidorHttp lento([solto](const teste::PedidoHttp&) {
    solto.wait();
    return json_ok(documento(9));
  });
  ServidorHttp bom([](const teste::PedidoHttp&) { return json_ok(documento(3)); });
  ResultadoBase r = procurar_base(fontes_locais({lento.base(), bom.base()}));
  // Released after the search so the slow server can finish and shut down.
  soltar.set_value();
  EXPECT_EQ(r.versao, 3u);
}

// The local version comes from dicas.json, with unreadable files counting as 1. The offer depends
// on a strictly newer remote version and on app_minimo.
TEST(ProcurarBase, VersaoLocalEOfertaDaBaseNova) {
  struct Caso {
    const char* nome;
    std::optional<std::string> dicas;  // dicas.json's bytes, none for no file
    std::string remoto;
    bool tem;
    std::uint32_t versao;
    std::uint32_t versao_local;
  };
  // The expectations show that app_minimo "1.1.7" withholds the base and "1.1.6" does not. In both
  // of those cases versao stays local when nothing is offered.
  const Caso casos[] = {
      {"local 0, remoto 1", documento(0), documento(1), true, 1, 0},
      {"sem versao local", std::string(R"({"novidades":"x"})"), documento(1), false, 1, 1},
      {"chave repetida", std::string(R"({"versao":5,"versao":5})"), documento(2), true, 2, 1},
      {"marca de ordem", "\xEF\xBB\xBF" + documento(5), documento(2), true, 2, 1},
      {"nao UTF-8", std::string("{\"versao\":5,\"novidades\":\"\xFF\"}"), documento(2), true, 2, 1},
      {"igual", documento(4), documento(4), false, 4, 4},
      {"mais antigo", documento(4), documento(3), false, 4, 4},
      {"programa velho demais", documento(1), documento(2, R"("app_minimo":"1.1.7")"), false, 1, 1},
      {"programa exato", documento(1), documento(2, R"("app_minimo":"1.1.6")"), true, 2, 1},
      {"sem minimo", documento(1), documento(2, R"("app_minimo":"")"), true, 2, 1},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // A fresh folder for each case, so no dicas.json or config.json leaks between cases.
    PastaDoAppTemporaria app;
    if (caso.dicas) escrever_arquivo(app / "dicas.json", *caso.dicas);
    Espelhos espelhos({{"/m1/base.json", json_ok(caso.remoto)}});
    ResultadoBase r = procurar_base(espelhos.fontes());
    EXPECT_EQ(r.tem, caso.tem);
    EXPECT_EQ(r.versao, caso.versao);
    EXPECT_EQ(r.versao_local, caso.versao_local);
  }
}

// The notice is stored and returned only when it is valid, newer than the program and served over
// https. A prerelease of a newer version still qualifies.
TEST(ProcurarBase, AvisoDeVersaoNovaSoQuandoValidoEMaisNovo) {
  struct Caso {
    std::string app;
    bool aviso;
  };
  const Caso casos[] = {
      {APP_NOVO, true},
      {R"({"versao":"1.2.0-beta","url":"https://b.example.com/v"})", true},
      {R"({"versao":"1.1.6","url":"https://b.example.com/v"})", false},
      {R"({"versao":"1.2.0","url":"http://b.example.com/v"})", false},
      {"null", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.app);
    PastaDoAppTemporaria app;
    // An old base with an unusable minimum still carries its notice.
    Espelhos espelhos(
        {{"/m1/base.json", json_ok(documento(1, R"("app_minimo":"9.0.0","app":)" + caso.app))}});
    ResultadoBase r = procurar_base(espelhos.fontes());
    EXPECT_FALSE(r.tem);
    EXPECT_EQ(r.app.has_value(), caso.aviso);
    // config.json follows the returned notice in every case.
    EXPECT_EQ(carregar_config().baixar_app.has_value(), caso.aviso);
  }
}

// Three steps share one folder and so build on one another's config.json.
TEST(ProcurarBase, AvisoGuardadoAcompanhaODocumento) {
  PastaDoAppTemporaria app;
  {
    // No config.json yet: it is created with the default links and video and the notice.
    Espelhos espelhos({{"/m1/base.json", json_ok(documento(1, R"("app":)" + APP_NOVO))}});
    // No stored notice differs from the served one, so config.json is written.
    ResultadoBase r = procurar_base(espelhos.fontes());
    ASSERT_TRUE(r.app);
    EXPECT_EQ(
        json_do_resultado_base(r).dump(),
        R"({"tem":false,"versao":1,"versao_local":1,"publicada_em":"","novidades":"",)"
        R"("app":{"versao":"1.2.0","rotulo":"Nova","texto":"Baixe","url":"https://b.example.com/v"}})");
    Config esperada = config_padrao();
    esperada.baixar_app = r.app;
    // The new file is the default config plus the notice, in the formatted layout.
    EXPECT_EQ(ler_arquivo(app / "config.json"), config_formatada(esperada));
  }
  {
    // Same version and address, other label: the file is left as it is (here, compact).
    Config guardada = config_padrao();
    // Same version and url as APP_NOVO, with a different label and text.
    guardada.baixar_app = AppNovo{"1.2.0", "Outra", "", "https://b.example.com/v"};
    std::string compacta = json_da_config(guardada).dump();
    escrever_arquivo(app / "config.json", compacta);
    Espelhos espelhos({{"/m1/base.json", json_ok(documento(1, R"("app":)" + APP_NOVO))}});
    procurar_base(espelhos.fontes());
    // mesmo_aviso ignores the label, so the compact file is not rewritten.
    EXPECT_EQ(ler_arquivo(app / "config.json"), compacta);
  }
  {
    // A document without a notice clears the stored one.
    Espelhos espelhos({{"/m1/base.json", json_ok(documento(1))}});
    procurar_base(espelhos.fontes());
    EXPECT_FALSE(carregar_config().baixar_app);
    // Clearing writes the key as null, not as an absent key.
    EXPECT_NE(ler_arquivo(app / "config.json").find("\"baixar_app\": null"), std::string::npos);
  }
}

// Applies a document declared as ISO-8859-1. The test checks the UTF-8 text stored in dicas.json,
// the filtered links, the videos, the version in config, and that other config fields survive.
TEST(AplicarBase, GravaOTextoDecodificadoEAtualizaLinksEVideos) {
  PastaDoAppTemporaria app;
  Config antes = config_padrao();
  antes.versao = 2;
  antes.qr = "https://q.example.com/qr.png";
  // gravar_config returns an error only on failure, so an empty result means it was written.
  ASSERT_FALSE(gravar_config(antes));
  // ISO-8859-1 declared by charset (read as the web reads it, windows-1252), with a mark-less body.
  std::string latin1 =
      "{\"versao\":7,\"novidades\":\"Atualiza\xE7\xE3o\",\"redes\":["
      "{\"rotulo\":\"boa\",\"url\":\"https://a.example.com\"},"
      "{\"rotulo\":\"ruim\",\"url\":\"http://a.example.com\"}],"
      "\"videos\":[{\"titulo\":\"V\",\"url\":\"https://v.example.com/1\"}]}";
  Espelhos espelhos(
      {{"/m1/base.json", resposta_http(200, latin1, "application/json; charset=\"ISO-8859-1\"")}});
  // The charset parameter is quoted, so charset_do_tipo must strip the quotes.
  auto r = aplicar_base(espelhos.fontes());
  ASSERT_TRUE(std::holds_alternative<std::uint32_t>(r));
  EXPECT_EQ(std::get<std::uint32_t>(r), 7u);
  std::string dicas = ler_arquivo(app / "dicas.json");
  EXPECT_NE(dicas.find("Atualiza\xC3\xA7\xC3\xA3o"), std::string::npos);
  // Each of the two high bytes becomes two UTF-8 bytes, giving a text two bytes longer.
  EXPECT_EQ(dicas.size(), latin1.size() + 2);  // the same text, not re-serialised

  Config depois = carregar_config();
  ASSERT_EQ(depois.redes.size(), 1u);
  EXPECT_EQ(depois.redes[0].rotulo, "boa");
  ASSERT_EQ(depois.videos.size(), 1u);
  EXPECT_EQ(depois.videos[0].url, "https://v.example.com/1");
  EXPECT_EQ(depois.versao, 7u);
  // Only redes, videos and versao change, so qr is carried over.
  EXPECT_EQ(depois.qr, antes.qr);

  // Read back as the stored version.
  Espelhos de_novo({{"/m1/base.json", json_ok(documento(7))}});
  // A later search reads the stored file, proving the applied text is readable by the strict
  // reader.
  EXPECT_EQ(procurar_base(de_novo.fontes()).versao_local, 7u);
}

// Empty lists skip the config entirely, and a list that filters to nothing is stored empty.
TEST(AplicarBase, ListasVaziasOuInvalidas) {
  PastaDoAppTemporaria app;
  {
    // Both lists empty: dicas.json written, config.json not created.
    Espelhos espelhos({{"/m1/base.json", json_ok(documento(3, R"("redes":[],"videos":[])"))}});
    EXPECT_EQ(std::get<std::uint32_t>(aplicar_base(espelhos.fontes())), 3u);
    EXPECT_EQ(ler_arquivo(app / "dicas.json"), documento(3, R"("redes":[],"videos":[])"));
    // Neither list has entries, so the config step is skipped.
    EXPECT_FALSE(std::filesystem::exists(app / "config.json"));
  }
  {
    // Every link invalid: the stored list is empty and reads back as the defaults; an older
    // document is applied all the same.
    Espelhos espelhos({{"/m1/base.json",
                        json_ok(documento(1, R"("redes":[{"rotulo":" ","url":"https://a"}])"))}});
    // A blank label makes the only link invalid. Version 1 is applied even though it is older than
    // the stored 3.
    EXPECT_EQ(std::get<std::uint32_t>(aplicar_base(espelhos.fontes())), 1u);
    EXPECT_NE(ler_arquivo(app / "config.json").find("\"redes\": []"), std::string::npos);
    // The empty stored list reads back as the default links.
    EXPECT_EQ(carregar_config().redes, config_padrao().redes);
    EXPECT_EQ(carregar_config().versao, 1u);
  }
}

// The mark is removed by decodificar_web before parsing, and it is absent from the stored text.
TEST(AplicarBase, MarcaDeOrdemRemovidaAoGravar) {
  PastaDoAppTemporaria app;
  Espelhos espelhos({{"/m1/base.json", json_ok("\xEF\xBB\xBF" + documento(6))}});
  EXPECT_EQ(std::get<std::uint32_t>(aplicar_base(espelhos.fontes())), 6u);
  EXPECT_EQ(ler_arquivo(app / "dicas.json"), documento(6));
}

// The error returned is the most recent cause among the bases, and nothing is written.
TEST(AplicarBase, FalhasLembramAUltimaCausa) {
  PastaDoAppTemporaria app;
  struct Caso {
    const char* nome;
    std::map<std::string, std::string> respostas;
    bool primeiro_recusa;
    std::string esperado;
  };
  // Promises 50 bytes but sends fewer and closes, so the transfer ends as a body failure.
  const std::string cortada =
      "HTTP/1.1 200 OK\r\nContent-Length: 50\r\nConnection: close\r\n\r\n{\"versao\":";
  // In "corpo cortado por último", m2's [] sets FORMATO_INESPERADO and m3's cut body then replaces
  // it. "formato por último" runs the other way round.
  const Caso casos[] = {
      {"500 com HTML e o resto fora do ar",
       {{"/m1/base.json", resposta_http(500, "<html>", "text/html")}},
       false,
       "o arquivo recebido não está no formato esperado"},
      {"tudo fora do ar", {}, true, "não consegui falar com o servidor"},
      // A redirect that never ends brings no answer: nothing was received to be incomplete.
      {"redirecionamento sem fim",
       {{"/m1/base.json",
         "HTTP/1.1 302 X\r\nLocation: /m1/base.json\r\nContent-Length: 0\r\nConnection: "
         "close\r\n\r\n"}},
       false,
       "não consegui falar com o servidor"},
      {"corpo cortado por último",
       {{"/m2/base.json", resposta_http(200, "[]")}, {"/m3/base.json", cortada}},
       true,
       "resposta incompleta do servidor"},
      {"formato por último",
       {{"/m2/base.json", cortada}, {"/m3/base.json", resposta_http(404, "")}},
       true,
       "o arquivo recebido não está no formato esperado"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Espelhos espelhos(caso.respostas);
    FontesRemotas fontes = espelhos.fontes();
    if (caso.primeiro_recusa) fontes.bases[0] = base_recusada();
    // Cases with at most one route refuse the other mirrors so that only the listed answer counts.
    if (caso.respostas.size() <= 1) {
      fontes.bases[1] = base_recusada();
      fontes.bases[2] = base_recusada();
    }
    auto r = aplicar_base(fontes);
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_EQ(std::get<std::string>(r), caso.esperado);
    // Every case fails before the write, so neither file appears.
    EXPECT_FALSE(std::filesystem::exists(app / "dicas.json"));
    EXPECT_FALSE(std::filesystem::exists(app / "config.json"));
  }
}

TEST(AplicarBase, FalhaAoGravarDicasDeixaAConfiguracao) {
  PastaDoAppTemporaria app;
  // A non-empty directory at dicas.json's path makes the atomic write fail.
  std::filesystem::create_directories(app / "dicas.json" / "ocupado");
  Espelhos espelhos(
      {{"/m1/base.json", json_ok(documento(3, R"("redes":[{"rotulo":"r","url":"https://a"}])"))}});
  auto r = aplicar_base(espelhos.fontes());
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_TRUE(std::get<std::string>(r).starts_with("não consegui gravar: "));
  EXPECT_GT(std::get<std::string>(r).size(), std::string("não consegui gravar: ").size());
  // The write failed first, so config.json is never touched.
  EXPECT_FALSE(std::filesystem::exists(app / "config.json"));
}

// A factory that builds no client makes apply report its reason and makes the search offer
// nothing.
TEST(AplicarBase, ClienteQueNaoSeMontaDizPorque) {
  PastaDoAppTemporaria app;
  FontesRemotas fontes{{"http://127.0.0.1:1"},
                       [](std::string& erro) -> std::unique_ptr<ClienteHttp> {
                         erro = "sem TLS";
                         return nullptr;
                       }};
  auto r = aplicar_base(fontes);
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_EQ(std::get<std::string>(r), "não consegui preparar a conexão: sem TLS");
  // The search drops the reason and answers the defaults.
  EXPECT_FALSE(procurar_base(fontes).tem);
}

// Checks that every mirror is https and ends in the program's path, and that neighbouring entries
// differ.
TEST(Espelhos, TresBasesHttpsNoCaminhoDoPrograma) {
  for (const auto& base : ESPELHOS) {
    EXPECT_TRUE(base.starts_with("https://")) << base;
    EXPECT_TRUE(base.ends_with("/cadrix-vuro")) << base;
  }
  EXPECT_NE(ESPELHOS[0], ESPELHOS[1]);
  EXPECT_NE(ESPELHOS[1], ESPELHOS[2]);
}

}  // namespace
}  // namespace vuro
