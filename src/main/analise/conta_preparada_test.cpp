#include "main/analise/conta_preparada.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <thread>

#include "largada.hpp"
#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::escrever_arquivo;

constexpr const char* CABECALHO =
    "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;"
    "swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;"
    "saldo_abertura;posicoes_abertas\n";

// One closed position with `lucro` (same width for every figure the tests use).
std::string posicoes(const char* lucro) {
  return std::string(CABECALHO) + "7;2024.03.15 10:00:00;2024.03.15 11:00:00;EURUSD;buy;1;1.1;" +
         "1.2;" + lucro + ";0;0;0;;1.0;1.0;1;;0;0;1000;0\n";
}

double resultado(const std::variant<std::shared_ptr<const ContaPreparada>, std::string>& aberta) {
  const auto* conta = std::get_if<std::shared_ptr<const ContaPreparada>>(&aberta);
  if (conta == nullptr) return -1;
  double soma = 0;
  for (const Operacao* op : (*conta)->todas()) soma += resultado_liquido(*op);
  return soma;
}

// The system's change time ticks coarsely: a rewrite within the same tick would keep it.
void esperar_o_relogio_do_sistema() {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// What a copy that keeps times (cp -p, rsync -t, an unzip) or a disk of two-second times leaves:
// new bytes of the same length under the old write time. The next look must read them.
TEST(ContaAberta, ReescritaDoMesmoTamanhoComAHoraDeVoltaEhLidaDeNovo) {
  teste::PastaTemporaria pasta;
  const fs::path monitor = pasta / "MT5";
  const fs::path posicoes_do_monitor = monitor / "MQL5/Files/CadrixMonitor/posicoes.csv";
  const fs::path escolhido = pasta / "escolhido.csv";
  struct Caso {
    const char* tipo;
    fs::path fonte, arquivo;
  };
  for (const Caso& c :
       {Caso{"pasta", monitor, posicoes_do_monitor}, Caso{"arquivo", escolhido, escolhido}}) {
    escrever_arquivo(c.arquivo, posicoes("10.00"));
    const auto hora = fs::last_write_time(c.arquivo);
    EXPECT_EQ(resultado(conta_aberta(c.tipo, c.fonte.string())), 10.0) << c.tipo;
    esperar_o_relogio_do_sistema();
    escrever_arquivo(c.arquivo, posicoes("90.00"));
    fs::last_write_time(c.arquivo, hora);
    EXPECT_EQ(resultado(conta_aberta(c.tipo, c.fonte.string())), 90.0) << c.tipo;
  }

  // A link moved to another file of the same length and write time.
  const fs::path a = pasta / "a.csv", b = pasta / "b.csv", ligacao = pasta / "ligado.csv";
  escrever_arquivo(a, posicoes("10.00"));
  escrever_arquivo(b, posicoes("90.00"));
  fs::last_write_time(b, fs::last_write_time(a));
  if (!teste::ligar(a, ligacao)) GTEST_SKIP() << teste::SEM_LIGACOES;
  EXPECT_EQ(resultado(conta_aberta("arquivo", ligacao.string())), 10.0);
  fs::remove(ligacao);
  ASSERT_TRUE(teste::ligar(b, ligacao));
  EXPECT_EQ(resultado(conta_aberta("arquivo", ligacao.string())), 90.0);
}

// Calls that ask for the same cold account at once (a period changed twice, one account in two
// tabs) wait for one load: they all get the one account, not a copy each.
TEST(ContaAberta, ChamadasSimultaneasDividemUmaCarga) {
  teste::PastaTemporaria pasta;
  std::string texto = CABECALHO;
  for (int i = 0; i < 200000; ++i) {
    texto += std::to_string(1000000 + i) +
             ";2024.03.15 10:00:00;2024.03.15 11:00:00;EURUSD;buy;1;1.1;1.2;10.00;0;0;0;;1.0;"
             "1.0;1;;0;0;1000;0\n";
  }
  escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/posicoes.csv", texto);
  esquecer_contas_abertas();
  constexpr int CHAMADAS = 4;
  teste::Largada largada(CHAMADAS);
  std::vector<std::shared_ptr<const ContaPreparada>> contas(CHAMADAS);
  std::vector<std::thread> chamadas;
  for (int i = 0; i < CHAMADAS; ++i) {
    chamadas.emplace_back([&, i] {
      largada.chegar_e_esperar();
      auto aberta = conta_aberta("pasta", pasta.caminho().string());
      if (auto* conta = std::get_if<std::shared_ptr<const ContaPreparada>>(&aberta))
        contas[i] = *conta;
    });
  }
  for (auto& t : chamadas) t.join();
  ASSERT_TRUE(contas[0]);
  EXPECT_EQ(contas[0]->todas().size(), 200000u);
  for (int i = 1; i < CHAMADAS; ++i) EXPECT_EQ(contas[i], contas[0]) << i;
  esquecer_contas_abertas();
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Picks out the robots' operations once with 256 KiB of address space to spare (too little),
// then with the room given back; leaves with 0 when the first try ran out of memory and the
// second holds each robot operation once, in order.
void robos_depois_de_faltar_memoria(const ContaPreparada& conta) {
  std::vector<const Operacao*> esperadas;
  for (const Operacao* op : conta.todas())
    if (op->magic != 0) esperadas.push_back(op);
  long paginas = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &paginas) != 1) paginas = 0;
    std::fclose(f);
  }
  rlimit antes{};
  getrlimit(RLIMIT_AS, &antes);
  rlimit apertado = antes;
  apertado.rlim_cur =
      static_cast<rlim_t>(paginas) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256 << 10);
  setrlimit(RLIMIT_AS, &apertado);
  bool faltou = false;
  try {
    conta.operacoes_de_robo();
  } catch (const std::bad_alloc&) {
    faltou = true;
  }
  setrlimit(RLIMIT_AS, &antes);
  const bool certas = conta.operacoes_de_robo() == esperadas;
  std::fprintf(stderr, "faltou memória: %d, operações certas: %d\n", faltou, certas);
  std::_Exit(faltou && certas ? 0 : 1);
}

