#include "operacao.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "datas.hpp"
#include "numeros.hpp"
#include "ordenacao.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

std::string_view campo(const std::vector<std::string_view>& campos, std::size_t i) {
  return i < campos.size() ? campos[i] : std::string_view();
}

// `aparar` for fields: most begin and end with a printable ASCII byte, and then there is nothing
// to trim.
inline std::string_view aparar_campo(std::string_view s) {
  const auto visivel = [](char c) { return static_cast<unsigned char>(c - 0x21) < 0x5F; };
  if (s.empty() || (visivel(s.front()) && visivel(s.back()))) return s;
  return aparar(s);
}

// Numbers that are not short plain decimals: a comma is a decimal point. Numbers are short,
// longer texts cannot read anyway unless they are long digit runs, which take the slow path.
std::optional<double> numero_longo(std::string_view t) {
  if (t.empty()) return std::nullopt;
  if (t.find(',') == std::string_view::npos) return ler_numero(t);
  char pequeno[64];
  std::string grande;
  char* destino = pequeno;
  if (t.size() > sizeof pequeno) {
    grande.assign(t);
    destino = grande.data();
  } else {
    std::memcpy(pequeno, t.data(), t.size());
  }
  std::replace(destino, destino + t.size(), ',', '.');
  return ler_numero(std::string_view(destino, t.size()));
}

// Numbers of fields travel as `NumeroOpcional` (no reading makes its absent value): unlike an
// std::optional<double>, it comes back from a call in a register.
inline NumeroOpcional numero_do_campo(std::string_view bruto) {
  const std::string_view t = aparar_campo(bruto);
  const char* p = t.data();
  const char* const fim = t.data() + t.size();
  if (double v; ler_decimal_curto(p, fim, ',', v) && p == fim) return v;
  return numero_longo(t);
}

// A value that is zero or not finite means nothing about a stop, a target or a point value:
// absent.
NumeroOpcional opcional(NumeroOpcional v) {
  if (!v || *v == 0.0 || !std::isfinite(*v)) return std::nullopt;
  return v;
}

NumeroOpcional numero_opcional(std::string_view bruto) {
  return opcional(numero_do_campo(bruto));
}

