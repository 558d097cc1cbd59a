#pragma once
// The update commands pointed at test servers on 127.0.0.1, with the app data folder in a
// fresh temporary folder.
#include <chrono>
#include <string>
#include <vector>

#include "atualizacao/base_remota.hpp"
#include "pasta_temporaria.hpp"
#include "servidor_http.hpp"

namespace vuro::teste {

inline FontesRemotas fontes_locais(
    std::vector<std::string> bases,
    std::chrono::milliseconds tempo = std::chrono::milliseconds(2000)) {
  return {std::move(bases), [tempo](std::string& erro) {
            OpcoesHttp opcoes;
            opcoes.tempo_limite = tempo;
            opcoes.so_https = false;
            return criar_cliente_http(opcoes, erro);
          }};
}

// A base where nothing listens.
inline std::string base_recusada() {
  return "http://127.0.0.1:" + std::to_string(porta_fechada()) + "/cadrix-vuro";
}

// APPDATA and USERPROFILE inside a temporary folder, so the app data folder is the test's own.
class PastaDoAppTemporaria {
 public:
  PastaDoAppTemporaria() {
    ambiente_.definir("APPDATA", (pasta_ / "Roaming").string());
    ambiente_.definir("USERPROFILE", (pasta_ / "perfil").string());
  }
  std::filesystem::path operator/(std::string_view nome) const {
    return pasta_ / "Roaming" / "CadrixMonitor" / nome;
  }

 private:
  PastaTemporaria pasta_;
  Ambiente ambiente_;
};

}  // namespace vuro::teste
