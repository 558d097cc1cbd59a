#include "main/analise/conta.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "main/analise/analise.hpp"
#include "pasta_temporaria.hpp"
#include "plataforma/arquivo_inteiro.hpp"

namespace vuro {
namespace {

using teste::escrever_arquivo;

constexpr const char* CABECALHO =
    "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;"
    "swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;"
    "saldo_abertura;posicoes_abertas\n";
constexpr const char* LINHA =
    "7;2024.03.15 10:00:00;2024.03.15 11:00:00;EURUSD;buy;1;1.1;1.2;10;-1;0;0;;1.0;1.0;1;;0;0;"
    "1000;0\n";

TEST(CarregarConta, PastaSemPosicoesAindaNaoTemDados) {
  teste::PastaTemporaria tmp;
  escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/conta.csv", "campo;valor\nconta;1\n");
  auto r = carregar_conta("pasta", tmp.caminho().string());
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_EQ(std::get<std::string>(r), "ainda não recebi dados desta conta");
}

TEST(CarregarConta, PastaComPosicoesEContaUtf16) {
  teste::PastaTemporaria tmp;
  escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/posicoes.csv", std::string(CABECALHO) + LINHA);
  escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/conta.csv",
                   teste::utf16le("campo;valor\r\n conta ; 4242 \r\nmoeda;R$\r\n"));
  auto r = carregar_conta("", tmp.caminho().string());
  ASSERT_TRUE(std::holds_alternative<ContaCarregada>(r));
  const auto& c = std::get<ContaCarregada>(r);
  EXPECT_TRUE(c.do_monitor);
  ASSERT_EQ(c.operacoes.size(), 1u);
  EXPECT_EQ(c.campos.at("conta"), "4242");
  EXPECT_EQ(c.campos.at("moeda"), "R$");
}

TEST(CarregarConta, SoCabecalhoEhContaVazia) {
  teste::PastaTemporaria tmp;
  escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/posicoes.csv", CABECALHO);
  auto r = carregar_conta("pasta", tmp.caminho().string());
  ASSERT_TRUE(std::holds_alternative<ContaCarregada>(r));
  EXPECT_TRUE(std::get<ContaCarregada>(r).operacoes.empty());
  EXPECT_TRUE(std::get<ContaCarregada>(r).campos.empty());
}

TEST(CarregarConta, ArquivoQueNaoAbre) {
  teste::PastaTemporaria tmp;
  auto r = carregar_conta("arquivo", (tmp / "nao-existe.csv").string());
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  // The reason as the reading gives it, in the user's words.
  std::string motivo;
  ASSERT_FALSE(ler_arquivo_inteiro(tmp / "nao-existe.csv", &motivo));
  EXPECT_EQ(std::get<std::string>(r), "não consegui abrir o arquivo: " + motivo);
#ifndef _WIN32
  EXPECT_EQ(motivo, "ele não está mais nesse lugar (foi movido, renomeado ou apagado)");
#endif
}

// The system reads a path only up to a NUL: the text would name another file or folder.
TEST(CarregarConta, TextoComNulNaoNomeiaOutraCoisa) {
  teste::PastaTemporaria tmp;
  escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/posicoes.csv", std::string(CABECALHO) + LINHA);
  escrever_arquivo(tmp / "r.html", "<html></html>");
  const std::string nul("\0", 1);
  auto pasta = carregar_conta("pasta", tmp.caminho().string() + nul + "/outra");
  ASSERT_TRUE(std::holds_alternative<std::string>(pasta));
  EXPECT_EQ(std::get<std::string>(pasta), "ainda não recebi dados desta conta");
  auto arquivo = carregar_conta("arquivo", (tmp / "r.html").string() + nul + ".csv");
  ASSERT_TRUE(std::holds_alternative<std::string>(arquivo));
  EXPECT_EQ(std::get<std::string>(arquivo),
            "não consegui abrir o arquivo: ele não está mais nesse lugar (foi movido, renomeado ou "
            "apagado)");
}

TEST(CarregarConta, ExtensaoDecideOLeitor) {
  teste::PastaTemporaria tmp;
  const std::string posicoes = std::string(CABECALHO) + LINHA;
  struct Caso {
    const char* nome;
    bool do_monitor;
  };
  for (const Caso& c : {Caso{"a.CSV", true}, Caso{"b.csv", true}, Caso{"c.htm", false},
                        Caso{"d.html", false}, Caso{"sem_extensao", false}, Caso{".csv", false}}) {
    escrever_arquivo(tmp / c.nome, posicoes);
    auto r = carregar_conta("arquivo", (tmp / c.nome).string());
    ASSERT_TRUE(std::holds_alternative<ContaCarregada>(r)) << c.nome;
    const auto& conta = std::get<ContaCarregada>(r);
    EXPECT_EQ(conta.do_monitor, c.do_monitor) << c.nome;
    EXPECT_EQ(conta.operacoes.size(), c.do_monitor ? 1u : 0u) << c.nome;
    if (!c.do_monitor) EXPECT_EQ(conta.campos.at("moeda"), "US$") << c.nome;
  }
}

TEST(CarregarConta, RelatorioDoTerminalAlargado) {
  auto bytes =
      teste::ler_arquivo(std::filesystem::path(VURO_DIR_DADOS) / "relatorio/relatorio_en.html");
  const ContaOuErro lida = conta_do_texto("relatorio.html", bytes);
  ASSERT_TRUE(std::holds_alternative<ContaCarregada>(lida));
  const ContaCarregada& c = std::get<ContaCarregada>(lida);
  EXPECT_FALSE(c.do_monitor);
  EXPECT_EQ(c.campos.at("conta"), "7712345");
  EXPECT_EQ(c.campos.at("corretora"), "example markets ltd");
  EXPECT_EQ(c.campos.at("saldo"), "1035.74");
  ASSERT_EQ(c.operacoes.size(), 4u);
  for (const Operacao& op : c.operacoes) {
    EXPECT_EQ(op.magic, 0);
    EXPECT_EQ(op.comment, "");
    EXPECT_EQ(op.sl_ultimo, op.sl_inicial);
    EXPECT_FALSE(op.saldo_abertura.has_value());
    EXPECT_FALSE(op.sl_mudancas.has_value());
    EXPECT_TRUE(op.tem_dados_stop);
    EXPECT_EQ(op.status_stop, StatusStop::Desconhecido);
  }
}

// A chosen report whose bytes are no text (the terminal's UTF-16 saved again without its mark)
// gets a sentence that says what to do, never an account without operations; with its mark, or
// with a NUL in one of its rows, it still reads.
TEST(CarregarConta, RelatorioQueNaoETextoUmaFrase) {
  using namespace std::string_literals;
  const std::filesystem::path dados = std::filesystem::path(VURO_DIR_DADOS) / "relatorio";
  const std::string pt = teste::ler_arquivo(dados / "relatorio_pt.html");
  const std::string en = teste::ler_arquivo(dados / "relatorio_en.html");
  ASSERT_TRUE(pt.starts_with("\xFF\xFE"));
  std::string pt_be_sem_marca;
  for (std::size_t i = 2; i + 1 < pt.size(); i += 2) pt_be_sem_marca += {pt[i + 1], pt[i]};
  std::string en_com_nul = en;
  en_com_nul.insert(en_com_nul.find("XAUUSD") + 3, "\0"s);
  constexpr std::size_t RECUSADO = SIZE_MAX;
  struct Caso {
    const char* nome;
    std::string bytes;
    std::size_t operacoes;
  };
  const Caso casos[] = {
      {"utf16le com marca", pt, 5},
      {"utf16le sem marca", pt.substr(2), RECUSADO},
      {"utf16be sem marca", pt_be_sem_marca, RECUSADO},
      {"binario", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0\x08\x06"s, RECUSADO},
      {"utf8", en, 4},
      {"nul num ativo", en_com_nul, 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::PastaTemporaria tmp;
    escrever_arquivo(tmp / "relatorio.html", c.bytes);
    const ContaOuErro r = carregar_conta("arquivo", (tmp / "relatorio.html").string());
    if (c.operacoes == RECUSADO) {
      ASSERT_TRUE(std::holds_alternative<std::string>(r));
      EXPECT_EQ(std::get<std::string>(r),
                "não consegui ler este relatório como texto: salve o relatório de novo pelo "
                "MetaTrader, em HTML, e abra o arquivo novo");
    } else {
      ASSERT_TRUE(std::holds_alternative<ContaCarregada>(r)) << std::get<std::string>(r);
      EXPECT_EQ(std::get<ContaCarregada>(r).operacoes.size(), c.operacoes);
    }
  }
}

// What the pages read of an operation, field by field.
std::string campos_lidos(const Operacao& op) {
  std::string t = std::to_string(op.position_id) + "|" + texto_do_momento(op.abertura) + "|" +
                  texto_do_momento(op.fechamento) + "|" + std::string(op.symbol.vista()) + "|" +
                  std::string(op.type.vista()) + "|" + std::string(op.comment.vista()) + "|" +
                  std::to_string(op.magic) + "|" + std::to_string(static_cast<int>(op.status_stop));
  for (double x :
       {op.volume, op.preco_ent, op.preco_sai, op.profit, op.commission, op.swap,
        op.sl_inicial.value_or(-1), op.sl_ultimo.value_or(-1), op.saldo_abertura.value_or(-1)})
    t += "|" + std::to_string(x);
  return t;
}

std::vector<std::string> lidas(const ContaOuErro& conta) {
  std::vector<std::string> r;
  if (const auto* c = std::get_if<ContaCarregada>(&conta))
    for (const Operacao& op : c->operacoes) r.push_back(campos_lidos(op));
  return r;
}

// A positions file saved as UTF-16 with its mark (a spreadsheet's "Texto Unicode", either byte
// order), or as UTF-32 with its mark, reads as its UTF-8 twin: the same operations, the same
// page. Chosen by hand or as the monitor's file.
TEST(CarregarConta, PosicoesEmUtf16ComMarcaComoAGemeaUtf8) {
  const std::filesystem::path dados = std::filesystem::path(VURO_DIR_DADOS) / "codificacao";
  teste::PastaTemporaria app;
  teste::Ambiente amb;
  amb.definir("APPDATA", app.caminho().string());
  const Relogio relogio{1715212800, "2024-05-09"};
  // Each file under the same name, chosen and as a monitor's: the pages name a chosen file.
  auto carregar_bytes = [&](const std::string& bytes) {
    teste::PastaTemporaria tmp;
    escrever_arquivo(tmp / "posicoes.csv", bytes);
    escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/posicoes.csv", bytes);
    return std::vector<ContaOuErro>{carregar_conta("arquivo", (tmp / "posicoes.csv").string()),
                                    carregar_conta("pasta", tmp.caminho().string())};
  };
  auto carregar = [&](const char* nome) {
    return carregar_bytes(teste::ler_arquivo(dados / nome));
  };
  const std::vector<ContaOuErro> gemeas = carregar("posicoes_utf8.csv");
  ASSERT_EQ(lidas(gemeas[0]).size(), 4u);
  EXPECT_NE(lidas(gemeas[0])[1].find("XAUUSD.ç|sell|Robô Ação|77001"), std::string::npos);
  std::vector<ResultadoAnalise> paginas;
  for (const ContaOuErro& gemea : gemeas) {
    paginas.push_back(
        montar_analise(std::get<ContaCarregada>(gemea), "conta", 0, "", "", false, relogio));
    ASSERT_TRUE(paginas.back().ok) << paginas.back().erro;
  }
  for (const char* nome : {"posicoes_utf16le.csv", "posicoes_utf16be.csv", "posicoes_utf32le.csv",
                           "posicoes_utf32be.csv"}) {
    SCOPED_TRACE(nome);
    const std::vector<ContaOuErro> contas = carregar(nome);
    for (std::size_t i = 0; i < contas.size(); ++i) {
      const ContaOuErro& conta = contas[i];
      ASSERT_TRUE(std::holds_alternative<ContaCarregada>(conta)) << std::get<std::string>(conta);
      EXPECT_EQ(lidas(conta), lidas(gemeas[i]));
      const ResultadoAnalise r =
          montar_analise(std::get<ContaCarregada>(conta), "conta", 0, "", "", false, relogio);
      EXPECT_EQ(r.html, paginas[i].html);
      EXPECT_EQ(r.periodo, paginas[i].periodo);
    }
  }
  // UTF-16 whose first character is a NUL begins as UTF-32's mark does; it is still UTF-16.
  std::string com_nul = teste::ler_arquivo(dados / "posicoes_utf16le.csv");
  com_nul.insert(2, std::string(2, '\0'));
  const std::vector<ContaOuErro> contas = carregar_bytes(com_nul);
  for (std::size_t i = 0; i < contas.size(); ++i) EXPECT_EQ(lidas(contas[i]), lidas(gemeas[i]));
}

// Bytes that are no text, UTF-16 without its mark among them, get a sentence, never an account
// of zeros; a byte that is no UTF-8 (Latin-1) is still text and costs only itself.
TEST(CarregarConta, ArquivoQueNaoETextoUmaFrase) {
  using namespace std::string_literals;
  const std::string utf8 = std::string(CABECALHO) + LINHA;
  std::string sem_marca_be, utf32le_sem_marca, utf32be_sem_marca;
  for (char c : utf8) {
    sem_marca_be += std::string{'\0', c};
    utf32le_sem_marca += std::string{c, '\0', '\0', '\0'};
    utf32be_sem_marca += std::string{'\0', '\0', '\0', c};
  }
  struct Caso {
    const char* nome;
    std::string bytes;
    std::size_t operacoes;  // 0: refused with the sentence
  };
  const Caso casos[] = {
      {"utf16le sem marca", teste::utf16le(utf8).substr(2), 0},
      {"utf16be sem marca", sem_marca_be, 0},
      {"utf32le sem marca", utf32le_sem_marca, 0},
      {"utf32be sem marca", utf32be_sem_marca, 0},
      {"binario", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR;;;;;;;;;;;;;\n"s + LINHA, 0},
      {"latin1",
       std::string(CABECALHO) + "7;2024.03.15 10:00:00;2024.03.15 11:00:00;EURUSD;buy;1;"
                                "1.1;1.2;10;-1;0;0;revis\xE3o;1.0;1.0;1;;0;0;1000;0\n",
       1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::PastaTemporaria tmp;
    escrever_arquivo(tmp / "posicoes.csv", c.bytes);
    escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/posicoes.csv", c.bytes);
    const ContaOuErro arquivo = carregar_conta("arquivo", (tmp / "posicoes.csv").string());
    const ContaOuErro pasta = carregar_conta("pasta", tmp.caminho().string());
    if (c.operacoes == 0) {
      ASSERT_TRUE(std::holds_alternative<std::string>(arquivo));
      EXPECT_EQ(std::get<std::string>(arquivo), ARQUIVO_SEM_TEXTO);
      ASSERT_TRUE(std::holds_alternative<std::string>(pasta));
      EXPECT_EQ(std::get<std::string>(pasta), DADOS_SEM_TEXTO);
    } else {
      EXPECT_EQ(lidas(arquivo).size(), c.operacoes);
      EXPECT_EQ(lidas(pasta).size(), c.operacoes);
    }
  }
}

// Each line of a file with its line end.
std::vector<std::string> linhas_de(const std::string& texto) {
  std::vector<std::string> linhas;
  for (std::size_t i = 0; i < texto.size();) {
    const std::size_t fim = std::min(texto.find('\n', i), texto.size() - 1) + 1;
    linhas.push_back(texto.substr(i, fim - i));
    i = fim;
  }
  return linhas;
}

// A NUL costs only the line that holds it (the bytes a crash never wrote), and the NULs a power
// cut leaves at the end of a file end its text, with the line they cut short. The rest reads as
// the clean twin, chosen by hand or as the monitor's file.
TEST(CarregarConta, UmNulCustaSoASuaLinha) {
  using namespace std::string_literals;
  const std::string gemea = teste::ler_arquivo(std::filesystem::path(VURO_DIR_DADOS) /
                                               "codificacao" / "posicoes_utf8.csv");
  const std::vector<std::string> l = linhas_de(gemea);
  ASSERT_EQ(l.size(), 5u);
  const std::string nuls(4096, '\0');
  std::string comentario = l[2];
  comentario.insert(comentario.find("Ação"), "\0"s);
  std::string cabecalho = l[0];
  cabecalho[3] = '\0';
  struct Caso {
    const char* nome;
    std::string bytes;
    std::vector<std::size_t> perdidas;  // operations of the twin that are not read
  };
  const Caso casos[] = {
      {"no comentário", l[0] + l[1] + comentario + l[3] + l[4], {1}},
      {"no cabeçalho", cabecalho + l[1] + l[2] + l[3] + l[4], {}},
      {"numa linha só dele", l[0] + l[1] + "\0\r\n"s + l[2] + l[3] + l[4], {}},
      {"cauda depois da última linha", gemea + nuls, {}},
      {"cauda que cortou a última linha", gemea.substr(0, gemea.size() - 12) + nuls, {3}},
      {"bloco no meio", l[0] + l[1] + l[2] + nuls + l[3] + l[4], {2}},
      {"só nuls", nuls, {0, 1, 2, 3}},
  };
  teste::PastaTemporaria app;
  teste::Ambiente amb;
  amb.definir("APPDATA", app.caminho().string());
  const std::vector<std::string> todas = [&] {
    teste::PastaTemporaria tmp;
    escrever_arquivo(tmp / "posicoes.csv", gemea);
    return lidas(carregar_conta("arquivo", (tmp / "posicoes.csv").string()));
  }();
  ASSERT_EQ(todas.size(), 4u);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<std::string> esperadas;
    for (std::size_t i = 0; i < todas.size(); ++i)
      if (std::find(c.perdidas.begin(), c.perdidas.end(), i) == c.perdidas.end())
        esperadas.push_back(todas[i]);
    teste::PastaTemporaria tmp;
    escrever_arquivo(tmp / "posicoes.csv", c.bytes);
    escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/posicoes.csv", c.bytes);
    for (const ContaOuErro& conta : {carregar_conta("arquivo", (tmp / "posicoes.csv").string()),
                                     carregar_conta("pasta", tmp.caminho().string())}) {
      ASSERT_TRUE(std::holds_alternative<ContaCarregada>(conta)) << std::get<std::string>(conta);
      EXPECT_EQ(lidas(conta), esperadas);
    }
  }
}

// The account file gets the positions file's rule: the NULs a crash leaves at its end cut only
// the line they end in, a NUL costs only its own line (the number it held is not known, and no
// memory file is named after it), and no control character reaches a page or the period line.
// One whose bytes are no text (UTF-16 without its mark, which the monitor never writes) gives no
// fact, and the page says the file is damaged rather than blaming the monitor's version.
TEST(CarregarConta, ContaCsvDanificadaCustaSoAsSuasLinhas) {
  using namespace std::string_literals;
  const std::filesystem::path fonte = std::filesystem::path(VURO_DIR_DADOS) / "fuso5h";
  const std::string original = teste::ler_arquivo(fonte / "MQL5/Files/CadrixMonitor/conta.csv");
  ASSERT_TRUE(original.ends_with("atualizado;2026.12.16 01:55:00\n"));
  const auto trocar = [&](std::string_view de, const std::string& para) {
    std::string t = original;
    t.replace(t.find(de), de.size(), para);
    return t;
  };
  std::string utf16be_sem_marca;
  for (char c : original) utf16be_sem_marca += std::string{'\0', c};
  struct Caso {
    const char* nome;
    std::string conta_csv;
    std::string conta, corretora;
    bool com_data;    // the period line says until when the data go
    bool danificado;  // the page says the account file is damaged
  } casos[] = {
      {"intacto", original, "5512", "Corretora Teste", true, false},
      {"cauda de nuls", original + std::string(4096, '\0'), "5512", "Corretora Teste", true, false},
      {"cauda que cortou a data", original.substr(0, original.size() - 4) + std::string(4096, '\0'),
       "5512", "Corretora Teste", false, false},
      {"nul na conta", trocar("conta;5512", "conta;55\0 12"s), "", "Corretora Teste", true, false},
      {"controles", trocar("Corretora Teste", "Corretora\x01Teste\x1B"), "5512", "Corretora Teste",
       true, false},
      {"utf16le sem marca", teste::utf16le(original).substr(2), "", "MetaTrader 5", false, true},
      {"utf16be sem marca", utf16be_sem_marca, "", "MetaTrader 5", false, true},
  };
  const Relogio relogio{1797379200, "2026-12-15"};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::PastaTemporaria app, pasta;
    teste::Ambiente amb;
    amb.definir("APPDATA", app.caminho().string());
    std::filesystem::copy(fonte, pasta.caminho(), std::filesystem::copy_options::recursive);
    escrever_arquivo(pasta / "MQL5/Files/CadrixMonitor/conta.csv", c.conta_csv);
    const ContaOuErro conta = carregar_conta("pasta", pasta.caminho().string());
    ASSERT_TRUE(std::holds_alternative<ContaCarregada>(conta));
    const ResultadoAnalise r =
        montar_analise(std::get<ContaCarregada>(conta), "conta", 0, "", "", true, relogio);
    ASSERT_TRUE(r.ok) << r.erro;
    EXPECT_EQ(r.conta, c.conta);
    EXPECT_EQ(r.corretora, c.corretora);
    EXPECT_EQ(r.periodo.find("dados até") != std::string::npos, c.com_data) << r.periodo;
    EXPECT_EQ(r.html.find("O arquivo da conta que o CadrixMonitor grava está danificado") !=
                  std::string::npos,
              c.danificado);
    EXPECT_EQ(r.html.find("é de uma versão que não diz em que fuso"), std::string::npos);
    for (const std::string* texto : {&r.html, &r.periodo, &r.relatorio, &r.nota}) {
      EXPECT_EQ(std::count_if(texto->begin(), texto->end(),
                              [](char b) { return b != '\n' && b >= 0 && b < 0x20; }),
                0);
      EXPECT_EQ(texto->find("55 12"), std::string::npos);
    }
    // The memory files are named by the number the file gives, or by none.
    for (const auto& e : std::filesystem::recursive_directory_iterator(app.caminho())) {
      const std::string nome = e.path().filename().string();
      EXPECT_EQ(nome.find("55_"), std::string::npos) << nome;
      if (c.conta.empty()) EXPECT_EQ(nome.find("5512"), std::string::npos) << nome;
    }
  }
}

// A large file read in pieces on every core, one NUL near its start: one line lost.
TEST(CarregarConta, UmNulNumArquivoGrandeCustaUmaLinha) {
  constexpr std::size_t N = 56000;
  std::string texto = CABECALHO;
  for (std::size_t i = 1; i <= N; ++i) {
    const std::string dia =
        "2026.03." + std::string(i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1);
    texto += std::to_string(i) + ";" + dia + " 10:00:00;" + dia +
             " 11:00:00;EURUSD;buy;0.10;1.08000;1.08100;10.00;-0.50;0;0;uma entrada comum do dia;"
             "1.07900;1.07900;100000;1.09000;0;0;1000.00;0\r\n";
  }
  ASSERT_GT(texto.size(), 8u << 20);
  texto[980] = '\0';
  // The line that holds byte 980 is the operation of its number among the data lines.
  const std::size_t perdida = static_cast<std::size_t>(
      std::count(texto.begin(), texto.begin() + 980, '\n'));  // the header is line 0
  teste::PastaTemporaria tmp;
  escrever_arquivo(tmp / "posicoes.csv", texto);
  escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/posicoes.csv", texto);
  for (const ContaOuErro& conta : {carregar_conta("arquivo", (tmp / "posicoes.csv").string()),
                                   carregar_conta("pasta", tmp.caminho().string())}) {
    ASSERT_TRUE(std::holds_alternative<ContaCarregada>(conta)) << std::get<std::string>(conta);
    const std::vector<Operacao>& ops = std::get<ContaCarregada>(conta).operacoes;
    ASSERT_EQ(ops.size(), N - 1);
    for (std::size_t i = 0; i < ops.size(); ++i)
      ASSERT_EQ(ops[i].position_id, i + 1 < perdida ? i + 1 : i + 2) << i;
  }
}

#ifndef _WIN32
// The sanitizers that bring an allocator of their own (address, thread, memory) reserve more
// address space than any bound leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_HWADDRESS__)
#define ALOCADOR_DE_SANITIZADOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer) || __has_feature(hwaddress_sanitizer)
#define ALOCADOR_DE_SANITIZADOR 1
#endif
#endif
#ifndef ALOCADOR_DE_SANITIZADOR
#define ALOCADOR_DE_SANITIZADOR 0
#endif

// Bounds the process's address space to what it holds now and `folga` bytes more, in one heap.
void limitar_memoria(rlim_t folga) {
  mallopt(M_ARENA_MAX, 1);
  long paginas = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &paginas) != 1) paginas = 0;
    std::fclose(f);
  }
  rlimit limite{};
  limite.rlim_cur = limite.rlim_max =
      static_cast<rlim_t>(paginas) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + folga;
  setrlimit(RLIMIT_AS, &limite);
}