// A balance written as 0 or below says the account had nothing, unlike a stop of 0: it stays,
// and no share is measured on it. Only one that is not a finite number is absent.
NumeroOpcional saldo_opcional(NumeroOpcional v) {
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<std::uint32_t> contagem(const std::optional<std::uint64_t>& v) {
  if (!v) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

}  // namespace

std::optional<double> ler_numero_de_campo(std::string_view bruto) {
  return numero_do_campo(bruto);
}

std::string ler_campo_texto(const std::vector<std::string_view>& campos, std::size_t i) {
  return std::string(aparar_campo(campo(campos, i)));
}

double ler_campo_numero(const std::vector<std::string_view>& campos, std::size_t i) {
  return numero_do_campo(campo(campos, i)).value_or(0.0);
}

std::optional<double> ler_campo_opcional(const std::vector<std::string_view>& campos,
                                         std::size_t i) {
  return numero_opcional(campo(campos, i));
}

std::optional<std::uint32_t> ler_campo_contagem(const std::vector<std::string_view>& campos,
                                                std::size_t i) {
  return contagem(ler_sem_sinal(aparar_campo(campo(campos, i)), UINT32_MAX));
}

namespace {

StatusStop status_do_stop(const Operacao& op) {
  if (!op.tem_dados_stop) return StatusStop::Desconhecido;
  if (!op.sl_inicial) return StatusStop::Mantido;
  if (!op.sl_ultimo) return StatusStop::Afastado;
  const double w = std::fabs(*op.sl_inicial - op.preco_ent);
  const double e = std::fabs(*op.sl_ultimo - op.preco_ent);
  if (w < 1e-12) return e > 1e-9 ? StatusStop::Afastado : StatusStop::Mantido;
  return e >= LIMIAR_AFASTAMENTO * w - 1e-9 ? StatusStop::Afastado : StatusStop::Mantido;
}

// The texts met last, in a few places picked by a cheap mix of their bytes: a text that
// repeats over many lines is mostly found here, without a map's hashing. Each place keeps a
// view into the lines being read and the text a map holds (its address never changes).
class TextosRecentes {
 public:
  template <class Buscar>
  const Texto& de(std::string_view bruto, Buscar&& buscar) {
    Lugar& l = lugares_[lugar(bruto)];
    if (l.texto == nullptr || l.bruto != bruto) l = {bruto, &buscar(bruto)};
    return *l.texto;
  }

 private:
  struct Lugar {
    std::string_view bruto;
    const Texto* texto = nullptr;
  };
  static constexpr std::size_t LUGARES = 64;
  static std::size_t lugar(std::string_view s) {
    if (s.empty()) return 0;
    const auto primeiro = static_cast<unsigned char>(s.front());
    const auto ultimo = static_cast<unsigned char>(s.back());
    return (s.size() * 7 + primeiro * 3 + ultimo) % LUGARES;
  }
  std::array<Lugar, LUGARES> lugares_{};
};

// Fields of a line reach the records through these, so that a text met on many lines is kept
// once (and its type lower-cased once).
struct TextosDaLeitura {
  TextosRepetidos textos;
  // Raw type text (a view into the lines being read) to its lower-cased form.
  std::unordered_map<std::string_view, Texto> tipos;
  TextosRecentes textos_recentes;
  TextosRecentes tipos_recentes;

  const Texto& texto(std::string_view bruto) {
    return textos_recentes.de(bruto,
                              [this](std::string_view b) -> const Texto& { return textos.de(b); });
  }

  const Texto& tipo(std::string_view bruto) {
    return tipos_recentes.de(bruto, [this](std::string_view b) -> const Texto& {
      if (auto it = tipos.find(b); it != tipos.end()) return it->second;
      return tipos.emplace(b, textos.de(minusculas_por_ponto(b))).first->second;
    });
  }
};

// A line needs this many ';' to hold the fields of a record.
constexpr std::size_t SEPARADORES_DE_UM_REGISTRO = 12;

// The next ';' from `p`, or `fim`. Fields are short, so eight bytes are looked at together: the
// top bit of each byte of `achados` is set where the byte is ';' (no carry crosses bytes).
const char* separador(const char* p, const char* fim) {
  constexpr std::uint64_t UNS = 0x0101010101010101;
  constexpr std::uint64_t ALTOS = 0x8080808080808080;
  for (; fim - p >= 8; p += 8) {
    unsigned char b[8];
    std::memcpy(b, p, 8);
    std::uint64_t w = 0;  // the first byte lowest, whatever the machine's byte order
    for (int i = 0; i < 8; ++i) w |= std::uint64_t{b[i]} << (8 * i);
    const std::uint64_t x = w ^ (UNS * ';');
    const std::uint64_t achados = ~(((x & ~ALTOS) + ~ALTOS) | x) & ALTOS;
    if (achados != 0) return p + std::countr_zero(achados) / 8;
  }
  while (p < fim && *p != ';') ++p;
  return p;
}

// Decimal digits from `p`, which is left after them: true for 1 to 19 of them (below 10^19,
// nothing wraps).
bool ler_digitos(const char*& p, const char* fim, std::uint64_t& valor) {
  const char* const inicio = p;
  valor = 0;
  for (; p < fim && static_cast<unsigned char>(*p - '0') < 10; ++p)
    valor = valor * 10 + static_cast<std::uint64_t>(*p - '0');
  return p > inicio && p - inicio <= 19;
}

// The fields of one line (its line end left out), read in order where they stand: no list of
// fields is made. Past the last field every field reads as empty.
class Linha {
 public:
  explicit Linha(std::string_view linha) : p_(linha.data()), fim_(linha.data() + linha.size()) {}

  bool acabou() const { return acabou_; }

  std::string_view campo() {
    if (acabou_) return {};
    const char* const inicio = p_;
    const char* const q = separador(p_, fim_);
    passar(q);
    return std::string_view(inicio, static_cast<std::size_t>(q - inicio));
  }

  // The next field as `ler_numero_de_campo` reads it.
  NumeroOpcional numero() {
    double v;
    if (no_lugar([&](const char*& q) { return ler_decimal_curto(q, fim_, ',', v); })) return v;
    return numero_do_campo(campo());
  }

  // The next field as `ler_sem_sinal` reads it once trimmed.
  std::optional<std::uint64_t> sem_sinal(std::uint64_t maximo = UINT64_MAX) {
    std::uint64_t v;
    if (no_lugar([&](const char*& q) { return ler_digitos(q, fim_, v) && v <= maximo; })) return v;
    return ler_sem_sinal(aparar_campo(campo()), maximo);
  }

  // The next field as `ler_com_sinal` reads it once trimmed.
  std::optional<std::int64_t> com_sinal() {
    std::uint64_t v;
    if (no_lugar([&](const char*& q) { return ler_digitos(q, fim_, v) && v <= INT64_MAX; }))
      return static_cast<std::int64_t>(v);
    return ler_com_sinal(aparar_campo(campo()));
  }

 private:
  // The plain values most fields hold are read where they stand, in the same pass that finds
  // the field's end: true, past the field, when `ler` read a value up to the field's end.
  template <class Ler>
  bool no_lugar(Ler&& ler) {
    const char* q = p_;
    if (acabou_ || !ler(q) || (q != fim_ && *q != ';')) return false;
    passar(q);
    return true;
  }

  // Past the field that ends at `q` (a ';' or the end of the line).
  void passar(const char* q) {
    if (q == fim_)
      acabou_ = true;
    else
      p_ = q + 1;
  }

  const char* p_;
  const char* const fim_;
  bool acabou_ = false;
};

// False when the line cannot make an operation: it lacks the fields of a record, or a volume,
// price or money value that is not a finite number would carry "inf" or "NaN" into every sum and
// page.
bool ler_linha(Linha& c, Operacao& op, TextosDaLeitura& textos, CursorDoRelogio& relogio,
               bool& antes_do_historico) {
  op.position_id = c.sem_sinal().value_or(0);
  if (!relogio.move()) {
    op.abertura = aparar_campo(c.campo());
    op.fechamento = aparar_campo(c.campo());
    const std::optional<std::int32_t> fixo = relogio.utc_fixo();
    op.abertura_menos_utc = DesvioDoUtc(op.abertura.legivel() ? fixo : std::nullopt);
    op.fechamento_menos_utc = DesvioDoUtc(op.fechamento.legivel() ? fixo : std::nullopt);
  } else {
    // Open and close each by the distance of its own time: a change of summer time may lie
    // between them.
    const auto no_relogio = [&](const std::optional<DataHora>& d, DesvioDoUtc& menos_utc) {
      menos_utc = DesvioDoUtc();
      if (!d) return Momento(d);
      const std::int64_t minutos = relogio.minutos_em(*d);
      antes_do_historico = antes_do_historico || relogio.antes_do_primeiro();
      const std::optional<DataHora> m = somar_minutos(*d, minutos);
      // One the move would take off the calendar stays as written.
      if (!m) return Momento(d);
      if (relogio.sabe_utc()) menos_utc = relogio.menos_utc(*d, *m, minutos);
      return Momento(m);
    };
    op.abertura = no_relogio(ler_momento(aparar_campo(c.campo())), op.abertura_menos_utc);
    op.fechamento = no_relogio(ler_momento(aparar_campo(c.campo())), op.fechamento_menos_utc);
  }
  op.symbol = textos.texto(aparar_campo(c.campo()));
  op.type = textos.tipo(aparar_campo(c.campo()));
  op.volume = c.numero().value_or(0.0);
  op.preco_ent = c.numero().value_or(0.0);
  op.preco_sai = c.numero().value_or(0.0);
  op.profit = c.numero().value_or(0.0);
  op.commission = c.numero().value_or(0.0);
  op.swap = c.numero().value_or(0.0);
  op.magic = c.com_sinal().value_or(0);
  if (c.acabou()) return false;  // fewer than 13 fields
  for (const double x : {op.volume, op.preco_ent, op.preco_sai, op.profit, op.commission, op.swap})
    if (!std::isfinite(x)) return false;
  op.comment = textos.texto(aparar_campo(c.campo()));
  const std::string_view sl_inicial = c.campo();
  op.tem_dados_stop = !aparar_campo(sl_inicial).empty();
  op.sl_inicial = numero_opcional(sl_inicial);
  op.sl_ultimo = opcional(c.numero());
  op.valor_ponto = opcional(c.numero());
  op.tp = opcional(c.numero());
  op.sl_mudancas = contagem(c.sem_sinal(UINT32_MAX));
  op.sl_afastamentos = contagem(c.sem_sinal(UINT32_MAX));
  op.saldo_abertura = saldo_opcional(c.numero());
  op.posicoes_abertas = contagem(c.sem_sinal(UINT32_MAX));
  if (op.magic != 0 &&
      (op.magic == MAGIC_LIDO_COMO_MANUAL || op.comment == COMENTARIO_LIDO_COMO_MANUAL)) {
    op.magic = 0;
  }
  op.status_stop = status_do_stop(op);
  return true;
}

// Calls `f` with each line of `texto`, its line end (and a CR before it) left out.
template <class F>
void cada_linha(std::string_view texto, F&& f) {
  const char* p = texto.data();
  const char* const fim = texto.data() + texto.size();
  while (p < fim) {
    const auto* nl =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fim - p)));
    const char* fim_linha = nl ? nl : fim;
    std::string_view linha(p, static_cast<std::size_t>(fim_linha - p));
    p = nl ? nl + 1 : fim;
    if (nl && !linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    if (!f(linha)) return;
  }
}

