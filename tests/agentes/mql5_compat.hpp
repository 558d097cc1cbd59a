/*
 * Declares the C++ side of an MQL5 program: aliases for MQL5's scalar types, a string and a
 * bounds-checked array, the enum constants and structs, and Programa, which carries the API.
 * Programa holds a reference to a TerminalSimulado for every call that touches account, symbols,
 * positions, history, files, chart objects, journal or timer, while its text, array and maths
 * helpers are static and touch no terminal. Position and history queries work in two steps:
 * PositionGetTicket or PositionSelectByTicket set selecionada_, and HistorySelect or
 * HistorySelectByPosition fill selecao_, before the Get calls read from them.
 */
#pragma once
// What an MQL5 program sees of the language and of its terminal, in C++, so that an Expert
// Advisor turned into C++ by mql5_para_cpp.py compiles unchanged in its statements and runs
// against TerminalSimulado. Written from MQL5's documented behaviour; only what the monitor
// uses is here.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "terminal_simulado.hpp"

namespace vuro::mql5 {

using uchar = unsigned char;
using ushort = unsigned short;
using uint = unsigned int;
using ulong = unsigned long;
using datetime = long;
using color = unsigned int;

// Red goes in the low byte, then green, then blue: MqlCor(255, 0, 0) is 255 and MqlCor(0, 0, 255)
// is 0xFF0000.
constexpr color MqlCor(int r, int g, int b) {
  return static_cast<color>(r) | (static_cast<color>(g) << 8) | (static_cast<color>(b) << 16);
}

// MQL5's string: here UTF-8 inside (the monitor's separators and texts are ASCII or whole).
// Turned into bytes and back through a code page: CP_UTF8, or CP_ACP, the ANSI page of a
// Brazilian Windows (windows-1252), which UTF-8 readers cannot read past the first accent.
class string {
 public:
  string() = default;
  // A null pointer becomes an empty string.
  string(const char* s) : s_(s != nullptr ? s : "") {}
  string(std::string s) : s_(std::move(s)) {}
  const std::string& texto() const { return s_; }
  std::string& texto() { return s_; }
  string& operator+=(const string& b) {
    s_ += b.s_;
    return *this;
  }
  friend string operator+(const string& a, const string& b) { return string(a.s_ + b.s_); }
  friend string operator+(const char* a, const string& b) { return string(a + b.s_); }
  friend string operator+(const string& a, const char* b) { return string(a.s_ + b); }
  friend bool operator==(const string& a, const string& b) { return a.s_ == b.s_; }
  friend bool operator!=(const string& a, const string& b) { return a.s_ != b.s_; }
  // Ordering compares the UTF-8 bytes, which is what ArraySort uses on string arrays.
  friend bool operator<(const string& a, const string& b) { return a.s_ < b.s_; }
  friend bool operator>(const string& a, const string& b) { return a.s_ > b.s_; }

 private:
  std::string s_;
};

// A dynamic array: indexing out of range stops the program, as in MetaTrader.
template <class T>
class MqlArray {
 public:
  // verificar throws std::out_of_range for a negative or too large index before at() is reached.
  T& operator[](long i) { return v_.at(static_cast<std::size_t>(verificar(i))); }
  const T& operator[](long i) const { return v_.at(static_cast<std::size_t>(verificar(i))); }
  // Raw access for the API functions; it bypasses verificar.
  std::vector<T>& v() { return v_; }
  const std::vector<T>& v() const { return v_; }

 private:
  long verificar(long i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= v_.size()) {
      throw std::out_of_range("array out of range");
    }
    return i;
  }
  std::vector<T> v_;
};

struct MqlDateTime {
  int year, mon, day, hour, min, sec, day_of_week, day_of_year;
};

