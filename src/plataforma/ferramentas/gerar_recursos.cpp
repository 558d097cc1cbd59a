// Build step: writes a C++ source holding every file of dist/, each compressed with Brotli, and
// the hash of the page's one inline script, which the page's security policy names.
//   gerar_recursos <saida.cpp> <pasta dist> <arquivo>...
#include <brotli/encode.h>
#include <sodium.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads in binary, so the bytes pass unchanged; a file that cannot be opened throws, which main
// reports before exiting with 1.
std::string ler(const fs::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw std::runtime_error("não consegui ler " + arquivo.string());
  return std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
}

// Matched by extension, case-sensitively; anything else, such as .json or .PNG, is
// application/octet-stream.
std::string tipo_do_arquivo(const fs::path& arquivo) {
  std::string ext = arquivo.extension().string();
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".png") return "image/png";
  if (ext == ".mp4") return "video/mp4";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".js") return "text/javascript; charset=utf-8";
  if (ext == ".css") return "text/css; charset=utf-8";
  return "application/octet-stream";
}

// The text of the page's only <script> without a src attribute.
std::string script_embutido(const std::string& pagina) {
  std::vector<std::string> achados;
  std::size_t pos = 0;
  // Each "<script" starts a tag that runs to the next '>' and a body that runs to the next
  // "</script>"; a tag without " src=" counts as inline. The search resumes at the closing tag, so
  // a "<script" text inside a body is not taken for a tag.
  while ((pos = pagina.find("<script", pos)) != std::string::npos) {
    std::size_t fim_tag = pagina.find('>', pos);
    if (fim_tag == std::string::npos) throw std::runtime_error("tag <script> sem fim");
    std::string tag = pagina.substr(pos, fim_tag - pos);
    std::size_t fecha = pagina.find("</script>", fim_tag);
    if (fecha == std::string::npos) throw std::runtime_error("<script> sem </script>");
    if (tag.find(" src=") == std::string::npos) {
      achados.push_back(pagina.substr(fim_tag + 1, fecha - fim_tag - 1));
    }
    pos = fecha;
  }
  // No inline script, or more than one, throws, since the hash names exactly one.
  if (achados.size() != 1) {
    throw std::runtime_error("a página deve ter exatamente um script embutido, tem " +
                             std::to_string(achados.size()));
  }
  return achados.front();
}

// `texto` as the inside of a C++ string literal.
std::string literal(const std::string& texto) {
  std::string saida;
  for (char c : texto) {
    // Only the quote and the backslash are escaped.
    if (c == '"' || c == '\\') saida += '\\';
    saida += c;
  }
  return saida;
}

std::string hash_sha256_base64(const std::string& texto) {
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(texto.data()), texto.size());
  // The length from sodium_base64_ENCODED_LEN counts the terminating null, so the array converts
  // to a string: 32 bytes of hash give 44 characters.
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, hash, sizeof hash, sodium_base64_VARIANT_ORIGINAL);
  return base64;
}

// `bytes` compressed as tightly as Brotli goes: it runs once per build, the program carries it.
std::string comprimir(const std::string& bytes) {
  // A result of 0 means the input is too large for the encoder to bound; otherwise the output fits
  // in this size, and the string is cut to the real size afterwards.
  std::size_t tamanho = BrotliEncoderMaxCompressedSize(bytes.size());
  if (tamanho == 0) throw std::runtime_error("arquivo grande demais para comprimir");
  std::string saida(tamanho, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                             bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             &tamanho, reinterpret_cast<std::uint8_t*>(saida.data()))) {
    throw std::runtime_error("o Brotli não comprimiu");
  }
  saida.resize(tamanho);
  return saida;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 3) {
    std::cerr << "uso: gerar_recursos <saida.cpp> <pasta dist> <arquivo>...\n";
    return 2;
  }
  if (sodium_init() < 0) throw std::runtime_error("libsodium não iniciou");
  fs::path saida = argv[1];
  // The root and each file are both made canonical, so each key is the file's path relative to the
  // root, with forward slashes and a leading slash: dist/img/a.png gives /img/a.png.
  fs::path raiz = fs::canonical(argv[2]);
  std::string hash;
  std::string codigo =
      "// Gerado por gerar_recursos a partir de dist/; não editar.\n"
      "#include \"plataforma/recursos.hpp\"\n\nnamespace vuro {\n\nnamespace {\n\n";
  std::string tabela;
  for (int i = 3; i < argc; ++i) {
    fs::path arquivo = fs::canonical(argv[i]);
    std::string relativo = "/";
    relativo += fs::relative(arquivo, raiz).generic_string();
    std::string bytes = ler(arquivo);
    // Only /index.html has its inline script hashed, taken from the uncompressed bytes, in the
    // source form sha256-<base64>.
    if (relativo == "/index.html") hash = "sha256-" + hash_sha256_base64(script_embutido(bytes));
    std::string comprimido = comprimir(bytes);
    // The argument's index keeps the array names unique: the third argument gives dados_3.
    std::string nome = "dados_" + std::to_string(i);
    codigo += "const unsigned char " + nome + "[] = {";
    for (std::size_t j = 0; j < comprimido.size(); ++j) {
      if (j % 24 == 0) codigo += "\n ";
      codigo += std::to_string(static_cast<unsigned char>(comprimido[j]));
      codigo += ',';
    }
    // The trailing 0 follows the last comma and keeps an empty file's array non-empty; the view's
    // length is the compressed size, so that 0 is never read as data.
    codigo += "0};\n";
    // Each entry holds the path, the content type, the compressed bytes and the uncompressed size.
    tabela += "    {\"" + literal(relativo) + "\", \"" + tipo_do_arquivo(arquivo) +
              "\", std::string_view(reinterpret_cast<const char*>(" + nome + "), " +
              std::to_string(comprimido.size()) + "), " + std::to_string(bytes.size()) + "},\n";
  }
  // A list without /index.html is refused, because the page's hash would be empty.
  if (hash.empty()) throw std::runtime_error("dist/index.html não encontrado");
  codigo += "\nconst RecursoEmbutido RECURSOS[] = {\n" + tabela + "};\n\n}  // namespace\n\n";
  codigo += "std::span<const RecursoEmbutido> recursos_embutidos() { return RECURSOS; }\n\n";
  codigo += "std::string_view hash_do_script_da_pagina() { return \"" + hash + "\"; }\n\n";
  codigo += "}  // namespace vuro\n";
  // Writes to <saida>.tmp, closed at the end of its scope, and renames it over saida only after
  // the stream reported no error, so a failed run leaves the previous file as it was.
  fs::path temporario = saida;
  temporario += ".tmp";
  {
    std::ofstream arquivo(temporario, std::ios::binary | std::ios::trunc);
    arquivo << codigo;
    if (!arquivo) throw std::runtime_error("não consegui escrever " + temporario.string());
  }
  fs::rename(temporario, saida);
  return 0;
} catch (const std::exception& e) {
  std::cerr << "gerar_recursos: " << e.what() << '\n';
  return 1;
}
