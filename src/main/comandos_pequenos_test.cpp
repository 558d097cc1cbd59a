/*
 * Tests the small commands at two levels: the openers and the zoom clamp called directly, and each
 * command sent through the dispatcher as the page sends it. AbridorFalso turns an opener's outcome
 * into either the refusal sentence or a recorded target, so a test can check that a refused path
 * never reaches the system. The AbrirArquivo fixture builds a profile folder, a sibling whose name
 * extends it and an outside folder, linked to each other, and skips when links cannot be made.
 * ComandosPequenos points the app data folder, the profile and the opener program at a temporary
 * tree through environment variables.
 */
#include "main/comandos_pequenos.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <future>
#include <limits>

#include "ambiente_temporario.hpp"
#include "atualizacao/enderecos.hpp"
#include "main/busca.hpp"
#include "main/comandos.hpp"
#include "mt5/pasta_app.hpp"
#include "pasta_temporaria.hpp"
#include "plataforma/caminho.hpp"
#include "plataformas_teste.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::AmbienteTemporario;
using teste::escrever_arquivo;
using teste::PastaTemporaria;

// Reads what a guarded opener decided: the sentence of a refused check, or nothing when it hands
// a target to the system, which is recorded.
struct AbridorFalso {
  // Targets handed to the system, in order; it stays empty while every check refuses.
  std::vector<std::string> chamadas;
  std::optional<std::string> decidir(const Desfecho& desfecho) {
    // A Resposta here is a refusal, read as its sentence; any other outcome is taken as an
    // Abertura and its target is recorded.
    if (const auto* resposta = std::get_if<Resposta>(&desfecho)) {
      return resposta->valor.get<std::string>();
    }
    chamadas.push_back(std::get<Abertura>(desfecho).alvo);
    return std::nullopt;
  }
};

TEST(AbrirLink, SoEnderecosDaConfiguracaoByteAByte) {
  Config config = config_padrao();
  // redes[4] is the link pushed here, since removing the last link later makes redes[4] refused,
  // so the default has four; the video and the qr address are set to show that they never become
  // allowed.
  config.redes.push_back({"", "Outro", "https://outro.example.com/perfil"});
  config.videos.push_back({"Vídeo", "", "https://videos.example.com/v1"});
  config.qr = "https://qr.example.com/qr.png";
  config.baixar_app = AppNovo{"2.0.0", "", "", "https://baixar.example.com/novo"};
  const std::string novidades(enderecos::PAGINA_NOVIDADES);

  // Each allowed address must open exactly once, with the target being the address as given.
  for (const std::string& url :
       {config.redes[0].url, config.redes[4].url, novidades, config.baixar_app->url}) {
    AbridorFalso abridor;
    EXPECT_EQ(abridor.decidir(abrir_link(url, config)), std::nullopt) << url;
    EXPECT_EQ(abridor.chamadas, std::vector<std::string>{url});
  }

  // Erasing the character at index 4 drops the 's' of the scheme, leaving an http form of the news
  // page.
  std::string http = novidades;
  http.erase(4, 1);
  // Near misses of allowed addresses (spaces, scheme, truncation, case) next to configured
  // addresses that are not links (video, qr), the empty text and a file address.
  const std::string recusados[] = {
      novidades + " ",
      " " + novidades,
      http,
      novidades.substr(0, novidades.size() - 1),
      "HTTPS" + novidades.substr(5),
      config.videos[1].url,
      config.qr,
      "",
      "file:///etc/passwd",
  };
  for (const std::string& url : recusados) {
    AbridorFalso abridor;
    EXPECT_EQ(abridor.decidir(abrir_link(url, config)), "endereço não permitido") << url;
    EXPECT_TRUE(abridor.chamadas.empty()) << url;
  }

  // An entry dropped from the configuration is no longer allowed, nor is a notice gone.
  Config sem = config;
  // pop_back removes the link pushed above and reset drops the download notice, so both addresses
  // leave the allowed list.
  sem.redes.pop_back();
  sem.baixar_app.reset();
  for (const std::string& url : {config.redes[4].url, config.baixar_app->url}) {
    AbridorFalso abridor;
    EXPECT_EQ(abridor.decidir(abrir_link(url, sem)), "endereço não permitido") << url;
    EXPECT_TRUE(abridor.chamadas.empty());
  }
}

