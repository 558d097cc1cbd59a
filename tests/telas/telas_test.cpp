// Every figure shown on more than one screen reads the same on each, for the same trades and the
// same period: the account page (its cards, bars and calendar), a day's view, the robot page, the
// asset view, the period comparison, the report document of a period, a day and a symbol, the
// day CSV and the comparisons workbook. The accounts (tests/dados/telas, written by its gerar.py)
// move money in and out, carry robots, trades that net 0,00, trades after today and a change of
// summer time. Where the right figure is beyond doubt (the return and the drawdown's share with
// money moved, what a period that runs past today holds), it joins in as one more screen.
//
// Each screen is read as the page receives it, through the command table. Today is 16/12/2026
// for the whole process, fixed from outside as CTest runs it:
//   TZ=UTC sh tests/comum/relogio_fixo.sh '2026-12-16 12:00:00' build/release/tests/telas/telas_testes
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chamada_teste.hpp"
#include "fuso_do_teste.hpp"
#include "pasta_temporaria.hpp"

namespace vuro {
namespace {

namespace fs = std::filesystem;
using std::string;
using std::string_view;
constexpr auto NADA = string_view::npos;

constexpr string_view MENOS = "\u2212";
// Tomorrow still counts in a chosen period (a server's clock ahead already writes it); a later
// day counts only in the whole history.
constexpr string_view AMANHA = "2026-12-17";
// The windows of the last 7 and 30 days: each reaches back that many whole days before today.
constexpr std::pair<int, string_view> JANELAS[] = {{7, "2026-12-09"}, {30, "2026-11-16"}};
// 1 where the return's card counts what came in during the period ("e o que entrou nele"), else 0.
const string ENTROU = "retorno: conta o que entrou";

// ---- figures as the screens write them

// A figure read back as the values it stands for: those within `meia` of `valor` (half of the
// last digit written; 0 for counts and for the numbers of the answers and the workbook). A
// figure the screen says is not known, or leaves out where it would stand, is not `conhecida`.
struct Figura {
  string texto;
  double valor = 0;
  double meia = 0;
  bool conhecida = true;
};

string escrever(double x) {
  char b[64];
  const auto r = std::to_chars(b, b + sizeof b, x);
  return string(b, r.ptr);
}

Figura exata(double x) {
  return {escrever(x), x, 0, true};
}

Figura desconhecida(string porque) {
  return {std::move(porque), 0, 0, false};
}

bool digito(char c) {
  return c >= '0' && c <= '9';
}

// The first number in a text as the pages write it: "USD −1.234,56", "−2,4%", "+16%", "7",
// "cerca de 5%", "menos de 0,1%" (between 0 and 0,1, "perda de menos de 0,1%" below 0),
// "quase 100%".
std::optional<Figura> ler_figura(string_view texto) {
  const std::size_t i = texto.find_first_of("0123456789");
  if (i == NADA) return std::nullopt;
  const string_view antes = texto.substr(0, i);
  string digitos;
  int casas = -1;
  std::size_t j = i;
  for (; j < texto.size(); ++j) {
    const char c = texto[j];
    const bool segue_digito = j + 1 < texto.size() && digito(texto[j + 1]);
    if (digito(c)) {
      digitos += c;
      if (casas >= 0) ++casas;
    } else if (c == '.' && segue_digito && casas < 0) {
      continue;  // thousands
    } else if (c == ',' && segue_digito && casas < 0) {
      digitos += '.';
      casas = 0;
    } else {
      break;
    }
  }
  double v = 0;
  std::from_chars(digitos.data(), digitos.data() + digitos.size(), v);
  const bool pct = j < texto.size() && texto[j] == '%';
  if (antes.find("menos de") != NADA) {
    const double sinal = antes.find("perda de") != NADA ? -1 : 1;
    return Figura{string(texto), sinal * v / 2, v / 2, true};
  }
  if (antes.find("quase") != NADA) return Figura{string(texto), v, 5e-7, true};
  if (antes.ends_with(MENOS) || antes.ends_with("-")) v = -v;
  const double meia = casas > 0 ? 0.5 * std::pow(10.0, -casas) : pct ? 0.5 : 0;
  return Figura{string(texto), v, meia, true};
}

// Two figures agree when some value reads as both: written alike to the same precision, or the
// finer one within what the coarser may stand for (a card rounds a share a table writes with
// two decimals; a workbook cell is the number a page rounds to cents).
bool concordam(const Figura& a, const Figura& b) {
  if (a.conhecida != b.conhecida) return false;
  if (!a.conhecida) return true;
  if (a.meia == b.meia)
    return std::fabs(a.valor - b.valor) <= 1e-9 * std::max(1.0, std::fabs(a.valor));
  return std::fabs(a.valor - b.valor) <= a.meia + b.meia + 1e-9;
}

// What one screen shows of one cut, by figure: "operações", "resultado", "ativo EURUSD:
// resultado", "robô 1001: taxa de acerto"...
struct Tela {
  string nome;
  std::map<string, Figura> figuras;

