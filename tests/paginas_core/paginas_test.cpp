// The example accounts' pages against their golden copies (byte for byte), and the hooks the
// window's script relies on. Regenerate the copies on purpose with VURO_ATUALIZAR_PAGINAS=1;
// the change then shows in the diff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "contas_exemplo.hpp"
#include "estrutura_html.hpp"

namespace vuro::teste {
namespace {

namespace fs = std::filesystem;

// The golden copies live in a "paginas" folder under the VURO_DIR_DADOS directory.
const fs::path PASTA = fs::path(VURO_DIR_DADOS) / "paginas";

const std::vector<ArquivoPagina>& paginas() {
  // The pages are built once, on first use, and shared by every test in the process.
  static const std::vector<ArquivoPagina> todas = paginas_de_exemplo();
  return todas;
}

const ArquivoPagina& pagina(const std::string& nome) {
  for (const ArquivoPagina& p : paginas())
    if (p.nome == nome) return p;
  // A missing name throws, and gtest reports the exception as a failure of the running test.
  throw std::runtime_error("sem a página " + nome);
}

std::string ler(const fs::path& caminho) {
  // A file that cannot be opened reads as an empty string, so a missing copy shows up as a
  // difference.
  std::ifstream entrada(caminho, std::ios::binary);
  std::ostringstream s;
  s << entrada.rdbuf();
  return s.str();
}

// What the window keeps of a document: from the header to just before the closing wrapper.
std::string corpo(const ArquivoPagina& p) {
  // Fragments are kept whole. For documents, the kept part starts at the newline after the
  // wrapper's opening tag and ends before the last closing wrapper. Both markers must be present.
  if (!p.documento) return p.html;
  const auto a = p.html.find("<body><div class=\"wrap\">");
  const auto b = p.html.rfind("</div></body>");
  const auto inicio = a + std::string_view("<body><div class=\"wrap\">").size();
  return p.html.substr(inicio, b - inicio);
}

// The start tags of a fragment, with their attributes.
struct Elemento {
  std::string nome;
  std::map<std::string, std::string> atributos;
  // The class value is split on whitespace and only whole tokens match, so "dia" does not match
  // "visao-dia".
  bool tem_classe(std::string_view c) const {
    auto it = atributos.find("class");
    if (it == atributos.end()) return false;
    std::istringstream s(it->second);
    std::string t;
    while (s >> t)
      if (t == c) return true;
    return false;
  }
  std::string atributo(const std::string& a) const {
    auto it = atributos.find(a);
    // A missing attribute and an empty one both give "", so com_id cannot tell them apart.
    return it == atributos.end() ? std::string() : it->second;
  }
};

std::vector<Elemento> elementos(std::string_view s) {
  std::vector<Elemento> lista;
  // Only a '<' followed by a letter starts an element, so closing tags, comments and the doctype
  // are skipped. A tag name takes letters, digits and hyphens.
  for (std::size_t i = s.find('<'); i != std::string_view::npos; i = s.find('<', i + 1)) {
    std::size_t j = i + 1;
    if (j >= s.size() || !std::isalpha(static_cast<unsigned char>(s[j]))) continue;
    Elemento e;
    while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '-'))
      e.nome += s[j++];
    while (j < s.size() && s[j] != '>') {
      // Whitespace and '/' between attributes are skipped, so self-closing tags parse too.
      if (std::isspace(static_cast<unsigned char>(s[j])) || s[j] == '/') {
        ++j;
        continue;
      }
      std::string nome;
      while (j < s.size() && s[j] != '=' && s[j] != '>' &&
             !std::isspace(static_cast<unsigned char>(s[j])))
        nome += s[j++];
      std::string valor;
      if (j < s.size() && s[j] == '=') {
        // The character after '=' is taken as the quote and the value runs to its next occurrence,
        // so a '>' inside a quoted value does not end the tag.
        const char aspa = s[++j];
        const std::size_t fim = s.find(aspa, j + 1);
        valor = std::string(s.substr(j + 1, fim - j - 1));
        j = fim + 1;
      }
      // An attribute without a value is stored as empty. If a name repeats, the later value
      // overwrites the earlier one.
      e.atributos[nome] = valor;
    }
    lista.push_back(std::move(e));
  }
  return lista;
}

std::size_t com_classe(const std::vector<Elemento>& es, std::string_view c) {
  return std::count_if(es.begin(), es.end(), [&](const Elemento& e) { return e.tem_classe(c); });
}

std::size_t com_id(const std::vector<Elemento>& es, std::string_view id) {
  return std::count_if(es.begin(), es.end(),
                       [&](const Elemento& e) { return e.atributo("id") == id; });
}

std::vector<std::string> valores_das_opcoes(std::string_view html, std::string_view inicio) {
  // The options are read from the first occurrence of inicio to the next </select>, in document
  // order, and inicio must occur in html.
  const auto a = html.find(inicio);
  const auto b = html.find("</select>", a);
  std::vector<std::string> valores;
  for (const Elemento& e : elementos(html.substr(a, b - a)))
    if (e.nome == "option") valores.push_back(e.atributo("value"));
  return valores;
}

