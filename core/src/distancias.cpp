#include "distancias.hpp"

#include <algorithm>
#include <deque>
#include <optional>

#include "datas.hpp"
#include "numeros.hpp"
#include "ordenacao.hpp"
#include "sessoes.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

std::optional<DistanciaDesde> ler_entrada(std::string_view entrada) {
  const std::size_t igual = entrada.find('=');
  if (igual == std::string_view::npos) return std::nullopt;
  const std::optional<DataHora> desde = ler_momento(aparar(entrada.substr(0, igual)));
  // A time off the calendar says nothing about when a distance began.
  if (!desde || desde->segundo > 59 || !somar_minutos(*desde, 0)) return std::nullopt;
  const auto minutos =
      ler_com_sinal(aparar(entrada.substr(igual + 1)), -DISTANCIA_MAXIMA_MIN, DISTANCIA_MAXIMA_MIN);
  if (!minutos) return std::nullopt;
  return DistanciaDesde{*desde, static_cast<std::int32_t>(*minutos)};
}

}  // namespace

std::vector<DistanciaDesde> ler_historico_de_distancias(std::string_view texto,
                                                        std::optional<DataHora> ate) {
  const std::int64_t limite = ate ? chave_do_momento(*ate) : INT64_MAX;
  // Entry by entry, never a list of them all: a line of millions of commas is read in the room
  // of the entries kept.
  std::deque<DistanciaDesde> lista;
  for (std::size_t inicio = 0; inicio <= texto.size();) {
    const std::size_t virgula = std::min(texto.find(',', inicio), texto.size());
    const std::optional<DistanciaDesde> e = ler_entrada(texto.substr(inicio, virgula - inicio));
    inicio = virgula + 1;
    if (!e) continue;
    // Kept in time order, so that a moment finds its distance by searching.
    const std::int64_t chave = chave_do_momento(e->desde);
    if (chave > limite) continue;
    while (!lista.empty() && chave_do_momento(lista.back().desde) >= chave) lista.pop_back();
    if (lista.size() == DISTANCIAS_GUARDADAS) lista.pop_front();
    lista.push_back(*e);
  }
  return {lista.begin(), lista.end()};
}

bool termina_na_distancia_de_hoje(std::span<const DistanciaDesde> historico,
                                  std::int32_t servidor_menos_local_min) {
  if (historico.empty()) return false;
  const std::int64_t diferenca =
      std::int64_t{historico.back().minutos} - std::int64_t{servidor_menos_local_min};
  return diferenca > -MUDANCA_DE_DISTANCIA_MIN && diferenca < MUDANCA_DE_DISTANCIA_MIN;
}

MoverRelogio::MoverRelogio(std::span<const DistanciaDesde> historico) {
  desde_.reserve(historico.size());
  mover_.reserve(historico.size());
  for (const DistanciaDesde& d : historico) {
    desde_.push_back(chave_do_momento(d.desde));
    mover_.push_back(-std::int64_t{d.minutos});
  }
}

void MoverRelogio::utc_pelo_relogio_escrito(std::int32_t minutos) {
  utc_ = Utc::pelo_relogio_escrito;
  escrito_menos_utc_ = minutos;
}

void MoverRelogio::utc_pelo_fuso_do_computador(FusoDoComputador fuso) {
  utc_ = fuso.vazio() ? Utc::desconhecido : Utc::pelo_fuso;
  fuso_ = std::move(fuso);
}

namespace {

// Within a few hours of a change of the computer's clock, the list of distances shows whether
// it was already noted: the monitor notes a new distance within a minute of the change.
constexpr std::int64_t PERTO_DA_MUDANCA_MIN = 180;

}  // namespace

std::int32_t CursorDoRelogio::na_mudanca(const FusoNoMomento& f, const DataHora& escrito) {
  // In the hour a change skipped only a moment still moved by the distance from before it
  // lands: the offset from before it.
  if (f.depois > f.antes) return f.antes;
  // The hour shown twice: the moment is of its second pass when the computer's own change was
  // already noted, a distance grown by what its clock went back. The server's clock changing
  // some hours before moves the distance too, but the other way, and marks nothing.
  const std::optional<DataHora> antes = somar_minutos(escrito, -PERTO_DA_MUDANCA_MIN);
  if (!antes) return f.antes;
  const std::vector<std::int64_t>& desde = mover_.desde_;
  const auto fim = std::upper_bound(desde.begin(), desde.end(), chave_do_momento(escrito));
  const std::int64_t voltou = std::int64_t{f.antes} - std::int64_t{f.depois};
  for (auto i = std::upper_bound(desde.begin(), fim, chave_do_momento(*antes)); i != fim; ++i) {
    if (i == desde.begin()) continue;
    const auto k = static_cast<std::size_t>(i - desde.begin());
    // `mover_` holds minus each distance.
    const std::int64_t cresceu = mover_.mover_[k - 1] - mover_.mover_[k];
    if (cresceu - voltou > -MUDANCA_DE_DISTANCIA_MIN && cresceu - voltou < MUDANCA_DE_DISTANCIA_MIN)
      return f.depois;
  }
  return f.antes;
}

void CursorDoRelogio::procurar(std::int64_t chave) {
  const std::vector<std::int64_t>& desde = mover_.desde_;
  const auto depois = std::upper_bound(desde.begin(), desde.end(), chave);
  const auto i = static_cast<std::size_t>(depois - desde.begin());
  antes_do_primeiro_ = i == 0;
  if (i == 0) {
    de_ = INT64_MIN;
    ate_ = desde.front();
    minutos_ = mover_.mover_.front();
    return;
  }
  de_ = desde[i - 1];
  ate_ = i < desde.size() ? desde[i] : INT64_MAX;
  minutos_ = mover_.mover_[i - 1];
}

}  // namespace vuro