  // A figure written without a number ("não se sabe", "—") is one the screen does not know.
  void guardar(const string& figura, string_view texto) {
    if (auto f = ler_figura(texto)) {
      figuras[figura] = std::move(*f);
    } else {
      figuras[figura] = desconhecida(string(texto));
    }
  }
  const Figura* achar(const string& figura) const {
    const auto it = figuras.find(figura);
    return it == figuras.end() ? nullptr : &it->second;
  }
};

// Every figure two screens or more show must agree on all of them; one message per figure names
// each screen with what it wrote. `exigidas` must be shown by two screens at least, so a screen
// that stopped being read cannot pass unseen.
void conferir(const string& onde, const std::vector<const Tela*>& telas,
              const std::vector<string>& exigidas = {}) {
  std::set<string> nomes;
  for (const Tela* t : telas)
    for (const auto& [figura, valor] : t->figuras) nomes.insert(figura);
  for (const string& figura : exigidas) {
    int vezes = 0;
    for (const Tela* t : telas) vezes += t->achar(figura) != nullptr;
    EXPECT_GE(vezes, 2) << onde << ": " << figura << " devia aparecer em duas telas ao menos";
  }
  for (const string& figura : nomes) {
    std::vector<std::pair<const Tela*, const Figura*>> mostram;
    for (const Tela* t : telas)
      if (const Figura* f = t->achar(figura)) mostram.emplace_back(t, f);
    bool iguais = true;
    for (std::size_t i = 0; i < mostram.size(); ++i)
      for (std::size_t j = i + 1; j < mostram.size(); ++j)
        iguais = iguais && concordam(*mostram[i].second, *mostram[j].second);
    if (iguais) continue;
    string texto;
    for (const auto& [t, f] : mostram)
      texto += "\n    " + t->nome + ": " + (f->conhecida ? "" : "não se sabe — ") + f->texto;
    ADD_FAILURE() << onde << " · " << figura << texto;
  }
}

// ---- reading HTML by the classes and labels the pages use

string sem_tags(string_view html) {
  string r;
  bool dentro = false;
  for (char c : html) {
    if (c == '<') {
      dentro = true;
    } else if (c == '>') {
      dentro = false;
    } else if (!dentro) {
      r += c;
    }
  }
  for (const auto& [de, para] : {std::pair<string_view, string_view>{"&amp;", "&"},
                                 {"&lt;", "<"},
                                 {"&gt;", ">"},
                                 {"&quot;", "\""},
                                 {"&#39;", "'"}})
    for (std::size_t p = r.find(de); p != NADA; p = r.find(de, p + para.size()))
      r.replace(p, de.size(), para);
  return r;
}

// The text between `abre` (after `desde`) and the next `fecha`; `desde` moves past it.
std::optional<string_view> entre(string_view s, string_view abre, string_view fecha,
                                 std::size_t& desde) {
  const std::size_t i = s.find(abre, desde);
  if (i == NADA) return std::nullopt;
  const std::size_t j = s.find(fecha, i + abre.size());
  if (j == NADA) return std::nullopt;
  desde = j + fecha.size();
  return s.substr(i + abre.size(), j - i - abre.size());
}

std::optional<string_view> entre(string_view s, string_view abre, string_view fecha) {
  std::size_t desde = 0;
  return entre(s, abre, fecha, desde);
}

// From `abre` up to `fecha` (the end of the text when either is missing or empty).
string_view trecho(string_view s, string_view abre, string_view fecha = {}) {
  const std::size_t i = abre.empty() ? 0 : s.find(abre);
  if (i == NADA) return {};
  const std::size_t j = fecha.empty() ? NADA : s.find(fecha, i + abre.size());
  return s.substr(i, j == NADA ? NADA : j - i);
}

// A figure card: "<span>rótulo…</span><b…>valor</b>…<small>nota</small></div>".
struct Cartao {
  string valor, nota;
};

std::optional<Cartao> cartao(string_view html, string_view rotulo) {
  const std::size_t i = html.find("<span>" + string(rotulo));
  if (i == NADA) return std::nullopt;
  std::size_t p = html.find("</span>", i);
  const auto valor = entre(html, "<b", "</b>", p);
  if (!valor) return std::nullopt;
  Cartao c{sem_tags(valor->substr(valor->find('>') + 1)), ""};
  const std::size_t fim = html.find("</div>", p);
  std::size_t q = p;
  if (const auto nota = entre(html, "<small>", "</small>", q); nota && q <= fim)
    c.nota = sem_tags(*nota);
  return c;
}

// "36 certas · 10 erradas", "1 certa · 1 errada".
void certas_e_erradas(Tela& t, const string& prefixo, string_view nota) {
  const std::size_t ponto = nota.find("·");
  if (ponto == NADA) return ADD_FAILURE() << t.nome << ": sem certas e erradas em «" << nota << "»";
  t.guardar(prefixo + "certas", nota.substr(0, ponto));
  t.guardar(prefixo + "erradas", nota.substr(ponto));
}

// "20 / 10": the longest runs of wins and of losses.
void sequencias(Tela& t, const string& prefixo, string_view valor) {
  const std::size_t barra = valor.find('/');
  if (barra == NADA) return;
  t.guardar(prefixo + "maior sequência de acertos", valor.substr(0, barra));
  t.guardar(prefixo + "maior sequência de erros", valor.substr(barra));
}

// A loss's average as a positive amount: "quando perde, deixa USD 200,00" beside "USD −200,00".
void sem_sinal(Tela& t, const string& figura) {
  const auto it = t.figuras.find(figura);
  if (it != t.figuras.end()) it->second.valor = std::fabs(it->second.valor);
}

// What a screen's card holds: its value as one figure ("sequências": the two runs), and what its
// note adds.
enum class Nota { nada, operacoes, certas_e_erradas, perda_media };
struct Leitura {
  string_view rotulo, figura;
  Nota nota = Nota::nada;
};

// The cards of `leituras` found in `html`, each figure named after `prefixo`; false when the
// first one is missing.
bool ler_cartoes(Tela& t, string_view html, std::initializer_list<Leitura> leituras,
                 const string& prefixo) {
  for (const Leitura& l : leituras) {
    const auto c = cartao(html, l.rotulo);
    if (!c) continue;
    if (l.figura == "sequências")
      sequencias(t, prefixo, c->valor);
    else
      t.guardar(prefixo + string(l.figura), c->valor);
    if (l.nota == Nota::operacoes) t.guardar(prefixo + "operações", c->nota);
    if (l.nota == Nota::certas_e_erradas) certas_e_erradas(t, prefixo, c->nota);
    if (l.nota == Nota::perda_media) t.guardar(prefixo + "perda média", c->nota);
  }
  sem_sinal(t, prefixo + "perda média");
  return cartao(html, leituras.begin()->rotulo).has_value();
}

// The bars under a heading, up to the next heading: each label's count and result. A session is
// named without its hours: a day's view writes those its own day's clock showed, the pages and
// documents those of today's clock, and across a change of summer time they differ.
void barras(Tela& t, string_view html, string_view titulo, const string& prefixo) {
  const std::size_t i = html.find(titulo);
  if (i == NADA) return;
  const std::size_t fim =
      std::min(html.find("<h2", i + titulo.size()), html.find("<h4", i + titulo.size()));
  const string_view secao = html.substr(i, fim == NADA ? NADA : fim - i);
  std::size_t p = 0;
  while (const auto rotulo = entre(secao, "<span class='p-rot'>", "</span>", p)) {
    string nome = sem_tags(*rotulo);
    if (nome == "você (manual)") nome = "você";
    if (prefixo.ends_with("sessão ")) nome = nome.substr(0, nome.find(" · "));
    const auto valor = entre(secao, "<span class='p-val", "</span>", p);
    const auto qtd = entre(secao, "<span class='p-qtd'>", "</span>", p);
    if (!valor || !qtd) return ADD_FAILURE() << t.nome << ": barra sem valor em " << titulo;
    t.guardar(prefixo + nome + ": operações", *qtd);
    t.guardar(prefixo + nome + ": resultado", valor->substr(valor->find('>') + 1));
  }
}

// "Todas as 5 operações do dia foram no <b>EURUSD</b>." (or "A única operação do dia foi no")
// stands for the one bar of the symbol: its count, and the day's result.
void ativo_unico(Tela& t, string_view html, const string& prefixo) {
  const std::size_t nota = html.find(" do dia fo");
  if (nota == NADA) return;
  const std::size_t inicio = html.rfind("<p class='nota-fuso'>", nota);
  std::size_t p = nota;
  const auto ativo = entre(html, "<b>", "</b>", p);
  if (inicio == NADA || !ativo) return;
  const string a = prefixo + "ativo " + sem_tags(*ativo) + ": ";
  const string_view frase = html.substr(inicio, nota - inicio);
  if (frase.find("A única operação") != NADA)
    t.figuras[a + "operações"] = exata(1);
  else
    t.guardar(a + "operações", frase);
  if (const Figura* r = t.achar(prefixo + "resultado")) t.figuras[a + "resultado"] = *r;
}

// ---- the screens

// Account page ("conta"): the general view's cards and bars. The drawdown's share of the balance
// is written in the explanation under the curve.
Tela pagina_da_conta(string nome, string_view html) {
  Tela t{std::move(nome), {}};
  const string_view geral = trecho(html, "class=\"visao-geral\"");
  if (geral.empty()) {
    ADD_FAILURE() << t.nome << ": sem a visão geral";
    return t;
  }
  ler_cartoes(t, geral,
              {{"Lucro/prejuízo no período", "resultado", Nota::operacoes},
               {"Taxa de acerto", "taxa de acerto", Nota::certas_e_erradas},
               {"Quando ganha, leva", "ganho médio", Nota::perda_media},
               {"Saldo médio por operação", "saldo médio"},
               {"Maior queda desde o topo", "maior queda"},
               {"Sequências", "sequências"}},
              "");
  if (const auto c = cartao(geral, "Retorno no período")) {
    t.guardar("retorno", c->valor);
    // Whether the card counts money that came in during the period as base.
    const bool entrou = c->nota.find("e o que entrou nele") != NADA;
    t.figuras[ENTROU] = {c->nota, entrou ? 1.0 : 0.0, 0, true};
  } else if (t.achar("operações") && t.achar("operações")->valor > 0) {
    t.figuras["retorno"] = desconhecida("sem o cartão do retorno");
  }
  if (const auto c = cartao(geral, "Risco por operação")) {
    t.guardar("risco por operação", c->valor);
    const std::size_t saldo = c->nota.find(" do saldo");
    if (saldo != NADA)
      t.guardar("risco em % do saldo", string_view(c->nota).substr(0, saldo));
    else
      t.figuras["risco em % do saldo"] = desconhecida(c->nota);
    t.guardar("variação do risco", string_view(c->nota).substr(c->nota.find("varia ")));
  }
  if (const auto q = entre(geral, "Foram ", " do saldo que a conta tinha no ponto mais alto"))
    t.guardar("queda em % do saldo", *q);
  barras(t, geral, "<h2>Por sessão do mercado</h2>", "sessão ");
  barras(t, geral, "<h2>Por dia da semana</h2>", "dia da semana ");
  barras(t, geral, "<h2>Por ativo</h2>", "ativo ");
  barras(t, geral, "<h2>Você ou robô</h2>", "");
  // The robots together, as the robot page sums them: counts add up exactly, results to within
  // the cents each bar rounds.
  double n = 0, resultado = 0, meia = 0;
  bool algum = false;
  for (const auto& [figura, f] : t.figuras) {
    if (!figura.starts_with("robô ")) continue;
    algum = true;
    if (figura.ends_with(": operações")) n += f.valor;
    if (figura.ends_with(": resultado")) {
      resultado += f.valor;
      meia += f.meia;
    }
  }
  if (algum) {
    t.figuras["robôs: operações"] = exata(n);
    t.figuras["robôs: resultado"] = {"soma das barras " + escrever(resultado), resultado, meia};
  }
  return t;
}

// The drawdown's share in the observations, of the operations they look at (`prefixo` names
// them where they are not the page's).
Tela observacoes(string nome, string_view html, const string& prefixo = "") {
  Tela t{std::move(nome), {}};
  if (const auto q = entre(html, "A queda foi de ", " do melhor saldo"))
    t.guardar(prefixo + "queda em % do saldo", *q);
  return t;
}

// Whose operations an observation looks at: "" for the period's, "você: " for the trader's own
// beside robots.
string de_quem(const Json& analise) {
  return analise.value("n_robo", 0) == 0 ? "" : "você: ";
}

// The calendar's days with operations (the whole history): count, wins and result. `prefixo`
// names whose days they are.
std::map<string, Tela> calendario(const string& nome, string_view html, const string& prefixo) {
  std::map<string, Tela> dias;
  std::size_t p = 0;
  while (const auto dia = entre(html, "<button type='button' class='dia ", "</button>", p)) {
    const auto d = entre(*dia, "data-dia='", "'");
    const auto n = entre(*dia, "data-n='", "'");
    const auto certas = entre(*dia, "data-certas='", "'");
    const auto total = entre(*dia, "data-total='", "'");
    if (!d || !n || !certas || !total) {
      ADD_FAILURE() << nome << ": dia do calendário incompleto: " << *dia;
      continue;
    }
    Tela& t = dias[string(*d)];
    t.nome = nome;
    t.guardar(prefixo + "operações", *n);
    t.guardar(prefixo + "certas", *certas);
    t.guardar(prefixo + "resultado", *total);
  }
  return dias;
}

// A day's view: its cards and bars (`prefixo` "robôs: " on the robot page, whose day is the
// robots' only) and, on the robot page, each robot's card of the day.
Tela visao_do_dia(string nome, string_view visao, const string& prefixo) {
  Tela t{std::move(nome), {}};
  const string_view topo = trecho(visao, "", "<div class='lista-ops'>");
  if (!ler_cartoes(t, topo,
                   {{"Operações", "operações", Nota::certas_e_erradas},
                    {"Lucro/prejuízo do dia", "resultado"},
                    {"Acerto no dia", "taxa de acerto"},
                    {"Saldo médio por operação", "saldo médio"}},
                   prefixo))
    ADD_FAILURE() << t.nome << ": sem os cartões do dia";
  barras(t, topo, "<h4>Por sessão do mercado</h4>", prefixo + "sessão ");
  barras(t, topo, "<h4>Por ativo</h4>", prefixo + "ativo ");
  ativo_unico(t, topo, prefixo);
  // "grade <small>magic 1001</small>" … "2 operações · 0% de acerto · média USD 0,00" and the
  // day's result.
  std::size_t p = visao.find("<h4 class='h4-robos-dia'>");
  while (p != NADA) {
    const auto magic = entre(visao, "<small>magic ", "</small>", p);
    const auto resumo = entre(visao, "<span class='robo-resumo'>", "</span>", p);
    const auto resultado = entre(visao, "<span class='", "</span>", p);
    if (!magic || !resumo || !resultado) break;
    const string robo = "robô " + string(*magic) + ": ";
    const string r = sem_tags(*resumo);
    t.guardar(robo + "operações", r);
    t.guardar(robo + "taxa de acerto", string_view(r).substr(r.find("·")));
    t.guardar(robo + "saldo médio", string_view(r).substr(r.find("média")));
    t.guardar(robo + "resultado", resultado->substr(resultado->find('>') + 1));
    p = visao.find("<div class='robo'>", p);
  }
  return t;
}

// The operations list of a view: its column titles and each row's cells as shown.
struct Lista {
  std::vector<string> cabecalho;
  std::vector<std::vector<string>> linhas;
};

Lista lista_de_operacoes(string_view visao) {
  Lista l;
  const string_view tabela = trecho(visao, "<table class='tab-ops'>", "</table>");
  const string_view cabeca = trecho(tabela, "<thead>", "</thead>");
  std::size_t p = 0;
  while (const auto th = entre(cabeca, "<th", "</th>", p)) {
    const string_view dentro = th->substr(th->find('>') + 1);
    l.cabecalho.push_back(sem_tags(dentro.substr(0, dentro.find("<span"))));
  }
  const string_view corpo = trecho(tabela, "<tbody>", "</tbody>");
  p = 0;
  while (const auto tr = entre(corpo, "<tr", "</tr>", p)) {
    std::vector<string> celulas;
    std::size_t q = 0;
    while (const auto td = entre(*tr, "<td", "</td>", q))
      celulas.push_back(sem_tags(td->substr(td->find('>') + 1)));
    l.linhas.push_back(std::move(celulas));
  }
  return l;
}

// The day CSV read back: each operation's result as written, summed by origin and symbol. A
// result that reads 0,00 is neither a win nor a loss. The sums add rounded cells: they agree
// with a figure to within the cents each cell rounds.
Tela csv_do_dia(string nome, const string& bytes) {
  Tela t{std::move(nome), {}};
  std::vector<std::vector<string>> linhas;
  string_view resto(bytes);
  if (!resto.starts_with("\xEF\xBB\xBF")) ADD_FAILURE() << t.nome << ": sem a marca UTF-8";
  resto.remove_prefix(std::min<std::size_t>(3, resto.size()));
  while (!resto.empty()) {
    const std::size_t fim = resto.find("\r\n");
    const string_view linha = resto.substr(0, fim);
    resto.remove_prefix(fim == NADA ? resto.size() : fim + 2);
    std::vector<string> celulas;
    std::size_t p = 0;
    while (const auto celula = entre(linha, "\"", "\"", p)) celulas.emplace_back(*celula);
    linhas.push_back(std::move(celulas));
  }
  if (linhas.empty()) return t;
  const auto coluna = [&](string_view titulo) {
    const auto& c = linhas.front();
    return static_cast<std::size_t>(std::find(c.begin(), c.end(), titulo) - c.begin());
  };
  const std::size_t col_resultado = coluna("lucro/prejuízo"), col_origem = coluna("origem"),
                    col_ativo = coluna("ativo");
  struct Soma {
    double n = 0, certas = 0, erradas = 0, resultado = 0, meia = 0;
  };
  std::map<string, Soma> somas;
  for (std::size_t i = 1; i < linhas.size(); ++i) {
    const auto& l = linhas[i];
    if (col_resultado >= l.size() || col_origem >= l.size() || col_ativo >= l.size()) {
      ADD_FAILURE() << t.nome << ": linha " << i << " sem as colunas";
      continue;
    }
    const auto f = ler_figura(l[col_resultado]);
    if (!f) continue;
    const auto somar = [&](const string& chave) {
      Soma& s = somas[chave];
      s.n += 1;
      s.certas += f->valor > 0;
      s.erradas += f->valor < 0;
      s.resultado += f->valor;
      s.meia += f->meia;
    };
    const bool manual = l[col_origem] == "manual";
    somar("");
    somar(manual ? "você: " : l[col_origem] + ": ");
    somar("ativo " + l[col_ativo] + ": ");
    if (!manual) somar("robôs: ");
  }
  for (const auto& [chave, s] : somas) {
    t.figuras[chave + "operações"] = exata(s.n);
    t.figuras[chave + "resultado"] = {"soma das linhas " + escrever(s.resultado), s.resultado,
                                      s.meia};
    if (chave.empty() || chave == "robôs: " || chave.starts_with("robô ")) {
      t.figuras[chave + "certas"] = exata(s.certas);
      t.figuras[chave + "erradas"] = exata(s.erradas);
    }
  }
  return t;
}

// The robot page: its table and each robot's card (by magic number), and the robots' figures
// together in its general view.
std::vector<Tela> pagina_dos_robos(const string& nome, string_view html) {
  Tela tabela{nome + ", tabela", {}}, cartoes{nome + ", cartões", {}}, geral{nome, {}};
  std::size_t p = 0;
  const string_view corpo = trecho(html, "<table class=\"tab-robos\">", "</table>");
  while (const auto tr = entre(corpo, "<tr><td>", "</tr>", p)) {
    // The cells after the robot's name: count, result, hit rate, profit factor, average, drop.
    std::vector<string> c;
    std::size_t q = 0;
    const auto magic = entre(*tr, "<small>magic ", "</small>");
    while (const auto td = entre(*tr, "<td", "</td>", q))
      c.push_back(sem_tags(td->substr(td->find('>') + 1)));
    if (!magic || c.size() < 6) {
      ADD_FAILURE() << nome << ": linha da tabela dos robôs incompleta";
      continue;
    }
    const string robo = "robô " + string(*magic) + ": ";
    tabela.guardar(robo + "operações", c[0]);
    tabela.guardar(robo + "resultado", c[1]);
    tabela.guardar(robo + "taxa de acerto", c[2]);
    tabela.guardar(robo + "saldo médio", c[4]);
    tabela.guardar(robo + "maior queda", c[5]);
  }
  p = 0;
  const string_view visao = trecho(html, "<div class=\"visao-geral\">");
  while (true) {
    const std::size_t inicio = visao.find("<div class='robo'>", p);
    if (inicio == NADA) break;
    const std::size_t fim = visao.find("<div class='robo'>", inicio + 1);
    const string_view card = visao.substr(inicio, fim == NADA ? NADA : fim - inicio);
    p = inicio + 1;
    const auto magic = entre(card, "<small>magic ", "</small>");
    if (!magic) continue;
    const string robo = "robô " + string(*magic) + ": ";
    const string_view corpo_card = trecho(card, "<div class='robo-corpo'>");
    ler_cartoes(cartoes, corpo_card,
                {{"Operações", "operações", Nota::certas_e_erradas},
                 {"Saldo médio por operação", "saldo médio"},
                 {"Maior queda desde o topo", "maior queda"},
                 {"Sequências", "sequências"}},
                robo);
    if (const auto resumo = entre(card, "<span class='robo-resumo'>", "</span>"))
      cartoes.guardar(robo + "taxa de acerto", resumo->substr(resumo->find("·")));
    std::size_t q = 0;
    if (entre(card, "<span class='robo-resumo'>", "</span>", q))
      if (const auto r = entre(card, "<span class='", "</span>", q))
        cartoes.guardar(robo + "resultado", r->substr(r->find('>') + 1));
  }
  const string_view topo = trecho(visao, "", "<div class='lista-ops'>");
  ler_cartoes(geral, topo,
              {{"Lucro/prejuízo no período", "resultado"},
               {"Operações", "operações", Nota::certas_e_erradas},
               {"Taxa de acerto", "taxa de acerto"},
               {"Saldo médio por operação", "saldo médio"}},
              "robôs: ");
  // One observation a robot, titled with its name: "grade — O quanto a conta recuou…". The
  // cards tell each name's magic number.
  Tela obs{nome + ", observações", {}};
  std::map<string, string> magic_de;
  p = 0;
  while (const auto tit = entre(visao, "<span class='robo-tit'>", "</small></span>", p)) {
    const std::size_t m = tit->find(" <small>magic ");
    if (m != NADA) magic_de[sem_tags(tit->substr(0, m))] = tit->substr(m + 14);
  }
  p = 0;
  while (const auto artigo = entre(html, "<article class='dica", "</article>", p)) {
    const auto h3 = entre(*artigo, "<h3>", "</h3>");
    const string titulo = h3 ? sem_tags(*h3) : string();
    const auto robo = magic_de.find(titulo.substr(0, titulo.find(" — ")));
    if (robo != magic_de.end()) {
      const Tela t = observacoes("", *artigo, "robô " + robo->second + ": ");
      obs.figuras.insert(t.figuras.begin(), t.figuras.end());
    }
  }
  return {std::move(geral), std::move(tabela), std::move(cartoes), std::move(obs)};
}

// A symbol's figures, as the asset view and the symbol's report name them.
string do_ativo(string_view ativo) {
  return "ativo " + string(ativo) + ": ";
}

Tela visao_do_ativo(string nome, string_view html, string_view ativo) {
  Tela t{std::move(nome), {}};
  const string a = do_ativo(ativo);
  const string_view topo = trecho(html, "<div class='visao-ativo'", "<div class='lista-ops'>");
  if (!ler_cartoes(t, topo,
                   {{"Operações", "operações", Nota::certas_e_erradas},
                    {"Lucro/prejuízo em", "resultado"},
                    {"Taxa de acerto", "taxa de acerto"},
                    {"Quando ganha, leva", "ganho médio", Nota::perda_media},
                    {"Saldo médio por operação", "saldo médio"},
                    {"Maior queda desde o topo", "maior queda"}},
                   a))
    ADD_FAILURE() << t.nome << ": sem os cartões do ativo";
  barras(t, topo, "<h4>Por sessão do mercado</h4>", a + "sessão ");
  barras(t, topo, "<h4>Por dia da semana</h4>", a + "dia da semana ");
  return t;
}

// Whether a view's list of operations holds a robot's.
bool com_robo(string_view visao) {
  std::size_t p = 0;
  while (const auto magic = entre(visao, "data-magic='", "'", p))
    if (*magic != "0") return true;
  return false;
}

// The report document: its eight figures and its bars. A symbol's document also has a bar per
// day ("Dia a dia").
Tela documento(string nome, string_view html, const string& prefixo) {
  Tela t{std::move(nome), {}};
  const string_view kpis = trecho(html, "<div class=\"kpis\">", "<h2>");
  if (!ler_cartoes(t, kpis,
                   {{"Lucro/prejuízo", "resultado", Nota::operacoes},
                    {"Taxa de acerto", "taxa de acerto", Nota::certas_e_erradas},
                    {"Ganho médio", "ganho médio"},
                    {"Perda média", "perda média"},
                    {"Payoff", "payoff"},
                    {"Saldo médio por operação", "saldo médio"},
                    {"Maior queda desde o topo", "maior queda"},
                    {"Sequências", "sequências"}},
                   prefixo))
    ADD_FAILURE() << t.nome << ": sem os números do documento";
  barras(t, html, "<h2>Por sessão do mercado</h2>", prefixo + "sessão ");
  barras(t, html, "<h2>Por dia da semana</h2>", prefixo + "dia da semana ");
  if (prefixo.empty()) barras(t, html, "<h2>Por ativo</h2>", "ativo ");
  barras(t, html, "<h2>Dia a dia</h2>", prefixo + "dia ");
  return t;
}

// The period comparison: the cards' values now and before, the heading's counts and result;
// and the summary the page keeps for the workbook, in numbers.
struct Comparacao {
  Tela cartoes, cartoes_antes, resumo, resumo_antes;
  string de_ant, ate_ant;
  Json linha;  // the summary, as the page sends it back to the workbook
};

constexpr std::pair<string_view, string_view> CARTOES[] = {
    {"taxa de acerto", "taxa de acerto"},
    {"payoff — ganho a cada 1 de prejuízo", "payoff"},
    {"ganho médio por operação", "ganho médio"},
    {"perda média por operação", "perda média"},
    {"risco por operação", "risco em % do saldo"},
    {"consistência do tamanho", "variação do risco"},
    {"maior queda desde o topo (drawdown)", "maior queda"},
};
constexpr std::pair<string_view, string_view> CHAVES[] = {
    {"acerto", "taxa de acerto"},
    {"payoff", "payoff"},
    {"ganho_medio", "ganho médio"},
    {"perda_media", "perda média"},
    {"risco_pct", "risco em % do saldo"},
    {"risco_var", "variação do risco"},
    {"queda", "maior queda"},
    {"queda_pct", "queda em % do saldo"},
};

// The spread of the risk is a fraction on the cards and in the summary, a share on the page.
void em_percentual(Tela& t, const string& figura) {
  const auto it = t.figuras.find(figura);
  if (it == t.figuras.end()) return;
  it->second.valor *= 100;
  it->second.meia *= 100;
}

Comparacao comparacao(const string& nome, const Json& r) {
  Comparacao c{{nome + ", cartões", {}},
               {nome + ", cartões (antes)", {}},
               {nome + ", resumo", {}},
               {nome + ", resumo (antes)", {}},
               "",
               "",
               r.at("resumo")};
  const Json& resumo = r.at("resumo");
  c.de_ant = resumo.at("de_ant").get<string>();
  c.ate_ant = resumo.at("ate_ant").get<string>();
  const string cartoes = r.at("cards").get<string>();
  for (const auto& [rotulo, figura] : CARTOES) {
    const string_view card =
        trecho(cartoes, "<h4>" + string(rotulo) + "</h4>", "<div class='cartao");
    if (card.empty()) continue;
    for (const auto& [classe, t] :
         {std::pair{"vel-agora", &c.cartoes}, {"vel-antes", &c.cartoes_antes}}) {
      std::size_t p = card.find(classe);
      const auto valor = entre(card, "<b>", "</b>", p);
      if (!valor) continue;
      if (valor->find("não se sabe") != NADA)
        t->figuras[string(figura)] = desconhecida(string(*valor));
      else
        t->guardar(string(figura), *valor);
    }
  }
  for (Tela* t : {&c.cartoes, &c.cartoes_antes}) {
    sem_sinal(*t, "perda média");
    em_percentual(*t, "variação do risco");
  }
  const string html = r.at("html").get<string>();
  if (const auto meta = entre(html, "<div class=\"meta\">", "</div>")) {
    const std::size_t antes = meta->find("comparadas com");
    c.cartoes.guardar("operações", meta->substr(meta->find("·")));
    if (antes != NADA) c.cartoes_antes.guardar("operações", meta->substr(meta->find("·", antes)));
  }
  if (const auto frase = entre(html, "O lucro/prejuízo do período foi ", "</p>"))
    c.cartoes.guardar("resultado", *frase);
  c.resumo.figuras["operações"] = exata(resumo.at("n").get<double>());
  c.resumo.figuras["resultado"] = exata(resumo.at("resultado").get<double>());
  c.resumo_antes.figuras["operações"] = exata(resumo.at("n_ant").get<double>());
  c.resumo_antes.figuras["resultado"] = exata(resumo.at("resultado_ant").get<double>());
  for (const Json& d : resumo.at("deltas")) {
    for (const auto& [chave, figura] : CHAVES)
      if (d.at("chave") == chave && d.contains("numero") && d.at("numero").is_number())
        c.resumo.figuras[string(figura)] = exata(d.at("numero").get<double>());
  }
  sem_sinal(c.resumo, "perda média");
  em_percentual(c.resumo, "variação do risco");
  return c;
}

// ---- the comparisons workbook: a stored ZIP (no compression) whose sheet is read as XML

std::uint32_t le32(string_view s, std::size_t i) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(s[i + k]);
  return v;
}
std::uint32_t le16(string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]) | static_cast<unsigned char>(s[i + 1]) << 8;
}

