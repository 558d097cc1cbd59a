#pragma once
// The compact fields of an operation record. A long account keeps millions of records open, so
// each field costs eight bytes and no allocation of its own:
// - `Momento`: a date-time read once, when the record is made, and kept as numbers. Everything
//   `ler_data_hora` can answer fits: the usual ranges packed in one word, anything wider (only
//   damaged input has it) in a block of its own.
// - `NumeroOpcional`: a number that may be absent, in the number's own eight bytes (absence is
//   one NaN that no reading and no sum makes).
// - `Texto`: an immutable text shared by every record that holds the same one. The readers make
//   each distinct symbol, type and comment once (`TextosRepetidos`) and hand it to all the
//   records with it; the last record to go frees it.
// Only these types know how a field is packed; the rest of the program reads numbers and views.
#include <atomic>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
  Momento(const Momento& outro);
  Momento(Momento&& outro) noexcept : bits_(outro.bits_) { outro.bits_ = ILEGIVEL; }
  Momento& operator=(const Momento& outro);
  Momento& operator=(Momento&& outro) noexcept;
  ~Momento() { liberar(); }

  // The text read as `ler_data_hora` reads it.
  Momento& operator=(std::string_view texto);

  std::optional<DataHora> lido() const;
  bool legivel() const { return bits_ != ILEGIVEL; }

  friend bool operator==(const Momento& a, const Momento& b) { return a.lido() == b.lido(); }
  // Equal when the text reads as the same moment (or neither reads).
  friend bool operator==(const Momento& a, std::string_view texto) { return a == Momento(texto); }

 private:
  // Bit 0 set: packed (bit 1 = readable, then the fields); clear: a block with the moment.
  static constexpr std::uint64_t ILEGIVEL = 1;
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
