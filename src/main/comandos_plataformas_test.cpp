#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "chamada_teste.hpp"
#include "main/instalacao.hpp"
#include "mt5/agentes.hpp"
#include "mt5/pasta_app.hpp"
#include "mt5/status.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/nucleos.hpp"
#include "plataformas_teste.hpp"
#include "texto.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using teste::chamar_comando;
using teste::escrever_arquivo;
using teste::ler_arquivo;

// The folders of a listing answer, in order.
std::vector<std::string> pastas(const Json& lista) {
  std::vector<std::string> saida;
  for (const auto& status : lista) saida.push_back(status["pasta_dados"].get<std::string>());
  return saida;
}

Json com_pasta(const fs::path& pasta) {
  return Json{{"pasta", pasta.string()}};
}

class ComandosPlataformas : public ::testing::Test {
 protected:
  teste::Computador pc;

  std::string lista(const char* nome) { return ler_arquivo(pasta_do_app() / nome); }
  void escrever_lista(const char* nome, const std::string& texto) {
    escrever_arquivo(pasta_do_app() / nome, texto);
  }
  // A data folder with a monitor that wrote just now.
  void monitor_ativo(const fs::path& pasta) {
    escrever_arquivo(pasta / "MQL5" / "Files" / "CadrixMonitor" / "posicoes.csv", "h\n");
  }
};

TEST_F(ComandosPlataformas, ListarMt5SemeiaAListaNaPrimeiraVez) {
  fs::path a = pc.terminal("AAA");
  fs::path b = pc.terminal("BBB");
  fs::path recusado = pc.terminal("CCC");
  fs::create_directories(pc / "Roaming" / "MetaQuotes" / "Terminal" / "Common" / "Files");
  fs::path ctrader = pc.conta_ctrader("Broker-1", "conta;1\n");
  monitor_ativo(b);
  escrever_lista("mt5-removidos.txt", recusado.string());

  auto resposta = chamar_comando("listar_mt5");
  ASSERT_TRUE(resposta.ok) << resposta.valor;
  auto listadas = pastas(resposta.valor);
  // b is connected, so it comes first; the others keep the discovery order.
  std::vector<std::string> sem_ordem_fixa = {listadas.begin() + 1, listadas.end()};
  std::sort(sem_ordem_fixa.begin(), sem_ordem_fixa.end());
  EXPECT_EQ(listadas.front(), b.string());
  std::vector<std::string> esperadas = {a.string(), ctrader.string()};
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(sem_ordem_fixa, esperadas);
  EXPECT_EQ(resposta.valor[0]["plataforma"], "mt5");
  EXPECT_EQ(resposta.valor[0]["recebendo"], true);

  // The seeded file holds the finds (refused one excluded), in state order, joined by LF.
  std::string extras = lista("mt5-extras.txt");
  EXPECT_EQ(extras, listadas[0] + "\n" + listadas[1] + "\n" + listadas[2]);

  // Emptied by the user: nothing is followed and nothing is seeded again.
  escrever_lista("mt5-extras.txt", "");
  resposta = chamar_comando("listar_mt5");
  EXPECT_TRUE(resposta.ok);
  EXPECT_EQ(resposta.valor, Json::array());
  EXPECT_EQ(lista("mt5-extras.txt"), "");
}

TEST_F(ComandosPlataformas, ListarMt5SoOQueOArquivoSegue) {
  fs::path a = pc.terminal("AAA");
  fs::path portatil = pc / "Portatil";
  fs::create_directories(portatil / "MQL5" / "Experts");
  fs::path orfao = pc / "Orfao";
  fs::create_directories(orfao / "MQL5" / "Experts");
  escrever_arquivo(orfao / "origin.txt", (pc / "Desinstalado").string());
  std::string maiusculo = a.string();
  maiusculo.back() = 'a';  // ".../AAa": the same folder for the lists, as on Windows
  if (!vuro::teste::ligar(a, maiusculo)) GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
  escrever_lista("mt5-extras.txt", (pc / "Sumiu").string() + "\r\n" + portatil.string() + "\n" +
                                       a.string() + "\n" + maiusculo + "\n" + orfao.string());
  std::string antes = lista("mt5-extras.txt");

  auto resposta = chamar_comando("listar_mt5");
  ASSERT_TRUE(resposta.ok);
  EXPECT_EQ(pastas(resposta.valor), (std::vector<std::string>{portatil.string(), a.string()}));
  EXPECT_EQ(lista("mt5-extras.txt"), antes);  // a vanished folder stays in the file

  // The orphan shows while its terminal runs.
  pc.janelas((orfao / "terminal64.exe").string() + "\t1 - Srv\n");
  resposta = chamar_comando("listar_mt5");
  EXPECT_EQ(pastas(resposta.valor),
            (std::vector<std::string>{orfao.string(), portatil.string(), a.string()}));
  EXPECT_EQ(resposta.valor[0]["aberto"], true);
  EXPECT_EQ(resposta.valor[0]["conta"], "1");
}

teste::Respondido ok(Json valor) {
  return {true, std::move(valor)};
}
teste::Respondido recusa(std::string_view texto) {
  return {false, Json(texto)};
}

TEST_F(ComandosPlataformas, ProcurarDeNovoEListarRemovidos) {
  fs::path a = pc.terminal("AAA");
  fs::path c = pc.conta_ctrader("B-1");
  escrever_lista("mt5-removidos.txt", c.string() + "\n/sumiu\n" + a.string() + "\n" + c.string());

  auto resposta = chamar_comando("procurar_no_lugar_de_sempre");
  ASSERT_TRUE(resposta.ok);
  ASSERT_EQ(resposta.valor.size(), 2u);
  for (const auto& status : resposta.valor) EXPECT_EQ(status["removido_antes"], true);
  EXPECT_FALSE(fs::exists(pasta_do_app() / "mt5-extras.txt"));  // it writes nothing

  // File order, no duplicates dropped, no sorting, what is gone left out.
  resposta = chamar_comando("listar_removidos");
  EXPECT_EQ(pastas(resposta.valor), (std::vector<std::string>{c.string(), a.string(), c.string()}));
}