TEST(PaginasDeExemplo, IguaisAsCopiasGuardadas) {
  // With VURO_ATUALIZAR_PAGINAS=1 the folder is emptied and refilled only with the pages that have
  // golden copies, and the test is skipped instead of compared.
  if (const char* v = std::getenv("VURO_ATUALIZAR_PAGINAS"); v && std::string_view(v) == "1") {
    fs::create_directories(PASTA);
    for (const auto& entrada : fs::directory_iterator(PASTA)) fs::remove(entrada.path());
    for (const ArquivoPagina& p : paginas())
      if (p.guardado) std::ofstream(PASTA / p.nome, std::ios::binary) << p.html;
    GTEST_SKIP() << "cópias reescritas em " << PASTA;
  }
  std::set<std::string> guardadas;
  for (const auto& entrada : fs::directory_iterator(PASTA))
    guardadas.insert(entrada.path().filename().string());
  std::set<std::string> feitas;
  for (const ArquivoPagina& p : paginas()) {
    if (!p.guardado) continue;
    feitas.insert(p.nome);
    const std::string copia = ler(PASTA / p.nome);
    if (copia == p.html) continue;
    std::size_t i = 0;
    while (i < copia.size() && i < p.html.size() && copia[i] == p.html[i]) ++i;
    ADD_FAILURE() << p.nome << " difere no byte " << i << ": guardado «" << copia.substr(i, 80)
                  << "», feito «" << p.html.substr(i, 80) << "»";
  }
  // The file names in the folder must match the guarded pages, so a stale copy or a missing one
  // both fail.
  EXPECT_EQ(guardadas, feitas);
}

TEST(PaginasDeExemplo, EstruturaEIdsUnicos) {
  for (const ArquivoPagina& p : paginas()) {
    EXPECT_EQ(problemas_de_estrutura(corpo(p)), "") << p.nome;
    if (p.documento) {
      // Documents must end with exactly this closing and must carry no <style> in the body, since
      // the styles live in the head.
      EXPECT_TRUE(p.html.ends_with("</div></body>\n</html>\n")) << p.nome;
      EXPECT_EQ(ocorrencias(corpo(p), "<style"), 0u) << p.nome;
    }
  }
}

// The window's policy drops inline style and handler attributes: looks go through classes.
TEST(PaginasDeExemplo, SemEstiloNemAcaoEmAtributo) {
  for (const ArquivoPagina& p : paginas()) {
    for (const Elemento& e : elementos(corpo(p))) {
      for (const auto& [nome, valor] : e.atributos) {
        EXPECT_NE(nome, "style") << p.nome << ": <" << e.nome << " style='" << valor << "'>";
        EXPECT_FALSE(nome.starts_with("on")) << p.nome << ": <" << e.nome << " " << nome << ">";
      }
    }
  }
}

// Hooks of the account page, each with the count the window's script expects.
TEST(PaginasDeExemplo, GanchosDaPaginaDaConta) {
  // Each of these ids and classes must appear exactly once on every account page, the empty one
  // included.
  for (const std::string conta : {"vazia", "nove", "robos", "longa", "relatorio"}) {
    const ArquivoPagina& p = pagina(conta + "-conta.html");
    const std::string html = corpo(p);
    EXPECT_TRUE(html.starts_with("\n<div class=\"topo\">")) << conta;
    const auto es = elementos(html);
    for (std::string_view id :
         {"bt-robo", "so-periodo", "mes-ant", "mes-prox", "acoes-diario", "abas-visao", "visoes",
          "ver-dicas", "abre-periodo", "caixa-periodo", "fundo-periodo", "periodo-pronto",
          "periodo-de", "periodo-ate", "erro-periodo", "ok-periodo", "cancela-periodo"})
      EXPECT_EQ(com_id(es, id), 1u) << conta << " #" << id;
    for (std::string_view classe :
         {"sel-periodo-painel", "h2-nav", "chave-gaveta", "puxador", "seta", "veu", "fecha-lado",
          "fecha-gaveta", "gaveta", "obs-corpo", "obs-escopo", "meses", "abas-visao", "visoes",
          "visao-geral", "aba-visao"})
      EXPECT_EQ(com_classe(es, classe), 1u) << conta << " ." << classe;
    EXPECT_NE(html.find("<button type=\"button\" class=\"aba-visao on\" data-visao=\"geral\">"),
              std::string::npos);
    EXPECT_NE(html.find("<label class=\"puxador\" for=\"ver-dicas\"><span class=\"seta\"></span>"),
              std::string::npos);
    // Both option lists are compared in order, so adding, removing or reordering an option fails
    // here.
    EXPECT_EQ(valores_das_opcoes(html, "id='periodo-pronto'"),
              (std::vector<std::string>{"1", "7", "30", "90", "180", "365", "0", "-1"}));
    EXPECT_EQ(
        valores_das_opcoes(html, "class='sel-periodo-painel'"),
        (std::vector<std::string>{"7", "14", "30", "60", "90", "180", "365", "545", "730", "0"}));
    // At most eight cards in the drawer.
    const auto gaveta =
        html.substr(html.find("<aside"), html.find("</aside>") - html.find("<aside"));
    EXPECT_LE(ocorrencias(gaveta, "<article class='dica"), 8u) << conta;
  }
}

