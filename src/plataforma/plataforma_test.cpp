/*
 * Runs the Linux side of the platform layer against the real system: environment folders,
 * launching a target through the handler named by VURO_ABRIDOR, file-time clock and zone offsets,
 * cores from affinity and cgroup quotas, the niceness of work threads, and the list of open
 * windows. Each test sets variables with AmbienteTemporario objects scoped to a block or loop
 * pass, and builds its files under a PastaTemporaria. Shell-script handlers, hand-written
 * mountinfo and cgroup files, and POSIX zone texts in TZ stand in for the machine's own setup.
 * Tests that change TZ call tzset again once it is put back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ambiente_temporario.hpp"
#include "pasta_temporaria.hpp"
#include "plataforma/abrir.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/nucleos.hpp"
#include "plataforma/prioridade.hpp"
#include "plataforma/relogio.hpp"
#include "plataforma/terminais.hpp"
#include "plataformas_teste.hpp"

namespace vuro {
namespace {

using teste::AmbienteTemporario;
using teste::PastaTemporaria;

// HOME gives the Linux defaults and XDG_DATA_HOME is set. XDG_CONFIG_HOME and XDG_DOCUMENTS_DIR
// are unset, so those defaults are built from HOME: for example, `/home/ana` plus `.config`.
TEST(PastasDoAmbiente, VariavelDefinidaValeSenaoPadraoLinux) {
  AmbienteTemporario casa("HOME", "/home/ana");
  AmbienteTemporario xdg_config("XDG_CONFIG_HOME", std::nullopt);
  AmbienteTemporario xdg_dados("XDG_DATA_HOME", "/dados");
  AmbienteTemporario xdg_docs("XDG_DOCUMENTS_DIR", std::nullopt);
  struct Caso {
    Pasta pasta;
    const char* variavel;
    std::optional<std::string> valor;
    // Nothing here means the folder has no value at all: there is no Linux default, as for
    // `programas_x86`.
    std::optional<std::string> esperado;
  };
  const Caso casos[] = {
      {Pasta::dados_do_app, "APPDATA", "C:\\Users\\ana\\AppData\\Roaming",
       "C:\\Users\\ana\\AppData\\Roaming"},
      {Pasta::dados_do_app, "APPDATA", std::nullopt, "/home/ana/.config"},
      {Pasta::dados_do_app, "APPDATA", "", "/home/ana/.config"},
      {Pasta::dados_locais, "LOCALAPPDATA", std::nullopt, "/dados"},
      {Pasta::perfil, "USERPROFILE", std::nullopt, "/home/ana"},
      {Pasta::perfil, "USERPROFILE", "/perfil", "/perfil"},
      {Pasta::programas, "ProgramFiles", "/pf", "/pf"},
      {Pasta::programas_x86, "ProgramFiles(x86)", std::nullopt, std::nullopt},
      {Pasta::programas_x86, "ProgramFiles(x86)", "/pf86", "/pf86"},
      {Pasta::documentos, "Documents", std::nullopt, "/home/ana/Documents"},
      {Pasta::documentos, "Documents", "/docs", "/docs"},
  };
  for (const auto& caso : casos) {
    // The variable each folder reads is checked before that variable is set for the case.
    EXPECT_EQ(nome_da_pasta(caso.pasta), caso.variavel);
    // This lives for one pass of the loop. An empty value falls back like an unset one, as the
    // third case expects.
    AmbienteTemporario variavel(caso.variavel, caso.valor);
    EXPECT_EQ(pasta_do_ambiente(caso.pasta), caso.esperado) << caso.variavel;
  }
  // With neither HOME nor USERPROFILE set, the profile folder has nothing to fall back on.
  AmbienteTemporario sem_casa("HOME", std::nullopt);
  AmbienteTemporario sem_perfil("USERPROFILE", std::nullopt);
  EXPECT_EQ(pasta_do_ambiente(Pasta::perfil), std::nullopt);
}

// The recorder appends the argument count, the first argument and its working folder to a `.tmp`
// file, then renames it into place. The target carries a space, `$( )` and `;`. Through a shell,
// `touch` would make `invadiu` and the count would not be 1.
TEST(AbrirNoSistema, AlvoViraUmArgumentoSemPassarPorShell) {
  PastaTemporaria pasta;
  auto registro = pasta / "chamadas.txt";
  auto gravador = pasta / "gravador.sh";
  teste::escrever_arquivo(
      gravador, "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$#\" \"$1\" \"$(pwd)\" >> \"" +
                    registro.string() + ".tmp\"\nmv \"" + registro.string() + ".tmp\" \"" +
                    registro.string() + "\"\n");
  ::chmod(gravador.c_str(), 0755);
  AmbienteTemporario abridor("VURO_ABRIDOR", gravador.string());

  std::string alvo =
      "https://exemplo.example.com/a b?c=$(touch " + (pasta / "invadiu").string() + ");d";
  // nullopt is success. The second argument is the folder the handler starts in.
  EXPECT_EQ(teste::abrir_e_esperar(alvo, pasta.caminho()), std::nullopt);
  // The handler's `pwd` is compared with the folder's canonical path, not the path as the test
  // spelled it.
  auto canonica = std::filesystem::canonical(pasta.caminho()).string();
  // Answered once the recorder ended, which renamed its file into place last.
  EXPECT_EQ(teste::ler_arquivo(registro), "1|" + alvo + "|" + canonica + "\n");
  EXPECT_FALSE(std::filesystem::exists(pasta / "invadiu"));
}

TEST(AbrirNoSistema, FalhaAoIniciarDaOCodigoDoSistema) {
  PastaTemporaria pasta;
  {
    AmbienteTemporario abridor("VURO_ABRIDOR", (pasta / "nao-existe").string());
    // A handler that cannot be found gives the errno of the failed start.
    EXPECT_EQ(teste::abrir_e_esperar("arquivo.xlsx"), ENOENT);
  }
  AmbienteTemporario abridor("VURO_ABRIDOR", "/bin/true");
  // A missing working folder also gives ENOENT. The next line shows the same handler succeeds once
  // the folder exists.
  EXPECT_EQ(teste::abrir_e_esperar("x", pasta / "pasta-que-falta"), ENOENT);
  EXPECT_EQ(teste::abrir_e_esperar("x", pasta.caminho()), std::nullopt);
}

// A handler that fails says so through its exit status: that is the answer, not a success. One
// still running at the end of the wait (it ends only once let go, after the answer) is taken as
// started; the others end long before theirs.
TEST(AbrirNoSistema, EsperaOFimDoAbridorPorUmTempoLimitado) {
  PastaTemporaria pasta;
  // Writes an executable script holding `corpo` and returns its path for VURO_ABRIDOR.
  auto abridor = [&pasta](const std::string& nome, const std::string& corpo) {
    auto script = pasta / nome;
    teste::escrever_arquivo(script, "#!/bin/sh\n" + corpo + "\n");
    ::chmod(script.c_str(), 0755);
    return script.string();
  };
  const auto solta = pasta / "solta";
  struct Caso {
    std::string corpo;
    std::chrono::milliseconds espera;
    std::optional<int> esperado;
  };
  // 128 + SIGKILL is 137, the status a shell reports for a process killed by signal 9. The 24-hour
  // waits are only ceilings, since those scripts end at once. The last script loops until `solta`
  // exists, so its 300 ms wait runs out first.
  const Caso casos[] = {
      {"exit 0", std::chrono::hours(24), std::nullopt},
      {"exit 4", std::chrono::hours(24), 4},                  // xdg-open: the action failed
      {"kill -9 $$", std::chrono::hours(24), 128 + SIGKILL},  // ended by a signal
      {"while [ ! -e '" + solta.string() + "' ]; do sleep 0.05; done; rm '" + solta.string() + "'",
       std::chrono::milliseconds(300), std::nullopt},
  };
  // Numbers the scripts a0, a1 and so on, so each case gets its own file.
  int n = 0;
  for (const auto& caso : casos) {
    AmbienteTemporario variavel("VURO_ABRIDOR", abridor("a" + std::to_string(n++), caso.corpo));
    EXPECT_EQ(teste::abrir_e_esperar("x", std::nullopt, caso.espera), caso.esperado) << caso.corpo;
  }
  // Let go, it ends before its folder goes.
  teste::escrever_arquivo(solta, "");
  while (std::filesystem::exists(solta)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// xdg-open trying its handlers one by one may fail only after several seconds: the default wait
// still hears that failure.
TEST(AbrirNoSistema, FalhaLentaDoAbridorAindaEFalha) {
  PastaTemporaria pasta;
  // The script sleeps 7 s before failing. The default wait, ESPERA_DO_ABRIDOR, must outlast that,
  // or the answer would be nullopt instead of 4.
  auto script = pasta / "lento";
  teste::escrever_arquivo(script, "#!/bin/sh\nsleep 7\nexit 4\n");
  ::chmod(script.c_str(), 0755);
  AmbienteTemporario variavel("VURO_ABRIDOR", script.string());
  EXPECT_EQ(teste::abrir_e_esperar("x"), 4);
}

TEST(AbrirNoWine, NoPrefixoComStartUnix) {
  PastaTemporaria pasta;
  auto registro = pasta / "wine.txt";
  auto wine = pasta / "wine.sh";
  // The fake wine records WINEPREFIX, its working folder and its arguments.
  teste::escrever_arquivo(wine,
                          "#!/bin/sh\nprintf '%s|%s|%s' \"$WINEPREFIX\" \"$PWD\" \"$*\" > \"" +
                              registro.string() + "\"\nexit 0\n");
  ::chmod(wine.c_str(), 0755);
  AmbienteTemporario variavel("VURO_WINE", wine.string());
  AmbienteTemporario outro("WINEPREFIX", "/outro");
  auto canonica = std::filesystem::canonical(pasta.caminho()).string();
  // The prefix passed here, `/prefixo`, wins over the WINEPREFIX in the environment. The target
  // reaches wine after `start /unix`.
  EXPECT_EQ(
      teste::abrir_e_esperar("/a b/terminal64.exe", pasta.caminho(), ESPERA_DO_ABRIDOR, "/prefixo"),
      std::nullopt);
  EXPECT_EQ(teste::ler_arquivo(registro),
            "/prefixo|" + canonica + "|start /unix /a b/terminal64.exe");
}

TEST(Relogio, TempoDeArquivoContaDe1601EmCentenasDeNanossegundos) {
  // time() truncates to whole seconds, so the clock may read up to a second earlier than `antes`.
  // At most five seconds later is allowed for a slow run.
  std::uint64_t antes =
      INICIO_DE_1970 + static_cast<std::uint64_t>(std::time(nullptr)) * UNIDADES_POR_SEGUNDO;
  std::uint64_t agora = agora_em_tempo_de_arquivo();
  EXPECT_GE(agora + UNIDADES_POR_SEGUNDO, antes);
  EXPECT_LT(agora, antes + 5 * UNIDADES_POR_SEGUNDO);

  PastaTemporaria pasta;
  auto arquivo = pasta / "a.txt";
  teste::escrever_arquivo(arquivo, "x");
  // 2026-08-11 21:30:00 UTC and 0.5 s.
  timespec tempos[2] = {{1786483800, 500000000}, {1786483800, 500000000}};
  ASSERT_EQ(::utimensat(AT_FDCWD, arquivo.c_str(), tempos, 0), 0);
  // 1786483800 s times 10,000,000 units, plus 0.5 s as 5,000,000 units, gives 17864838005000000
  // units after 1970. A missing file gives nullopt.
  EXPECT_EQ(escrita_em_tempo_de_arquivo(arquivo), INICIO_DE_1970 + 17864838005000000ULL);
  EXPECT_EQ(escrita_em_tempo_de_arquivo(pasta / "falta.txt"), std::nullopt);
}

TEST(Relogio, ViesDoFusoEhUtcMenosLocal) {
  struct Caso {
    const char* fuso;
    std::int32_t vies;
  };
  // POSIX zone texts, so the test needs no time-zone database.
  for (const auto& caso : {Caso{"UTC0", 0}, Caso{"<-03>3", 180}, Caso{"<+0530>-5:30", -330},
                           Caso{"<-0230>2:30", 150}}) {
    AmbienteTemporario fuso("TZ", caso.fuso);
    ::tzset();
    // The vies equals the POSIX offset, which counts west as positive. `<-03>3` is three hours
    // behind UTC, giving 180, and `<+0530>-5:30` gives -330.
    EXPECT_EQ(vies_do_fuso_em_minutos(), caso.vies) << caso.fuso;
  }
  ::tzset();
}

// The zone's changes over past years by the C library's own rules (POSIX zone texts: New York
// and Lisbon, and São Paulo without summer time).
TEST(Relogio, FusosLocaisDosAnosPassados) {
  // 2025-01-01 00:00:00 UTC and a year later.
  const std::int64_t de = 1'735'689'600, ate = de + 365 * 86400;
  struct Caso {
    const char* fuso;
    // Each entry is an instant from which a local-minus-UTC offset holds. The first is always
    // `de`, and a zone without summer time has only that one. The sign is the opposite of vies:
    // -240 against a vies of 240.
    std::vector<FusoLocalDesde> esperado;
    std::int32_t em_julho;
  } casos[] = {
      {"EST5EDT,M3.2.0,M11.1.0",
       {{de, -300}, {1'741'503'600, -240}, {1'762'063'200, -300}},  // 09/03 07:00, 02/11 06:00
       -240},
      {"WET0WEST,M3.5.0/1,M10.5.0",
       {{de, 0}, {1'743'296'400, 60}, {1'761'440'400, 0}},  // 30/03 01:00, 26/10 01:00
       60},
      {"<-03>3", {{de, -180}}, -180},
  };
  for (const Caso& c : casos) {
    AmbienteTemporario fuso("TZ", c.fuso);
    ::tzset();
    EXPECT_EQ(fusos_locais(de, ate), c.esperado) << c.fuso;
    // 200 days after `de` falls inside both summer-time spans listed above.
    EXPECT_EQ(local_menos_utc_em(de + 200 * 86400), c.em_julho) << c.fuso;
  }
  ::tzset();
}

// The cores of the thread's affinity (which `taskset` sets for a whole process), not the
// machine's: `std::thread::hardware_concurrency` counts every core.
TEST(NucleosDados, OsDaAfinidade) {
  cpu_set_t todos;
  ASSERT_EQ(::sched_getaffinity(0, sizeof todos, &todos), 0);
  // The CPU numbers the test thread may run on, in ascending order.
  std::vector<int> permitidos;
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &todos)) permitidos.push_back(i);
  // Read once from the real /proc, so the expectation still holds inside a container with a CPU
  // quota.
  const auto cota = nucleos_da_cota("/proc/self/cgroup", "/proc/self/mountinfo");
  // Three is skipped when fewer CPUs are allowed.
  for (std::size_t n : {std::size_t{1}, std::size_t{3}, permitidos.size()}) {
    if (n > permitidos.size()) continue;
    // `sched_setaffinity(0)` narrows only the calling thread, so a fresh thread leaves the test's
    // thread as it was. With n = 3 and a quota of 2, two cores are expected.
    std::thread([&] {
      cpu_set_t alguns;
      CPU_ZERO(&alguns);
      for (std::size_t i = 0; i < n; ++i) CPU_SET(permitidos[i], &alguns);
      ASSERT_EQ(::sched_setaffinity(0, sizeof alguns, &alguns), 0);
      EXPECT_EQ(nucleos_dados(), std::min<unsigned>(static_cast<unsigned>(n), cota.value_or(n)))
          << n;
    }).join();
  }
}

// A cgroup's quota, as /proc/self shows the process's groups and the mounts: version 2's
// cpu.max, version 1's cpu controller; the tightest of the group and those above it.
TEST(NucleosDaCota, DoGrupoEDosDeCima) {
  struct Caso {
    const char* nome;
    const char* grupos;                                         // /proc/self/cgroup
    const char* montagem;                                       // type, options, root, folder
    std::vector<std::pair<const char*, const char*>> arquivos;  // under the mount point
    std::optional<unsigned> esperado;
  };
  // cpu.max holds quota and period, and the quota is rounded up. 150000/100000 is 1.5, giving 2.
  // 50000/100000 above it gives 1, the tightest. 200000/50000 gives 4. A group outside the mount's
  // root (`/outro` under `/docker/abc`) gives nothing. Version 1's 250000/100000 gives 3, whatever
  // the order of the controller list. A quota of -1, or a hierarchy without the cpu controller,
  // gives nothing.
  const Caso casos[] = {
      {"v2 com cota",
       "0::/user.slice/app\n",
       "cgroup2 rw / cg",
       {{"user.slice/app/cpu.max", "150000 100000\n"}, {"user.slice/cpu.max", "max 100000\n"}},
       2},
      {"v2 cota acima",
       "0::/user.slice/app\n",
       "cgroup2 rw / cg",
       {{"user.slice/app/cpu.max", "max 100000\n"}, {"user.slice/cpu.max", "50000 100000\n"}},
       1},
      {"v2 sem cota",
       "0::/user.slice/app\n",
       "cgroup2 rw / cg",
       {{"user.slice/app/cpu.max", "max 100000\n"}},
       std::nullopt},
      {"v2 num contêiner", "0::/\n", "cgroup2 rw / cg", {{"cpu.max", "300000 100000\n"}}, 3},
      {"v2 montado mais abaixo",
       "0::/docker/abc/x\n",
       "cgroup2 rw /docker/abc cg",
       {{"x/cpu.max", "200000 50000\n"}},
       4},
      {"v2 fora do montado",
       "0::/outro\n",
       "cgroup2 rw /docker/abc cg",
       {{"cpu.max", "100000 100000\n"}},
       std::nullopt},
      {"v1",
       "5:cpuacct,cpu:/lote\n4:memory:/\n",
       "cgroup rw,cpu,cpuacct / cg",
       {{"lote/cpu.cfs_quota_us", "250000\n"}, {"lote/cpu.cfs_period_us", "100000\n"}},
       3},
      {"v1 sem cota",
       "5:cpu,cpuacct:/lote\n",
       "cgroup rw,cpu,cpuacct / cg",
       {{"lote/cpu.cfs_quota_us", "-1\n"}, {"lote/cpu.cfs_period_us", "100000\n"}},
       std::nullopt},
      {"v1 só memória",
       "4:memory:/lote\n",
       "cgroup rw,memory / cg",
       {{"lote/cpu.cfs_quota_us", "100000\n"}, {"lote/cpu.cfs_period_us", "100000\n"}},
       std::nullopt},
      {"espaço no caminho",
       "0::/a\n",
       "cgroup2 rw / cg\\040x",
       {{"a/cpu.max", "100000 100000\n"}},
       1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    PastaTemporaria pasta;
    std::istringstream montagem(c.montagem);
    std::string tipo, opcoes, raiz, ponto;
    // Splits the case into filesystem type, super options, mount root and mount folder.
    montagem >> tipo >> opcoes >> raiz >> ponto;
    // mountinfo keeps the `\040` escape for a space. The files go under the real folder name with
    // the space.
    const std::string escapado = pasta.caminho().string() + "/" + ponto;
    std::string pasta_do_ponto = escapado;
    if (auto i = pasta_do_ponto.find("\\040"); i != std::string::npos)
      pasta_do_ponto.replace(i, 4, " ");
    for (const auto& [nome, texto] : c.arquivos)
      teste::escrever_arquivo(std::filesystem::path(pasta_do_ponto) / nome, texto);
    teste::escrever_arquivo(pasta / "cgroup", c.grupos);
    // A proc mount comes first, so the parser must skip mounts that are not cgroups. In the cgroup
    // line the type, source and super options follow the `-` separator.
    teste::escrever_arquivo(pasta / "mountinfo",
                            "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
                            "30 23 0:26 " +
                                raiz + " " + escapado + " rw,nosuid shared:4 - " + tipo +
                                " cgroup " + opcoes + "\n");
    EXPECT_EQ(nucleos_da_cota(pasta / "cgroup", pasta / "mountinfo"), c.esperado);
  }
}

// The work threads go ten steps below the window's thread, wherever the user started the
// program, and one already lower is never raised (which only root could do anyway).
TEST(Prioridade, AbaixoDaJanelaSemSubir) {
  auto gentileza = [](long thread) {
    // getpriority can return -1 as a real niceness, so errno is cleared before the call.
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
  };
  const int janela = gentileza(::getpid());
  // Runs a new thread, optionally sets its niceness first, calls the routine under test, and
  // returns the niceness it ends with.
  auto rodar = [&](std::optional<int> antes) {
    int depois = 0;
    std::thread([&] {
      const long eu = ::syscall(SYS_gettid);
      if (antes) ::setpriority(PRIO_PROCESS, static_cast<id_t>(eu), *antes);
      trabalhar_em_segundo_plano();
      depois = gentileza(eu);
    }).join();
    return depois;
  };
  // A thread that starts at the window's level goes ten steps down, capped at 19, the lowest
  // niceness.
  EXPECT_EQ(rodar(std::nullopt), std::min(19, janela + 10));
  // A thread already at 19 is left there.
  EXPECT_EQ(rodar(19), 19);
  // The program started five steps down: its work threads go to fifteen steps.
  if (janela + 5 > 19) return;
  // Later threads start five steps lower, so the expectation is that level plus ten.
  ASSERT_EQ(::setpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()), janela + 5), 0);
  EXPECT_EQ(rodar(std::nullopt), std::min(19, janela + 15));
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()), janela);  // only root gets back
}

TEST(JanelasAbertas, NoLinuxSoAsDoTeste) {
  {
    AmbienteTemporario sem("VURO_JANELAS_ABERTAS", std::nullopt);
    // Without the variable, the Linux listing is empty.
    EXPECT_TRUE(listar_janelas_abertas().empty());
  }
  PastaTemporaria pasta;
  // Each line is a program, a tab and a title. The CR is dropped. A line without a tab, or with an
  // empty title, is skipped, which leaves two entries.
  teste::escrever_arquivo(pasta / "janelas.txt",
                          "C:\\MT5\\terminal64.exe\t123 - Servidor: Demo - Empresa\r\n"
                          "sem tabulacao\n"
                          "/opt/x/terminal64\t\n"
                          "/opt/y/terminal\tTítulo ünico\n");
  AmbienteTemporario janelas("VURO_JANELAS_ABERTAS", (pasta / "janelas.txt").string());
  auto lista = listar_janelas_abertas();
  ASSERT_EQ(lista.size(), 2u);
  EXPECT_EQ(lista[0].programa, "C:\\MT5\\terminal64.exe");
  EXPECT_EQ(lista[0].titulo, "123 - Servidor: Demo - Empresa");
  EXPECT_EQ(lista[1].titulo, "Título ünico");
}

TEST(JanelasAbertasRodando, TerminaisPeloCaminhoRealDoPrograma) {
  PastaTemporaria pasta;
  AmbienteTemporario sem("VURO_JANELAS_ABERTAS", std::nullopt);
  auto real = std::filesystem::canonical(pasta.caminho());
  std::filesystem::create_directories(pasta / "MT5");
  // The fake terminal is started through this link. The listing must show the resolved folder and
  // keep the file name's case as given.
  std::filesystem::create_directory_symlink(pasta / "MT5", pasta / "atalho");
  auto terminais = [] {
    std::vector<std::filesystem::path> lista;
    for (const auto& janela : listar_janelas_abertas()) {
      // Windows found from running processes carry no title.
      EXPECT_TRUE(janela.do_processo);
      EXPECT_EQ(janela.titulo, "");
      lista.push_back(janela.programa);
    }
    return lista;
  };
  {
    teste::ProcessoFalso terminal((pasta / "atalho" / "Terminal64.EXE").string());
    EXPECT_EQ(terminais(), std::vector<std::filesystem::path>{real / "MT5" / "Terminal64.EXE"});
  }
  {
    // Named only as an argument (an opener handed the terminal, say): not a running terminal.
    teste::ProcessoFalso abridor("xdg-open", std::nullopt,
                                 (pasta / "MT5" / "terminal64.exe").string());
    EXPECT_TRUE(terminais().empty());
  }
  // Once the fake process is gone, nothing is listed.
  EXPECT_TRUE(terminais().empty());
}

}  // namespace
}  // namespace vuro
