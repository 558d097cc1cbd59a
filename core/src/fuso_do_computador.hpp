#pragma once
// The computer's clock against UTC over time, as its system's zone rules say (the program asks
// the system and hands the answer in as data): a moment of the computer's clock found in UTC.
// Twice a year a summer-time clock skips an hour (moments of it that never were) or shows one
// twice (moments it showed before and after the change); the caller says which of the two.
#include <cstdint>
#include <span>
#include <vector>

#include "campos_compactos.hpp"

namespace vuro {

// From `desde_utc_min` (minutes since 1970-01-01 00:00 UTC) on, the computer's clock stood
// `minutos` ahead of UTC (behind when negative).
struct FusoDesde {
  std::int64_t desde_utc_min = 0;
  std::int32_t minutos = 0;
  friend bool operator==(const FusoDesde&, const FusoDesde&) = default;
};

// What the zone says of a moment of the computer's clock: its clock minus UTC then, or, inside a
// change, the offsets before and after it.
struct FusoNoMomento {
  std::int32_t antes = 0;
  std::int32_t depois = 0;
  // `antes` != `depois`: the moment lies in an hour the change skipped (`depois` > `antes`) or
  // showed twice (`depois` < `antes`).
  bool na_mudanca() const { return antes != depois; }
};

class FusoDoComputador {
 public:
  FusoDoComputador() = default;
  // The offset in force first (its `desde_utc_min` is not read), then each change in time
  // order; an entry not after the one before it takes its place.
  explicit FusoDoComputador(std::span<const FusoDesde> mudancas);

  bool vazio() const { return minutos_.empty(); }
  // Whether at a moment of the computer's clock (`chave_do_momento`) the zone stands `minutos`
  // from UTC (within the monitors' jitter), on either side of a change that moment lies in.
  bool admite(std::int64_t chave, std::int32_t minutos) const;

 private:
  friend class CursorDoFuso;
  // Stretch i holds `minutos_[i]` for the moments of the computer's clock (`chave_do_momento`)
  // in [de_[i], ate_[i]); from ate_[i] to de_[i + 1] lies the change to the next one.
  std::vector<std::int64_t> de_;
  std::vector<std::int64_t> ate_;
  std::vector<std::int32_t> minutos_;
};

// One reading's way through a `FusoDoComputador`: it keeps the stretch of the last moment, so
// that moments in time order cost a comparison or two.
class CursorDoFuso {
 public:
  explicit CursorDoFuso(const FusoDoComputador& fuso) : fuso_(fuso) {}
  // `chave` is `chave_do_momento` of a moment of the computer's clock.
  FusoNoMomento em(std::int64_t chave) {
    if (chave >= de_ && chave < ate_) return {minutos_, minutos_};
    return procurar(chave);
  }

 private:
  FusoNoMomento procurar(std::int64_t chave);

  const FusoDoComputador& fuso_;
  std::int64_t de_ = 0;
  std::int64_t ate_ = 0;
  std::int32_t minutos_ = 0;
};

}  // namespace vuro