// Whether a line holds the ';' of a record. Counted by stretches of 64 bytes into one byte,
// which lets the compiler compare and add many bytes at once, and only until there are enough.
bool tem_campos_de_registro(std::string_view linha) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < linha.size(); i += 64) {
    const std::size_t fim = std::min<std::size_t>(linha.size(), i + 64);
    unsigned char trecho = 0;
    for (std::size_t j = i; j < fim; ++j) trecho += linha[j] == ';';
    n += trecho;
    if (n >= SEPARADORES_DE_UM_REGISTRO) return true;
  }
  return false;
}

}  // namespace

std::size_t inicio_das_linhas(std::string_view texto) {
  const std::size_t nl = texto.find('\n');
  return nl == std::string_view::npos ? texto.size() : nl + 1;
}

std::size_t linhas_possiveis(std::string_view linhas) {
  std::size_t n = 0;
  cada_linha(linhas, [&n](std::string_view linha) {
    n += tem_campos_de_registro(linha);
    return true;
  });
  return n;
}

std::size_t ler_linhas_de_posicoes(std::string_view texto, std::span<Operacao> destino,
                                   const MoverRelogio& mover, bool* antes_do_historico) {
  TextosDaLeitura textos;
  CursorDoRelogio relogio(mover);
  std::size_t escritas = 0;
  bool antes = false;
  // A NUL stands where a crash lost the line's bytes: that line cannot be trusted, the others
  // can. Most texts hold none, and then no line is looked at for one.
  const bool com_nul = std::memchr(texto.data(), '\0', texto.size()) != nullptr;
  cada_linha(texto, [&](std::string_view linha) {
    if (escritas == destino.size()) return false;
    if (com_nul && std::memchr(linha.data(), '\0', linha.size())) return true;
    // An unreadable line's record is written over, and what its times were is forgotten.
    Linha campos(linha);
    bool antes_da_linha = false;
    if (ler_linha(campos, destino[escritas], textos, relogio, antes_da_linha)) {
      ++escritas;
      antes = antes || antes_da_linha;
    }
    return true;
  });
  if (antes_do_historico && antes) *antes_do_historico = true;
  return escritas;
}

std::vector<Operacao> ler_linhas_de_posicoes(std::string_view texto) {
  std::vector<Operacao> ops(linhas_possiveis(texto));
  ops.resize(ler_linhas_de_posicoes(texto, ops));
  return ops;
}

std::vector<Operacao> ler_posicoes_csv(std::string_view texto) {
  return ler_linhas_de_posicoes(texto.substr(inicio_das_linhas(texto)));
}

}  // namespace vuro