string parte_do_zip(string_view zip, string_view nome) {
  for (std::size_t i = 0; i + 30 <= zip.size() && le32(zip, i) == 0x04034b50;) {
    const std::uint32_t metodo = le16(zip, i + 8), tamanho = le32(zip, i + 18),
                        n_nome = le16(zip, i + 26), n_extra = le16(zip, i + 28);
    const std::size_t dados = i + 30 + n_nome + n_extra;
    if (zip.substr(i + 30, n_nome) == nome) {
      EXPECT_EQ(metodo, 0u) << nome << " comprimido";
      return string(zip.substr(dados, tamanho));
    }
    i = dados + tamanho;
  }
  ADD_FAILURE() << "sem " << nome << " na planilha";
  return {};
}

// The sheet's row of the one comparison exported: the figures now and before.
std::pair<Tela, Tela> planilha(const string& nome, const string& xlsx, const Json& linha) {
  Tela agora{nome, {}}, antes{nome + " (antes)", {}};
  const string folha = parte_do_zip(xlsx, "xl/worksheets/sheet1.xml");
  const auto numero = [&](string_view celula) -> std::optional<Figura> {
    const auto c = entre(folha, "<c r=\"" + string(celula) + "\"", "</c>");
    if (!c) return std::nullopt;
    const auto v = entre(*c, "<v>", "</v>");
    if (!v) return std::nullopt;  // a text cell: "—"
    double x = 0;
    std::from_chars(v->data(), v->data() + v->size(), x);
    return Figura{string(*v), x, 0, true};
  };
  const auto celula_em = [&](Tela& t, string_view celula, const string& figura) {
    if (auto f = numero(celula)) t.figuras[figura] = *f;
  };
  celula_em(agora, "C2", "operações");
  celula_em(antes, "D2", "operações");
  celula_em(agora, "E2", "resultado");
  celula_em(antes, "F2", "resultado");
  celula_em(agora, "G2", "taxa de acerto");
  celula_em(agora, "H2", "ganho médio");
  celula_em(agora, "I2", "perda média");
  celula_em(agora, "J2", "payoff");
  // The drawdown's column takes its share where the summary has one, else the amount.
  bool pct = false;
  for (const Json& d : linha.at("deltas")) pct = pct || d.at("chave") == "queda_pct";
  celula_em(agora, "K2", pct ? "queda em % do saldo" : "maior queda");
  sem_sinal(agora, "perda média");
  return {std::move(agora), std::move(antes)};
}

