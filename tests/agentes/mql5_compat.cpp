/*
 * Implements the out-of-line parts of Programa: calendar arithmetic for datetime values, code-page
 * conversion through ICU, deal-history selection and a POSIX-backed file API. History queries
 * first fill selecao_ through selecionar_historico, and the Get calls then read deals by ticket
 * from the terminal. FileOpen hands out integer handles kept in t_.handles. FileWriteArray only
 * appends to a handle's pending buffer, which reaches the descriptor on FileFlush, on FileClose or
 * once 64 KiB are waiting. Counters in TerminalSimulado script failures of history selection,
 * opening and writing, and every injected failure lowers its counter.
 */
#include "mql5_compat.hpp"

#include <sys/stat.h>
#include <unicode/ucnv.h>

#include <cerrno>
#include <filesystem>

namespace vuro::mql5 {

namespace fs = std::filesystem;

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void data_civil(long dias, int& ano, int& mes, int& dia) {
  // Shifts to a March-based count from year 0 so leap days fall at the end of each year; day 0
  // becomes 719468 and, traced through, comes out as year 1970, month 1, day 1.
  dias += 719468;
  // Floor division into 400-year eras of 146097 days; the subtraction makes negative day counts
  // round down instead of toward zero.
  long era = (dias >= 0 ? dias : dias - 146096) / 146097;
  long doe = dias - era * 146097;
  // Year within the era, 0 to 399, corrected for the leap days of every fourth, hundredth and
  // four-hundredth year; for day 0, doe 135080 gives yoe 369.
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month index counted from March as 0, with 153 days in every five months; doy 306 gives mp 10,
  // which is January.
  long mp = (5 * doy + 2) / 153;
  dia = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the next civil year in the March-based count.
  ano = static_cast<int>(y + (mes <= 2));
}

// A civil date (proleptic Gregorian) to days since 1970-01-01.
long dias_de(long ano, long mes, long dia) {
  // Inverse of data_civil: January and February count as the last months of the previous year, so
  // year 1970, month 1, day 1 gives y 1969, doy 306 and finally 0.
  long y = mes <= 2 ? ano - 1 : ano;
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  long doy = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5 + dia - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

namespace {

// Four bytes per input byte plus room for ICU's terminating zero; output that does not fit, or any
// other ICU failure, throws instead of returning partial text. Empty input returns at once without
// calling ICU.
std::string converter(const std::string& texto, const char* para, const char* de) {
  if (texto.empty()) return texto;
  std::string saida(texto.size() * 4 + 4, '\0');
  UErrorCode erro = U_ZERO_ERROR;
  int32_t n = ucnv_convert(para, de, saida.data(), static_cast<int32_t>(saida.size()), texto.data(),
                           static_cast<int32_t>(texto.size()), &erro);
  if (U_FAILURE(erro)) throw std::runtime_error("conversão de página de código falhou");
  // n is the converted length without the terminator, so the unused tail is dropped.
  saida.resize(static_cast<std::size_t>(n));
  return saida;
}

}  // namespace

std::string Programa::na_pagina(const std::string& utf8, uint pagina) {
  // Any page other than CP_UTF8, not only CP_ACP, is treated as windows-1252.
  return pagina == CP_UTF8 ? utf8 : converter(utf8, "windows-1252", "UTF-8");
}

std::string Programa::da_pagina(const std::string& bytes, uint pagina) {
  return pagina == CP_UTF8 ? bytes : converter(bytes, "UTF-8", "windows-1252");
}

bool Programa::TimeToStruct(datetime t, MqlDateTime& s) {
  // Floor division: t = -1 gives day -1 with resto 86399, that is 23:59:59, instead of day 0 with
  // a negative remainder.
  long dias = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  long resto = t - dias * 86400;
  data_civil(dias, s.year, s.mon, s.day);
  s.hour = static_cast<int>(resto / 3600);
  s.min = static_cast<int>(resto % 3600 / 60);
  s.sec = static_cast<int>(resto % 60);
  // For negative dias the C++ remainder is negative and the +11 keeps the sum positive: dias -1
  // gives 3.
  s.day_of_week = static_cast<int>(((dias % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
  s.day_of_year = 0;                                        // not needed by the monitor
  return true;
}

datetime Programa::StringToTime(const string& texto) {
  // "yyyy.mm.dd [hh:mi[:ss]]"; what does not read is 0.
  int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
  // sscanf stops at the first field that does not match, so a date alone reads 3 fields and leaves
  // the time at 0.
  int lidos = std::sscanf(texto.texto().c_str(), "%d.%d.%d %d:%d:%d", &ano, &mes, &dia, &hora,
                          &minuto, &segundo);
  if (lidos < 3 || mes < 1 || mes > 12 || dia < 1 || dia > 31) return 0;
  return dias_de(ano, mes, dia) * 86400 + hora * 3600 + minuto * 60 + segundo;
}

string Programa::TimeToString(datetime t, int modo) {
  MqlDateTime s;
  TimeToStruct(t, s);
  char buf[64];
  std::string texto;
  // Each flag adds its part on its own: modo 0 returns an empty string, and TIME_SECONDS also
  // prints hours and minutes.
  if (modo & TIME_DATE) {
    std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", s.year, s.mon, s.day);
    texto = buf;
  }
  if (modo & (TIME_MINUTES | TIME_SECONDS)) {
    if (!texto.empty()) texto += ' ';
    if (modo & TIME_SECONDS) {
      std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s.hour, s.min, s.sec);
    } else {
      std::snprintf(buf, sizeof buf, "%02d:%02d", s.hour, s.min);
    }
    texto += buf;
  }
  return texto;
}

bool Programa::selecionar_historico(const std::function<bool(const NegocioSimulado&)>& entra) {
  // Cleared before any scripted failure, so a failed call leaves HistoryDealsTotal at 0.
  selecao_.clear();
  if (t_.falhas_de_historico > 0) {
    --t_.falhas_de_historico;
    return false;
  }
  for (const auto& n : t_.historico) {
    if (entra(n)) selecao_.push_back(n.ticket);
  }
  // Reversing makes the terminal hand deals back in an order other than the stored one.
  if (t_.entrega_desordenada) std::reverse(selecao_.begin(), selecao_.end());
  return true;
}

bool Programa::HistorySelect(datetime de, datetime ate) {
  // Both ends of the interval are inclusive.
  return selecionar_historico(
      [&](const NegocioSimulado& n) { return n.tempo >= de && n.tempo <= ate; });
}

bool Programa::HistorySelectByPosition(long posicao) {
  // Position failures are checked first; when none is left, the call still goes through
  // selecionar_historico and can also consume a history failure.
  if (t_.falhas_da_posicao > 0) {
    --t_.falhas_da_posicao;
    selecao_.clear();
    return false;
  }
  return selecionar_historico([&](const NegocioSimulado& n) { return n.posicao == posicao; });
}

long Programa::HistoryDealGetInteger(ulong ticket, ENUM_DEAL_PROPERTY_INTEGER p) {
  const NegocioSimulado* n = negocio(ticket);
  // An unknown ticket yields 0 for every property, as does a property not listed below.
  if (n == nullptr) return 0;
  switch (p) {
    case DEAL_TICKET:
      return static_cast<long>(n->ticket);
    case DEAL_TIME:
      return n->tempo;
    case DEAL_TYPE:
      // Any deal kind other than buy or sell reports as DEAL_TYPE_BALANCE.
      return n->tipo == TipoNegocio::compra  ? DEAL_TYPE_BUY
             : n->tipo == TipoNegocio::venda ? DEAL_TYPE_SELL
                                             : DEAL_TYPE_BALANCE;
    case DEAL_ENTRY:
      return static_cast<long>(n->entrada);
    case DEAL_MAGIC:
      return n->magic;
    case DEAL_POSITION_ID:
      return n->posicao;
  }
  return 0;
}

double Programa::HistoryDealGetDouble(ulong ticket, ENUM_DEAL_PROPERTY_DOUBLE p) {
  const NegocioSimulado* n = negocio(ticket);
  if (n == nullptr) return 0;
  switch (p) {
    case DEAL_VOLUME:
      return n->volume;
    case DEAL_PRICE:
      return n->preco;
    case DEAL_COMMISSION:
      return n->comissao;
    case DEAL_SWAP:
      return n->swap;
    case DEAL_PROFIT:
      return n->lucro;
    case DEAL_FEE:
      return n->taxa;
  }
  return 0;
}

string Programa::HistoryDealGetString(ulong ticket, ENUM_DEAL_PROPERTY_STRING p) {
  const NegocioSimulado* n = negocio(ticket);
  if (n == nullptr) return string();
  // Every property other than DEAL_SYMBOL returns the comment.
  return p == DEAL_SYMBOL ? n->simbolo : n->comentario;
}

bool Programa::negar(const std::map<std::string, int>& regras, const std::string& nome) const {
  for (const auto& [prefixo, vezes] : regras) {
    // A rule whose count reached zero no longer refuses anything.
    if (vezes > 0 && nome.starts_with(prefixo)) return true;
  }
  return false;
}

bool Programa::FolderCreate(const string& nome, int comum) {
  fs::path p = t_.caminho_no_sandbox(nome.texto(), (comum & FILE_COMMON) != 0);
  std::error_code erro;
  if (p.empty()) return false;
  fs::create_directories(p, erro);
  return !erro;
}

int Programa::FileOpen(const string& nome, int modo, ushort, uint) {
  fs::path p = t_.caminho_no_sandbox(nome.texto(), (modo & FILE_COMMON) != 0);
  std::string base = p.filename().string();
  // A refusal, whether from an empty sandbox path or from a rule, decrements every matching rule
  // with counts left, not just the first.
  if (p.empty() || negar(t_.aberturas_negadas, base)) {
    for (auto& [prefixo, vezes] : t_.aberturas_negadas) {
      if (vezes > 0 && base.starts_with(prefixo)) --vezes;
    }
    t_.ultimo_erro = ERR_CANNOT_OPEN_FILE;
    return INVALID_HANDLE;
  }
  // Read-write creates the file but keeps its contents; write-only truncates; anything without
  // FILE_WRITE opens read-only. FILE_BIN, FILE_CSV and the sharing flags change nothing here.
  int bandeiras = O_CLOEXEC;
  bool escrita = (modo & FILE_WRITE) != 0;
  if (escrita && (modo & FILE_READ)) {
    bandeiras |= O_RDWR | O_CREAT;
  } else if (escrita) {
    bandeiras |= O_WRONLY | O_CREAT | O_TRUNC;
  } else {
    bandeiras |= O_RDONLY;
  }
  int fd = ::open(p.c_str(), bandeiras, 0644);
  if (fd < 0) {
    t_.ultimo_erro = ERR_CANNOT_OPEN_FILE;
    return INVALID_HANDLE;
  }
  // Handles come from an increasing counter in the terminal; FileClose does not give them back.
  int h = t_.proximo_handle++;
  t_.handles[h] = TerminalSimulado::Handle{p, nome.texto(), escrita, fd, {}};
  return h;
}

void Programa::FileFlush(int handle) {
  auto it = t_.handles.find(handle);
  if (it == t_.handles.end()) return;
  std::string& pendente = it->second.pendente;
  std::size_t feito = 0;
  // write may accept fewer bytes than asked, so it loops over the remainder.
  while (feito < pendente.size()) {
    ssize_t n = ::write(it->second.fd, pendente.data() + feito, pendente.size() - feito);
    if (n <= 0) break;
    feito += static_cast<std::size_t>(n);
  }
  pendente.clear();
}

void Programa::FileClose(int handle) {
  auto it = t_.handles.find(handle);
  if (it == t_.handles.end()) return;
  // Flushing before close makes the buffered bytes reach the descriptor.
  FileFlush(handle);
  ::close(it->second.fd);
  // Only handles opened for writing stamp their path with the computer clock.
  if (it->second.escrita) t_.escrito_em[it->second.caminho] = t_.relogio_do_computador();
  t_.handles.erase(it);
}

uint Programa::FileReadArray(int handle, MqlArray<uchar>& bytes, int inicio, int quantos) {
  auto it = t_.handles.find(handle);
  if (it == t_.handles.end()) return 0;
  std::vector<uchar> lidos;
  uchar buf[4096];
  // Reads 4096-byte chunks until end of file or error, or until at least quantos bytes arrived;
  // WHOLE_ARRAY reads to the end.
  for (;;) {
    ssize_t n = ::read(it->second.fd, buf, sizeof buf);
    if (n <= 0) break;
    lidos.insert(lidos.end(), buf, buf + n);
    if (quantos >= 0 && static_cast<int>(lidos.size()) >= quantos) break;
  }
  if (quantos >= 0 && static_cast<int>(lidos.size()) > quantos) lidos.resize(quantos);
  // Resizing to inicio plus the bytes read also drops any elements beyond: inicio 2 and 5 bytes
  // read leave 7 elements.
  bytes.v().resize(static_cast<std::size_t>(inicio) + lidos.size());
  std::copy(lidos.begin(), lidos.end(), bytes.v().begin() + inicio);
  return static_cast<uint>(lidos.size());
}

uint Programa::FileWriteArray(int handle, const MqlArray<uchar>& bytes, int inicio, int quantos) {
  auto it = t_.handles.find(handle);
  if (it == t_.handles.end() || !it->second.escrita) return 0;
  const auto& h = it->second;
  // Every write attempt on a watched name is logged, before the full-disk rule and even when
  // nothing gets written.
  if (t_.nomes_vigiados.count(h.nome)) t_.escritas_no_lugar.push_back(h.nome);
  std::size_t total = bytes.v().size();
  // A negative inicio counts as 0, and an inicio past the end writes nothing; 10 elements, inicio
  // 4, quantos 3 give n 3.
  std::size_t comeco = static_cast<std::size_t>(std::max(inicio, 0));
  std::size_t n = comeco >= total ? 0 : total - comeco;
  if (quantos >= 0) n = std::min<std::size_t>(n, static_cast<std::size_t>(quantos));
  // A full disk takes part of the bytes and refuses the rest.
  std::string base = h.caminho.filename().string();
  // Only the first matching rule with a count left applies: it halves n, so 3 bytes become 1, and
  // it sets ERR_FILE_WRITEERROR while still returning the reduced count.
  for (auto& [prefixo, vezes] : t_.discos_cheios) {
    if (vezes > 0 && base.starts_with(prefixo)) {
      --vezes;
      n /= 2;
      t_.ultimo_erro = ERR_FILE_WRITEERROR;
      break;
    }
  }
  const char* dados = reinterpret_cast<const char*>(bytes.v().data()) + comeco;
  it->second.pendente.append(dados, n);
  if (it->second.pendente.size() >= (1u << 16)) FileFlush(handle);
  return static_cast<uint>(n);
}

bool Programa::FileMove(const string& origem, int comum, const string& destino, int modo) {
  fs::path de = t_.caminho_no_sandbox(origem.texto(), (comum & FILE_COMMON) != 0);
  // FILE_COMMON in comum places the source and FILE_COMMON in modo the destination, so a move can
  // cross between the two areas.
  fs::path para = t_.caminho_no_sandbox(destino.texto(), (modo & FILE_COMMON) != 0);
  std::error_code erro;
  if (de.empty() || para.empty() || !fs::is_regular_file(de, erro)) {
    t_.ultimo_erro = ERR_FILE_NOT_EXIST;
    return false;
  }
  // Without FILE_REWRITE in modo, an existing destination is refused.
  if (fs::exists(para, erro) && !(modo & FILE_REWRITE)) {
    t_.ultimo_erro = ERR_FILE_CANNOT_REWRITE;
    return false;
  }
  fs::rename(de, para, erro);
  if (erro) {
    t_.ultimo_erro = ERR_FILE_CANNOT_REWRITE;
    return false;
  }
  // A successful move stamps the destination path, as closing a written file does.
  t_.escrito_em[para] = t_.relogio_do_computador();
  return true;
}

bool Programa::FileDelete(const string& nome, int comum) {
  fs::path p = t_.caminho_no_sandbox(nome.texto(), (comum & FILE_COMMON) != 0);
  std::error_code erro;
  // The error_code overloads of the filesystem calls report failure through the return value
  // instead of throwing.
  return !p.empty() && fs::remove(p, erro);
}

bool Programa::FileIsExist(const string& nome, int comum) {
  fs::path p = t_.caminho_no_sandbox(nome.texto(), (comum & FILE_COMMON) != 0);
  std::error_code erro;
  // A directory does not count as an existing file.
  return !p.empty() && fs::is_regular_file(p, erro);
}

}  // namespace vuro::mql5
