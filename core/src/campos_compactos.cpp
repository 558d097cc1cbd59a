#include "campos_compactos.hpp"

#include <charconv>
#include <cstring>
#include <new>

#include "ordenacao.hpp"

namespace vuro {

namespace {

// Packed layout above the two flag bits: the year offset by 2^23 in 24 bits, then month, day,
// hour, minute and second in 7 bits each.
constexpr std::uint64_t LIDO = 2;
constexpr int BITS_ANO = 24;
constexpr std::int64_t DESLOCAMENTO_ANO = std::int64_t{1} << (BITS_ANO - 1);
constexpr std::uint32_t LIMITE_CAMPO = 1u << 7;

bool cabe(const DataHora& d) {
  return d.ano >= -DESLOCAMENTO_ANO && d.ano < DESLOCAMENTO_ANO && d.mes < LIMITE_CAMPO &&
         d.dia < LIMITE_CAMPO && d.hora < LIMITE_CAMPO && d.minuto < LIMITE_CAMPO &&
         d.segundo < LIMITE_CAMPO;
}

std::uint64_t empacotar(const DataHora& d) {
  std::uint64_t b = static_cast<std::uint64_t>(d.ano + DESLOCAMENTO_ANO);
  for (const std::uint32_t campo : {d.mes, d.dia, d.hora, d.minuto, d.segundo})
    b = (b << 7) | campo;
  return (b << 2) | LIDO | 1;
}

DataHora desempacotar(std::uint64_t b) {
  b >>= 2;
  DataHora d;
  std::uint32_t* campos[] = {&d.segundo, &d.minuto, &d.hora, &d.dia, &d.mes};
  for (std::uint32_t* campo : campos) {
    *campo = static_cast<std::uint32_t>(b & (LIMITE_CAMPO - 1));
    b >>= 7;
  }
  d.ano = static_cast<std::int32_t>(static_cast<std::int64_t>(b) - DESLOCAMENTO_ANO);
  return d;
}

std::uint64_t guardar(const std::optional<DataHora>& lido) {
  if (!lido) return 1;
  if (cabe(*lido)) return empacotar(*lido);
  return reinterpret_cast<std::uint64_t>(new DataHora(*lido));
}

const DataHora* bloco(std::uint64_t bits) {
  return (bits & 1) ? nullptr : reinterpret_cast<const DataHora*>(bits);
}

}  // namespace

Momento::Momento(std::string_view texto) : bits_(guardar(ler_momento(texto))) {}

Momento::Momento(const std::optional<DataHora>& lido) : bits_(guardar(lido)) {}

Momento::Momento(const Momento& outro)
    : bits_(bloco(outro.bits_) ? guardar(*bloco(outro.bits_)) : outro.bits_) {}

Momento& Momento::operator=(const Momento& outro) {
  if (this != &outro) *this = Momento(outro);
  return *this;
}

Momento& Momento::operator=(Momento&& outro) noexcept {
  if (this != &outro) {
    liberar();
    bits_ = outro.bits_;
    outro.bits_ = ILEGIVEL;
  }
  return *this;
}

Momento& Momento::operator=(std::string_view texto) {
  return *this = Momento(texto);
}

void Momento::liberar() {
  delete bloco(bits_);
  bits_ = ILEGIVEL;
}

std::optional<DataHora> Momento::lido() const {
  if (const DataHora* d = bloco(bits_)) return *d;
  if (!(bits_ & LIDO)) return std::nullopt;
  return desempacotar(bits_);
}

std::string texto_do_momento(const Momento& m) {
  const auto d = m.lido();
  if (!d) return {};
  std::string r;
  const auto anexar = [&r](std::int64_t v, std::size_t largura, char depois) {
    char b[24];
    const auto fim = std::to_chars(b, b + sizeof b, v).ptr;
    const auto n = static_cast<std::size_t>(fim - b);
    if (n < largura) r.append(largura - n, '0');
    r.append(b, n);
    if (depois) r.push_back(depois);
  };
  anexar(d->ano, 4, '.');
  anexar(d->mes, 2, '.');
  anexar(d->dia, 2, ' ');
  anexar(d->hora, 2, ':');
  anexar(d->minuto, 2, ':');
  anexar(d->segundo, 2, 0);
  return r;
}

Texto::Texto(std::string_view texto) {
  if (texto.empty()) return;
  // The bytes follow the header in the same block.
  void* memoria = ::operator new(sizeof(No) + texto.size());
  no_ = new (memoria) No{{1}, texto.size()};
  std::memcpy(reinterpret_cast<char*>(no_ + 1), texto.data(), texto.size());
}

Texto& Texto::operator=(const Texto& outro) noexcept {
  outro.reter();
  soltar();
  no_ = outro.no_;
  return *this;
}

Texto& Texto::operator=(Texto&& outro) noexcept {
  if (this != &outro) {
    soltar();
    no_ = outro.no_;
    outro.no_ = nullptr;
  }
  return *this;
}

void Texto::soltar() {
  if (no_ && no_->referencias.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    no_->~No();
    ::operator delete(no_);
  }
  no_ = nullptr;
}

const Texto& TextosRepetidos::de(std::string_view texto) {
  static const Texto VAZIO;
  if (texto.empty()) return VAZIO;
  if (auto it = vistos_.find(texto); it != vistos_.end()) return it->second;
  Texto novo(texto);
  const std::string_view chave = novo.vista();
  return vistos_.emplace(chave, std::move(novo)).first->second;
}

}  // namespace vuro