// ---- the right return and drawdown share, worked out again from the monitor's files

// A trade as the monitor wrote it: its open and close in seconds of the computer's clock, the
// day it closed on, its result, the balance it opened with, its symbol and magic number.
struct Negocio {
  std::int64_t abre = 0, fecha = 0;
  string dia;
  double resultado = 0, saldo = 0;
  string ativo;
  std::int64_t magic = 0;
};

std::vector<string> linhas_de(string_view texto) {
  std::vector<string> r;
  while (!texto.empty()) {
    const std::size_t fim = texto.find('\n');
    string_view linha = texto.substr(0, fim);
    if (linha.ends_with('\r')) linha.remove_suffix(1);
    if (!linha.empty()) r.emplace_back(linha);
    texto.remove_prefix(fim == NADA ? texto.size() : fim + 1);
  }
  return r;
}

std::vector<string> campos_da_linha(string_view linha) {
  std::vector<string> r;
  for (std::size_t p = 0;;) {
    const std::size_t q = linha.find(';', p);
    r.emplace_back(linha.substr(p, q == NADA ? NADA : q - p));
    if (q == NADA) return r;
    p = q + 1;
  }
}

double numero(const string& s) {
  double x = 0;
  std::from_chars(s.data(), s.data() + s.size(), x);
  return x;
}

