#pragma once
// Helpers for the observation tests: run one rule on a hand-made statistics record.
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dicas/dica.hpp"
#include "dicas/regras.hpp"
#include "formatacao.hpp"
#include "metricas/metricas.hpp"
#include "sessoes.hpp"

namespace vuro {

inline std::ostream& operator<<(std::ostream& os, Severidade s) {
  static constexpr const char* nomes[] = {"Evoluiu", "MandouBem", "DeOlho", "Atrapalha",
                                          "Prioridade"};
  const auto i = static_cast<unsigned>(s);
  return os << (i < 5 ? nomes[i] : "?");
}

namespace teste {

using Regra = std::optional<Dica> (*)(const dicas::Entrada&);

inline constexpr std::string_view MOEDA = "R$";

// The rule's card for these statistics, or nothing.
inline std::optional<Dica> rodar(Regra regra, const Metricas& m, const Sujeito& s = SUJEITO_VOCE,
                                 const FusoConta& fuso = {}) {
  const dicas::Entrada e{m, MOEDA, s, fuso, m.operadores >= 2};
  return regra(e);
}

// The grade the rule gives, or nothing when it builds no card.
inline std::optional<Severidade> grau(Regra regra, const Metricas& m,
                                      const Sujeito& s = SUJEITO_VOCE, const FusoConta& fuso = {}) {
  auto d = rodar(regra, m, s, fuso);
  if (!d) return std::nullopt;
  return d->severidade;
}

inline double abaixo(double x) {
  return std::nextafter(x, -std::numeric_limits<double>::infinity());
}
inline double acima(double x) {
  return std::nextafter(x, std::numeric_limits<double>::infinity());
}

inline std::vector<std::string> ids(const std::vector<Dica>& dicas) {
  std::vector<std::string> r;
  for (const auto& d : dicas) r.emplace_back(d.id);
  return r;
}

inline const Dica* achar(const std::vector<Dica>& dicas, std::string_view id) {
  for (const auto& d : dicas)
    if (d.id == id) return &d;
  return nullptr;
}

inline constexpr std::optional<Severidade> NADA = std::nullopt;
inline constexpr auto MANDOU_BEM = Severidade::MandouBem;
inline constexpr auto DE_OLHO = Severidade::DeOlho;
inline constexpr auto ATRAPALHA = Severidade::Atrapalha;
inline constexpr auto PRIORIDADE = Severidade::Prioridade;

}  // namespace teste
}  // namespace vuro

#include <gtest/gtest.h>

#include <functional>

namespace vuro::teste {

// One row of a boundary table: a change to the rule's base statistics and the grade expected.
struct Faixa {
  const char* caso;
  std::function<void(Metricas&)> ajuste;
  std::optional<Severidade> esperado;
};

inline void verificar_faixas(Regra regra, const Metricas& base, const std::vector<Faixa>& faixas,
                             const FusoConta& fuso = {}) {
  for (const auto& f : faixas) {
    Metricas m = base;
    f.ajuste(m);
    EXPECT_EQ(grau(regra, m, SUJEITO_VOCE, fuso), f.esperado) << f.caso;
  }
}

// A card's full texts and grade, as the trader reads them.
struct Esperado {
  Severidade grau;
  std::string titulo, texto, acao;
};

inline void verificar_texto(Regra regra, const Metricas& m, const Sujeito& s, const Esperado& e,
                            const FusoConta& fuso = {}) {
  auto d = rodar(regra, m, s, fuso);
  ASSERT_TRUE(d.has_value()) << s.nome;
  EXPECT_EQ(d->severidade, e.grau) << s.nome;
  EXPECT_EQ(d->cor, cor_da_severidade(e.grau)) << s.nome;
  EXPECT_EQ(d->titulo, e.titulo) << s.nome;
  EXPECT_EQ(d->texto, e.texto) << s.nome;
  EXPECT_EQ(d->acao, e.acao) << s.nome;
}

}  // namespace vuro::teste
