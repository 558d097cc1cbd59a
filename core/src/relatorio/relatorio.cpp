#include "relatorio/relatorio.hpp"

#include <array>
#include <cmath>

#include "numeros.hpp"
#include "relatorio/celula.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

constexpr std::size_t NADA = std::string_view::npos;
constexpr std::size_t CELULAS_DA_POSICAO = 13;
// Open and close times of a positions row, counted among all its cells.
constexpr std::size_t CELULA_ABERTURA = 0;
constexpr std::size_t CELULA_FECHAMENTO = 8;

// Clean texts of one row's cells. The strings are kept from row to row so that a large
// report is read without allocating per cell.
struct Celulas {
  std::vector<std::string> texto;
  std::size_t n = 0;
  std::string trabalho;

  std::string& nova() {
    if (n == texto.size()) texto.emplace_back();
    return texto[n++];
  }
};

// Next occurrence of `marca` at or after `de`, remembered so that a row with many "<td" and
// no "<th" (or the reverse) is not searched to its end once per cell.
struct ProximaMarca {
  std::string_view marca;
  std::size_t pos = 0;
  bool buscada = false;

  std::size_t em(std::string_view linha, std::size_t de) {
    if (!buscada || (pos != NADA && pos < de)) {
      pos = linha.find(marca, de);
      buscada = true;
    }
    return pos;
  }
};

// Every search stays inside the row's own markup.
void ler_celulas(std::string_view linha, Celulas& celulas) {
  celulas.n = 0;
  ProximaMarca td{"<td"}, th{"<th"};
  std::size_t pos = 0;
  while (true) {
    const std::size_t em_td = td.em(linha, pos);
    const std::size_t em_th = th.em(linha, pos);
    if (em_td == NADA && em_th == NADA) return;
    const bool eh_td = em_td < em_th;
    const std::size_t inicio = eh_td ? em_td : em_th;
    const std::size_t fim_abertura = linha.find('>', inicio);
    if (fim_abertura == NADA) return;
    const std::size_t fecho = linha.find(eh_td ? "</td" : "</th", fim_abertura + 1);
    if (fecho == NADA) return;
    limpar_celula(linha.substr(fim_abertura + 1, fecho - fim_abertura - 1), celulas.nova(),
                  celulas.trabalho);
    pos = fecho + 4;
  }
}

std::string_view sem_dois_pontos_finais(std::string_view s) {
  while (!s.empty() && s.back() == ':') s.remove_suffix(1);
  return s;
}

std::optional<SecaoRelatorio> secao_do_titulo(std::string_view t) {
  if (t.starts_with("posições abertas") || t.starts_with("posicoes abertas") ||
      t.starts_with("open positions")) {
    return SecaoRelatorio::PosicoesAbertas;
  }
  if (t.starts_with("posições") || t.starts_with("posicoes") || t.starts_with("positions")) {
    return SecaoRelatorio::Posicoes;
  }
  if (t.starts_with("ordens") || t.starts_with("orders")) return SecaoRelatorio::Ordens;
  return std::nullopt;
}

std::optional<double> acima_de_zero(std::string_view celula) {
  const std::optional<double> v = ler_numero_celula(celula);
  if (v && *v > 0 && std::isfinite(*v)) return v;
  return std::nullopt;
}

using CamposPosicao = std::array<std::string_view, CELULAS_DA_POSICAO>;

std::optional<PosicaoRelatorio> ler_posicao(const CamposPosicao& c) {
  const std::optional<std::uint64_t> id = ler_sem_sinal(c[1]);
  const std::optional<double> volume = ler_numero_celula(c[4]);
  const std::optional<double> entrada = ler_numero_celula(c[5]);
  const std::optional<double> saida = ler_numero_celula(c[9]);
  if (!id || !volume || !entrada || !saida) return std::nullopt;
  const std::optional<double> comissao = ler_numero_celula(c[10]);
  const std::optional<double> swap = ler_numero_celula(c[11]);
  const std::optional<double> lucro = ler_numero_celula(c[12]);
  // A number that is not finite would carry "inf" or "NaN" into every sum and page.
  for (const std::optional<double>& x : {volume, entrada, saida, comissao, swap, lucro})
    if (x && !std::isfinite(*x)) return std::nullopt;
  PosicaoRelatorio p;
  p.abertura = c[0];
  p.position_id = *id;
  p.symbol = c[2];
  p.type = c[3];
  p.volume = *volume;
  p.preco_ent = *entrada;
  p.sl_inicial = acima_de_zero(c[6]);
  p.tp = acima_de_zero(c[7]);
  p.fechamento = c[8];
  p.preco_sai = *saida;
  p.commission = comissao.value_or(0);
  p.swap = swap.value_or(0);
  p.profit = lucro.value_or(0);
  return p;
}

