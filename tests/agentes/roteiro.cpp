#include "roteiro.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace vuro::agentes {

namespace {

// Splits on blanks, tabs and CR. A '#' only ends the line where a word would start; inside a word
// it is kept. In quotes, a backslash keeps the next character literally, and an empty pair of
// quotes still yields an empty word. Example: a line of abre, 1, a quoted text holding escaped
// quotes, then a # comment gives three words, the last being the text with its quotes unescaped.
std::vector<std::string> palavras_da_linha(const std::string& linha) {
  std::vector<std::string> saida;
  std::size_t i = 0;
  while (i < linha.size()) {
    char c = linha[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::string palavra;
    if (c == '"') {
      ++i;
      while (i < linha.size() && linha[i] != '"') {
        if (linha[i] == '\\' && i + 1 < linha.size()) ++i;
        palavra.push_back(linha[i++]);
      }
      // Skips the closing quote, so text glued after it starts a new word. An unterminated quote
      // takes the rest of the line.
      ++i;
    } else {
      while (i < linha.size() && linha[i] != ' ' && linha[i] != '\t' && linha[i] != '\r') {
        palavra.push_back(linha[i++]);
      }
    }
    saida.push_back(palavra);
  }
  return saida;
}

// std::from_chars rejects a leading '+', so it is skipped here. The whole text must be consumed:
// "1.5x", "" and "+" all throw.
double para_numero(const std::string& texto) {
  double valor = 0;
  const char* inicio = texto.data() + (texto.starts_with('+') ? 1 : 0);
  auto r = std::from_chars(inicio, texto.data() + texto.size(), valor);
  if (r.ec != std::errc() || r.ptr != texto.data() + texto.size()) {
    throw std::runtime_error("número ilegível: " + texto);
  }
  return valor;
}

// How many positional words each step takes before its "chave valor" options.
const std::map<std::string, std::size_t> POSICIONAIS = {{"liga", 0},
                                                        {"desliga", 0},
                                                        {"religa", 0},
                                                        {"reinicia", 0},
                                                        {"abre", 5},
                                                        {"stop", 2},
                                                        {"alvo", 2},
                                                        {"fecha", 1},
                                                        {"fecha_por", 2},
                                                        {"inverte", 1},
                                                        {"deposito", 1},
                                                        {"mercado", 1},
                                                        {"passa", 1},
                                                        {"falha", 1},
                                                        {"conserta", 1},
                                                        {"relogio_lento", 1},
                                                        {"estraga", 2},
                                                        {"verifica", 0},
                                                        {"troca", 1},
                                                        {"aumenta", 1},
                                                        {"atraso_cotacao", 1},
                                                        {"renumera", 2},
                                                        {"muda_fuso", 0},
                                                        {"ajusta_relogio", 1},
                                                        {"entrega_desordenada", 1},
                                                        {"renomeia", 2},
                                                        {"retira", 1},
                                                        {"muda_cultura", 1},
                                                        {"coleta_de_lixo", 1},
                                                        {"queda", 2}};

// Words read as expectations right after a verifica. The first line starting with any other word
// closes the checkpoint and is parsed as an ordinary line.
const std::set<std::string> EXPECTATIVAS = {"operacoes", "ausente",   "posicao",      "campo",
                                            "recebendo", "conectado", "stops",        "aviso",
                                            "diario",    "estado",    "sem_arquivos", "diagnostico",
                                            "idade",     "local",     "relogios"};

// Shortest text that reads back as the same double, so a value can come out in exponent form, e.g.
// 0.00001 as 1e-05.
std::string numero_texto(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Escapes quote and backslash with a backslash, the same rule palavras_da_linha undoes.
std::string aspas(const std::string& t) {
  std::string s = "\"";
  for (char c : t) {
    if (c == '"' || c == '\\') s.push_back('\\');
    s.push_back(c);
  }
  return s + "\"";
}

std::string iso(std::int64_t segundos) {
  std::string t = hora_dos_agentes(segundos);  // YYYY.MM.DD HH:MM:SS
  t[4] = t[7] = '-';
  t[10] = 'T';
  return t + "Z";
}

// The steps of "serie": each position opened, S seconds, closed, S seconds.
void expandir_serie(Roteiro& r, const Passo& serie, std::int64_t& decorrido) {
  // The words are count, first identifier and symbol. The symbol must already be declared on the
  // series' account, or Conta::ativo throws. Without an intervalo option, the empty text reaches
  // para_numero at the end and throws.
  const long quantas = static_cast<long>(para_numero(serie.palavras.at(0)));
  const long primeira = static_cast<long>(para_numero(serie.palavras.at(1)));
  const Ativo& ativo = r.conta(serie.conta).ativo(serie.palavras.at(2));
  const double base = serie.numero("preco");
  const std::string intervalo = serie.texto("intervalo");
  auto passo = [&](std::string verbo, std::vector<std::string> palavras,
                   std::map<std::string, std::string> opcoes = {}) {
    // Copies the serie step, so every generated step keeps its account and source line for error
    // messages.
    Passo p = serie;
    p.verbo = std::move(verbo);
    p.palavras = std::move(palavras);
    p.opcoes = std::move(opcoes);
    r.passos.push_back(std::move(p));
  };
  for (long k = 0; k < quantas; ++k) {
    const std::string id = std::to_string(primeira + k);
    // Example with base 1.1, tick 0.00001 and 5 digits. At k=3 the entry is 1.1003, and (3%7-3)=0
    // leaves the exit at 1.1003. At k=0 the exit is 30 ticks lower, at 1.0997. Entries repeat from
    // k=50 on, exits move -3..+3 tens of ticks, even k buys, and volumes cycle 0.01..0.05, rounded
    // to drop float noise.
    const double entrada =
        arredondar(base + static_cast<double>(k % 50) * 10 * ativo.tick, ativo.digitos);
    const double saida =
        arredondar(entrada + static_cast<double>(k % 7 - 3) * 10 * ativo.tick, ativo.digitos);
    passo("abre", {id, ativo.nome, k % 2 == 0 ? "compra" : "venda",
                   numero_texto(arredondar(0.01 * static_cast<double>(1 + k % 5), 2)),
                   numero_texto(entrada)});
    passo("passa", {intervalo});
    passo("fecha", {id}, {{"preco", numero_texto(saida)}});
    passo("passa", {intervalo});
  }
  // Each position adds two intervals, so a later muda_fuso is timed after the whole series. For
  // example, 10 positions with intervalo 60 add 1200 s.
  decorrido += 2 * quantas * static_cast<std::int64_t>(para_numero(intervalo));
}

}  // namespace

// Tries each stretch's offset in turn. It accepts the result if it is the last stretch or if the
// UTC time falls before the next stretch starts. Example with stretches (T0,120) and (T1,180): s
// becomes s-7200 if that is before T1, otherwise s-10800. With no stretches, s comes back
// unchanged.
std::int64_t Roteiro::servidor_em_utc(std::int64_t s) const {
  // The first stretch whose UTC span holds the time (an hour the clock went back over is
  // taken as the earlier stretch).
  for (std::size_t i = 0; i < fusos_do_servidor.size(); ++i) {
    std::int64_t utc = s - fusos_do_servidor[i].second * 60;
    if (i + 1 == fusos_do_servidor.size() || utc < fusos_do_servidor[i + 1].first) return utc;
  }
  return s;
}

// Linear search; with duplicate names the first wins. An unknown name throws.
const Ativo& Conta::ativo(const std::string& nome) const {
  for (const auto& a : ativos) {
    if (a.nome == nome) return a;
  }
  throw std::runtime_error("ativo desconhecido: " + nome);
}

// Linear search by login; the first match wins, and an unknown login throws.
const Conta& Roteiro::conta(std::int64_t login) const {
  for (const auto& c : contas) {
    if (c.login == login) return c;
  }
  throw std::runtime_error("conta desconhecida");
}

std::string Passo::texto(const std::string& chave, const std::string& padrao) const {
  auto it = opcoes.find(chave);
  return it == opcoes.end() ? padrao : it->second;
}

// An absent key gives the default, but a present, unreadable value throws through para_numero.
double Passo::numero(const std::string& chave, double padrao) const {
  auto it = opcoes.find(chave);
  return it == opcoes.end() ? padrao : para_numero(it->second);
}

// The pointer goes into posicoes, so it holds only until that vector is added to or erased from.
// It is nullptr when the identifier is not open.
PosicaoModelo* ContaModelo::posicao(std::int64_t id) {
  for (auto& p : posicoes) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

Roteiro ler_roteiro(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo);
  if (!entrada) throw std::runtime_error("não abri " + arquivo.string());
  Roteiro r;
  r.nome = arquivo.stem().string();
  std::string linha;
  int numero = 0;
  // Login of the current account, which each step and expectation gets stamped with.
  std::int64_t atual = 0;
  bool em_verificacao = false;
  // Advanced only by passa and serie, so muda_fuso changes can be placed on the clock once relogio
  // is known.
  std::int64_t decorrido = 0;  // seconds the steps so far have moved the clocks
  std::vector<std::pair<std::int64_t, std::int64_t>> mudancas_de_fuso;
  while (std::getline(entrada, linha)) {
    ++numero;
    auto p = palavras_da_linha(linha);
    // Blank and comment-only lines are skipped before the checkpoint test, so they do not end a
    // verifica block.
    if (p.empty()) continue;
    const std::string verbo = p[0];
    auto falha = [&](const std::string& motivo) {
      return std::runtime_error(arquivo.filename().string() + ":" + std::to_string(numero) + ": " +
                                motivo);
    };
    // The words from desde on must pair into key and value, and a repeated key keeps its last
    // value. For example, "fecha 7 preco 1.2 swap" leaves three words after the identifier and
    // throws.
    auto opcoes = [&](std::size_t desde) {
      std::map<std::string, std::string> o;
      if ((p.size() - desde) % 2 != 0) throw falha("opções sem valor");
      for (std::size_t i = desde; i < p.size(); i += 2) o[p[i]] = p[i + 1];
      return o;
    };
    // Keeps the whole line, keyword included, under the latest checkpoint, with the account
    // current at that moment.
    if (em_verificacao && EXPECTATIVAS.count(verbo)) {
      r.verificacoes.back().expectativas.push_back({atual, {p.begin(), p.end()}, numero});
      continue;
    }
    em_verificacao = false;
    if (verbo == "conta") {
      Conta c;
      c.login = static_cast<std::int64_t>(para_numero(p.at(1)));
      // "real" is a lone flag, and every other key takes the next word. A key in last place with
      // no word after it is passed over.
      for (std::size_t i = 2; i < p.size(); ++i) {
        if (p[i] == "real") {
          c.real = true;
        } else if (i + 1 < p.size()) {
          const std::string& v = p[i + 1];
          if (p[i] == "corretora")
            c.corretora = v;
          else if (p[i] == "servidor")
            c.servidor = v;
          else if (p[i] == "titular")
            c.titular = v;
          else if (p[i] == "moeda")
            c.moeda = v;
          else if (p[i] == "saldo")
            c.saldo = para_numero(v);
          else
            throw falha("campo de conta desconhecido: " + p[i]);
          ++i;
        }
      }
      r.contas.push_back(c);
      // Declaring an account also makes it current for the lines that follow.
      atual = c.login;
    } else if (verbo == "ativo") {
      Ativo a;
      a.nome = p.at(1);
      // All four options are required (map::at throws otherwise). The symbol goes to the last
      // declared account, so an ativo line must follow a conta.
      auto o = opcoes(2);
      a.digitos = static_cast<int>(para_numero(o.at("digitos")));
      a.tick = para_numero(o.at("tick"));
      a.valor_tick = para_numero(o.at("valor_tick"));
      a.lote = para_numero(o.at("lote"));
      r.contas.back().ativos.push_back(a);
    } else if (verbo == "fuso") {
      auto o = opcoes(1);
      r.fuso_servidor_min = static_cast<std::int64_t>(para_numero(o.at("servidor")));
      r.fuso_local_min = static_cast<std::int64_t>(para_numero(o.at("local")));
    } else if (verbo == "parametro") {
      // Attaches to the last declared account, not to the current one.
      r.contas.back().parametros[p.at(1)] = p.at(2);
    } else if (verbo == "cultura") {
      r.cultura = p.at(1);
    } else if (verbo == "modos") {
      r.modos.assign(p.begin() + 1, p.end());
    } else if (verbo == "so_metatrader") {
      r.so_metatrader = true;
    } else if (verbo == "relogio") {
      // Date and time arrive as two words, joined here into the form that segundos_de reads.
      r.relogio = p.at(1) + " " + p.at(2);
    } else if (verbo == "na") {
      // Switches the current account without adding a step.
      atual = static_cast<std::int64_t>(para_numero(p.at(1)));
    } else if (verbo == "serie") {
      Passo serie;
      serie.conta = atual;
      serie.linha = numero;
      // Takes at most three positional words; options start at the fourth word.
      serie.palavras.assign(p.begin() + 1, p.begin() + std::min<std::size_t>(p.size(), 4));
      if (serie.palavras.size() < 3) throw falha("faltam palavras");
      serie.opcoes = opcoes(4);
      expandir_serie(r, serie, decorrido);
    } else if (POSICIONAIS.count(verbo)) {
      Passo passo;
      passo.verbo = verbo;
      passo.conta = atual;
      passo.linha = numero;
      std::size_t n = POSICIONAIS.at(verbo);
      // These two falha kinds take a file name as a second positional word. For example, "falha
      // historico vezes 2" keeps one word, historico, and the option vezes 2.
      if (verbo == "falha" && p.size() > 1 && (p[1] == "gravacao" || p[1] == "abertura")) n = 2;
      if (p.size() < n + 1) throw falha("faltam palavras");
      passo.palavras.assign(p.begin() + 1, p.begin() + 1 + static_cast<long>(n));
      passo.opcoes = opcoes(n + 1);
      // Damage is written in each agent's own terms; every other step happens to both.
      if (passo.tem("so") &&
          (verbo != "estraga" || (passo.texto("so") != "ea" && passo.texto("so") != "cbot"))) {
        throw falha("\"so ea\" ou \"so cbot\" só num estrago");
      }
      // The steps and checks that follow are the account the terminal now shows.
      if (verbo == "troca") atual = static_cast<std::int64_t>(para_numero(p.at(1)));
      if (verbo == "passa") decorrido += static_cast<std::int64_t>(para_numero(p.at(1)));
      // Records the new server offset at the seconds elapsed so far; a muda_fuso with only a local
      // offset records nothing here.
      if (verbo == "muda_fuso" && passo.tem("servidor")) {
        mudancas_de_fuso.emplace_back(decorrido,
                                      static_cast<std::int64_t>(passo.numero("servidor")));
      }
      // Checkpoints are numbered from 1. The step carries its number as its only word, and the
      // following lines are read as its expectations.
      if (verbo == "verifica") {
        r.verificacoes.push_back({static_cast<int>(r.verificacoes.size()) + 1, {}});
        em_verificacao = true;
        passo.palavras = {std::to_string(r.verificacoes.size())};
      }
      r.passos.push_back(passo);
    } else {
      throw falha("passo desconhecido: " + verbo);
    }
  }
  // The first stretch starts at relogio with the fuso line's offset. For example, with passa 3600
  // and then muda_fuso servidor 180, a second stretch starts at start+3600 with 180.
  const std::int64_t inicio = segundos_de(r.relogio);
  r.fusos_do_servidor.emplace_back(inicio, r.fuso_servidor_min);
  for (const auto& [depois, minutos] : mudancas_de_fuso) {
    r.fusos_do_servidor.emplace_back(inicio + depois, minutos);
  }
  return r;
}

// Days from the civil date with a March-based year, so a leap day falls at the year's end. Check:
// "1970-01-01 00:00:00" gives y=1969, era=4, yoe=369, doy=306, doe=135080,
// dias=584388+135080-719468=0. Fields are not range-checked, and text after the seconds is
// ignored.
std::int64_t segundos_de(const std::string& texto) {
  int a, m, d, h, mi, s;
  if (std::sscanf(texto.c_str(), "%d-%d-%d %d:%d:%d", &a, &m, &d, &h, &mi, &s) != 6) {
    throw std::runtime_error("data ilegível: " + texto);
  }
  std::int64_t y = m <= 2 ? a - 1 : a;
  // Floor division, so years before 0 land in the right 400-year era.
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t yoe = y - era * 400;
  std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  std::int64_t dias = era * 146097 + doe - 719468;
  return dias * 86400 + h * 3600 + mi * 60 + s;
}

std::string hora_dos_agentes(std::int64_t t) {
  // Floor division: t=-1 gives dias=-1 and resto=86399, which reads as 1969.12.31 23:59:59.
  std::int64_t dias = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  std::int64_t resto = t - dias * 86400;
  std::int64_t z = dias + 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March (0) to February (11), matching the March-based year of
  // segundos_de.
  std::int64_t mp = (5 * doy + 2) / 153;
  int dia = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int mes = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the next civil year.
  int ano = static_cast<int>(yoe + era * 400 + (mes <= 2));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d.%02d.%02d %02d:%02d:%02d", ano, mes, dia,
                static_cast<int>(resto / 3600), static_cast<int>(resto % 3600 / 60),
                static_cast<int>(resto % 60));
  return buf;
}

std::int64_t magic_do_rotulo(const std::string& rotulo) {
  // The labels of the scripts are ASCII: one UTF-16 unit per byte.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : rotulo) {
    hash ^= c;
    hash *= 16777619u;
  }
  // The low 31 bits keep the result positive, and zero is replaced by 1 so the number is never 0.
  std::int64_t magic = hash & 0x7FFFFFFF;
  return magic == 0 ? 1 : magic;
}

