#include "datas.hpp"

#include <charconv>

#include "numeros.hpp"
#include "painel/dia_civil.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

// Part n (from 0) of s split at any of the separators; false when there are fewer parts.
bool parte(std::string_view s, std::string_view separadores, std::size_t n,
           std::string_view& saida) {
  std::size_t inicio = 0;
  for (std::size_t k = 0;; ++k) {
    const std::size_t fim = s.find_first_of(separadores, inicio);
    if (k == n) {
      saida =
          s.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio);
      return true;
    }
    if (fim == std::string_view::npos) return false;
    inicio = fim + 1;
  }
}

std::optional<std::uint32_t> ler_u32(std::string_view s) {
  const auto v = ler_sem_sinal(s, UINT32_MAX);
  if (!v) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

// Integer zero-padded to at least `largura` characters, a minus sign inside the width.
void anexar_preenchido(std::string& r, std::int64_t v, std::size_t largura) {
  char b[24];
  const auto res = std::to_chars(b, b + sizeof b, v);
  std::string_view t(b, static_cast<std::size_t>(res.ptr - b));
  if (t.size() >= largura) {
    r.append(t);
    return;
  }
  if (t[0] == '-') {
    r.push_back('-');
    t.remove_prefix(1);
    r.append(largura - 1 - t.size(), '0');
  } else {
    r.append(largura - t.size(), '0');
  }
  r.append(t);
}

}  // namespace

std::optional<DataHora> ler_data_hora(std::string_view texto) {
  const std::string_view t = aparar(texto);
  const std::size_t espaco = t.find(' ');
  if (espaco == std::string_view::npos) return std::nullopt;
  const std::string_view data = t.substr(0, espaco);
  const std::string_view hora = t.substr(espaco + 1);
  std::string_view p0, p1, p2, h0, h1, h2;
  if (!parte(data, ".-", 2, p2) || !parte(hora, ":", 1, h1)) return std::nullopt;
  parte(data, ".-", 0, p0);
  parte(data, ".-", 1, p1);
  parte(hora, ":", 0, h0);
  const auto ano = ler_com_sinal(p0, INT32_MIN, INT32_MAX);
  const auto mes = ler_u32(p1);
  const auto dia = ler_u32(p2);
  const auto h = ler_u32(h0);
  const auto m = ler_u32(h1);
  if (!ano || !mes || !dia || !h || !m) return std::nullopt;
  DataHora d;
  d.ano = static_cast<std::int32_t>(*ano);
  d.mes = *mes;
  d.dia = *dia;
  d.hora = *h;
  d.minuto = *m;
  d.segundo = parte(hora, ":", 2, h2) ? ler_u32(h2).value_or(0) : 0;
  return d;
}

int dia_da_semana(std::int64_t dia) {
  // (dia + 3) mod 7 without overflowing near the ends of the range
  std::int64_t r = dia % 7;
  if (r < 0) r += 7;
  return static_cast<int>((r + 3) % 7);
}

std::int64_t semana_desde_1970(std::int64_t dia) {
  std::int64_t q = dia / 7;
  std::int64_t r = dia % 7;
  if (r < 0) {
    r += 7;
    --q;
  }
  return r + 3 >= 7 ? q + 1 : q;
}

DataHora data_hora_da_operacao(const Operacao& op) {
  if (auto d = ler_data_hora(op.fechamento)) return *d;
  if (auto d = ler_data_hora(op.abertura)) return *d;
  return {};
}

std::string texto_do_dia(const DataHora& d) {
  std::string r;
  r.reserve(10);
  anexar_preenchido(r, d.ano, 4);
  r.push_back('-');
  anexar_preenchido(r, d.mes, 2);
  r.push_back('-');
  anexar_preenchido(r, d.dia, 2);
  return r;
}

std::string dia_da_operacao(const Operacao& op) {
  return texto_do_dia(data_hora_da_operacao(op));
}

