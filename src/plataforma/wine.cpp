/*
 * Finds the user's Wine prefixes and maps Windows paths and folders onto them. prefixos_wine
 * gathers candidates from the environment and fixed places, keeps only folders with drive_c and
 * system.reg, and removes duplicates by canonical path. The per-prefix functions look inside
 * drive_c and dosdevices, and each "nos_prefixos" variant concatenates their results in
 * prefixos_wine's order. Filesystem errors are caught in error_codes, so missing or unreadable
 * folders give false or empty lists instead of throwing.
 */
#include "plataforma/wine.hpp"

#include <algorithm>
#include <string>
#include <system_error>

namespace vuro {

namespace fs = std::filesystem;

namespace {

// A missing path or a link to nothing yields false rather than an exception.
bool eh_pasta(const fs::path& p) {
  std::error_code erro;
  return fs::is_directory(p, erro);
}

// The folders inside `pasta`, in enumeration order; entries that cannot be read are skipped.
std::vector<fs::path> subpastas(const fs::path& pasta) {
  std::vector<fs::path> lista;
  std::error_code erro;
  fs::directory_iterator it(pasta, erro);
  // An increment error ends the loop and keeps the folders found so far.
  for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
    std::error_code e;
    // The entry's is_directory follows symlinks, so a link to a folder counts as a folder.
    if (it->is_directory(e)) lista.push_back(it->path());
  }
  return lista;
}

// Treats a variable that is set but empty as unset.
std::optional<std::string> variavel_nao_vazia(const char* nome) {
  auto valor = variavel_de_ambiente(nome);
  if (!valor || valor->empty()) return std::nullopt;
  return valor;
}

// The Windows user profiles of a prefix; Public is shared by all and holds no one's data.
std::vector<fs::path> usuarios(const fs::path& prefixo) {
  auto lista = subpastas(prefixo / "drive_c" / "users");
  // The comparison is exact and case-sensitive: only "Public" is dropped.
  std::erase_if(lista, [](const fs::path& p) { return p.filename() == "Public"; });
  return lista;
}

}  // namespace

bool eh_prefixo_wine(const fs::path& pasta) {
  std::error_code erro;
  // Both are required; a folder holding only drive_c is not a prefix.
  return eh_pasta(pasta / "drive_c") && fs::is_regular_file(pasta / "system.reg", erro);
}

std::vector<fs::path> prefixos_wine() {
  std::vector<fs::path> prefixos;
  auto acrescentar = [&prefixos](const fs::path& pasta) {
    if (!eh_prefixo_wine(pasta)) return;
    std::error_code erro;
    fs::path real = fs::canonical(pasta, erro);
    // Canonical paths make a symlink and its target, or a WINEPREFIX equal to ~/.wine, count once,
    // at the first position found.
    if (erro || std::find(prefixos.begin(), prefixos.end(), real) != prefixos.end()) return;
    prefixos.push_back(std::move(real));
  };
  if (auto prefixo = variavel_nao_vazia("WINEPREFIX")) acrescentar(*prefixo);
  auto casa = variavel_nao_vazia("HOME");
  // Without HOME, only WINEPREFIX can contribute.
  if (!casa) return prefixos;
  const fs::path raiz(*casa);
  acrescentar(raiz / ".wine");
  acrescentar(raiz / ".mt5");
  for (const fs::path& pasta : subpastas(raiz)) {
    acrescentar(pasta);
    // A prefix holds drive_c: there is nothing below it to look at.
    if (eh_prefixo_wine(pasta)) continue;
    for (const fs::path& dentro : subpastas(pasta)) acrescentar(dentro);
  }
  // The front-ends keep one prefix per folder inside a folder of their own, deeper than the
  // look above goes; Proton keeps it in a pfx folder inside each game's.
  const fs::path dados = variavel_nao_vazia("XDG_DATA_HOME").value_or(raiz / ".local" / "share");
  struct Guarda {
    fs::path pasta;
    const char* dentro;
  };
  // Each subfolder of a guard's folder is tried, with dentro appended to it; an empty dentro means
  // the subfolder itself.
  const Guarda guardas[] = {
      {dados / "bottles" / "bottles", ""},
      {raiz / ".var" / "app" / "com.usebottles.bottles" / "data" / "bottles" / "bottles", ""},
      {raiz / ".PlayOnLinux" / "wineprefix", ""},
      {dados / "wineprefixes", ""},
      {raiz / "Games" / "Heroic" / "Prefixes", ""},
      {raiz / "Games" / "Heroic" / "Prefixes" / "default", ""},
      {dados / "Steam" / "steamapps" / "compatdata", "pfx"},
      {raiz / ".steam" / "steam" / "steamapps" / "compatdata", "pfx"},
  };
  for (const Guarda& guarda : guardas) {
    for (const fs::path& pasta : subpastas(guarda.pasta)) {
      acrescentar(*guarda.dentro ? pasta / guarda.dentro : pasta);
    }
  }
  return prefixos;
}

