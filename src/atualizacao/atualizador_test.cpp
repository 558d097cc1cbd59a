/*
 * Tests the updater against a local HTTP server whose routes each test fills with canned answers,
 * using a throwaway minisign key pair. Banco builds a configuration with three manifest addresses
 * on that server and records every installer call and restart. A test can then check which
 * addresses were asked, what reached the installer and in which mode. Case tables cover manifest
 * parsing and the outcome of a search.
 */
#include "atualizacao/atualizador.hpp"

#include <gtest/gtest.h>

#include <map>

#include "fontes_locais.hpp"
#include "minisign_teste.hpp"

namespace vuro {
namespace {

using teste::ChavesMinisign;
using teste::resposta_http;
using teste::ServidorHttp;

// Builds a manifest with one platform entry; its pub_date is one of the keys the reader skips.
std::string manifesto(std::string_view versao, std::string_view url, std::string_view assinatura,
                      std::string_view plataforma = "linux-x86_64") {
  Json m = Json::object();
  m["version"] = versao;
  m["pub_date"] = "2026-12-01T00:00:00Z";
  m["platforms"][std::string(plataforma)] = {{"signature", assinatura}, {"url", url}};
  return m.dump();
}

TEST(Manifesto, LidoPelaPlataformaDoPrograma) {
  auto a = ler_manifesto(
      R"({"version":"1.2.0","notes":"Novidades","platforms":{"linux-x86_64":{"url":"https://p/x","signature":"c2ln"},"windows-x86_64":{"url":"https://p/w","signature":"d"}}})",
      "linux-x86_64");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->versao, "1.2.0");
  EXPECT_EQ(a->notas, "Novidades");
  EXPECT_EQ(a->url, "https://p/x");
  EXPECT_EQ(a->assinatura, "c2ln");

  struct Caso {
    std::string texto;
    bool lido;
    std::string notas;
  };
  const std::string pacote = R"("platforms":{"linux-x86_64":{"url":"u","signature":"s"}})";
  // Null notes count as absent. Non-text notes, a missing or empty version, a number where text is
  // expected, a missing platform entry or signature, a leading byte-order mark and non-object JSON
  // are all refused.
  const Caso casos[] = {
      {"{\"version\":\"2\"," + pacote + "}", true, ""},
      {"{\"version\":\"2\",\"notes\":null," + pacote + "}", true, ""},
      {"{\"version\":\"2\",\"notes\":3," + pacote + "}", false, ""},
      {"{" + pacote + "}", false, ""},
      {"{\"version\":\"\"," + pacote + "}", false, ""},
      {"{\"version\":2," + pacote + "}", false, ""},
      {R"({"version":"2","platforms":{"windows-x86_64":{"url":"u","signature":"s"}}})", false, ""},
      {R"({"version":"2","platforms":{"linux-x86_64":{"url":"u"}}})", false, ""},
      {R"({"version":"2","platforms":{"linux-x86_64":{"url":1,"signature":"s"}}})", false, ""},
      {"\xEF\xBB\xBF{\"version\":\"2\"," + pacote + "}", false, ""},
      {"[1]", false, ""},
      {"<html>", false, ""},
  };
  for (const auto& caso : casos) {
    auto lido = ler_manifesto(caso.texto, "linux-x86_64");
    EXPECT_EQ(lido.has_value(), caso.lido) << caso.texto;
    if (lido) {
      EXPECT_EQ(lido->notas, caso.notas);
    }
  }
}

// An updater whose manifests, package and installer are the test's.
struct Banco : teste::ServidorRotas {
  ChavesMinisign chaves;
  std::vector<std::pair<std::string, std::string>> instalados;  // package, mode
  int reinicios = 0;

  ConfiguracaoAtualizador configuracao() {
    ConfiguracaoAtualizador c;
    // Three addresses on the same server, so a test can leave the early ones unrouted or failing
    // and still reach the later ones.
    c.manifestos = {base() + "/a/update", base() + "/b/latest.json", base() + "/c/update"};
    c.chave_publica = chaves.chave_publica();
    c.modo_instalador = "passive";
    c.plataforma = "linux-x86_64";
    c.versao_atual = "1.1.6";
    c.cliente_manifesto = teste::fontes_locais({}).criar_cliente;
    c.cliente_pacote = c.cliente_manifesto;
    // The installer only records the package and mode and reports success, so no real installation
    // runs.
    c.instalar = [this](std::string_view pacote,
                        std::string_view modo) -> std::optional<std::string> {
      instalados.emplace_back(pacote, modo);
      return std::nullopt;
    };
    c.reiniciar = [this] { ++reinicios; };
    return c;
  }