// Reads the folder with 256 MiB of address space to spare and leaves: 0 when the answer is the
// sentence for missing memory (printed on the error output), 1 otherwise.
void ler_com_memoria_contada(const std::filesystem::path& pasta) {
  limitar_memoria(256 << 20);
  const auto resposta = carregar_conta("pasta", pasta.string());
  const auto* frase = std::get_if<std::string>(&resposta);
  std::fprintf(stderr, "%s\n", frase ? frase->c_str() : "registros lidos");
  std::error_code erro;
  std::filesystem::remove_all(pasta, erro);
  std::_Exit(frase && *frase == SEM_MEMORIA_PARA_LER ? 0 : 1);
}

// A file whose records need more memory than the computer lends answers a sentence, not the
// name of the exception. Run in a process of its own with its address space bounded.
TEST(CarregarConta, SemMemoriaParaOsRegistrosUmaFrase) {
#if ALOCADOR_DE_SANITIZADOR
  GTEST_SKIP() << "the sanitizer's own memory does not fit a bounded address space";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  teste::PastaTemporaria tmp;
  // Three million of the shortest lines that make a record: 39 MB of text, 500 MB of records.
  std::string texto(CABECALHO);
  for (int i = 0; i < 3'000'000; ++i) texto += ";;;;;;;;;;;;\n";
  escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/posicoes.csv", texto);
  texto = std::string();
  EXPECT_EXIT(ler_com_memoria_contada(tmp.caminho()), ::testing::ExitedWithCode(0),
              "não há memória livre");
}

