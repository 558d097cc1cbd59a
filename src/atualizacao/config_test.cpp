/*
 * Tests for the configuration module, through its public functions and real files in a temporary
 * folder. Table tests pin each validator's exact limits. The loading tests show the three
 * outcomes: a malformed document becomes the defaults as a whole, an invalid or NUL-damaged entry
 * costs only itself, and empty lists fall back to the defaults. The writing tests pin the exact
 * output bytes, check that a write and a read give back the same bytes, check that a refused write
 * leaves the file alone, and run a reader beside a writer to show no half-written file is ever
 * seen.
 */
#include "atualizacao/config.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "pasta_temporaria.hpp"

namespace vuro {

// Readable failures: records print as their JSON.
void PrintTo(const Config& c, std::ostream* os) {
  *os << json_da_config(c).dump();
}
// These overloads sit in vuro itself, not in the unnamed namespace, because googletest finds
// PrintTo through argument-dependent lookup on the record's namespace.
void PrintTo(const Rede& r, std::ostream* os) {
  *os << json_da_rede(r).dump();
}
void PrintTo(const Video& v, std::ostream* os) {
  *os << json_do_video(v).dump();
}

namespace {

using teste::escrever_arquivo;
using teste::ler_arquivo;
using teste::PastaTemporaria;

// Two distinct valid URLs, so a test can tell which link or video survived.
const std::string URL_A = "https://a.example.com/x";
const std::string URL_B = "https://b.example.com/y";

std::string repetir(char c, std::size_t n) {
  return std::string(n, c);
}

TEST(UrlValida, Tabela) {
  struct Caso {
    std::string url;
    bool valida;
  };
  // Also shows what url_valida does not check: a space, a backslash or non-ASCII text after the
  // prefix is accepted, and an empty host is accepted too.
  const Caso casos[] = {
      {"https://x", true},
      {"https://", true},
      {"https://a b\\c/ção", true},
      {"http://a.example.com", false},
      {"HTTPS://a.example.com", false},
      {"Https://a.example.com", false},
      {" https://a.example.com", false},
      {"", false},
      {"https://a\"b", false},
      {"https://a'b", false},
      {"https://a&b", false},
      {"https://a|b", false},
      {"https://a<b", false},
      {"https://a>b", false},
      {"https://a^b", false},
      {"https://a\nb", false},
      {"https://a\rb", false},
      {"https://" + repetir('a', 291), true},   // 299 bytes
      {"https://" + repetir('a', 292), false},  // 300 bytes
  };
  for (const Caso& c : casos) EXPECT_EQ(url_valida(c.url), c.valida) << c.url;
}

TEST(RedeValida, RotuloComTextoEUrlValida) {
  // The icon plays no part, and any non-blank label passes even with spaces around it.
  EXPECT_TRUE(rede_valida({"", "Site", URL_A}));
  EXPECT_TRUE(rede_valida({"qualquer coisa", " x ", URL_A}));
  EXPECT_FALSE(rede_valida({"", "", URL_A}));
  EXPECT_FALSE(rede_valida({"", " \t\n", URL_A}));
  EXPECT_FALSE(rede_valida({"", "\xC2\xA0\xE3\x80\x80", URL_A}));  // only Unicode blanks
  EXPECT_FALSE(rede_valida({"", "Site", "http://a.example.com"}));
  // & is on the forbidden list, so a normal query string makes a link invalid.
  EXPECT_FALSE(rede_valida({"", "Site", "https://a.example.com/?a=1&b=2"}));
}

TEST(VideoValido, Tabela) {
  struct Caso {
    Video video;
    bool valido;
  };
  // Rows around each rule: the exact extension, the case of the extension, a trailing space, path
  // separators, a drive colon, "..", and having neither or both sources.
  const Caso casos[] = {
      {{"Tutorial", "tutorial.mp4", ""}, true},
      {{"Tutorial", ".mp4", ""}, true},
      {{"Tutorial", "a.b.mp4", ""}, true},
      {{"Tutorial", "", URL_A}, true},
      {{"  ", "tutorial.mp4", ""}, false},
      {{"Tutorial", "tutorial.mp4", URL_A}, false},
      {{"Tutorial", "tutorial.MP4", ""}, false},
      {{"Tutorial", "tutorial.mp4 ", ""}, false},
      {{"Tutorial", "a..mp4", ""}, false},
      {{"Tutorial", "pasta/a.mp4", ""}, false},
      {{"Tutorial", "pasta\\a.mp4", ""}, false},
      {{"Tutorial", "c:a.mp4", ""}, false},
      {{"Tutorial", "", ""}, false},
      {{"Tutorial", "", "http://a.example.com/v"}, false},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(video_valido(c.video), c.valido)
        << c.video.titulo << " | " << c.video.arquivo << " | " << c.video.url;
  }
}

TEST(AppNovoValido, Tabela) {
  struct Caso {
    AppNovo app;
    bool valido;
  };
  // 39 and 399 bytes are the longest label and text accepted; 40 and 400 are rejected.
  const Caso casos[] = {
      {{"1.2.0", "", "", URL_A}, true},
      {{"1", "", "", URL_A}, true},
      {{"0.0.1", repetir('r', 39), repetir('t', 399), URL_A}, true},
      {{"0.0.0", "", "", URL_A}, false},
      {{"versão nova", "", "", URL_A}, false},
      {{"1.2.0", repetir('r', 40), "", URL_A}, false},
      {{"1.2.0", "", repetir('t', 400), URL_A}, false},
      {{"1.2.0", "", "", "http://a.example.com"}, false},
  };
  for (const Caso& c : casos) EXPECT_EQ(app_novo_valido(c.app), c.valido) << c.app.versao;
}

TEST(QrValido, Tabela) {
  const std::string inicio = "data:image/png;base64,";
  struct Caso {
    std::string qr;
    bool valido;
  };
  // The data-URI limits count the whole string including its prefix, so 199999 bytes pass and
  // 200000 fail. An http URL or a non-image data URI falls through both branches and is rejected.
  const Caso casos[] = {
      {"", true},
      {URL_A, true},
      {"http://a.example.com/qr.png", false},
      {inicio + "AAAA", true},
      {inicio + repetir('A', 199999 - inicio.size()), true},
      {inicio + repetir('A', 200000 - inicio.size()), false},
      {inicio + "AA\"AA", false},
      {inicio + "AA<AA", false},
      {inicio + "AA>AA", false},
      {inicio + "AA&AA'|^", true},  // the url list does not apply to inline images
      {"data:text/html,x", false},
      {"DATA:image/png,x", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(qr_valido(c.qr), c.valido) << c.qr.substr(0, 40);
}

TEST(ConfigPadrao, QuatroLinksUmVideoEVersao1) {
  Config padrao = config_padrao();
  ASSERT_EQ(padrao.redes.size(), 4u);
  EXPECT_EQ(padrao.redes[0].icone, "\xF0\x9F\x8C\x90");
  EXPECT_EQ(padrao.redes[1].icone, "\xF0\x9F\x93\xB7");
  EXPECT_EQ(padrao.redes[2].icone, "\xE2\x96\xB6");
  EXPECT_EQ(padrao.redes[3].icone, "\xF0\x9F\x92\xAC");
  EXPECT_EQ(padrao.redes[0].url, "https://" + padrao.redes[0].rotulo);
  EXPECT_EQ(padrao.redes[1].rotulo.front(), '@');
  EXPECT_EQ(padrao.redes[2].rotulo.front(), '@');
  EXPECT_TRUE(padrao.redes[3].rotulo.starts_with("Contato: "));
  for (const Rede& rede : padrao.redes) EXPECT_TRUE(rede_valida(rede)) << rede.rotulo;
  ASSERT_EQ(padrao.videos.size(), 1u);
  EXPECT_EQ(padrao.videos[0], (Video{"Como ligar em 1 minuto", "tutorial.mp4", ""}));
  EXPECT_TRUE(video_valido(padrao.videos[0]));
  EXPECT_EQ(padrao.qr, "");
  EXPECT_EQ(padrao.rodape, "");
  EXPECT_EQ(padrao.versao, 1u);
  EXPECT_FALSE(padrao.baixar_app.has_value());
}

// Three ways of failing to read: no file, a folder where the file should be, and a missing parent
// folder.
TEST(CarregarConfig, SemArquivoOuIlegivelDaOPadrao) {
  PastaTemporaria pasta;
  EXPECT_EQ(carregar_config(pasta / "config.json"), config_padrao());
  std::filesystem::create_directory(pasta / "pasta.json");
  EXPECT_EQ(carregar_config(pasta / "pasta.json"), config_padrao());
  EXPECT_EQ(carregar_config(pasta / "falta" / "config.json"), config_padrao());
}

// Whitespace around the object is allowed. The lists come back as the defaults, but versao stays
// 0, so the result is config_padrao with only the version changed.
TEST(CarregarConfig, ObjetoVazioDaListasPadraoEVersao0) {
  PastaTemporaria pasta;
  escrever_arquivo(pasta / "config.json", " \t\r\n{}\r\n ");
  Config esperada = config_padrao();
  esperada.versao = 0;
  EXPECT_EQ(carregar_config(pasta / "config.json"), esperada);
}

// Any malformed part, however small, throws the whole file away, a NUL outside a text too.
TEST(CarregarConfig, DocumentoMalFormadoDaOPadraoInteiro) {
  using namespace std::string_literals;
  const std::string rede = R"({"rotulo":"Meu","url":")" + URL_A + R"("})";
  const std::string valida = R"({"redes":[)" + rede + R"(],"versao":5})";
  // Rows include a UTF-8 byte-order mark, trailing text, two documents in a row, truncation, a
  // non-object top level, a null QR, required keys missing, keys repeated even inside an unknown
  // key, non-integer or out-of-range versions, the wrong value types, too many or too few array
  // values, invalid UTF-8, a comment, a raw control byte, and a NUL between tokens.
  const std::string casos[] = {
      "\xEF\xBB\xBF" + valida,
      valida + " x",
      valida + valida,
      valida.substr(0, valida.size() - 1),
      "",
      "null",
      "[1]",
      R"({"redes":[)" + rede + R"(],"qr":null})",
      R"({"redes":[{"url":")" + URL_A + R"("}, )" + rede + "]}",
      R"({"redes":[{"rotulo":"Meu"}]})",
      R"({"redes":[{"rotulo":"Meu","url":")" + URL_A + R"(","url":")" + URL_B + R"("}]})",
      R"({"versao":5,"versao":5})",
      R"({"outra":{"a":1,"a":2}})",
      R"({"versao":1.0})",
      R"({"versao":1e0})",
      R"({"versao":-1})",
      R"({"versao":4294967296})",
      R"({"versao":"1"})",
      R"({"redes":{}})",
      R"({"redes":[["", "Meu", ")" + URL_A + R"(", "a mais"]]})",
      R"({"redes":[[null, "Meu", ")" + URL_A + R"("]]})",
      R"({"redes":[["", "Meu"]]})",
      R"({"redes":[42]})",
      R"({"videos":[{"arquivo":"a.mp4"}]})",
      R"({"videos":[{"titulo":"T","arquivo":false}]})",
      R"({"baixar_app":{"versao":"2.0.0"}})",
      R"({"baixar_app":"2.0.0"})",
      "{\"rodape\":\"\xFF\"}",
      "{\"rodape\":\"\xC3\"}",
      R"([[],[],"","",0,null,"a mais"])",
      R"({"rodape":"a" /* nota */})",
      "{\"qr\":\"a\x01\"}",
      "{\"versao\":\0 5}"s,
  };
  PastaTemporaria pasta;
  for (const std::string& texto : casos) {
    escrever_arquivo(pasta / "config.json", texto);
    EXPECT_EQ(carregar_config(pasta / "config.json"), config_padrao()) << texto;
  }
}

// A NUL a crash left inside a text costs that text's entry alone: a link or a video is dropped
// as an invalid one is, the notice, QR image or footer goes back to none; the other keys stay.
TEST(CarregarConfig, NulNumTextoCustaSoOSeuValor) {
  using namespace std::string_literals;
  // The \x01 in a title and the tab in the footer come out as escapes, so the cases below can put
  // NULs in and around escape sequences.
  Config inteira;
  inteira.redes = {{"🌐", "Site", URL_A}, {"", "Outro", URL_B}};
  inteira.videos = {{"Vídeo\x01", "v.mp4", ""}, {"Outro", "", URL_B}};
  inteira.qr = URL_A + "/qr";
  inteira.rodape = "rodapé\t";
  inteira.versao = 5;
  inteira.baixar_app = AppNovo{"2.0.0", "Baixar", "Nova versão", URL_A};
  const std::string bytes = config_formatada(inteira);
  // These assertions confirm that the strings the cases search for really are in the formatted
  // bytes.
  ASSERT_NE(bytes.find(R"("titulo": "Vídeo\u0001")"), std::string::npos) << bytes;
  ASSERT_NE(bytes.find(R"("rodape": "rodapé\t")"), std::string::npos) << bytes;
  // Each expected value is the full configuration with a single removal applied to a copy.
  const auto menos = [&](void (*tirar)(Config&)) {
    Config c = inteira;
    tirar(c);
    return c;
  };
  const Config sem_rodape = menos([](Config& c) { c.rodape.clear(); });
  const Config sem_site = menos([](Config& c) { c.redes.erase(c.redes.begin()); });
  struct Caso {
    const char* nome;
    std::string de, para;  // in the file's bytes
    Config esperada;
  } casos[] = {
      {"no rodapé", "rodapé", "rod\0pé"s, sem_rodape},
      {"cauda do rodapé", "rodapé\\t\"", "rodapé\0\0\""s, sem_rodape},
      {"na chave do rodapé", "\"rodape\"", "\"rod\0pe\""s, sem_rodape},
      {"no lugar de um escape", "\\t", "\\\0"s, sem_rodape},
      {"dentro de um escape", "\\u0001", "\\u0\0"s + "01",
       menos([](Config& c) { c.videos.erase(c.videos.begin()); })},
      {"no endereço de um link", "a.example.com/x\"", "a.exam\0le.com/x\""s, sem_site},
      {"no rótulo de um link", "Site", "S\0te"s, sem_site},
      {"no ícone de um link", "🌐", "\0"s, sem_site},
      {"no qr", "/x/qr", "/x/\0r"s, menos([](Config& c) { c.qr.clear(); })},
      {"no aviso", "Nova versão", "Nova\0\0\0\0\0\0"s,
       menos([](Config& c) { c.baixar_app.reset(); })},
  };
  PastaTemporaria pasta;
  escrever_arquivo(pasta / "config.json", bytes);
  // The undamaged bytes must read back whole first, so any difference in a later case comes from
  // the NUL alone.
  ASSERT_EQ(carregar_config(pasta / "config.json"), inteira);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string danificado = bytes;
    const std::size_t onde = danificado.find(c.de);
    ASSERT_NE(onde, std::string::npos);
    danificado.replace(onde, c.de.size(), c.para);
    escrever_arquivo(pasta / "config.json", danificado);
    EXPECT_EQ(carregar_config(pasta / "config.json"), c.esperada);
  }
}

TEST(CarregarConfig, FormasAceitas) {
  PastaTemporaria pasta;
  auto carregar = [&](const std::string& texto) {
    escrever_arquivo(pasta / "config.json", texto);
    return carregar_config(pasta / "config.json");
  };

  // Unknown keys are skipped whatever they hold; the largest version fits.
  Config lida = carregar(R"({"extra":[1,{"x":null}],"Redes":5,"redes":[{"rotulo":"Meu","url":")" +
                         URL_A + R"(","novo":true}],"versao":4294967295,"baixar_app":null})");
  EXPECT_EQ(lida.redes, (std::vector<Rede>{{"", "Meu", URL_A}}));
  EXPECT_EQ(lida.videos, config_padrao().videos);
  EXPECT_EQ(lida.versao, 4294967295u);

  // Records as arrays of their values, short arrays taking the optional defaults.
  lida = carregar(R"([[["🌐","Meu",")" + URL_A + R"("]],[["Vídeo",".mp4"],["Outro","",")" + URL_B +
                  R"("]],"","rodapé",7,["2.0.0","","",")" + URL_A + R"("]])");
  EXPECT_EQ(lida.redes, (std::vector<Rede>{{"🌐", "Meu", URL_A}}));
  EXPECT_EQ(lida.videos, (std::vector<Video>{{"Vídeo", ".mp4", ""}, {"Outro", "", URL_B}}));
  EXPECT_EQ(lida.rodape, "rodapé");
  EXPECT_EQ(lida.versao, 7u);
  EXPECT_EQ(lida.baixar_app, (AppNovo{"2.0.0", "", "", URL_A}));

  // An empty list of links falls back to the defaults, and the missing version stays 0.
  lida = carregar(R"([[]])");
  EXPECT_EQ(lida.redes, config_padrao().redes);
  EXPECT_EQ(lida.versao, 0u);
}

