#include "dicas/dica.hpp"

#include "dicas/regras.hpp"

namespace vuro {

CorDica cor_da_severidade(Severidade s) {
  switch (s) {
    case Severidade::Prioridade:
      return CorDica::Negativa;
    case Severidade::Atrapalha:
    case Severidade::DeOlho:
      return CorDica::Alerta;
    default:
      return CorDica::Positiva;
  }
}

std::string valor_com_moeda(std::string_view moeda, double valor) {
  std::string s(moeda);
  s += ' ';
  s += formatar_numero(valor);
  return s;
}

Severidade grau_por_faixa(double x, double topo, double meio, double baixo, std::uint64_t c,
                          Sentido sentido) {
  auto alcanca = [&](double limite) {
    return sentido == Sentido::MaiorPior ? x >= limite : x <= limite;
  };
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
  d.id = id;
  d.cor = cor_da_severidade(grau);
  d.severidade = grau;
  return d;
}

}  // namespace dicas

}  // namespace vuro