// Reads the folder with `folga` bytes of address space to spare and leaves: 0 when its records
// were read, 1 otherwise.
void ler_dentro_da_memoria(const std::filesystem::path& pasta, rlim_t folga) {
  limitar_memoria(folga);
  const auto resposta = carregar_conta("pasta", pasta.string());
  const auto* conta = std::get_if<ContaCarregada>(&resposta);
  std::fprintf(stderr, "%s\n", conta ? "registros lidos" : std::get<std::string>(resposta).c_str());
  std::error_code erro;
  std::filesystem::remove_all(pasta, erro);
  std::_Exit(conta && conta->operacoes.size() == 1 ? 0 : 1);
}

// A list of distances of 50 MB of commas (damage) is read in the room of the entries the
// monitors keep: the account costs what the same bytes under another key cost.
TEST(CarregarConta, HistoricoDeDistanciasEnormeNaoCustaAConta) {
#if ALOCADOR_DE_SANITIZADOR
  GTEST_SKIP() << "the sanitizer's own memory does not fit a bounded address space";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  teste::PastaTemporaria tmp;
  escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/posicoes.csv", std::string(CABECALHO) + LINHA);
  escrever_arquivo(tmp / "MQL5/Files/CadrixMonitor/conta.csv",
                   "campo;valor\nfuso_servidor_min;120\nservidor_menos_local_min;300\n"
                   "servidor_menos_local_historico;" +
                       std::string(50'000'000, ',') + "\n");
  EXPECT_EXIT(ler_dentro_da_memoria(tmp.caminho(), rlim_t{640} << 20), ::testing::ExitedWithCode(0),
              "registros lidos");
}

