// What the pages say about the two clocks, for each offset the account file gives or lacks and
// for the sources that give none: the header, the note under the sessions, the day lists' note and
// the exported report say only what the program knows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "fuso_do_teste.hpp"
#include "main/analise/analise.hpp"
#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;

// A fixed clock, an instant and its matching day string, is passed to montar_analise so that every
// run builds the pages against the same "now" and not the machine's time.
const Relogio RELOGIO{1797379200, "2026-12-15"};

// This clause is shared by DIFERENCA_DE_HOJE and HORA_DO_SERVIDOR. It is the wording used whenever
// sessions are placed by the server's present offset to UTC rather than by a history of offsets.
const std::string PELO_SERVIDOR_DE_HOJE =
    "As sessões são marcadas pela abertura real dos mercados (Sydney/Tóquio, Londres, Nova York), "
    "contando a diferença que o servidor tem hoje para o horário universal: se ele muda de "
    "horário de verão, as operações da outra parte do ano perto do começo ou do fim de uma sessão "
    "podem estar na sessão vizinha.";
// This warning ends the session note when the server-to-computer distance is known. The 5h matches
// the servidor_menos_local_min;300 line that the fuso5h fixture's account file must contain, since
// one case removes it.
const std::string EXTRATO =
    "<br>⚠ O extrato do MetaTrader mostra <b>a hora do servidor</b>, que está <b>5h "
    "adiantado</b> em relação ao seu computador.";
// Each moment found in UTC through the computer's zone, and by the server's offset of today.
const std::string DIFERENCA =
    "As faixas acima estão no <b>horário do seu computador</b>. As sessões são marcadas pela "
    "abertura real dos mercados (Sydney/Tóquio, Londres, Nova York), então elas não mudam de lugar "
    "quando você viaja — o que muda é a hora que aparece no seu relógio." +
    EXTRATO;
// This is expected without the distance history (LISTA), and also with it when the computer's zone
// differs from the one the account file notes. In both cases sessions rest on today's server
// offset.
const std::string DIFERENCA_DE_HOJE =
    "As faixas acima estão no <b>horário do seu computador</b>. " + PELO_SERVIDOR_DE_HOJE + EXTRATO;
// The loop checks that the page and the report contain this text exactly when a case's
// sobre_a_zona is non-empty. Only the New York case sets it.
const std::string ZONA_CONTRADIZ =
    "⚠ O fuso horário deste computador não é o que o CadrixMonitor anotou junto com as operações "
    "(uma pasta trazida de outro computador, por exemplo): a sessão de cada operação foi marcada "
    "pelo que o arquivo da conta diz, a diferença que o servidor tem hoje para o horário "
    "universal, e não pelo fuso deste computador.";
// This is expected once servidor_menos_local_min is deleted. Times stay on the server's clock, but
// sessions are still placed, because the server's UTC offset remains in the file.
const std::string HORA_DO_SERVIDOR =
    "As operações desta conta estão no <b>horário do servidor da corretora</b>: não foi possível "
    "saber quanto ele está adiantado ou atrasado em relação ao seu computador. " +
    PELO_SERVIDOR_DE_HOJE;
// This is expected when the offset line is gone and the version line says 3 or is missing
// altogether.
const std::string MONITOR_ANTIGO =
    "O CadrixMonitor desta conta é de uma versão que não diz em que fuso está o servidor da "
    "corretora, e sem isso não dá para saber em que sessão cada operação caiu. A versão mais nova "
    "do CadrixMonitor traz essa informação, e com ela esta divisão aparece.";
// This is expected when a version-4 file, or one whose version line is unreadable, lacks a
// readable offset. That is taken as damage, not as an older monitor.
const std::string FUSO_DANIFICADO =
    "O arquivo da conta que o CadrixMonitor grava está danificado e não diz em que fuso está o "
    "servidor da corretora, e sem isso não dá para saber em que sessão cada operação caiu.";
// This is expected for sources outside the monitor folder, namely a chosen positions CSV and a
// terminal report, which carry no offset at all.
const std::string SEM_FUSO =
    "Esta fonte não diz em que fuso está o servidor da corretora, e sem isso não dá para saber em "
    "que sessão cada operação caiu. Conectando pelo MetaTrader (com o CadrixMonitor), esta divisão "
    "aparece.";
// This is the day lists' note when a server-to-computer distance is known, from the account file
// or the history.
const std::string LISTA_CONVERTIDA =
    "Horários de acordo com a hora do sistema, já convertidos do servidor da corretora.";
// This is the day lists' note when no distance is known, including for every non-folder source.
const std::string LISTA_DO_SERVIDOR =
    "Horários no relógio do servidor da corretora — não foi possível descobrir a diferença entre "
    "ele e o relógio deste computador.";
// The exported report's counterpart of LISTA_CONVERTIDA. The expected paragraph becomes this plus
// ZONA_CONTRADIZ in the other-zone case.
const std::string DOCUMENTO_DO_COMPUTADOR =
    "<b>Horários no relógio do seu computador</b>, convertidos do servidor da corretora.";
