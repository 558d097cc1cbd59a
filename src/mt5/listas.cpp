#include "mt5/listas.hpp"

#include "decodificacao.hpp"
#include "mt5/pasta_app.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

constexpr const char* EXTRAS = "mt5-extras.txt";
constexpr const char* REMOVIDOS = "mt5-removidos.txt";
constexpr const char* NOMES = "mt5-nomes.txt";
constexpr std::size_t MAX_CARACTERES_NOME = 40;

// Trimmed, non-empty lines of a list file; missing, unreadable or non-UTF-8 reads as empty.
std::vector<std::string> ler_linhas(const char* nome) {
  std::vector<std::string> linhas;
  auto bytes = ler_arquivo_inteiro(arquivo_do_app(nome));
  if (!bytes || utf8_substituindo(*bytes) != *bytes) return linhas;
  for (std::string_view linha : dividir(*bytes, '\n')) {
    std::string_view aparada = aparar(linha);
    if (!aparada.empty()) linhas.emplace_back(aparada);
  }
  return linhas;
}

// Items joined by LF, no final line end. An item that would forge lines, or that names another
// folder than it spells (a NUL inside), cannot be written: then nothing is, and the answer is
// invalid_argument, so no edit ever loses a line on the way. Names lines carry their own TAB
// between folder and name.
[[nodiscard]] std::error_code gravar_linhas(const char* nome,
                                            const std::vector<std::string>& linhas,
                                            bool com_tab = false) {
  const std::string_view proibidos(com_tab ? "\r\n\0" : "\r\n\t\0", com_tab ? 3 : 4);
  std::string texto;
  bool primeira = true;
  for (const auto& linha : linhas) {
    if (linha.find_first_of(proibidos) != std::string::npos)
      return std::make_error_code(std::errc::invalid_argument);
    if (!primeira) texto.push_back('\n');
    texto += linha;
    primeira = false;
  }
  return gravar_arquivo_atomico_codigo(arquivo_do_app(nome), texto);
}

std::size_t contar_caracteres(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += ler_ponto(s, i).tamanho) ++n;
  return n;
}

}  // namespace

std::vector<std::string> ler_extras() {
  return ler_linhas(EXTRAS);
}
std::error_code gravar_extras(const std::vector<std::string>& pastas) {
  return gravar_linhas(EXTRAS, pastas);
}
std::vector<std::string> ler_removidos() {
  return ler_linhas(REMOVIDOS);
}
std::error_code gravar_removidos(const std::vector<std::string>& pastas) {
  return gravar_linhas(REMOVIDOS, pastas);
}

std::vector<NomePlataforma> ler_nomes() {
  std::vector<NomePlataforma> pares;
  for (const std::string& linha : ler_linhas(NOMES)) {
    auto tab = linha.find('\t');
    if (tab == std::string::npos) continue;
    std::string_view pasta = aparar(std::string_view(linha).substr(0, tab));
    std::string_view nome = aparar(std::string_view(linha).substr(tab + 1));
    if (pasta.empty() || nome.empty()) continue;
    pares.emplace_back(std::string(pasta), std::string(nome));
  }
  return pares;
}

std::optional<std::string> nome_personalizado(std::string_view pasta) {
  for (auto& [p, nome] : ler_nomes()) {
    if (mesmo_caminho(p, pasta)) return nome;
  }
  return std::nullopt;
}

bool esta_em_removidos(std::string_view pasta) {
  for (const auto& linha : ler_removidos()) {
    if (mesmo_caminho(linha, pasta)) return true;
  }
  return false;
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
  const std::vector<NomePlataforma> nomes = ler_nomes();
  std::vector<std::string> linhas;
  for (auto& [p, n] : nomes) {
    if (!mesmo_caminho(p, pasta)) linhas.push_back(p + '\t' + n);
  }
  // No name to take away: nothing to write (nor to fail on).
  if (aparado.empty() && linhas.size() == nomes.size()) return {true, "nome original de volta"};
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