// A failure of the browser's opener is one sentence: what failed, then the system's reason.
TEST(AbrirLink, FalhaDoNavegador) {
  Config config = config_padrao();
  // redes[1] is a default link, so the outcome is an Abertura; resposta_da_abertura then builds
  // the answer for a launch failing with code 2, the browser prefix followed by the system's
  // reason.
  Desfecho desfecho = abrir_link(config.redes[1].url, config);
  ASSERT_TRUE(std::holds_alternative<Abertura>(desfecho));
  EXPECT_EQ(resposta_da_abertura(std::get<Abertura>(desfecho), FalhaAoAbrir{{}, 2}).valor,
            "não consegui abrir o navegador: " + teste::nao_abriu(2));
}

// A profile folder beside a sibling whose name extends it, and a place outside both.
class AbrirArquivo : public ::testing::Test {
 protected:
  // The files cover each extension rule: accepted types in both cases and "..csv", then names to
  // refuse (.htm, none, trailing dot, ".csv" alone, .txt, bytes that are not UTF-8) and a
  // directory named like a csv.
  void SetUp() override {
    escrever_arquivo(perfil / "Downloads" / "relatorio.html", "<html>");
    escrever_arquivo(perfil / "Downloads" / "RELATORIO.HTML", "<html>");
    escrever_arquivo(perfil / "Downloads" / "planilha.xlsx", "PK");
    escrever_arquivo(perfil / "Downloads" / "dia.csv", "a;b");
    escrever_arquivo(perfil / "Downloads" / "..csv", "a;b");
    escrever_arquivo(perfil / "Downloads" / "pagina.htm", "<html>");
    escrever_arquivo(perfil / "Downloads" / "sem_extensao", "x");
    escrever_arquivo(perfil / "Downloads" / "ponto.", "x");
    escrever_arquivo(perfil / "Downloads" / ".csv", "x");
    escrever_arquivo(perfil / "Downloads" / "dados.txt", "x");
    escrever_arquivo(perfil / "Downloads" / "nome\xFF.cs\xFF", "x");
    fs::create_directories(perfil / "Downloads" / "pasta.csv");
    escrever_arquivo(vizinho / "Downloads" / "alheio.csv", "a;b");
    escrever_arquivo(fora / "segredo.csv", "a;b");
    // atalho.csv leads out of the profile, atalho_pasta is a folder link to the outside,
    // disfarce.csv gives a .txt a csv name, and volta.csv leads from outside back in; if any link
    // cannot be made the test is skipped.
    if (!vuro::teste::ligar(fora / "segredo.csv", perfil / "Downloads" / "atalho.csv"))
      GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
    if (!vuro::teste::ligar(fora, perfil / "Downloads" / "atalho_pasta"))
      GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
    if (!vuro::teste::ligar(perfil / "Downloads" / "dados.txt",
                            perfil / "Downloads" / "disfarce.csv"))
      GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
    if (!vuro::teste::ligar(perfil / "Downloads" / "dia.csv", fora / "volta.csv"))
      GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
  }

  std::optional<std::string> abrir(const fs::path& caminho,
                                   std::optional<std::string> pasta_perfil) {
    return abridor.decidir(abrir_arquivo(caminho.string(), pasta_perfil));
  }
  std::optional<std::string> abrir(const fs::path& caminho) {
    // By default the profile is the fixture's ana folder, as text.
    return abrir(caminho, perfil.string());
  }

  PastaTemporaria raiz;
  // ana2 begins with the text of ana, so the refusal of its files shows the containment check
  // works on folders, not on a text prefix.
  fs::path perfil = raiz / "ana";
  fs::path vizinho = raiz / "ana2";
  fs::path fora = raiz / "outro";
  AbridorFalso abridor;
};

