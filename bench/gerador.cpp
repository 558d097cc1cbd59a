/*
 * Builds synthetic monitor positions files from one seeded Sorteio stream. gerar_posicoes_csv
 * walks n trades in order of close time, draws each trade's symbol, side, size, prices, owner and
 * stop history, and appends the line with small to_chars helpers and a date formatter. Every draw
 * happens in a fixed order, so the bytes depend only on the arguments. gerar_operacoes parses that
 * text back, and gerar_pasta_mt5 writes it beside a fixed conta.csv stamped 09:00 on
 * dia_seguinte_ao_gerado.
 */
#include "gerador.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>

#include "datas.hpp"
#include "painel/dia_civil.hpp"

namespace vuro {

namespace {

// splitmix64: tiny, fast, and the same on every platform (std distributions are not).
struct Sorteio {
  // The seed is the whole state, and each draw advances it once, so inserting, removing or
  // reordering any draw below changes every later byte of the file.
  std::uint64_t estado;
  std::uint64_t proximo() {
    std::uint64_t z = (estado += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // uniform in [0, n)
  std::uint64_t ate(std::uint64_t n) { return proximo() % n; }
  // uniform in [0, 1)
  double unitario() { return static_cast<double>(proximo() >> 11) * 0x1.0p-53; }
  bool chance(double p) { return unitario() < p; }
};

// passo scales both the stop distance and the price move, and casas is the number of decimals
// written for this symbol's prices.
struct Ativo {
  const char* simbolo;
  double preco;
  double passo;        // typical stop distance
  double valor_ponto;  // money per 1.0 of price per lot
  int casas;
};

const Ativo ATIVOS[] = {
    {"EURUSD", 1.0850, 0.0020, 100000.0, 5}, {"GBPUSD", 1.2650, 0.0025, 100000.0, 5},
    {"USDJPY", 148.50, 0.30, 670.0, 3},      {"XAUUSD", 2030.00, 5.00, 100.0, 2},
    {"US30", 37500.0, 60.0, 1.0, 1},         {"WIN$N", 128000.0, 150.0, 0.2, 0},
};

// to_chars ignores the locale, so 1.085 with 5 places becomes "1.08500", always with a dot.
void numero(std::string& r, double x, int casas) {
  char b[64];
  const auto res = std::to_chars(b, b + sizeof b, x, std::chars_format::fixed, casas);
  r.append(b, res.ptr);
}

void inteiro(std::string& r, std::uint64_t x) {
  char b[24];
  const auto res = std::to_chars(b, b + sizeof b, x);
  r.append(b, res.ptr);
}

// Keeps only the last two digits, zero-padded: 7 gives "07".
void dois(std::string& r, std::uint32_t x) {
  r.push_back(static_cast<char>('0' + x / 10 % 10));
  r.push_back(static_cast<char>('0' + x % 10));
}

// Civil date of a day number (inverse of dias_desde_1970), then "YYYY.MM.DD HH:MM:SS".
void momento(std::string& r, std::int64_t segundos) {
  // Months come out March-first (mp 10 and 11 are January and February, hence the year bump
  // below). For segundos 0: era 4, yoe 369, doy 306, mp 10, day 1, month 1, year 369 + 1600 + 1 =
  // 1970.
  const std::int64_t z = segundos / 86400 + 719468;
  const std::int64_t s = segundos % 86400;
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const auto dia = static_cast<std::uint32_t>(doy - (153 * mp + 2) / 5 + 1);
  const auto mes = static_cast<std::uint32_t>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t ano = yoe + era * 400 + (mes <= 2 ? 1 : 0);
  inteiro(r, static_cast<std::uint64_t>(ano));
  r.push_back('.');
  dois(r, mes);
  r.push_back('.');
  dois(r, dia);
  r.push_back(' ');
  dois(r, static_cast<std::uint32_t>(s / 3600));
  r.push_back(':');
  dois(r, static_cast<std::uint32_t>(s / 60 % 60));
  r.push_back(':');
  dois(r, static_cast<std::uint32_t>(s % 60));
}

}  // namespace

std::string gerar_posicoes_csv(std::size_t n, std::uint64_t semente, std::int64_t dias,
                               std::int64_t primeiro_dia, MagicsGerados magics) {
  Sorteio sorteio{semente};
  std::string r;
  r.reserve(170 * n + 256);
  r += "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;"
       "commission;swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;"
       "sl_afastamentos;saldo_abertura;posicoes_abertas\n";
  const std::int64_t inicio = primeiro_dia * 86400;
  const std::int64_t duracao_total = dias * 86400;
  // 1000 trades over 730 days give 63072000 / 1000 = 63072 s between closes on average; with n
  // zero the loop never runs and only the header is returned.
  const std::int64_t passo = n ? duracao_total / static_cast<std::int64_t>(n) : 0;
  // Tickets grow by 1 to 5 per line, so they stay unique and increasing.
  std::uint64_t ticket = 50000000 + sorteio.ate(1000000);
  // The balance each trade opened with, as a monitor writes it: the first balance and the results
  // of the trades that had closed by then (closes only grow, so a search finds them). No money
  // moves in or out.
  std::vector<std::int64_t> fechamentos;
  std::vector<double> fechado = {10000.0};
  fechamentos.reserve(n);
  fechado.reserve(n + 1);
  std::int64_t fechamento = inicio + 8 * 3600;
  // Each step is drawn from [0, 2·passo), averaging passo; when passo is 0 or 1 every close moves
  // by exactly 1 s.
  for (std::size_t i = 0; i < n; ++i) {
    // closes increase: an average step of `passo`, never backwards
    fechamento +=
        passo > 1 ? static_cast<std::int64_t>(sorteio.ate(static_cast<std::uint64_t>(2 * passo)))
                  : 1;
    // One trade in ten lasts up to two days, the rest up to two hours; the opening may fall before
    // the first day.
    const std::int64_t duracao =
        30 + static_cast<std::int64_t>(sorteio.ate(sorteio.chance(0.1) ? 172800 : 7200));
    const std::int64_t abertura = fechamento - duracao;
    const Ativo& a = ATIVOS[sorteio.ate(std::size(ATIVOS))];
    const bool compra = sorteio.chance(0.55);
    const double volume =
        static_cast<double>(1 + sorteio.ate(sorteio.chance(0.2) ? 100 : 10)) / 100.0;
    // The move runs from -1.4 to +1.6 steps in the trade's favour, so results lean positive.
    const double entrada = a.preco * (1.0 + (sorteio.unitario() - 0.5) * 0.2);
    const double lado = compra ? 1.0 : -1.0;
    const double distancia = a.passo * (0.5 + sorteio.unitario() * 1.5);
    const double movimento = a.passo * (sorteio.unitario() * 3.0 - 1.4);
    const double saida = entrada + lado * movimento;
    // lado × (saida − entrada) equals movimento, so profit is movimento × volume × valor_ponto in
    // cents: 0.0020 on 0.10 lot of EURUSD gives 20.00.
    const double lucro =
        std::round(lado * (saida - entrada) * volume * a.valor_ponto * 100.0) / 100.0;
    // 7.00 per lot, negative: 0.10 lot gives -0.70.
    const double comissao = -std::round(volume * 700.0) / 100.0;
    const double swap =
        sorteio.chance(0.15) ? -std::round(sorteio.unitario() * 300.0) / 100.0 : 0.0;

    // who: half manual, the rest among robots; a few read as manual by magic or comment
    std::uint64_t magic = 0;
    const char* comentario = "";
    // Values 0–9 keep magic 0, so half the trades are manual.
    const std::uint64_t quem = sorteio.ate(20);
    if (quem >= 10 && quem < 14)
      magic = 1001, comentario = "grade";
    else if (quem >= 14 && quem < 17)
      magic = 2002, comentario = "tendencia v2";
    else if (quem == 17)
      magic = 3003;
    else if (quem == 18)
      magic = 4004, comentario = "scalper 4004";
    else if (quem == 19)
      magic = sorteio.chance(0.5) ? 240804 : 555, comentario = "Valdor";
    // Drawn as above all the same, so the other columns keep their bytes; no operation is
    // read as manual then.
    if (magics == MagicsGerados::um_por_operacao) {
      magic = 1'000'000 + i;
      if (comentario == std::string_view("Valdor")) comentario = "";
    }

    r.reserve(r.size() + 200);
    inteiro(r, ticket);
    ticket += 1 + sorteio.ate(5);
    r.push_back(';');
    momento(r, abertura);
    r.push_back(';');
    momento(r, fechamento);
    r.push_back(';');
    r += a.simbolo;
    r += compra ? ";buy;" : ";sell;";
    numero(r, volume, 2);
    r.push_back(';');
    numero(r, entrada, a.casas);
    r.push_back(';');
    numero(r, saida, a.casas);
    r.push_back(';');
    numero(r, lucro, 2);
    r.push_back(';');
    numero(r, comissao, 2);
    r.push_back(';');
    numero(r, swap, 2);
    r.push_back(';');
    inteiro(r, magic);
    r.push_back(';');
    r += comentario;
    r.push_back(';');
    // Empty sl_inicial and sl_ultimo, the point value, then five empty fields keep 21 columns;
    // these lines draw fewer numbers, shifting every later draw.
    if (sorteio.chance(0.06)) {
      // the agent never saw this position open: only the point value is known
      r += ";;";
      numero(r, a.valor_ponto, 2);
      r += ";;;;;\n";
    } else {
      const bool sem_stop = sorteio.chance(0.12);
      const double sl_ini = sem_stop ? 0.0 : entrada - lado * distancia;
      double sl_ult = sl_ini;
      std::uint64_t mudancas = 0, afastamentos = 0;
      // Below 0.15 the stop is removed (one move away), up to 0.45 widened with every change
      // counted away, otherwise tightened with none away.
      if (!sem_stop && sorteio.chance(0.3)) {
        mudancas = 1 + sorteio.ate(4);
        const double u = sorteio.unitario();
        if (u < 0.15) {
          sl_ult = 0.0;  // removed
          afastamentos = 1;
        } else if (u < 0.45) {
          sl_ult = entrada - lado * distancia * 1.6;  // moved away
          afastamentos = mudancas;
        } else {
          sl_ult = entrada - lado * distancia * 0.3;  // tightened
        }
      }
      const int casas = a.casas;
      numero(r, sl_ini, casas);
      r.push_back(';');
      numero(r, sl_ult, casas);
      r.push_back(';');
      numero(r, a.valor_ponto, 2);
      r.push_back(';');
      numero(r, sorteio.chance(0.4) ? entrada + lado * distancia * 2.0 : 0.0, casas);
      r.push_back(';');
      inteiro(r, mudancas);
      r.push_back(';');
      inteiro(r, afastamentos);
      r.push_back(';');
      // upper_bound counts closes at or before the opening; since closes never decrease these are
      // the first k trades, whose results fechado[k] adds to 10000. Closes 100, 200, 300 with an
      // opening at 250 give k = 2.
      const auto antes = std::upper_bound(fechamentos.begin(), fechamentos.end(), abertura);
      numero(r, fechado[static_cast<std::size_t>(antes - fechamentos.begin())], 2);
      r.push_back(';');
      inteiro(r, sorteio.ate(4));
      r.push_back('\n');
    }
    // Pushed for every trade, including lines without stop data, so later balances count every
    // earlier result.
    fechamentos.push_back(fechamento);
    fechado.push_back(fechado.back() + lucro + comissao + swap);
  }
  return r;
}

std::vector<Operacao> gerar_operacoes(std::size_t n, std::uint64_t semente, std::int64_t dias) {
  return ler_posicoes_csv(gerar_posicoes_csv(n, semente, dias));
}

std::string dia_seguinte_ao_gerado(std::int64_t dias, std::int64_t primeiro_dia) {
  // closes advance by `dias` on average and never by more than twice that
  return texto_do_dia_civil(primeiro_dia + dias + 1);
}

bool gerar_pasta_mt5(const std::string& pasta, std::size_t n, std::uint64_t semente,
                     std::int64_t dias, std::int64_t primeiro_dia, MagicsGerados magics) {
  namespace fs = std::filesystem;
  const fs::path arquivos = fs::path(pasta) / "MQL5" / "Files" / "CadrixMonitor";
  std::error_code erro;
  // The error_code form turns a failure into false instead of an exception.
  fs::create_directories(arquivos, erro);
  if (erro) return false;
  const std::string ultimo = dia_seguinte_ao_gerado(dias, primeiro_dia);
  // Characters 0–3, 5–6 and 8–9 of the day text joined by dots, the form momento writes.
  std::string atualizado = ultimo.substr(0, 4) + "." + ultimo.substr(5, 2) + "." + ultimo.substr(8, 2) + " 09:00:00";
  const std::pair<fs::path, std::string> arquivos_escritos[] = {
      {arquivos / "posicoes.csv", gerar_posicoes_csv(n, semente, dias, primeiro_dia, magics)},
      {arquivos / "conta.csv",
       "campo;valor\nea_versao;4\nconta;51234567\ncorretora;Corretora Exemplo S.A.\nmoeda;USD\n"
       "saldo;25000.00\nfuso_servidor_min;120\nservidor_menos_local_min;300\natualizado;" +
           atualizado + "\n"}};
  for (const auto& [caminho, texto] : arquivos_escritos) {
    std::ofstream saida(caminho, std::ios::binary | std::ios::trunc);
    saida.write(texto.data(), static_cast<std::streamsize>(texto.size()));
    saida.close();
    // Checked after close, so a failed open or flush also counts; files written before a failure
    // stay on disk.
    if (!saida) return false;
  }
  return true;
}

}  // namespace vuro