// INVALID_HANDLE and WHOLE_ARRAY share -1; every FILE_ and TIME_ value is a single bit, so modes
// combine with |.
enum {
  INVALID_HANDLE = -1,
  WHOLE_ARRAY = -1,
  CP_ACP = 0,
  CP_UTF8 = 65001,
  INIT_SUCCEEDED = 0,
  FILE_READ = 1,
  FILE_WRITE = 2,
  FILE_BIN = 4,
  FILE_CSV = 8,
  FILE_TXT = 16,
  FILE_ANSI = 32,
  FILE_UNICODE = 64,
  FILE_SHARE_READ = 128,
  FILE_SHARE_WRITE = 256,
  FILE_REWRITE = 512,
  FILE_COMMON = 4096,
  TIME_DATE = 1,
  TIME_MINUTES = 2,
  TIME_SECONDS = 4,
  REASON_PROGRAM = 0,
  REASON_REMOVE = 1,
  REASON_RECOMPILE = 2,
  REASON_CHARTCHANGE = 3,
  REASON_CHARTCLOSE = 4,
  REASON_PARAMETERS = 5,
  REASON_ACCOUNT = 6,
  REASON_CLOSE = 9,
  ERR_CANNOT_OPEN_FILE = 5004,
  ERR_FILE_WRITEERROR = 5006,
  ERR_FILE_CANNOT_REWRITE = 5020,
  ERR_FILE_NOT_EXIST = 5019,
};
enum ENUM_POSITION_PROPERTY_INTEGER {
  POSITION_TICKET,
  POSITION_TIME,
  POSITION_TYPE,
  POSITION_MAGIC,
  POSITION_IDENTIFIER
};
enum ENUM_POSITION_PROPERTY_DOUBLE {
  POSITION_VOLUME,
  POSITION_PRICE_OPEN,
  POSITION_SL,
  POSITION_TP
};
enum ENUM_POSITION_PROPERTY_STRING { POSITION_SYMBOL, POSITION_COMMENT };
enum ENUM_POSITION_TYPE { POSITION_TYPE_BUY, POSITION_TYPE_SELL };
enum ENUM_DEAL_PROPERTY_INTEGER {
  DEAL_TICKET,
  DEAL_TIME,
  DEAL_TYPE,
  DEAL_ENTRY,
  DEAL_MAGIC,
  DEAL_POSITION_ID
};
enum ENUM_DEAL_PROPERTY_DOUBLE {
  DEAL_VOLUME,
  DEAL_PRICE,
  DEAL_COMMISSION,
  DEAL_SWAP,
  DEAL_PROFIT,
  DEAL_FEE
};
enum ENUM_DEAL_PROPERTY_STRING { DEAL_SYMBOL, DEAL_COMMENT };
enum ENUM_DEAL_TYPE { DEAL_TYPE_BUY, DEAL_TYPE_SELL, DEAL_TYPE_BALANCE, DEAL_TYPE_CREDIT };
enum ENUM_DEAL_ENTRY { DEAL_ENTRY_IN, DEAL_ENTRY_OUT, DEAL_ENTRY_INOUT, DEAL_ENTRY_OUT_BY };
enum ENUM_ACCOUNT_INFO_INTEGER { ACCOUNT_LOGIN, ACCOUNT_TRADE_MODE };
enum ENUM_ACCOUNT_INFO_DOUBLE { ACCOUNT_BALANCE, ACCOUNT_EQUITY };
enum ENUM_ACCOUNT_INFO_STRING { ACCOUNT_NAME, ACCOUNT_SERVER, ACCOUNT_CURRENCY, ACCOUNT_COMPANY };
enum ENUM_ACCOUNT_TRADE_MODE {
  ACCOUNT_TRADE_MODE_DEMO,
  ACCOUNT_TRADE_MODE_CONTEST,
  ACCOUNT_TRADE_MODE_REAL
};
enum ENUM_SYMBOL_INFO_INTEGER { SYMBOL_DIGITS };
enum ENUM_SYMBOL_INFO_DOUBLE {
  SYMBOL_TRADE_TICK_SIZE,
  SYMBOL_TRADE_TICK_VALUE,
  SYMBOL_VOLUME_STEP
};
enum ENUM_OBJECT { OBJ_LABEL };
enum ENUM_TRADE_TRANSACTION_TYPE {
  TRADE_TRANSACTION_ORDER_ADD,
  TRADE_TRANSACTION_ORDER_UPDATE,
  TRADE_TRANSACTION_ORDER_DELETE,
  TRADE_TRANSACTION_DEAL_ADD,
  TRADE_TRANSACTION_DEAL_UPDATE,
  TRADE_TRANSACTION_DEAL_DELETE,
  TRADE_TRANSACTION_HISTORY_ADD,
  TRADE_TRANSACTION_HISTORY_UPDATE,
  TRADE_TRANSACTION_HISTORY_DELETE,
  TRADE_TRANSACTION_POSITION,
  TRADE_TRANSACTION_REQUEST
};

