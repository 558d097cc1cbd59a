// The Windows twins of the platform layer, against the system itself (run under Wine here).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

#include "ambiente_temporario.hpp"
#include "pasta_temporaria.hpp"
#include "plataforma/abrir.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/instalador.hpp"
#include "plataforma/nucleos.hpp"
#include "plataforma/prioridade.hpp"
#include "plataforma/relogio.hpp"
#include "plataforma/terminais.hpp"
#include "plataformas_teste.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::AmbienteTemporario;
using teste::PastaTemporaria;

TEST(AmbienteWindows, VariaveisEmUtf8DoBlocoDoSistema) {
  {
    AmbienteTemporario v("VURO_TESTE_AMBIENTE", "C:\\Usuários\\Ação ☃");
    EXPECT_EQ(variavel_de_ambiente("VURO_TESTE_AMBIENTE"), "C:\\Usuários\\Ação ☃");
    // What the system holds is the UTF-16 of that text.
    wchar_t lido[64] = {};
    ::GetEnvironmentVariableW(L"VURO_TESTE_AMBIENTE", lido, 64);
    EXPECT_EQ(std::wstring(lido), L"C:\\Usu\u00e1rios\\A\u00e7\u00e3o \u2603");
  }
  EXPECT_EQ(variavel_de_ambiente("VURO_TESTE_AMBIENTE"), std::nullopt);
  AmbienteTemporario vazia("VURO_TESTE_AMBIENTE", "");
  EXPECT_EQ(variavel_de_ambiente("VURO_TESTE_AMBIENTE"), "");
  // Longer than a first guess of the buffer.
  AmbienteTemporario longa("VURO_TESTE_LONGA", std::string(5000, 'x'));
  EXPECT_EQ(variavel_de_ambiente("VURO_TESTE_LONGA"), std::string(5000, 'x'));
}

TEST(AmbienteWindows, PastasDoSistema) {
  AmbienteTemporario app("APPDATA", "C:\\Users\\Ana\\AppData\\Roaming");
  EXPECT_EQ(pasta_do_ambiente(Pasta::dados_do_app), "C:\\Users\\Ana\\AppData\\Roaming");
  {
    AmbienteTemporario sem("APPDATA", std::nullopt);
    EXPECT_EQ(pasta_do_ambiente(Pasta::dados_do_app), std::nullopt);  // no Linux default here
  }
  // Documents is the known folder unless a test names another.
  AmbienteTemporario sem_docs("Documents", std::nullopt);
  auto documentos = pasta_do_ambiente(Pasta::documentos);
  ASSERT_TRUE(documentos.has_value());
  EXPECT_EQ(caminho_de_texto(*documentos).filename(), fs::path(L"Documents"));
  EXPECT_TRUE(caminho_de_texto(*documentos).is_absolute());
}

TEST(AmbienteWindows, UnidadesDeCaH) {
  {
    AmbienteTemporario sem("VURO_UNIDADES", std::nullopt);
    std::vector<fs::path> esperadas;
    for (const wchar_t* r : {L"C:\\", L"D:\\", L"E:\\", L"F:\\", L"G:\\", L"H:\\"}) {
      esperadas.emplace_back(r);
    }
    EXPECT_EQ(raizes_das_unidades(), esperadas);
  }
  AmbienteTemporario duas("VURO_UNIDADES", "C:\\um;;D:\\dois");
  EXPECT_EQ(raizes_das_unidades(), (std::vector<fs::path>{L"C:\\um", L"D:\\dois"}));
}

