#include "main/abertura.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <future>
#include <memory>
#include <vector>

#include "atualizacao/enderecos.hpp"
#include "chamada_teste.hpp"
#include "main/instalacao.hpp"
#include "plataforma/caminho.hpp"
#include "plataformas_teste.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::chamar_comando;
using teste::escrever_arquivo;

teste::Respondido ok(Json valor) {
  return {true, std::move(valor)};
}
teste::Respondido recusa(const std::string& texto) {
  return {false, texto};
}

// A computer with something for every opener: a report in the profile, a portable MetaTrader,
// and a cTrader with an account.
class Abridores : public ::testing::Test {
 protected:
  teste::Computador pc;
  fs::path relatorio = pc / "perfil" / "Downloads" / "relatorio.html";
  fs::path portatil = pc / "Portatil";
  fs::path conta = pc.conta_ctrader("B-1");

  void SetUp() override {
    escrever_arquivo(relatorio, "<html></html>");
    fs::create_directories(portatil / "MQL5" / "Experts");
    escrever_arquivo(portatil / "terminal64.exe", "");
    escrever_arquivo(pc / "Local" / "Spotware" / "cTrader" / "abc" / "cTrader.exe", "");
  }

  // The system's opener: a script of the test's own (on Windows the tests' opener, which ends
  // with the code VURO_SAIDA_ABRIDOR gives).
  void abridor(const std::string& corpo, std::optional<int> saida_no_windows = std::nullopt) {
#ifdef _WIN32
    pc.ambiente.definir("VURO_ABRIDOR", VURO_ABRIDOR_TESTE);
    pc.ambiente.definir("VURO_REGISTRO_ABRIDOR", (pc / "registro.txt").string());
    pc.ambiente.definir("VURO_SAIDA_ABRIDOR", std::to_string(saida_no_windows.value_or(0)));
    (void)corpo;
#else
    (void)saida_no_windows;
    fs::path script = pc / "abridor.sh";
    escrever_arquivo(script, "#!/bin/sh\n" + corpo + "\n");
    fs::permissions(script, fs::perms::owner_all);
    pc.ambiente.definir("VURO_ABRIDOR", script.string());
#endif
  }
};

// An opener that fails is told in one sentence: what could not be opened, then the system's
// reason, each said once. The report's opener gives the reason alone, after the page's own
// "Não consegui abrir o relatório: ".
TEST_F(Abridores, FalhaEhUmaFraseSo) {
  abridor("exit 4", 4);
  const std::string motivo = teste::nao_abriu(4);
#ifndef _WIN32
  EXPECT_EQ(motivo, "o Linux respondeu com o código 4");
#endif
  struct Caso {
    const char* comando;
    Json argumentos;
    std::string frase;
  };
  const Caso casos[] = {
      {"abrir_link", Json{{"url", enderecos::PAGINA_NOVIDADES}},
       "não consegui abrir o navegador: " + motivo},
      {"abrir_arquivo", Json{{"caminho", relatorio.string()}}, motivo},
      {"abrir_mt5", Json{{"pasta", portatil.string()}},
       "não consegui abrir o MetaTrader: " + motivo},
      {"abrir_mt5", Json{{"pasta", conta.string()}}, "não consegui abrir o cTrader: " + motivo},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(chamar_comando(caso.comando, caso.argumentos), recusa(caso.frase)) << caso.comando;
  }
  EXPECT_EQ(teste::respondido(instalar_monitor_ctrader("algo")),
            recusa("não consegui entregar o cBot ao cTrader: " + motivo));
}

#ifndef _WIN32
// Twenty clicks on "Abrir relatório" whose opener hangs hold no thread: the other long waits
// (installing the monitor, the wide search) and a link whose opener answers at once are all
// answered while every one of those openers still hangs. Their wait is longer than any busy
// machine takes for the rest, so a hang is answered only once it ends; each hangs in a read of a
// pipe, costing the machine nothing, until the test writes its line.
TEST_F(Abridores, PenduradosNaoAtrasamOsOutrosComandos) {
  pc.ambiente.definir("VURO_ESPERA_ABRIDOR", "86400");
  const fs::path liberar = pc / "liberar";
  ASSERT_EQ(::mkfifo(liberar.c_str(), 0600), 0);
  // Open for reading and writing, the pipe never ends while the test holds it.
  const int canal = ::open(liberar.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(canal, 0);
  abridor("case \"$1\" in *.html) read linha < '" + liberar.string() + "' ;; esac\nexit 0");
  constexpr int CLIQUES = 20;
  std::atomic<int> respondidos{0};
  std::vector<std::future<Resposta>> relatorios;
  for (int i = 0; i < CLIQUES; ++i) {
    auto promessa = std::make_shared<std::promise<Resposta>>();
    relatorios.push_back(promessa->get_future());
    ASSERT_TRUE(despachar_comando({"abrir_arquivo", Json{{"caminho", relatorio.string()}},
                                   std::make_shared<teste::AnfitriaoGravador>(),
                                   [promessa, &respondidos](const Resposta& r) {
                                     ++respondidos;
                                     promessa->set_value(r);
                                   }}));
  }

  const auto monitor = chamar_comando("instalar_ea", Json{{"pasta", pc.terminal("AAA").string()}});
  const auto busca = chamar_comando("buscar_mt5_amplo");
  const auto link = chamar_comando("abrir_link", Json{{"url", enderecos::PAGINA_NOVIDADES}});
  const int antes_de_liberar = respondidos.load();
  const std::string linhas(CLIQUES, '\n');
  EXPECT_EQ(::write(canal, linhas.data(), linhas.size()), static_cast<ssize_t>(linhas.size()));

  EXPECT_TRUE(monitor.ok) << monitor.valor;
  EXPECT_TRUE(busca.ok && busca.valor.is_array()) << busca.valor;
  EXPECT_EQ(link, ok(nullptr));
  EXPECT_EQ(antes_de_liberar, 0);
  for (auto& relatorio_aberto : relatorios) {
    const Resposta resposta = relatorio_aberto.get();
    EXPECT_EQ((teste::Respondido{resposta.ok, resposta.valor}), ok(nullptr));
  }
  ::close(canal);
}
#endif

}  // namespace
}  // namespace vuro
