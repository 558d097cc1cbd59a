#pragma once
// The compact fields of an operation record. A long account keeps millions of records open, so
// each field costs eight bytes at most and no allocation of its own:
// - `Momento`: a date-time read once, when the record is made, and kept as numbers. Everything
//   `ler_data_hora` can answer fits: the usual ranges packed in one word, anything wider (only
//   damaged input has it) in a block of its own.
// - `NumeroOpcional`: a number that may be absent, in the number's own eight bytes (absence is
//   one NaN that no reading and no sum makes).
// - `Texto`: an immutable text shared by every record that holds the same one. The readers make
//   each distinct symbol, type and comment once (`TextosRepetidos`) and hand it to all the
//   records with it; the last record to go frees it.
// - `DesvioDoUtc`: how far a clock stood from UTC at a moment, in whole minutes that may be
//   unknown, in two bytes (the room a record had left over).
// Only these types know how a field is packed; the rest of the program reads numbers and views.
#include <atomic>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vuro {

struct DataHora {
  std::int32_t ano = 0;
  std::uint32_t mes = 0;
  std::uint32_t dia = 0;
  std::uint32_t hora = 0;
  std::uint32_t minuto = 0;
  std::uint32_t segundo = 0;
  friend bool operator==(const DataHora&, const DataHora&) = default;
};

class Momento {
 public:
  Momento() = default;  // a text that does not read
  explicit Momento(std::string_view texto);
  explicit Momento(const std::optional<DataHora>& lido);
  Momento(const Momento& outro)
      : bits_((outro.bits_ & 1) ? outro.bits_ : copiar_bloco(outro.bits_)) {}
  Momento(Momento&& outro) noexcept : bits_(outro.bits_) { outro.bits_ = ILEGIVEL; }
  Momento& operator=(const Momento& outro) {
    Momento copia(outro);
    std::swap(bits_, copia.bits_);
    return *this;
  }
  Momento& operator=(Momento&& outro) noexcept {
    std::swap(bits_, outro.bits_);
    return *this;
  }
  ~Momento() {
    if (!(bits_ & 1)) liberar();
  }

  // The text read as `ler_data_hora` reads it.
  Momento& operator=(std::string_view texto);

  // Read in every statistics pass: unpacked here, in line.
  std::optional<DataHora> lido() const {
    if (!(bits_ & 1)) return *reinterpret_cast<const DataHora*>(bits_);
    if (!(bits_ & LIDO)) return std::nullopt;
    std::uint64_t b = bits_ >> 2;
    DataHora d;
    d.segundo = static_cast<std::uint32_t>(b & MASCARA_CAMPO);
    d.minuto = static_cast<std::uint32_t>((b >>= BITS_CAMPO) & MASCARA_CAMPO);
    d.hora = static_cast<std::uint32_t>((b >>= BITS_CAMPO) & MASCARA_CAMPO);
    d.dia = static_cast<std::uint32_t>((b >>= BITS_CAMPO) & MASCARA_CAMPO);
    d.mes = static_cast<std::uint32_t>((b >>= BITS_CAMPO) & MASCARA_CAMPO);
    d.ano =
        static_cast<std::int32_t>(static_cast<std::int64_t>(b >> BITS_CAMPO) - DESLOCAMENTO_ANO);
    return d;
  }
  bool legivel() const { return bits_ != ILEGIVEL; }

  friend bool operator==(const Momento& a, const Momento& b) { return a.lido() == b.lido(); }
  // Equal when the text reads as the same moment (or neither reads).
  friend bool operator==(const Momento& a, std::string_view texto) { return a == Momento(texto); }

 private:
  // Bit 0 set: packed (bit 1 = readable, then second, minute, hour, day and month in 7 bits
  // each from the bottom, and the year offset by 2^23 in 24 bits); clear: a block with the
  // moment.
  static constexpr std::uint64_t ILEGIVEL = 1;
  static constexpr std::uint64_t LIDO = 2;
  static constexpr int BITS_CAMPO = 7;
  static constexpr std::uint64_t MASCARA_CAMPO = (1u << BITS_CAMPO) - 1;
  static constexpr std::int64_t DESLOCAMENTO_ANO = std::int64_t{1} << 23;
  static std::uint64_t guardar(const std::optional<DataHora>& lido);
  static std::uint64_t copiar_bloco(std::uint64_t bits);
  void liberar();
  std::uint64_t bits_ = ILEGIVEL;
};