// "2026.12.04 10:00:00" on the server's clock, in seconds since 1970 on the computer's.
std::int64_t segundos(const string& s, std::int64_t servidor_menos_local_min) {
  namespace ch = std::chrono;
  const auto campo = [&](std::size_t i, std::size_t n) { return std::stoi(s.substr(i, n)); };
  const ch::sys_days d{ch::year{campo(0, 4)} / campo(5, 2) / campo(8, 2)};
  return d.time_since_epoch().count() * 86400LL + campo(11, 2) * 3600 + campo(14, 2) * 60 +
         campo(17, 2) - servidor_menos_local_min * 60;
}

string dia_de(std::int64_t s) {
  namespace ch = std::chrono;
  const ch::year_month_day d{ch::sys_days{ch::days{s >= 0 ? s / 86400 : -((86399 - s) / 86400)}}};
  const auto dois = [](unsigned x) { return string(x < 10 ? "0" : "") + std::to_string(x); };
  return std::to_string(static_cast<int>(d.year())) + "-" + dois(static_cast<unsigned>(d.month())) +
         "-" + dois(static_cast<unsigned>(d.day()));
}

// The trades of a monitor folder whose computer keeps one distance from the server.
std::vector<Negocio> negocios_da_pasta(const fs::path& pasta) {
  const fs::path monitor = pasta / "MQL5" / "Files" / "CadrixMonitor";
  std::int64_t distancia = 0;
  for (const string& linha : linhas_de(teste::ler_arquivo(monitor / "conta.csv"))) {
    const auto c = campos_da_linha(linha);
    if (c.size() == 2 && c[0] == "servidor_menos_local_min") distancia = std::stoll(c[1]);
  }
  const std::vector<string> linhas = linhas_de(teste::ler_arquivo(monitor / "posicoes.csv"));
  std::vector<Negocio> r;
  if (linhas.empty()) return r;
  const std::vector<string> titulos = campos_da_linha(linhas.front());
  const auto coluna = [&](string_view nome) {
    return static_cast<std::size_t>(std::find(titulos.begin(), titulos.end(), nome) -
                                    titulos.begin());
  };
  for (std::size_t i = 1; i < linhas.size(); ++i) {
    const auto c = campos_da_linha(linhas[i]);
    Negocio n;
    n.abre = segundos(c.at(coluna("abertura")), distancia);
    n.fecha = segundos(c.at(coluna("fechamento")), distancia);
    n.dia = dia_de(n.fecha);
    n.resultado = numero(c.at(coluna("profit"))) + numero(c.at(coluna("commission"))) +
                  numero(c.at(coluna("swap")));
    n.saldo = numero(c.at(coluna("saldo_abertura")));
    n.ativo = c.at(coluna("symbol"));
    n.magic = std::stoll(c.at(coluna("magic")));
    r.push_back(n);
  }
  return r;
}

// The return and the drawdown's share of the trades of `parte` that closed from `de` to `ate`
// (all of them when `de` is empty), from the account's real balance: every opening tells it,
// every close moves it, whichever trade it belongs to. The cut starts with the balance right
// before its first close; it works with the most it held at a day's end, its results apart
// (what came in during it, and for a part of the trades what the others made); the drawdown is
// of the balance at its peak, or more that came in before the fall.
struct Medida {
  double retorno = 0;
  bool entrou = false;
  std::optional<double> queda_pct;
};

template <class Parte>
std::optional<Medida> medir(const std::vector<Negocio>& negocios, string_view de, string_view ate,
                            Parte parte) {
  struct Passo {
    std::int64_t quando;
    bool abre;
    std::size_t i;
  };
  std::vector<Passo> passos;
  for (std::size_t i = 0; i < negocios.size(); ++i) {
    passos.push_back({negocios[i].abre, true, i});
    passos.push_back({negocios[i].fecha, false, i});
  }
  // A close comes before an opening of the same second.
  std::stable_sort(passos.begin(), passos.end(), [](const Passo& a, const Passo& b) {
    return a.quando != b.quando ? a.quando < b.quando : !a.abre && b.abre;
  });
  struct Dia {
    double antes = 0, fim = 0, acumulado = 0;  // the balance before its first close and after
  };                                           // its last; the results up to it
  std::map<string, Dia> dias;
  double saldo = 0, acumulado = 0;
  for (const Passo& p : passos) {
    const Negocio& n = negocios[p.i];
    if (p.abre) {
      saldo = n.saldo;
      continue;
    }
    const bool no_corte = parte(n) && (de.empty() || (n.dia >= de && n.dia <= ate));
    if (no_corte && !dias.contains(n.dia)) dias[n.dia].antes = saldo;
    saldo += n.resultado;
    if (!no_corte) continue;
    acumulado += n.resultado;
    dias[n.dia].fim = saldo;
    dias[n.dia].acumulado = acumulado;
  }
  if (dias.empty()) return std::nullopt;
  const double inicio = dias.begin()->second.antes;
  double base = inicio, pico = 0, no_pico = inicio, queda = 0, queda_pct = 0;
  bool logo_apos_o_pico = true;
  for (const auto& [dia, d] : dias) {
    base = std::max(base, d.fim - d.acumulado);
    if (logo_apos_o_pico) no_pico = std::max(no_pico, d.antes);
    logo_apos_o_pico = d.acumulado >= pico;
    if (logo_apos_o_pico) {
      pico = d.acumulado;
      no_pico = d.fim;
    }
    if (pico - d.acumulado > queda) {
      queda = pico - d.acumulado;
      queda_pct = queda * 100 / no_pico;
    }
  }
  Medida m{acumulado * 100 / base, base - inicio >= 0.005, std::nullopt};
  if (queda > 0) m.queda_pct = queda_pct;
  return m;
}