TEST_F(ComandosPlataformas, AceitarRecusarEDevolver) {
  fs::path a = pc.terminal("AAA");
  const std::string nao_eh =
      "este endereço não é (ou não é mais) um MetaTrader nem uma conta cTrader";
  EXPECT_EQ(chamar_comando("aceitar_mt5", com_pasta(pc / "Nada")), recusa(nao_eh));
  EXPECT_FALSE(fs::exists(pasta_do_app() / "mt5-extras.txt"));
  EXPECT_FALSE(fs::exists(pasta_do_app() / "mt5-removidos.txt"));

  // Refusing any text, even no folder at all, files it once.
  EXPECT_EQ(chamar_comando("recusar_mt5", com_pasta("qualquer coisa")), ok("não será monitorado"));
  EXPECT_EQ(chamar_comando("recusar_mt5", com_pasta(a)), ok("não será monitorado"));
  EXPECT_EQ(chamar_comando("recusar_mt5", com_pasta(a.string() + "\\")), ok("não será monitorado"));
  EXPECT_EQ(lista("mt5-removidos.txt"), "qualquer coisa\n" + a.string());
  EXPECT_EQ(lista("mt5-extras.txt"), "");

  // Accepting takes it out of the refused list and follows it once.
  fs::path outra_grafia = pc / "Roaming" / "MetaQuotes" / "Terminal" / "AAa";
  if (!vuro::teste::ligar(a, outra_grafia)) GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
  EXPECT_EQ(chamar_comando("aceitar_mt5", com_pasta(a)), ok("adicionado"));
  EXPECT_EQ(chamar_comando("aceitar_mt5", com_pasta(outra_grafia)), ok("adicionado"));
  EXPECT_EQ(lista("mt5-removidos.txt"), "qualquer coisa");
  EXPECT_EQ(lista("mt5-extras.txt"), a.string());

  // A folder whose Experts was deleted is no MetaTrader any more: nothing changes.
  fs::remove_all(a / "MQL5" / "Experts");
  EXPECT_EQ(chamar_comando("aceitar_mt5", com_pasta(a)), recusa(nao_eh));
  EXPECT_EQ(lista("mt5-extras.txt"), a.string());

  // Restoring a vanished folder fails, yet takes it out of the refused list.
  EXPECT_EQ(chamar_comando("devolver_mt5", com_pasta("qualquer coisa")),
            recusa("esta plataforma não está mais neste endereço — use \"Procurar no computador\" "
                   "para achá-lo onde ele está agora"));
  EXPECT_EQ(lista("mt5-removidos.txt"), "");
  fs::path c = pc.conta_ctrader("B-1");
  chamar_comando("recusar_mt5", com_pasta(c));
  EXPECT_EQ(chamar_comando("devolver_mt5", com_pasta(c)), ok("de volta ao monitoramento"));
  EXPECT_EQ(lista("mt5-removidos.txt"), "");
  EXPECT_EQ(lista("mt5-extras.txt"), a.string());  // untouched by restoring
}

TEST_F(ComandosPlataformas, Renomear) {
  fs::path a = pc.terminal("AAA");
  EXPECT_EQ(chamar_comando("renomear_mt5", Json{{"pasta", a.string()}, {"nome", "  Conta real "}}),
            ok("Conta real"));
  EXPECT_EQ(lista("mt5-nomes.txt"), a.string() + "\tConta real");
  EXPECT_EQ(
      chamar_comando("renomear_mt5", Json{{"pasta", a.string()}, {"nome", std::string(41, 'x')}}),
      recusa("nome muito longo — use até 40 caracteres"));
  EXPECT_EQ(chamar_comando("renomear_mt5", Json{{"pasta", a.string()}, {"nome", " "}}),
            ok("nome original de volta"));
  EXPECT_EQ(lista("mt5-nomes.txt"), "");
  EXPECT_FALSE(chamar_comando("renomear_mt5", com_pasta(a)).ok);  // no name: rejected
}

TEST_F(ComandosPlataformas, RemoverApagaOMonitorQuandoPode) {
  fs::path a = pc.terminal("AAA");
  fs::path experts = a / "MQL5" / "Experts";
  escrever_arquivo(experts / "CadrixMonitor.ex5", "ex5");
  escrever_arquivo(experts / "CadrixMonitor.mq5", "mq5");
  escrever_arquivo(experts / "Outro.ex5", "outro");
  escrever_lista("mt5-extras.txt", "/x\n" + a.string());
  chamar_comando("renomear_mt5", Json{{"pasta", a.string()}, {"nome", "Minha"}});

  EXPECT_EQ(chamar_comando("remover_mt5", com_pasta(a)),
            ok("monitor apagado da pasta do MetaTrader"));
  EXPECT_FALSE(fs::exists(experts / "CadrixMonitor.ex5"));
  EXPECT_FALSE(fs::exists(experts / "CadrixMonitor.mq5"));
  EXPECT_TRUE(fs::exists(experts / "Outro.ex5"));
  EXPECT_EQ(lista("mt5-extras.txt"), "/x");
  EXPECT_EQ(lista("mt5-removidos.txt"), a.string());
  EXPECT_EQ(lista("mt5-nomes.txt"), "");

  // Nothing left to delete (or what is there cannot be): the folder is still taken off.
  fs::create_directories(experts / "CadrixMonitor.ex5" / "dentro");
  escrever_lista("mt5-extras.txt", a.string());
  EXPECT_EQ(chamar_comando("remover_mt5", com_pasta(a)), ok("removido do monitoramento"));
  EXPECT_EQ(lista("mt5-extras.txt"), "");
  EXPECT_EQ(lista("mt5-removidos.txt"), a.string());
  EXPECT_EQ(chamar_comando("remover_mt5", com_pasta(pc.conta_ctrader("B-1"))),
            ok("removido do monitoramento"));
}

// A damaged line of a list costs that line alone: the other rows are listed, and adding,
// removing and refusing go on as usual (never blaming the folder asked for), keeping a line that
// is not UTF-8 byte for byte.
TEST_F(ComandosPlataformas, LinhaDanificadaDaListaCustaSoElaMesma) {
  const fs::path a = pc.terminal("AAA");
  const fs::path b = pc.terminal("BBB");
  const fs::path c = pc.terminal("CCC");
  const std::string nuls(4096, '\0');
  struct Caso {
    const char* nome;
    std::string meio;   // the damage, between two lines
    std::string cauda;  // and after the last one
    std::string fica;   // what stays of it
  };
  const Caso casos[] = {
      {"latin-1", "/home/ana/caf\xE9\n", "", "/home/ana/caf\xE9\n"},
      {"nul numa linha", "/home/ana/n\0l\n"s, "", ""},
      {"cauda de nuls", "", "\n" + nuls, ""},
      {"cauda que cortou a linha", "", "\n/home/ana/cor" + nuls, ""},
  };
  for (const Caso& caso : casos) {
    escrever_lista("mt5-extras.txt", a.string() + "\n" + caso.meio + b.string() + caso.cauda);
    escrever_lista("mt5-removidos.txt", "/x\n" + caso.meio + "/y" + caso.cauda);
    teste::Respondido listadas = chamar_comando("listar_mt5");
    ASSERT_TRUE(listadas.ok) << caso.nome;
    EXPECT_EQ(pastas(listadas.valor), (std::vector<std::string>{a.string(), b.string()}))
        << caso.nome;

    EXPECT_EQ(chamar_comando("aceitar_mt5", com_pasta(c)), ok("adicionado")) << caso.nome;
    EXPECT_EQ(chamar_comando("remover_mt5", com_pasta(b)), ok("removido do monitoramento"))
        << caso.nome;
    EXPECT_EQ(lista("mt5-extras.txt"), a.string() + "\n" + caso.fica + c.string()) << caso.nome;
    EXPECT_EQ(lista("mt5-removidos.txt"), "/x\n" + caso.fica + "/y\n" + b.string()) << caso.nome;
    EXPECT_EQ(chamar_comando("recusar_mt5", com_pasta(a)), ok("não será monitorado")) << caso.nome;
    EXPECT_EQ(lista("mt5-extras.txt"), caso.fica + c.string()) << caso.nome;
  }
}

