/*
 * Shared helpers for the rules that build cards: the colour each grade implies, money text with
 * its currency, the grade of a measure against three limits, and the wording of an action in a
 * report document. `montar_dica` assembles a card and takes its colour from `cor_da_severidade`,
 * so a card built here always has a colour that matches its grade.
 */
#include "dicas/dica.hpp"

#include "dicas/regras.hpp"
#include "dicas/textos_amostra.hpp"
#include "dicas/textos_disciplina.hpp"

namespace vuro {

CorDica cor_da_severidade(Severidade s) {
  switch (s) {
    case Severidade::Prioridade:
      return CorDica::Negativa;
    case Severidade::Atrapalha:
    case Severidade::DeOlho:
      return CorDica::Alerta;
    // Evoluiu, MandouBem and any other value fall here and come out green.
    default:
      return CorDica::Positiva;
  }
}

std::string valor_com_moeda(std::string_view moeda, double valor) {
  std::string s(moeda);
  s += ' ';
  s += formatar_dinheiro(valor);
  return s;
}

std::string_view acao_no_documento(const Dica& d) {
  struct Troca {
    std::string_view na_pagina, no_documento;
  };
  // Matching is by text equality on `d.acao`. Any action not in this table is returned unchanged.
  static constexpr Troca TROCAS[] = {
      {dicas::JUNTANDO_ACAO, dicas::JUNTANDO_ACAO_DOCUMENTO},
      {dicas::MAO_ACAO_MULTI, dicas::MAO_ACAO_MULTI_DOCUMENTO},
  };
  for (const Troca& t : TROCAS)
    if (d.acao == t.na_pagina) return t.no_documento;
  // The result views `d.acao`, so it is valid only while `d` lives and keeps that text unchanged.
  return d.acao;
}

Severidade grau_por_faixa(double x, double topo, double meio, double baixo, std::uint64_t c,
                          Sentido sentido) {
  auto alcanca = [&](double limite) {
    return sentido == Sentido::MaiorPior ? x >= limite : x <= limite;
  };
  // With topo 3: x 3 and c 60 give Prioridade, while x 3 and c 59 give Atrapalha. A NaN x fails
  // every comparison and ends as MandouBem.
  if (alcanca(topo)) return c >= 60 ? Severidade::Prioridade : Severidade::Atrapalha;
  if (alcanca(meio)) return c >= 30 ? Severidade::Atrapalha : Severidade::DeOlho;
  if (alcanca(baixo)) return Severidade::DeOlho;
  return Severidade::MandouBem;
}

namespace dicas {

Dica montar_dica(std::string_view id, Severidade grau, std::string titulo, std::string texto,
                 std::string acao) {
  Dica d;
  d.titulo = std::move(titulo);
  d.texto = std::move(texto);
  d.acao = std::move(acao);
  // Only the view is stored, so the id's text must outlive the card.
  d.id = id;
  d.cor = cor_da_severidade(grau);
  d.severidade = grau;
  return d;
}

}  // namespace dicas

}  // namespace vuro
