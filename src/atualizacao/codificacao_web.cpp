/*
 * Turns an HTTP body into UTF-8 text the way browsers do. charset_do_tipo takes the charset
 * parameter from a Content-Type value. decodificar_web maps that label through ROTULOS to a
 * converter, lets a leading byte-order mark override it, and then decodes with the UTF-8 helper,
 * one of two special decoders, or an ICU converter. Unknown or empty labels fall back to UTF-8.
 * Decoding never fails: bad sequences become U+FFFD, and an ICU converter that cannot open or
 * convert falls back to UTF-8 with substitution.
 */
#include "atualizacao/codificacao_web.hpp"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

#include "decodificacao.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

// Special decoders of the web's encodings that ICU has no converter for.
constexpr std::string_view SUBSTITUICAO = "*replacement";
// Both special names are matched in decodificar_web before the ICU path, so neither is handed to
// ucnv_open.
constexpr std::string_view DEFINIDO_PELO_USUARIO = "*x-user-defined";

// One label and the converter it selects. Labels are stored lowercase and trimmed, matching how
// lookups normalise their key.
struct Rotulo {
  std::string_view rotulo;
  std::string_view conversor;  // ICU converter name, or one of the special ones above
};

// The labels of the web's Encoding Standard, each with the encoding it names.
constexpr Rotulo ROTULOS[] = {
    {"unicode-1-1-utf-8", "UTF-8"},
    {"unicode11utf8", "UTF-8"},
    {"unicode20utf8", "UTF-8"},
    {"utf-8", "UTF-8"},
    {"utf8", "UTF-8"},
    {"x-unicode20utf8", "UTF-8"},
    {"866", "ibm-866"},
    {"cp866", "ibm-866"},
    {"csibm866", "ibm-866"},
    {"ibm866", "ibm-866"},
    {"csisolatin2", "ISO-8859-2"},
    {"iso-8859-2", "ISO-8859-2"},
    {"iso-ir-101", "ISO-8859-2"},
    {"iso8859-2", "ISO-8859-2"},
    {"iso88592", "ISO-8859-2"},
    {"iso_8859-2", "ISO-8859-2"},
    {"iso_8859-2:1987", "ISO-8859-2"},
    {"l2", "ISO-8859-2"},
    {"latin2", "ISO-8859-2"},
    {"csisolatin3", "ISO-8859-3"},
    {"iso-8859-3", "ISO-8859-3"},
    {"iso-ir-109", "ISO-8859-3"},
    {"iso8859-3", "ISO-8859-3"},
    {"iso88593", "ISO-8859-3"},
    {"iso_8859-3", "ISO-8859-3"},
    {"iso_8859-3:1988", "ISO-8859-3"},
    {"l3", "ISO-8859-3"},
    {"latin3", "ISO-8859-3"},
    {"csisolatin4", "ISO-8859-4"},
    {"iso-8859-4", "ISO-8859-4"},
    {"iso-ir-110", "ISO-8859-4"},
    {"iso8859-4", "ISO-8859-4"},
    {"iso88594", "ISO-8859-4"},
    {"iso_8859-4", "ISO-8859-4"},
    {"iso_8859-4:1988", "ISO-8859-4"},
    {"l4", "ISO-8859-4"},
    {"latin4", "ISO-8859-4"},
    {"csisolatincyrillic", "ISO-8859-5"},
    {"cyrillic", "ISO-8859-5"},
    {"iso-8859-5", "ISO-8859-5"},
    {"iso-ir-144", "ISO-8859-5"},
    {"iso8859-5", "ISO-8859-5"},
    {"iso88595", "ISO-8859-5"},
    {"iso_8859-5", "ISO-8859-5"},
    {"iso_8859-5:1988", "ISO-8859-5"},
    {"arabic", "ISO-8859-6"},
    {"asmo-708", "ISO-8859-6"},
    {"csiso88596e", "ISO-8859-6"},
    {"csiso88596i", "ISO-8859-6"},
    {"csisolatinarabic", "ISO-8859-6"},
    {"ecma-114", "ISO-8859-6"},
    {"iso-8859-6", "ISO-8859-6"},
    {"iso-8859-6-e", "ISO-8859-6"},
    {"iso-8859-6-i", "ISO-8859-6"},
    {"iso-ir-127", "ISO-8859-6"},
    {"iso8859-6", "ISO-8859-6"},
    {"iso88596", "ISO-8859-6"},
    {"iso_8859-6", "ISO-8859-6"},
    {"iso_8859-6:1987", "ISO-8859-6"},
    {"csisolatingreek", "ISO-8859-7"},
    {"ecma-118", "ISO-8859-7"},
    {"elot_928", "ISO-8859-7"},
    {"greek", "ISO-8859-7"},
    {"greek8", "ISO-8859-7"},
    {"iso-8859-7", "ISO-8859-7"},
    {"iso-ir-126", "ISO-8859-7"},
    {"iso8859-7", "ISO-8859-7"},
    {"iso88597", "ISO-8859-7"},
    {"iso_8859-7", "ISO-8859-7"},
    {"iso_8859-7:1987", "ISO-8859-7"},
    {"sun_eu_greek", "ISO-8859-7"},
    {"csiso88598e", "ISO-8859-8"},
    {"csisolatinhebrew", "ISO-8859-8"},
    {"hebrew", "ISO-8859-8"},
    {"iso-8859-8", "ISO-8859-8"},
    {"iso-8859-8-e", "ISO-8859-8"},
    {"iso-ir-138", "ISO-8859-8"},
    {"iso8859-8", "ISO-8859-8"},
    {"iso88598", "ISO-8859-8"},
    {"iso_8859-8", "ISO-8859-8"},
    {"iso_8859-8:1988", "ISO-8859-8"},
    {"visual", "ISO-8859-8"},
    {"csiso88598i", "ISO-8859-8"},
    {"iso-8859-8-i", "ISO-8859-8"},
    {"logical", "ISO-8859-8"},
    {"csisolatin6", "ISO-8859-10"},
    {"iso-8859-10", "ISO-8859-10"},
    {"iso-ir-157", "ISO-8859-10"},
    {"iso8859-10", "ISO-8859-10"},
    {"iso885910", "ISO-8859-10"},
    {"l6", "ISO-8859-10"},
    {"latin6", "ISO-8859-10"},
    {"iso-8859-13", "ISO-8859-13"},
    {"iso8859-13", "ISO-8859-13"},
    {"iso885913", "ISO-8859-13"},
    {"iso-8859-14", "ISO-8859-14"},
    {"iso8859-14", "ISO-8859-14"},
    {"iso885914", "ISO-8859-14"},
    {"csisolatin9", "ISO-8859-15"},
    {"iso-8859-15", "ISO-8859-15"},
    {"iso8859-15", "ISO-8859-15"},
    {"iso885915", "ISO-8859-15"},
    {"iso_8859-15", "ISO-8859-15"},
    {"l9", "ISO-8859-15"},
    {"iso-8859-16", "ISO-8859-16"},
    {"cskoi8r", "KOI8-R"},
    {"koi", "KOI8-R"},
    {"koi8", "KOI8-R"},
    {"koi8-r", "KOI8-R"},
    {"koi8_r", "KOI8-R"},
    {"koi8-ru", "KOI8-U"},
    {"koi8-u", "KOI8-U"},
    {"csmacintosh", "macintosh"},
    {"mac", "macintosh"},
    {"macintosh", "macintosh"},
    {"x-mac-roman", "macintosh"},
    {"dos-874", "windows-874"},
    {"iso-8859-11", "windows-874"},
    {"iso8859-11", "windows-874"},
    {"iso885911", "windows-874"},
    {"tis-620", "windows-874"},
    {"windows-874", "windows-874"},
    {"cp1250", "windows-1250"},
    {"windows-1250", "windows-1250"},
    {"x-cp1250", "windows-1250"},
    {"cp1251", "windows-1251"},
    {"windows-1251", "windows-1251"},
    {"x-cp1251", "windows-1251"},
    {"ansi_x3.4-1968", "windows-1252"},
    {"ascii", "windows-1252"},
    {"cp1252", "windows-1252"},
    {"cp819", "windows-1252"},
    {"csisolatin1", "windows-1252"},
    {"ibm819", "windows-1252"},
    {"iso-8859-1", "windows-1252"},
    {"iso-ir-100", "windows-1252"},
    {"iso8859-1", "windows-1252"},
    {"iso88591", "windows-1252"},
    {"iso_8859-1", "windows-1252"},
    {"iso_8859-1:1987", "windows-1252"},
    {"l1", "windows-1252"},
    {"latin1", "windows-1252"},
    {"us-ascii", "windows-1252"},
    {"windows-1252", "windows-1252"},
    {"x-cp1252", "windows-1252"},
    {"cp1253", "windows-1253"},
    {"windows-1253", "windows-1253"},
    {"x-cp1253", "windows-1253"},
    {"cp1254", "windows-1254"},
    {"csisolatin5", "windows-1254"},
    {"iso-8859-9", "windows-1254"},
    {"iso-ir-148", "windows-1254"},
    {"iso8859-9", "windows-1254"},
    {"iso88599", "windows-1254"},
    {"iso_8859-9", "windows-1254"},
    {"iso_8859-9:1989", "windows-1254"},
    {"l5", "windows-1254"},
    {"latin5", "windows-1254"},
    {"windows-1254", "windows-1254"},
    {"x-cp1254", "windows-1254"},
    {"cp1255", "windows-1255"},
    {"windows-1255", "windows-1255"},
    {"x-cp1255", "windows-1255"},
    {"cp1256", "windows-1256"},
    {"windows-1256", "windows-1256"},
    {"x-cp1256", "windows-1256"},
    {"cp1257", "windows-1257"},
    {"windows-1257", "windows-1257"},
    {"x-cp1257", "windows-1257"},
    {"cp1258", "windows-1258"},
    {"windows-1258", "windows-1258"},
    {"x-cp1258", "windows-1258"},
    {"x-mac-cyrillic", "x-mac-cyrillic"},
    {"x-mac-ukrainian", "x-mac-cyrillic"},
    {"chinese", "GBK"},
    {"csgb2312", "GBK"},
    {"csiso58gb231280", "GBK"},
    {"gb2312", "GBK"},
    {"gb_2312", "GBK"},
    {"gb_2312-80", "GBK"},
    {"gbk", "GBK"},
    {"iso-ir-58", "GBK"},
    {"x-gbk", "GBK"},
    {"gb18030", "GB18030"},
    {"big5", "Big5-HKSCS"},
    {"big5-hkscs", "Big5-HKSCS"},
    {"cn-big5", "Big5-HKSCS"},
    {"csbig5", "Big5-HKSCS"},
    {"x-x-big5", "Big5-HKSCS"},
    {"cseucpkdfmtjapanese", "EUC-JP"},
    {"euc-jp", "EUC-JP"},
    {"x-euc-jp", "EUC-JP"},
    {"csiso2022jp", "ISO-2022-JP"},
    {"iso-2022-jp", "ISO-2022-JP"},
    {"csshiftjis", "windows-31j"},
    {"ms932", "windows-31j"},
    {"ms_kanji", "windows-31j"},
    {"shift-jis", "windows-31j"},
    {"shift_jis", "windows-31j"},
    {"sjis", "windows-31j"},
    {"windows-31j", "windows-31j"},
    {"x-sjis", "windows-31j"},
    {"cseuckr", "windows-949"},
    {"csksc56011987", "windows-949"},
    {"euc-kr", "windows-949"},
    {"iso-ir-149", "windows-949"},
    {"korean", "windows-949"},
    {"ks_c_5601-1987", "windows-949"},
    {"ks_c_5601-1989", "windows-949"},
    {"ksc5601", "windows-949"},
    {"ksc_5601", "windows-949"},
    {"windows-949", "windows-949"},
    {"csiso2022kr", SUBSTITUICAO},
    {"hz-gb-2312", SUBSTITUICAO},
    {"iso-2022-cn", SUBSTITUICAO},
    {"iso-2022-cn-ext", SUBSTITUICAO},
    {"iso-2022-kr", SUBSTITUICAO},
    {"replacement", SUBSTITUICAO},
    {"unicodefffe", "UTF-16BE"},
    {"utf-16be", "UTF-16BE"},
    {"csunicode", "UTF-16LE"},
    {"iso-10646-ucs-2", "UTF-16LE"},
    {"ucs-2", "UTF-16LE"},
    {"unicode", "UTF-16LE"},
    {"unicodefeff", "UTF-16LE"},
    {"utf-16", "UTF-16LE"},
    {"utf-16le", "UTF-16LE"},
    {"x-user-defined", DEFINIDO_PELO_USUARIO},
};

