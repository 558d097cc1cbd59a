#pragma once
// The computer's time zone for one test, through TZ as the C library reads it: a POSIX zone text,
// so no zone database is needed; the zone before goes back when the object goes. Each test runs
// in a process of its own under CTest, so no other test sees it. Windows takes its zone from the
// system, not from the environment: there the tests that need a zone of their own skip.
#include <time.h>

#include <memory>
#include <string>

#include "ambiente_temporario.hpp"

namespace vuro::teste {

// New York, Lisbon and São Paulo with the rules of these years.
inline constexpr const char* NOVA_YORK = "EST5EDT,M3.2.0,M11.1.0";
inline constexpr const char* LISBOA = "WET0WEST,M3.5.0/1,M10.5.0";
inline constexpr const char* SAO_PAULO = "<-03>3";

class FusoDoTeste {
 public:
  explicit FusoDoTeste(std::string zona)
      : tz_(std::make_unique<AmbienteTemporario>("TZ", std::move(zona))) {
    tzset();
  }
  ~FusoDoTeste() {
    tz_.reset();
    tzset();
  }
  FusoDoTeste(const FusoDoTeste&) = delete;
  FusoDoTeste& operator=(const FusoDoTeste&) = delete;

  static constexpr bool escolhido_pelo_ambiente() {
#ifdef _WIN32
    return false;
#else
    return true;
#endif
  }

 private:
  std::unique_ptr<AmbienteTemporario> tz_;
};

}  // namespace vuro::teste
