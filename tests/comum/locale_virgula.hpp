#pragma once
// Runs a test body under the comma-decimal locale the window toolkit may switch to, and puts
// the previous locale back afterwards:
//   LocaleVirgula pt;
//   if (!pt.ativo()) GTEST_SKIP() << "pt_BR.UTF-8 not generated";
#include <clocale>
#include <string>

namespace vuro {

class LocaleVirgula {
 public:
  LocaleVirgula() {
    const char* atual = std::setlocale(LC_ALL, nullptr);
    anterior_ = atual ? atual : "C";
    // The Linux name, then the Windows one.
    ativo_ = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr ||
             std::setlocale(LC_ALL, "Portuguese_Brazil.1252") != nullptr;
  }
  ~LocaleVirgula() { std::setlocale(LC_ALL, anterior_.c_str()); }
  LocaleVirgula(const LocaleVirgula&) = delete;
  LocaleVirgula& operator=(const LocaleVirgula&) = delete;
  bool ativo() const { return ativo_; }

 private:
  std::string anterior_;
  bool ativo_ = false;
};

}  // namespace vuro
