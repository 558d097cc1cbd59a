/*
 * Pins the exact markup of the bar list and the result curve, built by hand in `barra` and `svg`,
 * so any change to a template, a number format or the scale shows up here. Also checks the colour
 * classes at the edge of 0,00.
 */
#include "painel/barras.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "estrutura_html.hpp"

namespace vuro {
namespace {

// Builds one bar as `barras_html` writes it, with width and class given as text.
std::string barra(const std::string& rotulo, const std::string& largura, const std::string& classe,
                  const std::string& valor, const std::string& n) {
  return "<div class='p-barra'><span class='p-rot'>" + rotulo +
         "</span><span class='p-trilho'><svg viewBox='0 0 100 10' preserveAspectRatio='none' "
         "aria-hidden='true'><rect x='0' y='0' height='10' width='" +
         largura + "' class='" + classe + "'/></svg></span><span class='p-val " + classe + "'>" +
         valor + "</span><span class='p-qtd'>" + n + " op</span></div>";
}

TEST(ClasseDoSinal, PositivoNegativoEOResto) {
  EXPECT_EQ(classe_do_sinal(0.01), "pos");
  EXPECT_EQ(classe_do_sinal(-0.01), "neg");
  EXPECT_EQ(classe_do_sinal(0.0), "zero");
  EXPECT_EQ(classe_do_sinal(-0.0), "zero");
  EXPECT_EQ(classe_do_sinal(std::nan("")), "zero");
  // A figure written as 0,00 is zero, whatever the dust below the cent.
  EXPECT_EQ(classe_do_sinal(-0.004), "zero");
  EXPECT_EQ(classe_do_sinal(0.004), "zero");
  EXPECT_EQ(classe_do_sinal(-1e-12), "zero");
  EXPECT_EQ(classe_do_sinal(0.005), "pos");  // written 0,01
  EXPECT_EQ(classe_do_sinal(-0.005), "neg");
  // A figure coloured by what it is, not by its sign, loses the colour when it reads 0,00.
  EXPECT_EQ(classe_ou_zero("neg", 12.5), "neg");
  EXPECT_EQ(classe_ou_zero("neg", 0.004), "zero");
  EXPECT_EQ(classe_ou_zero("pos", 0.0), "zero");
}

TEST(BarrasHtml, AMaiorMagnitudeEnchaOTrilho) {
  EXPECT_EQ(barras_html({}), "<p class='vazio'>Ainda juntando dados.</p>");
  // A single row fills the track at 100.00; a negative amount is written with the typographic
  // minus sign.
  EXPECT_EQ(barras_html({{"Ásia", 3, -50}}),
            "<div class='p-barras'>" + barra("Ásia", "100.00", "neg", "−50,00", "3") + "</div>");
  // 40 against the largest magnitude, 80, gives width 50.00.
  EXPECT_EQ(barras_html({{"a", 2, 40}, {"b", 1, -80}, {"c", 7, 0}}),
            "<div class='p-barras'>" + barra("a", "50.00", "pos", "40,00", "2") +
                barra("b", "100.00", "neg", "−80,00", "1") +
                barra("c", "0.00", "zero", "0,00", "7") + "</div>");
}

TEST(BarrasHtml, ValoresTodosZeroENaoNumeros) {
  // With every value zero, the floor on the divisor keeps the widths at 0.00.
  std::string html = barras_html({{"x", 1, 0}, {"y", 1, 0}});
  EXPECT_EQ(html, "<div class='p-barras'>" + barra("x", "0.00", "zero", "0,00", "1") +
                      barra("y", "0.00", "zero", "0,00", "1") + "</div>");
  // A NaN row does not spoil the scale of the others.
  html = barras_html({{"x", 1, std::nan("")}, {"y", 1, 25}});
  EXPECT_NE(html.find(barra("y", "100.00", "pos", "25,00", "1")), std::string::npos);
}

TEST(BarrasHtml, RotuloEscapado) {
  std::string html = barras_html({{"<b>&'\"", 1, 1}});
  EXPECT_NE(html.find("<span class='p-rot'>&lt;b&gt;&amp;&#39;&quot;</span>"), std::string::npos);
  // An empty result means the escaped markup is well formed.
  EXPECT_EQ(teste::problemas_de_estrutura(html), "");
}

// Only the accumulated value matters to the curve; the date is the same for every point.
std::vector<PontoCurva> curva(std::initializer_list<double> valores) {
  std::vector<PontoCurva> pontos;
  for (double v : valores) pontos.push_back({"2025-01-01", v});
  return pontos;
}

std::string svg(const std::string& linha, const std::string& cor, const std::string& zero) {
  return "<svg viewBox='0 0 760 190' class='curva' preserveAspectRatio='none' role='img' "
         "aria-label='Evolução do resultado ao longo do período'><path d='" +
         linha + " L752.0,170.0 L8.0,170.0 Z' fill='" + cor +
         "' opacity='.10'/><line x1='8' x2='752' y1='" + zero + "' y2='" + zero +
         "' class='zeroline'/><path d='" + linha + "' fill='none' stroke='" + cor +
         "' stroke-width='2' stroke-linejoin='round' stroke-linecap='round'/></svg>";
}

TEST(CurvaHtml, PoucosPontosDaoOParagrafo) {
  const std::string vazio = "<p class='vazio'>Ainda juntando dados para desenhar a curva.</p>";
  EXPECT_EQ(curva_html({}), vazio);
  EXPECT_EQ(curva_html(curva({10})), vazio);
}

TEST(CurvaHtml, CaminhoEscalaELinhaDoZero) {
  // From 0 to 100, base 0 maps to y 170 and the top to y 10, while x spans 8 to 752. The other
  // cases follow the same mapping; the middle point of three sits at x 380.
  EXPECT_EQ(curva_html(curva({0, 100})), svg("M8.0,170.0 L752.0,10.0", "var(--pos)", "170.0"));
  // Never above zero: T = 0, the zero line on top.
  EXPECT_EQ(curva_html(curva({-10, -40, -20})),
            svg("M8.0,50.0 L380.0,170.0 L752.0,90.0", "var(--neg)", "10.0"));
  // Flat at zero: every point at the bottom, positive colour.
  EXPECT_EQ(curva_html(curva({0, 0})), svg("M8.0,170.0 L752.0,170.0", "var(--pos)", "170.0"));
  // Crossing zero: the zero line inside the box.
  EXPECT_EQ(curva_html(curva({-50, 30, -70})),
            svg("M8.0,138.0 L380.0,10.0 L752.0,170.0", "var(--neg)", "58.0"));
}

TEST(CurvaHtml, NaoNumeroNoFimPintaNegativo) {
  // The NaN is left out of the scale, so 10 is the top and the first point sits at y 10. The NaN
  // last point then gives the negative colour.
  std::string html = curva_html(curva({10, std::nan("")}));
  EXPECT_NE(html.find("fill='var(--neg)'"), std::string::npos);
  EXPECT_NE(html.find("M8.0,10.0 L"), std::string::npos);
}

}  // namespace
}  // namespace vuro