// The cut's return and drawdown's share, and the drawdown's share of each part the
// observations look at: the trader's own trades ("você: "), each robot's, each symbol's and the
// trader's own in it.
Tela certo_refeito(const std::vector<Negocio>& negocios, string_view de, string_view ate) {
  Tela t{"o certo, refeito das operações", {}};
  const auto queda = [&](const string& prefixo, auto parte) {
    if (const auto m = medir(negocios, de, ate, parte); m && m->queda_pct)
      t.figuras[prefixo + "queda em % do saldo"] = exata(*m->queda_pct);
  };
  if (const auto m = medir(negocios, de, ate, [](const Negocio&) { return true; })) {
    t.figuras["retorno"] = exata(m->retorno);
    t.figuras[ENTROU] = {m->entrou ? "entrou dinheiro" : "não entrou dinheiro",
                         m->entrou ? 1.0 : 0.0, 0, true};
    if (m->queda_pct) t.figuras["queda em % do saldo"] = exata(*m->queda_pct);
  }
  queda("você: ", [](const Negocio& n) { return n.magic == 0; });
  std::set<std::int64_t> magics;
  std::set<string> ativos;
  for (const Negocio& n : negocios) {
    if (n.magic != 0) magics.insert(n.magic);
    ativos.insert(n.ativo);
  }
  for (const std::int64_t magic : magics)
    queda("robô " + std::to_string(magic) + ": ",
          [magic](const Negocio& n) { return n.magic == magic; });
  for (const string& ativo : ativos) {
    queda("ativo " + ativo + ": ", [&ativo](const Negocio& n) { return n.ativo == ativo; });
    queda("ativo " + ativo + ": você: ",
          [&ativo](const Negocio& n) { return n.ativo == ativo && n.magic == 0; });
  }
  return t;
}

// ---- the accounts and what is read of each

struct Periodo {
  string de, ate;
  bool comparar = false;  // also against the period before it, with its workbook row
};

// A figure whose right value is beyond doubt, for one cut ("histórico inteiro" or "de … a …").
struct Certo {
  string corte, figura;
  Figura valor;
};

// A figure a screen must show in a cut: one it stopped showing would compare with nothing.
struct Mostra {
  string corte, tela, figura;
};

struct Conta {
  const char* nome;  // the folder under tests/dados/telas
  const char* fuso;  // the computer's zone
  std::vector<Periodo> periodos;
  std::vector<Certo> certos;
  // The trades carry their balances and the computer keeps one distance from the server: the
  // return and the drawdown's share, of the cut and of each part an observation looks at, are
  // also worked out again from the files.
  bool refazer = false;
  std::vector<Mostra> mostram = {};
};

string corte(string_view de, string_view ate) {
  return de.empty() ? string("histórico inteiro") : "de " + string(de) + " a " + string(ate);
}

string janela(int dias) {
  return "últimos " + std::to_string(dias) + " dias";
}

// DD/MM of a YYYY-MM-DD day, as a symbol's document labels its days.
string dia_mes(string_view dia) {
  return string(dia.substr(8, 2)) + "/" + string(dia.substr(5, 2));
}

const Figura NAO_SE_SABE = desconhecida("o saldo refeito para trás passa de zero");
const Figura NADA_ENTROU = {"não entrou dinheiro", 0, 0, true};
const Figura ENTROU_DINHEIRO = {"entrou dinheiro", 1, 0, true};

// The trader (EURUSD alone, GBPUSD beside robot 1001) and the robot each start the last 7 days
// (and the same days chosen) with a trade opened on 07/12 with 2.020; a trade of −200 closed
// and 500 came in before the window, so it starts with 2.420 (2.390 and 2.360 at the trader's
// GBPUSD and the robot's first close, after the long trades before them). Each of the three
// falls 180 from there, the trader's own 360 and all together 540; nothing comes in.
std::vector<Certo> certos_sobreposta_robos(const string& c) {
  return {{c, "retorno", exata(-180.0 * 100 / 2420)},
          {c, ENTROU, NADA_ENTROU},
          {c, "queda em % do saldo", exata(540.0 * 100 / 2420)},
          {c, "você: queda em % do saldo", exata(360.0 * 100 / 2420)},
          {c, "robô 1001: queda em % do saldo", exata(180.0 * 100 / 2360)},
          {c, "ativo EURUSD: queda em % do saldo", exata(180.0 * 100 / 2420)},
          {c, "ativo GBPUSD: queda em % do saldo", exata(360.0 * 100 / 2390)},
          {c, "ativo GBPUSD: você: queda em % do saldo", exata(180.0 * 100 / 2390)}};
}

// Where those shares are shown.
std::vector<Mostra> mostram_sobreposta_robos(const string& c) {
  return {{c, "página da conta", "retorno"},
          {c, "página da conta", "queda em % do saldo"},
          {c, "observações da página", "você: queda em % do saldo"},
          {c, "observações do relatório", "você: queda em % do saldo"},
          {c, "página dos robôs, observações", "robô 1001: queda em % do saldo"},
          {c, "observações da visão do ativo", "ativo EURUSD: queda em % do saldo"},
          {c, "observações do relatório do ativo", "ativo EURUSD: queda em % do saldo"},
          {c, "observações do relatório do ativo", "ativo GBPUSD: queda em % do saldo"},
          {c, "observações da visão do ativo", "ativo GBPUSD: você: queda em % do saldo"}};
}

