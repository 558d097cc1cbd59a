/*
 * Reads the account file's two clock offsets into a `FusoConta` and places UTC minutes in three
 * sessions: Ásia from 22:00 to 07:00, Europa until 13:00 and Américas until 22:00.
 * `totais_por_sessao` adds up operation groups per session, and `resumo_por_sessao` turns those
 * totals into rows for the sessions that traded.
 */
#include "sessoes.hpp"

#include <algorithm>

#include "metricas/metricas.hpp"
#include "numeros.hpp"

namespace vuro {

namespace {

// Absent when the key is missing or when `ler_com_sinal` rejects the text or finds it outside
// ±1560 minutes.
std::optional<std::int32_t> ler_minutos(std::optional<std::string_view> texto) {
  if (!texto) return std::nullopt;
  const auto v = ler_com_sinal(*texto, -DISTANCIA_MAXIMA_MIN, DISTANCIA_MAXIMA_MIN);
  if (!v) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

}  // namespace

FusoConta fuso_da_conta(std::optional<std::string_view> servidor_menos_local,
                        std::optional<std::string_view> fuso_servidor) {
  FusoConta f;
  if (const auto v = ler_minutos(servidor_menos_local)) {
    f.servidor_menos_local_min = *v;
    f.tem_servidor_menos_local = true;
  }
  if (const auto v = ler_minutos(fuso_servidor)) {
    f.fuso_servidor_min = *v;
    f.tem_fuso_servidor = true;
  }
  return f;
}

Sessao sessao_do_minuto_utc(std::int64_t minuto) {
  // The double modulo keeps negative minutes in 0…1439: -60 gives 1380, hour 23, Ásia.
  const std::int64_t h = ((minuto % 1440) + 1440) % 1440 / 60;
  if (h >= 22 || h < 7) return Sessao::Asia;
  if (h < 13) return Sessao::Europa;
  return Sessao::Americas;
}

Sessao sessao_da_hora(std::int32_t fuso_servidor_min, bool tem_fuso_servidor, std::uint32_t hora) {
  if (!tem_fuso_servidor) return Sessao::Nenhuma;
  // 64 bits: an hour read from an unchecked text times 60 does not fit in 32.
  return sessao_do_minuto_utc(static_cast<std::int64_t>(hora) * 60 - fuso_servidor_min);
}

std::array<ResumoGrupo, 3> totais_por_sessao(const PorSessao& p,
                                             const std::map<std::uint32_t, ResumoGrupo>& por_hora,
                                             std::int32_t fuso_servidor_min) {
  std::array<ResumoGrupo, 3> soma{};
  const auto somar = [&](Sessao sessao, const ResumoGrupo& g) {
    ResumoGrupo& s = soma[static_cast<std::size_t>(sessao)];
    s.n += g.n;
    s.resultado += g.resultado;
    s.ganhos += g.ganhos;
  };
  // `por_hora` is only used when `p` counted nothing at all, so operations are never added from
  // both maps.
  const bool contadas =
      !p.pela_hora.empty() ||
      std::any_of(p.sessoes.begin(), p.sessoes.end(), [](const ResumoGrupo& g) { return g.n > 0; });
  for (std::size_t s = 0; s < p.sessoes.size(); ++s) somar(static_cast<Sessao>(s), p.sessoes[s]);
  for (const auto& [hora, g] : contadas ? p.pela_hora : por_hora)
    somar(sessao_da_hora(fuso_servidor_min, true, hora), g);
  return soma;
}

std::vector<ResumoSessao> resumo_por_sessao(const Metricas& m, std::int32_t fuso_servidor_min,
                                            bool tem_fuso_servidor) {
  std::vector<ResumoSessao> linhas;
  if (!tem_fuso_servidor) return linhas;
  const std::array<ResumoGrupo, 3> totais =
      totais_por_sessao(m.por_sessao, m.por_hora, fuso_servidor_min);
  ResumoSessao soma[3];
  for (std::size_t s = 0; s < totais.size(); ++s)
    soma[s] = {static_cast<Sessao>(s), totais[s].n, totais[s].resultado, totais[s].ganhos};
  for (const ResumoSessao& s : soma)
    if (s.operacoes > 0) linhas.push_back(s);
  // A single trading session yields no rows.
  if (linhas.size() < 2) linhas.clear();
  return linhas;
}

}  // namespace vuro
