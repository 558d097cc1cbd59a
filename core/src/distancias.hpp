#pragma once
// How far the operations' written clock is from the computer's, moment by moment. A monitor
// keeps each distance it saw and since when: the server's clock or the computer's changing to or
// from summer time changes it, and an operation moves by the distance of its own time.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "campos_compactos.hpp"
#include "fuso_do_computador.hpp"

namespace vuro {

inline constexpr std::string_view CHAVE_HISTORICO_DISTANCIAS = "servidor_menos_local_historico";

// A distance (server clock minus the computer's, whole minutes) and the moment, on the clock the
// operations are written on, from which it holds.
struct DistanciaDesde {
  DataHora desde;
  std::int32_t minutos = 0;
  friend bool operator==(const DistanciaDesde&, const DistanciaDesde&) = default;
};

// The monitors keep the newest 50 distances, and note a new one when it is a quarter of an hour
// or more from the last (less is their reading's jitter, not a clock that changed).
inline constexpr std::size_t DISTANCIAS_GUARDADAS = 50;
inline constexpr std::int32_t MUDANCA_DE_DISTANCIA_MIN = 15;

// The monitors' list: "yyyy.MM.dd HH:mm:ss=<minutes>" entries joined by ',', oldest first. An
// entry whose time is not a moment of the calendar, whose minutes do not read, or whose minutes
// are farther from zero than two clocks can be, is skipped, and so is one after `ate` (the
// account file's own time: no monitor saw a distance later than it wrote). An entry not after
// those kept before it takes their place. Only the newest DISTANCIAS_GUARDADAS are kept, so a
// damaged list of any length costs no more than the monitors' own. Oldest first.
std::vector<DistanciaDesde> ler_historico_de_distancias(std::string_view texto,
                                                        std::optional<DataHora> ate = std::nullopt);

// Whether the list's newest distance is today's (within MUDANCA_DE_DISTANCIA_MIN), as the
// monitor that wrote both would have it: a list that is not is damage.
bool termina_na_distancia_de_hoje(std::span<const DistanciaDesde> historico,
                                  std::int32_t servidor_menos_local_min);

// What the positions reader moves each moment by: the same minutes for every moment (a plain
// count converts to it), or minus the distance in force at each moment: that of the last entry
// from before it, and the first entry's before the first. And, when the account says how its
// clocks stand, how each moment then stands from UTC.
class MoverRelogio {
 public:
  MoverRelogio(std::int64_t minutos = 0) : fixo_(minutos) {}
  explicit MoverRelogio(std::span<const DistanciaDesde> historico);

  // The clock the moments are written on stands `minutos` from UTC all along (a cTrader's is
  // UTC itself; a server's offset of today is all that is known of it without the list): a
  // moment moved by m then stands m more.
  void utc_pelo_relogio_escrito(std::int32_t minutos);
  // The moments, once moved to the computer's clock, are found in UTC by its zone's rules for
  // their dates.
  void utc_pelo_fuso_do_computador(FusoDoComputador fuso);

  bool move() const { return fixo_ != 0 || !desde_.empty(); }
  bool sabe_utc() const { return utc_ != Utc::desconhecido; }

 private:
  friend class CursorDoRelogio;
  enum class Utc : std::uint8_t { desconhecido, pelo_relogio_escrito, pelo_fuso };
  std::int64_t fixo_ = 0;
  std::vector<std::int64_t> desde_;  // `chave_do_momento` of each entry, ascending
  std::vector<std::int64_t> mover_;  // minus its distance
  Utc utc_ = Utc::desconhecido;
  std::int32_t escrito_menos_utc_ = 0;
  FusoDoComputador fuso_;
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
  explicit CursorDoRelogio(const MoverRelogio& mover) : mover_(mover), fuso_(mover.fuso_) {}

  bool move() const { return mover_.move(); }
  bool sabe_utc() const { return mover_.sabe_utc(); }
  // Every moment stands the same from UTC, moved or not: that distance.
  std::optional<std::int32_t> utc_fixo() const {
    if (mover_.utc_ != MoverRelogio::Utc::pelo_relogio_escrito || !mover_.desde_.empty())
      return std::nullopt;
    return static_cast<std::int32_t>(mover_.fixo_ + mover_.escrito_menos_utc_);
  }

  std::int64_t minutos_em(const DataHora& d) {
    if (mover_.desde_.empty()) return mover_.fixo_;
    const std::int64_t k = chave_do_momento(d);
    if (k < de_ || k >= ate_) procurar(k);
    return minutos_;
  }

  // The last moment asked for was before the first entry.
  bool antes_do_primeiro() const { return antes_do_primeiro_; }

  // How far from UTC the moment `escrito` stands once moved by `minutos` (`minutos_em` of it) to
  // `movido`; unknown when the mover does not know.
  DesvioDoUtc menos_utc(const DataHora& escrito, const DataHora& movido, std::int64_t minutos) {
    if (mover_.utc_ == MoverRelogio::Utc::pelo_relogio_escrito)
      return DesvioDoUtc(minutos + mover_.escrito_menos_utc_);
    if (mover_.utc_ == MoverRelogio::Utc::desconhecido) return {};
    const FusoNoMomento f = fuso_.em(chave_do_momento(movido));
    return DesvioDoUtc(f.na_mudanca() ? na_mudanca(f, escrito) : f.antes);
  }

 private:
  void procurar(std::int64_t chave);
  std::int32_t na_mudanca(const FusoNoMomento& f, const DataHora& escrito);

  const MoverRelogio& mover_;
  CursorDoFuso fuso_;
  // The stretch [de_, ate_), its minutes and whether it is the one before the first entry; empty
  // at first.
  std::int64_t de_ = 0;
  std::int64_t ate_ = 0;
  std::int64_t minutos_ = 0;
  bool antes_do_primeiro_ = false;
};

}  // namespace vuro
