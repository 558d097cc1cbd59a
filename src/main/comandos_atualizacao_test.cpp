#include <gtest/gtest.h>

#include <future>

#include "main/comandos.hpp"
#include "main/configuracao_app.hpp"

namespace vuro {
namespace {

Resposta chamar(const std::string& nome) {
  auto resposta = std::make_shared<std::promise<Resposta>>();
  auto futuro = resposta->get_future();
  EXPECT_TRUE(despachar_comando(Chamada{
      nome, Json::object(), nullptr, [resposta](const Resposta& r) { resposta->set_value(r); }}));
  return futuro.get();
}

// Without the build's public key no updater is prepared, so nothing goes to the network.
TEST(ComandosDeAtualizacao, SemChavePublicaNadaSeProcuraNemInstala) {
  if (!app::CHAVE_PUBLICA_ATUALIZACAO.empty()) GTEST_SKIP() << "build com chave pública";
  Resposta procura = chamar("procurar_app");
  EXPECT_TRUE(procura.ok);
  EXPECT_TRUE(procura.valor.is_null());
  Resposta aplica = chamar("aplicar_app");
  EXPECT_FALSE(aplica.ok);
  EXPECT_EQ(aplica.valor, "não consegui preparar a atualização");
}

}  // namespace
}  // namespace vuro
