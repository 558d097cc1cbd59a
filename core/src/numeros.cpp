/*
 * Reads and writes decimal numbers without the C locale, so the process locale never changes the
 * decimal point. `ler_numero` first tries the short-decimal reader from the header. If that fails,
 * it checks the full grammar itself, hands the unsigned body to `from_chars` and applies the sign
 * afterwards. When `from_chars` reports a range error, `estoura_para_cima` decides between
 * infinity and zero. The integer readers share `so_digitos` for bounded digit runs, and the
 * writers go through `to_chars`, with `curto` rewriting scientific output without an exponent.
 */
#include "numeros.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace vuro {

namespace {

bool digito(char c) {
  return c >= '0' && c <= '9';
}

char minuscula_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool igual_sem_caixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only `a` is folded to lower case, so `b` must already be lower case: "INF" matches "inf",
    // but nothing matches "Inf" given as `b`.
    if (minuscula_ascii(a[i]) != b[i]) return false;
  }
  return true;
}

// Decimal exponent of the leading significant digit plus one (value = 0.d1d2… × 10^E),
// saturated; used only to tell overflow from underflow when from_chars reports range.
bool estoura_para_cima(std::string_view mantissa, std::string_view expoente) {
  std::int64_t e = 0;
  bool negativo = false;
  std::size_t i = 0;
  if (i < expoente.size() && (expoente[i] == '+' || expoente[i] == '-')) {
    negativo = expoente[i] == '-';
    ++i;
  }
  for (; i < expoente.size(); ++i) {
    // Accumulation stops once the value passes 10^9, so an exponent like 99999999999999999999
    // saturates instead of overflowing.
    if (e < 1'000'000'000) e = e * 10 + (expoente[i] - '0');
  }
  if (negativo) e = -e;
  std::int64_t posicao = 0;  // digits before the point, after leading zeros
  bool achou = false, depois_ponto = false;
  // Worked example: "0.000123" leaves `posicao` at -3 (three zeros after the point), and "12.5"
  // gives 2.
  for (char c : mantissa) {
    if (c == '.') {
      depois_ponto = true;
      continue;
    }
    if (!achou) {
      if (c == '0') {
        if (depois_ponto) --posicao;
        continue;
      }
      achou = true;
      if (!depois_ponto) posicao = 1;
      continue;
    }
    if (!depois_ponto) ++posicao;
  }
  // An all-zero mantissa counts as underflow and yields zero.
  if (!achou) return false;
  // `from_chars` already said the value is out of range, so a positive total can only mean too
  // large: "1e400" gives 1 + 400 > 0 (infinity), while "1e-400" gives 1 − 400 (zero).
  return e + posicao > 0;
}

}  // namespace

std::optional<double> ler_numero(std::string_view s) {
  // Most fields are short plain decimals.
  const char* p = s.data();
  const char* const fim = s.data() + s.size();
  // The fast path must consume the whole text; an exponent, too many digits or a letter falls
  // through to the full grammar below.
  if (double v; ler_decimal_curto(p, fim, '.', v) && p == fim) return v;
  std::size_t i = 0;
  bool negativo = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negativo = s[i] == '-';
    ++i;
  }
  const std::string_view corpo = s.substr(i);
  if (corpo.empty()) return std::nullopt;
  // Apart from '.', a body not starting with a digit must be exactly one of the words, in any
  // case: "infin" and "nan(1)" are refused.
  if (!digito(corpo[0]) && corpo[0] != '.') {
    double v;
    if (igual_sem_caixa(corpo, "inf") || igual_sem_caixa(corpo, "infinity")) {
      v = std::numeric_limits<double>::infinity();
    } else if (igual_sem_caixa(corpo, "nan")) {
      v = std::numeric_limits<double>::quiet_NaN();
    } else {
      return std::nullopt;
    }
    // The sign applies to NaN too, so "-nan" still reads as a NaN.
    return negativo ? -v : v;
  }
  // digits with at most one point and at least one digit, then an optional exponent
  std::size_t j = 0, digitos = 0;
  bool ponto = false;
  for (; j < corpo.size(); ++j) {
    const char c = corpo[j];
    if (digito(c)) {
      ++digitos;
    } else if (c == '.' && !ponto) {
      ponto = true;
    } else {
      break;
    }
  }
  // A lone "." has no digit and is refused.
  if (digitos == 0) return std::nullopt;
  const std::string_view mantissa = corpo.substr(0, j);
  std::string_view expoente;
  if (j < corpo.size()) {
    // After the mantissa only an exponent may follow, so "1,5", "1 " and "0x10" are refused.
    if (corpo[j] != 'e' && corpo[j] != 'E') return std::nullopt;
    std::size_t k = j + 1;
    if (k < corpo.size() && (corpo[k] == '+' || corpo[k] == '-')) ++k;
    const std::size_t inicio_digitos = k;
    while (k < corpo.size() && digito(corpo[k])) ++k;
    // The exponent needs at least one digit and must end the text: "1e" and "1e+" are refused.
    if (k == inicio_digitos || k != corpo.size()) return std::nullopt;
    expoente = corpo.substr(j + 1);
  }
  // from_chars takes '-' but not '+'; the sign is applied here instead.
  double v = 0;
  const auto r =
      std::from_chars(corpo.data(), corpo.data() + corpo.size(), v, std::chars_format::general);
  // On out-of-range `from_chars` leaves `v` unset, so the result is chosen here from the digits
  // themselves.
  if (r.ec == std::errc::result_out_of_range) {
    v = estoura_para_cima(mantissa, expoente) ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (r.ec != std::errc() || r.ptr != corpo.data() + corpo.size()) {
    return std::nullopt;
  }
  return negativo ? -v : v;
}