TEST(CarregarConfig, EntradasInvalidasSaemUmaAUma) {
  PastaTemporaria pasta;
  auto carregar = [&](const Json& documento) {
    escrever_arquivo(pasta / "config.json", documento.dump());
    return carregar_config(pasta / "config.json");
  };
  Json doc = json_da_config(Config{});
  // Only B and F survive: A has a blank label, C uses http, D has an uppercase scheme and E
  // contains &. Their order is kept.
  doc["redes"] =
      Json::array({json_da_rede({"", "   ", URL_A}), json_da_rede({"", "B", URL_B}),
                   json_da_rede({"", "C", "http://c.example.com"}),
                   json_da_rede({"", "D", "HTTPS://d.example.com"}),
                   json_da_rede({"", "E", URL_A + "&x"}), json_da_rede({"", "F", URL_A})});
  // Only V2 survives: V1 has both a file and a URL, and V3's extension is uppercase.
  doc["videos"] =
      Json::array({json_do_video({"V1", "a.mp4", URL_A}), json_do_video({"V2", ".mp4", ""}),
                   json_do_video({"V3", "A.MP4", ""})});
  Config lida = carregar(doc);
  EXPECT_EQ(lida.redes, (std::vector<Rede>{{"", "B", URL_B}, {"", "F", URL_A}}));
  EXPECT_EQ(lida.videos, (std::vector<Video>{{"V2", ".mp4", ""}}));

  // Every link invalid: the defaults, not a merge.
  doc["redes"] = Json::array({json_da_rede({"", "", URL_A})});
  doc["videos"] = Json::array({json_do_video({"V1", "a..mp4", ""})});
  lida = carregar(doc);
  EXPECT_EQ(lida.redes, config_padrao().redes);
  EXPECT_EQ(lida.videos, config_padrao().videos);
}

