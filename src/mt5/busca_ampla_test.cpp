#include "mt5/busca_ampla.hpp"

#include <gtest/gtest.h>

#include "chamada_teste.hpp"
#include "main/busca.hpp"
#include "plataforma/ambiente.hpp"
#include "plataformas_teste.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::escrever_arquivo;

fs::path data_folder(const fs::path& pasta, std::string_view servidor = "") {
  fs::create_directories(pasta / "MQL5" / "Experts");
  if (!servidor.empty()) {
    escrever_arquivo(pasta / "logs" / "1.log",
                     "'1' authorized on " + std::string(servidor) + " through x\n");
  }
  return pasta;
}

// A computer with two drives (D and E) and the program and user folders apart from them.
class BuscaAmpla : public ::testing::Test {
 protected:
  teste::Computador pc;
  fs::path d = pc / "D";
  fs::path e = pc / "E";

  void SetUp() override {
    fs::create_directories(d);
    fs::create_directories(e);
    // A drive that is not there is left out.
    const std::string sep(1, SEPARADOR_DE_LISTA);
    pc.ambiente.definir("VURO_UNIDADES", d.string() + sep + (pc / "F").string() + sep + e.string());
  }

  std::vector<StatusInstalacao> varrer(std::vector<std::string>* achados_na_hora = nullptr) {
    std::atomic<bool> cancelada{true};  // a stop asked before the search starts is cleared
    return varrer_computador(
        [&](const StatusInstalacao& s) {
          if (achados_na_hora) achados_na_hora->push_back(s.pasta_dados);
        },
        cancelada);
  }
};

TEST_F(BuscaAmpla, ProfundidadeNomesPuladosEPastasDeDadosNaoEntradas) {
  fs::path portatil = data_folder(d / "Trading" / "MT5", "Zeta-Real");
  data_folder(portatil / "dentro" / "outra");  // inside a data folder: never reached
  fs::path quarto = data_folder(e / "a" / "b" / "c" / "MT5", "Alfa-Demo");
  data_folder(e / "a" / "b" / "c" / "d" / "MT5");  // five levels down
  data_folder(d / "Cache" / "MT5");
  data_folder(d / "TEMP" / "MT5");
  data_folder(d / "x" / "Node_Modules" / "MT5");
  fs::path caches = data_folder(d / "caches" / "MT5", "Meio");
  fs::path programas = data_folder(pc / "Programas" / "MetaTrader 5", "Beta");

  std::vector<std::string> na_hora;
  auto achados = varrer(&na_hora);
  // Drive E is walked first (last pushed), the program folders last.
  ASSERT_EQ(na_hora.size(), 4u);
  EXPECT_EQ(na_hora.front(), quarto.string());
  EXPECT_EQ(na_hora.back(), programas.string());
  EXPECT_EQ(teste::pastas_dos_status(achados),
            (std::vector<std::string>{quarto.string(), programas.string(), caches.string(),
                                      portatil.string()}));
  EXPECT_EQ(achados[0].nome, "Alfa-Demo");
  EXPECT_EQ(achados[0].plataforma, "mt5");
}

TEST_F(BuscaAmpla, PastaAlcancadaDeNovoDeMaisPertoEOlhadaDeLa) {
  // The roaming folder lies four levels below drive D, which is walked before the APPDATA root:
  // from its own root the terminal is three levels down, and found, once.
  fs::path roaming = d / "Users" / "ana" / "AppData" / "Roaming";
  fs::path terminal = data_folder(roaming / "MetaQuotes" / "Terminal" / "ABC");
  pc.ambiente.definir("APPDATA", roaming.string());
  std::vector<std::string> na_hora;
  EXPECT_EQ(teste::pastas_dos_status(varrer(&na_hora)),
            std::vector<std::string>{terminal.string()});
  EXPECT_EQ(na_hora, std::vector<std::string>{terminal.string()});

  pc.ambiente.definir("VURO_UNIDADES", e.string());
  EXPECT_EQ(varrer().size(), 1u);
}

TEST_F(BuscaAmpla, RaizComSeparadorFinalEAMesmaPasta) {
  // A root written with a trailing separator is the folder itself: reached again from another
  // root, it is not examined twice, and it is answered by its real path.
  fs::path mt5 = data_folder(pc / "Programas" / "MT5");
  pc.ambiente.definir("ProgramFiles(x86)", mt5.string() + "/");
  std::vector<std::string> na_hora;
  auto achados = varrer(&na_hora);
  EXPECT_EQ(na_hora, std::vector<std::string>{mt5.string()});
  EXPECT_EQ(achados.size(), 1u);
}