// What OnTradeTransaction is handed; only the fields a deal or a changed position fill.
struct MqlTradeTransaction {
  ulong deal = 0, order = 0;
  string symbol;
  ENUM_TRADE_TRANSACTION_TYPE type = TRADE_TRANSACTION_REQUEST;
  ENUM_DEAL_TYPE deal_type = DEAL_TYPE_BUY;
  double price = 0, price_sl = 0, price_tp = 0, volume = 0;
  ulong position = 0, position_by = 0;
};
struct MqlTradeRequest {};
struct MqlTradeResult {};
enum ENUM_OBJECT_PROPERTY_INTEGER {
  OBJPROP_CORNER,
  OBJPROP_XDISTANCE,
  OBJPROP_YDISTANCE,
  OBJPROP_FONTSIZE,
  OBJPROP_COLOR,
  OBJPROP_SELECTABLE
};
enum ENUM_OBJECT_PROPERTY_STRING { OBJPROP_TEXT };
enum ENUM_BASE_CORNER { CORNER_LEFT_UPPER };

// The API of the terminal, as members, so that each program instance has its own globals.
class Programa {
 public:
  // The terminal is held by reference and must outlive the program.
  explicit Programa(TerminalSimulado& terminal) : t_(terminal) {}
  virtual ~Programa() = default;

  // ---- numbers and texts
  static string IntegerToString(long numero, int largura = 0, ushort enchimento = ' ') {
    // Left-pads with enchimento up to largura characters: IntegerToString(7, 3, '0') gives "007",
    // and a largura below the length leaves the number as it is.
    std::string s = std::to_string(numero);
    while (static_cast<int>(s.size()) < largura) s.insert(s.begin(), static_cast<char>(enchimento));
    return s;
  }
  static string DoubleToString(double valor, int casas = 8) {
    // Decimal counts outside 0 to 16 fall back to 8.
    if (casas < 0 || casas > 16) casas = 8;
    if (std::isnan(valor)) return "nan";
    if (std::isinf(valor)) return valor > 0 ? "inf" : "-inf";
    // 400 bytes hold the widest fixed-format double, about 309 integer digits plus 16 decimals and
    // the sign.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed, casas);
    std::string s(buf, r.ptr);
    // A result made only of '-', '0' and '.' is a negative value that rounded to zero, such as
    // -0.001 with 2 places, and loses its sign to give 0.00.
    if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
  }
  static double NormalizeDouble(double valor, int casas) {
    double escala = std::pow(10.0, casas);
    // std::round sends halves away from zero: NormalizeDouble(2.5, 0) is 3 and
    // NormalizeDouble(-2.5, 0) is -3.
    return std::round(valor * escala) / escala;
  }
  static long StringToInteger(const string& s) {
    const std::string& t = s.texto();
    // Leading whitespace is skipped and one '+' removed because from_chars accepts neither;
    // parsing stops at the first non-digit, and text with no digits or out of range leaves 0.
    std::size_t i = t.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return 0;
    if (t[i] == '+') ++i;
    long valor = 0;
    std::from_chars(t.data() + i, t.data() + t.size(), valor);
    return valor;
  }
  static double StringToDouble(const string& s) {
    const std::string& t = s.texto();
    std::size_t i = t.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return 0;
    if (t[i] == '+') ++i;
    double valor = 0;
    // Same rules as StringToInteger; from_chars reads fixed or scientific notation with '.' as
    // separator whatever the locale.
    std::from_chars(t.data() + i, t.data() + t.size(), valor);
    return valor;
  }
  // Counts bytes of the UTF-8 text, so a character such as 'é' counts as 2.
  static int StringLen(const string& s) { return static_cast<int>(s.texto().size()); }
  static string StringSubstr(const string& s, int inicio, int tamanho = -1) {
    // A start outside the text gives an empty string; a negative tamanho takes the rest, and a
    // tamanho past the end is clipped by substr.
    if (inicio < 0 || inicio >= StringLen(s)) return string();
    return s.texto().substr(static_cast<std::size_t>(inicio),
                            tamanho < 0 ? std::string::npos : static_cast<std::size_t>(tamanho));
  }
  static int StringReplace(string& s, const string& busca, const string& troca) {
    // An empty search string returns -1 and leaves s unchanged.
    if (busca.texto().empty()) return -1;
    int n = 0;
    std::string& t = s.texto();
    for (std::size_t p = t.find(busca.texto()); p != std::string::npos;
         p = t.find(busca.texto(), p + troca.texto().size())) {
      t.replace(p, busca.texto().size(), troca.texto());
      ++n;
    }
    return n;
  }
  static int StringSplit(const string& s, ushort separador, MqlArray<string>& partes) {
    partes.v().clear();
    const std::string& t = s.texto();
    // Empty text gives zero parts, not one empty part.
    if (t.empty()) return 0;
    std::size_t inicio = 0;
    for (;;) {
      std::size_t fim = t.find(static_cast<char>(separador), inicio);
      // Each separator adds a part, empty ones included: "a;;b" gives 3 and "a;" gives 2. At the
      // last part fim is npos, and the wrapped length makes substr take the rest.
      partes.v().emplace_back(t.substr(inicio, fim - inicio));
      if (fim == std::string::npos) break;
      inicio = fim + 1;
    }
    return static_cast<int>(partes.v().size());
  }
  // With its terminating zero, as MQL5 copies it.
  static int StringToCharArray(const string& s, MqlArray<uchar>& bytes, int inicio = 0,
                               int quantos = WHOLE_ARRAY, uint pagina = CP_ACP) {
    const std::string t = na_pagina(s.texto(), pagina);
    // The count includes the terminator: "ab" with WHOLE_ARRAY writes 'a', 'b', 0 and returns 3; a
    // smaller quantos cuts the text and can leave out the zero.
    std::size_t n = quantos < 0 ? t.size() + 1 : std::min<std::size_t>(quantos, t.size() + 1);
    // Resizing to inicio plus n also shrinks an array that was longer.
    bytes.v().resize(static_cast<std::size_t>(inicio) + n);
    for (std::size_t i = 0; i < n; ++i) {
      bytes.v()[inicio + i] = i < t.size() ? static_cast<uchar>(t[i]) : 0;
    }
    return static_cast<int>(n);
  }
  static string CharArrayToString(const MqlArray<uchar>& bytes, int inicio = 0, int quantos = -1,
                                  uint pagina = CP_ACP) {
    std::string t;
    // Stops at the end of the array, at inicio + quantos, or at the first zero byte, whichever
    // comes first; the bytes are then decoded from pagina.
    for (std::size_t i = static_cast<std::size_t>(inicio);
         i < bytes.v().size() && (quantos < 0 || static_cast<int>(i) < inicio + quantos); ++i) {
      if (bytes.v()[i] == 0) break;
      t.push_back(static_cast<char>(bytes.v()[i]));
    }
    return da_pagina(t, pagina);
  }
  static std::string na_pagina(const std::string& utf8, uint pagina);
  static std::string da_pagina(const std::string& bytes, uint pagina);
  template <class... A>
  static string StringFormat(const string& formato, A... args) {
    char buf[2048];
    // string arguments reach snprintf as C strings through para_c, all others unchanged; output
    // beyond 2047 bytes is cut off.
    std::snprintf(buf, sizeof buf, formato.texto().c_str(), para_c(args)...);
    return string(buf);
  }