TEST(CarregarConfig, AvisoQrERodapeInvalidosSomem) {
  PastaTemporaria pasta;
  auto carregar = [&](const Json& documento) {
    escrever_arquivo(pasta / "config.json", documento.dump());
    return carregar_config(pasta / "config.json");
  };
  const std::string inicio = "data:image/png;base64,";
  struct Caso {
    std::optional<AppNovo> app;
    std::string qr;
    std::string rodape;
    bool fica;
  };
  // The first row sits exactly at every limit and all three values stay. Each other row goes one
  // step past a limit for each value and all three are cleared, with the rest of the configuration
  // kept.
  const Caso casos[] = {
      {AppNovo{"1", "", "", URL_A}, inicio + repetir('A', 199999 - inicio.size()),
       repetir('r', 400), true},
      {AppNovo{"0.0.0", "", "", URL_A}, inicio + repetir('A', 200000 - inicio.size()),
       repetir('r', 401), false},
      {AppNovo{"1.2.0", repetir('x', 40), "", URL_A}, inicio + "\"", repetir('r', 401), false},
      {AppNovo{"1.2.0", "", repetir('x', 400), URL_A}, "http://a.example.com", repetir('r', 500),
       false},
  };
  for (const Caso& c : casos) {
    Json doc = json_da_config(Config{});
    escrever_app_novo(doc, "baixar_app", c.app);
    doc["qr"] = c.qr;
    doc["rodape"] = c.rodape;
    Config lida = carregar(doc);
    // Every row has a notice, so dereferencing c.app in the message is valid.
    EXPECT_EQ(lida.baixar_app.has_value(), c.fica) << c.app->versao;
    EXPECT_EQ(lida.qr, c.fica ? c.qr : "");
    EXPECT_EQ(lida.rodape, c.fica ? c.rodape : "");
  }
}

