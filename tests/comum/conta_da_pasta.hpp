#pragma once
// A copy of one of the fixtures' monitor folders (under tests/dados), opened as the page opens
// it, with a fresh app data folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <variant>

#include "main/analise/analise.hpp"
#include "pasta_temporaria.hpp"

namespace vuro::teste {

class ContaDaPasta : public ::testing::Test {
 protected:
  explicit ContaDaPasta(const char* origem) : origem_(origem) {
    amb.definir("APPDATA", app.caminho().string());
    restaurar();
  }
  // The fixture's files again, as new files: the open accounts know them for others.
  void restaurar() {
    std::filesystem::remove_all(pasta / "MQL5");
    std::filesystem::copy(std::filesystem::path(VURO_DIR_DADOS) / origem_, pasta.caminho(),
                          std::filesystem::copy_options::recursive);
  }
  std::filesystem::path conta_csv() const { return pasta / "MQL5/Files/CadrixMonitor/conta.csv"; }
  std::shared_ptr<const ContaPreparada> abrir() {
    auto aberta = conta_aberta("pasta", pasta.caminho().string());
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const ContaPreparada>>(aberta));
    return std::get<std::shared_ptr<const ContaPreparada>>(aberta);
  }
  PastaTemporaria app, pasta;
  Ambiente amb;

 private:
  const char* origem_;
};

}  // namespace vuro::teste
