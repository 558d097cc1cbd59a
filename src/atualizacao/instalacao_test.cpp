/*
 * Tests the installation identifier's format, the reading of the stored file, the registration
 * POST against a local HTTP server, and both update entry points. Registro serves three mirrors
 * from one server, with routes set per test and a temporary folder holding instalacao.id. Falso
 * stands in for the updater and writes each step it is asked to do into a log the test owns. Tests
 * can then check both the answer and the order of steps. The last test builds the real updater
 * with test minisign keys: a properly signed package reaches the installer step, and a signature
 * over other bytes stops it.
 */
#include "atualizacao/instalacao.hpp"

#include <gtest/gtest.h>

#include <map>

#include "fontes_locais.hpp"
#include "minisign_teste.hpp"
#include "plataforma/instalador.hpp"

namespace vuro {
namespace {

using teste::base_recusada;
using teste::escrever_arquivo;
using teste::fontes_locais;
using teste::ler_arquivo;
using teste::PastaTemporaria;
using teste::resposta_http;
using teste::ServidorHttp;

// Both are valid version-4 forms; ID_A is the one stored before registration, and ID_B is the one
// mirrors hand out to replace it.
const std::string ID_A = "0f8e2c1a-9b3d-4e5f-8a7b-6c5d4e3f2a1b";
const std::string ID_B = "11111111-2222-4333-9444-555555555555";

TEST(IdInstalacao, FormaDeUuidVersao4Minusculo) {
  struct Caso {
    std::string id;
    bool valido;
  };
  // The refused cases are, in order: upper case, version digit 3, 35 bytes, 37 bytes, a hyphen
  // moved, and a non-hex 'g'.
  const Caso casos[] = {
      {ID_A, true},
      {"00000000-0000-4000-c000-000000000000", true},  // no variant test at position 19
      {"0F8E2C1A-9B3D-4E5F-8A7B-6C5D4E3F2A1B", false},
      {"0f8e2c1a-9b3d-3e5f-8a7b-6c5d4e3f2a1b", false},
      {"0f8e2c1a-9b3d-4e5f-8a7b-6c5d4e3f2a1", false},
      {"0f8e2c1a-9b3d-4e5f-8a7b-6c5d4e3f2a1bb", false},
      {"0f8e2c1a9b3d-4e5f-8a7b-6c5d4e3f2a1b-", false},
      {"0f8e2c1a-9b3d-4e5f-8a7b-6c5d4e3f2a1g", false},
      {"", false},
  };
  for (const auto& caso : casos) EXPECT_EQ(id_instalacao_valido(caso.id), caso.valido) << caso.id;

  // The file cases are: no file, an exact identifier, one padded with a space and CRLF (trimmed),
  // upper case (refused), and a trailing invalid UTF-8 byte (refused).
  PastaTemporaria pasta;
  const struct {
    std::optional<std::string> conteudo;
    std::string lido;
  } arquivos[] = {
      {std::nullopt, ""},          {ID_A, ID_A},
      {" " + ID_A + "\r\n", ID_A}, {"0F8E2C1A-9B3D-4E5F-8A7B-6C5D4E3F2A1B", ""},
      {ID_A + "\xFF", ""},
  };
  for (const auto& a : arquivos) {
    // Removing first lets the nullopt case test a missing file, and no case sees a previous case's
    // content.
    std::filesystem::remove(pasta / "instalacao.id");
    if (a.conteudo) escrever_arquivo(pasta / "instalacao.id", *a.conteudo);
    EXPECT_EQ(id_instalacao_guardado(pasta / "instalacao.id"), a.lido);
  }
}

// Three mirrors on one server under /m1, /m2, /m3.
struct Registro : teste::ServidorRotas {
  // Each Registro has its own folder, so an identifier written in one test never leaks into
  // another.
  PastaTemporaria pasta;
  std::filesystem::path arquivo() const { return pasta / "instalacao.id"; }
  FontesRemotas fontes() const {
    // Mirror order m1, m2, m3 is the order registrar_instalacao tries them.
    return fontes_locais({base() + "/m1", base() + "/m2", base() + "/m3"});
  }
};

TEST(RegistrarInstalacao, PrimeiroRegistroCriaOArquivo) {
  Registro r;
  // Only m1 has a route; the loop stops there, so exactly one request is expected. The extra "ok"
  // key shows unknown keys are ignored.
  r.respostas = {{"/m1/instalacao", resposta_http(200, R"({"id":")" + ID_A + R"(","ok":true})")}};
  registrar_instalacao(r.fontes(), "1.2.0", r.arquivo());
  auto pedidos = r.pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].metodo, "POST");
  EXPECT_EQ(pedidos[0].caminho, "/m1/instalacao");
  EXPECT_EQ(pedidos[0].cabecalhos["content-type"], "application/json");
  // No file exists yet, so the identifier is sent empty; "para" is the target version given to
  // registrar_instalacao.
  EXPECT_EQ(pedidos[0].corpo, R"({"de":"1.1.6","id":"","para":"1.2.0"})");
  EXPECT_EQ(ler_arquivo(r.arquivo()), ID_A);
}

