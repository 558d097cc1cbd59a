#include "mt5/status.hpp"

#include <algorithm>
#include <array>
#include <cerrno>

#include "decodificacao.hpp"
#include "mt5/agentes.hpp"
#include "mt5/leitura_terminal.hpp"
#include "mt5/listas.hpp"
#include "mt5/monitor.hpp"
#include "mt5/pasta_app.hpp"
#include "plataforma/ambiente.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/processo.hpp"
#include "plataforma/relogio.hpp"
#include "plataforma/terminais.hpp"
#include "plataforma/wine.hpp"
#include "texto.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t DIA = 864000000000ULL;
constexpr std::uint64_t LIMITE_RECEBENDO = 1210000000ULL;  // 121 seconds
constexpr std::uint64_t DIAS_DESCONHECIDOS = 9999;
constexpr std::array<const char*, 2> PASTAS_DO_MONITOR = {"CadrixMonitor", "CadrixVuro"};

bool eh_arquivo(const fs::path& p) {
  std::error_code erro;
  return fs::is_regular_file(p, erro);
}

bool pasta_com_algo(const fs::path& p) {
  std::error_code erro;
  if (!fs::is_directory(p, erro)) return false;
  fs::directory_iterator it(p, erro);
  return !erro && it != fs::directory_iterator();
}

// A positions file past its header line holds an operation; one too large to be a header alone
// is not read.
bool so_o_cabecalho(const fs::path& posicoes) {
  constexpr std::uintmax_t MAIOR_CABECALHO = 4096;
  std::error_code erro;
  const std::uintmax_t tamanho = fs::file_size(posicoes, erro);
  if (erro || tamanho > MAIOR_CABECALHO) return false;
  const std::optional<std::string> bytes = ler_arquivo_inteiro(posicoes);
  if (!bytes) return false;
  // Read as the analysis reads it, whatever encoding the platform wrote. A file with NULs is
  // what a crash left of one, not a monitor that has seen no operation.
  const std::string texto = decodificar_texto(*bytes);
  if (tem_nul(texto)) return false;
  const std::size_t fim = texto.find('\n');
  if (fim == std::string::npos) return true;
  return texto.find_first_not_of(" \t\r\n", fim) == std::string::npos;
}

// Written less than 121 seconds ago; a time in the future does not count.
bool escrito_ha_pouco(const fs::path& arquivo) {
  auto quando = escrita_em_tempo_de_arquivo(arquivo);
  if (!quando) return false;
  std::uint64_t agora = agora_em_tempo_de_arquivo();
  return agora >= *quando && agora - *quando < LIMITE_RECEBENDO;
}

// A monitor that cannot be looked for is not one deleted: one that sends or has written is taken
// as there.
bool monitor_presente(Presenca arquivo, bool recebendo, bool conectado) {
  return arquivo == Presenca::sim || (arquivo == Presenca::nao_sei && (recebendo || conectado));
}

bool igual_sem_caixa_ascii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto baixa = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return baixa(x) == baixa(y);
         });
}

// The account, server and company the terminal's journal names, from the newest of up to
// three log files that names any.
DadosDoDiario ler_diarios(const fs::path& pasta_dados) {
  std::vector<fs::path> logs;
  std::error_code erro;
  fs::directory_iterator it(pasta_dados / "logs", erro);
  for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
    if (it->path().extension() == ".log") logs.push_back(it->path());
  }
  std::sort(logs.begin(), logs.end());
  DadosDoDiario dados;
  for (std::size_t lidos = 0; lidos < 3 && lidos < logs.size(); ++lidos) {
    auto bytes = ler_arquivo_inteiro(logs[logs.size() - 1 - lidos]);
    if (!bytes) continue;
    ler_texto_do_diario(decodificar_texto(*bytes), dados);
    if (!dados.vazio()) break;
  }
  return dados;
}

std::uint64_t dias_desde(std::uint64_t quando) {
  std::uint64_t agora = agora_em_tempo_de_arquivo();
  if (agora < quando) return DIAS_DESCONHECIDOS;
  return (agora - quando) / DIA;
}

