/*
 * Tests platform discovery against machine layouts built fresh in each test: which candidate
 * folders are found and in what order, how the skip list and repeated texts are handled, when the
 * data folder of an uninstalled terminal is hidden, and how a list of texts is scanned for
 * platforms. Each discovery test first creates folders, list files and fake windows, then calls
 * descobrir_plataformas once and compares the folder of each status it returns. The last two tests
 * check that both sort orders are stable, including on longer lists.
 */
#include "mt5/descoberta.hpp"

#include <gtest/gtest.h>

#include "mt5/pasta_app.hpp"
#include "plataformas_teste.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::Computador;
using teste::definir_escrita;
using teste::escrever_arquivo;

// A data folder whose monitor folder holds something, so that the state keys tie.
fs::path conectada(const fs::path& pasta) {
  escrever_arquivo(pasta / "MQL5" / "Files" / "CadrixMonitor" / "stops.csv", "");
  fs::create_directories(pasta / "MQL5" / "Experts");
  return pasta;
}

TEST(Descoberta, CandidatosNaOrdemEEstadoDesempata) {
  Computador pc;
  fs::path t1 = conectada(pc / "Roaming" / "MetaQuotes" / "Terminal" / "T1");
  fs::path t2 = conectada(pc / "Roaming" / "MetaQuotes" / "Terminals" / "T2");
  fs::create_directories(pc / "Roaming" / "MetaQuotes" / "Terminal" / "Common" / "Files");
  fs::path portatil = conectada(pc / "Portatil");
  fs::path extra = conectada(pc / "Extra");
  fs::path ctrader = pc.conta_ctrader("B-1");
  escrever_arquivo(ctrader / "posicoes.csv", "h\n");
  definir_escrita(ctrader / "posicoes.csv", INICIO_DE_1970);  // idle as long as the others
  // One running terminal is faked, with its executable inside the portable folder. That folder is
  // neither under APPDATA nor in the extras, so the window is the only way it becomes a candidate.
  pc.janelas((portatil / "terminal64.exe").string() + "\t1 - Srv\n");
  // The extras repeat t1, which is already found under APPDATA, and name a folder that was never
  // created. The expected list shows t1 once and leaves NaoEh out.
  escrever_arquivo(pasta_do_app() / "mt5-extras.txt",
                   extra.string() + "\n" + t1.string() + "\n" + (pc / "NaoEh").string());

  auto achados = descobrir_plataformas(listar_terminais_abertos(), {});
  // The running terminal first; the rest tie on every key and keep the candidate order.
  EXPECT_EQ(teste::pastas_dos_status(achados),
            (std::vector<std::string>{portatil.string(), t1.string(), t2.string(), extra.string(),
                                      ctrader.string()}));
  EXPECT_TRUE(achados[0].aberto);
  EXPECT_EQ(achados[4].plataforma, "ctrader");
}

#ifndef _WIN32
// Outside Windows, data folders inside Wine prefixes are candidates as well, and they come after
// the user's own APPDATA folders.
TEST(Descoberta, PrefixosDoWineDepoisDosDadosDoUsuario) {
  Computador pc;
  fs::path proprio = conectada(pc / "Roaming" / "MetaQuotes" / "Terminal" / "T1");
  fs::path prefixo = pc.prefixo_wine(pc / "casa" / ".wine");
  fs::path roaming = prefixo / "drive_c" / "users" / "ana" / "AppData" / "Roaming";
  fs::path no_wine = conectada(roaming / "MetaQuotes" / "Terminal" / "W1");
  fs::path no_wine2 = conectada(roaming / "MetaQuotes" / "Terminals" / "W2");
  // This data folder belongs to the prefix's Public user and is absent from the expected result.
  conectada(prefixo / "drive_c" / "users" / "Public" / "AppData" / "Roaming" / "MetaQuotes" /
            "Terminal" / "P1");
  // A front-end's prefix, four levels below the home folder.
  fs::path bottles =
      pc.prefixo_wine(pc / "casa" / ".local" / "share" / "bottles" / "bottles" / "MT5");
  fs::path na_garrafa = conectada(bottles / "drive_c" / "users" / "ana" / "AppData" / "Roaming" /
                                  "MetaQuotes" / "Terminal" / "B1");
  auto achados = descobrir_plataformas({}, {});
  EXPECT_EQ(teste::pastas_dos_status(achados),
            (std::vector<std::string>{proprio.string(), no_wine.string(), no_wine2.string(),
                                      na_garrafa.string()}));
}
#endif

