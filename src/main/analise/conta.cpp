#include "main/analise/conta.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <system_error>

#include "decodificacao.hpp"
#include "main/analise/leitura_paralela.hpp"
#include "main/paralelo.hpp"
#include "mt5/leitura_terminal.hpp"
#include "mt5/pasta_app.hpp"
#include "numeros.hpp"
#include "painel/dia_civil.hpp"
#include "plataforma/arquivo_grande.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/erros_do_sistema.hpp"
#include "plataforma/relogio.hpp"
#include "relatorio/relatorio.hpp"
#include "texto.hpp"

namespace vuro {

namespace fs = std::filesystem;

namespace {

// Text after the last '.' of the file name, lower-cased; ".csv" alone has none.
std::string extensao(std::string_view caminho) {
  std::string nome = texto_do_caminho(caminho_de_texto(caminho).filename());
  auto ponto = nome.rfind('.');
  if (ponto == std::string::npos || ponto == 0) return {};
  std::string_view ext = std::string_view(nome).substr(ponto + 1);
  if (utf8_substituindo(ext) != ext) return {};
  return minusculas(ext);
}

Operacao alargar(const PosicaoRelatorio& p) {
  Operacao op;
  op.sl_inicial = p.sl_inicial;
  op.tp = p.tp;
  op.abertura = p.abertura;
  op.symbol = p.symbol;
  op.type = p.type;
  op.fechamento = p.fechamento;
  op.position_id = p.position_id;
  op.volume = p.volume;
  op.preco_ent = p.preco_ent;
  op.preco_sai = p.preco_sai;
  op.commission = p.commission;
  op.swap = p.swap;
  op.profit = p.profit;
  // A report shows only the last stop and nothing of its history.
  op.sl_ultimo = p.sl_inicial;
  op.tem_dados_stop = true;
  op.status_stop = StatusStop::Desconhecido;
  return op;
}

// A positions file or a report that gave no operation and holds a NUL (in its text, for one
// with a mark).
bool sem_operacoes_por_dano(std::string_view bytes, const std::vector<Operacao>& operacoes) {
  if (!operacoes.empty()) return false;
  return forma_do_texto(bytes) == FormaDoTexto::com_marca ? tem_nul(decodificar_texto(bytes))
                                                          : tem_nul(bytes);
}

}  // namespace

ContaOuErro conta_do_texto(std::string_view caminho, std::string_view bytes) {
  ContaCarregada conta;
  conta.arquivo = texto_do_caminho(caminho_de_texto(caminho).filename());
  if (extensao(caminho) == "csv") {
    auto operacoes = ler_posicoes_do_arquivo(bytes);
    if (!operacoes) return std::string(ARQUIVO_SEM_TEXTO);
    conta.operacoes = std::move(*operacoes);
    conta.do_monitor = true;
    conta.posicoes_danificadas = sem_operacoes_por_dano(bytes, conta.operacoes);
    return conta;
  }
  if (forma_do_texto(bytes) == FormaDoTexto::nao_e_texto) return std::string(RELATORIO_SEM_TEXTO);
  RelatorioTerminal rel = ler_relatorio_html(decodificar_texto(bytes));
  conta.campos["conta"] = rel.conta;
  conta.campos["corretora"] = rel.empresa;
  conta.campos["moeda"] = rel.moeda.empty() ? std::string("US$") : rel.moeda;
  if (rel.saldo) conta.campos["saldo"] = curto(*rel.saldo);
  conta.operacoes.reserve(rel.posicoes.size());
  for (const auto& p : rel.posicoes) conta.operacoes.push_back(alargar(p));
  conta.do_monitor = false;
  conta.posicoes_danificadas = sem_operacoes_por_dano(bytes, conta.operacoes);
  return conta;
}

namespace {

// A cTrader account's times are UTC whatever the computer's clock.
bool escreve_em_utc(const CamposConta& campos) {
  const auto it = campos.find("plataforma");
  return it != campos.end() && it->second == "ctrader";
}

// The moment the account file was written, on the server's clock: its `atualizado`, or now as
// that clock reads it (as far ahead of UTC as any clock can be, when its offset is not known).
DataHora momento_do_arquivo(const CamposConta& campos, const FusoConta& fuso) {
  if (const auto it = campos.find("atualizado"); it != campos.end())
    if (const std::optional<DataHora> d = ler_data_hora(it->second)) return *d;
  const std::int64_t adiante_min = fuso.tem_fuso_servidor ? fuso.fuso_servidor_min : 14 * 60;
  const std::int64_t segundos = segundos_utc_agora() + adiante_min * 60;
  const std::int64_t dia = segundos / 86'400;
  DataHora d = dia_para_data(dia);
  const std::int64_t no_dia = segundos - dia * 86'400;
  d.hora = static_cast<std::uint32_t>(no_dia / 3600);
  d.minuto = static_cast<std::uint32_t>(no_dia / 60 % 60);
  d.segundo = static_cast<std::uint32_t>(no_dia % 60);
  return d;
}

// The monitor's list of distances as the moments may move by it: none when it does not end on
// today's distance, which the monitor that wrote both would have noted (damage, then: every
// moment moves by today's, as without a list).
std::vector<DistanciaDesde> historico_da_conta(const CamposConta& campos, const FusoConta& fuso) {
  const auto it = campos.find(std::string(CHAVE_HISTORICO_DISTANCIAS));
  if (it == campos.end()) return {};
  std::vector<DistanciaDesde> historico =
      ler_historico_de_distancias(it->second, momento_do_arquivo(campos, fuso));
  if (!termina_na_distancia_de_hoje(historico, fuso.servidor_menos_local_min)) historico.clear();
  return historico;
}

// Whether the computer's zone is the one the account file notes: at the file's time, moved to
// the computer's clock, the zone stands from UTC as the file says that clock did (its
// `fuso_local_min`, else the server's offset less its distance). A file without its time says
// nothing against it.
bool zona_do_arquivo(const FusoDoComputador& zona, const CamposConta& campos,
                     const FusoConta& fuso) {
  const auto atualizado = campos.find("atualizado");
  const std::optional<DataHora> escrito =
      atualizado == campos.end() ? std::nullopt : ler_data_hora(atualizado->second);
  const std::optional<DataHora> local =
      escrito ? somar_minutos(*escrito, -std::int64_t{fuso.servidor_menos_local_min})
              : std::nullopt;
  if (!local) return true;
  std::optional<std::int32_t> local_menos_utc = inteiro_do_campo(campos, "fuso_local_min");
  if (!local_menos_utc || *local_menos_utc < -DISTANCIA_MAXIMA_MIN ||
      *local_menos_utc > DISTANCIA_MAXIMA_MIN)
    local_menos_utc = fuso.fuso_servidor_min - fuso.servidor_menos_local_min;
  return zona.admite(chave_do_momento(*local), *local_menos_utc);
}

ContaOuErro ler_conta(std::string_view tipo, std::string_view valor) {
  // A text with a NUL would be read only up to it, naming another file or folder.
  const bool com_nul = tem_nul(valor);
  if (tipo == "arquivo") {
    if (com_nul) {
      return "não consegui abrir o arquivo: " +
             motivo_do_erro(std::make_error_code(std::errc::no_such_file_or_directory),
                            AlvoDoErro::arquivo);
    }
    std::string erro;
    auto bytes = ler_arquivo_inteiro(caminho_de_texto(valor), &erro);
    if (!bytes) return std::string("não consegui abrir o arquivo: ") + erro;
    return conta_do_texto(valor, *bytes);
  }
  const fs::path pasta = caminho_de_texto(valor);
  auto posicoes = com_nul ? std::nullopt : arquivo_do_monitor(pasta, "posicoes.csv");
  if (!posicoes) return std::string("ainda não recebi dados desta conta");
  ContaCarregada conta;
  if (auto arquivo_conta = arquivo_do_monitor(pasta, "conta.csv")) {
    if (auto bytes = ler_arquivo_inteiro(*arquivo_conta)) {
      conta.conta_sem_texto = forma_do_texto(*bytes) == FormaDoTexto::nao_e_texto;
      if (!conta.conta_sem_texto) {
        const std::string texto = decodificar_texto(*bytes);
        conta.campos = ler_campos_conta(texto);
        CamposConta antes = ler_campos_conta_como_antes(texto);
        if (antes != conta.campos) conta.campos_de_antes = std::move(antes);
        conta.versao_danificada = versao_danificada(
            texto, ler_versao_do_monitor(texto_do_campo(conta.campos, "ea_versao")));
      }
    }
  }
  conta.pasta_do_monitor = true;
  // With the two clocks' distance known, a trader's day is the computer's day: the times move
  // once here, and every day, week, hour and cut made of them agrees with the times shown.
  const FusoConta fuso = fuso_da_conta(conta.campos);
  conta.horarios_no_relogio_local = fuso.tem_servidor_menos_local;
  const std::vector<DistanciaDesde> historico = conta.horarios_no_relogio_local
                                                    ? historico_da_conta(conta.campos, fuso)
                                                    : std::vector<DistanciaDesde>();
  MoverRelogio mover = !historico.empty() ? MoverRelogio(historico)
                       : conta.horarios_no_relogio_local
                           ? MoverRelogio(-std::int64_t{fuso.servidor_menos_local_min})
                           : MoverRelogio();
  // Where each moment stands in UTC. A cTrader writes UTC itself; a MetaTrader's server stands
  // from UTC by an offset known only today, but with the list each moment is on the computer's
  // clock, whose zone the system knows for every date: unless it does not tell it, or it is not
  // the zone of the computer the files came from. Then, as without the list, by today's offset.
  if (fuso.tem_fuso_servidor) {
    if (conta.horarios_no_relogio_local && !escreve_em_utc(conta.campos)) {
      conta.utc_dos_horarios = UtcDosHorarios::fuso_de_hoje;
      if (!historico.empty()) {
        FusoDoComputador zona = fuso_do_computador();
        conta.utc_dos_horarios = zona.vazio() ? UtcDosHorarios::zona_ilegivel
                                 : !zona_do_arquivo(zona, conta.campos, fuso)
                                     ? UtcDosHorarios::zona_contradiz
                                     : UtcDosHorarios::exato;
        if (conta.utc_dos_horarios == UtcDosHorarios::exato)
          mover.utc_pelo_fuso_do_computador(std::move(zona));
      }
    }
    if (!mover.sabe_utc()) mover.utc_pelo_relogio_escrito(fuso.fuso_servidor_min);
  }
  auto bytes = ler_arquivo_grande(*posicoes, &paralelo_do_programa());
  if (!bytes) return std::string("não consegui ler os dados");
  bool antes_do_historico = false;
  auto operacoes = ler_posicoes_do_arquivo(bytes->vista(), mover, &antes_do_historico);
  if (!operacoes) return std::string(DADOS_SEM_TEXTO);
  conta.operacoes = std::move(*operacoes);
  conta.do_monitor = true;
  conta.posicoes_danificadas = sem_operacoes_por_dano(bytes->vista(), conta.operacoes);
  conta.distancia_mudou = std::any_of(historico.begin(), historico.end(), [&](const auto& d) {
    return d.minutos != historico.front().minutos;
  });
  if (antes_do_historico) {
    // The first distance began at its own moment moved by itself.
    const DistanciaDesde& primeira = historico.front();
    const DataHora local =
        somar_minutos(primeira.desde, -primeira.minutos).value_or(primeira.desde);
    conta.dia_da_primeira_distancia = dias_desde_1970(local);
    conta.chave_da_primeira_distancia = chave_do_momento(local);
  }
  return conta;
}

}  // namespace

FusoConta fuso_da_conta(const ContaCarregada& conta) {
  FusoConta fuso = fuso_da_conta(conta.campos);
  fuso.registros_no_relogio_local = conta.horarios_no_relogio_local;
  fuso.pasta_do_monitor = conta.pasta_do_monitor;
  // Monitors from the version that writes the server's offset always write it; a file that says
  // it and cannot be read is damage too, and so is one whose version damage took (no old
  // monitor, whatever else it lacks).
  constexpr std::int32_t VERSAO_QUE_DIZ_O_FUSO = 4;
  fuso.fuso_servidor_danificado =
      conta.pasta_do_monitor && !fuso.tem_fuso_servidor &&
      (conta.conta_sem_texto || conta.campos.contains(std::string(CHAVE_FUSO_SERVIDOR)) ||
       inteiro_do_campo(conta.campos, "ea_versao").value_or(0) >= VERSAO_QUE_DIZ_O_FUSO ||
       conta.versao_danificada);
  fuso.distancia_mudou = conta.distancia_mudou;
  fuso.dia_da_primeira_distancia = conta.dia_da_primeira_distancia;
  fuso.utc_dos_horarios = conta.utc_dos_horarios;
  return fuso;
}

FusoConta fuso_da_conta(const ContaCarregada& conta, std::span<const Operacao* const> operacoes,
                        bool (*mostrada)(const Operacao&)) {
  FusoConta fuso = fuso_da_conta(conta);
  if (!fuso.dia_da_primeira_distancia) return fuso;
  const bool alguma_antes =
      std::any_of(operacoes.begin(), operacoes.end(), [&](const Operacao* op) {
        if (mostrada && !mostrada(*op)) return false;
        const std::optional<DataHora> d = op->abertura.lido();
        return d && chave_do_momento(*d) < conta.chave_da_primeira_distancia;
      });
  if (!alguma_antes) fuso.dia_da_primeira_distancia.reset();
  return fuso;
}

FusoDoComputador fuso_do_computador() {
  // The agents read twenty years back at most; a few years more cover any moment moved by the
  // first distance they saw.
  constexpr std::int64_t ANOS = 25;
  const std::int64_t agora = segundos_utc_agora();
  std::vector<FusoDesde> fusos;
  for (const FusoLocalDesde& f : fusos_locais(agora - ANOS * 31'556'952, agora + 2 * 86'400)) {
    const std::int64_t minuto =
        f.desde_utc_seg >= 0 ? f.desde_utc_seg / 60 : -((-f.desde_utc_seg + 59) / 60);
    fusos.push_back({minuto, f.local_menos_utc_min});
  }
  return FusoDoComputador(fusos);
}

ContaOuErro carregar_conta(std::string_view tipo, std::string_view valor) {
  try {
    return ler_conta(tipo, valor);
  } catch (const std::bad_alloc&) {
    // Records take memory in proportion to what the files hold; a file larger than the
    // computer's memory gets a sentence, never the exception's name.
    return std::string(SEM_MEMORIA_PARA_LER);
  }
}

void identificar_conta(ContextoPainel& contexto, const ContaCarregada& conta) {
  contexto.conta = texto_do_campo(conta.campos, "conta", "");
  contexto.arquivo = conta.arquivo;
  contexto.corretora = texto_do_campo(conta.campos, "corretora", "MetaTrader 5");
}

std::optional<std::int32_t> inteiro_do_campo(const CamposConta& campos, std::string_view chave) {
  auto it = campos.find(std::string(chave));
  if (it == campos.end()) return std::nullopt;
  auto v = ler_com_sinal(it->second, INT32_MIN, INT32_MAX);
  if (!v) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

double saldo_da_conta(const CamposConta& campos) {
  auto it = campos.find("saldo");
  if (it == campos.end()) return 0;
  auto v = ler_numero(it->second);
  return v && std::isfinite(*v) ? *v : 0;
}

std::string moeda_como_esta(const CamposConta& campos) {
  auto it = campos.find("moeda");
  return it == campos.end() ? std::string("US$") : it->second;
}

std::string conta_no_arquivo(std::string_view conta) {
  if (conta.empty()) return "conta";
  std::string nome(conta);
  for (char& c : nome) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  }
  // "." and ".." would name the folder itself or its parent.
  if (nome == "." || nome == "..") return std::string(nome.size(), '_');
  return nome;
}

DataHora dia_para_data(std::int64_t dia) {
  DiaCivil c = dia_civil(dia);
  DataHora r;
  // Years beyond the 32-bit range come only from damaged input: they saturate.
  r.ano = static_cast<std::int32_t>(std::clamp<std::int64_t>(c.ano, INT32_MIN, INT32_MAX));
  r.mes = c.mes;
  r.dia = c.dia;
  return r;
}

std::string texto_da_data(std::int64_t dia) {
  return texto_do_dia_civil(dia);
}

std::optional<std::int64_t> dia_da_data(std::string_view texto) {
  return dia_do_texto(texto);
}

std::string data_no_relogio(std::int64_t segundos_utc, std::int64_t vies_min) {
  if (segundos_utc < 0) segundos_utc = 0;
  std::int64_t local = segundos_utc - vies_min * 60;
  std::int64_t dia = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
  return texto_da_data(dia);
}

std::int64_t segundos_utc_agora() {
  std::uint64_t ft = agora_em_tempo_de_arquivo();
  // A clock before 1970 counts as 1970-01-01 00:00:00.
  if (ft < INICIO_DE_1970) return 0;
  return static_cast<std::int64_t>((ft - INICIO_DE_1970) / UNIDADES_POR_SEGUNDO);
}

std::string data_de_hoje() {
  return data_no_relogio(segundos_utc_agora(), vies_do_fuso_em_minutos());
}

}  // namespace vuro