double arredondar(double valor, int casas) {
  double escala = std::pow(10.0, casas);
  // std::round rounds halves away from zero on the scaled value; for example, arredondar(1.23456,
  // 2) is 1.23.
  return std::round(valor * escala) / escala;
}

// Example: a buy at 1.1000 closed at 1.1010, with tick 0.00001, valor_tick 1 and volume 0.1, is
// 100 ticks and gives 10.00. The same as a sell gives -10.00.
double lucro_bruto(const Ativo& ativo, bool compra, double entrada, double saida, double volume) {
  double pontos = (saida - entrada) * (compra ? 1 : -1);
  return arredondar(pontos / ativo.tick * ativo.valor_tick * volume, 2);
}

// The volume defaults to volume_padrao, which callers pass as the remaining volume, and a missing
// preco is 0. A given lucro replaces the computed one. The 1e-9 tolerance lets a float remainder
// still count as a full close.
Fechamento fechamento_de(const Conta& conta, const PosicaoModelo& p, const Passo& passo,
                         double volume_padrao) {
  Fechamento f;
  f.volume = passo.numero("volume", volume_padrao);
  f.preco = passo.numero("preco");
  f.lucro = passo.tem("lucro")
                ? passo.numero("lucro")
                : lucro_bruto(conta.ativo(p.ativo), p.compra, p.preco, f.preco, f.volume);
  f.comissao = passo.numero("comissao");
  f.taxa = passo.numero("taxa");
  f.swap = passo.numero("swap");
  f.total = f.volume >= p.volume - 1e-9;
  return f;
}

