// What the two systems share of the clock: the changes of a zone looked for over a span.
#include "plataforma/relogio.hpp"

namespace vuro {

std::vector<FusoLocalDesde> sondar_fusos(std::int64_t de_utc_seg, std::int64_t ate_utc_seg,
                                         const std::function<std::int32_t(std::int64_t)>& fuso_em) {
  // Summer time changes twice a year at most, never twice in a day.
  constexpr std::int64_t UM_DIA = 86400;
  std::vector<FusoLocalDesde> fusos{{de_utc_seg, fuso_em(de_utc_seg)}};
  for (std::int64_t t = de_utc_seg; t < ate_utc_seg;) {
    const std::int64_t proximo = ate_utc_seg - t > UM_DIA ? t + UM_DIA : ate_utc_seg;
    if (fuso_em(proximo) == fusos.back().local_menos_utc_min) {
      t = proximo;
      continue;
    }
    // The first second of the day that no longer holds the last offset.
    std::int64_t ainda = t, ja = proximo;
    while (ja - ainda > 1) {
      const std::int64_t meio = ainda + (ja - ainda) / 2;
      (fuso_em(meio) == fusos.back().local_menos_utc_min ? ainda : ja) = meio;
    }
    fusos.push_back({ja, fuso_em(ja)});
    t = ja;
  }
  return fusos;
}

}  // namespace vuro
