#include "mt5/status.hpp"

#include <gtest/gtest.h>

#include "mt5/agentes.hpp"
#include "mt5/pasta_app.hpp"
#include "plataformas_teste.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using teste::Computador;
using teste::definir_escrita;
using teste::escrever_arquivo;
using teste::ha_segundos;

TEST(TerminaisAbertos, SoProgramasDoTerminalEJanelasSeguidasDoMesmo) {
  Computador pc;
  pc.janelas(
      "/mt/a/terminal64.exe\t1 - SrvA - x - Empresa A\n"
      "/mt/a/terminal64.exe\tGráfico solto\n"
      "/mt/b/TERMINAL.EXE\tsem conta\r\n"
      "/mt/a/terminal64.exe\t2 - SrvA2\n"
      "/usr/bin/firefox\t3 - Srv\n"
      "/mt/c/terminal64x.exe\t4 - Srv\n"
      "terminal64.exe\t5 - Srv\n");
  std::vector<JanelaTerminal> esperado = {
      {"/mt/a", "1", "SrvA", "Empresa A"},
      {"/mt/b", "", "", ""},
      {"/mt/a", "2", "SrvA2", ""},
  };
  EXPECT_EQ(listar_terminais_abertos(), esperado);
}

TEST(StatusMt5, JanelaAbertaDaAContaEDispensaOsDiarios) {
  Computador pc;
  fs::path d = pc.terminal("ABC");
  escrever_arquivo(d / "terminal64.exe", "");
  escrever_arquivo(d / "logs" / "20260101.log", "x '999' authorized on Outro through y\n");
  const std::vector<JanelaTerminal> janelas = {{"/outro", "1", "x", "y"},
                                               {d, "5012345", "Srv-Demo", "Corretora S.A."}};
  StatusInstalacao s = montar_status_mt5(d, janelas);
  EXPECT_TRUE(s.aberto);
  EXPECT_FALSE(s.pode_abrir);
  EXPECT_EQ(s.conta, "5012345");
  EXPECT_EQ(s.servidor, "Srv-Demo");
  EXPECT_EQ(s.nome, "Corretora S.A.");
  EXPECT_EQ(s.plataforma, "mt5");
  EXPECT_EQ(s.ea_versao_app, 4u);

  // The installation folder of origin.txt matches the window too, in another letter case.
  fs::path instalacao = pc / "Programas" / "MT5";
  fs::create_directories(instalacao);
  escrever_arquivo(d / "origin.txt", teste::utf16le(instalacao.string() + "\r\n"));
  std::string maiusculo = instalacao.string();
  for (auto& c : maiusculo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  s = montar_status_mt5(d, {{maiusculo, "", "", ""}});
  EXPECT_TRUE(s.aberto);
  EXPECT_EQ(s.origem, instalacao.string());
  EXPECT_EQ(s.conta, "");
  EXPECT_EQ(s.nome, "MT5");  // last part of the origin
  // A Windows path, as in a terminal in a Wine prefix; a bare drive names nothing.
  escrever_arquivo(d / "origin.txt", "C:\\Program Files\\Corretora MT5\\\r\n");
  EXPECT_EQ(montar_status_mt5(d, {{d, "", "", ""}}).nome, "Corretora MT5");
  escrever_arquivo(d / "origin.txt", "D:\\\r\n");
  EXPECT_EQ(montar_status_mt5(d, {{d, "", "", ""}}).nome, "MetaTrader 5");
}

TEST(StatusMt5, DiariosDoMaisNovoParaOMaisVelho) {
  Computador pc;
  fs::path d = pc.terminal("ABC");
  escrever_arquivo(d / "logs" / "20260103.log", "nada aqui\n'12' sem marca\n");
  escrever_arquivo(d / "logs" / "20260102.log",
                   teste::utf16le("0\t'111' authorized on SrvA through access point\r\n"
                                  "1\t'111' terminal synchronized with Empresa A: 0 positions\r\n"
                                  "2\t'222' authorized on SrvB through access point\r\n"
                                  "3\t'x22' authorized on Falso through y\r\n"
                                  "4\t'' authorized on Vazio\r\n"));
  escrever_arquivo(d / "logs" / "20260101.log", "'333' authorized on Velho through z\n");
  escrever_arquivo(d / "logs" / "20260104.txt", "'444' authorized on Txt through z\n");
  StatusInstalacao s = montar_status_mt5(d, {});
  EXPECT_FALSE(s.aberto);
  EXPECT_EQ(s.conta, "222");
  EXPECT_EQ(s.servidor, "SrvB");
  EXPECT_EQ(s.nome, "Empresa A");

  // Only three files are read: a match in the fourth newest is not seen.
  escrever_arquivo(d / "logs" / "20260105.log", "-");
  s = montar_status_mt5(d, {});
  EXPECT_EQ(s.conta, "222");
  escrever_arquivo(d / "logs" / "20260106.log", "-");
  escrever_arquivo(d / "logs" / "20260107.log", "-");
  s = montar_status_mt5(d, {});
  EXPECT_EQ(s.conta, "");
  EXPECT_EQ(s.nome, "MetaTrader 5");

  // A server without " through " is the whole trimmed rest.
  escrever_arquivo(d / "logs" / "20260108.log", "x '7' authorized on  Srv Sem Fim  \n");
  s = montar_status_mt5(d, {});
  EXPECT_EQ(s.servidor, "Srv Sem Fim");
  EXPECT_EQ(s.nome, "Srv Sem Fim");
}

// The terminal logs into another account and the monitor has not written for it yet: the row
// names the account whose data it opens (the monitor's, with the monitor's broker name) and the
// one the terminal is on apart.
TEST(StatusMt5, ContaDoMonitorEContaNovaDoTerminal) {
  Computador pc;
  fs::path d = pc.terminal("ABC");
  escrever_arquivo(
      d / "logs" / "20260102.log",
      teste::utf16le("0\t'51234567' authorized on Exemplo-Real through Access Point\r\n"
                     "1\t'51234567' terminal synchronized with Exemplo Corretora S.A.\r\n"
                     "2\t'88776655' authorized on Exemplo-Demo through Access Point\r\n"
                     "3\t'88776655' terminal synchronized with Exemplo Corretora S.A.\r\n"));
  const fs::path conta_csv = d / "MQL5" / "Files" / "CadrixMonitor" / "conta.csv";
  escrever_arquivo(d / "MQL5" / "Files" / "CadrixMonitor" / "posicoes.csv", "h\n");
  struct Caso {
    std::string conta_csv;
    std::vector<JanelaTerminal> janelas;
    std::string conta, servidor, nome, conta_no_terminal;
  };
  const std::string monitor_velho =
      "campo;valor\nea_versao;4\nconta;51234567\ncorretora;Corretora Exemplo S.A.\n"
      "servidor;Exemplo-Real\n";
  const Caso casos[] = {
      // No monitor data: the terminal's account, as before.
      {"", {}, "88776655", "Exemplo-Demo", "Exemplo Corretora S.A.", ""},
      {monitor_velho, {}, "51234567", "Exemplo-Real", "Corretora Exemplo S.A.", "88776655"},
      // The window tells the account now; a window without account says nothing of it.
      {monitor_velho,
       {{d, "77", "Srv7", "Empresa 7"}},
       "51234567",
       "Exemplo-Real",
       "Corretora Exemplo S.A.",
       "77"},
      {monitor_velho, {{d, "", "", ""}}, "51234567", "Exemplo-Real", "Corretora Exemplo S.A.", ""},
      // The monitor wrote for the new account: one account again; what it leaves out comes
      // from the terminal.
      {"campo;valor\nea_versao;4\nconta;88776655\n",
       {},
       "88776655",
       "Exemplo-Demo",
       "Exemplo Corretora S.A.",
       ""},
      // A monitor file without an account names none.
      {"campo;valor\nea_versao;4\nconta; \ncorretora;Outra\n",
       {},
       "88776655",
       "Exemplo-Demo",
       "Exemplo Corretora S.A.",
       ""},
  };
  for (const auto& caso : casos) {
    if (caso.conta_csv.empty()) {
      fs::remove(conta_csv);
    } else {
      escrever_arquivo(conta_csv, caso.conta_csv);
    }
    StatusInstalacao s = montar_status_mt5(d, caso.janelas);
    EXPECT_EQ(s.conta, caso.conta) << caso.conta_csv;
    EXPECT_EQ(s.servidor, caso.servidor) << caso.conta_csv;
    EXPECT_EQ(s.nome, caso.nome) << caso.conta_csv;
    EXPECT_EQ(s.conta_no_terminal, caso.conta_no_terminal) << caso.conta_csv;
  }
}

TEST(StatusMt5, MonitorRecebendoConectadoEVersao) {
  struct Caso {
    double segundos;  // age of posicoes.csv; negative is in the future
    bool recebendo;
  };
  const Caso casos[] = {{0, true}, {120.5, true}, {121, false}, {3600, false}, {-60, false}};
  Computador pc;
  fs::path d = pc.terminal("ABC");
  EXPECT_FALSE(montar_status_mt5(d, {}).conectado);
  // An older monitor's folder only: everything comes from it.
  fs::path velho = d / "MQL5" / "Files" / "CadrixVuro";
  escrever_arquivo(velho / "posicoes.csv", "h\n");
  escrever_arquivo(velho / "conta.csv", "campo;valor\nea_versao;+3\n");
  for (const auto& caso : casos) {
    definir_escrita(velho / "posicoes.csv", caso.segundos >= 0
                                                ? ha_segundos(caso.segundos)
                                                : agora_em_tempo_de_arquivo() + 600000000);
    StatusInstalacao s = montar_status_mt5(d, {});
    EXPECT_EQ(s.recebendo, caso.recebendo) << caso.segundos;
    EXPECT_TRUE(s.conectado);
    EXPECT_EQ(s.ea_versao, 3u);
  }
  // An empty CadrixMonitor folder does not connect, but its conta.csv, once readable, is the
  // only one consulted.
  fs::create_directories(d / "MQL5" / "Files" / "CadrixMonitor");
  fs::remove_all(velho);
  EXPECT_FALSE(montar_status_mt5(d, {}).conectado);
  escrever_arquivo(velho / "conta.csv", "campo;valor\nea_versao;4\n");
  escrever_arquivo(d / "MQL5" / "Files" / "CadrixMonitor" / "conta.csv", "campo;valor\n");
  StatusInstalacao s = montar_status_mt5(d, {});
  EXPECT_TRUE(s.conectado);
  EXPECT_FALSE(s.recebendo);
  EXPECT_EQ(s.ea_versao, 0u);
}

// A monitor that writes only its header has not seen a closed operation: the card says so
// instead of sending the trader to a page that cannot exist yet.
TEST(StatusMt5, MonitorSemOperacaoFechada) {
  struct Caso {
    std::string posicoes;
    bool sem_operacoes;
  };
  const std::string cabecalho = "position_id;abertura;fechamento;symbol\r\n";
  const Caso casos[] = {
      {cabecalho, true},
      {"position_id;abertura", true},
      {cabecalho + "\r\n  \n", true},
      {teste::utf16le(cabecalho), true},
      {teste::utf16le(cabecalho + "1;2024.03.08 10:00:00\r\n"), false},
      {cabecalho + "1;2024.03.08 10:00:00;2024.03.08 10:30:00;EURUSD\r\n", false},
      // What a crash leaves is a damaged file, not a monitor without operations.
      {std::string(4096, '\0'), false},
      {cabecalho + std::string(1024, '\0'), false},
  };
  Computador pc;
  fs::path d = pc.terminal("ABC");
  fs::path ct = pc.conta_ctrader("Broker_-1", "conta;1\n");
  EXPECT_FALSE(montar_status_mt5(d, {}).sem_operacoes);
  EXPECT_FALSE(montar_status(ct, {}).sem_operacoes);
  for (const auto& caso : casos) {
    escrever_arquivo(d / "MQL5" / "Files" / "CadrixMonitor" / "posicoes.csv", caso.posicoes);
    escrever_arquivo(ct / "posicoes.csv", caso.posicoes);
    EXPECT_EQ(montar_status_mt5(d, {}).sem_operacoes, caso.sem_operacoes) << caso.posicoes;
    EXPECT_EQ(montar_status(ct, {}).sem_operacoes, caso.sem_operacoes) << caso.posicoes;
  }
}

TEST(StatusMt5, VersaoDoMonitor) {
  const std::pair<const char*, std::uint32_t> casos[] = {
      {"ea_versao;4", 4},
      {"ea_versao; +4 \r", 4},
      {"ea_versao;4.0", 0},
      {"ea_versao;-4", 0},
      {"ea_versao;", 0},
      {"ea_versao;+", 0},
      {"ea_versao;4294967295", 4294967295u},
      {"ea_versao;4294967296", 0},
      // a line that does not begin with the key is passed over: the next one counts
      {" ea_versao;4", 9},
      {"versao;4", 9},
  };
  Computador pc;
  fs::path d = pc.terminal("ABC");
  for (const auto& [linha, versao] : casos) {
    escrever_arquivo(d / "MQL5" / "Files" / "CadrixMonitor" / "conta.csv",
                     std::string("campo;valor\nconta;1\n") + linha + "\nea_versao;9\n");
    EXPECT_EQ(montar_status_mt5(d, {}).ea_versao, versao) << linha;
  }
}

// A version line that damage took (a NUL in it, the NULs a crash leaves) is no old monitor, on
// either platform: the row says the version is not known. Damage elsewhere, or a file that never
// had the line, says what it said.
TEST(StatusInstalacao, VersaoLevadaPorDano) {
  struct Caso {
    std::string linhas;  // after the header (and a cTrader's platform line)
    std::uint32_t versao;
    bool danificada;
  };
  const std::string nul(1, '\0');
  const Caso casos[] = {
      {"ea_versao;4" + nul + "\nconta;1\n", 0, true},
      {"ea_ver" + nul + "sao;4\nconta;1\n", 0, true},
      {"ea_ve" + std::string(64, '\0'), 0, true},
      {"ea_versao;4\nconta;1" + nul + "\n", 4, false},
      {"ea_versao;4\nconta;1\n" + std::string(64, '\0'), 4, false},
      {"conta;1\n", 0, false},
  };
  Computador pc;
  const fs::path d = pc.terminal("ABC");
  const fs::path ct = pc.conta_ctrader("Broker_-1");
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.linhas);
    escrever_arquivo(d / "MQL5" / "Files" / "CadrixMonitor" / "conta.csv",
                     "campo;valor\n" + caso.linhas);
    escrever_arquivo(ct / "conta.csv", "campo;valor\nplataforma;ctrader\n" + caso.linhas);
    for (const StatusInstalacao& s : {montar_status_mt5(d, {}), montar_status(ct, {})}) {
      EXPECT_EQ(s.ea_versao, caso.versao) << s.plataforma;
      EXPECT_EQ(s.ea_versao_danificada, caso.danificada) << s.plataforma;
    }
  }
  escrever_arquivo(d / "MQL5" / "Files" / "CadrixMonitor" / "conta.csv", std::string(4096, '\0'));
  EXPECT_TRUE(montar_status_mt5(d, {}).ea_versao_danificada);
}