TEST_F(AbrirArquivo, AbrePlanilhasERelatoriosDoPerfil) {
  const fs::path downloads = perfil / "Downloads";
  // The recorded target must equal the path as written, which holds because abrir_arquivo hands
  // over the canonical path and these paths already have that form.
  for (const fs::path& caminho :
       {downloads / "relatorio.html", downloads / "RELATORIO.HTML", downloads / "planilha.xlsx",
        downloads / "dia.csv", downloads / "..csv"}) {
    abridor.chamadas.clear();
    EXPECT_EQ(abrir(caminho), std::nullopt) << caminho;
    EXPECT_EQ(abridor.chamadas, std::vector<std::string>{caminho.string()});
  }
  // Reached through dots and a link from outside: what opens is the file's real path.
  abridor.chamadas.clear();
  // Both openings must record downloads/dia.csv, not the path asked for.
  EXPECT_EQ(abrir(downloads / ".." / "Downloads" / "." / "dia.csv"), std::nullopt);
  EXPECT_EQ(abrir(fora / "volta.csv"), std::nullopt);
  EXPECT_EQ(abridor.chamadas, (std::vector<std::string>{(downloads / "dia.csv").string(),
                                                        (downloads / "dia.csv").string()}));
  // The profile given through a link, or with a trailing separator, is the same folder.
  abridor.chamadas.clear();
  // This skip comes after the earlier expectations have already run, so only the link-profile case
  // is lost when links are unavailable.
  if (!vuro::teste::ligar(perfil, raiz / "link_perfil")) GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
  EXPECT_EQ(abrir(downloads / "dia.csv", (raiz / "link_perfil").string()), std::nullopt);
  EXPECT_EQ(abrir(downloads / "dia.csv", perfil.string() + "/"), std::nullopt);
  // One recorded opening each for the linked profile and the profile with a trailing separator.
  EXPECT_EQ(abridor.chamadas.size(), 2u);
}

