/*
 * Drives `atender_chamada` through three cases: a known inline command with a text answer, a known
 * command whose argument has the wrong kind, and a name that differs only in case, which must be
 * refused with no answer at all.
 */
#include "main/atendimento.hpp"

#include <gtest/gtest.h>

namespace vuro {
namespace {

// This host accepts every zoom and drops every event, so the calls need no window.
class AnfitriaoMudo : public Anfitriao {
 public:
  bool definir_zoom(double) override { return true; }
  void emitir(std::string_view, const Json&) override {}
};

TEST(AtenderChamada, TextoJsonDeIdaEVolta) {
  struct Caso {
    const char* nome;
    const char* argumentos;
    bool conhecido;
    bool ok;
    const char* json;  // nullptr: only a JSON string is expected
  };
  const Caso casos[] = {
      {"canal", "{}", true, true, R"("site")"},
      {"definir_zoom", R"({"fator":"1"})", true, false, nullptr},
      {"Canal", "{}", false, false, nullptr},
  };
  for (const auto& caso : casos) {
    std::optional<std::pair<bool, std::string>> resposta;
    bool conhecido =
        atender_chamada(caso.nome, Json::parse(caso.argumentos), std::make_shared<AnfitriaoMudo>(),
                        [&](bool ok, std::string json) { resposta.emplace(ok, json); });
    EXPECT_EQ(conhecido, caso.conhecido) << caso.nome;
    if (!caso.conhecido) {
      EXPECT_FALSE(resposta);
      continue;
    }
    ASSERT_TRUE(resposta) << caso.nome;
    EXPECT_EQ(resposta->first, caso.ok);
    if (caso.json != nullptr) {
      EXPECT_EQ(resposta->second, caso.json);
    }
    // A value answer and a rejection both come back as JSON strings, so every known case must
    // parse to one.
    EXPECT_TRUE(Json::parse(resposta->second).is_string());
  }
}

}  // namespace
}  // namespace vuro