TEST(StatusMt5, DiasSemUsoEArquivosInstalados) {
  Computador pc;
  fs::path d = pc.terminal("ABC");
  std::uint64_t desde_1970 = (agora_em_tempo_de_arquivo() - INICIO_DE_1970) / 864000000000ULL;
  EXPECT_EQ(montar_status_mt5(d, {}).dias_sem_uso, desde_1970);
  fs::create_directories(d / "logs");
  fs::create_directories(d / "bases");
  definir_escrita(d / "logs", ha_segundos(10 * 86400 + 5));
  definir_escrita(d / "bases", ha_segundos(3 * 86400 + 5));
  EXPECT_EQ(montar_status_mt5(d, {}).dias_sem_uso, 3u);
  definir_escrita(d / "bases", agora_em_tempo_de_arquivo() + 864000000000ULL);
  EXPECT_EQ(montar_status_mt5(d, {}).dias_sem_uso, 9999u);

  StatusInstalacao s = montar_status_mt5(d, {});
  EXPECT_FALSE(s.ea_instalado);
  EXPECT_FALSE(s.valdor_instalada);
  // The order-ticket tool is offered only by a version that carries it.
  EXPECT_EQ(s.valdor_na_versao, arquivo_carregado(VALDOR_EX5).has_value());
  EXPECT_FALSE(s.pode_abrir);
  fs::create_directories(d / "MQL5" / "Experts" / "CadrixMonitor.ex5");  // a folder is no file
  escrever_arquivo(d / "MQL5" / "Experts" / "ValdorLote.ex5", "v");
  s = montar_status_mt5(d, {});
  EXPECT_FALSE(s.ea_instalado);
  EXPECT_TRUE(s.valdor_instalada);
}