std::string pasta_da_conta_ctrader(const Conta& conta) {
  std::string palavra;
  // Every non-ASCII character in the scripts' broker names is a letter, kept as it is.
  for (unsigned char c : conta.corretora) {
    // ASCII punctuation and blanks become '_'. For example, broker "X Y." with login 5 gives
    // "contas/X_Y_-5".
    palavra.push_back(std::isalnum(c) || c >= 0x80 ? static_cast<char>(c) : '_');
  }
  if (palavra.empty()) palavra = "corretora";
  return "contas/" + palavra + "-" + std::to_string(conta.login);
}

// Only whole hours are accepted. For example, 180 (UTC+3) gives "Etc/GMT-3" and -300 gives
// "Etc/GMT+5".
std::string zona_do_computador(std::int64_t minutos) {
  if (minutos % 60 != 0) throw std::runtime_error("fuso local do cBot: só horas inteiras");
  // The Etc zones count the other way.
  std::int64_t horas = -minutos / 60;
  if (horas == 0) return "Etc/UTC";
  return std::string("Etc/GMT") + (horas > 0 ? "+" : "") + std::to_string(horas);
}

// Writes a prelude of culture, start time, and per account its conta, ativo, parametro and saldo
// lines, then one block of commands per step, then a closing count.
std::string linha_do_tempo_ctrader(const Roteiro& r) {
  std::ostringstream s;
  if (!r.cultura.empty()) s << "cultura " << r.cultura << "\n";
  std::map<std::int64_t, ContaModelo> modelos;
  // The timeline clock starts at relogio and moves only on passa.
  std::int64_t agora = segundos_de(r.relogio);
  s << "hora " << iso(agora) << "\n";
  // Script parameter names mapped to the cBot's names; any other name makes at() throw.
  const std::map<std::string, std::string> PARAMETROS = {{"anos", "AnosDeHistorico"},
                                                         {"segundos", "SegundosEntreGravacoes"},
                                                         {"aviso", "MostrarAviso"}};
  for (const auto& c : r.contas) {
    s << "conta " << c.login << " " << aspas(c.corretora) << " " << aspas(c.moeda) << " "
      << (c.real ? 1 : 0) << "\n";
    for (const auto& a : c.ativos) {
      // cTrader gives a symbol's tick value per unit of volume, not per lot.
      s << "ativo " << c.login << " " << a.nome << " " << a.digitos << " " << numero_texto(a.tick)
        << " " << numero_texto(a.valor_tick / a.lote) << " " << static_cast<long>(a.lote) << "\n";
    }
    for (const auto& [nome, valor] : c.parametros) {
      s << "parametro " << c.login << " " << PARAMETROS.at(nome) << " " << valor << "\n";
    }
    // A step for a login never declared gets a default model with balance 0 at its first use
    // below.
    modelos[c.login].saldo = c.saldo;
    s << "saldo " << c.login << " " << numero_texto(c.saldo) << "\n";
  }
  // Logins with a running cBot instance, kept in ascending order. Each one gets a timer line after
  // every clock move.
  std::set<std::int64_t> ligadas;
  // Per account, the broker's name now for a symbol the script calls by its first name.
  std::map<std::int64_t, std::map<std::string, std::string>> nomes;
  // A level of 0 means none and is written as "-".
  auto nivel = [](double v) { return v == 0 ? std::string("-") : numero_texto(v); };
  for (const auto& passo : r.passos) {
    const std::int64_t login = passo.conta;
    ContaModelo& m = modelos[login];
    const std::string& v = passo.verbo;
    // Skips steps marked "so ea"; steps marked "so cbot" and unmarked steps play.
    if (passo.texto("so", "cbot") != "cbot") continue;
    auto saldo = [&] {
      s << "saldo " << login << " " << numero_texto(arredondar(m.saldo, 2)) << "\n";
    };
    auto nome = [&](const std::string& ativo) {
      auto it = nomes[login].find(ativo);
      return it == nomes[login].end() ? ativo : it->second;
    };
    auto fechar = [&](PosicaoModelo& p, const Fechamento& f) {
      // The opening charges are shared by the closed fraction of the initial volume. For example,
      // a commission of -3 on 0.03 closed by 0.01 reports -1 plus the closing commission.
      double parte = f.volume / p.volume_inicial;
      double comissoes =
          p.comissao_abertura * parte + p.taxa_abertura * parte + f.comissao + f.taxa;
      // The opening charges already entered the balance at abre, so only the closing amounts are
      // added here.
      m.saldo += f.lucro + f.comissao + f.taxa + f.swap;
      saldo();
      s << "fecha " << login << " " << p.id << " " << numero_texto(f.volume) << " "
        << numero_texto(f.preco) << " " << numero_texto(f.lucro) << " " << numero_texto(comissoes)
        << " " << numero_texto(f.swap) << "\n";
      p.volume -= f.volume;
      if (f.total) std::erase_if(m.posicoes, [&](const PosicaoModelo& x) { return x.id == p.id; });
    };
    if (v == "liga") {
      s << "inicia " << login << "\n";
      ligadas.insert(login);
    } else if (v == "desliga") {
      s << "para " << login << "\n";
      ligadas.erase(login);
    } else if (v == "religa" || v == "reinicia") {
      s << "para " << login << "\ninicia " << login << "\n";
    } else if (v == "troca") {
      // A cBot instance runs on one account: another account means another instance.
      std::int64_t nova = static_cast<std::int64_t>(para_numero(passo.palavras[0]));
      // The login here is the account before the switch. Only a running instance is moved to the
      // new account.
      if (ligadas.erase(login)) {
        s << "para " << login << "\ninicia " << nova << "\n";
        ligadas.insert(nova);
      }
    } else if (v == "abre") {
      PosicaoModelo p;
      p.id = static_cast<std::int64_t>(para_numero(passo.palavras[0]));
      p.ativo = passo.palavras[1];
      p.compra = passo.palavras[2] == "compra";
      // volume_inicial stays fixed for sharing the opening charges over partial closes.
      p.volume_inicial = p.volume = para_numero(passo.palavras[3]);
      p.preco = para_numero(passo.palavras[4]);
      p.sl = passo.numero("sl");
      p.tp = passo.numero("tp");
      p.robo = passo.texto("robo");
      p.comentario = passo.texto("comentario");
      p.canal = passo.texto("canal", "Manual");
      p.comissao_abertura = passo.numero("comissao");
      p.taxa_abertura = passo.numero("taxa");
      // The opening commission and fee are added to the balance as written, at once.
      m.saldo += p.comissao_abertura + p.taxa_abertura;
      m.posicoes.push_back(p);
      saldo();
      s << "abre " << login << " " << p.id << " " << nome(p.ativo) << " "
        << (p.compra ? "buy" : "sell") << " " << numero_texto(p.volume) << " "
        << numero_texto(p.preco) << " " << nivel(p.sl) << " " << nivel(p.tp) << " " << aspas(p.robo)
        << " " << aspas(p.comentario) << " " << aspas(p.canal) << "\n";
    } else if (v == "stop" || v == "alvo") {
      PosicaoModelo* p = m.posicao(static_cast<std::int64_t>(para_numero(passo.palavras[0])));
      (v == "stop" ? p->sl : p->tp) = para_numero(passo.palavras[1]);
      s << "modifica " << login << " " << p->id << " " << nivel(p->sl) << " " << nivel(p->tp)
        << "\n";
    } else if (v == "fecha") {
      PosicaoModelo* p = m.posicao(static_cast<std::int64_t>(para_numero(passo.palavras[0])));
      fechar(*p, fechamento_de(r.conta(login), *p, passo, p->volume));
    } else if (v == "fecha_por") {
      // Both positions close with the same options, each defaulting to its own remaining volume.
      for (int i = 0; i < 2; ++i) {
        PosicaoModelo* p = m.posicao(static_cast<std::int64_t>(para_numero(passo.palavras[i])));
        fechar(*p, fechamento_de(r.conta(login), *p, passo, p->volume));
      }
    } else if (v == "deposito") {
      m.saldo += para_numero(passo.palavras[0]);
      saldo();
    } else if (v == "passa") {
      // As for the Expert Advisor: with "timer S" the clocks move S seconds between ticks.
      const auto total = static_cast<std::int64_t>(para_numero(passo.palavras[0]));
      const auto intervalo = static_cast<std::int64_t>(passo.numero("timer", 0));
      // The clock moves in chunks of the timer, and the last chunk is shorter. For example, passa
      // 150 timer 60 gives 60, 60 and 30, each with a hora line and timers. Without a timer there
      // is one chunk, and passa 0 still writes one hora, then the zero chunk stops the loop.
      for (std::int64_t feito = 0; feito < total || (total == 0 && feito == 0);) {
        std::int64_t agora_passa = intervalo > 0 ? std::min(intervalo, total - feito) : total;
        agora += agora_passa;
        feito += agora_passa;
        s << "hora " << iso(agora) << "\n";
        for (auto l : ligadas) s << "timer " << l << "\n";
        if (agora_passa == 0) break;
      }
    } else if (v == "falha" || v == "conserta") {
      const std::string& o = passo.palavras[0];
      int vezes = static_cast<int>(passo.numero("vezes", 1));
      if (o == "historico" && v == "falha")
        s << "falha_historico " << login << " " << vezes << "\n";
      if (o == "grafico" && v == "falha") s << "falha_grafico " << login << " " << vezes << "\n";
      if (o == "gravacao" || v == "conserta") {
        // A folder under the temporary file's name makes every write of that file fail.
        std::string arquivo = v == "falha" ? passo.palavras[1] : o;
        s << (v == "falha" ? "bloqueia " : "libera ") << pasta_da_conta_ctrader(r.conta(login))
          << "/" << arquivo << ".tmp\n";
      }
    } else if (v == "estraga") {
      s << "anexa " << pasta_da_conta_ctrader(r.conta(login)) << "/" << passo.palavras[0] << " "
        << aspas(passo.palavras[1]) << "\n";
    } else if (v == "queda") {
      // A script with queda cannot be turned into a cTrader timeline.
      throw std::runtime_error("queda só em contas só de MetaTrader");
    } else if (v == "verifica") {
      s << "verifica " << passo.palavras[0] << "\n";
    } else if (v == "ajusta_relogio") {
      s << "desvio " << passo.palavras[0] << "\n";
    } else if (v == "entrega_desordenada") {
      s << "desordena " << login << " " << (passo.palavras[0] == "sim" ? 1 : 0) << "\n";
    } else if (v == "renomeia") {
      // The command names the symbol by its current broker name. So renomeia A B followed by
      // renomeia A C writes "renomeia login B C".
      s << "renomeia " << login << " " << nome(passo.palavras[0]) << " " << passo.palavras[1]
        << "\n";
      nomes[login][passo.palavras[0]] = passo.palavras[1];
    } else if (v == "retira") {
      s << "retira " << login << " " << nome(passo.palavras[0]) << "\n";
    } else if (v == "muda_cultura") {
      s << "cultura " << passo.palavras[0] << "\n";
    } else if (v == "coleta_de_lixo") {
      s << "coleta " << passo.palavras[0] << "\n";
    } else if (v == "muda_fuso" && passo.tem("local")) {
      // Its server's clock is UTC: only the computer's zone changes for it.
      s << "zona " << zona_do_computador(static_cast<std::int64_t>(passo.numero("local"))) << "\n";
    } else if (v == "inverte" || v == "aumenta") {
      throw std::runtime_error("inversão e aumento só existem em contas netting do MetaTrader");
    }
    // mercado, relogio_lento, atraso_cotacao: the cBot reads neither the last quote's time nor
    // three clocks. renumera: a cTrader position has one number. falha abertura: the stand-in
    // refuses no read.
  }
  // The stand-in plays this last, once it played every step before: its mark of a whole run.
  std::string linhas = s.str();
  // Counts every line written so far, prelude included.
  s << "fim " << std::count(linhas.begin(), linhas.end(), '\n') << "\n";
  return s.str();
}

}  // namespace vuro::agentes
