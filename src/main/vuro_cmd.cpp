// vuro-cmd: runs one page command through the same dispatcher as the window and prints its
// JSON answer (exit 0) or its rejection (exit 1). Events the command sends go to stderr, one
// line each. A test and benchmark aid.
//   vuro-cmd analisar_arquivo '{"caminho":"...","filtro":"conta","dias":0}'
#include <cstdio>
#include <future>
#include <iostream>
#include <mutex>

#include "main/comandos.hpp"
#include "main/execucao.hpp"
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
  if (argc < 2 || argc > 3) {
    std::cerr << "uso: vuro-cmd <comando> ['{\"argumento\":valor}']\n";
    return 2;
  }
  vuro::Json argumentos = vuro::Json::object();
  if (argc == 3) {
    try {
      argumentos = vuro::Json::parse(argv[2]);
    } catch (const vuro::Json::exception& e) {
      std::cerr << "argumentos não são JSON: " << e.what() << '\n';
      return 2;
    }
  }
  std::promise<vuro::RespostaEscrita> resposta;
  auto futuro = resposta.get_future();
  vuro::Chamada chamada{
      argv[1], std::move(argumentos), std::make_shared<AnfitriaoLinhaDeComando>(),
      [&resposta](const vuro::Resposta& r) { resposta.set_value(vuro::escrever_resposta(r)); }};
  if (!vuro::despachar_comando(std::move(chamada))) {
    std::cerr << vuro::texto_comando_desconhecido(argv[1]) << '\n';
    return 2;
  }
  auto escrita = futuro.get();
  vuro::encerrar_execucao();
  std::cout << escrita.json << '\n';
  return escrita.ok ? 0 : 1;
}