// Emitted once for a whole non-empty body under the replacement encoding.
constexpr std::string_view FFFD = "\xEF\xBF\xBD";

// The five ASCII whitespace characters used for trimming. Vertical tab is not among them.
bool espaco_ascii(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

std::string_view aparar_ascii(std::string_view s) {
  while (!s.empty() && espaco_ascii(s.front())) s.remove_prefix(1);
  while (!s.empty() && espaco_ascii(s.back())) s.remove_suffix(1);
  return s;
}

// Only A to Z change, and other bytes pass through untouched, so "UTF-8" becomes "utf-8".
std::string minusculas_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

// Trims, lowercases and scans the table linearly. " Latin1 " gives "latin1", which maps to
// "windows-1252". Empty or unknown labels give UTF-8.
std::string_view conversor_do_rotulo(std::string_view rotulo) {
  std::string chave = minusculas_ascii(aparar_ascii(rotulo));
  for (const auto& r : ROTULOS) {
    if (r.rotulo == chave) return r.conversor;
  }
  return "UTF-8";
}

// Each malformed or unmapped sequence becomes U+FFFD, whatever the converter's own choice.
void substituir(const void*, UConverterToUnicodeArgs* argumentos, const char*, int32_t,
                UConverterCallbackReason motivo, UErrorCode* erro) {
  // Only the unassigned, illegal and irregular reasons are handled, while reset, close and clone
  // calls are left alone.
  if (motivo > UCNV_IRREGULAR) return;
  static const UChar ffd = 0xFFFD;
  *erro = U_ZERO_ERROR;
  // Writing the single character after clearing the error lets conversion carry on past the bad
  // sequence.
  ucnv_cbToUWriteUChars(argumentos, &ffd, 1, 0, erro);
}

// Decodes through ICU in two stages, bytes to UTF-16 and then UTF-16 to UTF-8.
std::string pelo_icu(std::string_view corpo, std::string_view nome) {
  UErrorCode erro = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> conversor(
      ucnv_open(std::string(nome).c_str(), &erro), ucnv_close);
  // An unknown or unavailable converter falls back to UTF-8 decoding.
  if (U_FAILURE(erro)) return utf8_substituindo(corpo);
  ucnv_setToUCallBack(conversor.get(), substituir, nullptr, nullptr, nullptr, &erro);
  // Two UTF-16 units per input byte plus 16 spare. A 10-byte body gets 36 units.
  std::vector<UChar> utf16(corpo.size() * 2 + 16);
  const char* origem = corpo.data();
  UChar* destino = utf16.data();
  // flush is true, so a trailing incomplete sequence reaches the callback too.
  ucnv_toUnicode(conversor.get(), &destino, utf16.data() + utf16.size(), &origem,
                 corpo.data() + corpo.size(), nullptr, true, &erro);
  // Any conversion error, including running out of room, falls back to UTF-8 decoding of the raw
  // body.
  if (U_FAILURE(erro)) return utf8_substituindo(corpo);
  int32_t unidades = static_cast<int32_t>(destino - utf16.data());
  int32_t tamanho = 0;
  erro = U_ZERO_ERROR;
  // The first call only measures. It reports a buffer overflow, which is why the error is reset
  // before the second call fills the string.
  u_strToUTF8WithSub(nullptr, 0, &tamanho, utf16.data(), unidades, 0xFFFD, nullptr, &erro);
  std::string saida(static_cast<std::size_t>(tamanho), '\0');
  erro = U_ZERO_ERROR;
  u_strToUTF8WithSub(saida.data(), tamanho, &tamanho, utf16.data(), unidades, 0xFFFD, nullptr,
                     &erro);
  return saida;
}

// Bytes below 0x80 are copied unchanged, and each other byte b becomes U+F780 + (b − 0x80). For
// example, 0x80 gives U+F780 and 0xFF gives U+F7FF.
std::string definido_pelo_usuario(std::string_view corpo) {
  std::string saida;
  for (unsigned char b : corpo) {
    if (b < 0x80) {
      saida.push_back(static_cast<char>(b));
    } else {
      anexar_utf8(saida, 0xF780 + (b - 0x80));
    }
  }
  return saida;
}

}  // namespace

