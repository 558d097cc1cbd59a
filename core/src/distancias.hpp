#pragma once
// How far the operations' written clock is from the computer's, moment by moment. A monitor
// keeps each distance it saw and since when: the server's clock or the computer's changing to or
// from summer time changes it, and an operation moves by the distance of its own time.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "campos_compactos.hpp"

namespace vuro {

inline constexpr std::string_view CHAVE_HISTORICO_DISTANCIAS = "servidor_menos_local_historico";

// A distance (server clock minus the computer's, whole minutes) and the moment, on the clock the
// operations are written on, from which it holds.
struct DistanciaDesde {
  DataHora desde;
  std::int32_t minutos = 0;
  friend bool operator==(const DistanciaDesde&, const DistanciaDesde&) = default;
};

// The monitors' list: "yyyy.MM.dd HH:mm:ss=<minutes>" entries joined by ',', oldest first. An
// entry whose time is not a moment of the calendar, whose minutes do not read, or whose minutes
// are farther from zero than two clocks can be, is skipped; an entry not after those kept before
// it takes their place. Oldest first.
std::vector<DistanciaDesde> ler_historico_de_distancias(std::string_view texto);

// What the positions reader moves each moment by: the same minutes for every moment (a plain
// count converts to it), or minus the distance in force at each moment: that of the last entry
// from before it, and the first entry's before the first.
class MoverRelogio {
 public:
  MoverRelogio(std::int64_t minutos = 0) : fixo_(minutos) {}
  explicit MoverRelogio(std::span<const DistanciaDesde> historico);

  bool move() const { return fixo_ != 0 || !desde_.empty(); }

 private:
  friend class CursorDoRelogio;
  std::int64_t fixo_ = 0;
  std::vector<std::int64_t> desde_;  // `chave_do_momento` of each entry, ascending
  std::vector<std::int64_t> mover_;  // minus its distance
};

// Order-preserving number of a moment of the calendar (fields out of it are capped, so a
// damaged moment still gets a number).
inline std::int64_t chave_do_momento(const DataHora& d) {
  const auto ate = [](std::uint32_t v, std::uint32_t maximo) {
    return static_cast<std::int64_t>(v < maximo ? v : maximo);
  };
  return static_cast<std::int64_t>(d.ano) * (std::int64_t{1} << 26) + (ate(d.mes, 15) << 22) +
         (ate(d.dia, 31) << 17) + (ate(d.hora, 31) << 12) + (ate(d.minuto, 63) << 6) +
         ate(d.segundo, 63);
}

// One reading's way through a `MoverRelogio`: it keeps the stretch of the last moment, so that
// moments in time order (as a positions file mostly is) cost a comparison or two.
class CursorDoRelogio {
 public:
  explicit CursorDoRelogio(const MoverRelogio& mover) : mover_(mover) {}

  bool move() const { return mover_.move(); }

  std::int64_t minutos_em(const DataHora& d) {
    if (mover_.desde_.empty()) return mover_.fixo_;
    const std::int64_t k = chave_do_momento(d);
    if (k < de_ || k >= ate_) procurar(k);
    return minutos_;
  }

  // The last moment asked for was before the first entry.
  bool antes_do_primeiro() const { return antes_do_primeiro_; }

 private:
  void procurar(std::int64_t chave);

  const MoverRelogio& mover_;
  // The stretch [de_, ate_), its minutes and whether it is the one before the first entry; empty
  // at first.
  std::int64_t de_ = 0;
  std::int64_t ate_ = 0;
  std::int64_t minutos_ = 0;
  bool antes_do_primeiro_ = false;
};

}  // namespace vuro
