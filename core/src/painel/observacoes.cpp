#include "painel/observacoes.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "metricas/metricas.hpp"
#include "modelo.hpp"
#include "painel/barras.hpp"

namespace vuro {

namespace {

constexpr std::size_t MAX_CARTOES = 8;

constexpr std::string_view CARTAO =
    "<article class='dica {0}'><header><span class='sel sel-{1}'>{2}</span><h3>{3}</h3></header>"
    "<p>{4}</p><p class='acao'><b>O que fazer:</b> {5}</p></article>";

struct Selo {
  std::string_view classe;
  std::string_view rotulo;
};

std::string_view classe_do_cartao(CorDica cor) {
  switch (cor) {
    case CorDica::Positiva:
      return "b";
    case CorDica::Alerta:
      return "a";
    case CorDica::Negativa:
      return "g";
  }
  return "a";
}

Selo selo(Severidade s) {
  switch (s) {
    case Severidade::Evoluiu:
      return {"bom", "EVOLUIU"};
    case Severidade::MandouBem:
      return {"bom", "MANDOU BEM"};
    case Severidade::DeOlho:
      return {"leve", "DE OLHO"};
    case Severidade::Atrapalha:
      return {"medio", "ATRAPALHA"};
    case Severidade::Prioridade:
      return {"forte", "PRIORIDADE"};
  }
  return {"leve", "DE OLHO"};
}

constexpr std::string_view B_ABRE = "&lt;b&gt;";
constexpr std::string_view B_FECHA = "&lt;/b&gt;";
constexpr std::string_view QUEBRA = "&lt;br&gt;";

}  // namespace

std::string texto_de_observacao(std::string_view texto) {
  const std::string escapado = escapar_html(texto);
  // Find the escaped tags, pair each </b> with the latest open <b>; unpaired ones stay text so
  // the card's own elements always balance.
  struct Marca {
    std::size_t pos;
    std::size_t tamanho;
    std::string_view tag;
    bool restaura;
  };
  std::vector<Marca> marcas;
  std::vector<std::size_t> abertas;
  for (std::size_t i = escapado.find("&lt;"); i != std::string::npos;
       i = escapado.find("&lt;", i + 1)) {
    std::string_view resto = std::string_view(escapado).substr(i);
    if (resto.starts_with(QUEBRA)) {
      marcas.push_back({i, QUEBRA.size(), "<br>", true});
    } else if (resto.starts_with(B_ABRE)) {
      abertas.push_back(marcas.size());
      marcas.push_back({i, B_ABRE.size(), "<b>", false});
    } else if (resto.starts_with(B_FECHA) && !abertas.empty()) {
      marcas[abertas.back()].restaura = true;
      abertas.pop_back();
      marcas.push_back({i, B_FECHA.size(), "</b>", true});
    }
  }
  if (marcas.empty()) return escapado;
  std::string html;
  html.reserve(escapado.size());
  std::size_t de = 0;
  for (const Marca& m : marcas) {
    if (!m.restaura) continue;
    html.append(escapado, de, m.pos - de);
    html += m.tag;
    de = m.pos + m.tamanho;
  }
  html.append(escapado, de);
  return html;
}

std::string cartoes_dicas(std::span<const Dica> dicas, std::string_view vazio) {
  if (dicas.empty()) return preencher("<p class='vazio'>{0}</p>", {vazio});
  std::string html;
  for (const Dica& d : dicas.first(std::min(dicas.size(), MAX_CARTOES))) {
    Selo s = selo(d.severidade);
    html += preencher(CARTAO,
                      {classe_do_cartao(d.cor), s.classe, s.rotulo, texto_de_observacao(d.titulo),
                       texto_de_observacao(d.texto), texto_de_observacao(d.acao)});
  }
  return html;
}

std::string dinheiro_da_pagina(std::string_view moeda, double valor) {
  return escapar_html(valor_com_moeda(moeda, valor));
}

std::pair<std::string, std::string> ganho_e_perda_da_pagina(const Metricas& m,
                                                            std::string_view moeda) {
  std::string ganho = m.ganhos ? dinheiro_da_pagina(moeda, m.ganho_medio) : "—";
  std::string linha =
      m.perdas ? "quando perde, deixa " + dinheiro_da_pagina(moeda, std::fabs(m.perda_media))
               : std::string(NENHUMA_PERDA);
  if (!m.ganhos)
    linha = std::string(NENHUM_GANHO) + (m.perdas ? "; " : " nem perda") +
            (m.perdas ? linha : std::string());
  return {std::move(ganho), std::move(linha)};
}

std::string rotulo_de_observacoes(std::size_t n) {
  if (n == 0) return "Observações";
  if (n == 1) return "1 observação";
  return preencher("{0:n} observações", {n});
}

std::string aba_observacoes(std::string_view chave, std::span<const Dica> dicas,
                            std::string_view vazio) {
  const std::string rotulo = rotulo_de_observacoes(dicas.size());
  return preencher(
      "<template class='obs-aba' data-chave=\"{0}\" data-rotulo=\"{1}\">{2}</template>",
      {escapar_html(chave), escapar_html(rotulo), cartoes_dicas(dicas, vazio)});
}

VereditoPeriodo veredito_periodo(const Metricas& m, std::string_view moeda, std::string_view nome) {
  // An empty period has no sample to call small.
  if (m.n == 0) return {"<b>Nenhuma operação neste período.</b>", "amarelo"};
  if (m.n < 10)
    return {preencher("<b>Ainda são poucas operações — {0:n} no período.</b> Para descrever hábito "
                      "com alguma segurança seriam necessárias mais; com esta quantidade, qualquer "
                      "padrão pode ser apenas o acaso. Os números do período, esses, estão logo "
                      "abaixo:",
                      {m.n}),
            "amarelo"};
  // A period without a win (a loss) has no average of it: the verdict says what it lacks, in the
  // words of the cards beside it, and weighs no average it does not have.
  if (!m.ganhos && !m.perdas)
    return {preencher("<b>Período no zero a zero: {0}.</b> Nenhuma das {1:n} operações deu ganho "
                      "nem perda.",
                      {dinheiro_da_pagina(moeda, m.resultado), m.n}),
            "vermelho"};
  const double acerto = static_cast<double>(m.ganhos) * 100 / static_cast<double>(m.n);
  const double ganho = m.ganho_medio, perda = std::fabs(m.perda_media);
  // Each branch names only the cause the figures show: the hit rate, the size of a loss against
  // a win, or both.
  // Judged as written: a ratio that reads 1,00 is an even match, a result that reads 0,00 is
  // zero, whatever noise the sums left in them.
  const std::string perda_apaga = formatar_dinheiro(perda / std::max(ganho, 1e-9));
  const bool iguais = perda_apaga == "1,00";
  const bool perda_maior = perda > ganho && !iguais;
  const bool zero = le_como_zero(m.resultado);
  // Wins too small to read (under half a cent) leave a result of 0,00 and still no loss.
  if (!m.perdas)
    return {preencher(zero ? "<b>Período no zero a zero: {0}.</b> {1} acertou {2:%} das {3:n} "
                             "operações, e {4}: cada acerto levou em média {5}."
                           : "<b>Período positivo: {0}.</b> {1} acertou {2:%} das {3:n} "
                             "operações, e {4}: cada acerto levou em média {5}.",
                      {dinheiro_da_pagina(moeda, m.resultado), nome, acerto, m.n, NENHUMA_PERDA,
                       dinheiro_da_pagina(moeda, ganho)}),
            zero ? "vermelho" : "verde"};
  if (le_como_positivo(m.resultado)) {
    // With sizes alike only the rate made it grow.
    if (!perda_maior && !iguais)
      return {preencher("<b>Período positivo: {0}.</b> {1} acertou {2:%} das {3:n} operações, e "
                        "quando acertou levou mais do que deixou quando errou. É essa proporção "
                        "que faz a conta crescer.",
                        {dinheiro_da_pagina(moeda, m.resultado), nome, acerto, m.n}),
              "verde"};
    return {preencher("<b>Período positivo: {0}.</b> {1} acertou {2:%} das {3:n} operações, e foi "
                      "essa frequência que fez a conta crescer, já que cada perda apagou {4} "
                      "ganhos.",
                      {dinheiro_da_pagina(moeda, m.resultado), nome, acerto, m.n, perda_apaga}),
            "verde"};
  }
  if (acerto >= 45) {
    // The win rate that breaks even with these sizes.
    const double empate_pct = perda * 100 / std::max(ganho + perda, 1e-9);
    const std::string fechou = dinheiro_da_pagina(moeda, m.resultado);
    // A period that already broke even needs nothing more to break even.
    const std::string para_empatar =
        zero ? std::string()
             : preencher(" Com essa proporção, seria preciso acertar {0:~%} para empatar.",
                         {empate_pct});
    if (!perda_maior)
      return {preencher("<b>{0} acerta {1:%} das vezes, e o período fechou em {2}.</b> Aqui o "
                        "motivo é a pontaria: cada ganho cobre {3} perdas.",
                        {nome, acerto, fechou, formatar_dinheiro(ganho / std::max(perda, 1e-9))}) +
                  para_empatar,
              "vermelho"};
    // Compared as the rate is written: 49,6 % reads 50 %, not less than half.
    if (acerto >= 49.5)
      return {preencher("<b>{0} acerta {1:%} das vezes — e mesmo assim o período fechou em "
                        "{2}.</b> O motivo não é pontaria: cada perda apaga {3} ganhos.",
                        {nome, acerto, fechou, perda_apaga}) +
                  para_empatar,
              "vermelho"};
    return {preencher("<b>{0} acerta {1:%} das vezes, e o período fechou em {2}.</b> As duas "
                      "pontas pesam: menos da metade das operações dá certo, e cada perda apaga "
                      "{3} ganhos.",
                      {nome, acerto, fechou, perda_apaga}) +
                para_empatar,
            "vermelho"};
  }
  // A period that closed on zero is not negative.
  std::string texto =
      preencher(zero ? "<b>Período no zero a zero: {0}.</b> " : "<b>Período negativo: {0}.</b> ",
                {dinheiro_da_pagina(moeda, m.resultado)});
  if (!m.ganhos)
    return {texto + preencher("{0} acerta {1:%} das vezes: {2}, e a perda média é de {3}.",
                              {nome, acerto, NENHUM_GANHO, dinheiro_da_pagina(moeda, perda)}),
            "vermelho"};
  texto +=
      preencher("{0} acerta {1:%} das vezes e ganha {2} contra perder {3}.",
                {nome, acerto, dinheiro_da_pagina(moeda, ganho), dinheiro_da_pagina(moeda, perda)});
  // A figure that is not a number (a corrupt operation) leaves the clause out rather than
  // printing "inf" or "NaN" money.
  const double empate = std::fabs(m.perda_media) * m.payoff_empate;
  if (!zero && std::isfinite(empate))
    texto += preencher(
        " Para uma conta assim empatar, cada ganho precisaria valer cerca de {0} — hoje vale {1}.",
        {dinheiro_da_pagina(moeda, empate), dinheiro_da_pagina(moeda, m.ganho_medio)});
  return {std::move(texto), "vermelho"};
}

VereditoPeriodo veredito_periodo(const Metricas& m, std::string_view moeda,
                                 const Sujeito& sujeito) {
  return veredito_periodo(m, moeda, sujeito.nome);
}

}  // namespace vuro