  std::unique_ptr<Atualizador> preparar() {
    std::string erro;
    auto a = preparar_atualizador(configuracao(), erro);
    EXPECT_NE(a, nullptr) << erro;
    return a;
  }
};

TEST(Atualizador, ManifestosEmOrdem) {
  Banco banco;
  const std::string bom = manifesto("1.2.0", "https://p/x", "c2ln");
  // /a/update has no route and /b answers 500, so the search moves on to /c; all three requests
  // are made.
  banco.respostas = {{"/b/latest.json", resposta_http(500, bom)},
                     {"/c/update", resposta_http(200, bom)}};
  auto procura = banco.preparar()->procurar();
  ASSERT_TRUE(std::holds_alternative<Atualizacao>(procura));
  EXPECT_EQ(std::get<Atualizacao>(procura).versao, "1.2.0");
  EXPECT_EQ(banco.pedidos().size(), 3u);

  struct Caso {
    const char* nome;
    std::map<std::string, std::string> respostas;
    int tipo;  // index in the variant
  };
  // Index 0 is SemAtualizacao, 1 Atualizacao and 2 ErroAtualizador. The 204 stops the search
  // before /b's manifest, and an equal version means no update. A v prefix still compares as
  // newer. A manifest without this platform, with no other route, ends in an error.
  const Caso casos[] = {
      {"204 é não haver",
       {{"/a/update", resposta_http(204, "", "")}, {"/b/latest.json", resposta_http(200, bom)}},
       0},
      {"mesma versão", {{"/a/update", resposta_http(200, manifesto("1.1.6", "u", "s"))}}, 0},
      {"v antes do número", {{"/a/update", resposta_http(200, manifesto("v1.1.7", "u", "s"))}}, 1},
      {"sem pacote para a plataforma",
       {{"/a/update", resposta_http(200, manifesto("2.0.0", "u", "s", "windows-x86_64"))}},
       2},
      {"nenhum responde", {}, 2},
  };
  for (const auto& caso : casos) {
    Banco b;
    b.respostas = caso.respostas;
    EXPECT_EQ(b.preparar()->procurar().index(), static_cast<std::size_t>(caso.tipo)) << caso.nome;
  }
}

TEST(Atualizador, SoInstalaPacoteComAssinaturaQueConfere) {
  Banco banco;
  const std::string pacote = "instalador assinado";
  banco.respostas = {{"/pacote", resposta_http(200, pacote, "application/octet-stream")},
                     {"/sumiu", resposta_http(404, pacote, "")}};
  auto atualizador = banco.preparar();
  // Signed with the bank's own key, so the first download installs once in the configured mode.
  Atualizacao a{"1.2.0", "", banco.base() + "/pacote", banco.chaves.assinatura(pacote)};
  EXPECT_EQ(atualizador->baixar_e_instalar(a), std::nullopt);
  ASSERT_EQ(banco.instalados.size(), 1u);
  EXPECT_EQ(banco.instalados[0].first, pacote);
  EXPECT_EQ(banco.instalados[0].second, "passive");
  // The package request carries the Accept header, which the test server keys in lower case.
  EXPECT_EQ(banco.pedidos().back().cabecalhos["accept"], "application/octet-stream");

  Atualizacao falsa = a;
  falsa.assinatura = banco.chaves.assinatura("outro instalador");
  EXPECT_EQ(atualizador->baixar_e_instalar(falsa), "a assinatura do pacote não confere");
  Atualizacao de_outro = a;
  // A signature from a fresh key pair is refused with a different message than a signature made
  // with the right key over other bytes.
  de_outro.assinatura = ChavesMinisign().assinatura(pacote);
  EXPECT_EQ(atualizador->baixar_e_instalar(de_outro), "a assinatura foi feita com outra chave");
  Atualizacao sumiu = a;
  sumiu.url = banco.base() + "/sumiu";
  EXPECT_EQ(atualizador->baixar_e_instalar(sumiu), "o servidor respondeu com o código 404");
  EXPECT_EQ(banco.instalados.size(), 1u);  // nothing more reached the installer
}

TEST(Atualizador, PrepararPedeChaveMinisignEEnderecos) {
  Banco banco;
  std::string erro;
  auto sem_chave = banco.configuracao();
  sem_chave.chave_publica = "";
  // An empty key is not a minisign key, so no updater is made.
  EXPECT_EQ(preparar_atualizador(sem_chave, erro), nullptr);
  EXPECT_EQ(erro, "a chave pública das atualizações não é uma chave minisign");
  auto sem_enderecos = banco.configuracao();
  sem_enderecos.manifestos.clear();
  EXPECT_EQ(preparar_atualizador(sem_enderecos, erro), nullptr);
}

}  // namespace
}  // namespace vuro