std::uint32_t dias_no_mes(std::int64_t ano, std::uint32_t mes) {
  static constexpr std::uint32_t DIAS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mes < 1 || mes > 12) return 0;
  if (mes == 2 && ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0)) return 29;
  return DIAS[mes - 1];
}

bool dia_do_calendario(const DataHora& d) {
  return d.ano >= PRIMEIRO_ANO && d.ano <= ULTIMO_ANO && d.dia >= 1 &&
         d.dia <= dias_no_mes(d.ano, d.mes);
}

std::optional<std::int64_t> dia_do_texto(std::string_view dia) {
  const std::optional<DataHora> d = ler_data_hora(std::string(dia) + " 00:00");
  if (!d || !dia_do_calendario(*d)) return std::nullopt;
  return dias_desde_1970(*d);
}

std::optional<DataHora> somar_minutos(const DataHora& d, std::int64_t minutos) {
  if (!dia_do_calendario(d) || d.hora > 23 || d.minuto > 59) return std::nullopt;
  // A clock offset moves a moment by less than a day: at most to a neighbouring day, found
  // without day numbers (a million operations move twice each as an account is read).
  if (minutos > -1440 && minutos < 1440) {
    DataHora r = d;
    std::int64_t no_dia = std::int64_t{d.hora} * 60 + d.minuto + minutos;
    if (no_dia < 0) {
      no_dia += 1440;
      if (r.dia > 1) {
        --r.dia;
      } else if (r.mes > 1) {
        --r.mes;
        r.dia = dias_no_mes(r.ano, r.mes);
      } else {
        if (r.ano == PRIMEIRO_ANO) return std::nullopt;
        --r.ano, r.mes = 12, r.dia = 31;
      }
    } else if (no_dia >= 1440) {
      no_dia -= 1440;
      if (r.dia < dias_no_mes(r.ano, r.mes)) {
        ++r.dia;
      } else if (r.mes < 12) {
        ++r.mes, r.dia = 1;
      } else {
        if (r.ano == ULTIMO_ANO) return std::nullopt;
        ++r.ano, r.mes = 1, r.dia = 1;
      }
    }
    r.hora = static_cast<std::uint32_t>(no_dia / 60);
    r.minuto = static_cast<std::uint32_t>(no_dia % 60);
    return r;
  }
  // The calendar spans some 5.3 billion minutes: a larger shift leaves it whatever the start.
  constexpr std::int64_t LIMITE = (ULTIMO_DIA - PRIMEIRO_DIA + 1) * 1440;
  if (minutos > LIMITE || minutos < -LIMITE) return std::nullopt;
  const std::int64_t total =
      dias_desde_1970(d) * 1440 + std::int64_t{d.hora} * 60 + d.minuto + minutos;
  const std::int64_t dia = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
  if (dia < PRIMEIRO_DIA || dia > ULTIMO_DIA) return std::nullopt;
  const std::int64_t minuto_do_dia = total - dia * 1440;
  const DiaCivil c = dia_civil(dia);
  DataHora r = d;
  r.ano = static_cast<std::int32_t>(c.ano);
  r.mes = c.mes;
  r.dia = c.dia;
  r.hora = static_cast<std::uint32_t>(minuto_do_dia / 60);
  r.minuto = static_cast<std::uint32_t>(minuto_do_dia % 60);
  return r;
}