TEST(StatusMt5, NomeEscolhidoPeloUsuarioVemPrimeiro) {
  Computador pc;
  fs::path d = pc.terminal("ABC");
  escrever_arquivo(pasta_do_app() / "mt5-nomes.txt", d.string() + "\\\tMinha conta\n");
  escrever_arquivo(pasta_do_app() / "mt5-removidos.txt", "x\n" + d.string() + "\n");
  StatusInstalacao s = montar_status_mt5(d, {{d, "1", "Srv", "Empresa"}});
  EXPECT_EQ(s.nome, "Minha conta");
  EXPECT_TRUE(s.removido_antes);
}

TEST(ProgramasDasPlataformas, Terminal64EcTrader) {
  Computador pc;
  fs::path d = pc.terminal("ABC");
  EXPECT_EQ(achar_terminal64(d), std::nullopt);
  fs::path instalacao = pc / "Programas" / "MT5";
  escrever_arquivo(instalacao / "terminal64.exe", "");
  escrever_arquivo(d / "origin.txt", "\xEF\xBB\xBF " + instalacao.string() + " \n");
  EXPECT_EQ(achar_terminal64(d), instalacao / "terminal64.exe");
  EXPECT_TRUE(montar_status_mt5(d, {}).pode_abrir);
  escrever_arquivo(d / "terminal64.exe", "");  // portable: beside the data
  EXPECT_EQ(achar_terminal64(d), d / "terminal64.exe");

  EXPECT_EQ(achar_ctrader_exe(), std::nullopt);
  fs::path builds = pc / "Local" / "Spotware" / "cTrader";
  fs::create_directories(builds / "sem-programa");
  escrever_arquivo(builds / "a" / "cTrader.exe", "");
  escrever_arquivo(builds / "b" / "cTrader.exe", "");
  definir_escrita(builds / "a" / "cTrader.exe", ha_segundos(10));
  definir_escrita(builds / "b" / "cTrader.exe", ha_segundos(1000));
  EXPECT_EQ(achar_ctrader_exe(), builds / "a" / "cTrader.exe");
  definir_escrita(builds / "b" / "cTrader.exe", ha_segundos(1));
  EXPECT_EQ(achar_ctrader_exe(), builds / "b" / "cTrader.exe");
}

