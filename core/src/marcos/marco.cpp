#include "marcos/marco.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "datas.hpp"
#include "dicas/dica.hpp"
#include "formatacao.hpp"
#include "marcos/textos_marcos.hpp"
#include "metricas/metricas.hpp"
#include "modelo.hpp"
#include "ordenacao.hpp"

namespace vuro {
namespace {

namespace t = textos_marcos;

constexpr std::size_t JANELA_STOP = 30;
constexpr std::size_t JANELA_RISCO = 20;
constexpr std::size_t MINIMO_DE_RISCOS = 20;
constexpr double FAIXA_DO_RISCO = 0.2;
constexpr std::int64_t MINUTOS_DA_SEMANA = 7 * 1440;
constexpr int PERCENTUAL_AFASTADO = 20;  // the 1.2 of the stop reader, as the trader reads it

// What the rules read of one operation, worked out once, in the sorted order.
struct Linha {
  const Operacao* op;
  Momento momento;  // close, else open
  std::int64_t minuto;
  std::int64_t minuto_abertura;
  double liquido;
  NumeroOpcional risco;

  // Close moment, else open, else all zero.
  DataHora quando() const { return momento.lido().value_or(DataHora{}); }
};

std::string data_texto(const DataHora& d) {
  return preencher("{0:02}/{1:02}/{2:04}", {d.dia, d.mes, d.ano});
}

// " Nas 30 operações anteriores," — or the one operation before the run.
std::string nas_anteriores(std::size_t janela) {
  return preencher(t::NAS_ANTERIORES, {janela});
}

// Block of newest operations that all meet a condition, and the window right before it.
struct Sequencia {
  std::size_t inicio = 0;   // index of the block's oldest operation
  std::size_t tamanho = 0;  // operations in the block
  std::size_t janela = 0;   // operations just before it that are compared with it
};

template <class Condicao>
Sequencia sequencia_final(const std::vector<Linha>& linhas, std::size_t janela, Condicao cumpre) {
  std::size_t inicio = linhas.size();
  while (inicio > 0 && cumpre(linhas[inicio - 1])) --inicio;
  return {inicio, linhas.size() - inicio, std::min(inicio, janela)};
}

std::size_t quantos_niveis(const t::Tipo& tipo) {
  std::size_t k = 0;
  while (k < tipo.niveis.size() && tipo.niveis[k] != 0) ++k;
  return k;
}

std::string id_do_nivel(const t::Tipo& tipo, std::size_t indice) {
  return std::string(tipo.prefixo) + "-" + std::to_string(tipo.niveis[indice]);
}

std::string titulo_do_nivel(const t::Tipo& tipo, std::size_t indice) {
  return preencher(tipo.titulo, {tipo.niveis[indice]});
}

void registrar(std::vector<Marco>& saida, const t::Tipo& tipo, std::size_t indice,
               const std::string& texto) {
  saida.push_back(Marco{id_do_nivel(tipo, indice), titulo_do_nivel(tipo, indice), texto,
                        std::string(tipo.acao),
                        tipo.peso_base + static_cast<std::uint32_t>(indice)});
}

// One record per level that the block's length reaches; all of them share the text.
void registrar_sequencia(std::vector<Marco>& saida, const t::Tipo& tipo, std::size_t tamanho,
                         const std::string& texto) {
  for (std::size_t k = 0; k < quantos_niveis(tipo) && tipo.niveis[k] <= tamanho; ++k)
    registrar(saida, tipo, k, texto);
}

void stop_em_todas(const std::vector<Linha>& linhas, std::string_view moeda,
                   std::vector<Marco>& saida) {
  const auto seq = sequencia_final(linhas, JANELA_STOP, [](const Linha& l) {
    return l.op->tem_dados_stop && l.op->sl_inicial.has_value();
  });
  if (seq.tamanho < t::STOP_EM_TODAS.niveis[0]) return;

  std::size_t sem_stop = 0;
  double perdas = 0;
  for (std::size_t i = seq.inicio - seq.janela; i < seq.inicio; ++i) {
    const Operacao& op = *linhas[i].op;
    if (!op.tem_dados_stop || op.sl_inicial) continue;
    ++sem_stop;
    perdas += std::min(linhas[i].liquido, 0.0);
  }
  std::string comparacao;
  if (sem_stop > 0 && perdas < 0)
    comparacao = preencher(
        t::SEM_STOP_ANTES_COM_PREJUIZO,
        {nas_anteriores(seq.janela), sem_stop, valor_com_moeda(moeda, std::fabs(perdas))});
  else if (sem_stop > 0)
    comparacao = preencher(t::SEM_STOP_ANTES, {nas_anteriores(seq.janela), sem_stop});

  registrar_sequencia(saida, t::STOP_EM_TODAS, seq.tamanho,
                      preencher(t::STOP_EM_TODAS.texto,
                                {data_texto(linhas[seq.inicio].quando()),
                                 data_texto(linhas.back().quando()), seq.tamanho, comparacao}));
}

void stop_respeitado(const std::vector<Linha>& linhas, std::string_view moeda,
                     std::vector<Marco>& saida) {
  // "Kept" also covers operations entered with no stop at all; those prove nothing about
  // respecting a stop, so they end the block like a moved one.
  const auto seq = sequencia_final(linhas, JANELA_STOP, [](const Linha& l) {
    return l.op->status_stop == StatusStop::Mantido && l.op->sl_inicial.has_value();
  });
  if (seq.tamanho < t::STOP_RESPEITADO.niveis[0]) return;

  std::size_t afastados = 0;
  double custo = 0;
  for (std::size_t i = seq.inicio - seq.janela; i < seq.inicio; ++i) {
    const Linha& l = linhas[i];
    if (l.op->status_stop != StatusStop::Afastado) continue;
    ++afastados;
    if (l.risco) custo += std::max(-l.liquido - *l.risco, 0.0);
  }
  std::string comparacao;
  if (afastados > 0 && custo > 0)
    comparacao = preencher(t::AFASTADO_ANTES_COM_CUSTO,
                           {nas_anteriores(seq.janela), afastados, valor_com_moeda(moeda, custo)});
  else if (afastados > 0)
    comparacao = preencher(t::AFASTADO_ANTES, {nas_anteriores(seq.janela), afastados});

  registrar_sequencia(
      saida, t::STOP_RESPEITADO, seq.tamanho,
      preencher(t::STOP_RESPEITADO.texto,
                {data_texto(linhas[seq.inicio].quando()), data_texto(linhas.back().quando()),
                 seq.tamanho, PERCENTUAL_AFASTADO, comparacao}));
}

void risco_constante(const std::vector<Linha>& linhas, std::string_view moeda,
                     std::vector<Marco>& saida) {
  std::vector<double> riscos;
  for (const Linha& l : linhas)
    if (l.risco) riscos.push_back(*l.risco);
  if (riscos.size() < MINIMO_DE_RISCOS) return;
  // Upper middle value for an even count: only that place of the ascending order is needed.
  const auto meio = riscos.begin() + static_cast<std::ptrdiff_t>(riscos.size() / 2);
  std::nth_element(riscos.begin(), meio, riscos.end(), detalhe::antes_crescente);
  const double habitual = *meio;
  if (habitual <= 0) return;

  const auto seq = sequencia_final(linhas, JANELA_RISCO, [&](const Linha& l) {
    return l.risco && std::fabs(*l.risco - habitual) <= FAIXA_DO_RISCO * habitual + 1e-9;
  });
  if (seq.tamanho < t::RISCO_CONSTANTE.niveis[0]) return;

  double menor = *linhas[seq.inicio].risco, maior = menor;
  for (std::size_t i = seq.inicio; i < linhas.size(); ++i) {
    menor = std::min(menor, *linhas[i].risco);
    maior = std::max(maior, *linhas[i].risco);
  }

  std::size_t fora = 0;
  double maior_fora = 0;
  for (std::size_t i = seq.inicio - seq.janela; i < seq.inicio; ++i) {
    const auto& risco = linhas[i].risco;
    if (!risco || !(std::fabs(*risco - habitual) > FAIXA_DO_RISCO * habitual)) continue;
    maior_fora = fora == 0 ? *risco : std::max(maior_fora, *risco);
    ++fora;
  }
  std::string comparacao;
  if (fora > 0 && !(maior_fora <= maior))
    comparacao =
        preencher(t::RISCO_FORA_ANTES, {fora, seq.janela, valor_com_moeda(moeda, maior_fora)});

  registrar_sequencia(
      saida, t::RISCO_CONSTANTE, seq.tamanho,
      preencher(t::RISCO_CONSTANTE.texto,
                {seq.tamanho, valor_com_moeda(moeda, menor), valor_com_moeda(moeda, maior),
                 valor_com_moeda(moeda, habitual), comparacao}));
}

// Week levels: tried from the smallest; the first one not met ends the kind.
template <class Nivel>
void registrar_semanas(std::vector<Marco>& saida, const t::Tipo& tipo, Nivel texto_do_nivel) {
  for (std::size_t k = 0; k < quantos_niveis(tipo); ++k) {
    const std::optional<std::string> texto = texto_do_nivel(std::int64_t{tipo.niveis[k]});
    if (!texto) return;
    registrar(saida, tipo, k, *texto);
  }
}

void mao_firme(const std::vector<Linha>& linhas, std::vector<Marco>& saida) {
  // Entries right after two or more losses in a row, opened after the previous one closed.
  struct Entrada {
    std::int64_t minuto;
    bool subiu;
  };
  std::vector<Entrada> entradas;
  std::size_t perdas_seguidas = 0;
  for (std::size_t i = 1; i < linhas.size(); ++i) {
    const Linha& anterior = linhas[i - 1];
    const Linha& atual = linhas[i];
    perdas_seguidas = anterior.liquido < 0 ? perdas_seguidas + 1 : 0;
    if (perdas_seguidas >= 2 && atual.minuto_abertura >= anterior.minuto && anterior.risco &&
        atual.risco)
      entradas.push_back({atual.minuto, risco_subiu(*anterior.op, *atual.op)});
  }

  const std::int64_t mais_nova = linhas.back().minuto;
  const std::int64_t mais_antiga = linhas.front().minuto;
  registrar_semanas(saida, t::MAO_FIRME, [&](std::int64_t semanas) -> std::optional<std::string> {
    const std::int64_t inicio = mais_nova - semanas * MINUTOS_DA_SEMANA;
    if (mais_antiga > inicio) return std::nullopt;
    std::size_t vezes = 0;
    bool subiu = false;
    for (const Entrada& e : entradas) {
      if (e.minuto < inicio) continue;
      ++vezes;
      subiu = subiu || e.subiu;
    }
    if (vezes < 2 || subiu) return std::nullopt;
    return preencher(t::MAO_FIRME.texto, {semanas, vezes});
  });
}

void dia_sob_controle(const std::vector<Linha>& linhas, std::string_view moeda,
                      std::vector<Marco>& saida) {
  struct Dia {
    std::int64_t numero;
    double total;
    DataHora data;
  };
  // Day numbers follow the sorted order unless a time was written out of range (hour 25);
  // a stable sort keeps each day's operations in their order for the sums.
  std::vector<std::pair<std::int64_t, const Linha*>> por_dia;
  por_dia.reserve(linhas.size());
  for (const Linha& l : linhas) por_dia.emplace_back(dias_desde_1970(l.quando()), &l);
  const auto pelo_dia = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(por_dia.begin(), por_dia.end(), pelo_dia))
    std::stable_sort(por_dia.begin(), por_dia.end(), pelo_dia);