TEST(GravarConfig, FormatoComDoisEspacos) {
  PastaTemporaria pasta;
  Config config;
  config.redes = {{"🌐", "Meu \"site\"", URL_A}};
  config.rodape = "ção\t/";
  config.versao = 7;
  ASSERT_EQ(gravar_config(config, pasta / "config.json"), std::nullopt);
  // Two-space indentation, no newline after the final brace, embedded quotes escaped, a tab
  // escaped as \t, and the emoji, accented letters and slash written as-is.
  EXPECT_EQ(ler_arquivo(pasta / "config.json"),
            "{\n"
            "  \"redes\": [\n"
            "    {\n"
            "      \"icone\": \"🌐\",\n"
            "      \"rotulo\": \"Meu \\\"site\\\"\",\n"
            "      \"url\": \"https://a.example.com/x\"\n"
            "    }\n"
            "  ],\n"
            "  \"videos\": [],\n"
            "  \"qr\": \"\",\n"
            "  \"rodape\": \"ção\\t/\",\n"
            "  \"versao\": 7,\n"
            "  \"baixar_app\": null\n"
            "}");
  config.baixar_app = AppNovo{"2.0.0", "Nova", "Baixe já", URL_B};
  // The compact form shows the notice's keys in field order, after versao.
  EXPECT_EQ(
      json_da_config(config).dump(),
      R"({"redes":[{"icone":"🌐","rotulo":"Meu \"site\"","url":"https://a.example.com/x"}],)"
      R"("videos":[],"qr":"","rodape":"ção\t/","versao":7,)"
      R"("baixar_app":{"versao":"2.0.0","rotulo":"Nova","texto":"Baixe já","url":"https://b.example.com/y"}})");
}