class Leitor {
 public:
  RelatorioTerminal resultado;

  void linha(const Celulas& celulas) {
    cheias_.clear();
    for (std::size_t i = 0; i < celulas.n; ++i) {
      if (!celulas.texto[i].empty()) cheias_.push_back(celulas.texto[i]);
    }
    if (cheias_.empty()) return;
    if (cheias_.size() >= 2) cabecalho();
    if (!resultado.saldo) saldo();
    if (cheias_.size() == 1) {
      if (const auto secao = secao_do_titulo(cheias_[0])) {
        secao_ = *secao;
        return;
      }
    }
    if (secao_ == SecaoRelatorio::Posicoes && parece_data_hora(cheias_[0])) posicao(celulas);
  }

 private:
  SecaoRelatorio secao_ = SecaoRelatorio::Nenhuma;
  std::vector<std::string_view> cheias_;  // the row's non-empty cells

  void cabecalho() {
    const std::string_view rotulo = sem_dois_pontos_finais(cheias_[0]);
    const std::string_view valor = cheias_[1];
    if (rotulo == "account" || rotulo == "conta") {
      // Clean cell text has single blanks as its only white space.
      resultado.conta = std::string(valor.substr(0, valor.find(' ')));
      const std::size_t abre = valor.find('(');
      const std::size_t fecha = valor.find(')');
      if (abre != NADA && fecha != NADA && fecha > abre) {
        std::string_view dentro = valor.substr(abre + 1, fecha - abre - 1);
        dentro = dentro.substr(0, dentro.find(','));
        resultado.moeda = std::string(aparar(dentro));
      }
    } else if (rotulo == "empresa" || rotulo == "company") {
      resultado.empresa = std::string(valor);
    }
  }

  void saldo() {
    for (std::size_t k = 0; k + 1 < cheias_.size(); ++k) {
      const std::string_view c = cheias_[k];
      if (!c.ends_with(':')) continue;
      const std::string_view rotulo = aparar(sem_dois_pontos_finais(c));
      if (rotulo == "saldo" || rotulo == "balance") {
        resultado.saldo = ler_numero_celula(cheias_[k + 1]);
      }
    }
  }

  // A trade without stop has empty S/L and T/P cells; dropping empty cells before counting
  // would lose it or shift its columns. Rows that show both times where a positions row has
  // them are read by the place of every cell; any other row by its non-empty cells.
  void posicao(const Celulas& celulas) {
    CamposPosicao campos;
    if (celulas.n >= CELULAS_DA_POSICAO && parece_data_hora(celulas.texto[CELULA_ABERTURA]) &&
        parece_data_hora(celulas.texto[CELULA_FECHAMENTO])) {
      for (std::size_t k = 0; k < CELULAS_DA_POSICAO; ++k) campos[k] = celulas.texto[k];
    } else if (cheias_.size() >= CELULAS_DA_POSICAO) {
      for (std::size_t k = 0; k < CELULAS_DA_POSICAO; ++k) campos[k] = cheias_[k];
    } else {
      return;
    }
    if (auto p = ler_posicao(campos)) resultado.posicoes.push_back(std::move(*p));
  }
};

}  // namespace

RelatorioTerminal ler_relatorio_html(std::string_view texto) {
  const std::string minusculo = minusculas(texto);
  const std::string_view t = minusculo;
  Celulas celulas;
  Leitor leitor;
  // A NUL stands where a crash or a copy lost bytes: the row that holds it cannot be trusted,
  // the others can (the NULs that end a file cut short only the row they end in).
  const bool com_nul = t.find('\0') != NADA;
  std::size_t pos = 0;
  while (true) {
    const std::size_t inicio = t.find("<tr", pos);
    if (inicio == NADA) break;
    const std::size_t fim = t.find("</tr", inicio);
    if (fim == NADA) break;  // an unterminated row is lost
    pos = fim + 4;
    if (com_nul && t.substr(inicio, fim - inicio).find('\0') != NADA) continue;
    ler_celulas(t.substr(inicio, fim - inicio), celulas);
    if (celulas.n > 0) leitor.linha(celulas);
  }
  return std::move(leitor.resultado);
}

}  // namespace vuro