namespace {

// Decimal digits only, at least one, value at most `maximo`.
std::optional<std::uint64_t> so_digitos(std::string_view s, std::uint64_t maximo) {
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (const char c : s) {
    if (!digito(c)) return std::nullopt;
    const auto d = static_cast<std::uint64_t>(c - '0');
    // The check keeps v*10+d within `maximo`. With UINT32_MAX, "4294967295" passes at its last
    // digit (429496729 ≤ 429496729), while "4294967296" fails.
    if (d > maximo || v > (maximo - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

}  // namespace

std::optional<std::uint64_t> ler_sem_sinal(std::string_view s, std::uint64_t maximo) {
  // Only '+' is dropped, so "-1" and "++1" fail at the digit check.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  return so_digitos(s, maximo);
}

std::optional<std::int64_t> ler_com_sinal(std::string_view s, std::int64_t minimo,
                                          std::int64_t maximo) {
  bool negativo = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negativo = s[0] == '-';
    s.remove_prefix(1);
  }
  // the magnitude may reach |INT64_MIN|, which only an unsigned number holds
  const std::uint64_t limite =
      negativo ? 0 - static_cast<std::uint64_t>(INT64_MIN) : static_cast<std::uint64_t>(INT64_MAX);
  const auto m = so_digitos(s, limite);
  if (!m) return std::nullopt;
  const std::int64_t v =
      negativo ? static_cast<std::int64_t>(0 - *m) : static_cast<std::int64_t>(*m);
  // Bounds are checked after the sign, so ("2147483648", INT32_MIN, INT32_MAX) is refused.
  if (v < minimo || v > maximo) return std::nullopt;
  return v;
}

std::string fixo(double x, int casas) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  if (casas < 0) casas = 0;
  // The largest finite double has 309 integer digits, so a sign, a point and `casas` decimals
  // always fit in `casas` + 330 bytes.
  std::string r(static_cast<std::size_t>(casas) + 330, '\0');
  const auto res = std::to_chars(r.data(), r.data() + r.size(), x, std::chars_format::fixed, casas);
  r.resize(static_cast<std::size_t>(res.ptr - r.data()));
  return r;
}

std::string agrupar_milhares(std::string_view digitos) {
  std::string r;
  r.reserve(digitos.size() + digitos.size() / 3);
  if (!digitos.empty() && digitos[0] == '-') {
    r.push_back('-');
    digitos.remove_prefix(1);
  }
  for (std::size_t i = 0; i < digitos.size(); ++i) {
    // A point goes before each digit whose count to the end is a multiple of three: "1234567" gets
    // one before index 1 and one before index 4, giving "1.234.567".
    if (i > 0 && (digitos.size() - i) % 3 == 0) r.push_back('.');
    r.push_back(digitos[i]);
  }
  return r;
}

void tirar_sinal_do_zero(std::string& texto) {
  if (texto.empty() || texto[0] != '-') return;
  for (std::size_t i = 1; i < texto.size(); ++i)
    if (texto[i] != '0' && texto[i] != '.' && texto[i] != ',') return;
  texto.erase(0, 1);
}

std::string curto(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  // Shortest round-trip digits, then written out without an exponent (padding with zeros,
  // never printing the exact binary tail of a large value).
  char b[64];
  // The shortest round-trip digits come out in scientific form, for example 123.456 as
  // "1.23456e+02".
  const auto res = std::to_chars(b, b + sizeof b, x, std::chars_format::scientific);
  const std::string_view t(b, static_cast<std::size_t>(res.ptr - b));
  std::string r;
  std::size_t i = 0;
  if (t[0] == '-') {
    r.push_back('-');
    ++i;
  }
  const std::size_t pos_e = t.find('e');
  std::string digitos;
  for (std::size_t k = i; k < pos_e; ++k) {
    if (t[k] != '.') digitos.push_back(t[k]);
  }
  int exp = 0;
  // The int overload of `from_chars` refuses '+', so it is skipped, while '-' is read.
  std::from_chars(t.data() + pos_e + (t[pos_e + 1] == '+' ? 2 : 1), t.data() + t.size(), exp);
  // value = d1.d2d3… × 10^exp: the point goes after exp + 1 digits
  const long ponto = static_cast<long>(exp) + 1;
  const long n = static_cast<long>(digitos.size());
  // For 1e-7 the digits are "1" and `ponto` is −6, giving "0.0000001"; 1e21 takes the next branch,
  // giving "1" followed by 21 zeros.
  if (ponto <= 0) {
    r += "0.";
    r.append(static_cast<std::size_t>(-ponto), '0');
    r += digitos;
  } else if (ponto >= n) {
    r += digitos;
    r.append(static_cast<std::size_t>(ponto - n), '0');
  } else {
    r.append(digitos, 0, static_cast<std::size_t>(ponto));
    r.push_back('.');
    r.append(digitos, static_cast<std::size_t>(ponto), std::string::npos);
  }
  return r;
}

std::int64_t saturar_i64(double x) {
  if (std::isnan(x)) return 0;
  // 2^63 is the first double past INT64_MAX, and casting it would be undefined, so this branch
  // saturates instead.
  if (x >= 9223372036854775808.0) return INT64_MAX;
  if (x <= -9223372036854775808.0) return INT64_MIN;
  // Conversion truncates toward zero: −2.9 gives −2.
  return static_cast<std::int64_t>(x);
}

}  // namespace vuro
