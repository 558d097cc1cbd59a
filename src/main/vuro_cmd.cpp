// vuro-cmd: runs one page command through the same dispatcher as the window and prints its
// JSON answer (exit 0) or its rejection (exit 1). Events the command sends go to stderr, one
// line each. A test and benchmark aid.
//   vuro-cmd analisar_arquivo '{"caminho":"...","filtro":"conta","dias":0}'
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <mutex>

#include "main/comandos.hpp"
#include "main/execucao.hpp"
#include "plataforma/console.hpp"
#include "plataforma/memoria.hpp"

namespace {

class AnfitriaoLinhaDeComando : public vuro::Anfitriao {
 public:
  bool definir_zoom(double) override { return true; }
  void emitir(std::string_view evento, const vuro::Json& carga) override {
    auto texto = vuro::escrever_json(carga);
    std::lock_guard trava(mutex_);
    std::cerr << "evento " << evento << ' ' << texto.value_or("null") << '\n';
  }

 private:
  std::mutex mutex_;
};

}  // namespace

int main(int argc, char** argv) {
  vuro::ajustar_memoria(argv);
  vuro::preparar_saida();
  const std::vector<std::string> args = vuro::argumentos_do_programa(argc, argv);
  if (args.size() < 2 || args.size() > 3) {
    std::cerr << "uso: vuro-cmd <comando> ['{\"argumento\":valor}']\n";
    return 2;
  }
  vuro::Json argumentos = vuro::Json::object();
  if (args.size() == 3) {
    try {
      argumentos = vuro::Json::parse(args[2]);
    } catch (const vuro::Json::exception& e) {
      std::cerr << "argumentos não são JSON: " << e.what() << '\n';
      return 2;
    }
  }
  std::promise<vuro::RespostaEscrita> resposta;
  auto futuro = resposta.get_future();
  vuro::Chamada chamada{
      args[1], std::move(argumentos), std::make_shared<AnfitriaoLinhaDeComando>(),
      [&resposta](const vuro::Resposta& r) { resposta.set_value(vuro::escrever_resposta(r)); }};
  if (!vuro::despachar_comando(std::move(chamada))) {
    std::cerr << vuro::texto_comando_desconhecido(args[1]) << '\n';
    return 2;
  }
  auto escrita = futuro.get();
  vuro::encerrar_execucao();
  std::cout << escrita.json << '\n' << std::flush;
  // What the command read stays cached in memory; freeing a large account record by record
  // on the way out would only delay the exit.
  std::_Exit(escrita.ok ? 0 : 1);
}