  // ---- arrays
  template <class T>
  static int ArraySize(const MqlArray<T>& a) {
    return static_cast<int>(a.v().size());
  }
  template <class T>
  static int ArrayResize(MqlArray<T>& a, int n, int reserva = 0) {
    // A negative n returns -1 and leaves the array untouched; reserva only preallocates.
    if (n < 0) return -1;
    a.v().reserve(static_cast<std::size_t>(n + std::max(reserva, 0)));
    a.v().resize(static_cast<std::size_t>(n));
    return n;
  }
  template <class T>
  static void ArrayFree(MqlArray<T>& a) {
    a.v().clear();
  }
  template <class T>
  static bool ArraySort(MqlArray<T>& a) {
    // Ascending by operator<.
    std::sort(a.v().begin(), a.v().end());
    return true;
  }

  // ---- maths
  template <class A, class B>
  static auto MathMax(A a, B b) {
    // The conditional yields the common type of A and B, so MathMax(1, 2.5) is the double 2.5.
    return a > b ? a : b;
  }
  template <class A, class B>
  static auto MathMin(A a, B b) {
    return a < b ? a : b;
  }
  template <class A>
  static A MathAbs(A a) {
    return a < 0 ? -a : a;
  }
  static double MathRound(double a) { return std::round(a); }