std::optional<fs::path> casa_dos_prefixos() {
  auto casa = variavel_nao_vazia("HOME");
  if (!casa) return std::nullopt;
  std::error_code erro;
  fs::path real = fs::canonical(*casa, erro);
  // A home folder that is the root would make the whole disk one without a depth limit.
  if (erro || real == real.root_path()) return std::nullopt;
  return real;
}

std::optional<fs::path> caminho_no_prefixo(const fs::path& prefixo, std::string_view texto) {
  auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  // "C:" alone is accepted; anything longer must have a slash of either kind as its third
  // character.
  if (texto.size() < 2 || !letra(texto[0]) || texto[1] != ':') return std::nullopt;
  if (texto.size() > 2 && texto[2] != '\\' && texto[2] != '/') return std::nullopt;
  // The lowercased letter names the dosdevices link, so "D:" looks for "d:".
  const char unidade = static_cast<char>(texto[0] | 0x20);
  // The prefix's own links name every drive; C: is its drive_c even where they are missing.
  fs::path caminho = prefixo / "dosdevices" / (std::string(1, unidade) + ":");
  // eh_pasta follows the link, so a link whose target is missing counts as an unmapped drive.
  if (!eh_pasta(caminho)) {
    if (unidade != 'c') return std::nullopt;
    caminho = prefixo / "drive_c";
  }
  std::size_t inicio = 2;
  // Splits on either slash; empty and "." parts are dropped and ".." anywhere rejects the path, so
  // "c:/Program Files//x\.\" gives dosdevices/c:/Program Files/x.
  while (inicio < texto.size()) {
    std::size_t fim = texto.find_first_of("\\/", inicio);
    if (fim == std::string_view::npos) fim = texto.size();
    std::string_view parte = texto.substr(inicio, fim - inicio);
    if (parte == "..") return std::nullopt;
    if (!parte.empty() && parte != ".") caminho /= std::string(parte);
    inicio = fim + 1;
  }
  return caminho;
}

std::vector<fs::path> pastas_do_prefixo(const fs::path& prefixo, Pasta pasta) {
  std::vector<fs::path> lista;
  auto acrescentar = [&lista](fs::path p) {
    if (eh_pasta(p)) lista.push_back(std::move(p));
  };
  const fs::path c = prefixo / "drive_c";
  // The program folders do not depend on users and return at once.
  switch (pasta) {
    case Pasta::programas:
      acrescentar(c / "Program Files");
      return lista;
    case Pasta::programas_x86:
      acrescentar(c / "Program Files (x86)");
      return lista;
    default:
      break;
  }
  // User folders come one per profile, in enumeration order, and only where they exist.
  for (const fs::path& usuario : usuarios(prefixo)) {
    switch (pasta) {
      case Pasta::dados_do_app:
        acrescentar(usuario / "AppData" / "Roaming");
        break;
      case Pasta::dados_locais:
        acrescentar(usuario / "AppData" / "Local");
        break;
      case Pasta::perfil:
        acrescentar(usuario);
        break;
      case Pasta::documentos:
        acrescentar(usuario / "Documents");
        break;
      default:
        break;
    }
  }
  return lista;
}

std::vector<fs::path> pastas_nos_prefixos(Pasta pasta) {
  std::vector<fs::path> lista;
  for (const fs::path& prefixo : prefixos_wine()) {
    for (auto& p : pastas_do_prefixo(prefixo, pasta)) lista.push_back(std::move(p));
  }
  return lista;
}

std::vector<fs::path> unidades_do_prefixo(const fs::path& prefixo) {
  std::vector<fs::path> lista;
  // Only c: to h: are tried, so z: and the other letters are never listed.
  for (char unidade = 'c'; unidade <= 'h'; ++unidade) {
    fs::path raiz = prefixo / "dosdevices" / (std::string(1, unidade) + ":");
    if (eh_pasta(raiz)) lista.push_back(std::move(raiz));
  }
  return lista;
}

std::vector<fs::path> unidades_nos_prefixos() {
  std::vector<fs::path> lista;
  for (const fs::path& prefixo : prefixos_wine()) {
    for (auto& unidade : unidades_do_prefixo(prefixo)) lista.push_back(std::move(unidade));
  }
  return lista;
}

}  // namespace vuro