// The last component of a path text, empty when there is none ("x/" gives "x").
std::string ultimo_componente(const std::string& texto) {
  // origin.txt holds a Windows path here too, for a terminal in a Wine prefix.
  std::string_view caminho = texto;
  while (!caminho.empty() && (caminho.back() == '/' || caminho.back() == '\\')) {
    caminho.remove_suffix(1);
  }
  const std::size_t corte = caminho.find_last_of("/\\");
  std::string_view nome = corte == std::string_view::npos ? caminho : caminho.substr(corte + 1);
  if (nome == "." || nome == ".." || nome.ends_with(':')) return {};
  return std::string(nome);
}

StatusInstalacao montar_status_ctrader(const fs::path& pasta,
                                       const std::vector<JanelaTerminal>& janelas) {
  StatusInstalacao status;
  const std::string texto = texto_da_conta_csv(pasta);
  const CamposConta campos = ler_campos_conta(texto);
  auto campo = [&campos](const char* chave) { return texto_do_campo(campos, chave); };
  std::optional<std::uint64_t> segundos;
  if (auto quando = escrita_em_tempo_de_arquivo(pasta / "posicoes.csv")) {
    std::uint64_t agora = agora_em_tempo_de_arquivo();
    if (agora >= *quando) segundos = (agora - *quando) / UNIDADES_POR_SEGUNDO;
  }
  status.recebendo = status.aberto = monitor_recebendo(pasta);
  status.dias_sem_uso = segundos ? *segundos / 86400 : DIAS_DESCONHECIDOS;
  status.conta = campo("conta");
  status.servidor = campo("servidor");
  if (auto nome = nome_personalizado(texto_do_caminho(pasta))) {
    status.nome = *nome;
  } else if (std::string corretora = campo("corretora"); !corretora.empty()) {
    status.nome = corretora;
  } else {
    status.nome = "cTrader";
  }
  status.pasta_dados = status.origem = texto_do_caminho(pasta);
  status.conectado = eh_arquivo(pasta / "posicoes.csv");
  // Its package in any cTrader's folders, known there or not known anywhere.
  Presenca pacote = Presenca::nao;
  for (const fs::path& calgo : pastas_calgo()) {
    for (const fs::path& robots : {calgo / "Robots", calgo / "Sources" / "Robots"}) {
      const Presenca aqui = presenca_do_arquivo(robots, CBOT_ALGO).presenca;
      if (aqui == Presenca::sim || pacote == Presenca::nao) pacote = aqui;
    }
  }
  // The cBot runs inside cTrader: one that writes is installed there, wherever cTrader keeps
  // its package (never a monitor "deleted but still sending", which only a MetaTrader has).
  status.ea_instalado =
      monitor_presente(pacote, status.recebendo, status.conectado) || status.recebendo;
  status.sem_operacoes = status.conectado && so_o_cabecalho(pasta / "posicoes.csv");
  status.removido_antes = esta_em_removidos(status.pasta_dados);
  status.pode_abrir = !status.recebendo && achar_ctrader_exe().has_value();
  status.ea_versao = ler_versao_do_monitor(campo("ea_versao"));
  status.ea_versao_danificada = versao_danificada(texto, status.ea_versao);
  status.plataforma = "ctrader";
  return status;
}

}  // namespace

nlohmann::ordered_json status_em_json(const StatusInstalacao& s) {
  return nlohmann::ordered_json{
      {"pasta_dados", s.pasta_dados},
      {"nome", s.nome},
      {"conta", s.conta},
      {"servidor", s.servidor},
      {"origem", s.origem},
      {"aberto", s.aberto},
      {"ea_instalado", s.ea_instalado},
      {"conectado", s.conectado},
      {"recebendo", s.recebendo},
      {"removido_antes", s.removido_antes},
      {"dias_sem_uso", s.dias_sem_uso},
      {"pode_abrir", s.pode_abrir},
      {"ea_versao", s.ea_versao},
      {"ea_versao_app", s.ea_versao_app},
      {"plataforma", s.plataforma},
      {"valdor_instalada", s.valdor_instalada},
      {"sem_operacoes", s.sem_operacoes},
      {"conta_no_terminal", s.conta_no_terminal},
      {"valdor_na_versao", s.valdor_na_versao},
      {"ea_versao_danificada", s.ea_versao_danificada},
  };
}

