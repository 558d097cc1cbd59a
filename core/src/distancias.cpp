#include "distancias.hpp"

#include <algorithm>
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

std::vector<DistanciaDesde> ler_historico_de_distancias(std::string_view texto) {
  std::vector<DistanciaDesde> lista;
  for (std::string_view entrada : dividir(texto, ',')) {
    const std::optional<DistanciaDesde> e = ler_entrada(entrada);
    if (!e) continue;
    // Kept in time order, so that a moment finds its distance by searching.
    const std::int64_t chave = chave_do_momento(e->desde);
    while (!lista.empty() && chave_do_momento(lista.back().desde) >= chave) lista.pop_back();
    lista.push_back(*e);
  }
  return lista;
}

MoverRelogio::MoverRelogio(std::span<const DistanciaDesde> historico) {
  desde_.reserve(historico.size());
  mover_.reserve(historico.size());
  for (const DistanciaDesde& d : historico) {
    desde_.push_back(chave_do_momento(d.desde));
    mover_.push_back(-std::int64_t{d.minutos});
  }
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