// Uses the largest version, a beta version string, an inline QR image and a URL-only video, so the
// round trip covers every field kind.
TEST(GravarConfig, IdaEVoltaMantemOsBytes) {
  PastaTemporaria pasta;
  Config config = config_padrao();
  config.redes.push_back({"", "Outro", URL_B});
  config.videos.push_back({"Vídeo novo", "", URL_A});
  config.qr = "data:image/png;base64,AAAA";
  config.rodape = "Rodapé — com acento";
  config.versao = 4294967295u;
  config.baixar_app = AppNovo{"1.2.0-beta", "Nova", "Texto", URL_B};
  ASSERT_EQ(gravar_config(config, pasta / "config.json"), std::nullopt);
  const std::string gravado = ler_arquivo(pasta / "config.json");

  Config lida = carregar_config(pasta / "config.json");
  EXPECT_EQ(lida, config);
  ASSERT_EQ(gravar_config(lida, pasta / "config.json"), std::nullopt);
  // Writing what was read must reproduce the same bytes, so formatting is stable.
  EXPECT_EQ(ler_arquivo(pasta / "config.json"), gravado);
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta.caminho()), {}), 1);
}

// An empty link list and a too-long footer can be written. They are corrected only when the file
// is read back.
TEST(GravarConfig, CorrecoesSoNaLeitura) {
  PastaTemporaria pasta;
  Config config;
  config.rodape = repetir('r', 401);
  ASSERT_EQ(gravar_config(config, pasta / "config.json"), std::nullopt);
  Config lida = carregar_config(pasta / "config.json");
  EXPECT_EQ(lida.rodape, "");
  EXPECT_EQ(lida.redes, config_padrao().redes);
  EXPECT_EQ(lida.versao, 0u);
}