// Each case checks which mirrors were asked and what the file holds afterwards.
TEST(RegistrarInstalacao, EspelhosEmOrdemERespostasQueNaoMudamNada) {
  struct Caso {
    const char* nome;
    std::map<std::string, std::string> respostas;
    std::vector<std::string> caminhos;
    std::string guardado;  // instalacao.id afterwards (it starts as ID_A and a line end)
  };
  // The stored value ends in a line end. A file still equal to this afterwards shows it was not
  // rewritten, since a write would store the bare identifier.
  const std::string antes = ID_A + "\n";
  const std::string com_b = R"({"id":")" + ID_B + "\"}";
  // A 500, a non-JSON body and a byte-order mark each move on to the next mirror. An empty object,
  // the same identifier, an invalid one, or a number stops at the first mirror and leaves the
  // file. With no routes, all three mirrors are tried.
  const Caso casos[] = {
      {"500 e depois 200",
       {{"/m1/instalacao", resposta_http(500, com_b)},
        {"/m2/instalacao", resposta_http(200, com_b)}},
       {"/m1/instalacao", "/m2/instalacao"},
       ID_B},
      {"200 sem JSON e depois 201",
       {{"/m1/instalacao", resposta_http(200, "ok", "text/plain")},
        {"/m2/instalacao", resposta_http(201, com_b)}},
       {"/m1/instalacao", "/m2/instalacao"},
       ID_B},
      {"200 com marca de ordem de bytes e depois 200",
       {{"/m1/instalacao", resposta_http(200, "\xEF\xBB\xBF" + com_b)},
        {"/m2/instalacao", resposta_http(200, "{}")}},
       {"/m1/instalacao", "/m2/instalacao"},
       antes},
      {"objeto vazio", {{"/m1/instalacao", resposta_http(200, "{}")}}, {"/m1/instalacao"}, antes},
      {"o mesmo id",
       {{"/m1/instalacao", resposta_http(200, R"({"id":")" + ID_A + "\"}")}},
       {"/m1/instalacao"},
       antes},
      {"id inválido",
       {{"/m1/instalacao", resposta_http(200, R"({"id":"ABC"})")}},
       {"/m1/instalacao"},
       antes},
      {"id que não é texto",
       {{"/m1/instalacao", resposta_http(200, R"({"id":7})")}},
       {"/m1/instalacao"},
       antes},
      {"nenhum responde", {}, {"/m1/instalacao", "/m2/instalacao", "/m3/instalacao"}, antes},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Registro r;
    r.respostas = caso.respostas;
    escrever_arquivo(r.arquivo(), antes);
    registrar_instalacao(r.fontes(), "1.2.0", r.arquivo());
    EXPECT_EQ(r.caminhos(), caso.caminhos);
    // Whatever the mirrors answer, the first request carries ID_A, trimmed of the stored line end.
    EXPECT_EQ(r.pedidos().front().corpo, R"({"de":"1.1.6","id":")" + ID_A + R"(","para":"1.2.0"})");
    EXPECT_EQ(ler_arquivo(r.arquivo()), caso.guardado);
  }
}

