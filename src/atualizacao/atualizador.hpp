#pragma once
// The self-updater: the manifest of the newest signed package, tried on its addresses in order,
// the download and the minisign check; the package reaches the installer only once its
// signature holds.
//
// Manifest (JSON): {"version": "1.2.0", "notes": "...", "pub_date": "...",
//   "platforms": {"windows-x86_64": {"url": "https://...", "signature": "<base64 of .minisig>"}}}
// "notes" and "pub_date" are optional; other keys are skipped. A 204 answer means no update.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plataforma/http.hpp"

namespace vuro {

// A newer package as its manifest describes it.
struct Atualizacao {
  std::string versao;
  std::string notas;
  std::string url;
  std::string assinatura;  // base64 of the minisign signature file
};

struct SemAtualizacao {};
struct ErroAtualizador {
  std::string descricao;
};
using ProcuraAtualizacao = std::variant<SemAtualizacao, Atualizacao, ErroAtualizador>;

class Atualizador {
 public:
  virtual ~Atualizador() = default;
  // A package newer than the running version, none, or why the manifests could not be read.
  virtual ProcuraAtualizacao procurar() = 0;
  // Downloads the package, checks its signature and starts its installer, which ends the
  // program. Answers the reason when any of it fails; nothing unchecked is ever run.
  virtual std::optional<std::string> baixar_e_instalar(const Atualizacao& atualizacao) = 0;
  // Starts the program afresh; only when installing returned without ending it.
  virtual void reiniciar() = 0;
};

using FabricaAtualizador = std::function<std::unique_ptr<Atualizador>(std::string& erro)>;

// Runs the checked package's installer in a mode; answers the reason when it cannot.
using Instalador =
    std::function<std::optional<std::string>(std::string_view pacote, std::string_view modo)>;

struct ConfiguracaoAtualizador {
  std::vector<std::string> manifestos;  // tried in this order
  std::string chave_publica;            // base64 of the minisign public-key file
  std::string modo_instalador;
  std::string plataforma;  // the manifest's platform key of this build
  std::string versao_atual;
  FabricaHttp cliente_manifesto;
  FabricaHttp cliente_pacote;
  Instalador instalar;
  std::function<void()> reiniciar;
};

// The platform key of this build: "linux-x86_64", "windows-x86_64", ...
std::string plataforma_do_programa();

// The package of `plataforma` in a manifest; nothing (and the reason) when the manifest is not
// readable or has no package for it.
std::optional<Atualizacao> ler_manifesto(std::string_view bytes, std::string_view plataforma,
                                         std::string* erro = nullptr);

// The updater, or nothing with the reason (no manifest address, a public key that is not one).
std::unique_ptr<Atualizador> preparar_atualizador(ConfiguracaoAtualizador configuracao,
                                                  std::string& erro);

}  // namespace vuro