// The skip list matches by path rule, not by exact text. t2 is skipped even though the last three
// letters are lowercased and a backslash is added, and the empty entry skips nothing.
TEST(Descoberta, ListaDePularMesmoCaminhoEDuplicatasPorTexto) {
  Computador pc;
  fs::path t1 = pc.terminal("ABC");
  fs::path t2 = pc.terminal("DEF");
  fs::path ligacao = pc / "abc";
  // Without support for symbolic links the case cannot be built, so the test is skipped.
  if (!vuro::teste::ligar(t1, ligacao)) GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
  escrever_arquivo(pasta_do_app() / "mt5-extras.txt", t1.string() + "\n" + ligacao.string());

  std::string t2_maiusculo = t2.string();
  t2_maiusculo.replace(t2_maiusculo.size() - 3, 3, "def");
  auto achados = descobrir_plataformas({}, {"", t2_maiusculo + "\\"});
  auto listadas = teste::pastas_dos_status(achados);
  // Both sides are sorted because only the set of folders is checked here, not their order.
  std::sort(listadas.begin(), listadas.end());
  // t1 once for its identical text, again for the link's text; t2 skipped.
  std::vector<std::string> esperadas = {ligacao.string(), t1.string()};
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(listadas, esperadas);
}

// origin.txt names an installation folder that was never created. The data folder stays hidden
// until a window reports a terminal running from that installation path.
TEST(Descoberta, InstalacaoDesinstaladaSoComOTerminalAberto) {
  Computador pc;
  fs::path d = pc.terminal("ABC");
  escrever_arquivo(d / "origin.txt", (pc / "Programas" / "Apagado").string());
  EXPECT_TRUE(descobrir_plataformas({}, {}).empty());
  std::vector<JanelaTerminal> janelas = {{pc / "Programas" / "Apagado", "1", "Srv", ""}};
  auto achados = descobrir_plataformas(janelas, {});
  ASSERT_EQ(achados.size(), 1u);
  EXPECT_TRUE(achados[0].aberto);
}

TEST(Descoberta, ManterStatus) {
  Computador pc;
  fs::create_directories(pc / "Existe");
  const std::string existe = (pc / "Existe").string();
  // A terminal in a Wine prefix: its origin.txt names the installation on the prefix's C:.
  const fs::path prefixo = pc / "wine";
  fs::create_directories(prefixo / "drive_c" / "Program Files" / "MT5");
  // Wine keeps a system.reg at a prefix's root, and one is written here so the folder looks like
  // such a prefix.
  escrever_arquivo(prefixo / "system.reg", "WINE REGISTRY Version 2\n");
  const std::string no_wine = (prefixo / "drive_c" / "users" / "ana" / "Terminal" / "ABC").string();
  struct Caso {
    std::string pasta, origem;
    bool aberto, manter;
  };
  // Kept cases: an empty origin, an open terminal, an origin that spells the data folder itself in
  // another case, and an origin that exists. A missing origin hides a closed terminal.
  const Caso casos[] = {
      {"/d", "", false, true},
      {"/d", "/sumiu", true, true},
      {"/d", "/sumiu", false, false},
      {"C:\\Dados\\X\\", "c:\\dados\\x", false, true},
      {"/d", existe, false, true},
#ifndef _WIN32  // Windows has no prefixes: there the text is the path
      {no_wine, "C:\\Program Files\\MT5", false, true},
      {no_wine, "C:\\Program Files\\Sumiu", false, false},
#endif
      {"/d", "C:\\Program Files\\MT5", false, false},  // outside the prefix: not that one
  };
  for (const auto& c : casos) {
    EXPECT_EQ(manter_status(c.pasta, c.origem, c.aberto), c.manter) << c.pasta << " " << c.origem;
  }
}