TEST(CaminhoWindows, TextoUtf8NomeiaAPastaComAcentos) {
  PastaTemporaria pasta;
  const std::string nome = "Ação ☃ 𝄞";
  fs::create_directory(pasta.caminho() / caminho_de_texto(nome));
  // The system's own listing finds it under the UTF-16 of that name.
  EXPECT_TRUE(fs::is_directory(pasta.caminho() / L"A\u00e7\u00e3o \u2603 \U0001D11E"));
  std::vector<std::string> nomes;
  for (const auto& entrada : fs::directory_iterator(pasta.caminho())) {
    nomes.push_back(texto_do_caminho(entrada.path().filename()));
  }
  EXPECT_EQ(nomes, std::vector<std::string>{nome});
  // What cannot be converted is replaced, never thrown.
  EXPECT_EQ(texto_do_caminho(fs::path(std::wstring{L'a', wchar_t(0xD800), L'b'})),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(caminho_de_texto("a\xFF"
                             "b")
                .native(),
            std::wstring(L"a\uFFFDb"));
}

TEST(ArquivoInteiroWindows, LeArquivoAbertoPorOutroParaEscrita) {
  PastaTemporaria pasta;
  auto arquivo = pasta / "posicoes.csv";
  teste::escrever_arquivo(arquivo, "a;b\n1;2\n");
  // A monitor holding the file open for writing, sharing it as the terminals do.
  HANDLE escritor =
      ::CreateFileW(arquivo.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(escritor, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ler_arquivo_inteiro(arquivo), "a;b\n1;2\n");
  ::CloseHandle(escritor);

  std::string erro;
  EXPECT_EQ(ler_arquivo_inteiro(pasta / "falta.csv", &erro), std::nullopt);
  EXPECT_FALSE(erro.empty());
  erro.clear();
  EXPECT_EQ(ler_arquivo_inteiro(pasta.caminho(), &erro), std::nullopt);
  EXPECT_FALSE(erro.empty());
}

TEST(ArquivoInteiroWindows, TrocaAtomicaSobreOArquivoAntigo) {
  PastaTemporaria pasta;
  auto arquivo = pasta.caminho() / caminho_de_texto("configuração.json");
  EXPECT_EQ(gravar_arquivo_atomico(arquivo, "velho"), std::nullopt);
  EXPECT_EQ(gravar_arquivo_atomico(arquivo, std::string(100000, 'n')), std::nullopt);
  EXPECT_EQ(ler_arquivo_inteiro(arquivo), std::string(100000, 'n'));
  // Nothing left beside it.
  int entradas = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(pasta.caminho())) ++entradas;
  EXPECT_EQ(entradas, 1);
  // A missing folder: the system's error, and no file made.
  auto codigo = gravar_arquivo_atomico_codigo(pasta / "falta" / "x.json", "x");
  EXPECT_EQ(codigo.value(), ERROR_PATH_NOT_FOUND);
  EXPECT_TRUE(gravar_arquivo_atomico(pasta / "falta" / "x.json", "x").has_value());
}

TEST(RelogioWindows, TemposDeArquivoDoSistema) {
  using namespace std::chrono;
  const auto segundos = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  const std::uint64_t esperado =
      INICIO_DE_1970 + static_cast<std::uint64_t>(segundos) * UNIDADES_POR_SEGUNDO;
  const std::uint64_t agora = agora_em_tempo_de_arquivo();
  EXPECT_GE(agora + 2 * UNIDADES_POR_SEGUNDO, esperado);
  EXPECT_LT(agora, esperado + 5 * UNIDADES_POR_SEGUNDO);

  PastaTemporaria pasta;
  auto arquivo = pasta / "a.txt";
  teste::escrever_arquivo(arquivo, "x");
  // 2026-08-11 21:30:00.5 UTC.
  const std::uint64_t quando = INICIO_DE_1970 + 17864838005000000ULL;
  teste::definir_escrita(arquivo, quando);
  EXPECT_EQ(escrita_em_tempo_de_arquivo(arquivo), quando);
  teste::definir_escrita(pasta.caminho(), quando);
  EXPECT_EQ(escrita_em_tempo_de_arquivo(pasta.caminho()), quando);
  EXPECT_EQ(escrita_em_tempo_de_arquivo(pasta / "falta.txt"), std::nullopt);
}

TEST(RelogioWindows, ViesDoFusoDaZonaDoSistema) {
  // The bias that turns the system's UTC time into its local time.
  SYSTEMTIME utc{}, local{};
  ::GetSystemTime(&utc);
  ASSERT_TRUE(::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
  FILETIME fu{}, fl{};
  ::SystemTimeToFileTime(&utc, &fu);
  ::SystemTimeToFileTime(&local, &fl);
  auto valor = [](FILETIME f) {
    return static_cast<std::int64_t>((std::uint64_t{f.dwHighDateTime} << 32) | f.dwLowDateTime);
  };
  const std::int64_t minutos = (valor(fu) - valor(fl)) / (60 * 10000000LL);
  EXPECT_EQ(vies_do_fuso_em_minutos(), minutos);
}

// The zone's offset at past instants is the system's own conversion of them, by that year's
// rules, and the changes found over three years are where the offset changes.
TEST(RelogioWindows, FusosLocaisDosAnosPassados) {
  // This year's rules of the zone, which 2024 to 2026 kept in the zones the tests run in.
  TIME_ZONE_INFORMATION zona{};
  ASSERT_NE(::GetTimeZoneInformation(&zona), TIME_ZONE_ID_INVALID);
  auto pelo_sistema = [&](std::int64_t t) {
    const std::uint64_t u = INICIO_DE_1970 + static_cast<std::uint64_t>(t) * UNIDADES_POR_SEGUNDO;
    const FILETIME ft{static_cast<DWORD>(u), static_cast<DWORD>(u >> 32)};
    SYSTEMTIME utc{}, local{};
    FILETIME fl{};
    EXPECT_TRUE(::FileTimeToSystemTime(&ft, &utc));
    EXPECT_TRUE(::SystemTimeToTzSpecificLocalTime(&zona, &utc, &local));
    EXPECT_TRUE(::SystemTimeToFileTime(&local, &fl));
    const std::uint64_t l = (std::uint64_t{fl.dwHighDateTime} << 32) | fl.dwLowDateTime;
    return static_cast<std::int32_t>((static_cast<std::int64_t>(l) - static_cast<std::int64_t>(u)) /
                                     (60 * 10000000LL));
  };
  const std::int64_t de = 1'704'067'200, ate = de + 3 * 365 * 86400;  // 2024 to 2026
  const std::vector<FusoLocalDesde> fusos = fusos_locais(de, ate);
  ASSERT_FALSE(fusos.empty());
  EXPECT_EQ(fusos.front().desde_utc_seg, de);
  for (std::size_t i = 0; i < fusos.size(); ++i) {
    EXPECT_EQ(fusos[i].local_menos_utc_min, pelo_sistema(fusos[i].desde_utc_seg));
    if (i > 0) EXPECT_NE(pelo_sistema(fusos[i].desde_utc_seg - 1), fusos[i].local_menos_utc_min);
  }
  for (std::int64_t t = de; t < ate; t += 7 * 86400) {
    std::int32_t esperado = fusos.front().local_menos_utc_min;
    for (const FusoLocalDesde& f : fusos)
      if (f.desde_utc_seg <= t) esperado = f.local_menos_utc_min;
    EXPECT_EQ(pelo_sistema(t), esperado) << t;
    EXPECT_EQ(local_menos_utc_em(t), esperado) << t;
  }
}

// Wine with a zone it cannot map (CTest runs this in Australia/Lord_Howe): today's offset is
// told, no year's rules are. The zone over the years is then unknown, never UTC.
TEST(RelogioWindows, ZonaSemRegrasDosAnosNaoEhUtc) {
  if (!variavel_de_ambiente("VURO_ZONA_SEM_REGRAS")) GTEST_SKIP() << "só numa zona sem regras";
  TIME_ZONE_INFORMATION hoje{}, do_ano{};
  ASSERT_NE(::GetTimeZoneInformation(&hoje), TIME_ZONE_ID_INVALID);
  ASSERT_FALSE(::GetTimeZoneInformationForYear(2025, nullptr, &do_ano));
  const std::int64_t de = 1'704'067'200;  // 2024-01-01
  EXPECT_TRUE(fusos_locais(de, de + 3 * 365 * 86400).empty());
  EXPECT_NE(vies_do_fuso_em_minutos(), 0);
}

TEST(AbrirWindows, FalhaDaOCodigoDoShell) {
  PastaTemporaria pasta;
  AmbienteTemporario sem_abridor("VURO_ABRIDOR", std::nullopt);
  // ShellExecute's "file not found".
  EXPECT_EQ(teste::abrir_e_esperar(texto_do_caminho(pasta / "nao-existe.xlsx")), 2);
  // A program of the tests that cannot be started: the system's error.
  AmbienteTemporario abridor("VURO_ABRIDOR", texto_do_caminho(pasta / "nao-existe.exe"));
  EXPECT_EQ(teste::abrir_e_esperar("x"), ERROR_FILE_NOT_FOUND);
}

// The tests' opener fails through its exit status, as on Linux; one still busy at the end of
// the wait (it sleeps for longer) is taken as started. The others end long before theirs.
TEST(AbrirWindows, EsperaOFimDoAbridorPorUmTempoLimitado) {
  PastaTemporaria pasta;
  AmbienteTemporario abridor("VURO_ABRIDOR", VURO_ABRIDOR_TESTE);
  AmbienteTemporario registro("VURO_REGISTRO_ABRIDOR", texto_do_caminho(pasta / "r.txt"));
  struct Caso {
    std::optional<std::string> saida;
    std::chrono::milliseconds espera;
    std::optional<int> esperado;
  };
  for (const Caso& caso : {Caso{std::nullopt, std::chrono::hours(24), std::nullopt},
                           Caso{"4", std::chrono::hours(24), 4},
                           Caso{"dormir", std::chrono::milliseconds(1500), std::nullopt}}) {
    AmbienteTemporario saida("VURO_SAIDA_ABRIDOR", caso.saida);
    EXPECT_EQ(teste::abrir_e_esperar("x", std::nullopt, caso.espera), caso.esperado)
        << caso.saida.value_or("0");
  }
}

// An opener that fails only after several seconds: the default wait still hears that failure.
TEST(AbrirWindows, FalhaLentaDoAbridorAindaEFalha) {
  PastaTemporaria pasta;
  AmbienteTemporario abridor("VURO_ABRIDOR", VURO_ABRIDOR_TESTE);
  AmbienteTemporario registro("VURO_REGISTRO_ABRIDOR", texto_do_caminho(pasta / "r.txt"));
  AmbienteTemporario saida("VURO_SAIDA_ABRIDOR", "lento");
  EXPECT_EQ(teste::abrir_e_esperar("x"), 4);
}

TEST(InstaladorWindows, MsiexecPassivoComOPacoteEntreAspas) {
  EXPECT_EQ(linha_do_instalador(L"C:\\Windows\\System32\\msiexec.exe",
                                L"C:\\Users\\Ana\\AppData\\Local\\Temp\\cadrix-vuro-1-2.msi"),
            L"\"C:\\Windows\\System32\\msiexec.exe\" /i "
            L"\"C:\\Users\\Ana\\AppData\\Local\\Temp\\cadrix-vuro-1-2.msi\" /passive");
  EXPECT_EQ(executar_instalador("pacote", "quiet"), "modo de instalação desconhecido: quiet");
}

LRESULT CALLBACK procedimento(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  return ::DefWindowProcW(janela, mensagem, w, l);
}

TEST(JanelasWindows, JanelaVisivelComTituloEProgramaDoProcesso) {
  AmbienteTemporario sem("VURO_JANELAS_ABERTAS", std::nullopt);
  WNDCLASSW classe{};
  classe.lpfnWndProc = procedimento;
  classe.hInstance = ::GetModuleHandleW(nullptr);
  classe.lpszClassName = L"VuroTesteJanela";
  ::RegisterClassW(&classe);
  const wchar_t* titulo = L"12345 - Servidor-Demo: Demo - Hedge - Corretora \u00c1 - [EURUSD,H1]";
  HWND visivel = ::CreateWindowExW(0, classe.lpszClassName, titulo, WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                   100, nullptr, nullptr, classe.hInstance, nullptr);
  HWND oculta = ::CreateWindowExW(0, classe.lpszClassName, L"oculta", WS_OVERLAPPEDWINDOW, 0, 0,
                                  200, 100, nullptr, nullptr, classe.hInstance, nullptr);
  HWND sem_titulo = ::CreateWindowExW(0, classe.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                      100, nullptr, nullptr, classe.hInstance, nullptr);
  ASSERT_NE(visivel, nullptr);
  ::ShowWindow(visivel, SW_SHOWNOACTIVATE);
  ::ShowWindow(sem_titulo, SW_SHOWNOACTIVATE);

  wchar_t proprio[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, proprio, MAX_PATH);
  std::vector<std::string> titulos;
  for (const auto& janela : listar_janelas_abertas()) {
    if (fs::equivalent(janela.programa, fs::path(proprio))) titulos.push_back(janela.titulo);
  }
  EXPECT_EQ(titulos, std::vector<std::string>{
                         "12345 - Servidor-Demo: Demo - Hedge - Corretora Á - [EURUSD,H1]"});
  ::DestroyWindow(visivel);
  ::DestroyWindow(oculta);
  ::DestroyWindow(sem_titulo);
}

// The processors of the process's affinity, not the machine's.
TEST(NucleosWindows, OsDaAfinidade) {
  DWORD_PTR do_processo = 0, do_sistema = 0;
  ASSERT_TRUE(::GetProcessAffinityMask(::GetCurrentProcess(), &do_processo, &do_sistema));
  EXPECT_GE(nucleos_dados(), 1u);
  EXPECT_LE(nucleos_dados(), ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
  const DWORD_PTR um = do_processo & (~do_processo + 1);  // its lowest processor
  if (!::SetProcessAffinityMask(::GetCurrentProcess(), um)) GTEST_SKIP() << "afinidade recusada";
  EXPECT_EQ(nucleos_dados(), 1u);
  ::SetProcessAffinityMask(::GetCurrentProcess(), do_processo);
}

// Work threads below the window's, and never raised from lower.
TEST(PrioridadeWindows, AbaixoDaJanelaSemSubir) {
  for (int antes : {THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_IDLE}) {
    int depois = 0;
    std::thread([&] {
      ::SetThreadPriority(::GetCurrentThread(), antes);
      trabalhar_em_segundo_plano();
      depois = ::GetThreadPriority(::GetCurrentThread());
    }).join();
    EXPECT_EQ(depois,
              antes == THREAD_PRIORITY_IDLE ? THREAD_PRIORITY_IDLE : THREAD_PRIORITY_BELOW_NORMAL);
  }
}

}  // namespace
}  // namespace vuro