const std::string DOCUMENTO_DO_SERVIDOR =
    "<b>Horários e dias no relógio do servidor da corretora</b> — não foi possível descobrir a "
    "diferença entre ele e o relógio deste computador.";

// The file is read in binary mode so its line endings come back byte for byte. This lets the
// replacement targets ending in "\n" match, and lets the rewritten file match the original apart
// from the edits.
std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The paragraph under the market-session bars of the account page.
std::string nota_das_sessoes(const std::string& html) {
  // The search starts at the section heading because other nota-fuso paragraphs, such as the day
  // lists' single-quoted one, appear elsewhere in the page.
  const std::size_t secao = html.find("<h2>Por sessão do mercado</h2>");
  if (secao == std::string::npos) return {};
  const std::string abre = "<p class=\"nota-fuso\">";
  const std::size_t inicio = html.find(abre, secao);
  // A missing heading or paragraph yields an empty string, so the prefix comparison fails with the
  // html shown instead of throwing.
  if (inicio == std::string::npos) return {};
  // The length runs up to the first "</p>" after the opening tag.
  return html.substr(inicio + abre.size(), html.find("</p>", inicio) - inicio - abre.size());
}

TEST(NotasDoRelogio, CadaCombinacaoDeDesviosEFontes) {
  teste::PastaTemporaria app, pasta, arquivos;
  teste::Ambiente amb;
  // APPDATA points at a temporary folder so the program's own stored data starts empty and stays
  // out of the user's.
  amb.definir("APPDATA", app.caminho().string());
  // Each run gets a fresh copy of the fixture, which the cases overwrite.
  fs::copy(fs::path(VURO_DIR_DADOS) / "fuso5h", pasta.caminho(), fs::copy_options::recursive);
  const fs::path conta_csv = pasta / "MQL5/Files/CadrixMonitor/conta.csv";
  // The original text is kept so every case edits it afresh, and replacements from earlier cases
  // never accumulate.
  const std::string original = ler(conta_csv);
  const fs::path escolhido = arquivos / "escolhido.csv";
  // The same trades are also given as a lone chosen file, outside the monitor folder, so they lose
  // everything the account file says.
  fs::copy_file(pasta / "MQL5/Files/CadrixMonitor/posicoes.csv", escolhido);

  // The monitor's list of distances (the same all along), and the computer's zone then: the
  // one the account file notes (UTC−3) or another.
  const std::string LISTA = "servidor_menos_local_historico;2026.01.01 00:00:00=300\n";
  // sessao is compared as a prefix of the session note, lista and documento as whole paragraphs,
  // and cabecalho_do_servidor against the period header's suffix.
  struct Caso {
    std::string nome;
    std::string tipo, valor;
    // Each pair replaces the first occurrence of its text, and an empty replacement deletes the
    // line. Every text to replace must exist in the original, because a failed find gives npos and
    // replace then throws.
    std::vector<std::pair<std::string, std::string>> trocas;  // lines of the account file
    std::string sessao, lista, documento;
    bool cabecalho_do_servidor;
    std::string a_mais = {};        // lines added to the account file
    const char* zona = nullptr;     // the computer's zone; none: the system's
    std::string sobre_a_zona = {};  // what the page and the document say of it
  } casos[] = {
      // Without the list the sessions are placed by the server's offset of today.
      {"os dois",
       "pasta",
       pasta.caminho().string(),
       {},
       DIFERENCA_DE_HOJE,
       LISTA_CONVERTIDA,
       DOCUMENTO_DO_COMPUTADOR,
       false},
      {"os dois e a lista",
       "pasta",
       pasta.caminho().string(),
       {},
       DIFERENCA,
       LISTA_CONVERTIDA,
       DOCUMENTO_DO_COMPUTADOR,
       false,
       LISTA,
       teste::SAO_PAULO},
      {"os dois e a lista, noutro fuso",
       "pasta",
       pasta.caminho().string(),
       {},
       DIFERENCA_DE_HOJE,
       LISTA_CONVERTIDA,
       DOCUMENTO_DO_COMPUTADOR + " " + ZONA_CONTRADIZ,
       false,
       LISTA,
       teste::NOVA_YORK,
       ZONA_CONTRADIZ},
      {"só o do servidor",
       "pasta",
       pasta.caminho().string(),
       {{"servidor_menos_local_min;300\n", ""}},
       HORA_DO_SERVIDOR,
       LISTA_DO_SERVIDOR,
       DOCUMENTO_DO_SERVIDOR,
       true},
      {"só a distância",
       "pasta",
       pasta.caminho().string(),
       {{"fuso_servidor_min;120\n", ""}, {"ea_versao;4\n", "ea_versao;3\n"}},
       MONITOR_ANTIGO,
       LISTA_CONVERTIDA,
       DOCUMENTO_DO_COMPUTADOR,
       false},
      {"nenhum",
       "pasta",
       pasta.caminho().string(),
       {{"servidor_menos_local_min;300\n", ""},
        {"fuso_servidor_min;120\n", ""},
        {"ea_versao;4\n", ""}},
       MONITOR_ANTIGO,
       LISTA_DO_SERVIDOR,
       DOCUMENTO_DO_SERVIDOR,
       true},
      // The version that writes the server's offset always does: without it, or with it
      // unreadable, the file is damaged.
      {"fuso ilegível",
       "pasta",
       pasta.caminho().string(),
       {{"fuso_servidor_min;120\n", "fuso_servidor_min;12O\n"}, {"ea_versao;4\n", ""}},
       FUSO_DANIFICADO,
       LISTA_CONVERTIDA,
       DOCUMENTO_DO_COMPUTADOR,
       false},
      {"nul no fuso",
       "pasta",
       pasta.caminho().string(),
       {{"fuso_servidor_min;120\n", std::string("fuso_servidor_min;1") + '\0' + "20\n"}},
       FUSO_DANIFICADO,
       LISTA_CONVERTIDA,
       DOCUMENTO_DO_COMPUTADOR,
       false},
      {"versão 4 sem o fuso",
       "pasta",
       pasta.caminho().string(),
       {{"fuso_servidor_min;120\n", ""}},
       FUSO_DANIFICADO,
       LISTA_CONVERTIDA,
       DOCUMENTO_DO_COMPUTADOR,
       false},
      // A version that damage took is no older monitor, whatever the file lacks.
      {"nul na versão, sem o fuso",
       "pasta",
       pasta.caminho().string(),
       {{"ea_versao;4\n", std::string("ea_versao;4") + '\0' + "\n"},
        {"fuso_servidor_min;120\n", ""}},
       FUSO_DANIFICADO,
       LISTA_CONVERTIDA,
       DOCUMENTO_DO_COMPUTADOR,
       false},
      {"arquivo escolhido",
       "arquivo",
       escolhido.string(),
       {},
       SEM_FUSO,
       LISTA_DO_SERVIDOR,
       DOCUMENTO_DO_SERVIDOR,
       false},
      {"relatório do terminal",
       "arquivo",
       (fs::path(VURO_DIR_DADOS) / "relatorio/relatorio_en.html").string(),
       {},
       SEM_FUSO,
       LISTA_DO_SERVIDOR,
       DOCUMENTO_DO_SERVIDOR,
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Cases that need a zone are skipped when the test cannot set the zone through the
    // environment.
    if (c.zona && !teste::FusoDoTeste::escolhido_pelo_ambiente()) continue;
    std::unique_ptr<teste::FusoDoTeste> fuso;
    // The zone is set before loading so it governs both reading and analysis. The unique_ptr then
    // restores the zone at the end of the iteration.
    if (c.zona) fuso = std::make_unique<teste::FusoDoTeste>(c.zona);
    std::string texto = original;
    for (const auto& [de, para] : c.trocas) texto.replace(texto.find(de), de.size(), para);
    // Truncates and writes the edited text plus any added lines. The temporary stream closes at
    // the end of the statement, so the file is complete before carregar_conta reads it.
    std::ofstream(conta_csv, std::ios::binary | std::ios::trunc) << texto << c.a_mais;
    auto carregada = carregar_conta(c.tipo, c.valor);
    ASSERT_TRUE(std::holds_alternative<ContaCarregada>(carregada));
    const ResultadoAnalise r =
        montar_analise(std::get<ContaCarregada>(carregada), "conta", 0, "", "", true, RELOGIO);
    // Later checks read r.html and r.relatorio, so a failed analysis stops the case and shows its
    // error.
    ASSERT_TRUE(r.ok) << r.erro;

    const std::string sessao = nota_das_sessoes(r.html);
    // Only the prefix is compared, since the note may continue past the expected text.
    EXPECT_EQ(sessao.substr(0, c.sessao.size()), c.sessao) << sessao;
    // No case may claim the server keeps the computer's own time.
    EXPECT_EQ(sessao.find("mesma hora que o seu computador"), std::string::npos) << sessao;
    EXPECT_NE(r.html.find("<p class='nota-fuso'>" + c.lista + "</p>"), std::string::npos);
    EXPECT_NE(r.relatorio.find("<p>" + c.documento + "</p>"), std::string::npos);
    // The header must name the server's clock exactly in the cases flagged true. Those are the
    // folder cases with no distance at all, not the file sources.
    EXPECT_EQ(r.periodo.ends_with(" (hora do servidor da corretora)"), c.cabecalho_do_servidor)
        << r.periodo;
    for (const std::string* texto : {&r.html, &r.relatorio}) {
      // Neither the page nor the report may speak of discovering the computer's zone.
      EXPECT_EQ(texto->find("descobrir o fuso deste computador"), std::string::npos);
      EXPECT_EQ(texto->find("⚠ O fuso horário deste computador") != std::string::npos,
                !c.sobre_a_zona.empty());
    }
  }
}

}  // namespace
}  // namespace vuro