namespace {

// A day or month text as its numbers: year (a leading '-' is its sign), month and, for a day,
// the day of the month (0 for a month).
struct NumerosDoDia {
  std::int64_t ano = 0;
  std::uint64_t mes = 0;
  std::uint64_t dia = 0;
  auto operator<=>(const NumerosDoDia&) const = default;
};

std::optional<NumerosDoDia> numeros_do_dia(std::string_view t) {
  const bool negativo = !t.empty() && t.front() == '-';
  if (negativo) t.remove_prefix(1);
  std::uint64_t partes[3] = {0, 0, 0};
  std::size_t n = 0;
  const char* p = t.data();
  const char* const fim = t.data() + t.size();
  for (;;) {
    if (n == 3) return std::nullopt;
    // Digits only, at least one: from_chars takes no sign and no blank.
    const auto [q, erro] = std::from_chars(p, fim, partes[n]);
    if (erro != std::errc() || q == p) return std::nullopt;
    ++n;
    if (q == fim) break;
    if (*q != '-') return std::nullopt;
    p = q + 1;
  }
  if (n < 2 || partes[0] > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
  const auto ano = static_cast<std::int64_t>(partes[0]);
  return NumerosDoDia{negativo ? -ano : ano, partes[1], n == 3 ? partes[2] : 0};
}

// "YYYY-MM-DD" or "YYYY-MM" with four digits of year: byte order is already number order.
bool forma_comum(std::string_view t) {
  if (t.size() != 10 && t.size() != 7) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const bool traco = i == 4 || i == 7;
    if (traco ? t[i] != '-' : static_cast<unsigned char>(t[i] - '0') > 9) return false;
  }
  return true;
}

}  // namespace

bool dia_antes(std::string_view a, std::string_view b) {
  if (a.size() == b.size() && forma_comum(a) && forma_comum(b)) return a < b;
  const auto na = numeros_do_dia(a), nb = numeros_do_dia(b);
  if (na.has_value() != nb.has_value()) return !na;
  if (na && *na != *nb) return *na < *nb;
  return a < b;
}

namespace {

// "a-b-c" into its three parts; false for any other number of parts. A '-' before a digit at
// the start is a year's sign, not a separator.
bool tres_partes(std::string_view dia, std::string_view (&p)[3]) {
  const bool sinal =
      dia.size() > 1 && dia[0] == '-' && static_cast<unsigned char>(dia[1] - '0') < 10;
  const std::size_t a = dia.find('-', sinal ? 1 : 0);
  if (a == std::string_view::npos) return false;
  const std::size_t b = dia.find('-', a + 1);
  if (b == std::string_view::npos || dia.find('-', b + 1) != std::string_view::npos) return false;
  p[0] = dia.substr(0, a);
  p[1] = dia.substr(a + 1, b - a - 1);
  p[2] = dia.substr(b + 1);
  return true;
}

// Whether two days are in the same year; a text that does not read as a day counts as such.
bool no_mesmo_ano(std::string_view a, std::string_view b) {
  std::string_view pa[3], pb[3];
  return !tres_partes(a, pa) || !tres_partes(b, pb) || pa[0] == pb[0];
}

}  // namespace

std::string data_br(std::string_view dia) {
  std::string_view p[3];
  if (!tres_partes(dia, p)) return std::string(dia);
  std::string r;
  r.reserve(dia.size());
  r.append(p[2]).append("/").append(p[1]).append("/").append(p[0]);
  return r;
}

std::string dia_mes_br(std::string_view dia) {
  std::string_view p[3];
  if (!tres_partes(dia, p)) return std::string(dia);
  std::string r;
  r.append(p[2]).append("/").append(p[1]);
  return r;
}

std::string dia_mes_br_no_ano_de(std::string_view dia, std::string_view referencia) {
  return no_mesmo_ano(dia, referencia) ? dia_mes_br(dia) : data_br(dia);
}

std::string intervalo_br(std::string_view de, std::string_view ate) {
  if (no_mesmo_ano(de, ate)) return dia_mes_br(de) + " a " + dia_mes_br(ate);
  return data_br(de) + " a " + data_br(ate);
}

std::string data_hora_br(std::string_view data_hora) {
  const std::optional<DataHora> d = ler_data_hora(data_hora);
  if (!d) return std::string(data_hora);
  std::string r = data_br(texto_do_dia(*d));
  r.push_back(' ');
  anexar_preenchido(r, d->hora, 2);
  r.push_back(':');
  anexar_preenchido(r, d->minuto, 2);
  return r;
}

}  // namespace vuro