#ifndef _WIN32  // a Windows user may not make symbolic links
// A list that is there but cannot be read (here a link that leads back to itself, which no user
// can read) changes in no way: every edit says which file, why, and nothing is written over it.
// The listing shows what the usual places hold, and tells the page which lists it could not read.
TEST_F(ComandosPlataformas, ListaQueNaoSeLeNaoMuda) {
  const fs::path a = pc.terminal("AAA");
  const fs::path b = pc.terminal("BBB");
  for (const char* nome : {"mt5-extras.txt", "mt5-removidos.txt", "mt5-nomes.txt"}) {
    if (!teste::ligar(pasta_do_app() / nome, pasta_do_app() / nome))
      GTEST_SKIP() << teste::SEM_LIGACOES;
  }
  const auto nao_lida = [](const char* nome) {
    return std::string("não consegui ler a lista ") + nome +
           " na pasta de configurações do CADRIX Vuro (" + texto_do_caminho(pasta_do_app()) +
           "): o caminho dá voltas por ligações demais.";
  };
  struct Caso {
    const char* comando;
    Json argumentos;
    std::string resposta;
  };
  const Caso casos[] = {
      {"aceitar_mt5", com_pasta(a),
       "não consegui adicionar esta plataforma: " + nao_lida("mt5-removidos.txt")},
      {"recusar_mt5", com_pasta(a),
       "não consegui guardar a sua escolha: " + nao_lida("mt5-removidos.txt")},
      {"devolver_mt5", com_pasta(a),
       "não consegui devolver esta plataforma ao monitoramento: " + nao_lida("mt5-removidos.txt")},
      {"remover_mt5", com_pasta(a),
       "não consegui tirar esta plataforma da lista: " + nao_lida("mt5-removidos.txt")},
      {"renomear_mt5", Json{{"pasta", a.string()}, {"nome", "Minha"}},
       "não consegui guardar o nome: " + nao_lida("mt5-nomes.txt")},
      {"renomear_mt5", Json{{"pasta", a.string()}, {"nome", ""}},
       "não consegui guardar o nome: " + nao_lida("mt5-nomes.txt")},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(chamar_comando(caso.comando, caso.argumentos), recusa(caso.resposta)) << caso.comando;
  }
  // With the refused ones read, the followed ones are what stops a change.
  fs::remove(pasta_do_app() / "mt5-removidos.txt");
  EXPECT_EQ(chamar_comando("aceitar_mt5", com_pasta(a)),
            recusa("não consegui adicionar esta plataforma: " + nao_lida("mt5-extras.txt")));
  EXPECT_EQ(chamar_comando("recusar_mt5", com_pasta(a)),
            recusa("não consegui guardar a sua escolha: " + nao_lida("mt5-extras.txt")));
  EXPECT_EQ(chamar_comando("remover_mt5", com_pasta(a)),
            recusa("não consegui tirar esta plataforma da lista: " + nao_lida("mt5-extras.txt")));
  // Not made by half: the refused ones did not change either.
  EXPECT_FALSE(fs::exists(pasta_do_app() / "mt5-removidos.txt"));
  for (const char* nome : {"mt5-extras.txt", "mt5-nomes.txt"}) {
    EXPECT_TRUE(fs::is_symlink(pasta_do_app() / nome)) << nome;
  }

  // Meanwhile what the usual places hold is listed, the refused ones left out.
  escrever_lista("mt5-removidos.txt", b.string());
  auto anfitriao = std::make_shared<teste::AnfitriaoGravador>();
  const teste::Respondido listadas = chamar_comando("listar_mt5", Json::object(), anfitriao);
  ASSERT_TRUE(listadas.ok);
  EXPECT_EQ(pastas(listadas.valor), std::vector<std::string>{a.string()});
  EXPECT_EQ(anfitriao->eventos(),
            (std::vector<std::pair<std::string, Json>>{
                {"listas-nao-lidas",
                 Json::array({nao_lida("mt5-extras.txt"), nao_lida("mt5-nomes.txt")})}}));
  EXPECT_TRUE(fs::is_symlink(pasta_do_app() / "mt5-extras.txt"));
}
#endif

// A folder text the system would cut at a NUL names another folder; one with a line break or
// TAB cannot be a line of a list. Neither is ever answered as a success or stored.
TEST_F(ComandosPlataformas, TextoDePastaComNulOuQuebraNaoViraSucesso) {
  fs::path a = pc.terminal("AAA");
  escrever_arquivo(a / "MQL5" / "Experts" / "CadrixMonitor.ex5", "ex5");
  escrever_arquivo(a / "terminal64.exe", "");
  pc.ambiente.definir("VURO_ABRIDOR", "true");  // were the program started, it would succeed
  const std::string nul = a.string() + std::string("\0", 1) + "x";
  const std::string inutilizavel = "não consegui usar essa pasta";
  const std::string nao_eh =
      "este endereço não é (ou não é mais) um MetaTrader nem uma conta cTrader";
  const std::string sumiu =
      "esta plataforma não está mais neste endereço — use \"Procurar no computador\" para "
      "achá-lo onde ele está agora";
  struct Caso {
    const char* comando;
    Json argumentos;
    std::string resposta;
  };
  std::vector<Caso> casos = {
      {"aceitar_mt5", com_pasta(nul), nao_eh},
      {"recusar_mt5", com_pasta(nul), inutilizavel},
      {"devolver_mt5", com_pasta(nul), sumiu},
      {"renomear_mt5", Json{{"pasta", nul}, {"nome", "Minha"}}, inutilizavel},
      {"remover_mt5", com_pasta(nul), inutilizavel},
      // The folder text is not repeated: what it spells is no folder.
      {"instalar_ea", com_pasta(nul), inutilizavel},
      {"instalar_valdor", com_pasta(nul),
       arquivo_carregado(VALDOR_EX5) ? inutilizavel
                                     : "a Valdor não faz parte desta versão do CADRIX Vuro"},
      {"abrir_mt5", com_pasta(nul), "não encontrei o programa do MetaTrader desta instalação"},
  };
#ifndef _WIN32
  // On Linux a folder name may hold a line break or a TAB: a real platform all the same.
  for (const char* nome : {"com\nquebra", "com\rretorno", "com\ttab"}) {
    fs::path estranha = pc / nome;
    fs::create_directories(estranha / "MQL5" / "Experts");
    escrever_arquivo(estranha / "MQL5" / "Experts" / "CadrixMonitor.ex5", "ex5");
    for (const char* comando : {"aceitar_mt5", "recusar_mt5", "remover_mt5"}) {
      casos.push_back({comando, com_pasta(estranha), inutilizavel});
    }
  }
#endif
  for (const auto& caso : casos) {
    EXPECT_EQ(chamar_comando(caso.comando, caso.argumentos), recusa(caso.resposta))
        << caso.comando << " " << caso.argumentos.dump();
  }
  // With the compiled files at hand, too.
  for (auto r :
       {instalar_monitor_metatrader(nul, "novo"), instalar_ferramenta_valdor(nul, "novo")}) {
    EXPECT_EQ((teste::Respondido{r.ok, r.valor}), recusa(inutilizavel));
  }
  for (const char* nome : {"mt5-extras.txt", "mt5-removidos.txt", "mt5-nomes.txt"}) {
    EXPECT_EQ(lista(nome), "") << nome;
  }
  EXPECT_EQ(ler_arquivo(a / "MQL5" / "Experts" / "CadrixMonitor.ex5"), "ex5");
#ifndef _WIN32
  EXPECT_EQ(ler_arquivo(pc / "com\nquebra" / "MQL5" / "Experts" / "CadrixMonitor.ex5"), "ex5");
#endif
}