TEST(StatusCtrader, ContaDoArquivoEIdadeDasPosicoes) {
  Computador pc;
  fs::path f = pc.conta_ctrader("Broker_Ltd_-12345",
                                "conta;12345\nservidor;Broker Ltd-Live\ncorretora;Broker Ltd\n");
  StatusInstalacao s = montar_status(f, {{f, "9", "x", "y"}});
  EXPECT_EQ(s.plataforma, "ctrader");
  EXPECT_EQ(s.pasta_dados, f.string());
  EXPECT_EQ(s.origem, f.string());
  EXPECT_EQ(s.conta, "12345");
  EXPECT_EQ(s.servidor, "Broker Ltd-Live");
  EXPECT_EQ(s.nome, "Broker Ltd");
  EXPECT_FALSE(s.conectado);
  EXPECT_FALSE(s.recebendo);
  EXPECT_FALSE(s.aberto);  // windows do not count for cTrader
  EXPECT_EQ(s.dias_sem_uso, 9999u);
  EXPECT_EQ(s.ea_versao, 4u);
  EXPECT_FALSE(s.ea_instalado);
  EXPECT_FALSE(s.pode_abrir);
  EXPECT_FALSE(s.valdor_instalada);
  EXPECT_FALSE(s.valdor_na_versao);

  escrever_arquivo(f / "posicoes.csv", "h\n");
  struct Caso {
    std::uint64_t quando;
    bool recebendo;
    std::uint64_t dias;
  };
  const Caso casos[] = {{ha_segundos(120.5), true, 0},
                        {ha_segundos(121), false, 0},
                        {ha_segundos(2 * 86400 + 30), false, 2},
                        {agora_em_tempo_de_arquivo() + 600000000, false, 9999}};
  escrever_arquivo(pc / "Local" / "Spotware" / "cTrader" / "1" / "cTrader.exe", "");
  for (const auto& caso : casos) {
    definir_escrita(f / "posicoes.csv", caso.quando);
    s = montar_status(f, {});
    EXPECT_TRUE(s.conectado);
    EXPECT_EQ(s.recebendo, caso.recebendo);
    EXPECT_EQ(s.aberto, caso.recebendo);
    EXPECT_EQ(s.pode_abrir, !caso.recebendo);
    EXPECT_EQ(s.dias_sem_uso, caso.dias);
    // A cBot that writes runs inside cTrader, wherever cTrader keeps its package.
    EXPECT_EQ(s.ea_instalado, caso.recebendo);
  }

  escrever_arquivo(pc / "Documentos" / "cAlgo" / "Sources" / "Robots" / "CadrixMonitor.algo", "");
  EXPECT_TRUE(montar_status(f, {}).ea_instalado);
  fs::path sem_corretora = pc.conta_ctrader("corretora-1", "corretora; \n");
  EXPECT_EQ(montar_status(sem_corretora, {}).nome, "cTrader");
}