  std::vector<Dia> dias;
  for (const auto& [numero, l] : por_dia) {
    if (dias.empty() || dias.back().numero != numero) dias.push_back({numero, 0.0, l->quando()});
    dias.back().total += l->liquido;
  }

  std::vector<double> perdidos;
  // A day whose operations cancel out reads 0,00 whatever their sum left: no losing day.
  for (const Dia& d : dias)
    if (le_como_negativo(d.total)) perdidos.push_back(d.total);
  if (perdidos.size() < 3) return;
  // The usual losing day is the middle one (of two, the smaller loss): a day that ran away
  // never widens the limit, as it would a mean, the more the worse it was.
  const auto meio = perdidos.begin() + static_cast<std::ptrdiff_t>(perdidos.size() / 2);
  std::nth_element(perdidos.begin(), meio, perdidos.end());
  const double comum = *meio;
  const double limite = 2 * comum;
  const auto fora_de_controle = [&](const Dia& d) { return d.total < limite; };

  const std::int64_t primeiro = dias.front().numero;
  const std::int64_t ultimo = dias.back().numero;
  registrar_semanas(
      saida, t::DIA_SOB_CONTROLE, [&](std::int64_t semanas) -> std::optional<std::string> {
        const std::int64_t inicio = ultimo - 7 * semanas;
        if (primeiro > inicio) return std::nullopt;
        std::size_t com_operacao = 0, negativos = 0, fora_antes = 0;
        double soma_fora_antes = 0;
        const Dia* pior = nullptr;
        for (const Dia& d : dias) {
          if (d.numero > inicio) {
            if (fora_de_controle(d)) return std::nullopt;
            ++com_operacao;
            if (le_como_negativo(d.total)) ++negativos;
            if (!pior || d.total < pior->total) pior = &d;
          } else if (d.numero > inicio - 7 * semanas && fora_de_controle(d)) {
            ++fora_antes;
            soma_fora_antes += d.total;
          }
        }
        if (com_operacao < static_cast<std::size_t>(2 * semanas) || negativos < 3)
          return std::nullopt;
        std::string comparacao;
        if (fora_antes > 0)
          comparacao =
              preencher(t::DIAS_FORA_ANTES,
                        {semanas, fora_antes, valor_com_moeda(moeda, std::fabs(soma_fora_antes))});
        return preencher(
            t::DIA_SOB_CONTROLE.texto,
            {semanas, com_operacao, valor_com_moeda(moeda, std::fabs(comum)),
             valor_com_moeda(moeda, std::fabs(pior->total)), data_texto(pior->data), comparacao});
      });
}

constexpr const t::Tipo* TIPOS[] = {&t::STOP_EM_TODAS, &t::STOP_RESPEITADO, &t::RISCO_CONSTANTE,
                                    &t::MAO_FIRME, &t::DIA_SOB_CONTROLE};

}  // namespace