template <class T>
std::vector<T> juntar(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The return is the result over the money the account had to work with in the period: its
// balance at the start (deposits before it included) plus what came in during it. The
// drawdown's share is of the balance the account really had at the peak.
const Conta CONTAS[] = {
    {"deposito",
     nullptr,
     {{"2026-11-01", "2026-11-30", true}},
     {// −1.000 over the 41.000 put in; 2.000 from a peak of 41.200.
      {"histórico inteiro", "retorno", exata(-1000.0 * 100 / 41000)},
      {"histórico inteiro", "queda em % do saldo", exata(2000.0 * 100 / 41200)},
      // November starts with the deposit already in.
      {"de 2026-11-01 a 2026-11-30", "retorno", exata(-1200.0 * 100 / 41200)},
      {"de 2026-11-01 a 2026-11-30", "queda em % do saldo", exata(2000.0 * 100 / 41200)}},
     true},
    {"deposito_no_meio",
     nullptr,
     {{"2026-11-15", "2026-11-30", true}},
     {// On 15/11 the account has 40.579 (the trade open since 02/11 still running); the drop of
      // 15 falls from 40.591.
      {"de 2026-11-15 a 2026-11-30", "retorno", exata(170.0 * 100 / 40579)},
      {"de 2026-11-15 a 2026-11-30", "queda em % do saldo", exata(15.0 * 100 / 40591)}},
     true},
    {"robos",
     nullptr,
     {{"2026-11-16", "2026-11-30", true}, {"2026-12-01", "2026-12-16", true}},
     {}},
    {"robos_com_saldo",
     nullptr,
     {{"2026-11-01", "2026-11-30", true}, {"2026-12-01", "2026-12-14", false}},
     {// The peak is the close of 01/11, after the 9.000 went out: 1.000 and the 1.095 earned.
      {"histórico inteiro", "queda em % do saldo", exata(685.0 * 100 / 2095)},
      // November begins with 2.050 and nothing comes in.
      {"de 2026-11-01 a 2026-11-30", "retorno", exata(-630.0 * 100 / 2050)},
      {"de 2026-11-01 a 2026-11-30", "queda em % do saldo", exata(675.0 * 100 / 2095)},
      // December begins with the 20.000 in: 21.420 and the 105 its trades earn.
      {"de 2026-12-01 a 2026-12-14", "retorno", exata(105.0 * 100 / 21420)}},
     true},
    {"saldo_negativo",
     nullptr,
     {{"2026-03-01", "2026-04-30", true}},
     {{"histórico inteiro", "retorno", NAO_SE_SABE},
      {"histórico inteiro", "queda em % do saldo", NAO_SE_SABE},
      {"de 2026-03-01 a 2026-04-30", "retorno", NAO_SE_SABE},
      {"de 2026-03-01 a 2026-04-30", "queda em % do saldo", NAO_SE_SABE},
      {"de 2026-03-01 a 2026-04-30", "risco em % do saldo", NAO_SE_SABE},
      {"de 2025-12-30 a 2026-02-28", "retorno", NAO_SE_SABE},
      {"de 2025-12-30 a 2026-02-28", "risco em % do saldo", NAO_SE_SABE}}},
    {"depois_de_hoje",
     nullptr,
     {{"2026-12-01", "2026-12-31", true}},
     {// Up to tomorrow: twelve trades and the one of 17/12, not the one of 23/12.
      {"de 2026-12-01 a 2026-12-31", "operações", exata(13)},
      {"de 2026-12-01 a 2026-12-31", "resultado", exata(50)},
      {"de 2026-12-01 a 2026-12-31", "ativo EURUSD: operações", exata(6)}},
     true},
    {"verao", teste::NOVA_YORK, {{"2026-11-01", "2026-11-14", true}}, {}},
    // The last 7 days start on 09/12 with the balance after the trade closed on 07/12, though
    // the first trade of the window opened before it, with 1.000; nothing came in.
    {"sobreposta_ganho",
     nullptr,
     {},
     {{"últimos 7 dias", "retorno", exata(35.0 * 100 / 1500)},
      {"últimos 7 dias", ENTROU, NADA_ENTROU}},
     true},
    {"sobreposta_perda",
     nullptr,
     {},
     {{"últimos 7 dias", "retorno", exata(35.0 * 100 / 500)},
      {"últimos 7 dias", ENTROU, NADA_ENTROU}},
     true},
    // The window falls 35 from its start, which held 500.
    {"sobreposta_queda",
     nullptr,
     {},
     {{"últimos 7 dias", "retorno", exata(-20.0 * 100 / 500)},
      {"últimos 7 dias", ENTROU, NADA_ENTROU},
      {"últimos 7 dias", "queda em % do saldo", exata(35.0 * 100 / 500)}},
     true},
    // November starts with 1.060 and works with the 2.500 that came in too; it falls 600 from
    // the 3.360 it held on 13/11 and the 500 that came in before the fall; 1.000 goes out on the
    // way back.
    {"aportes_no_periodo",
     nullptr,
     {{"2026-11-02", "2026-11-30", true}, {"2026-12-01", "2026-12-16", false}},
     {{"de 2026-11-02 a 2026-11-30", "retorno", exata(-120.0 * 100 / 3560)},
      {"de 2026-11-02 a 2026-11-30", ENTROU, ENTROU_DINHEIRO},
      {"de 2026-11-02 a 2026-11-30", "queda em % do saldo", exata(600.0 * 100 / 3860)}},
     true},
    {"sobreposta_robos",
     nullptr,
     {{"2026-12-09", "2026-12-16", true}},
     juntar(certos_sobreposta_robos("últimos 7 dias"),
            certos_sobreposta_robos("de 2026-12-09 a 2026-12-16")),
     true,
     juntar(mostram_sobreposta_robos("últimos 7 dias"),
            mostram_sobreposta_robos("de 2026-12-09 a 2026-12-16"))},
};

void PrintTo(const Conta& conta, std::ostream* saida) {
  *saida << conta.nome;
}

class Telas : public ::testing::TestWithParam<Conta> {
 protected:
  Telas() {
    amb.definir("APPDATA", (raiz / "Roaming").string());
    amb.definir("USERPROFILE", (raiz / "perfil").string());
    fs::copy(fs::path(VURO_DIR_DADOS) / "telas" / GetParam().nome, pasta.caminho(),
             fs::copy_options::recursive);
    if (GetParam().refazer) negocios = negocios_da_pasta(pasta.caminho());
  }

  Json chamar(const string& comando, Json argumentos) {
    const teste::Respondido r = teste::chamar_comando(comando, std::move(argumentos));
    EXPECT_TRUE(r.ok) << comando << ": " << r.valor.dump();
    return r.valor;
  }

  // A period, or with `dias` the window of the last days up to today.
  Json analise(string_view filtro, string_view de, string_view ate, int dias = 0) {
    Json a = {{"pasta", pasta.caminho().string()}, {"filtro", filtro}, {"dias", dias}};
    if (!de.empty() && dias == 0) a["de"] = de, a["ate"] = ate;
    Json r = chamar("analisar_pasta", std::move(a));
    EXPECT_EQ(r.value("ok", false), true)
        << filtro << " " << (dias ? janela(dias) : corte(de, ate)) << ": " << r.dump();
    return r;
  }

  Json fonte() const { return {{"tipo", "pasta"}, {"valor", pasta.caminho().string()}}; }

  // The report document of a period, a day or a symbol, as the export wrote it.
  string documento_de(string_view escopo, string_view alvo, string_view de, string_view ate,
                      int dias = 0) {
    Json a = fonte();
    a.update({{"filtro", "conta"}, {"dias", dias}, {"carimbo", "telas"}, {"escopo", escopo}});
    if (!alvo.empty()) a["alvo"] = alvo;
    if (!de.empty() && dias == 0) a["de"] = de, a["ate"] = ate;
    const Json caminho = chamar("exportar_relatorio", std::move(a));
    return caminho.is_string() ? teste::ler_arquivo(fs::u8path(caminho.get<string>())) : string();
  }

  // The right values of a cut: those written down, and those worked out again from the files.
  std::vector<Tela> certos_do_corte(const string& c, string_view de, string_view ate) const {
    std::vector<Tela> r{{"o certo", {}}};
    for (const Certo& x : GetParam().certos)
      if (x.corte == c) r[0].figuras[x.figura] = x.valor;
    if (GetParam().refazer) r.push_back(certo_refeito(negocios, de, std::min(ate, AMANHA)));
    return r;
  }

  // A period's screens: the account page, its observations, the report document, the robot
  // page, and each symbol's view, its observations and document beside the symbol's days of the
  // day views. With `dias`, the page, its observations and the report are the window's of the
  // last days, whose days run from `de` to `ate`.
  std::vector<Tela> telas_do_periodo(string_view de, string_view ate, int dias = 0) {
    const string c = dias ? janela(dias) : corte(de, ate);
    std::vector<Tela> telas;
    const Json conta = analise("conta", de, ate, dias);
    const string html = conta.value("html", "");
    telas.push_back(pagina_da_conta("página da conta", html));
    const string doc = documento_de("periodo", "", de, ate, dias);
    telas.push_back(documento("relatório", doc, ""));
    // The observations look at the trader's own operations: their drawdown is the page's when
    // no robot traded in the period.
    const bool sem_robos = conta.value("n_robo", 0) == 0;
    if (conta.value("n_manual", 0) > 0) {
      telas.push_back(observacoes("observações da página", html, de_quem(conta)));
      telas.push_back(observacoes("observações do relatório", doc, de_quem(conta)));
    }
    if (!sem_robos) {
      for (Tela& t :
           pagina_dos_robos("página dos robôs", analise("robos", de, ate, dias).value("html", "")))
        telas.push_back(std::move(t));
    }
    // The period's text and the note on trades after today are the page's and the document's
    // alike.
    const auto quem = entre(doc, "<div class=\"quem\">", "</div>");
    EXPECT_TRUE(quem && quem->find(conta.value("periodo", "?")) != NADA)
        << c << ": a página diz «" << conta.value("periodo", "") << "», o relatório «"
        << (quem ? string(*quem) : string()) << "»";
    // Where those trades could count (the whole history, a period past tomorrow), the
    // document says what the page says of them.
    constexpr string_view DEPOIS = "data depois de hoje";
    const bool na_pagina = (conta.value("nota", "") + html).find(DEPOIS) != NADA;
    if (de.empty() || ate > AMANHA) {
      EXPECT_EQ(doc.find(DEPOIS) != NADA, na_pagina)
          << c << ": a nota das operações depois de hoje está "
          << (na_pagina ? "na página e não no relatório" : "no relatório e não na página");
    }

    std::vector<string> ativos;
    for (const auto& [figura, f] : telas.front().figuras)
      if (figura.starts_with("ativo ") && figura.ends_with(": operações"))
        ativos.push_back(figura.substr(6, figura.rfind(": ") - 6));
    if (!de.empty()) {
      for (const string& ativo : ativos) {
        Json a = fonte();
        a.update({{"ativo", ativo}, {"de", de}, {"ate", ate}});
        const Json r = chamar("analisar_ativo", std::move(a));
        EXPECT_EQ(r.value("ok", false), true) << c << " " << ativo << ": " << r.dump();
        const string visao = r.value("html", "");
        telas.push_back(visao_do_ativo("visão do ativo", visao, ativo));
        // The symbol's observations look at the trader's own operations in it, its report's at
        // all of them: of the one symbol of a period without robots, their drawdown is the
        // page's.
        const string dono = ativos.size() == 1 && sem_robos ? "" : do_ativo(ativo);
        telas.push_back(observacoes("observações da visão do ativo", visao,
                                    com_robo(visao) ? do_ativo(ativo) + "você: " : dono));
        const string doc_ativo = documento_de("ativo", ativo, de, ate);
        telas.push_back(documento("relatório do ativo", doc_ativo, do_ativo(ativo)));
        telas.push_back(observacoes("observações do relatório do ativo", doc_ativo, dono));
        Tela dias{"visões dos dias", {}};
        for (const auto& [dia, visao] : visoes_dos_dias) {
          if (dia < de || dia > ate) continue;
          const string nome = do_ativo(ativo) + "dia " + dia_mes(dia);
          for (const string figura : {"operações", "resultado"})
            if (const Figura* f = visao.achar(do_ativo(ativo) + figura))
              dias.figuras[nome + ": " + figura] = *f;
        }
        telas.push_back(std::move(dias));
      }
    }
    for (Tela& t : certos_do_corte(c, de, ate)) telas.push_back(std::move(t));
    return telas;
  }

  // Every figure of the cut agrees on all its screens, and those the account names are shown.
  void conferir_corte(const string& c, const std::vector<const Tela*>& telas,
                      const std::vector<string>& exigidas) const {
    conferir(c, telas, exigidas);
    for (const Mostra& m : GetParam().mostram) {
      if (m.corte != c) continue;
      const bool mostra = std::any_of(telas.begin(), telas.end(), [&](const Tela* t) {
        return t->nome == m.tela && t->achar(m.figura) != nullptr;
      });
      EXPECT_TRUE(mostra) << c << ": " << m.tela << " não mostra " << m.figura;
    }
  }

  static std::vector<const Tela*> ponteiros(const std::vector<Tela>& telas) {
    std::vector<const Tela*> r;
    for (const Tela& t : telas) r.push_back(&t);
    return r;
  }

  teste::PastaTemporaria raiz, pasta;
  teste::Ambiente amb;
  std::map<string, Tela> visoes_dos_dias;
  std::vector<Negocio> negocios;  // where the right values are worked out again
};

const std::vector<string> PRINCIPAIS = {"operações", "resultado",      "certas",
                                        "erradas",   "taxa de acerto", "saldo médio"};

TEST_P(Telas, CadaNumeroIgualEmTodasAsTelas) {
  const Conta& conta = GetParam();
  std::optional<teste::FusoDoTeste> fuso;
  if (conta.fuso) fuso.emplace(conta.fuso);

  // Each day of the calendar: its button, its view, the account page of that day alone, the
  // day's document and CSV; and the robots' day beside the robot page of that day. A day after
  // tomorrow counts only in the whole history: a page of that day alone rightly holds nothing.
  const Json historico = analise("conta", "", "");
  const string html = historico.value("html", "");
  const auto dias = calendario("calendário da página da conta", html, "");
  EXPECT_FALSE(dias.empty());
  std::map<string, Tela> dias_dos_robos;
  if (historico.value("n_robo", 0) > 0)
    dias_dos_robos = calendario("calendário da página dos robôs",
                                analise("robos", "", "").value("html", ""), "robôs: ");
  for (const auto& [dia, no_calendario] : dias) {
    if (dia > AMANHA) continue;
    Json a = fonte();
    a.update({{"filtro", "conta"}, {"dias", 0}, {"dia", dia}});
    const Json v = chamar("conteudo_do_dia", a);
    const string visao = v.value("visao", "");
    Tela do_dia = visao_do_dia("visão do dia", visao, "");
    // The day's tab observes the trader's own operations of the day where the account has
    // robots; its report, all of them.
    const Tela aba = observacoes("observações do dia", v.value("aba", ""), de_quem(historico));
    Tela pagina =
        pagina_da_conta("página da conta do dia", analise("conta", dia, dia).value("html", ""));
    const string html_doc = documento_de("dia", dia, "", "");
    Tela doc = documento("relatório do dia", html_doc, "");
    const Tela obs_doc = observacoes("observações do relatório do dia", html_doc);
    const Lista lista = lista_de_operacoes(visao);
    const Json csv = chamar(
        "exportar_dia", {{"dia", dia}, {"cabecalho", lista.cabecalho}, {"linhas", lista.linhas}});
    Tela do_csv =
        csv_do_dia("CSV do dia",
                   csv.is_string() ? teste::ler_arquivo(fs::u8path(csv.get<string>())) : string());
    std::vector<const Tela*> telas_do_dia = {&no_calendario, &do_dia,  &aba,   &pagina,
                                             &doc,           &obs_doc, &do_csv};
    const std::vector<Tela> certos = certos_do_corte(corte(dia, dia), dia, dia);
    for (const Tela& t : certos) telas_do_dia.push_back(&t);
    conferir("dia " + dia, telas_do_dia, PRINCIPAIS);
    if (const auto robos = dias_dos_robos.find(dia); robos != dias_dos_robos.end()) {
      a["filtro"] = "robos";
      const Tela dia_robos = visao_do_dia(
          "visão do dia dos robôs", chamar("conteudo_do_dia", a).value("visao", ""), "robôs: ");
      const std::vector<Tela> pagina_robos =
          pagina_dos_robos("página dos robôs do dia", analise("robos", dia, dia).value("html", ""));
      std::vector<const Tela*> telas = {&robos->second, &dia_robos, &pagina, &do_csv};
      for (const Tela& t : pagina_robos) telas.push_back(&t);
      conferir("robôs no dia " + dia, telas, {"robôs: operações", "robôs: resultado"});
    }
    visoes_dos_dias[dia] = std::move(do_dia);
  }

  const std::vector<Tela> todo = telas_do_periodo("", "");
  conferir_corte(corte("", ""), ponteiros(todo), PRINCIPAIS);

  for (const Periodo& p : conta.periodos) {
    std::vector<Tela> telas = telas_do_periodo(p.de, p.ate);
    if (!p.comparar) {
      conferir_corte(corte(p.de, p.ate), ponteiros(telas), PRINCIPAIS);
      continue;
    }
    // The comparison, its period before, and the workbook of the saved comparison.
    Json a = fonte();
    a.update({{"de", p.de}, {"ate", p.ate}});
    const Json r = chamar("pesquisar_desempenho", std::move(a));
    ASSERT_EQ(r.value("ok", false), true) << corte(p.de, p.ate) << ": " << r.dump();
    Comparacao comp = comparacao("comparação", r);
    const Json xlsx =
        chamar("exportar_comparacoes", {{"conta", historico.value("conta", "")},
                                        {"corretora", historico.value("corretora", "")},
                                        {"carimbo", "telas"},
                                        {"linhas", Json::array({comp.linha})},
                                        {"completa", false}});
    auto [agora, antes] =
        planilha("planilha",
                 xlsx.is_string() ? teste::ler_arquivo(fs::u8path(xlsx.get<string>())) : string(),
                 comp.linha);
    telas.push_back(std::move(comp.cartoes));
    telas.push_back(std::move(comp.resumo));
    telas.push_back(std::move(agora));
    conferir_corte(corte(p.de, p.ate), ponteiros(telas), PRINCIPAIS);

    std::vector<Tela> anteriores = telas_do_periodo(comp.de_ant, comp.ate_ant);
    anteriores.push_back(std::move(comp.cartoes_antes));
    anteriores.push_back(std::move(comp.resumo_antes));
    anteriores.push_back(std::move(antes));
    conferir_corte(corte(comp.de_ant, comp.ate_ant), ponteiros(anteriores),
                   {"operações", "resultado"});
  }

  // The last 7 and 30 days up to today, as the page's window, against the same days chosen as
  // a period (up to tomorrow, which both count).
  for (const auto& [n, de] : JANELAS) {
    if (std::none_of(dias.begin(), dias.end(),
                     [&](const auto& d) { return d.first >= de && d.first <= AMANHA; }))
      continue;
    std::vector<Tela> telas = telas_do_periodo(de, AMANHA, n);
    const Json escolhido = analise("conta", de, AMANHA);
    const string html_escolhido = escolhido.value("html", "");
    telas.push_back(pagina_da_conta("página da conta dos mesmos dias", html_escolhido));
    if (escolhido.value("n_manual", 0) > 0)
      telas.push_back(
          observacoes("observações da página dos mesmos dias", html_escolhido, de_quem(escolhido)));
    conferir_corte(janela(n), ponteiros(telas), PRINCIPAIS);
  }
}

INSTANTIATE_TEST_SUITE_P(Contas, Telas, ::testing::ValuesIn(CONTAS),
                         [](const ::testing::TestParamInfo<Conta>& info) {
                           return string(info.param.nome);
                         });

}  // namespace
}  // namespace vuro