TEST(StatusInstalacao, JsonCompactoNaOrdemDasChaves) {
  StatusInstalacao s;
  s.pasta_dados = "C:\\Dados\\MT5";
  s.nome = "Corretora \"A\"";
  s.conta = "1";
  s.plataforma = "mt5";
  s.aberto = true;
  s.dias_sem_uso = 18446744073709551615ULL;
  s.ea_versao = 4294967295u;
  EXPECT_EQ(serializar_status(s),
            R"({"pasta_dados":"C:\\Dados\\MT5","nome":"Corretora \"A\"","conta":"1",)"
            R"("servidor":"","origem":"","aberto":true,"ea_instalado":false,"conectado":false,)"
            R"("recebendo":false,"removido_antes":false,"dias_sem_uso":18446744073709551615,)"
            R"("pode_abrir":false,"ea_versao":4294967295,"ea_versao_app":4,"plataforma":"mt5",)"
            R"("valdor_instalada":false,"sem_operacoes":false,"conta_no_terminal":"",)"
            R"("valdor_na_versao":false,"ea_versao_danificada":false})");
}

// What the user reads when the monitor cannot be written: true for the installation at hand,
// with the file to copy by hand named by its place, in plain lines.
TEST(MensagemFalhaCopia, DizOQueFazerConformeAInstalacao) {
  const fs::path experts = "/mt5/MQL5/Experts";
  const fs::path copia = "/app/CadrixMonitor.ex5";
  const auto recusado = std::make_error_code(std::errc::permission_denied);
  const std::string inicio =
      "o " + std::string(nome_do_sistema()) + " não deixou gravar em /mt5/MQL5/Experts.\n\n";
  struct Caso {
    std::error_code erro;
    std::string_view arquivo;
    bool portatil;
    std::optional<fs::path> copia;
    std::string texto;
  };
  const Caso casos[] = {
      {recusado, "CadrixMonitor.ex5", false, copia,
       inicio +
           "O seu usuário não tem permissão para gravar nessa pasta do MetaTrader. Dois "
           "caminhos:\n1. dê ao seu usuário permissão para gravar nela e tente de novo;\n2. ou "
           "copie à mão o arquivo /app/CadrixMonitor.ex5 para essa pasta, com um usuário que "
           "possa gravar nela."},
      {std::make_error_code(std::errc::operation_not_permitted), "CadrixMonitor.mq5", false,
       fs::path("/app/CadrixMonitor.mq5"),
       inicio +
           "O seu usuário não tem permissão para gravar nessa pasta do MetaTrader. Dois "
           "caminhos:\n1. dê ao seu usuário permissão para gravar nela e tente de novo;\n2. ou "
           "copie à mão o arquivo /app/CadrixMonitor.mq5 para essa pasta, com um usuário que "
           "possa gravar nela; depois, no MetaEditor (tecla F4 no MetaTrader), abra o "
           "CadrixMonitor.mq5 da pasta Experts e aperte F7 para compilar."},
      {recusado, "ValdorLote.ex5", true, fs::path("/app/ValdorLote.ex5"),
       inicio +
           "Este MetaTrader é portátil: guarda os dados na própria pasta onde foi instalado, e o "
           "seu usuário não pode gravar nela. Dois caminhos, nesta ordem:\n1. use uma instalação "
           "normal do MetaTrader (a que guarda os dados na sua pasta de usuário) — ela aparece "
           "na lista sem aviso;\n2. ou copie à mão o arquivo /app/ValdorLote.ex5 para essa pasta, "
           "com um usuário que possa gravar nela."},
      // No copy could be left anywhere: only what the user can do.
      {recusado, "CadrixMonitor.ex5", false, std::nullopt,
       inicio + "O seu usuário não tem permissão para gravar nessa pasta do MetaTrader. Dê ao seu "
                "usuário permissão para gravar nela e tente de novo."},
      {recusado, "CadrixMonitor.ex5", true, std::nullopt,
       inicio +
           "Este MetaTrader é portátil: guarda os dados na própria pasta onde foi instalado, e o "
           "seu usuário não pode gravar nela. Use uma instalação normal do MetaTrader (a que "
           "guarda os dados na sua pasta de usuário) — ela aparece na lista sem aviso."},
      // Other failures: the reason in the user's language, whatever the system's.
      {std::make_error_code(std::errc::is_a_directory), "CadrixMonitor.mq5", false, std::nullopt,
       "não consegui copiar o CadrixMonitor.mq5 para /mt5/MQL5/Experts: já existe ali uma pasta "
       "com esse nome. Tire essa pasta de lá (ou mude o nome dela) e tente de novo."},
      {std::make_error_code(std::errc::no_space_on_device), "CadrixMonitor.ex5", false, copia,
       "não consegui copiar o CadrixMonitor.ex5 para /mt5/MQL5/Experts: o disco está cheio."},
      {std::make_error_code(std::errc::read_only_file_system), "ValdorLote.ex5", true, std::nullopt,
       "não consegui copiar o ValdorLote.ex5 para /mt5/MQL5/Experts: o disco dessa pasta só "
       "permite leitura."},
  };
  for (const auto& caso : casos) {
    const std::string texto =
        mensagem_falha_copia(experts, caso.erro, caso.arquivo, caso.portatil, caso.copia);
    EXPECT_EQ(texto, caso.texto);
    EXPECT_EQ(texto.find("  "), std::string::npos) << texto;
  }
}

