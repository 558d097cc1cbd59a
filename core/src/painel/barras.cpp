/*
 * Builds the HTML for the horizontal bar list and the cumulative result curve by filling fixed
 * templates through `preencher`, whose numbered fields take the values in list order. Bars are
 * scaled to the largest non-NaN magnitude. The curve is mapped into a 760 × 190 box, with the zero
 * level always inside the drawn span. Sign classes colour figures, treating a value that reads as
 * 0,00 as zero.
 */
#include "painel/barras.hpp"

#include <algorithm>
#include <cmath>

#include "formatacao.hpp"
#include "modelo.hpp"

namespace vuro {

namespace {

// The width is a percentage of the 100-unit view box; `{2}` and `{3}` carry the same class, one
// for the rect and one for the value text.
constexpr std::string_view BARRA =
    "<div class='p-barra'><span class='p-rot'>{0}</span><span class='p-trilho'><svg viewBox='0 0 "
    "100 10' preserveAspectRatio='none' aria-hidden='true'><rect x='0' y='0' height='10' "
    "width='{1:.2}' class='{2}'/></svg></span><span class='p-val {3}'>{4}</span><span "
    "class='p-qtd'>{5:n} op</span></div>";
constexpr std::string_view CURVA =
    "<svg viewBox='0 0 {0} {1}' class='curva' preserveAspectRatio='none' role='img' "
    "aria-label='Evolução do resultado ao longo do período'><path d='{2}' fill='{3}' "
    "opacity='.10'/><line x1='8' x2='{4:.0}' y1='{5:.1}' y2='{6:.1}' class='zeroline'/><path "
    "d='{7}' fill='none' stroke='{3}' stroke-width='2' stroke-linejoin='round' "
    "stroke-linecap='round'/></svg>";

// This is a floor for divisors: when every value is zero, bar widths come out 0 and a flat curve
// sits on the bottom edge, with no division by zero.
constexpr double MINIMO = 1e-9;

}  // namespace

std::string_view classe_do_sinal(double x) {
  // Every coloured figure is written with two decimals: one that reads 0,00 is not coloured.
  if (le_como_zero(x)) return "zero";
  return x > 0 ? "pos" : "neg";
}

std::string_view classe_ou_zero(std::string_view classe, double x) {
  return le_como_zero(x) ? "zero" : classe;
}

std::string barras_html(std::vector<LinhaBarra> linhas) {
  if (linhas.empty()) return "<p class='vazio'>Ainda juntando dados.</p>";
  double maior = MINIMO;
  for (const LinhaBarra& l : linhas)
    if (!std::isnan(l.valor)) maior = std::max(maior, std::fabs(l.valor));
  std::string html = "<div class='p-barras'>";
  for (LinhaBarra& l : linhas) {
    std::string_view classe = classe_do_sinal(l.valor);
    html += preencher(BARRA, {escapar_html(l.rotulo), std::fabs(l.valor) * 100 / maior, classe,
                              classe, formatar_dinheiro(l.valor), l.n});
  }
  html += "</div>";
  return html;
}

std::string barras_por_dia_da_semana(std::vector<LinhaBarra> linhas) {
  if (linhas.empty()) return barras_html({});
  return barras_html(std::move(linhas)) +
         "<p class='nota-fuso'>Cada operação conta no dia da semana em que foi aberta; o "
         "calendário e os totais de cada dia a contam no dia em que foi fechada.</p>";
}

std::string curva_html(const std::vector<PontoCurva>& pontos) {
  if (pontos.size() < 2) return "<p class='vazio'>Ainda juntando dados para desenhar a curva.</p>";
  // Starting both at 0 keeps zero inside [base, topo], so the zero line always falls within the
  // plot.
  double topo = 0, base = 0;
  for (const PontoCurva& p : pontos) {
    if (std::isnan(p.acumulado)) continue;
    topo = std::max(topo, p.acumulado);
    base = std::min(base, p.acumulado);
  }
  const double vao = std::max(topo - base, MINIMO);
  const double ultimo = static_cast<double>(pontos.size() - 1);
  // Maps `base` to y = 170 and `topo` to y = 10. For {−50, 30, −70}, base −70 and span 100 put
  // zero at (1 − 0.7)·160 + 10 = 58.
  auto y = [&](double v) { return (1 - (v - base) / vao) * 160 + 10; };

  std::string linha;
  linha.reserve(pontos.size() * 16);
  for (std::size_t i = 0; i < pontos.size(); ++i) {
    // x runs from 8 at the first point to 752 at the last, in equal steps.
    double x = static_cast<double>(i) * 744 / ultimo + 8;
    linha += preencher("{0}{1:.1},{2:.1}", {i == 0 ? "M" : " L", x, y(pontos[i].acumulado)});
  }
  std::string area =
      preencher("{0} L{1:.1},{2:.1} L{3:.1},{4:.1} Z", {linha, 752.0, 170.0, 8.0, 170.0});
  // A NaN last point fails `>= 0`, so the curve takes the negative colour.
  std::string_view cor = pontos.back().acumulado >= 0 ? "var(--pos)" : "var(--neg)";
  double zero = y(0);
  return preencher(CURVA, {760, 190, area, cor, 752.0, zero, zero, linha});
}

}  // namespace vuro