// "YYYY.MM.DD HH:MM:SS" of a readable moment, the monitors' own layout; "" when it does not read.
std::string texto_do_momento(const Momento& m);

class NumeroOpcional {
 public:
  NumeroOpcional() = default;
  NumeroOpcional(std::nullopt_t) {}
  NumeroOpcional(double v) : v_(v) {}
  NumeroOpcional(const std::optional<double>& v) : v_(v ? *v : AUSENTE()) {}
  operator std::optional<double>() const {
    return has_value() ? std::optional<double>(v_) : std::nullopt;
  }

  bool has_value() const { return std::bit_cast<std::uint64_t>(v_) != BITS_AUSENTE; }
  explicit operator bool() const { return has_value(); }
  double operator*() const { return v_; }
  double value_or(double outro) const { return has_value() ? v_ : outro; }
  void reset() { v_ = AUSENTE(); }

  // As two optionals compare: both absent, or both there and equal.
  friend bool operator==(const NumeroOpcional& a, const NumeroOpcional& b) {
    return a.has_value() == b.has_value() && (!a.has_value() || a.v_ == b.v_);
  }

 private:
  static constexpr std::uint64_t BITS_AUSENTE = 0x7ff4'0a05'e17e'0001;
  static double AUSENTE() { return std::bit_cast<double>(BITS_AUSENTE); }
  double v_ = AUSENTE();
};

class DesvioDoUtc {
 public:
  DesvioDoUtc() = default;
  // Farther than two clocks on Earth can be apart twice over is no clock: unknown.
  explicit DesvioDoUtc(std::optional<std::int64_t> minutos)
      : v_(minutos && *minutos >= -LIMITE && *minutos <= LIMITE
               ? static_cast<std::int16_t>(*minutos)
               : AUSENTE) {}

  bool has_value() const { return v_ != AUSENTE; }
  explicit operator bool() const { return has_value(); }
  std::int32_t operator*() const { return v_; }
  operator std::optional<std::int32_t>() const {
    return has_value() ? std::optional<std::int32_t>(v_) : std::nullopt;
  }
  friend bool operator==(const DesvioDoUtc&, const DesvioDoUtc&) = default;

 private:
  static constexpr std::int64_t LIMITE = 2 * 26 * 60;
  static constexpr std::int16_t AUSENTE = INT16_MIN;
  std::int16_t v_ = AUSENTE;
};

class Texto {
 public:
  Texto() = default;
  explicit Texto(std::string_view texto);
  Texto(const Texto& outro) noexcept : no_(outro.no_) { reter(); }
  Texto(Texto&& outro) noexcept : no_(outro.no_) { outro.no_ = nullptr; }
  Texto& operator=(const Texto& outro) noexcept;
  Texto& operator=(Texto&& outro) noexcept;
  Texto& operator=(std::string_view texto) { return *this = Texto(texto); }
  ~Texto() { soltar(); }

  std::string_view vista() const {
    return no_ ? std::string_view(reinterpret_cast<const char*>(no_ + 1), no_->tamanho)
               : std::string_view();
  }
  operator std::string_view() const { return vista(); }
  bool empty() const { return no_ == nullptr; }
  std::size_t size() const { return no_ ? no_->tamanho : 0; }
  char front() const { return vista().front(); }
  void clear() { *this = Texto(); }

  friend bool operator==(const Texto& a, const Texto& b) {
    return a.no_ == b.no_ || a.vista() == b.vista();
  }
  friend bool operator==(const Texto& a, std::string_view b) { return a.vista() == b; }

 private:
  struct No {
    std::atomic<std::uint32_t> referencias;
    std::size_t tamanho;
  };
  void reter() const {
    if (no_) no_->referencias.fetch_add(1, std::memory_order_relaxed);
  }
  void soltar();
  No* no_ = nullptr;
};

// One `Texto` per distinct text met by a reader, so that repeated texts share their bytes.
class TextosRepetidos {
 public:
  const Texto& de(std::string_view texto);

 private:
  std::unordered_map<std::string_view, Texto> vistos_;
};

}  // namespace vuro
