#include "operacao.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "numeros.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

std::string_view campo(const std::vector<std::string_view>& campos, std::size_t i) {
  return i < campos.size() ? campos[i] : std::string_view();
}

}  // namespace

std::optional<double> ler_numero_de_campo(std::string_view bruto) {
  const std::string_view t = aparar(bruto);
  if (t.empty()) return std::nullopt;
  if (t.find(',') == std::string_view::npos) return ler_numero(t);
  // a comma is a decimal point; numbers are short, longer texts cannot read anyway
  // unless they are long digit runs, which take the slow path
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

std::string ler_campo_texto(const std::vector<std::string_view>& campos, std::size_t i) {
  return std::string(aparar(campo(campos, i)));
}

double ler_campo_numero(const std::vector<std::string_view>& campos, std::size_t i) {
  return ler_numero_de_campo(campo(campos, i)).value_or(0.0);
}

std::optional<double> ler_campo_opcional(const std::vector<std::string_view>& campos,
                                         std::size_t i) {
  // A value that is not finite means nothing about a stop or a balance: absent.
  const auto v = ler_numero_de_campo(campo(campos, i));
  if (!v || *v == 0.0 || !std::isfinite(*v)) return std::nullopt;
  return v;
}

std::optional<std::uint32_t> ler_campo_contagem(const std::vector<std::string_view>& campos,
                                                std::size_t i) {
  const auto v = ler_sem_sinal(aparar(campo(campos, i)), UINT32_MAX);
  if (!v) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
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

bool so_espacos(std::string_view linha) {
  return aparar(linha).empty();
}

// Fields of a line reach the records through these, so that a text met on many lines is kept
// once (and its type lower-cased once).
struct TextosDaLeitura {
  TextosRepetidos textos;
  // Raw type text (a view into the lines being read) to its lower-cased form.
  std::unordered_map<std::string_view, Texto> tipos;

  const Texto& tipo(std::string_view bruto) {
    if (auto it = tipos.find(bruto); it != tipos.end()) return it->second;
    return tipos.emplace(bruto, textos.de(minusculas_por_ponto(bruto))).first->second;
  }
};

// False when the line cannot make an operation: a volume, price or money value that is not a
// finite number would carry "inf" or "NaN" into every sum and page.
bool ler_linha(const std::vector<std::string_view>& c, Operacao& op, TextosDaLeitura& textos) {
  op.position_id = ler_sem_sinal(aparar(c[0])).value_or(0);
  op.abertura = aparar(campo(c, 1));
  op.fechamento = aparar(campo(c, 2));
  op.symbol = textos.textos.de(aparar(campo(c, 3)));
  op.type = textos.tipo(aparar(c[4]));
  op.volume = ler_campo_numero(c, 5);
  op.preco_ent = ler_campo_numero(c, 6);
  op.preco_sai = ler_campo_numero(c, 7);
  op.profit = ler_campo_numero(c, 8);
  op.commission = ler_campo_numero(c, 9);
  op.swap = ler_campo_numero(c, 10);
  for (const double x : {op.volume, op.preco_ent, op.preco_sai, op.profit, op.commission, op.swap})
    if (!std::isfinite(x)) return false;
  op.magic = ler_com_sinal(aparar(c[11])).value_or(0);
  op.comment = textos.textos.de(aparar(campo(c, 12)));
  op.sl_inicial = ler_campo_opcional(c, 13);
  op.sl_ultimo = ler_campo_opcional(c, 14);
  op.valor_ponto = ler_campo_opcional(c, 15);
  op.tp = ler_campo_opcional(c, 16);
  op.sl_mudancas = ler_campo_contagem(c, 17);
  op.sl_afastamentos = ler_campo_contagem(c, 18);
  op.saldo_abertura = ler_campo_opcional(c, 19);
  op.posicoes_abertas = ler_campo_contagem(c, 20);
  if (op.magic != 0 &&
      (op.magic == MAGIC_LIDO_COMO_MANUAL || op.comment == COMENTARIO_LIDO_COMO_MANUAL)) {
    op.magic = 0;
  }
  op.tem_dados_stop = c.size() > 13 && !aparar(c[13]).empty();
  op.status_stop = status_do_stop(op);
  return true;
}

// A line needs this many ';' to hold the fields of a record.
constexpr std::size_t SEPARADORES_DE_UM_REGISTRO = 12;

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

}  // namespace

std::size_t inicio_das_linhas(std::string_view texto) {
  const std::size_t nl = texto.find('\n');
  return nl == std::string_view::npos ? texto.size() : nl + 1;
}

std::size_t linhas_possiveis(std::string_view linhas) {
  std::size_t n = 0;
  cada_linha(linhas, [&n](std::string_view linha) {
    if (static_cast<std::size_t>(std::count(linha.begin(), linha.end(), ';')) >=
        SEPARADORES_DE_UM_REGISTRO)
      ++n;
    return true;
  });
  return n;
}

std::size_t ler_linhas_de_posicoes(std::string_view texto, std::span<Operacao> destino) {
  std::vector<std::string_view> campos;
  campos.reserve(32);
  TextosDaLeitura textos;
  std::size_t escritas = 0;
  cada_linha(texto, [&](std::string_view linha) {
    if (escritas == destino.size()) return false;
    if (so_espacos(linha)) return true;
    dividir(linha, ';', campos);
    if (campos.size() < SEPARADORES_DE_UM_REGISTRO + 1) return true;
    // A line whose amounts are not finite numbers is unreadable: its record is written over.
    if (ler_linha(campos, destino[escritas], textos)) ++escritas;
    return true;
  });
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