// Every day button of a calendar has its day view, and every day view its button.
TEST(PaginasDeExemplo, CadaDiaDoCalendarioTemSuaVisao) {
  // The empty account is left out, since its pages would have no day buttons.
  for (const std::string nome : {"nove-conta.html", "robos-conta.html", "longa-conta.html",
                                 "relatorio-conta.html", "robos-robo.html"}) {
    const auto es = elementos(corpo(pagina(nome)));
    std::set<std::string> botoes, visoes;
    std::vector<std::string> meses;
    for (const Elemento& e : es) {
      if (e.nome == "button" && e.tem_classe("dia")) botoes.insert(e.atributo("data-dia"));
      if (e.tem_classe("visao-dia")) EXPECT_TRUE(visoes.insert(e.atributo("data-dia")).second);
      if (e.nome == "div" && e.tem_classe("mes")) meses.push_back(e.atributo("data-mes"));
      // The days shown from a neighbouring month carry no data-dia, so they cannot open a day
      // view.
      if (e.tem_classe("dia") && e.tem_classe("fora")) EXPECT_EQ(e.atributos.count("data-dia"), 0u);
    }
    EXPECT_FALSE(botoes.empty()) << nome;
    EXPECT_EQ(botoes, visoes) << nome;
    // The data-mes values are compared as strings, so the order holds only while they keep a
    // fixed-width year-month form like "2025-03".
    EXPECT_TRUE(std::is_sorted(meses.begin(), meses.end())) << nome;
  }
  // The current month closes the calendar.
  const auto es = elementos(corpo(pagina("longa-conta.html")));
  std::string ultimo;
  for (const Elemento& e : es)
    if (e.nome == "div" && e.tem_classe("mes")) ultimo = e.atributo("data-mes");
  // The longa account's hoje is 2025-03-10, so its last month must be 2025-03.
  EXPECT_EQ(ultimo, "2025-03");
}

TEST(PaginasDeExemplo, GanchosDaPaginaDosRobos) {
  // The robot page is a fragment, so it is parsed whole rather than through corpo().
  const auto es = elementos(pagina("robos-robo.html").html);
  EXPECT_EQ(com_id(es, "bt-robo"), 1u);
  EXPECT_EQ(com_id(es, "bt-voltar-conta"), 0u);
  EXPECT_EQ(com_id(es, "acoes-diario"), 0u);
  EXPECT_EQ(com_classe(es, "obs-corpo"), 0u);
  for (std::string_view classe : {"chave-gaveta", "puxador", "gaveta", "meses", "abas-visao",
                                  "visoes", "visao-geral", "h2-nav", "sel-periodo-painel"})
    EXPECT_EQ(com_classe(es, classe), 1u) << classe;
  // One card per robot in the general view, one per robot and day in the day views; each
  // checkbox right before its header label, which points at it.
  std::size_t gerais = 0, do_dia = 0;
  for (std::size_t i = 0; i < es.size(); ++i) {
    if (!es[i].tem_classe("chave-robo")) continue;
    const std::string id = es[i].atributo("id");
    // An id longer than 16 characters with hyphens at positions 9, 12 and 15 counts as a day card.
    // Anything shorter, such as "robo--7", counts as a general card.
    const bool de_um_dia = id.size() > 16 && id[9] == '-' && id[12] == '-' && id[15] == '-';
    ++(de_um_dia ? do_dia : gerais);
    ASSERT_LT(i + 1, es.size());
    EXPECT_TRUE(es[i + 1].tem_classe("robo-cab"));
    EXPECT_EQ(es[i + 1].atributo("for"), id);
  }
  // The robos account has two robots, 1001 and -7, so there are two general cards. Its robot days
  // in the cut must give more than 20 day cards.
  EXPECT_EQ(gerais, 2u);
  EXPECT_GT(do_dia, 20u);
  // The negative magic number has to appear once as the id "robo--7".
  EXPECT_EQ(com_id(es, "robo--7"), 1u);

  // The nove account has no robot operations, so its robot page shows the back button and no view
  // tabs.
  const auto sem = elementos(pagina("nove-robo.html").html);
  EXPECT_EQ(com_id(sem, "bt-robo"), 1u);
  EXPECT_EQ(com_id(sem, "bt-voltar-conta"), 1u);
  EXPECT_EQ(com_classe(sem, "abas-visao"), 0u);
}

}  // namespace
}  // namespace vuro::teste