#ifndef _WIN32  // a Windows name is UTF-16, which always has a text
// A data folder whose name is not valid UTF-8 has no text that names it: it is left out, never
// stored under a replaced name.
TEST_F(ComandosPlataformas, PastaSemNomeUtf8NaoEListadaNemGuardada) {
  fs::path boa = pc.terminal("AAA");
  pc.terminal("B\xff");
  auto resposta = chamar_comando("listar_mt5");
  ASSERT_TRUE(resposta.ok);
  EXPECT_EQ(pastas(resposta.valor), std::vector<std::string>{boa.string()});
  EXPECT_EQ(lista("mt5-extras.txt"), boa.string());
  resposta = chamar_comando("procurar_no_lugar_de_sempre");
  EXPECT_EQ(pastas(resposta.valor), std::vector<std::string>{boa.string()});
}
#endif

// Stands in for the system's opener: records the folder it ran in and its one argument.
class ComAbridor : public ComandosPlataformas {
 protected:
  fs::path registro = pc / "abridor.txt";
  void SetUp() override {
#ifdef _WIN32
    pc.ambiente.definir("VURO_ABRIDOR", VURO_ABRIDOR_TESTE);
    pc.ambiente.definir("VURO_REGISTRO_ABRIDOR", registro.string());
#else
    fs::path abridor = pc / "abridor.sh";
    escrever_arquivo(abridor, "#!/bin/sh\nprintf '%s\\n%s' \"$PWD\" \"$1\" > \"" +
                                  registro.string() + ".tmp\"\nmv \"" + registro.string() +
                                  ".tmp\" \"" + registro.string() + "\"\n");
    fs::permissions(abridor, fs::perms::owner_all);
    pc.ambiente.definir("VURO_ABRIDOR", abridor.string());
#endif
  }
  // What the opener was given: it renamed its record into place before it ended, and the call
  // is answered once it has ended.
  std::string aberto() {
    return ler_arquivo(registro);
  }
  void sem_abridor() {
    pc.ambiente.definir("VURO_ABRIDOR", (pc / "nao-existe").string());
  }
};

// The carried sources; this build may or may not carry the compiled files, so the tests of a
// carried one hand its bytes to the install functions themselves.
std::string fonte(std::string_view nome) {
  return std::string(arquivo_carregado(nome).value());
}

bool eh_orientacao(const teste::Respondido& r) {
  return r.ok && r.valor.is_string() &&
         r.valor.get<std::string>().starts_with(INICIO_DA_ORIENTACAO);
}

TEST_F(ComAbridor, InstalarNoMetaTraderComOMonitorCarregado) {
  fs::path a = pc.terminal("AAA");
  fs::path experts = a / "MQL5" / "Experts";
  auto instalar = [](const fs::path& pasta) {
    auto r = instalar_monitor_metatrader(pasta.string(), "EX5 compilado");
    return teste::Respondido{r.ok, r.valor};
  };
  EXPECT_EQ(instalar(pc / "Sem"),
            recusa("não encontrei a pasta de Experts em " + (pc / "Sem").string()));

  // An older monitor is replaced; a link planted under the monitor's name is replaced, its
  // target outside the folder left alone.
  escrever_arquivo(experts / "CadrixMonitor.mq5", "velho");
  escrever_arquivo(pc / "fora.txt", "fora");
  if (!vuro::teste::ligar(pc / "fora.txt", experts / "CadrixMonitor.ex5"))
    GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
  EXPECT_EQ(instalar(a), ok((experts / "CadrixMonitor.ex5").string()));
  EXPECT_EQ(ler_arquivo(pc / "fora.txt"), "fora");
  EXPECT_FALSE(fs::is_symlink(experts / "CadrixMonitor.ex5"));
  EXPECT_EQ(ler_arquivo(experts / "CadrixMonitor.ex5"), "EX5 compilado");
  EXPECT_EQ(ler_arquivo(experts / "CadrixMonitor.mq5"), fonte(MONITOR_MQ5));
  EXPECT_FALSE(fs::exists(pasta_do_app() / "CadrixMonitor.cs"));

  // A write the system refuses for another reason than permissions: said in the user's words,
  // whatever language the system speaks.
  fs::remove(experts / "CadrixMonitor.ex5");
  fs::create_directories(experts / "CadrixMonitor.ex5" / "dentro");
  EXPECT_EQ(instalar(a), recusa("não consegui copiar o CadrixMonitor.ex5 para " + experts.string() +
                                ": já existe ali uma pasta com esse nome. Tire essa pasta de lá "
                                "(ou mude o nome dela) e tente de novo."));
  fs::remove_all(experts / "CadrixMonitor.ex5");
  fs::remove(experts / "CadrixMonitor.mq5");
  fs::create_directories(experts / "CadrixMonitor.mq5");
  EXPECT_EQ(instalar_monitor_metatrader(a.string(), std::nullopt).valor,
            "não consegui copiar o CadrixMonitor.mq5 para " + experts.string() +
                ": já existe ali uma pasta com esse nome. Tire essa pasta de lá (ou mude o nome "
                "dela) e tente de novo.");

  auto valdor = instalar_ferramenta_valdor(a.string(), "valdor");
  EXPECT_EQ(valdor.valor, (experts / "ValdorLote.ex5").string());
  EXPECT_EQ(ler_arquivo(experts / "ValdorLote.ex5"), "valdor");
  EXPECT_EQ(instalar_ferramenta_valdor((pc / "Sem").string(), "valdor").valor,
            "não encontrei a pasta de Experts em " + (pc / "Sem").string());
  EXPECT_FALSE(fs::exists(registro));  // nothing was opened
}

// A MetaTrader living in a Wine prefix, as on this system: its installation folder (from
// origin.txt) holds terminal64.exe and a stand-in MetaEditor; a stand-in `wine` on PATH runs
// it and notes the prefix and the arguments.
#ifndef _WIN32
class ComMetaEditor : public ComAbridor {
 protected:
  fs::path prefixo = pc / "wine";
  fs::path instalacao = prefixo / "drive_c" / "Program Files" / "MetaTrader 5";
  fs::path dados = prefixo / "drive_c" / "users" / "ana" / "AppData" / "Roaming" / "MetaQuotes" /
                   "Terminal" / "D0E8209F";
  fs::path experts = dados / "MQL5" / "Experts";
  fs::path chamadas = pc / "wine.txt";

