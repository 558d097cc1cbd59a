#include "ordenacao.hpp"

#include <utility>

namespace vuro {

namespace {

constexpr bool digito(char c) {
  return c >= '0' && c <= '9';
}

constexpr std::uint32_t numero(std::string_view t, std::size_t i, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t k = i; k < i + n; ++k) v = v * 10 + static_cast<std::uint32_t>(t[k] - '0');
  return v;
}

}  // namespace

std::optional<DataHora> ler_momento(std::string_view t) {
  constexpr std::size_t DIGITOS[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
  bool canonico = t.size() == 19 && (t[4] == '.' || t[4] == '-') && (t[7] == '.' || t[7] == '-') &&
                  t[10] == ' ' && t[13] == ':' && t[16] == ':';
  for (std::size_t i : DIGITOS) canonico = canonico && digito(t[i]);
  if (!canonico) return ler_data_hora(t);
  return DataHora{static_cast<std::int32_t>(numero(t, 0, 4)),
                  numero(t, 5, 2),
                  numero(t, 8, 2),
                  numero(t, 11, 2),
                  numero(t, 14, 2),
                  numero(t, 17, 2)};
}

std::int64_t minutos_desde_1970(const DataHora& d) {
  return dias_desde_1970(d) * 1440 + static_cast<std::int64_t>(d.hora) * 60 +
         static_cast<std::int64_t>(d.minuto);
}

std::int64_t minuto_de_abertura(const Operacao& op) {
  return minutos_desde_1970(ler_momento(op.abertura).value_or(DataHora{}));
}

DataHora momento_da_operacao(const Operacao& op) {
  if (const auto f = ler_momento(op.fechamento)) return *f;
  return ler_momento(op.abertura).value_or(DataHora{});
}

std::int64_t minuto_de_fechamento(const Operacao& op) {
  return minutos_desde_1970(momento_da_operacao(op));
}

namespace {

// Keys are read once per element, never inside the comparison.
template <class Chave, class FazChave, class Antes>
void ordenar_refs(std::vector<const Operacao*>& ops, FazChave faz_chave, Antes antes) {
  if (ops.size() < 2) return;
  std::vector<std::pair<Chave, const Operacao*>> com_chave;
  com_chave.reserve(ops.size());
  for (const Operacao* op : ops) com_chave.emplace_back(faz_chave(*op), op);
  std::stable_sort(com_chave.begin(), com_chave.end(),
                   [&](const auto& a, const auto& b) { return antes(a.first, b.first); });
  for (std::size_t i = 0; i < ops.size(); ++i) ops[i] = com_chave[i].second;
}

}  // namespace

void ordenar_ops_por_abertura(std::vector<const Operacao*>& ops) {
  ordenar_refs<std::int64_t>(ops, minuto_de_abertura,
                             [](std::int64_t a, std::int64_t b) { return a < b; });
}

void ordenar_ops_por_fechamento(std::vector<const Operacao*>& ops) {
  using Chave = std::pair<std::int64_t, std::int64_t>;
  ordenar_refs<Chave>(
      ops,
      [](const Operacao& op) {
        const DataHora abertura = ler_momento(op.abertura).value_or(DataHora{});
        const DataHora fechamento = ler_momento(op.fechamento).value_or(abertura);
        return Chave{minutos_desde_1970(fechamento), minutos_desde_1970(abertura)};
      },
      [](const Chave& a, const Chave& b) { return a < b; });
}

void ordenar_f64(std::vector<double>& valores) {
  std::stable_sort(valores.begin(), valores.end(), detalhe::antes_crescente);
}

void ordenar_dicas_por_severidade(std::vector<Dica>& dicas) {
  std::stable_sort(dicas.begin(), dicas.end(),
                   [](const Dica& a, const Dica& b) { return a.severidade > b.severidade; });
}

void ordenar_por_horario(std::vector<OperacaoDia>& linhas) {
  std::stable_sort(linhas.begin(), linhas.end(),
                   [](const OperacaoDia& a, const OperacaoDia& b) { return a.hora < b.hora; });
}

void ordenar_textos(std::vector<std::string>& textos) {
  std::stable_sort(textos.begin(), textos.end());
}

}  // namespace vuro