  // ---- time
  datetime TimeCurrent() { return t_.ler_time_current(); }
  datetime TimeTradeServer() { return t_.ler_time_trade_server(); }
  datetime TimeLocal() { return t_.ler_time_local(); }
  datetime TimeGMT() { return t_.ler_time_gmt(); }
  static bool TimeToStruct(datetime t, MqlDateTime& s);
  static string TimeToString(datetime t, int modo = TIME_DATE | TIME_MINUTES);
  static datetime StringToTime(const string& texto);

  // ---- account and symbols
  long AccountInfoInteger(ENUM_ACCOUNT_INFO_INTEGER p) {
    if (p == ACCOUNT_LOGIN) return t_.login;
    // Every property other than ACCOUNT_LOGIN is read as the trade mode.
    return t_.real ? ACCOUNT_TRADE_MODE_REAL : ACCOUNT_TRADE_MODE_DEMO;
  }
  double AccountInfoDouble(ENUM_ACCOUNT_INFO_DOUBLE p) {
    // Anything but ACCOUNT_BALANCE returns patrimonio().
    return p == ACCOUNT_BALANCE ? t_.saldo : t_.patrimonio();
  }
  string AccountInfoString(ENUM_ACCOUNT_INFO_STRING p) {
    switch (p) {
      case ACCOUNT_NAME:
        return t_.titular;
      case ACCOUNT_SERVER:
        return t_.servidor;
      case ACCOUNT_CURRENCY:
        return t_.moeda;
      case ACCOUNT_COMPANY:
        return t_.empresa;
    }
    return string();
  }
  long SymbolInfoInteger(const string& nome, ENUM_SYMBOL_INFO_INTEGER) {
    auto it = t_.simbolos.find(nome.texto());
    // The property is ignored: the symbol's digits come back, or 0 for an unknown symbol.
    return it == t_.simbolos.end() ? 0 : it->second.digitos;
  }
  double SymbolInfoDouble(const string& nome, ENUM_SYMBOL_INFO_DOUBLE p) {
    auto it = t_.simbolos.find(nome.texto());
    if (it == t_.simbolos.end()) return 0;
    // Every property other than SYMBOL_TRADE_TICK_SIZE reads valor_tick.
    return p == SYMBOL_TRADE_TICK_SIZE ? it->second.tamanho_tick : it->second.valor_tick;
  }

  // ---- open positions
  int PositionsTotal() { return static_cast<int>(t_.posicoes.size()); }
  ulong PositionGetTicket(int i) {
    if (i < 0 || i >= PositionsTotal()) return 0;
    // The selection is stored as a ticket, so it stays on that position even if t_.posicoes is
    // reordered later.
    selecionada_ = t_.posicoes[static_cast<std::size_t>(i)].ticket;
    return selecionada_;
  }
  bool PositionSelectByTicket(ulong ticket) {
    for (const auto& p : t_.posicoes) {
      if (p.ticket == ticket) {
        selecionada_ = ticket;
        return true;
      }
    }
    return false;
  }
  long PositionGetInteger(ENUM_POSITION_PROPERTY_INTEGER p) {
    // posicao_selecionada searches again on every call; once the selected ticket leaves
    // t_.posicoes, every property reads 0.
    const PosicaoSimulada* s = posicao_selecionada();
    if (s == nullptr) return 0;
    switch (p) {
      case POSITION_TICKET:
        return static_cast<long>(s->ticket);
      case POSITION_TIME:
        return s->tempo;
      case POSITION_TYPE:
        return s->compra ? POSITION_TYPE_BUY : POSITION_TYPE_SELL;
      case POSITION_MAGIC:
        return s->magic;
      case POSITION_IDENTIFIER:
        return s->identificador;
    }
    return 0;
  }
  double PositionGetDouble(ENUM_POSITION_PROPERTY_DOUBLE p) {
    const PosicaoSimulada* s = posicao_selecionada();
    if (s == nullptr) return 0;
    switch (p) {
      case POSITION_VOLUME:
        return s->volume;
      case POSITION_PRICE_OPEN:
        return s->preco;
      case POSITION_SL:
        return s->sl;
      case POSITION_TP:
        return s->tp;
    }
    return 0;
  }

