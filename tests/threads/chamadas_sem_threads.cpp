// Two calls of one command through the program's dispatcher, in one process: the first while
// the system refuses threads (falhar_threads.c preloaded), the second once it lets them start
// again. Prints each answer on a line of its own ("ok" or "recusa", a blank, the JSON), then
// how many threads were asked for.
//   chamadas_sem_threads <comando> '<argumentos JSON>'
#include <dlfcn.h>

#include <cstdio>
#include <future>
#include <iostream>

#include "main/comandos.hpp"
#include "main/execucao.hpp"

namespace {

class AnfitriaoMudo : public vuro::Anfitriao {
 public:
  bool definir_zoom(double) override { return true; }
  void emitir(std::string_view, const vuro::Json&) override {}
};

vuro::RespostaEscrita chamar(const std::string& comando, const vuro::Json& argumentos) {
  std::promise<vuro::RespostaEscrita> resposta;
  auto futuro = resposta.get_future();
  vuro::despachar_comando(
      {comando, argumentos, std::make_shared<AnfitriaoMudo>(),
       [&resposta](const vuro::Resposta& r) { resposta.set_value(vuro::escrever_resposta(r)); }});
  return futuro.get();
}

template <class F>
F* da_troca(const char* nome) {
  return reinterpret_cast<F*>(::dlsym(RTLD_DEFAULT, nome));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "uso: chamadas_sem_threads <comando> '<argumentos JSON>'\n";
    return 2;
  }
  const vuro::Json argumentos = vuro::Json::parse(argv[2]);
  for (int chamada = 0; chamada < 2; ++chamada) {
    if (chamada == 1) {
      if (auto liberar = da_troca<void()>("vuro_liberar_threads")) liberar();
    }
    const auto escrita = chamar(argv[1], argumentos);
    std::cout << (escrita.ok ? "ok " : "recusa ") << escrita.json << '\n';
  }
  if (auto pedidas = da_troca<long()>("vuro_threads_pedidas"))
    std::cout << "threads " << pedidas() << '\n';
  std::cout << std::flush;
  vuro::encerrar_execucao();
  return 0;
}