// Memory that runs out while the robots' operations are picked out leaves nothing behind: the
// next try picks them out afresh instead of adding to half a list.
TEST(ContaPreparada, RobosDeNovoDepoisDeFaltarMemoria) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ContaCarregada carregada;
  carregada.operacoes.resize(300'000);
  for (std::size_t i = 0; i < carregada.operacoes.size(); ++i)
    carregada.operacoes[i].magic = static_cast<std::int64_t>(i % 4);
  const ContaPreparada conta{std::move(carregada)};
  EXPECT_EXIT(robos_depois_de_faltar_memoria(conta), ::testing::ExitedWithCode(0),
              "faltou memória: 1, operações certas: 1");
}
#endif

// An account dropped from the open ones (its file rewritten, or a seventh opened) is freed
// outside the lock every caller takes: another account is asked for while it is freed, and
// must be answered (with the lock held that call could never end).
TEST(ContaAberta, ContaQueSaiEhLiberadaSemTravarAsOutras) {
  teste::PastaTemporaria pasta;
  const fs::path outra = pasta / "outra.csv", saindo = pasta / "saindo.csv";
  escrever_arquivo(outra, posicoes("50.00"));
  const std::function<void()> maneiras[] = {
      [&] {
        esperar_o_relogio_do_sistema();
        escrever_arquivo(saindo, posicoes("90.00") + "\n");
        conta_aberta("arquivo", saindo.string());
      },
      [&] {
        for (int i = 0; i < 6; ++i) {
          const fs::path mais = pasta / ("mais" + std::to_string(i) + ".csv");
          escrever_arquivo(mais, posicoes("10.00"));
          conta_aberta("arquivo", outra.string());
          conta_aberta("arquivo", mais.string());
        }
      },
  };
  for (std::size_t i = 0; i < std::size(maneiras); ++i) {
    SCOPED_TRACE(i);
    esquecer_contas_abertas();
    escrever_arquivo(saindo, posicoes("10.00"));
    EXPECT_EQ(resultado(conta_aberta("arquivo", outra.string())), 50.0);
    double durante = -2;
    bool liberada = false;
    {
      auto aberta = conta_aberta("arquivo", saindo.string());
      ASSERT_EQ(resultado(aberta), 10.0);
      std::get<std::shared_ptr<const ContaPreparada>>(aberta)->guardar_estado(
          "vista", std::shared_ptr<const EstadoDaVisao>(nullptr, [&](const EstadoDaVisao*) {
            std::thread([&] {
              durante = resultado(conta_aberta("arquivo", outra.string()));
            }).join();
            liberada = true;
          }));
    }
    maneiras[i]();
    EXPECT_TRUE(liberada);
    EXPECT_EQ(durante, 50.0);
  }
  esquecer_contas_abertas();
}

}  // namespace
}  // namespace vuro