  void SetUp() override {
    ComAbridor::SetUp();
    fs::create_directories(experts);
    escrever_arquivo(prefixo / "system.reg", "WINE REGISTRY Version 2\n");
    escrever_arquivo(dados / "origin.txt", "C:\\Program Files\\MetaTrader 5\r\n");
    escrever_arquivo(instalacao / "terminal64.exe", "");
    fs::path wine = pc / "bin" / "wine";
    escrever_arquivo(wine, "#!/bin/sh\nprintf '%s|%s\\n' \"$WINEPREFIX\" \"$*\" >> \"" +
                               chamadas.string() + "\"\nexec \"$@\"\n");
    fs::permissions(wine, fs::perms::owner_all);
    pc.ambiente.definir("PATH", (pc / "bin").string() + ":/usr/bin:/bin");
  }

  // The stand-in compiler: finds the source from its Windows path inside the prefix and, when
  // `escreve`, puts a compiled file beside it.
  void metaeditor(bool escreve) {
    fs::path programa = instalacao / "metaeditor64.exe";
    std::string corpo =
        "#!/bin/sh\nfonte=\"${1#/compile:}\"\nrel=$(printf '%s' \"${fonte#C:}\" | tr '\\\\' "
        "'/')\nalvo=\"$WINEPREFIX/drive_c${rel%.mq5}.ex5\"\n";
    if (escreve) corpo += "test -f \"$WINEPREFIX/drive_c$rel\" && printf 'EX5' > \"$alvo\"\n";
    escrever_arquivo(programa, corpo + "exit 0\n");
    fs::permissions(programa, fs::perms::owner_all);
  }

  StatusInstalacao status() { return montar_status_mt5(dados, {}); }
};

TEST_F(ComMetaEditor, SemMonitorCarregadoCompilaComOMetaEditorDoTerminal) {
  metaeditor(true);
  auto resposta = instalar_monitor_metatrader(dados.string(), std::nullopt);
  EXPECT_EQ(resposta.valor, (experts / "CadrixMonitor.ex5").string());
  EXPECT_EQ(ler_arquivo(experts / "CadrixMonitor.mq5"), fonte(MONITOR_MQ5));
  EXPECT_EQ(ler_arquivo(experts / "CadrixMonitor.ex5"), "EX5");
  EXPECT_EQ(ler_arquivo(chamadas),
            prefixo.string() + "|" + (instalacao / "metaeditor64.exe").string() +
                " /compile:C:\\users\\ana\\AppData\\Roaming\\MetaQuotes\\Terminal\\D0E8209F\\MQL5"
                "\\Experts\\CadrixMonitor.mq5\n");
  EXPECT_TRUE(status().ea_instalado);
}

TEST_F(ComMetaEditor, CompilacaoQueNaoDeixaMonitorNovoViraOrientacao) {
  metaeditor(false);
  auto resposta = chamar_comando("instalar_ea", com_pasta(dados));
  ASSERT_TRUE(eh_orientacao(resposta)) << resposta.valor;
  EXPECT_EQ(resposta.valor,
            "copiei o código do monitor (CadrixMonitor.mq5) para " + experts.string() +
                ", mas esta versão não traz o monitor já compilado: no MetaTrader, abra o "
                "MetaEditor (tecla F4), abra nele o CadrixMonitor.mq5 da pasta Experts e aperte "
                "F7 para compilar; depois arraste o CadrixMonitor para um gráfico.");
  EXPECT_TRUE(fs::exists(chamadas));
  EXPECT_FALSE(fs::exists(experts / "CadrixMonitor.ex5"));
  EXPECT_FALSE(status().ea_instalado);

  // An older compiled monitor that the compiler left as it was is no new one.
  escrever_arquivo(experts / "CadrixMonitor.ex5", "antigo");
  EXPECT_TRUE(eh_orientacao(chamar_comando("instalar_ea", com_pasta(dados))));
  EXPECT_EQ(ler_arquivo(experts / "CadrixMonitor.ex5"), "antigo");
}