// Writing into a folder and reading a chosen file say what went wrong in the user's words; one no
// user acts on is named by the system and its number, never in the system's own language.
TEST(MensagemFalhaCopia, MotivoEmPortugues) {
  struct Caso {
    std::errc erro;
    AlvoDoErro alvo;
    const char* motivo;
  };
  const Caso casos[] = {
      {std::errc::no_such_file_or_directory, AlvoDoErro::pasta, "a pasta não existe mais"},
      {std::errc::no_such_file_or_directory, AlvoDoErro::arquivo,
       "ele não está mais nesse lugar (foi movido, renomeado ou apagado)"},
      {std::errc::is_a_directory, AlvoDoErro::pasta,
       "há uma pasta com esse nome no lugar do arquivo"},
      {std::errc::is_a_directory, AlvoDoErro::arquivo, "isso é uma pasta, não um arquivo"},
      {std::errc::invalid_argument, AlvoDoErro::arquivo,
       "isso não é um arquivo comum, e sim um dispositivo ou outra entrada especial do sistema"},
      {std::errc::device_or_resource_busy, AlvoDoErro::arquivo,
       "o arquivo está em uso por outro programa"},
      {std::errc::permission_denied, AlvoDoErro::arquivo,
       "o seu usuário não tem permissão para isso"},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(motivo_do_erro(std::make_error_code(caso.erro), caso.alvo), caso.motivo)
        << caso.motivo;
  }
  const auto raro = std::make_error_code(std::errc::protocol_error);
  EXPECT_EQ(motivo_do_erro(raro), "o " + std::string(nome_do_sistema()) + " respondeu com o erro " +
                                      std::to_string(raro.value()));
}

}  // namespace
}  // namespace vuro
