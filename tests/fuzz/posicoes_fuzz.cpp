// Any bytes, read as a positions file is read: UTF-16 or UTF-32 by its mark, no text at all
// refused, otherwise replaced UTF-8 up to the NULs that end it, then the reader; plus the date functions of every record, which see
// the same unvalidated texts. The lines are read once more with their times moved to a
// computer's clock by a distance the first bytes choose: a moved moment is a moment of the
// calendar or the one written, and a moment moved and moved back is the same. Day texts, in
// whatever years the lines hold, keep one order. The first line is also read as a monitor's
// history of distances: the list kept is in time order, no longer than the monitors keep it and
// within two clocks' reach, and the lines read with it move each moment by the entry a plain
// search finds; found in UTC by a computer's zone, they stand from UTC by one of its offsets.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "datas.hpp"
#include "decodificacao.hpp"
#include "distancias.hpp"
#include "operacao.hpp"
#include "sessoes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  std::int32_t distancia = -330;
  if (tamanho >= sizeof distancia) std::memcpy(&distancia, dados, sizeof distancia);
  if (distancia > vuro::DISTANCIA_MAXIMA_MIN || distancia < -vuro::DISTANCIA_MAXIMA_MIN)
    distancia %= vuro::DISTANCIA_MAXIMA_MIN;
  std::string texto;
  switch (vuro::forma_do_texto(bytes)) {
    case vuro::FormaDoTexto::com_marca:
      texto = vuro::decodificar_texto(bytes);
      if (!vuro::utf8_e_valido(texto)) __builtin_trap();
      texto.resize(vuro::fim_do_texto(texto));
      break;
    case vuro::FormaDoTexto::utf8:
      texto = vuro::utf8_substituindo(bytes.substr(0, vuro::fim_do_texto(bytes)));
      break;
    case vuro::FormaDoTexto::nao_e_texto:
      if (bytes.substr(0, 64 * 1024).find('\0') == std::string_view::npos) __builtin_trap();
      return 0;
  }
  const std::vector<vuro::Operacao> lidas = vuro::ler_posicoes_csv(texto);
  std::string anterior;
  for (const vuro::Operacao& op : lidas) {
    const vuro::DataHora d = vuro::data_hora_da_operacao(op);
    const std::int64_t dia = vuro::dias_desde_1970(d);
    (void)vuro::dia_da_semana(dia);
    (void)vuro::semana_desde_1970(dia);
    const std::string texto_do_dia = vuro::dia_da_operacao(op);
    (void)vuro::data_br(texto_do_dia);
    if (op.tem_dados_stop == false && op.status_stop != vuro::StatusStop::Desconhecido)
      __builtin_trap();
    // A day of the calendar reads back to its number; two days are in one order.
    if (const auto numero = vuro::dia_do_texto(texto_do_dia); numero && *numero != dia)
      __builtin_trap();
    if (vuro::dia_antes(texto_do_dia, texto_do_dia) ||
        (vuro::dia_antes(anterior, texto_do_dia) && vuro::dia_antes(texto_do_dia, anterior)))
      __builtin_trap();
    anterior = texto_do_dia;
  }
  const std::string_view linhas = std::string_view(texto).substr(vuro::inicio_das_linhas(texto));
  std::vector<vuro::Operacao> movidas(vuro::linhas_possiveis(linhas));
  movidas.resize(vuro::ler_linhas_de_posicoes(linhas, movidas, distancia));
  if (movidas.size() != lidas.size()) __builtin_trap();
  for (std::size_t i = 0; i < movidas.size(); ++i) {
    const auto d = movidas[i].abertura.lido();
    if (d.has_value() != lidas[i].abertura.legivel()) __builtin_trap();
    if (!d) continue;
    if (!(*d == *lidas[i].abertura.lido()) && !vuro::dia_do_calendario(*d)) __builtin_trap();
    if (const auto ida = vuro::somar_minutos(*d, 1439)) {
      const auto volta = vuro::somar_minutos(*ida, -1439);
      if (!volta || !(*volta == *d)) __builtin_trap();
    }
  }

  const std::string_view primeira = std::string_view(texto).substr(0, texto.find('\n'));
  const std::vector<vuro::DistanciaDesde> historico = vuro::ler_historico_de_distancias(primeira);
  for (std::size_t i = 0; i < historico.size(); ++i) {
    if (historico[i].minutos > vuro::DISTANCIA_MAXIMA_MIN ||
        historico[i].minutos < -vuro::DISTANCIA_MAXIMA_MIN)
      __builtin_trap();
    if (i > 0 && vuro::chave_do_momento(historico[i - 1].desde) >=
                     vuro::chave_do_momento(historico[i].desde))
      __builtin_trap();
  }
  if (historico.empty()) return 0;
  const vuro::MoverRelogio mover(historico);
  std::vector<vuro::Operacao> escritas(vuro::linhas_possiveis(linhas));
  escritas.resize(vuro::ler_linhas_de_posicoes(linhas, escritas));
  std::vector<vuro::Operacao> pelo_historico(escritas.size());
  bool antes = false;
  if (vuro::ler_linhas_de_posicoes(linhas, pelo_historico, mover, &antes) != escritas.size())
    __builtin_trap();
  bool viu_antes = false;
  for (std::size_t i = 0; i < escritas.size(); ++i) {
    for (const auto& [de, para] :
         {std::pair{&escritas[i].abertura, &pelo_historico[i].abertura},
          std::pair{&escritas[i].fechamento, &pelo_historico[i].fechamento}}) {
      const auto d = de->lido();
      if (!d) {
        if (para->legivel()) __builtin_trap();
        continue;
      }
      std::size_t em_vigor = 0;
      while (em_vigor + 1 < historico.size() &&
             vuro::chave_do_momento(historico[em_vigor + 1].desde) <= vuro::chave_do_momento(*d))
        ++em_vigor;
      viu_antes =
          viu_antes || vuro::chave_do_momento(*d) < vuro::chave_do_momento(historico.front().desde);
      const auto movido = vuro::somar_minutos(*d, -historico[em_vigor].minutos);
      if (!(para->lido() == (movido ? movido : d))) __builtin_trap();
    }
  }
  if (antes != viu_antes) __builtin_trap();

  // Found in UTC by a zone with summer time: the same moments, each standing from UTC by one of
  // the zone's offsets (or unknown, where the moment is).
  if (historico.size() > vuro::DISTANCIAS_GUARDADAS) __builtin_trap();
  const std::vector<vuro::FusoDesde> zona = {
      {0, -300}, {29'030'400, -240}, {29'373'120, -300}, {29'554'560, -240}};
  vuro::MoverRelogio com_utc(historico);
  com_utc.utc_pelo_fuso_do_computador(vuro::FusoDoComputador(zona));
  std::vector<vuro::Operacao> em_utc(escritas.size());
  if (vuro::ler_linhas_de_posicoes(linhas, em_utc, com_utc) != escritas.size()) __builtin_trap();
  for (std::size_t i = 0; i < em_utc.size(); ++i) {
    if (!(em_utc[i].abertura == pelo_historico[i].abertura) ||
        !(em_utc[i].fechamento == pelo_historico[i].fechamento))
      __builtin_trap();
    for (const vuro::DesvioDoUtc& d :
         {em_utc[i].abertura_menos_utc, em_utc[i].fechamento_menos_utc})
      if (d && *d != -300 && *d != -240) __builtin_trap();
  }
  return 0;
}
