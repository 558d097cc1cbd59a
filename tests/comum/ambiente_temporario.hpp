#pragma once
// Sets (or unsets) one environment variable for the life of the object, then puts it back.
#include <stdlib.h>

#include <optional>
#include <string>

namespace vuro::teste {

class AmbienteTemporario {
 public:
  AmbienteTemporario(std::string nome, std::optional<std::string> valor) : nome_(std::move(nome)) {
    if (const char* antes = ::getenv(nome_.c_str())) antes_ = antes;
    if (valor)
      ::setenv(nome_.c_str(), valor->c_str(), 1);
    else
      ::unsetenv(nome_.c_str());
  }
  ~AmbienteTemporario() {
    if (antes_)
      ::setenv(nome_.c_str(), antes_->c_str(), 1);
    else
      ::unsetenv(nome_.c_str());
  }
  AmbienteTemporario(const AmbienteTemporario&) = delete;
  AmbienteTemporario& operator=(const AmbienteTemporario&) = delete;

 private:
  std::string nome_;
  std::optional<std::string> antes_;
};

}  // namespace vuro::teste
