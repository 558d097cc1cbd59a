#include "mt5/monitor.hpp"

#include <algorithm>
#include <system_error>

#include "decodificacao.hpp"
#include "mt5/pasta_app.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/wine.hpp"
#include "texto.hpp"

namespace vuro {

namespace fs = std::filesystem;

std::string texto_do_campo(const CamposConta& campos, std::string_view chave,
                           std::string_view padrao) {
  auto it = campos.find(std::string(chave));
  if (it == campos.end() || it->second.empty()) return std::string(padrao);
  return it->second;
}

namespace {

// A control character (C0, DEL, C1) as a blank: none reaches a page or a name.
std::string sem_controles(std::string_view s) {
  std::string r(s);
  for (std::size_t i = 0; i < r.size(); ++i) {
    const auto c = static_cast<unsigned char>(r[i]);
    if (c < 0x20 || c == 0x7F) {
      r[i] = ' ';
    } else if (c == 0xC2 && i + 1 < r.size() && static_cast<unsigned char>(r[i + 1]) <= 0x9F &&
               static_cast<unsigned char>(r[i + 1]) >= 0x80) {
      r.replace(i, 2, " ");
    }
  }
  return r;
}

// `como_antes`: as the versions before read the file, each side only trimmed.
CamposConta ler_campos(std::string_view texto, bool como_antes) {
  // As in the positions file: the NULs a crash leaves at the end end the text (with the line
  // they cut short), and a line holding a NUL is no line, since its bytes were never written.
  if (!como_antes) texto = texto.substr(0, fim_do_texto(texto));
  const bool com_nul = !como_antes && texto.find('\0') != std::string_view::npos;
  const auto lado = [como_antes](std::string_view s) {
    return std::string(como_antes ? aparar(s) : aparar(sem_controles(s)));
  };
  CamposConta campos;
  bool primeira = true;
  std::size_t inicio = 0;
  while (inicio < texto.size()) {
    std::size_t fim = texto.find('\n', inicio);
    if (fim == std::string_view::npos) fim = texto.size();
    std::string_view linha = texto.substr(inicio, fim - inicio);
    inicio = fim + 1;
    if (primeira) {
      primeira = false;
      continue;
    }
    if (com_nul && linha.find('\0') != std::string_view::npos) continue;
    auto sep = linha.find(';');
    if (sep == std::string_view::npos) continue;
    campos.insert_or_assign(lado(linha.substr(0, sep)), lado(linha.substr(sep + 1)));
  }
  return campos;
}

}  // namespace

CamposConta ler_campos_conta(std::string_view texto) {
  return ler_campos(texto, false);
}

CamposConta ler_campos_conta_como_antes(std::string_view texto) {
  return ler_campos(texto, true);
}

bool versao_danificada(std::string_view texto, std::uint32_t versao) {
  // No monitor writes a NUL: a line that held one is lost, and the NULs a crash leaves end the
  // text, either of which may have been the version's.
  return versao == 0 && tem_nul(texto);
}

namespace {

bool eh_arquivo(const fs::path& p) {
  std::error_code erro;
  return fs::is_regular_file(p, erro);
}

}  // namespace

std::string texto_da_conta_csv(const fs::path& pasta) {
  auto bytes = ler_arquivo_inteiro(pasta / "conta.csv");
  return bytes ? decodificar_texto(*bytes) : std::string();
}

CamposConta ler_conta_csv(const fs::path& pasta) {
  return ler_campos_conta(texto_da_conta_csv(pasta));
}

bool eh_conta_ctrader(const fs::path& pasta) {
  CamposConta campos = ler_conta_csv(pasta);
  auto it = campos.find("plataforma");
  return it != campos.end() && it->second == "ctrader";
}

std::optional<fs::path> arquivo_do_monitor(const fs::path& pasta, std::string_view nome) {
  const fs::path arquivo{std::string(nome)};
  if (eh_conta_ctrader(pasta)) {
    if (eh_arquivo(pasta / arquivo)) return pasta / arquivo;
    return std::nullopt;
  }
  // Older monitors wrote to CadrixVuro; the current one writes to CadrixMonitor.
  for (const char* sub : {"CadrixMonitor", "CadrixVuro"}) {
    fs::path p = pasta / "MQL5" / "Files" / sub / arquivo;
    if (eh_arquivo(p)) return p;
  }
  return std::nullopt;
}

std::optional<fs::path> pasta_calgo() {
  auto documentos = caminho_da_pasta(Pasta::documentos);
  if (!documentos) return std::nullopt;
  return *documentos / "cAlgo";
}

std::vector<fs::path> pastas_calgo() {
  std::vector<fs::path> pastas;
  if (auto propria = pasta_calgo()) pastas.push_back(*propria);
  for (const fs::path& documentos : pastas_nos_prefixos(Pasta::documentos)) {
    pastas.push_back(documentos / "cAlgo");
  }
  std::vector<fs::path> reais;
  std::erase_if(pastas, [&reais](const fs::path& pasta) {
    std::error_code erro;
    fs::path real = fs::weakly_canonical(pasta, erro);
    if (erro) real = pasta;
    if (std::find(reais.begin(), reais.end(), real) != reais.end()) return true;
    reais.push_back(std::move(real));
    return false;
  });
  return pastas;
}

std::vector<fs::path> listar_contas_ctrader() {
  std::vector<fs::path> contas;
  for (const fs::path& calgo : pastas_calgo()) {
    std::error_code erro;
    fs::directory_iterator it(calgo / "Data" / "cBots" / "CadrixMonitor" / "contas", erro);
    for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
      std::error_code e;
      if (it->is_directory(e) && eh_conta_ctrader(it->path())) contas.push_back(it->path());
    }
  }
  return contas;
}

}  // namespace vuro
