// Decoding and reading a terminal report of 100,000 closed positions, saved as UTF-16LE.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "decodificacao.hpp"
#include "numeros.hpp"
#include "relatorio/relatorio.hpp"
#include "texto.hpp"

namespace {

// Fixed-seed generator so every run reads the same bytes.
struct Sorteio {
  // Xorshift state. A zero state would stay zero forever, so it must be seeded nonzero.
  std::uint64_t s;
  std::uint64_t proximo() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  // Maps the next value modulo 1000001 onto [a, b] in steps of (b - a) / 1e6, with both ends
  // reachable.
  double entre(double a, double b) {
    return a + (b - a) * static_cast<double>(proximo() % 1000001) / 1e6;
  }
};

// Two digits for v in 0..99; for example, 7 gives "07".
std::string dois(unsigned v) {
  return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

// Months cycle through 12 every 28 days and days run 1 to 28, so every generated date exists. For
// example, day 30 at 3725 s gives "2024.02.03 01:02:05".
std::string horario(unsigned dia, unsigned segundos) {
  return "2024." + dois(1 + dia / 28 % 12) + "." + dois(1 + dia % 28) + " " +
         dois(segundos / 3600 % 24) + ":" + dois(segundos / 60 % 60) + ":" + dois(segundos % 60);
}

// Thousands with a blank, as the terminal writes large prices.
std::string preco(double x, int casas) {
  // For example, -1234567.891 with 2 places becomes "-1 234 567.89". The min with size covers text
  // without a point, where find returns npos.
  const std::string t = vuro::fixo(x, casas);
  const std::size_t sinal = t.starts_with('-') ? 1 : 0;
  const std::size_t ponto = std::min(t.find('.'), t.size());
  std::string s = t.substr(0, sinal);
  for (std::size_t i = sinal; i < ponto; ++i) {
    if (i > sinal && (ponto - i) % 3 == 0) s += ' ';
    s += t[i];
  }
  return s + t.substr(ponto);
}

// Builds the account header, n position rows at 200 per day, then empty order and result sections
// and a balance line. Position rows end in \r\n while the other lines end in \n, so the reader
// meets both line endings.
std::string relatorio_utf8(std::size_t n) {
  static const char* const ativos[] = {"WINJ24", "WDOJ24", "PETR4", "VALE3", "EURUSD", "XAUUSD"};
  Sorteio r{0x9E3779B97F4A7C15ull};
  std::string h;
  h.reserve(n * 260 + 4096);
  h += "<html><head><title>Relatório de Negociação</title></head><body><table>\n";
  h += "<tr align=\"left\"><th colspan=\"4\">Conta:</th><th colspan=\"9\"><b>51234567&nbsp;(BRL, "
       "CorretoraExemplo-Demo, demo, Hedge)</b></th></tr>\n";
  h += "<tr align=\"left\"><th colspan=\"4\">Empresa:</th><th colspan=\"9\"><b>Corretora Exemplo "
       "S.A.</b></th></tr>\n";
  h += "<tr align=\"center\"><th colspan=\"13\"><div><b>Posições</b></div></th></tr>\n";
  for (std::size_t i = 0; i < n; ++i) {
    const char* ativo = ativos[r.proximo() % 6];
    const bool compra = r.proximo() % 2 == 0;
    const double entrada = r.entre(10, 130000);
    const double saida = entrada * r.entre(0.99, 1.01);
    // About a third of rows lack stop and take, leaving their cells either empty or holding &nbsp;
    // by row parity, so the reader sees both kinds of blank.
    const bool com_stop = r.proximo() % 3 != 0;
    const unsigned dia = static_cast<unsigned>(i / 200);
    // Below 80000 s, so the close time 900 s later stays on the same day.
    const unsigned seg = static_cast<unsigned>(r.proximo() % 80000);
    h += i % 2 ? "<tr bgcolor=\"#F7F7F7\" align=\"right\">"
               : "<tr bgcolor=\"#FFFFFF\" align=\"right\">";
    h += "<td>" + horario(dia, seg) + "</td><td>" + std::to_string(1000000 + i) + "</td><td>" +
         ativo + "</td><td>" + (compra ? "buy" : "sell") + "</td><td>" +
         vuro::fixo(r.entre(0.01, 5), 2) + "</td><td>" + preco(entrada, 2) + "</td>";
    if (com_stop) {
      h += "<td>" + preco(entrada * 0.995, 2) + "</td><td>" + preco(entrada * 1.01, 2) + "</td>";
    } else {
      h += i % 2 ? "<td></td><td></td>" : "<td>&nbsp;</td><td>&nbsp;</td>";
    }
    h += "<td>" + horario(dia, seg + 900) + "</td><td>" + preco(saida, 2) + "</td><td>" +
         vuro::fixo(-r.entre(0, 5), 2) + "</td><td>0.00</td><td colspan=\"2\"><b>" +
         preco(r.entre(-900, 900), 2) + "</b></td></tr>\r\n";
  }
  h += "<tr align=\"center\"><th colspan=\"13\"><div><b>Ordens</b></div></th></tr>\n";
  h += "<tr align=\"center\"><th colspan=\"13\"><div><b>Resultados</b></div></th></tr>\n";
  h += "<tr align=\"right\"><td colspan=\"3\">Saldo:</td><td colspan=\"2\"><b>10 064.25</b></td>"
       "<td colspan=\"3\">Margem Livre:</td><td colspan=\"2\"><b>9 430.75</b></td></tr>\n";
  h += "</table></body></html>\n";
  return h;
}

// The way the terminal saves it: UTF-16LE with its mark.
std::string em_utf16le(std::string_view s) {
  // Starts with the byte order mark FF FE. Each UTF-8 code point read by ler_ponto advances i by
  // its length and is written low byte first.
  std::string b = "\xFF\xFE";
  b.reserve(s.size() * 2 + 2);
  for (std::size_t i = 0; i < s.size();) {
    const vuro::PontoDeCodigo p = vuro::ler_ponto(s, i);
    i += p.tamanho;
    auto unidade = [&b](char32_t u) {
      b.push_back(static_cast<char>(u & 0xFF));
      b.push_back(static_cast<char>(u >> 8));
    };
    if (p.valor < 0x10000) {
      unidade(p.valor);
    } else {
      // Code points above 0xFFFF become a surrogate pair: for example, U+1F600 leaves 0xF600,
      // giving D83D and DE00.
      unidade(0xD800 + ((p.valor - 0x10000) >> 10));
      unidade(0xDC00 + ((p.valor - 0x10000) & 0x3FF));
    }
  }
  return b;
}

double segundos_desde(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
  const std::string bytes = em_utf16le(relatorio_utf8(n));
  double melhor = 1e9, melhor_decodificar = 1e9;
  std::size_t lidas = 0;
  // Both times run from the same t0, so melhor includes the decoding that melhor_decodificar
  // measures alone.
  for (int rodada = 0; rodada < 5; ++rodada) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::string texto = vuro::decodificar_texto(bytes);
    melhor_decodificar = std::min(melhor_decodificar, segundos_desde(t0));
    const vuro::RelatorioTerminal r = vuro::ler_relatorio_html(texto);
    melhor = std::min(melhor, segundos_desde(t0));
    lidas = r.posicoes.size();
  }
  std::printf(
      "report of %zu positions, %.1f MB as UTF-16LE: decode + read best of 5 %.3f s "
      "(decode %.3f s), %zu positions read\n",
      n, static_cast<double>(bytes.size()) / 1e6, melhor, melhor_decodificar, lidas);
  // Exits with 1 unless every generated position was read back.
  return lidas == n ? 0 : 1;
}