TEST_F(BuscaAmpla, LigacoesSaoSeguidasECadaPastaVemUmaVezPeloCaminhoReal) {
  fs::path a = data_folder(e / "a");
  fs::path b = data_folder(e / "b");
  fs::path fora = data_folder(pc / "fora" / "MT5");
  // e/a and e/b again, under other texts, and a folder reached only through a link.
  if (!teste::ligar(e, d / "atalho") || !teste::ligar(pc / "fora", d / "ponte"))
    GTEST_SKIP() << teste::SEM_LIGACOES;
  std::vector<std::string> na_hora;
  auto achados = varrer(&na_hora);
  // Every name is "MetaTrader 5": the order found is kept.
  EXPECT_EQ(teste::pastas_dos_status(achados), na_hora);
  std::sort(na_hora.begin(), na_hora.end());
  EXPECT_EQ(na_hora, (std::vector<std::string>{a.string(), b.string(), fora.string()}));
}

// Linux alone has virtual trees, Wine prefixes and names that are not Unicode.
#ifndef _WIN32
// The system's views of running processes lead back to every folder a process stands in.
TEST_F(BuscaAmpla, NuncaEntraNasArvoresVirtuaisDoSistema) {
  data_folder(pc / "longe" / "MT5");
  const fs::path antes = fs::current_path();
  fs::current_path(pc / "longe");  // reachable as /proc/<pid>/cwd/MT5, three levels below /proc
  for (const char* virtual_ : {"/proc", "/sys", "/dev", "/run"}) {
    if (fs::is_directory(virtual_)) fs::create_directory_symlink(virtual_, d / (virtual_ + 1));
  }
  auto achados = varrer();
  fs::current_path(antes);
  EXPECT_TRUE(achados.empty()) << achados.front().pasta_dados;
}

TEST_F(BuscaAmpla, OlhaDentroDosPrefixosDoWine) {
  fs::path prefixo = pc.prefixo_wine(pc / "casa" / ".wine");
  fs::path portatil = data_folder(prefixo / "drive_c" / "Program Files" / "MT5", "Wine-Real");
  // Drive D: of the prefix leads to a folder no other root reaches.
  fs::create_directories(pc / "disco");
  fs::create_directory_symlink(pc / "disco", prefixo / "dosdevices" / "d:");
  fs::path no_disco = data_folder(pc / "disco" / "a" / "MT5", "Disco-Real");
  pc.ambiente.definir("VURO_UNIDADES", "");
  pc.ambiente.definir("ProgramFiles", (pc / "sem-programas").string());
  for (const char* variavel : {"LOCALAPPDATA", "APPDATA", "USERPROFILE"}) {
    pc.ambiente.definir(variavel, (pc / "sem-pasta").string());
  }
  EXPECT_EQ(teste::pastas_dos_status(varrer()),
            (std::vector<std::string>{no_disco.string(), portatil.string()}));
}

// Terminals in any prefix under the home folder: the usual one (whose drive C: is walked before
// its roaming folder), a front-end's, and one in a place no front-end uses, deep down; the
// trash and the caches are no places to look.
TEST_F(BuscaAmpla, TerminaisEmQualquerPrefixoDaCasa) {
  const fs::path casa = pc / "casa";
  auto terminal_em = [&](const fs::path& prefixo, const char* id) {
    pc.prefixo_wine(prefixo);
    return data_folder(prefixo / "drive_c" / "users" / "ana" / "AppData" / "Roaming" /
                           "MetaQuotes" / "Terminal" / id,
                       id);
  };
  fs::path padrao = terminal_em(casa / ".wine", "Padrao");
  fs::path garrafa =
      terminal_em(casa / ".local" / "share" / "bottles" / "bottles" / "MT5", "Garrafa");
  fs::path fundo = terminal_em(casa / "a" / "b" / "c" / "d" / "e" / "prefixo", "Fundo");
  fs::path solta = data_folder(casa / "a" / "b" / "c" / "d" / "e" / "f" / "MT5", "Solta");
  data_folder(casa / ".local" / "share" / "Trash" / "files" / "MT5", "Lixo");
  terminal_em(casa / ".cache" / "x" / "prefixo", "Cache");
  pc.ambiente.definir("VURO_UNIDADES", "");
  std::vector<std::string> na_hora;
  auto achados = varrer(&na_hora);
  EXPECT_EQ(teste::pastas_dos_status(achados),
            (std::vector<std::string>{fundo.string(), garrafa.string(), padrao.string(),
                                      solta.string()}));
  EXPECT_EQ(na_hora.size(), 4u);

  // Outside the home folder the depth limit holds, but a prefix met there is walked from its
  // own folders.
  fs::path longe = terminal_em(d / "x" / "y" / "prefixo", "Longe");
  pc.ambiente.definir("VURO_UNIDADES", d.string());
  EXPECT_EQ(varrer().size(), 5u);
  pc.ambiente.definir("HOME", (pc / "sem-casa").string());
  EXPECT_EQ(teste::pastas_dos_status(varrer()), std::vector<std::string>{longe.string()});
}

