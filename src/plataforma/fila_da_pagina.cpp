/*
 * Messages from any thread are queued and delivered in batches on the page's thread. enviar queues
 * a message and schedules a drenar only when none is pending; drenar takes the whole batch and
 * delivers it in order. encerrar drops what is queued and stops deliveries, even in the middle of
 * a batch.
 */
#include "plataforma/fila_da_pagina.hpp"

namespace vuro {

FilaDaPagina::FilaDaPagina(Agendar agendar, Entregar entregar)
    : agendar_(std::move(agendar)), entregar_(std::move(entregar)) {}

std::shared_ptr<FilaDaPagina> FilaDaPagina::criar(Agendar agendar, Entregar entregar) {
  // Built only here: the shared_from_this in enviar needs the queue to be owned by a shared_ptr.
  return std::shared_ptr<FilaDaPagina>(new FilaDaPagina(std::move(agendar), std::move(entregar)));
}

void FilaDaPagina::enviar(std::string mensagem) {
  {
    std::lock_guard trava(mutex_);
    if (encerrada_) return;
    mensagens_.push_back(std::move(mensagem));
    // A message sent while a drain is still pending goes out with that drain, so it does not
    // schedule another.
    if (agendada_) return;
    agendada_ = true;
  }
  // This runs outside the lock, so an agendar that calls drenar at once cannot deadlock on the
  // non-recursive mutex_. The captured pointer keeps the queue alive until the drain runs.
  agendar_([eu = shared_from_this()] { eu->drenar(); });
}

void FilaDaPagina::encerrar() {
  std::lock_guard trava(mutex_);
  encerrada_ = true;
  mensagens_.clear();
}

void FilaDaPagina::drenar() {
  std::deque<std::string> mensagens;
  {
    std::lock_guard trava(mutex_);
    mensagens.swap(mensagens_);
    // Once this is cleared, a message sent during the deliveries below schedules a new drain for
    // the next batch.
    agendada_ = false;
  }
  for (const auto& mensagem : mensagens) {
    {
      std::lock_guard trava(mutex_);
      // encerrar may be called between two deliveries, for example by entregar itself; the rest of
      // the batch is then dropped.
      if (encerrada_) return;
    }
    entregar_(mensagem);
  }
}

}  // namespace vuro