// An updater whose every step is the test's.
struct Falso : Atualizador {
  ProcuraAtualizacao procura;
  std::optional<std::string> falha_instalar;
  std::vector<std::string>* diario;
  Falso(ProcuraAtualizacao p, std::optional<std::string> f, std::vector<std::string>* d)
      : procura(std::move(p)), falha_instalar(std::move(f)), diario(d) {}
  ProcuraAtualizacao procurar() override {
    diario->push_back("procurar");
    return procura;
  }
  std::optional<std::string> baixar_e_instalar(const Atualizacao& a) override {
    diario->push_back("instalar " + a.versao);
    return falha_instalar;
  }
  void reiniciar() override { diario->push_back("reiniciar"); }
};

FabricaAtualizador fabrica(ProcuraAtualizacao procura, std::optional<std::string> falha,
                           std::vector<std::string>* diario) {
  // The lambda captures by value, so each call of the factory builds a fresh Falso with the same
  // scripted answers.
  return [=](std::string&) { return std::make_unique<Falso>(procura, falha, diario); };
}

const Atualizacao NOVA{"1.2.0", "", "https://p/x", "s"};

TEST(ProcurarApp, NuloOuAVersaoNova) {
  std::vector<std::string> diario;
  // Sets an error text and returns no updater, the factory's failure path.
  FabricaAtualizador sem_preparo = [](std::string& erro) -> std::unique_ptr<Atualizador> {
    erro = "x";
    return nullptr;
  };
  EXPECT_TRUE(procurar_app(sem_preparo).is_null());
  EXPECT_TRUE(procurar_app(fabrica(SemAtualizacao{}, {}, &diario)).is_null());
  EXPECT_TRUE(procurar_app(fabrica(ErroAtualizador{"x"}, {}, &diario)).is_null());
  // The key order follows the insertion order in procurar_app.
  EXPECT_EQ(procurar_app(fabrica(NOVA, {}, &diario)).dump(),
            R"({"versao":"1.2.0","versao_local":"1.1.6","notas":""})");
  Atualizacao com_notas = NOVA;
  com_notas.notas = "Correções";
  EXPECT_EQ(procurar_app(fabrica(com_notas, {}, &diario))["notas"], "Correções");
}

