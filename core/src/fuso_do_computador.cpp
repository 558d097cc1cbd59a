#include "fuso_do_computador.hpp"

#include <algorithm>
#include <optional>

#include "datas.hpp"
#include "distancias.hpp"

namespace vuro {

namespace {

// The key of a minute of the computer's clock counted from 1970-01-01 00:00; the calendar's
// ends past it.
std::int64_t chave_do_minuto(std::int64_t minuto) {
  const std::optional<DataHora> d = somar_minutos(DataHora{1970, 1, 1, 0, 0, 0}, minuto);
  if (d) return chave_do_momento(*d);
  return minuto < 0 ? INT64_MIN : INT64_MAX;
}

}  // namespace

FusoDoComputador::FusoDoComputador(std::span<const FusoDesde> mudancas) {
  std::vector<FusoDesde> lista;
  for (const FusoDesde& f : mudancas) {
    // The first offset holds from the beginning; a change not after the one before replaces it.
    while (lista.size() > 1 && lista.back().desde_utc_min >= f.desde_utc_min) lista.pop_back();
    if (!lista.empty() && lista.back().minutos == f.minutos) continue;
    lista.push_back(f);
  }
  for (std::size_t i = 0; i < lista.size(); ++i) {
    std::int64_t de = INT64_MIN;
    if (i > 0) {
      // The clock reads the later of the two offsets' times when the change is over.
      const std::int32_t maior = std::max(lista[i - 1].minutos, lista[i].minutos);
      de = std::max(chave_do_minuto(lista[i].desde_utc_min + maior), ate_.back());
    }
    std::int64_t ate = INT64_MAX;
    if (i + 1 < lista.size()) {
      const std::int32_t menor = std::min(lista[i].minutos, lista[i + 1].minutos);
      ate = std::max(chave_do_minuto(lista[i + 1].desde_utc_min + menor), de);
    }
    de_.push_back(de);
    ate_.push_back(ate);
    minutos_.push_back(lista[i].minutos);
  }
}

bool FusoDoComputador::admite(std::int64_t chave, std::int32_t minutos) const {
  const FusoNoMomento f = CursorDoFuso(*this).em(chave);
  const auto perto = [&](std::int32_t m) {
    const std::int64_t d = std::int64_t{m} - std::int64_t{minutos};
    return d > -MUDANCA_DE_DISTANCIA_MIN && d < MUDANCA_DE_DISTANCIA_MIN;
  };
  return perto(f.antes) || perto(f.depois);
}

FusoNoMomento CursorDoFuso::procurar(std::int64_t chave) {
  const std::vector<std::int64_t>& de = fuso_.de_;
  if (de.empty()) return {};
  const auto i =
      static_cast<std::size_t>(std::upper_bound(de.begin(), de.end(), chave) - de.begin()) - 1;
  if (chave < fuso_.ate_[i]) {
    de_ = de[i];
    ate_ = fuso_.ate_[i];
    minutos_ = fuso_.minutos_[i];
    return {minutos_, minutos_};
  }
  return {fuso_.minutos_[i], fuso_.minutos_[i + 1]};
}

}  // namespace vuro