  // ---- history
  bool HistorySelect(datetime de, datetime ate);
  bool HistorySelectByPosition(long posicao);
  int HistoryDealsTotal() { return static_cast<int>(selecao_.size()); }
  // Reads the selection left by the last HistorySelect or HistorySelectByPosition; an index out of
  // range gives ticket 0.
  ulong HistoryDealGetTicket(int i) {
    if (i < 0 || i >= HistoryDealsTotal()) return 0;
    return selecao_[static_cast<std::size_t>(i)];
  }
  long HistoryDealGetInteger(ulong ticket, ENUM_DEAL_PROPERTY_INTEGER p);
  double HistoryDealGetDouble(ulong ticket, ENUM_DEAL_PROPERTY_DOUBLE p);
  string HistoryDealGetString(ulong ticket, ENUM_DEAL_PROPERTY_STRING p);

  // ---- files, in the terminal's sandbox
  bool FolderCreate(const string& nome, int comum = 0);
  int FileOpen(const string& nome, int modo, ushort separador = ';', uint pagina = CP_ACP);
  void FileClose(int handle);
  uint FileReadArray(int handle, MqlArray<uchar>& bytes, int inicio = 0, int quantos = WHOLE_ARRAY);
  uint FileWriteArray(int handle, const MqlArray<uchar>& bytes, int inicio = 0,
                      int quantos = WHOLE_ARRAY);
  bool FileMove(const string& origem, int comum, const string& destino, int modo);
  bool FileDelete(const string& nome, int comum = 0);
  bool FileIsExist(const string& nome, int comum = 0);
  void FileFlush(int handle);
  // ultimo_erro lives in the terminal, so every Programa bound to the same terminal shares it;
  // failing calls set it and successful ones leave it as it was.
  int GetLastError() { return t_.ultimo_erro; }
  void ResetLastError() { t_.ultimo_erro = 0; }

  // ---- the journal, the chart and the timer
  template <class... A>
  void Print(const A&... partes) {
    std::string linha;
    (linha.append(como_texto(partes)), ...);
    t_.diario.push_back(linha);
  }
  // An object exists once it has an entry in objetos_int; ObjectSetString alone does not make
  // ObjectFind see it.
  int ObjectFind(long, const string& nome) { return t_.objetos_int.count(nome.texto()) ? 0 : -1; }
  bool ObjectCreate(long, const string& nome, ENUM_OBJECT, int, datetime, double) {
    // Default-inserts an empty property map, and an existing object keeps its properties.
    t_.objetos_int[nome.texto()];
    return true;
  }
  bool ObjectSetInteger(long, const string& nome, ENUM_OBJECT_PROPERTY_INTEGER p, long valor) {
    t_.objetos_int[nome.texto()][p] = valor;
    return true;
  }
  bool ObjectSetString(long, const string& nome, ENUM_OBJECT_PROPERTY_STRING, const string& v) {
    t_.objetos_texto[nome.texto()] = v.texto();
    return true;
  }
  bool ObjectDelete(long, const string& nome) {
    t_.objetos_texto.erase(nome.texto());
    // The result reports only whether objetos_int held the name.
    return t_.objetos_int.erase(nome.texto()) > 0;
  }
  void ChartRedraw(long = 0) {}
  bool EventSetTimer(int segundos) {
    t_.timer_segundos = segundos;
    t_.ultimo_timer = t_.utc;
    return true;
  }
  void EventKillTimer() { t_.timer_segundos = 0; }

 protected:
  TerminalSimulado& t_;

 private:
  // Starts at 0, the same ticket PositionGetTicket returns for a bad index.
  ulong selecionada_ = 0;
  // Tickets in selection order, replaced by each HistorySelect or HistorySelectByPosition call.
  std::vector<ulong> selecao_;

  const PosicaoSimulada* posicao_selecionada() const {
    for (const auto& p : t_.posicoes) {
      if (p.ticket == selecionada_) return &p;
    }
    return nullptr;
  }
  const NegocioSimulado* negocio(ulong ticket) { return t_.negocio(ticket); }
  static std::string como_texto(const string& s) { return s.texto(); }
  static std::string como_texto(const char* s) { return s; }
  static std::string como_texto(bool b) { return b ? "true" : "false"; }
  template <class N>
  static std::string como_texto(N n) {
    return std::to_string(n);
  }
  // The pointer stays valid while the argument lives, which covers the whole StringFormat call.
  static const char* para_c(const string& s) { return s.texto().c_str(); }
  template <class N>
  static N para_c(N n) {
    return n;
  }
  bool negar(const std::map<std::string, int>& regras, const std::string& nome) const;
  // Every HistorySelect* call: a scripted failure, or the deals that pass.
  bool selecionar_historico(const std::function<bool(const NegocioSimulado&)>& entra);
};

}  // namespace vuro::mql5