TEST(GravarConfig, EntradaInvalidaNaoTocaNoArquivo) {
  PastaTemporaria pasta;
  escrever_arquivo(pasta / "config.json", "anterior");
  Config base = config_padrao();
  // Each copy breaks exactly one validator: a blank link label, a video with two sources, a
  // version that is not newer, and an http QR.
  Config casos[4] = {base, base, base, base};
  casos[0].redes.push_back({"", " ", URL_A});
  casos[1].videos.push_back({"V", "a.mp4", URL_A});
  casos[2].baixar_app = AppNovo{"0.0.0", "", "", URL_A};
  casos[3].qr = "http://a.example.com/qr.png";
  for (const Config& config : casos) {
    EXPECT_EQ(gravar_config(config, pasta / "config.json"),
              "configuração recebida tem entradas inválidas");
  }
  EXPECT_EQ(ler_arquivo(pasta / "config.json"), "anterior");
}

// A reader running beside the writer meets the old file or the new one, never half of one
// (which would read as the defaults).
TEST(GravarConfig, LeitorNuncaEncontraArquivoPelaMetade) {
  PastaTemporaria pasta;
  Config a = config_padrao();
  // Two thousand extra links make the file big enough that a non-atomic write would probably be
  // caught half-done. a and b differ only in versao, and a partial file would read as the
  // defaults, which equal neither.
  for (int i = 0; i < 2000; ++i) a.redes.push_back({"", "Rede " + std::to_string(i), URL_A});
  Config b = a;
  b.versao = 2;
  ASSERT_EQ(gravar_config(a, pasta / "config.json"), std::nullopt);
  std::atomic<bool> fim{false};
  std::thread escritor([&] {
    // Writes alternate between b and a. Their results are not checked here.
    for (int i = 0; i < 40; ++i) gravar_config(i % 2 ? a : b, pasta / "config.json");
    fim = true;
  });
  int leituras = 0, incompletas = 0;
  // The reader loops until the writer finishes and reads at least once, so the check is never
  // empty.
  while (!fim || leituras == 0) {
    Config lida = carregar_config(pasta / "config.json");
    if (lida != a && lida != b) ++incompletas;
    ++leituras;
  }
  escritor.join();
  EXPECT_EQ(incompletas, 0) << "de " << leituras << " leituras";
}

TEST(GravarConfig, FalhaDeEscritaDizPorQueEMantemOAnterior) {
  PastaTemporaria pasta;
  // The parent folder does not exist, so the write fails and the message carries some detail after
  // the prefix.
  auto erro = gravar_config(config_padrao(), pasta / "falta" / "config.json");
  ASSERT_TRUE(erro.has_value());
  EXPECT_TRUE(erro->starts_with("não consegui gravar: ")) << *erro;
  EXPECT_GT(erro->size(), std::string_view("não consegui gravar: ").size());

  // A folder in the file's place cannot be replaced; it stays, and no temporary is left.
  std::filesystem::create_directories(pasta / "config.json" / "dentro");
  erro = gravar_config(config_padrao(), pasta / "config.json");
  ASSERT_TRUE(erro.has_value());
  EXPECT_TRUE(std::filesystem::is_directory(pasta / "config.json" / "dentro"));
  // A count of one shows that only the config.json folder remains and no temporary file is left
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pasta.caminho()), {}), 1);
}

}  // namespace
}  // namespace vuro