// One Registro serves every case, so its request count adds up across all five runs.
TEST(AplicarApp, RespostasDeCadaPasso) {
  Registro r;
  r.respostas = {{"/m1/instalacao", resposta_http(200, R"({"id":")" + ID_A + "\"}")}};
  struct Caso {
    const char* nome;
    FabricaAtualizador (*fazer)(std::vector<std::string>*);
    std::optional<std::string> resposta;
    std::vector<std::string> diario;
  };
  const Caso casos[] = {
      {"não prepara",
       [](std::vector<std::string>*) -> FabricaAtualizador {
         // Returns no updater and leaves the error text unset.
         return [](std::string&) -> std::unique_ptr<Atualizador> { return nullptr; };
       },
       "não consegui preparar a atualização",
       {}},
      {"erro na procura",
       [](auto* d) { return fabrica(ErroAtualizador{"x"}, {}, d); },
       "não consegui falar com o servidor",
       {"procurar"}},
      {"nada novo",
       [](auto* d) { return fabrica(SemAtualizacao{}, {}, d); },
       "não há versão nova",
       {"procurar"}},
      {"instalação falha",
       [](auto* d) { return fabrica(NOVA, "a assinatura do pacote não confere", d); },
       "a atualização não pôde ser instalada: a assinatura do pacote não confere",
       {"procurar", "instalar 1.2.0"}},
      {"instala e reinicia",
       [](auto* d) { return fabrica(NOVA, std::nullopt, d); },
       std::nullopt,
       {"procurar", "instalar 1.2.0", "reiniciar"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::vector<std::string> diario;
    EXPECT_EQ(aplicar_app(caso.fazer(&diario), r.fontes(), r.arquivo()), caso.resposta);
    EXPECT_EQ(diario, caso.diario);
  }
  // Only the two runs that found an update registered it.
  EXPECT_EQ(r.pedidos().size(), 2u);
  // The mirror hands out ID_A each time, so the file ends holding ID_A.
  EXPECT_EQ(ler_arquivo(r.arquivo()), ID_A);
}

TEST(AplicarApp, EspelhosForaDoArNaoImpedemODownload) {
  PastaTemporaria pasta;
  std::vector<std::string> diario;
  // Built from three bases that refuse connections, with the working client factory of
  // fontes_locais.
  FontesRemotas fora{{base_recusada(), base_recusada(), base_recusada()},
                     fontes_locais({}).criar_cliente};
  EXPECT_EQ(aplicar_app(fabrica(NOVA, std::nullopt, &diario), fora, pasta / "instalacao.id"),
            std::nullopt);
  EXPECT_EQ(diario, (std::vector<std::string>{"procurar", "instalar 1.2.0", "reiniciar"}));
  // No mirror answered, so no identifier file is ever created.
  EXPECT_FALSE(std::filesystem::exists(pasta / "instalacao.id"));
}

// The real updater on the test's server, with this system's installer step.
TEST(AplicarApp, PacoteAssinadoChegaAoInstaladorDoSistema) {
  // The manifest points at /pacote and carries a minisign signature over whatever bytes the test
  // chooses.
  teste::ChavesMinisign chaves;
  const std::string pacote = "instalador";
  Registro r;
  auto manifesto = [&](const std::string& assinatura) {
    Json m = {
        {"version", "1.2.0"},
        {"platforms",
         {{plataforma_do_programa(), {{"url", r.base() + "/pacote"}, {"signature", assinatura}}}}}};
    return resposta_http(200, m.dump());
  };
  r.respostas = {{"/pacote", resposta_http(200, pacote, "application/octet-stream")}};
  auto preparar = [&](std::string& erro) {
    ConfiguracaoAtualizador c;
    c.manifestos = {r.base() + "/update"};
    c.chave_publica = chaves.chave_publica();
    c.modo_instalador = "passive";
    c.plataforma = plataforma_do_programa();
    c.versao_atual = "1.1.6";
    c.cliente_manifesto = fontes_locais({}).criar_cliente;
    c.cliente_pacote = c.cliente_manifesto;
    c.instalar = executar_instalador;
    // Any restart fails the test, because both runs must stop at the install step.
    c.reiniciar = [] { FAIL() << "reiniciou"; };
    return preparar_atualizador(c, erro);
  };
  // The signature matches the package, so verification passes and the run reaches
  // executar_instalador. The failure text expected below comes from that installer step.
  r.respostas["/update"] = manifesto(chaves.assinatura(pacote));
  EXPECT_EQ(aplicar_app(preparar, r.fontes(), r.arquivo()),
            "a atualização não pôde ser instalada: " + std::string(INSTALADOR_SO_NO_WINDOWS));
  // Signing "outro" instead of the package bytes yields verificar_minisign's mismatch text through
  // FALHA_INSTALAR.
  r.respostas["/update"] = manifesto(chaves.assinatura("outro"));
  EXPECT_EQ(aplicar_app(preparar, r.fontes(), r.arquivo()),
            "a atualização não pôde ser instalada: a assinatura do pacote não confere");
}

}  // namespace
}  // namespace vuro