std::optional<std::string> titulo_do_marco(std::string_view id) {
  for (const t::Tipo* tipo : TIPOS)
    for (std::size_t k = 0; k < quantos_niveis(*tipo); ++k)
      if (id == id_do_nivel(*tipo, k)) return titulo_do_nivel(*tipo, k);
  return std::nullopt;
}

std::vector<Marco> gerar_marcos(std::span<const Operacao* const> operacoes,
                                std::string_view moeda) {
  std::vector<Marco> saida;
  if (operacoes.empty()) return saida;

  // The lines' room first, below the ordering's short-lived blocks: those then leave one free
  // stretch behind instead of a hole under the lines.
  std::vector<Linha> linhas;
  linhas.reserve(operacoes.size());
  std::vector<const Operacao*> ordem(operacoes.begin(), operacoes.end());
  ordenar_ops_por_fechamento(ordem);
  for (const Operacao* op : ordem) {
    const Momento& momento = op->fechamento.legivel() ? op->fechamento : op->abertura;
    linhas.push_back({op, momento, minutos_desde_1970(data_hora_da_operacao(*op)),
                      minuto_de_abertura(*op), resultado_liquido(*op), risco_em_dinheiro(*op)});
  }

  stop_em_todas(linhas, moeda, saida);
  stop_respeitado(linhas, moeda, saida);
  risco_constante(linhas, moeda, saida);
  mao_firme(linhas, saida);
  dia_sob_controle(linhas, moeda, saida);
  return saida;
}

}  // namespace vuro
