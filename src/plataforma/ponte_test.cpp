/*
 * Tests the reading of page messages and the values written into the bridge script. A table of
 * message texts checks, for each one, the id recovered, the refusal text and the kind. Other
 * checks confirm that arguments come out as written and give the exact acknowledgement text.
 */
#include "plataforma/ponte.hpp"

#include <gtest/gtest.h>

namespace vuro {
namespace {

using Json = nlohmann::ordered_json;

// Gives `niveis` nested empty lists; `aninhado(2)` is "[[]]".
std::string aninhado(std::size_t niveis) {
  return std::string(niveis, '[') + std::string(niveis, ']');
}

TEST(MensagemDaPonte, CadaMensagemLidaUmaVezComOIdPrimeiro) {
  struct Caso {
    std::string texto;
    std::optional<std::int64_t> id;
    std::optional<std::string_view> recusa;
    std::string tipo;
  };
  // Each message built from this prefix has its id right after the kind, in the same order the
  // script writes its messages.
  const std::string invocar = R"({"t":"invocar","id":)";
  // The id survives a refusal only when it comes before the broken part. Case 17 puts it after the
  // bad escape, so no id is read. The ids given as a string, a float, an integer over INT64_MAX or
  // an object are all dropped without a refusal.
  const Caso casos[] = {
      {invocar + R"(7,"nome":"canal","args":{}})", 7, std::nullopt, "invocar"},
      {R"({"t":"dialogo","id":8,"opcoes":{"filters":[]}})", 8, std::nullopt, "dialogo"},
      // What JSON.stringify writes for a string holding half a surrogate pair: no JSON for the
      // parser, but the id was read before it.
      {invocar + R"(9,"nome":"aceitar_mt5","args":{"pasta":"C:\ud800"}})", 9,
       TEXTO_MENSAGEM_ILEGIVEL, "invocar"},
      {invocar + R"(10,"nome":"canal"} resto)", 10, TEXTO_MENSAGEM_ILEGIVEL, ""},
      {invocar + R"(11,"nome":"canal","args":)" + aninhado(100000) + "}", 11, TEXTO_MENSAGEM_FUNDA,
       ""},
      // The whole message is at most 64 levels deep: the message itself and 63 below it.
      {invocar + R"(12,"nome":"canal","args":)" + aninhado(63) + "}", 12, std::nullopt, "invocar"},
      {invocar + R"(13,"nome":"canal","args":)" + aninhado(64) + "}", 13, TEXTO_MENSAGEM_FUNDA, ""},
      // Members of the wrong type are refused, not thrown.
      {R"({"t":5,"id":14})", 14, TEXTO_MENSAGEM_INCOMPLETA, ""},
      {invocar + R"(15,"nome":["canal"]})", 15, TEXTO_MENSAGEM_INCOMPLETA, "invocar"},
      {R"({"t":"outro","id":16})", 16, TEXTO_MENSAGEM_INCOMPLETA, "outro"},
      // No id to answer.
      {R"({"t":"invocar","nome":"canal","args":{"x":"\ud800"},"id":17})", std::nullopt,
       TEXTO_MENSAGEM_ILEGIVEL, ""},
      {R"({"t":"invocar","id":"18","nome":"canal"})", std::nullopt, std::nullopt, "invocar"},
      {R"({"t":"invocar","id":18.5,"nome":"canal"})", std::nullopt, std::nullopt, "invocar"},
      {R"({"t":"invocar","id":9223372036854775808,"nome":"canal"})", std::nullopt, std::nullopt,
       "invocar"},
      {R"({"t":"invocar","id":{"id":19},"nome":"canal"})", std::nullopt, std::nullopt, "invocar"},
      {"[1,2]", std::nullopt, TEXTO_MENSAGEM_ILEGIVEL, ""},
      {"", std::nullopt, TEXTO_MENSAGEM_ILEGIVEL, ""},
  };
  // The label is cut to 80 characters, so the 100000-deep case does not flood a failure message.
  for (const auto& caso : casos) {
    const std::string rotulo = caso.texto.substr(0, 80);
    MensagemDaPonte m = ler_mensagem_da_ponte(caso.texto);
    EXPECT_EQ(m.id, caso.id) << rotulo;
    EXPECT_EQ(m.recusa, caso.recusa ? std::optional<std::string>(*caso.recusa) : std::nullopt)
        << rotulo;
    // The kind is checked only for accepted messages, because a parse refusal returns before the
    // kind is read.
    if (!caso.recusa) EXPECT_EQ(m.tipo, caso.tipo) << rotulo;
  }
}

TEST(MensagemDaPonte, ArgumentosSaemComoForamEscritos) {
  MensagemDaPonte m = ler_mensagem_da_ponte(
      R"({"t":"invocar","id":-3,"nome":"exportar_dia","args":{"dia":"2024-05-13",)"
      R"("cabecalho":["Hora","A\u00e7\u00e3o"],"linhas":[["09:15","\uD83D\uDE00"]],"n":1e3}})");
  ASSERT_EQ(m.recusa, std::nullopt);
  // A negative id goes through the signed branch of `escalar`.
  EXPECT_EQ(m.id, -3);
  EXPECT_EQ(m.nome, "exportar_dia");
  EXPECT_EQ(m.argumentos.dump(),
            R"({"dia":"2024-05-13","cabecalho":["Hora","Ação"],"linhas":[["09:15","😀"]],)"
            R"("n":1000.0})");
  // Without "args" the arguments are an empty object; a dialog's options likewise.
  EXPECT_EQ(ler_mensagem_da_ponte(R"({"t":"invocar","id":1,"nome":"canal"})").argumentos,
            Json::object());
  EXPECT_EQ(ler_mensagem_da_ponte(R"({"t":"dialogo","id":1})").opcoes, Json::object());
  EXPECT_EQ(recebimento_em_json(42), R"({"t":"recebida","id":42})");
}

// An empty transport is enough here, since only the two injected declarations are searched for.
TEST(ScriptDaPonte, ORecebimentoTemPrazoETexto) {
  const std::string script = script_da_ponte("");
  EXPECT_NE(script.find("var ESPERA_DO_RECEBIMENTO = 30000;"), std::string::npos);
  EXPECT_NE(script.find("var NAO_RECEBIDA = " + Json(std::string(TEXTO_NAO_RECEBIDA)).dump()),
            std::string::npos);
}

}  // namespace
}  // namespace vuro
