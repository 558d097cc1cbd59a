/*
 * Implements the out-of-line parts of the compact fields. A Momento word with bit 0 set is packed
 * or unreadable; with bit 0 clear it is the address of a heap DataHora. That address always has
 * bit 0 clear because new aligns it for the block's 32-bit fields. A Texto is one allocation, with
 * its atomic count and length followed by the bytes. TextosRepetidos hands each distinct text to
 * its callers as one shared Texto.
 */
#include "campos_compactos.hpp"

#include <charconv>
#include <cstring>
#include <new>

#include "ordenacao.hpp"

namespace vuro {

namespace {

// Null for a packed word, so liberar's delete does nothing on one.
const DataHora* bloco(std::uint64_t bits) {
  return (bits & 1) ? nullptr : reinterpret_cast<const DataHora*>(bits);
}

}  // namespace

std::uint64_t Momento::guardar(const std::optional<DataHora>& lido) {
  if (!lido) return ILEGIVEL;
  const DataHora& d = *lido;
  // Each field must be below 128 and the year within ±2^23. The packed word then takes 24 + 5×7 +
  // 2 = 61 bits.
  const std::uint32_t limite = 1u << BITS_CAMPO;
  const bool cabe = d.ano >= -DESLOCAMENTO_ANO && d.ano < DESLOCAMENTO_ANO && d.mes < limite &&
                    d.dia < limite && d.hora < limite && d.minuto < limite && d.segundo < limite;
  // Only damaged input has wider fields: they keep a block of their own.
  if (!cabe) return reinterpret_cast<std::uint64_t>(new DataHora(d));
  // For example, for 2024.03.15 10:05:30, the year 2024 + 2^23 goes in first, then 3, 15, 10, 5
  // and 30 in 7 bits each. The value is shifted left two bits and marked readable and packed.
  std::uint64_t b = static_cast<std::uint64_t>(d.ano + DESLOCAMENTO_ANO);
  for (const std::uint32_t campo : {d.mes, d.dia, d.hora, d.minuto, d.segundo})
    b = (b << BITS_CAMPO) | campo;
  return (b << 2) | LIDO | 1;
}

Momento::Momento(std::string_view texto) : bits_(guardar(ler_momento(texto))) {}

Momento::Momento(const std::optional<DataHora>& lido) : bits_(guardar(lido)) {}

// The block's fields are still too wide, so guardar allocates a fresh block and copies never share
// one.
std::uint64_t Momento::copiar_bloco(std::uint64_t bits) {
  return guardar(*bloco(bits));
}

Momento& Momento::operator=(std::string_view texto) {
  return *this = Momento(texto);
}

void Momento::liberar() {
  // Resets to the unreadable word, so a second liberar or a destructor finds nothing to free.
  delete bloco(bits_);
  bits_ = ILEGIVEL;
}

std::string texto_do_momento(const Momento& m) {
  const auto d = m.lido();
  if (!d) return {};
  std::string r;
  // Zero-pads each number to its width; for example, month 3 becomes "03".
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
  // An empty text keeps no_ null, so nothing is allocated and empty() agrees with the text.
  if (texto.empty()) return;
  // The bytes follow the header in the same block.
  void* memoria = ::operator new(sizeof(No) + texto.size());
  // The count starts at 1, for this owner.
  no_ = new (memoria) No{{1}, texto.size()};
  std::memcpy(reinterpret_cast<char*>(no_ + 1), texto.data(), texto.size());
}

Texto& Texto::operator=(const Texto& outro) noexcept {
  // Retaining before releasing keeps self-assignment, or assignment between holders of one node,
  // from freeing the node first.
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
  // fetch_sub returns the old count, so 1 means this was the last holder. acq_rel makes the other
  // holders' reads finish before the bytes are freed.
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
  // The key views the node's own bytes, which stay put when the Texto moves into the map, so the
  // key stays valid as long as the entry.
  const std::string_view chave = novo.vista();
  return vistos_.emplace(chave, std::move(novo)).first->second;
}

}  // namespace vuro