// Texts that name no platform, including the empty one, are passed over. After the last platform
// the iterator is left at the end, so the third call returns nullopt.
TEST(Descoberta, ProximaPlataformaPulaOQueNaoEh) {
  Computador pc;
  fs::path d = pc.terminal("ABC");
  fs::path c = pc.conta_ctrader("B-1");
  const std::vector<std::string> linhas = {"/nada", d.string(), "", c.string(), "/nada2"};
  auto atual = linhas.cbegin();
  EXPECT_EQ(achar_proxima_plataforma(atual, linhas.cend()), d.string());
  EXPECT_EQ(achar_proxima_plataforma(atual, linhas.cend()), c.string());
  EXPECT_EQ(achar_proxima_plataforma(atual, linhas.cend()), std::nullopt);
  EXPECT_EQ(atual, linhas.cend());
}

// Builds a status with only the fields the two orders read. Its folder text is the row's label in
// the expectations.
StatusInstalacao estado(const char* pasta, bool aberto, bool conectado, bool ea, std::uint64_t dias,
                        const char* nome = "") {
  StatusInstalacao s;
  s.pasta_dados = pasta;
  s.nome = nome;
  s.aberto = aberto;
  s.conectado = conectado;
  s.ea_instalado = ea;
  s.dias_sem_uso = dias;
  return s;
}

TEST(OrdemDosStatus, PorEstado) {
  // More than 20 rows too, where a merge-based sort takes over: still stable.
  for (std::size_t extras : {0u, 30u}) {
    std::vector<StatusInstalacao> lista = {
        estado("fechado-9999", false, false, false, 9999),
        estado("fechado-3", false, false, false, 3),
        estado("ea", false, false, true, 9999),
        estado("conectado", false, true, false, 50),
        estado("aberto-40", true, false, false, 40),
        estado("fechado-0", false, false, false, 0),
        estado("aberto-2", true, true, true, 2),
    };
    for (std::size_t i = 0; i < extras; ++i) {
      lista.push_back(estado(i % 2 ? "empate-b" : "empate-a", false, false, false, 3));
    }
    // Trace: both open rows lead, and aberto-2 comes first because it is also connected. Next is
    // conectado, then ea. The plain closed rows follow by idle days 0, 3, the extras, then 9999.
    ordenar_status_por_estado(lista);
    std::vector<std::string> esperado = {"aberto-2", "aberto-40", "conectado",
                                         "ea",       "fechado-0", "fechado-3"};
    for (std::size_t i = 0; i < extras; ++i) esperado.push_back(i % 2 ? "empate-b" : "empate-a");
    esperado.push_back("fechado-9999");
    EXPECT_EQ(teste::pastas_dos_status(lista), esperado);
  }
}

// Byte order puts uppercase ASCII before lowercase and the multi-byte Á after all ASCII. "ab"
// precedes "abc" as its prefix, and the two Zeta rows stay in the order 3 then 5.
TEST(OrdemDosStatus, PorNomeByteAByte) {
  std::vector<StatusInstalacao> lista = {
      estado("1", false, false, false, 0, "Ágora"), estado("2", false, false, false, 0, "abc"),
      estado("3", false, false, false, 0, "Zeta"),  estado("4", false, false, false, 0, "ab"),
      estado("5", false, false, false, 0, "Zeta"),  estado("6", false, false, false, 0, "Abc"),
  };
  ordenar_status_por_nome(lista);
  EXPECT_EQ(teste::pastas_dos_status(lista),
            (std::vector<std::string>{"6", "3", "5", "4", "2", "1"}));
}

}  // namespace
}  // namespace vuro