#endif

TEST(CamposDaConta, TextoEInteiro) {
  CamposConta c{{"a", "x"},    {"vazio", ""},        {"n1", "-180"},
                {"n2", "+60"}, {"n3", "-"},          {"n4", "1.5"},
                {"n5", "12a"}, {"n6", "2147483648"}, {"n7", "-2147483648"}};
  EXPECT_EQ(texto_do_campo(c, "a", "p"), "x");
  EXPECT_EQ(texto_do_campo(c, "vazio", "p"), "p");
  EXPECT_EQ(texto_do_campo(c, "falta", "p"), "p");
  EXPECT_EQ(inteiro_do_campo(c, "n1"), -180);
  EXPECT_EQ(inteiro_do_campo(c, "n2"), 60);
  EXPECT_EQ(inteiro_do_campo(c, "n7"), INT32_MIN);
  for (const char* k : {"vazio", "n3", "n4", "n5", "n6", "falta"}) {
    EXPECT_FALSE(inteiro_do_campo(c, k).has_value()) << k;
  }
}

TEST(ContaNoArquivo, NomeSempreSimples) {
  EXPECT_EQ(conta_no_arquivo(""), "conta");
  EXPECT_EQ(conta_no_arquivo("123456"), "123456");
  EXPECT_EQ(conta_no_arquivo("a\\b/c:d*e?f\"g<h>i|j\x01k"), "a_b_c_d_e_f_g_h_i_j_k");
  EXPECT_EQ(conta_no_arquivo(".."), "__");
}