nlohmann::ordered_json lista_em_json(const std::vector<StatusInstalacao>& lista) {
  auto json = nlohmann::ordered_json::array();
  for (const auto& status : lista) json.push_back(status_em_json(status));
  return json;
}

std::string serializar_status(const StatusInstalacao& status) {
  return status_em_json(status).dump(-1, ' ', false,
                                     nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<JanelaTerminal> listar_terminais_abertos() {
  std::vector<JanelaTerminal> terminais;
  for (const JanelaAberta& janela : listar_janelas_abertas()) {
    if (janela.titulo.empty() && !janela.do_processo) continue;
    std::string programa = texto_do_caminho(janela.programa.stem());
    if (!igual_sem_caixa_ascii(programa, "terminal64") &&
        !igual_sem_caixa_ascii(programa, "terminal")) {
      continue;
    }
    fs::path pasta = janela.programa.parent_path();
    if (pasta.empty()) continue;
    // The same terminal often has several windows one after another.
    if (!terminais.empty() && terminais.back().pasta == pasta) continue;
    JanelaTerminal terminal{pasta, {}, {}, {}, janela.do_processo};
    if (auto titulo = ler_titulo_terminal(utf8_substituindo(janela.titulo))) {
      terminal.conta = std::move(titulo->conta);
      terminal.servidor = std::move(titulo->servidor);
      terminal.ultima = std::move(titulo->ultima);
    }
    terminais.push_back(std::move(terminal));
  }
  return terminais;
}

std::string ler_origin_txt(const fs::path& pasta_dados) {
  auto bytes = ler_arquivo_inteiro(pasta_dados / "origin.txt");
  if (!bytes) return {};
  std::string origem(aparar(decodificar_texto(*bytes)));
  // Under Wine the terminal writes its Windows path: the installation is that path inside the
  // prefix that holds the data folder, by its real path (as running terminals are known).
  const fs::path caminho = caminho_de_origem(pasta_dados, origem);
  if (caminho == caminho_de_texto(origem)) return origem;
  std::error_code erro;
  const fs::path real = fs::weakly_canonical(caminho, erro);
  return texto_do_caminho(erro ? caminho : real);
}

bool eh_portatil(const fs::path& pasta_dados) {
  return eh_arquivo(pasta_dados / "terminal64.exe");
}

std::optional<fs::path> achar_terminal64(const fs::path& pasta_dados) {
  if (eh_portatil(pasta_dados)) return pasta_dados / "terminal64.exe";
  std::string origem = ler_origin_txt(pasta_dados);
  if (origem.empty()) return std::nullopt;
  // Already inside its Wine prefix.
  fs::path programa = caminho_de_texto(origem) / "terminal64.exe";
  if (eh_arquivo(programa)) return programa;
  return std::nullopt;
}

std::optional<fs::path> achar_ctrader_exe() {
  // The user's own local data first, then that of every Wine prefix.
  std::vector<fs::path> locais = pastas_nos_prefixos(Pasta::dados_locais);
  if (auto proprio = caminho_da_pasta(Pasta::dados_locais)) locais.insert(locais.begin(), *proprio);
  std::optional<fs::path> achado;
  std::optional<std::uint64_t> quando_achado;
  for (const fs::path& local : locais) {
    std::error_code erro;
    fs::directory_iterator it(local / "Spotware" / "cTrader", erro);
    for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
      fs::path programa = it->path() / "cTrader.exe";
      if (!eh_arquivo(programa)) continue;
      // An unreadable time is older than any; on equal times the later build wins.
      auto quando = escrita_em_tempo_de_arquivo(programa);
      if (!achado || quando >= quando_achado) {
        achado = programa;
        quando_achado = quando;
      }
    }
  }
  return achado;
}

PresencaDoArquivo presenca_do_arquivo(const fs::path& pasta, std::string_view nome) {
  const fs::path arquivo = pasta / caminho_de_texto(nome);
  std::error_code erro;
  const fs::file_status estado = fs::status(arquivo, erro);
  if (!erro) return {fs::is_regular_file(estado) ? Presenca::sim : Presenca::nao, {}};
  if (erro == std::errc::no_such_file_or_directory || erro == std::errc::not_a_directory) {
    return {Presenca::nao, {}};
  }
  // The file cannot be looked at: the folder's list of names may still tell.
  std::error_code ao_listar;
  fs::directory_iterator it(pasta, ao_listar);
  if (ao_listar) return {Presenca::nao_sei, erro};
  for (; it != fs::directory_iterator(); it.increment(ao_listar)) {
    if (ao_listar) return {Presenca::nao_sei, erro};
    if (it->path().filename() != arquivo.filename()) continue;
    // Its kind as the list gives it; one only a look inside could tell is taken as the file.
    std::error_code tipo;
    return {it->is_directory(tipo) && !tipo ? Presenca::nao : Presenca::sim, {}};
  }
  return {Presenca::nao, {}};
}

bool monitor_recebendo(const fs::path& pasta) {
  if (eh_conta_ctrader(pasta)) return escrito_ha_pouco(pasta / "posicoes.csv");
  const fs::path arquivos = pasta / "MQL5" / "Files";
  return std::any_of(PASTAS_DO_MONITOR.begin(), PASTAS_DO_MONITOR.end(), [&](const char* sub) {
    return escrito_ha_pouco(arquivos / sub / "posicoes.csv");
  });
}

StatusInstalacao montar_status(const fs::path& pasta, const std::vector<JanelaTerminal>& janelas) {
  if (eh_conta_ctrader(pasta)) return montar_status_ctrader(pasta, janelas);
  return montar_status_mt5(pasta, janelas);
}

StatusInstalacao montar_status_mt5(const fs::path& pasta_dados,
                                   const std::vector<JanelaTerminal>& janelas) {
  StatusInstalacao status;
  status.pasta_dados = texto_do_caminho(pasta_dados);

  std::optional<std::uint64_t> ultimo_uso;
  for (const char* sub : {"logs", "config", "bases"}) {
    auto quando = escrita_em_tempo_de_arquivo(pasta_dados / sub);
    if (quando && (!ultimo_uso || *quando > *ultimo_uso)) ultimo_uso = quando;
  }
  status.dias_sem_uso = dias_desde(ultimo_uso.value_or(INICIO_DE_1970));

  status.origem = ler_origin_txt(pasta_dados);
  const fs::path experts = pasta_dados / "MQL5" / "Experts";
  const fs::path arquivos = pasta_dados / "MQL5" / "Files";
  // The account the monitor last wrote, whose data the account's page shows. Only the first
  // readable file counts, even when it has no version line.
  CamposConta monitor;
  for (const char* sub : PASTAS_DO_MONITOR) {
    if (auto bytes = ler_arquivo_inteiro(arquivos / sub / "conta.csv")) {
      const std::string texto = decodificar_texto(*bytes);
      status.ea_versao = versao_no_texto(texto);
      status.ea_versao_danificada = versao_danificada(texto, status.ea_versao);
      monitor = ler_campos_conta(texto);
      break;
    }
  }
  // The account the terminal is on now: its window's, else its journal's.
  DadosDoDiario terminal;
  auto janela = std::find_if(janelas.begin(), janelas.end(), [&](const JanelaTerminal& j) {
    std::string pasta = texto_do_caminho(j.pasta);
    const std::string_view p = pasta;
    return mesmo_caminho(p, status.origem) || mesmo_caminho(p, status.pasta_dados);
  });
  status.aberto = janela != janelas.end();
  if (status.aberto && !janela->sem_titulo) {
    terminal = DadosDoDiario{janela->conta, janela->servidor, janela->ultima};
  } else {
    terminal = ler_diarios(pasta_dados);
  }
  std::string empresa;
  auto campo = [&monitor](const char* chave) { return texto_do_campo(monitor, chave); };
  if (std::string conta = campo("conta"); !conta.empty()) {
    // A row names the account whose data it opens; a terminal logged into another one since
    // says so apart, until the monitor writes for that one.
    const bool mesma = terminal.conta == conta;
    status.conta = std::move(conta);
    status.servidor = campo("servidor");
    empresa = campo("corretora");
    if (mesma) {
      if (status.servidor.empty()) status.servidor = std::move(terminal.servidor);
      if (empresa.empty()) empresa = std::move(terminal.empresa);
    } else {
      status.conta_no_terminal = std::move(terminal.conta);
    }
  } else {
    status.conta = std::move(terminal.conta);
    status.servidor = std::move(terminal.servidor);
    empresa = std::move(terminal.empresa);
  }

  if (auto nome = nome_personalizado(status.pasta_dados)) {
    status.nome = *nome;
  } else if (!empresa.empty()) {
    status.nome = empresa;
  } else if (!status.servidor.empty()) {
    status.nome = status.servidor;
  } else if (std::string ultimo = ultimo_componente(status.origem); !ultimo.empty()) {
    status.nome = ultimo;
  } else {
    status.nome = "MetaTrader 5";
  }

  status.conectado = std::any_of(PASTAS_DO_MONITOR.begin(), PASTAS_DO_MONITOR.end(),
                                 [&](const char* sub) { return pasta_com_algo(arquivos / sub); });
  status.recebendo = monitor_recebendo(pasta_dados);
  status.ea_instalado = monitor_presente(presenca_do_arquivo(experts, MONITOR_EX5).presenca,
                                         status.recebendo, status.conectado);
  status.removido_antes = esta_em_removidos(status.pasta_dados);
  status.pode_abrir = !status.aberto && achar_terminal64(pasta_dados).has_value();
  status.plataforma = "mt5";
  status.valdor_instalada = presenca_do_arquivo(experts, VALDOR_EX5).presenca == Presenca::sim;
  status.valdor_na_versao = arquivo_carregado(VALDOR_EX5).has_value();
  // The same file the analysis reads (the first folder that holds one).
  if (status.conectado) {
    if (auto posicoes = arquivo_do_monitor(pasta_dados, "posicoes.csv"))
      status.sem_operacoes = so_o_cabecalho(*posicoes);
  }
  return status;
}

std::string mensagem_falha_copia(const fs::path& experts, std::error_code erro,
                                 std::string_view arquivo, bool portatil,
                                 const std::optional<fs::path>& copia) {
  const std::string nome(arquivo);
  const std::string pasta = texto_do_caminho(experts);
  if (!permissao_recusada(erro)) {
    if (erro == std::errc::is_a_directory) {
      return "não consegui copiar o " + nome + " para " + pasta +
             ": já existe ali uma pasta com esse nome. Tire essa pasta de lá (ou mude o nome "
             "dela) e tente de novo.";
    }
    return "não consegui copiar o " + nome + " para " + pasta + ": " + motivo_do_erro(erro) + ".";
  }
  std::vector<std::string> caminhos;
  std::string texto =
      "o " + std::string(nome_do_sistema()) + " não deixou gravar em " + pasta + ".\n\n";
  if (portatil) {
    texto +=
        "Este MetaTrader é portátil: guarda os dados na própria pasta onde foi instalado, e o seu "
        "usuário não pode gravar nela.";
    caminhos.push_back(
        "use uma instalação normal do MetaTrader (a que guarda os dados na sua pasta de usuário) "
        "— ela aparece na lista sem aviso");
  } else {
    texto += "O seu usuário não tem permissão para gravar nessa pasta do MetaTrader.";
    caminhos.push_back("dê ao seu usuário permissão para gravar nela e tente de novo");
  }
  if (copia) {
    std::string a_mao = "ou copie à mão o arquivo " + texto_do_caminho(*copia) +
                        " para essa pasta, com um usuário que possa gravar nela";
    // The source still has to be compiled there.
    if (nome.ends_with(".mq5")) {
      a_mao += "; depois, no MetaEditor (tecla F4 no MetaTrader), abra o " + nome +
               " da pasta Experts e aperte F7 para compilar";
    }
    caminhos.push_back(std::move(a_mao));
  }
  if (caminhos.size() == 1) {
    return texto + " " + maiuscula_inicial(caminhos[0]) + ".";
  }
  texto += portatil ? " Dois caminhos, nesta ordem:" : " Dois caminhos:";
  for (std::size_t i = 0; i < caminhos.size(); ++i) {
    texto +=
        "\n" + std::to_string(i + 1) + ". " + caminhos[i] + (i + 1 < caminhos.size() ? ";" : ".");
  }
  return texto;
}

}  // namespace vuro