// Scans the parameters after each ';' and returns the first charset value with its outer quotes
// removed. 'application/json; charset="ISO-8859-1"' gives ISO-8859-1. Parameters without '=' are
// skipped, and no charset at all gives an empty string.
std::string charset_do_tipo(std::string_view tipo) {
  std::size_t ponto_e_virgula = tipo.find(';');
  while (ponto_e_virgula != std::string_view::npos) {
    std::string_view resto = tipo.substr(ponto_e_virgula + 1);
    std::size_t fim = resto.find(';');
    std::string_view parametro = aparar_ascii(resto.substr(0, fim));
    std::size_t igual = parametro.find('=');
    if (igual != std::string_view::npos &&
        minusculas_ascii(aparar_ascii(parametro.substr(0, igual))) == "charset") {
      std::string_view valor = aparar_ascii(parametro.substr(igual + 1));
      if (valor.size() >= 2 && valor.front() == '"' && valor.back() == '"') {
        valor = valor.substr(1, valor.size() - 2);
      }
      return std::string(valor);
    }
    // `fim` is relative to `resto`, so the next ';' sits at ponto_e_virgula + 1 + fim.
    ponto_e_virgula = fim == std::string_view::npos ? fim : ponto_e_virgula + 1 + fim;
  }
  return {};
}

std::string decodificar_web(std::string_view corpo, std::string_view rotulo) {
  std::string_view conversor = conversor_do_rotulo(rotulo);
  // A mark wins over any declared label and is removed from the text.
  if (corpo.starts_with("\xEF\xBB\xBF")) {
    corpo.remove_prefix(3);
    conversor = "UTF-8";
  } else if (corpo.starts_with("\xFE\xFF")) {
    corpo.remove_prefix(2);
    conversor = "UTF-16BE";
  } else if (corpo.starts_with("\xFF\xFE")) {
    corpo.remove_prefix(2);
    conversor = "UTF-16LE";
  }
  if (conversor == "UTF-8") return utf8_substituindo(corpo);
  // The replacement encoding yields one U+FFFD for any non-empty body and nothing for an empty
  // one.
  if (conversor == SUBSTITUICAO) return corpo.empty() ? std::string() : std::string(FFFD);
  if (conversor == DEFINIDO_PELO_USUARIO) return definido_pelo_usuario(corpo);
  // Any other converter name goes to ICU.
  return pelo_icu(corpo, conversor);
}

}  // namespace vuro