TEST(Dias, DataEDiaSaoInversos) {
  EXPECT_EQ(dia_para_data(0), (DataHora{1970, 1, 1, 0, 0, 0}));
  EXPECT_EQ(dia_para_data(-1), (DataHora{1969, 12, 31, 0, 0, 0}));
  EXPECT_EQ(dia_para_data(19723), (DataHora{2024, 1, 1, 0, 0, 0}));
  for (std::int64_t n = -719000; n <= 2932896; n += 997) {  // years 0 to 9999
    EXPECT_EQ(dia_da_data(texto_da_data(n)), n);
  }
  EXPECT_FALSE(dia_da_data("ontem").has_value());
  // Damaged extremes saturate instead of overflowing.
  EXPECT_EQ(dia_para_data(INT64_MAX).ano, INT32_MAX);
  EXPECT_EQ(dia_para_data(INT64_MIN).ano, INT32_MIN);
}

TEST(Dias, HojeNoRelogioDoComputador) {
  // 2024-03-16 01:30 UTC is 22:30 of the 15th three hours behind UTC.
  const std::int64_t utc = (19798LL + 0) * 86400 + 90 * 60;
  EXPECT_EQ(data_no_relogio(utc, 180), "2024-03-15");
  EXPECT_EQ(data_no_relogio(utc, 0), "2024-03-16");
  EXPECT_EQ(data_no_relogio(-5, 0), "1970-01-01");
}

}  // namespace
}  // namespace vuro
