#include "indice_dias.hpp"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "datas.hpp"
#include "ordenacao.hpp"

namespace vuro {

IndiceDeDias indexar_dias(std::span<const Operacao> operacoes, const Paralelo* paralelo) {
  IndiceDeDias indice;
  indice.dia_da_op.resize(operacoes.size());
  // The moments first (by pieces when lent more cores); texts only for the distinct days.
  std::vector<DataHora> momentos(operacoes.size());
  constexpr std::size_t PEDACO = 1 << 16;
  repartir(paralelo, (operacoes.size() + PEDACO - 1) / PEDACO, [&](std::size_t p) {
    const std::size_t fim = std::min(operacoes.size(), (p + 1) * PEDACO);
    for (std::size_t i = p * PEDACO; i < fim; ++i) momentos[i] = momento_da_operacao(operacoes[i]);
  });
  std::unordered_map<std::string, std::uint32_t> vistos;
  std::uint32_t lugar_anterior = 0;
  for (std::size_t i = 0; i < operacoes.size(); ++i) {
    const DataHora& m = momentos[i];
    // Files come in close order: neighbours mostly share the day.
    if (i == 0 || m.dia != momentos[i - 1].dia || m.mes != momentos[i - 1].mes ||
        m.ano != momentos[i - 1].ano) {
      std::string dia = texto_do_dia(m);
      const auto [pos, novo] =
          vistos.try_emplace(dia, static_cast<std::uint32_t>(indice.dias.size()));
      if (novo) indice.dias.push_back(std::move(dia));
      lugar_anterior = pos->second;
    }
    indice.dia_da_op[i] = lugar_anterior;
  }
  momentos = {};
  // Places in first-seen order to places in byte order.
  std::vector<std::uint32_t> por_texto(indice.dias.size());
  std::iota(por_texto.begin(), por_texto.end(), 0u);
  std::sort(por_texto.begin(), por_texto.end(),
            [&](std::uint32_t a, std::uint32_t b) { return indice.dias[a] < indice.dias[b]; });
  std::vector<std::uint32_t> lugar(por_texto.size());
  std::vector<std::string> dias(por_texto.size());
  for (std::uint32_t k = 0; k < por_texto.size(); ++k) {
    lugar[por_texto[k]] = k;
    dias[k] = std::move(indice.dias[por_texto[k]]);
  }
  indice.dias = std::move(dias);
  indice.inicio.assign(indice.dias.size() + 1, 0);
  for (std::uint32_t& d : indice.dia_da_op) {
    d = lugar[d];
    ++indice.inicio[d + 1];
  }
  std::partial_sum(indice.inicio.begin(), indice.inicio.end(), indice.inicio.begin());
  indice.ordem.resize(operacoes.size());
  std::vector<std::uint32_t> cursor(indice.inicio.begin(), indice.inicio.end() - 1);
  for (std::size_t i = 0; i < operacoes.size(); ++i)
    indice.ordem[cursor[indice.dia_da_op[i]]++] = static_cast<std::uint32_t>(i);
  return indice;
}

std::size_t primeiro_dia_desde(const IndiceDeDias& indice, std::string_view dia) {
  return static_cast<std::size_t>(
      std::lower_bound(indice.dias.begin(), indice.dias.end(), dia,
                       [](const std::string& a, std::string_view b) { return a < b; }) -
      indice.dias.begin());
}

std::size_t primeiro_dia_apos(const IndiceDeDias& indice, std::string_view dia) {
  return static_cast<std::size_t>(
      std::upper_bound(indice.dias.begin(), indice.dias.end(), dia,
                       [](std::string_view a, const std::string& b) { return a < b; }) -
      indice.dias.begin());
}

std::size_t lugar_do_dia(const IndiceDeDias& indice, std::string_view dia) {
  const std::size_t d = primeiro_dia_desde(indice, dia);
  return d < indice.dias.size() && indice.dias[d] == dia ? d : indice.dias.size();
}

std::vector<const Operacao*> operacoes_dos_dias(std::span<const Operacao> operacoes,
                                                const IndiceDeDias& indice, std::size_t de,
                                                std::size_t ate) {
  std::vector<const Operacao*> r;
  if (de >= ate) return r;
  if (de == 0 && ate >= indice.dias.size()) {
    r.reserve(operacoes.size());
    for (const Operacao& op : operacoes) r.push_back(&op);
    return r;
  }
  r.reserve(indice.inicio[ate] - indice.inicio[de]);
  for (std::size_t i = 0; i < operacoes.size(); ++i) {
    const std::uint32_t d = indice.dia_da_op[i];
    if (d >= de && d < ate) r.push_back(&operacoes[i]);
  }
  return r;
}

std::vector<const Operacao*> operacoes_do_dia(std::span<const Operacao> operacoes,
                                              const IndiceDeDias& indice, std::size_t dia) {
  std::vector<const Operacao*> r;
  if (dia >= indice.dias.size()) return r;
  r.reserve(indice.inicio[dia + 1] - indice.inicio[dia]);
  for (std::uint32_t k = indice.inicio[dia]; k < indice.inicio[dia + 1]; ++k)
    r.push_back(&operacoes[indice.ordem[k]]);
  return r;
}

std::vector<double> resultados_posteriores(std::span<const Operacao> operacoes,
                                           const IndiceDeDias& indice) {
  std::vector<double> posteriores(indice.dias.size());
  double soma_posteriores = 0;
  for (std::size_t d = indice.dias.size(); d-- > 0;) {
    posteriores[d] = soma_posteriores;
    double soma_do_dia = 0;
    for (std::uint32_t k = indice.inicio[d]; k < indice.inicio[d + 1]; ++k)
      soma_do_dia += resultado_liquido(operacoes[indice.ordem[k]]);
    soma_posteriores += soma_do_dia;
  }
  return posteriores;
}

}  // namespace vuro