TEST_F(AbrirArquivo, CadaRecusaComSuaFrase) {
  const fs::path downloads = perfil / "Downloads";
  struct Caso {
    fs::path caminho;
    std::string_view frase;
  };
  // Each refusal names its first failing check: the empty path, a path through a file and a NUL
  // all read as missing, disfarce.csv is refused by its target's type, and both links and the
  // ../.. route resolve outside the profile.
  const Caso casos[] = {
      {downloads / "falta.csv", "não achei esse arquivo"},
      {"", "não achei esse arquivo"},
      {downloads / "dia.csv" / "x", "não achei esse arquivo"},
      {(downloads / "dados.txt").string() + std::string(1, '\0') + ".csv",
       "não achei esse arquivo"},
      {downloads, "isso não é um arquivo"},
      {downloads / "pasta.csv", "isso não é um arquivo"},
      {downloads / "pagina.htm", "só abro planilhas e relatórios"},
      {downloads / "sem_extensao", "só abro planilhas e relatórios"},
      {downloads / "ponto.", "só abro planilhas e relatórios"},
      {downloads / ".csv", "só abro planilhas e relatórios"},
      {downloads / "dados.txt", "só abro planilhas e relatórios"},
      {downloads / "disfarce.csv", "só abro planilhas e relatórios"},
      {downloads / "nome\xFF.cs\xFF", "só abro planilhas e relatórios"},
      {vizinho / "Downloads" / "alheio.csv", "só abro arquivos que estão na sua pasta de usuário"},
      {fora / "segredo.csv", "só abro arquivos que estão na sua pasta de usuário"},
      {downloads / "atalho.csv", "só abro arquivos que estão na sua pasta de usuário"},
      {downloads / "atalho_pasta" / "segredo.csv",
       "só abro arquivos que estão na sua pasta de usuário"},
      {downloads / ".." / ".." / "outro" / "segredo.csv",
       "só abro arquivos que estão na sua pasta de usuário"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(abrir(c.caminho), c.frase) << c.caminho;
  }
  // No refused case may have handed anything to the system.
  EXPECT_TRUE(abridor.chamadas.empty());
}

TEST_F(AbrirArquivo, SemPastaDeUsuario) {
  const fs::path arquivo = perfil / "Downloads" / "dia.csv";
  // No profile, a missing profile and a profile text with a byte that is not UTF-8 all give the
  // same sentence.
  for (const std::optional<std::string>& pasta :
       {std::optional<std::string>{}, std::optional<std::string>{(raiz / "falta").string()},
        std::optional<std::string>{perfil.string() + "\xFF"}}) {
    EXPECT_EQ(abrir(arquivo, pasta), "não achei a sua pasta de usuário");
  }
  // The file's own checks come first.
  EXPECT_EQ(abrir(perfil / "Downloads" / "pagina.htm", std::nullopt),
            "só abro planilhas e relatórios");
  EXPECT_TRUE(abridor.chamadas.empty());
}

// The page says which file could not be opened ("Não consegui abrir o relatório: "): the
// command gives the system's reason alone.
TEST_F(AbrirArquivo, FalhaAoAbrir) {
  // Unlike abrir_link, the failure prefix here is empty, so the answer is the system's reason
  // alone.
  Desfecho desfecho = abrir_arquivo((perfil / "Downloads" / "dia.csv").string(), perfil.string());
  ASSERT_TRUE(std::holds_alternative<Abertura>(desfecho));
  EXPECT_EQ(resposta_da_abertura(std::get<Abertura>(desfecho), FalhaAoAbrir{{}, 2}).valor,
            teste::nao_abriu(2));
}

// The texts are UTF-8 on every system: a profile and a file with accents are the folders they
// spell (on Windows a narrow text would be read in the system's code page).
TEST(AbrirArquivoAcentuado, PerfilEArquivoComAcentos) {
  PastaTemporaria raiz;
  // caminho_de_texto builds each part from UTF-8 text, so the folders on disk carry the accented
  // names.
  const fs::path perfil = raiz.caminho() / caminho_de_texto("Usuários") / caminho_de_texto("Ação");
  const fs::path arquivo = perfil / caminho_de_texto("Relatório ç.html");
  escrever_arquivo(arquivo, "<html></html>");
  AbridorFalso abridor;
  // Compared with the canonical text so that links inside the temporary root do not change the
  // expected target.
  const std::string texto = texto_do_caminho(fs::canonical(arquivo));
  EXPECT_EQ(abridor.decidir(abrir_arquivo(texto, texto_do_caminho(perfil))), std::nullopt);
  EXPECT_EQ(abridor.chamadas, std::vector<std::string>{texto});
  // Shows that the accented folder name comes back as the same UTF-8 text.
  EXPECT_NE(texto.find("Usuários"), std::string::npos);
}

TEST(FatorDeZoom, LimitadoEFinito) {
  struct Caso {
    double fator, esperado;
  };
  // Both bounds are kept as they are, values beyond them clamp, and NaN and both infinities become
  // 1.0.
  const Caso casos[] = {
      {1.1, 1.1},
      {1.0, 1.0},
      {0.8, 0.8},
      {1.5, 1.5},
      {1.6, 1.5},
      {2.0, 1.5},
      {0.5, 0.8},
      {-3.0, 0.8},
      {std::numeric_limits<double>::quiet_NaN(), 1.0},
      {std::numeric_limits<double>::infinity(), 1.0},
      {-std::numeric_limits<double>::infinity(), 1.0},
  };
  for (const Caso& c : casos) EXPECT_EQ(fator_de_zoom(c.fator), c.esperado) << c.fator;
}

// Remembers the zoom it was asked for; may refuse it.
class AnfitriaoDeZoom : public Anfitriao {
 public:
  // Records every request and returns aceita, so a test can make the web view refuse.
  bool definir_zoom(double fator) override {
    pedidos.push_back(fator);
    return aceita;
  }
  // Events are ignored; these tests check only answers and zoom requests.
  void emitir(std::string_view, const Json&) override {}
  std::vector<double> pedidos;
  bool aceita = true;
};

// One call through the dispatcher, as the page makes it; the reply as the page receives it:
// whether it was answered (not rejected) and its JSON text.
using Resultado = std::pair<bool, std::string>;

// The openers answer from the blocking pool: the answer is waited for.
Resultado chamar(std::string nome, const char* argumentos,
                 std::shared_ptr<Anfitriao> anfitriao = std::make_shared<AnfitriaoDeZoom>()) {
  // The promise is shared so the reply lambda stays copyable; futuro.get() below blocks until the
  // pool answers.
  auto promessa = std::make_shared<std::promise<Resposta>>();
  auto futuro = promessa->get_future();
  Chamada chamada{std::move(nome), Json::parse(argumentos), std::move(anfitriao),
                  [promessa](const Resposta& r) { promessa->set_value(r); }};
  // Every command sent here must be taken by the dispatcher.
  EXPECT_TRUE(despachar_comando(std::move(chamada)));
  // escrever_resposta gives the page's view: whether it was answered and the JSON text.
  RespostaEscrita escrita = escrever_resposta(futuro.get());
  return {escrita.ok, escrita.json};
}

Resultado ok(std::string json) {
  return {true, std::move(json)};
}
Resultado recusa(std::string_view texto) {
  // A refusal is compared as its sentence dumped as a JSON string.
  return {false, Json(texto).dump()};
}

// The app data folder, the profile and the opener all steered through the environment.
class ComandosPequenos : public ::testing::Test {
 protected:
  PastaTemporaria raiz;
  // Each AmbienteTemporario sets its variable for the fixture's life; /bin/true exits with 0, so
  // launches succeed without opening anything.
  AmbienteTemporario appdata{"APPDATA", (raiz / "Roaming").string()};
  AmbienteTemporario perfil{"USERPROFILE", (raiz / "ana").string()};
  AmbienteTemporario abridor{"VURO_ABRIDOR", "/bin/true"};
};

TEST_F(ComandosPequenos, CanalEVersao) {
  EXPECT_EQ(chamar("canal", "{}"), ok(R"("site")"));
  EXPECT_EQ(chamar("versao_do_app", R"({"x":1})"), ok(R"("1.1.6")"));
}

TEST_F(ComandosPequenos, LerConfigResponde) {
  // The app folder is under APPDATA, so the configuration written below lands in the temporary
  // tree.
  EXPECT_EQ(pasta_do_app(), raiz / "Roaming" / "CadrixMonitor");
  auto [respondeu, padrao] = chamar("ler_config", "{}");
  EXPECT_TRUE(respondeu);
  // With no file yet the answer is the default configuration; the checked prefix and suffix pin
  // the JSON's key order.
  EXPECT_EQ(padrao, json_da_config(config_padrao()).dump());
  EXPECT_TRUE(padrao.starts_with(R"({"redes":[{"icone":")")) << padrao;
  EXPECT_TRUE(padrao.ends_with(R"(}],"qr":"","rodape":"","versao":1,"baixar_app":null})"))
      << padrao;

  Config config = config_padrao();
  config.redes = {{"", "Só este", "https://a.example.com/x"}};
  config.versao = 9;
  config.baixar_app = AppNovo{"1.2.0", "", "", "https://b.example.com/y"};
  // A nullopt from gravar_config means the file was written.
  ASSERT_EQ(gravar_config(config), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(raiz / "Roaming" / "CadrixMonitor" / "config.json"));
  // The second answer reflects the file: one link, version 9 and the download notice.
  EXPECT_EQ(
      chamar("ler_config", "{}"),
      ok(R"({"redes":[{"icone":"","rotulo":"Só este","url":"https://a.example.com/x"}],)"
         R"("videos":[{"titulo":"Como ligar em 1 minuto","arquivo":"tutorial.mp4","url":""}],)"
         R"("qr":"","rodape":"","versao":9,"baixar_app":{"versao":"1.2.0","rotulo":"",)"
         R"("texto":"","url":"https://b.example.com/y"}})"));
}

TEST_F(ComandosPequenos, AbrirLinkLeAConfiguracaoACadaChamada) {
  Config config = config_padrao();
  config.redes.push_back({"", "Outro", "https://outro.example.com/"});
  ASSERT_EQ(gravar_config(config), std::nullopt);
  EXPECT_EQ(chamar("abrir_link", R"({"url":"https://outro.example.com/"})"), ok("null"));
  config.redes.pop_back();
  // Rewritten without the link, the same URL is refused on the next call, showing the allowed list
  // is read again each time.
  ASSERT_EQ(gravar_config(config), std::nullopt);
  EXPECT_EQ(chamar("abrir_link", R"({"url":"https://outro.example.com/"})"),
            recusa("endereço não permitido"));

  Json argumentos{{"url", enderecos::PAGINA_NOVIDADES}};
  {
    // An opener program that does not exist fails with code 2, after the browser prefix; the
    // variable returns to /bin/true when the block ends.
    AmbienteTemporario sem_abridor("VURO_ABRIDOR", (raiz / "nao-existe").string());
    EXPECT_EQ(chamar("abrir_link", argumentos.dump().c_str()),
              recusa(std::string("não consegui abrir o navegador: ") + teste::nao_abriu(2)));
  }
  // An opener that starts and then fails (no browser at all) is a failure too.
#ifdef _WIN32
  AmbienteTemporario falha("VURO_ABRIDOR", VURO_ABRIDOR_TESTE);
  AmbienteTemporario registro("VURO_REGISTRO_ABRIDOR", (raiz / "registro.txt").string());
  AmbienteTemporario codigo("VURO_SAIDA_ABRIDOR", "1");
#else
  // false exits with status 1, so the reason is nao_abriu(1).
  AmbienteTemporario falha("VURO_ABRIDOR", "false");
#endif
  EXPECT_EQ(chamar("abrir_link", argumentos.dump().c_str()),
            recusa(std::string("não consegui abrir o navegador: ") + teste::nao_abriu(1)));
}

TEST_F(ComandosPequenos, AbrirArquivoNoPerfilDoAmbiente) {
  escrever_arquivo(raiz / "ana" / "Downloads" / "r.html", "<html>");
  // The file in ana2 sits in the profile's sibling and must be refused.
  escrever_arquivo(raiz / "ana2" / "r.html", "<html>");
  Json dentro{{"caminho", (raiz / "ana" / "Downloads" / "r.html").string()}};
  Json vizinho{{"caminho", (raiz / "ana2" / "r.html").string()}};
  EXPECT_EQ(chamar("abrir_arquivo", dentro.dump().c_str()), ok("null"));
  EXPECT_EQ(chamar("abrir_arquivo", vizinho.dump().c_str()),
            recusa("só abro arquivos que estão na sua pasta de usuário"));
  {
    AmbienteTemporario sem_abridor("VURO_ABRIDOR", (raiz / "nao-existe").string());
    // For files the failure prefix is empty, so the refusal is the system's reason alone.
    EXPECT_EQ(chamar("abrir_arquivo", dentro.dump().c_str()), recusa(teste::nao_abriu(2)));
  }
  // The file still passes its own checks, so the refusal comes from the missing profile.
  AmbienteTemporario outro_perfil("USERPROFILE", (raiz / "falta").string());
  EXPECT_EQ(chamar("abrir_arquivo", dentro.dump().c_str()),
            recusa("não achei a sua pasta de usuário"));
}

TEST_F(ComandosPequenos, DefinirZoomLimitaEPedeAJanela) {
  struct Caso {
    const char* argumentos;
    const char* resposta;
    double pedido;
  };
  // The factor is answered as a double, so 1 comes back as 1.0; -1e308 is finite and clamps to
  // 0.8.
  const Caso casos[] = {
      {R"({"fator":1.1})", "1.1", 1.1},    {R"({"fator":1.6})", "1.5", 1.5},
      {R"({"fator":0.5})", "0.8", 0.8},    {R"({"fator":1})", "1.0", 1.0},
      {R"({"fator":-1e308})", "0.8", 0.8},
  };
  for (const Caso& c : casos) {
    auto anfitriao = std::make_shared<AnfitriaoDeZoom>();
    EXPECT_EQ(chamar("definir_zoom", c.argumentos, anfitriao), ok(c.resposta)) << c.argumentos;
    // Exactly one request reaches the web view, with the clamped factor.
    EXPECT_EQ(anfitriao->pedidos, std::vector<double>{c.pedido}) << c.argumentos;
  }
  // A web view that refuses the zoom does not change the answer.
  auto recusa_zoom = std::make_shared<AnfitriaoDeZoom>();
  recusa_zoom->aceita = false;
  EXPECT_EQ(chamar("definir_zoom", R"({"fator":1.3})", recusa_zoom), ok("1.3"));
}

TEST_F(ComandosPequenos, PararBuscaSoLigaOSinal) {
  // BUSCA_CANCELADA is shared global state, so it is lowered before and after to leave other tests
  // unaffected.
  BUSCA_CANCELADA.store(false);
  EXPECT_EQ(chamar("parar_busca", R"({"qualquer":[1,2]})"), ok("null"));
  EXPECT_TRUE(BUSCA_CANCELADA.load());
  // A second call leaves the flag raised; the arguments of either call are ignored.
  EXPECT_EQ(chamar("parar_busca", "{}"), ok("null"));
  EXPECT_TRUE(BUSCA_CANCELADA.load());
  BUSCA_CANCELADA.store(false);
}

}  // namespace
}  // namespace vuro
