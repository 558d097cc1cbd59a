/*
 * Checks that escrever_json writes exactly what the library's dump does. Also checks that text
 * which is not UTF-8 becomes a rejection with the writer's description, and which sentence
 * resposta_de_falha gives for each kind of failure.
 */
#include "main/resposta.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vuro {
namespace {

TEST(EscreverJson, IgualAoDaBiblioteca) {
  Json j;
  j["html"] = std::string("<div class=\"a\">\\ \b\f\n\r\t\x01\x1f ção — 🙂</div>");
  j["n"] = 3;
  j["x"] = 1.5;
  // NaN is not finite, so both writers give null.
  j["nan"] = std::nan("");
  j["lista"] = Json::array({"a\"b", true, nullptr});
  j["vazio"] = Json::object();
  auto texto = escrever_json(j);
  ASSERT_TRUE(texto.has_value());
  EXPECT_EQ(*texto, j.dump());
}

TEST(EscreverJson, TextoQueNaoEUtf8ViraRecusa) {
  // 0xC3 opens a two-byte sequence, but '(' is not a continuation byte.
  Json j = std::string("ok \xC3(");
  std::string erro;
  EXPECT_FALSE(escrever_json(j, &erro).has_value());
  EXPECT_FALSE(erro.empty());
  auto r = escrever_resposta(resposta_valor(j));
  EXPECT_FALSE(r.ok);
}

TEST(RespostaDeFalha, MemoriaEsgotadaEmPalavrasOutraFalhaComSuaDescricao) {
  auto sem_memoria = resposta_de_falha(std::bad_alloc());
  EXPECT_FALSE(sem_memoria.ok);
  EXPECT_EQ(sem_memoria.valor, "não há memória livre bastante para terminar este pedido");
  auto outra = resposta_de_falha(std::runtime_error("arquivo sumiu"));
  EXPECT_FALSE(outra.ok);
  EXPECT_EQ(outra.valor, "falha inesperada: arquivo sumiu");
  // What a thread that cannot start throws: the system's words never reach the page.
  const std::pair<std::errc, const char*> recusas[] = {
      {std::errc::resource_unavailable_try_again,
       "o sistema não liberou recursos bastantes para terminar este pedido"},
      {std::errc::too_many_files_open,
       "o sistema não liberou recursos bastantes para terminar este pedido"},
      {std::errc::not_enough_memory, "não há memória livre bastante para terminar este pedido"},
  };
  for (const auto& [codigo, frase] : recusas) {
    // The "thread" text given to system_error never appears in the answer.
    auto recusa = resposta_de_falha(std::system_error(std::make_error_code(codigo), "thread"));
    EXPECT_FALSE(recusa.ok);
    EXPECT_EQ(recusa.valor, frase);
  }
  // A file system error that no command caught: its reason in the user's words.
  auto arquivo = resposta_de_falha(std::filesystem::filesystem_error(
      "cannot open", std::make_error_code(std::errc::read_only_file_system)));
  // filesystem_error is a system_error, so its code's sentence replaces the English message.
  EXPECT_EQ(arquivo.valor, "falha inesperada: o disco dessa pasta só permite leitura");
}

}  // namespace
}  // namespace vuro
