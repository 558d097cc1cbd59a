#pragma once
// A few accounts made up for the pages, and every page and fragment written for them, as the
// account analysis would ask for them. Shared by the golden test and the tool that writes the
// files for the browser test.
#include <string>
#include <vector>

namespace vuro::teste {

struct ArquivoPagina {
  std::string nome;  // file name, e.g. "robos-conta.html"
  std::string html;
  bool documento;    // a whole document (account page, robot page wrapped) rather than a fragment
  bool guardado = true;  // has a golden copy (the wrapped robot page is only for the browser)
};

// In a fixed order; the same bytes at every call.
std::vector<ArquivoPagina> paginas_de_exemplo();

// The robot fragment inside a document with the pages' style sheet, as the window shows it.
std::string documento_do_fragmento(const std::string& titulo, const std::string& fragmento);

}  // namespace vuro::teste
