#pragma once
// Everything the program sends one page (answers and events), from any thread, delivered on the
// page's own thread in the order sent. One queue for both keeps a task's events ahead of its
// answer.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace vuro {

class FilaDaPagina : public std::enable_shared_from_this<FilaDaPagina> {
 public:
  // `agendar` asks the page's thread to run a function soon (any thread may call it);
  // `entregar` hands one message to the page, on that thread.
  using Agendar = std::function<void(std::function<void()>)>;
  using Entregar = std::function<void(const std::string&)>;

  static std::shared_ptr<FilaDaPagina> criar(Agendar agendar, Entregar entregar);

  // Any thread. Dropped once the page is gone.
  void enviar(std::string mensagem);

  // Page's thread: the page is going away; whatever is still queued or sent is dropped.
  void encerrar();

 private:
  FilaDaPagina(Agendar agendar, Entregar entregar);
  void drenar();

  std::mutex mutex_;
  Agendar agendar_;
  Entregar entregar_;
  std::deque<std::string> mensagens_;
  bool agendada_ = false;
  bool encerrada_ = false;
};

}  // namespace vuro
