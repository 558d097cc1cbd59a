#include "dicas/dica.hpp"

#include <algorithm>

#include "dicas/regras.hpp"
#include "ordenacao.hpp"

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

namespace {

bool sempre_mantido(std::string_view id) {
  return std::find(IDS_SEMPRE_MANTIDOS.begin(), IDS_SEMPRE_MANTIDOS.end(), id) !=
         IDS_SEMPRE_MANTIDOS.end();
}

}  // namespace

std::vector<Dica> gerar_dicas(const Metricas& m, std::string_view moeda, const Sujeito& sujeito,
                              const FusoConta& fuso) {
  using namespace dicas;
  const Entrada e{m, moeda, sujeito, fuso, m.operadores >= 2};
  std::vector<Dica> lista;
  auto rodar = [&](std::optional<Dica> (*regra)(const Entrada&)) {
    if (auto d = regra(e)) lista.push_back(std::move(*d));
  };

  rodar(regra_payoff);
  rodar(regra_ativo_sangra);
  rodar(regra_faixa_horario);
  rodar(regra_corta_ganho);
  rodar(regra_sem_stop);
  rodar(regra_stop_arrastado);
  rodar(regra_mao_crescente);
  rodar(regra_vinganca);
  rodar(regra_dia_pesado);
  rodar(regra_limite_diario);
  rodar(regra_dia_semana);
  rodar(regra_sequencia_perdas);
  rodar(regra_recuo_forte);
  const bool risco_medido = m.risco_n >= 20;
  if (risco_medido) {
    rodar(regra_risco_alto);
    rodar(regra_risco_inconsistente);
    rodar(regra_risco_de_ruina);
  }
  if (m.n < 30) {
    // Too few operations for the rules on the whole period: say so and stop here.
    rodar(regra_ainda_juntando);
  } else {
    if (risco_medido) rodar(regra_qualidade_sistema);
    rodar(regra_pedagio);
    rodar(regra_depende_de_uma);
    rodar(regra_retorno_x_queda);
    rodar(regra_bem_feito);
  }

  std::erase_if(lista, [](const Dica& d) {
    return d.severidade <= Severidade::MandouBem && !sempre_mantido(d.id);
  });
  ordenar_dicas_por_severidade(lista);
  return lista;
}

}  // namespace vuro