// "Windows", "cache", "tmp" and "temp" are passed by only as a Windows drive's own folders (a
// drive's, a prefix's drive_c's): in the home folder they are the user's, and may hold a prefix.
// Linux's own temporary folder, which every prefix's Z: reaches, is passed by whatever its name:
// this computer lies in it, and so do other programs' passing files.
TEST_F(BuscaAmpla, NomesDoWindowsSoSaoPuladosNumaUnidadeDoWindows) {
  const fs::path casa = pc / "casa";
  const fs::path jogos = pc.prefixo_wine(casa / "Jogos" / "cache" / "mt5");
  const fs::path no_cache = data_folder(jogos / "drive_c" / "users" / "ana" / "AppData" /
                                            "Roaming" / "MetaQuotes" / "Terminal" / "JOGOS",
                                        "Jogos-Real");
  const fs::path no_windows = data_folder(casa / "Windows" / "MT5", "Casa-Real");
  const fs::path no_tmp = data_folder(casa / "tmp" / "Temp" / "MT5", "Tmp-Real");
  const fs::path wine = pc.prefixo_wine(casa / ".wine");
  data_folder(wine / "drive_c" / "windows" / "MT5");
  data_folder(wine / "drive_c" / "users" / "ana" / "AppData" / "Local" / "Temp" / "MT5");
  data_folder(jogos / "drive_c" / "users" / "ana" / "Cache" / "MT5");
  data_folder(d / "Cache" / "MT5");
  data_folder(pc / "MT5");  // next to the temporary folder's own files
  pc.ambiente.definir("VURO_UNIDADES", d.string());
  EXPECT_EQ(teste::pastas_dos_status(varrer()),
            (std::vector<std::string>{no_windows.string(), no_cache.string(), no_tmp.string()}));
}

TEST(PastaVirtualDoSistema, SoAsArvoresDoNucleoEDaExecucao) {
  struct Caso {
    const char* pasta;
    bool virtual_;
  };
  for (const auto& caso :
       {Caso{"/proc", true}, Caso{"/proc/1/cwd", true}, Caso{"/sys/x", true}, Caso{"/dev", true},
        Caso{"/run/user/0", true}, Caso{"/", false}, Caso{"/home/proc", false},
        Caso{"/procs", false}, Caso{"proc", false}, Caso{"/var/run", false}}) {
    EXPECT_EQ(eh_pasta_virtual_do_sistema(caso.pasta), caso.virtual_) << caso.pasta;
  }
}

TEST_F(BuscaAmpla, PastaSemNomeUtf8NaoEAchada) {
  // Shown with U+FFFD in place of the byte, it would be stored as a folder that does not exist.
  data_folder(e / "ruim\xff" / "MT5");
  fs::path boa = data_folder(e / "boa");
  EXPECT_EQ(teste::pastas_dos_status(varrer()), std::vector<std::string>{boa.string()});
}
#endif

TEST_F(BuscaAmpla, PararGuardaOQueJaAchou) {
  data_folder(e / "a");
  data_folder(e / "b");
  data_folder(d / "c");
  std::atomic<bool> cancelada{false};
  int avisos = 0;
  auto achados = varrer_computador(
      [&](const StatusInstalacao&) {
        ++avisos;
        cancelada = true;  // as parar_busca would, from the event-loop thread
      },
      cancelada);
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(achados.size(), 1u);
}

// The command: each find reaches the host as "mt5-achado" at once, in order, before the answer;
// parar_busca stops it.
class QuemParaABusca : public teste::AnfitriaoGravador {
 public:
  void emitir(std::string_view evento, const Json& carga) override {
    AnfitriaoGravador::emitir(evento, carga);
    if (++recebidos == 2) teste::chamar_comando("parar_busca");
  }
  int recebidos = 0;
};

TEST_F(BuscaAmpla, ComandoEnviaCadaAchadoEResponde) {
  data_folder(e / "um", "Um");
  data_folder(e / "dois", "Dois");
  data_folder(d / "tres", "Tres");
  auto anfitriao = std::make_shared<teste::AnfitriaoGravador>();
  auto resposta = teste::chamar_comando("buscar_mt5_amplo", Json::object(), anfitriao);
  ASSERT_TRUE(resposta.ok) << resposta.valor;
  auto eventos = anfitriao->eventos();
  ASSERT_EQ(eventos.size(), 3u);
  std::vector<std::string> nomes;
  for (const auto& [evento, carga] : eventos) {
    EXPECT_EQ(evento, "mt5-achado");
    EXPECT_EQ(carga.size(), 20u);  // the row's keys
    nomes.push_back(carga["nome"].get<std::string>());
  }
  EXPECT_EQ(nomes.back(), "Tres");  // drive D after drive E
  ASSERT_EQ(resposta.valor.size(), 3u);
  EXPECT_EQ(resposta.valor[0]["nome"], "Dois");
  EXPECT_EQ(resposta.valor[1]["nome"], "Tres");
  EXPECT_EQ(resposta.valor[2]["nome"], "Um");

  auto quem_para = std::make_shared<QuemParaABusca>();
  resposta = teste::chamar_comando("buscar_mt5_amplo", Json::object(), quem_para);
  EXPECT_EQ(quem_para->eventos().size(), 2u);
  EXPECT_EQ(resposta.valor.size(), 2u);
  BUSCA_CANCELADA = false;
}

}  // namespace
}  // namespace vuro