// The terminal's compiler may hang up to its bound (two terminals installing at once on a
// two-core computer): as many hung compiles as task workers still leave an analysis answering at
// once.
TEST_F(ComMetaEditor, CompilacoesPresasNaoSeguramAsAnalises) {
  if (arquivo_carregado(MONITOR_EX5)) GTEST_SKIP() << "esta versão traz o monitor compilado";
  const fs::path solta = pc / "solta";
  const fs::path programa = instalacao / "metaeditor64.exe";
  escrever_arquivo(programa, "#!/bin/sh\nwhile [ ! -e \"" + solta.string() +
                                 "\" ]; do sleep 0.05; done\nexit 0\n");
  fs::permissions(programa, fs::perms::owner_all);
  const fs::path conta = pc.terminal("CONTA");
  escrever_arquivo(conta / "MQL5" / "Files" / "CadrixMonitor" / "posicoes.csv",
                   "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;"
                   "commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;"
                   "sl_mudancas;sl_afastamentos;saldo_abertura;posicoes_abertas\n"
                   "7;2024.03.15 10:00:00;2024.03.15 11:00:00;EURUSD;buy;1;1.1;1.2;10;-1;0;0;;1.0;"
                   "1.0;1;;0;0;1000;0\n");

  const unsigned trabalhadores = std::clamp(nucleos_dados(), 2u, 8u);
  std::vector<std::future<teste::Respondido>> instalacoes;
  for (unsigned i = 0; i < trabalhadores; ++i) {
    instalacoes.push_back(std::async(
        std::launch::async, [&] { return chamar_comando("instalar_ea", com_pasta(dados)); }));
  }
  // Every compile that can start has started (the wine stand-in notes each one).
  auto comecadas = [&] {
    std::ifstream notas(chamadas);
    return static_cast<unsigned>(
        std::count(std::istreambuf_iterator<char>(notas), std::istreambuf_iterator<char>(), '\n'));
  };
  while (comecadas() < std::min(trabalhadores, 4u)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  auto promessa = std::make_shared<std::promise<Resposta>>();
  auto analise = promessa->get_future();
  despachar_comando({"analisar_pasta",
                     Json{{"pasta", conta.string()}, {"filtro", "conta"}, {"dias", 0}},
                     std::make_shared<teste::AnfitriaoGravador>(),
                     [promessa](const Resposta& r) { promessa->set_value(r); }});
  // Answered while every compile still hangs (they end only when let go, or at their bound).
  analise.wait();
  const bool presas = std::none_of(instalacoes.begin(), instalacoes.end(), [](const auto& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  escrever_arquivo(solta, "");
  EXPECT_TRUE(presas);
  EXPECT_TRUE(analise.get().ok);
  // A compile that leaves no new monitor: the guidance, for each of them.
  for (auto& instalacao : instalacoes) EXPECT_TRUE(eh_orientacao(instalacao.get()));
}

// A folder merely named drive_c is no Wine prefix: Wine run there would make one in it (and in
// the user's home). Only the source is copied, with the guidance; nothing is started.
TEST_F(ComMetaEditor, PastaDriveCQueNaoEhPrefixoNaoRodaOWine) {
  if (arquivo_carregado(MONITOR_EX5)) GTEST_SKIP() << "esta versão traz o monitor compilado";
  metaeditor(true);
  const fs::path casa = pc / "casa";
  const fs::path mt5 = casa / "drive_c" / "MT5";
  const fs::path dados_fora = mt5 / "MQL5" / "Experts";
  escrever_arquivo(mt5 / "terminal64.exe", "");
  fs::copy_file(instalacao / "metaeditor64.exe", mt5 / "metaeditor64.exe");
  fs::create_directories(dados_fora);
  auto resposta = chamar_comando("instalar_ea", com_pasta(mt5));
  EXPECT_TRUE(eh_orientacao(resposta)) << resposta.valor;
  EXPECT_EQ(ler_arquivo(dados_fora / "CadrixMonitor.mq5"), fonte(MONITOR_MQ5));
  EXPECT_FALSE(fs::exists(chamadas));
  EXPECT_FALSE(fs::exists(dados_fora / "CadrixMonitor.ex5"));
  for (const char* criado : {"system.reg", "user.reg", "dosdevices"}) {
    EXPECT_FALSE(fs::exists(casa / criado)) << criado;
  }
}

TEST_F(ComMetaEditor, SemMetaEditorOuForaDeUmPrefixoSoOCodigoEACopiado) {
  // No MetaEditor beside the terminal.
  auto resposta = chamar_comando("instalar_ea", com_pasta(dados));
  EXPECT_TRUE(eh_orientacao(resposta)) << resposta.valor;
  EXPECT_FALSE(fs::exists(chamadas));
  // A terminal outside any Wine prefix cannot run here: nothing is started.
  fs::path portatil = pc / "Portatil";
  escrever_arquivo(portatil / "terminal64.exe", "");
  escrever_arquivo(portatil / "metaeditor64.exe", "#!/bin/sh\ntouch \"$0.rodou\"\n");
  fs::permissions(portatil / "metaeditor64.exe", fs::perms::owner_all);
  fs::create_directories(portatil / "MQL5" / "Experts");
  resposta = chamar_comando("instalar_ea", com_pasta(portatil));
  EXPECT_TRUE(eh_orientacao(resposta)) << resposta.valor;
  EXPECT_EQ(ler_arquivo(portatil / "MQL5" / "Experts" / "CadrixMonitor.mq5"), fonte(MONITOR_MQ5));
  EXPECT_FALSE(fs::exists(portatil / "metaeditor64.exe.rodou"));
  EXPECT_FALSE(fs::exists(portatil / "MQL5" / "Experts" / "CadrixMonitor.ex5"));
  EXPECT_FALSE(montar_status_mt5(portatil, {}).ea_instalado);
  EXPECT_FALSE(fs::exists(registro));
}
#else
// On Windows the terminal's own MetaEditor runs as it is; the stand-in is a program of the
// tests that writes "EX5" beside the source its /compile: argument names.
class ComMetaEditor : public ComAbridor {
 protected:
  fs::path instalacao = pc / "Programas" / "MetaTrader 5 Á";
  fs::path dados = pc.terminal("D0E8209F");
  fs::path experts = dados / "MQL5" / "Experts";

  void SetUp() override {
    ComAbridor::SetUp();
    // The terminal writes the path of its installation in UTF-16.
    escrever_arquivo(dados / "origin.txt", teste::utf16le(texto_do_caminho(instalacao)));
    escrever_arquivo(instalacao / "terminal64.exe", "");
  }
};

TEST_F(ComMetaEditor, SemMonitorCarregadoCompilaComOMetaEditorDoTerminal) {
  auto resposta = chamar_comando("instalar_ea", com_pasta(dados));
  EXPECT_TRUE(eh_orientacao(resposta)) << resposta.valor;  // no MetaEditor yet
  fs::copy_file(caminho_de_texto(VURO_PROCESSO_TESTE), instalacao / "metaeditor64.exe");
  auto instalado = instalar_monitor_metatrader(texto_do_caminho(dados), std::nullopt);
  EXPECT_EQ(instalado.valor, texto_do_caminho(experts / "CadrixMonitor.ex5"));
  EXPECT_EQ(ler_arquivo(experts / "CadrixMonitor.ex5"), "EX5");
  EXPECT_TRUE(montar_status_mt5(dados, {}).ea_instalado);
  EXPECT_FALSE(fs::exists(registro));
}
#endif

TEST_F(ComAbridor, SemValdorCarregadaNadaEGravado) {
  fs::path a = pc.terminal("AAA");
  EXPECT_EQ(instalar_ferramenta_valdor(a.string(), std::nullopt).valor,
            "a Valdor não faz parte desta versão do CADRIX Vuro");
  EXPECT_TRUE(fs::is_empty(a / "MQL5" / "Experts"));
  EXPECT_FALSE(montar_status_mt5(a, {}).valdor_instalada);
  if (!arquivo_carregado(VALDOR_EX5)) {
    EXPECT_EQ(chamar_comando("instalar_valdor", com_pasta(a)),
              recusa("a Valdor não faz parte desta versão do CADRIX Vuro"));
  }
}

// A folder the system refuses to write into, even to the administrator: the sentence fits the
// installation (portable or not), and the file waits in the app data folder to be copied by hand.
TEST_F(ComAbridor, PastaProtegidaDizOQueFazerEOndeEstaOArquivo) {
  fs::path protegida = "/sys";
  if (!fs::is_directory(protegida) ||
      gravar_arquivo_atomico_codigo(protegida / "x", "") != std::errc::permission_denied) {
    GTEST_SKIP() << "sem pasta protegida neste sistema";
  }
  const auto recusado = std::make_error_code(std::errc::permission_denied);
  for (bool portatil : {false, true}) {
    fs::path dados = pc / (portatil ? "Portatil" : "Normal");
    fs::create_directories(dados / "MQL5");
    if (portatil) escrever_arquivo(dados / "terminal64.exe", "");
    if (!vuro::teste::ligar(protegida, dados / "MQL5" / "Experts"))
      GTEST_SKIP() << vuro::teste::SEM_LIGACOES;
    fs::path experts = dados / "MQL5" / "Experts";
    struct Caso {
      std::string_view arquivo;
      Resposta resposta;
      std::string bytes;
    };
    const Caso casos[] = {
        {MONITOR_EX5, instalar_monitor_metatrader(dados.string(), "ex5"), "ex5"},
        {MONITOR_MQ5, instalar_monitor_metatrader(dados.string(), std::nullopt),
         fonte(MONITOR_MQ5)},
        {VALDOR_EX5, instalar_ferramenta_valdor(dados.string(), "valdor"), "valdor"},
    };
    for (const auto& caso : casos) {
      const fs::path copia = pasta_do_app() / std::string(caso.arquivo);
      EXPECT_FALSE(caso.resposta.ok);
      EXPECT_EQ(caso.resposta.valor,
                mensagem_falha_copia(experts, recusado, caso.arquivo, portatil, copia));
      EXPECT_EQ(ler_arquivo(copia), caso.bytes);
    }
  }
}

TEST_F(ComAbridor, InstalarNoCtrader) {
  const std::string sem_ctrader = "não encontrei o cTrader neste computador";
  auto instalar = [](std::optional<std::string_view> algo) {
    return teste::respondido(instalar_monitor_ctrader(algo));
  };
  EXPECT_EQ(instalar("algo"), recusa(sem_ctrader));
  EXPECT_EQ(instalar(std::nullopt), recusa(sem_ctrader));
  EXPECT_EQ(ler_arquivo(pasta_do_app() / "CadrixMonitor.cs"), fonte(CBOT_CS));
  EXPECT_FALSE(fs::exists(pasta_do_app() / "CadrixMonitor.algo"));

  escrever_arquivo(pc / "Local" / "Spotware" / "cTrader" / "abc" / "cTrader.exe", "");
  // Without a carried package: the source and how to build it in cTrader; nothing is opened.
  fs::remove(pasta_do_app() / "CadrixMonitor.cs");
  auto orientacao = instalar(std::nullopt);
  ASSERT_TRUE(eh_orientacao(orientacao)) << orientacao.valor;
  EXPECT_EQ(orientacao.valor,
            "copiei o código do robô para " + (pasta_do_app() / "CadrixMonitor.cs").string() +
                ", mas esta versão não traz o pacote pronto para o cTrader: no cTrader, em Algo → "
                "cBots, crie um cBot novo chamado CadrixMonitor, troque todo o código dele pelo "
                "conteúdo desse arquivo e aperte Build (Ctrl+B); depois adicione uma instância "
                "num gráfico da conta e aperte ▶.");
  EXPECT_EQ(ler_arquivo(pasta_do_app() / "CadrixMonitor.cs"), fonte(CBOT_CS));
  EXPECT_FALSE(fs::exists(pasta_do_app() / "CadrixMonitor.algo"));
  if (!arquivo_carregado(CBOT_ALGO)) {
    EXPECT_EQ(chamar_comando("instalar_ea", Json{{"pasta", ""}}), orientacao);
  }
  EXPECT_FALSE(fs::exists(registro));

  // With a package: handed to cTrader through the file association.
  EXPECT_EQ(instalar("algo"), ok("o cTrader vai pedir para confirmar a instalação"));
  fs::path pacote = pasta_do_app() / "CadrixMonitor.algo";
  EXPECT_EQ(ler_arquivo(pacote), "algo");
  EXPECT_EQ(aberto().substr(aberto().find('\n') + 1), pacote.string());

  sem_abridor();
  EXPECT_EQ(instalar("algo"),
            recusa("não consegui entregar o cBot ao cTrader: " + teste::nao_abriu(2)));
  fs::path conta = pc.conta_ctrader("B-1");
  EXPECT_EQ(chamar_comando("instalar_valdor", com_pasta(conta)),
            recusa("a Valdor é só para MetaTrader 5"));
  EXPECT_EQ(chamar_comando("instalar_valdor", Json{{"pasta", ""}}),
            recusa("a Valdor é só para MetaTrader 5"));
}

TEST_F(ComAbridor, AbrirOProgramaDaPlataforma) {
  fs::path portatil = pc / "Portatil";
  fs::create_directories(portatil / "MQL5" / "Experts");
  EXPECT_EQ(chamar_comando("abrir_mt5", com_pasta(portatil)),
            recusa("não encontrei o programa do MetaTrader desta instalação"));
  // A relative or empty folder never starts a program found beside the running one.
  const fs::path antes = fs::current_path();
  fs::current_path(portatil);
  escrever_arquivo(portatil / "terminal64.exe", "");
  for (const char* relativa : {"", ".", "MQL5/.."}) {
    EXPECT_EQ(chamar_comando("abrir_mt5", Json{{"pasta", relativa}}),
              recusa("não encontrei o programa do MetaTrader desta instalação"))
        << relativa;
  }
  fs::current_path(antes);
  EXPECT_EQ(chamar_comando("abrir_mt5", com_pasta(portatil)),
            ok((portatil / "terminal64.exe").string()));
  // Started in the folder that holds it, with its path as the only argument.
  EXPECT_EQ(aberto(), portatil.string() + "\n" + (portatil / "terminal64.exe").string());

  fs::path conta = pc.conta_ctrader("B-1");
  EXPECT_EQ(chamar_comando("abrir_mt5", com_pasta(conta)),
            recusa("não encontrei o cTrader neste computador"));
  fs::path ctrader = pc / "Local" / "Spotware" / "cTrader" / "abc" / "cTrader.exe";
  escrever_arquivo(ctrader, "");
  sem_abridor();
  EXPECT_EQ(chamar_comando("abrir_mt5", com_pasta(conta)),
            recusa("não consegui abrir o cTrader: " + teste::nao_abriu(2)));
  EXPECT_EQ(chamar_comando("abrir_mt5", com_pasta(portatil)),
            recusa("não consegui abrir o MetaTrader: " + teste::nao_abriu(2)));
}

#ifndef _WIN32
// A Linux trader's MetaTrader and cTrader under Wine, in the prefix ~/.mt5 and ~/.wine.
class ComWine : public ComAbridor {
 protected:
  fs::path registro_wine = pc / "wine.txt";
  fs::path mt5 = pc.prefixo_wine(pc / "casa" / ".mt5");
  fs::path instalacao = mt5 / "drive_c" / "Program Files" / "MetaTrader 5";
  fs::path dados = mt5 / "drive_c" / "users" / "ana" / "AppData" / "Roaming" / "MetaQuotes" /
                   "Terminal" / "D0E8209F77C8CF37AD8BF550E51FF075";

  void SetUp() override {
    ComAbridor::SetUp();
    escrever_arquivo(instalacao / "terminal64.exe", "");
    fs::create_directories(dados / "MQL5" / "Experts");
    // The terminal writes the Windows path of its installation, in UTF-16.
    escrever_arquivo(dados / "origin.txt", teste::utf16le("C:\\Program Files\\MetaTrader 5"));
    escrever_arquivo(dados / "logs" / "20260101.log",
                     "0\t'5012345' authorized on Corretora-Real through Access Point\n");
    // Stands in for wine: records the prefix, the folder it ran in and its arguments.
    fs::path wine = pc / "wine.sh";
    escrever_arquivo(wine, "#!/bin/sh\nprintf '%s\\n%s\\n%s' \"$WINEPREFIX\" \"$PWD\" \"$*\" > \"" +
                               registro_wine.string() + "\"\n");
    fs::permissions(wine, fs::perms::owner_all);
    pc.ambiente.definir("VURO_WINE", wine.string());
  }
};

// Its tests start a fake running terminal (see ProcessoFalso).
using ComWineRodando = ComWine;

TEST_F(ComWine, ListarMt5AchaOTerminalNoPrefixoComSuaInstalacao) {
  auto resposta = chamar_comando("listar_mt5");
  ASSERT_TRUE(resposta.ok) << resposta.valor;
  ASSERT_EQ(pastas(resposta.valor), std::vector<std::string>{dados.string()});
  const Json& linha = resposta.valor[0];
  EXPECT_EQ(linha["origem"], instalacao.string());
  EXPECT_EQ(linha["nome"], "Corretora-Real");
  EXPECT_EQ(linha["conta"], "5012345");
  EXPECT_EQ(linha["aberto"], false);
  EXPECT_EQ(linha["pode_abrir"], true);
  EXPECT_EQ(lista("mt5-extras.txt"), dados.string());

  // Started in its prefix, in the folder that holds it.
  EXPECT_EQ(chamar_comando("abrir_mt5", com_pasta(dados)),
            ok((instalacao / "terminal64.exe").string()));
  EXPECT_EQ(ler_arquivo(registro_wine), mt5.string() + "\n" + instalacao.string() +
                                            "\nstart /unix " +
                                            (instalacao / "terminal64.exe").string());
}

// Wine that fails, or that is not there: what was run, in which prefix, and what to try.
TEST_F(ComWine, AbrirQueOWineNaoAbreDizOQueRodouEOQueTentar) {
  const std::string dica =
      "Se você usa um programa como Bottles ou PlayOnLinux para esse prefixo, abra por ele: ele "
      "sabe com qual Wine o prefixo funciona.";
  const fs::path programa = instalacao / "terminal64.exe";
  fs::path falha = pc / "falha.sh";
  escrever_arquivo(falha, "#!/bin/sh\nexit 3\n");
  fs::permissions(falha, fs::perms::owner_all);
  pc.ambiente.definir("VURO_WINE", falha.string());
  EXPECT_EQ(chamar_comando("abrir_mt5", com_pasta(dados)),
            recusa("não consegui abrir o MetaTrader: rodei " + falha.string() + " start /unix " +
                   programa.string() + " no prefixo " + mt5.string() +
                   ", e o Wine respondeu com o código 3. " + dica +
                   " Senão, confira se o prefixo abre com esse Wine (rodando nele o winecfg, por "
                   "exemplo)."));
  // No wine in the PATH: its name, and that it is missing.
  pc.ambiente.remover("VURO_WINE");
  pc.ambiente.definir("PATH", (pc / "sem-wine").string());
  EXPECT_EQ(chamar_comando("abrir_mt5", com_pasta(dados)),
            recusa("não consegui abrir o MetaTrader: não encontrei o Wine (wine) neste "
                   "computador, e é ele quem abre os programas do prefixo " +
                   mt5.string() + ". Instale o Wine e tente de novo. " + dica));
}

TEST_F(ComWineRodando, TerminalQueRodaContaComoAberto) {
  struct Caso {
    std::string programa;
    std::optional<std::vector<std::string>> ambiente;
    bool aberto;
  };
  const std::string windows = "C:\\Program Files\\MetaTrader 5\\terminal64.exe";
  fs::path outro = pc.prefixo_wine(pc / "casa" / ".wine");
  const Caso casos[] = {
      // The program's own path, as a launcher shows it.
      {(instalacao / "terminal64.exe").string(), std::nullopt, true},
      // Wine shows the Windows path; the prefix is the one the process runs in.
      {windows, std::vector<std::string>{"WINEPREFIX=" + mt5.string()}, true},
      {windows, std::vector<std::string>{"WINEPREFIX=" + outro.string()}, false},
      // No WINEPREFIX: the default prefix of the process's home folder.
      {windows, std::vector<std::string>{"HOME=" + (pc / "casa").string()}, false},
      {(instalacao / "terminal.bin").string(), std::nullopt, false},
  };
  for (const auto& caso : casos) {
    teste::ProcessoFalso terminal(caso.programa, caso.ambiente);
    auto resposta = chamar_comando("listar_mt5");
    ASSERT_TRUE(resposta.ok);
    ASSERT_EQ(resposta.valor.size(), 1u);
    EXPECT_EQ(resposta.valor[0]["aberto"], caso.aberto) << caso.programa;
    EXPECT_EQ(resposta.valor[0]["pode_abrir"], !caso.aberto) << caso.programa;
    // No window title to read: the journal still tells the account.
    EXPECT_EQ(resposta.valor[0]["conta"], "5012345") << caso.programa;
  }
  EXPECT_EQ(chamar_comando("listar_mt5").valor[0]["aberto"], false);
}

TEST_F(ComWineRodando, ProcessoDoPrefixoPadraoDaCasa) {
  // A terminal started without WINEPREFIX runs in ~/.wine.
  fs::path padrao = pc.prefixo_wine(pc / "casa" / ".wine");
  fs::path instalacao_padrao = padrao / "drive_c" / "Program Files" / "MT5";
  escrever_arquivo(instalacao_padrao / "terminal64.exe", "");
  fs::path portatil_dados = instalacao_padrao;  // a portable installation keeps data beside it
  fs::create_directories(portatil_dados / "MQL5" / "Experts");
  escrever_lista("mt5-extras.txt", portatil_dados.string());
  teste::ProcessoFalso terminal("C:\\Program Files\\MT5\\terminal64.exe",
                                std::vector<std::string>{"HOME=" + (pc / "casa").string()});
  auto resposta = chamar_comando("listar_mt5");
  ASSERT_EQ(resposta.valor.size(), 1u);
  EXPECT_EQ(resposta.valor[0]["aberto"], true);
}

TEST_F(ComWine, CtraderNoPrefixo) {
  fs::path prefixo = pc.prefixo_wine(pc / "casa" / ".wine");
  fs::path usuario = prefixo / "drive_c" / "users" / "ana";
  fs::path conta = usuario / "Documents" / "cAlgo" / "Data" / "cBots" / "CadrixMonitor" / "contas" /
                   "Corretora-1";
  escrever_arquivo(conta / "conta.csv", "campo;valor\nplataforma;ctrader\ncorretora;Corretora\n");
  fs::path programa =
      usuario / "AppData" / "Local" / "Spotware" / "cTrader" / "abc" / "cTrader.exe";
  escrever_arquivo(programa, "");
  escrever_arquivo(usuario / "Documents" / "cAlgo" / "Robots" / "CadrixMonitor.algo", "");

  auto resposta = chamar_comando("procurar_no_lugar_de_sempre");
  ASSERT_TRUE(resposta.ok);
  // The cBot installed comes first (state order).
  ASSERT_EQ(pastas(resposta.valor), (std::vector<std::string>{conta.string(), dados.string()}));
  EXPECT_EQ(resposta.valor[0]["plataforma"], "ctrader");
  EXPECT_EQ(resposta.valor[0]["nome"], "Corretora");
  EXPECT_EQ(resposta.valor[0]["ea_instalado"], true);
  EXPECT_EQ(resposta.valor[0]["pode_abrir"], true);

  EXPECT_EQ(chamar_comando("abrir_mt5", com_pasta(conta)), ok(programa.string()));
  EXPECT_EQ(ler_arquivo(registro_wine), prefixo.string() + "\n" + programa.parent_path().string() +
                                            "\nstart /unix " + programa.string());
  // The package reaches the cTrader of that prefix through the prefix's own file association.
  EXPECT_EQ(teste::respondido(instalar_monitor_ctrader("algo")),
            ok("o cTrader vai pedir para confirmar a instalação"));
  EXPECT_EQ(ler_arquivo(registro_wine).substr(ler_arquivo(registro_wine).rfind('\n') + 1),
            "start /unix " + (pasta_do_app() / "CadrixMonitor.algo").string());
}
#endif

}  // namespace
}  // namespace vuro
