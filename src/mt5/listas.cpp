#include "mt5/listas.hpp"

#include "decodificacao.hpp"
#include "mt5/pasta_app.hpp"
#include "mt5/status.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

constexpr const char* EXTRAS = "mt5-extras.txt";
constexpr const char* REMOVIDOS = "mt5-removidos.txt";
constexpr const char* NOMES = "mt5-nomes.txt";
constexpr std::size_t MAX_CARACTERES_NOME = 40;

// Whether a list's line can hold the text as it is: no line break, no NUL (the system would read
// a path only up to it), and no TAB but in the names, whose lines carry their own between folder
// and name. The one rule for what is written and for what is read back.
bool cabe_numa_linha(std::string_view texto, bool com_tab) {
  const std::string_view proibidos(com_tab ? "\r\n\0" : "\r\n\t\0", com_tab ? 3 : 4);
  return texto.find_first_of(proibidos) == std::string_view::npos;
}

// Trimmed, non-empty lines of a list file, as the header says; `nao_lida` set when the file is
// there (or may be: its folder cannot be looked into) but could not be read.
std::vector<std::string> ler_linhas(const char* nome, bool com_tab, std::string* nao_lida) {
  std::vector<std::string> linhas;
  std::error_code erro;
  const auto bytes = ler_arquivo_inteiro(arquivo_do_app(nome), nullptr, &erro);
  if (!bytes) {
    if (nao_lida != nullptr && presenca_do_arquivo(pasta_do_app(), nome).presenca != Presenca::nao)
      *nao_lida = lista_do_app_nao_lida(nome, erro);
    return linhas;
  }
  const std::string_view texto = std::string_view(*bytes).substr(0, fim_do_texto(*bytes));
  for (std::string_view linha : dividir(texto, '\n')) {
    std::string_view aparada = aparar(linha);
    if (!aparada.empty() && cabe_numa_linha(aparada, com_tab)) linhas.emplace_back(aparada);
  }
  return linhas;
}

// Items joined by LF, no final line end. An item that would forge lines, or that names another
// folder than it spells (a NUL inside), cannot be written: then nothing is, and the answer is
// invalid_argument, so no edit ever loses a line on the way.
[[nodiscard]] std::error_code gravar_linhas(const char* nome,
                                            const std::vector<std::string>& linhas,
                                            bool com_tab = false) {
  std::string texto;
  bool primeira = true;
  for (const auto& linha : linhas) {
    if (!cabe_numa_linha(linha, com_tab)) return std::make_error_code(std::errc::invalid_argument);
    if (!primeira) texto.push_back('\n');
    texto += linha;
    primeira = false;
  }
  return gravar_arquivo_atomico_codigo(arquivo_do_app(nome), texto);
}

// The folder of a names line: the text before its first TAB.
std::string_view pasta_da_linha_de_nome(std::string_view linha) {
  return aparar(linha.substr(0, linha.find('\t')));
}

std::size_t contar_caracteres(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += ler_ponto(s, i).tamanho) ++n;
  return n;
}

}  // namespace

std::vector<std::string> ler_extras(std::string* nao_lida) {
  return ler_linhas(EXTRAS, false, nao_lida);
}
std::error_code gravar_extras(const std::vector<std::string>& pastas) {
  return gravar_linhas(EXTRAS, pastas);
}
std::vector<std::string> ler_removidos(std::string* nao_lida) {
  return ler_linhas(REMOVIDOS, false, nao_lida);
}
std::error_code gravar_removidos(const std::vector<std::string>& pastas) {
  return gravar_linhas(REMOVIDOS, pastas);
}

std::vector<NomePlataforma> ler_nomes() {
  std::vector<NomePlataforma> pares;
  for (const std::string& linha : ler_linhas(NOMES, true, nullptr)) {
    auto tab = linha.find('\t');
    if (tab == std::string::npos) continue;
    std::string_view pasta = pasta_da_linha_de_nome(linha);
    std::string_view nome = aparar(std::string_view(linha).substr(tab + 1));
    if (pasta.empty() || nome.empty()) continue;
    pares.emplace_back(std::string(pasta), std::string(nome));
  }
  return pares;
}

std::optional<std::string> nome_personalizado(std::string_view pasta) {
  for (auto& [p, nome] : ler_nomes()) {
    if (mesmo_caminho(p, pasta)) return utf8_substituindo(nome);
  }
  return std::nullopt;
}

bool esta_em_removidos(std::string_view pasta) {
  for (const auto& linha : ler_removidos()) {
    if (mesmo_caminho(linha, pasta)) return true;
  }
  return false;
}

std::vector<std::string> listas_nao_lidas() {
  std::vector<std::string> frases;
  for (const auto& [nome, com_tab] :
       {std::pair{EXTRAS, false}, std::pair{REMOVIDOS, false}, std::pair{NOMES, true}}) {
    std::string nao_lida;
    ler_linhas(nome, com_tab, &nao_lida);
    if (!nao_lida.empty()) frases.push_back(std::move(nao_lida));
  }
  return frases;
}

ResultadoTexto renomear_plataforma(std::string_view pasta, std::string_view nome) {
  std::string_view aparado = aparar(nome);
  if (contar_caracteres(aparado) > MAX_CARACTERES_NOME) {
    return {false, "nome muito longo — use até 40 caracteres"};
  }
  // A folder text with a line break or TAB would forge entries of the names file (taking a
  // name away writes no such line, so it goes on as usual); one with a NUL names no folder.
  if (tem_nul(pasta) || (!aparado.empty() && quebra_linha_de_lista(pasta)))
    return {false, std::string(PASTA_INUTILIZAVEL)};
  // Every other line stays as it was read, also one this program cannot show.
  std::string nao_lida;
  const std::vector<std::string> antes = ler_linhas(NOMES, true, &nao_lida);
  if (!nao_lida.empty()) return {false, "não consegui guardar o nome: " + nao_lida};
  std::vector<std::string> linhas;
  for (const std::string& linha : antes) {
    if (!mesmo_caminho(pasta_da_linha_de_nome(linha), pasta)) linhas.push_back(linha);
  }
  // No name to take away: nothing to write (nor to fail on).
  if (aparado.empty() && linhas.size() == antes.size()) return {true, "nome original de volta"};
  if (!aparado.empty()) {
    // What would end or cut the line is blanked.
    std::string limpo = trocar_por_espaco(aparado, U'\t', U'\n');
    for (char& c : limpo) {
      if (c == '\r' || c == '\0') c = ' ';
    }
    linhas.push_back(std::string(pasta) + '\t' + limpo);
  }
  if (const std::error_code erro = gravar_linhas(NOMES, linhas, true)) {
    if (erro == std::errc::invalid_argument) return {false, std::string(PASTA_INUTILIZAVEL)};
    return {false, "não consegui guardar o nome: " + pasta_do_app_nao_gravou(erro)};
  }
  if (aparado.empty()) return {true, "nome original de volta"};
  return {true, std::string(aparado)};
}

}  // namespace vuro
