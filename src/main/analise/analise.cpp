#include "main/analise/analise.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "datas.hpp"
#include "dicas/dica.hpp"
#include "formatacao.hpp"
#include "indice_dias.hpp"
#include "main/analise/corte.hpp"
#include "main/analise/memoria.hpp"
#include "main/analise/visoes.hpp"
#include "main/paralelo.hpp"
#include "metricas/metricas.hpp"
#include "modelo.hpp"
#include "mt5/agentes.hpp"
#include "mt5/status.hpp"
#include "numeros.hpp"
#include "painel/contexto.hpp"
#include "painel/observacoes.hpp"
#include "painel/operacoes.hpp"
#include "painel/periodo.hpp"
#include "periodos.hpp"
#include "plataforma/caminho.hpp"
#include "plataforma/memoria.hpp"
#include "sessoes.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

constexpr std::string_view NOTA_SO_MANUAIS =
    "As observações abaixo olham apenas {0|a <b>sua 1 operação manual</b>|as <b>suas {0:n} "
    "operações "
    "manuais</b>}.                   {1|A 1 de robô é avaliada separadamente|As {1:n} de robô são "
    "avaliadas separadamente, uma a uma}, no <b>modo robô</b>.";
constexpr std::string_view NOTA_SO_ROBOS =
    "Todas as operações desta conta vieram de robô. As observações sobre cada um estão no        "
    "   <b>modo robô</b> — o botão ao lado do título.";
// The same two in a report document, which has no button and counts every operation in its
// figures.
constexpr std::string_view NOTA_SO_MANUAIS_DOCUMENTO =
    "As observações abaixo olham apenas {0|a <b>sua 1 operação manual</b>|as <b>suas {0:n} "
    "operações manuais</b>}; os números acima contam também {1|a 1 de robô|as {1:n} de robô}, que "
    "o modo robô do CADRIX Vuro avalia à parte.";
constexpr std::string_view NOTA_SO_ROBOS_DOCUMENTO =
    "Todas as operações deste período vieram de robô. As observações sobre cada um estão no modo "
    "robô do CADRIX Vuro.";
constexpr std::string_view AVISO_RECORTE_CURTO =
    "⚠ Este recorte tem {0}. Abaixo de um mês, trate o que está abaixo como <b>suposição</b>, "
    "não como diagnóstico: tão importante quanto o número de operações é o <b>tempo</b> que elas "
    "cobrem. Hábito aparece atravessando semanas — a semana que deu certo, a que não deu, o dia "
    "seguinte ao prejuízo grande. Num recorte curto, o que se vê costuma ser o humor do período.";
constexpr std::string_view AVISO_ROBO_PAROU =
    "<b>O monitor parou de enviar dados há {0}</b> (último registro: {1}). O que você está vendo "
    "pode estar incompleto — principalmente o dia de hoje. Confira se o MetaTrader desta conta "
    "está aberto e com o CadrixMonitor num gráfico que recebe preço.";
constexpr std::string_view AVISO_SEM_OPERAR =
    "<b>Você não operou nesta janela.</b> A última operação foi em {0}. "
    "<button type=\"button\" class=\"bt bt-ate-ultima\" data-de=\"{1}\" data-ate=\"{2}\">"
    "Ver o mesmo período desde a última operação</button>";
constexpr std::string_view AVISO_DEPOIS_DE_HOJE =
    "<b>{0|1 operação tem|{0:n} operações têm} data depois de hoje</b> ({0|em|a mais distante,} "
    "{1}) e {0|conta|contam} só no histórico inteiro: um relógio ou o arquivo de operações está "
    "errado.";
constexpr std::string_view MONITOR_SEM_OPERACAO =
    "O monitor desta conta está funcionando. A página da conta se preenche quando a primeira "
    "operação for fechada.";
constexpr std::string_view MONITOR_PARADO_SEM_OPERACAO =
    "O monitor desta conta está parado e ainda não registrou nenhuma operação fechada. Confira se "
    "a plataforma desta conta está aberta e com o CadrixMonitor num gráfico que recebe preço; a "
    "página da conta se preenche quando a primeira operação for fechada.";
constexpr std::string_view MONITOR_COM_ARQUIVO_DANIFICADO =
    "O arquivo de operações do monitor desta conta está danificado: ele tem bytes nulos, como os "
    "que uma queda de energia deixa, e nenhuma operação dele pôde ser lida. O CadrixMonitor grava "
    "esse arquivo de novo, inteiro, enquanto estiver num gráfico: confira se a plataforma desta "
    "conta está aberta e com o CadrixMonitor num gráfico que recebe preço.";
constexpr std::string_view ARQUIVO_DANIFICADO =
    "não encontrei operações neste arquivo: ele está danificado (tem bytes nulos, como os que uma "
    "queda de energia deixa) e nenhuma linha dele pôde ser lida";
// After the time when it could not be moved to the computer's clock: in the period line, inside
// the notice's parentheses.
constexpr std::string_view HORA_DO_SERVIDOR = " (hora do servidor da corretora)";
constexpr std::string_view HORA_DO_SERVIDOR_NO_AVISO = ", hora do servidor da corretora";
constexpr std::string_view AVISO_MONITOR_APAGADO =
    "<b>O monitor desta conta foi apagado da pasta do MetaTrader.</b> Ele continua enviando "
    "enquanto estiver no gráfico, e para de vez quando o MetaTrader for reiniciado — a partir "
    "daí esta conta não é mais monitorada.";

std::int64_t somar_saturado(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// Halves away from zero, as the period labels want.
std::int64_t arredondar(double x) {
  return saturar_i64(std::round(x));
}

std::string rotulo_da_janela(bool escolhido, std::int64_t dias) {
  if (escolhido) return "período escolhido";
  if (dias <= 0) return "histórico inteiro";
  if (dias == 1) return "hoje";
  if (dias == 7) return "última semana";
  if (dias == 14) return "últimas 2 semanas";
  if (dias % 365 == 0) return preencher("{0|último ano|últimos {0} anos}", {dias / 365});
  // Below half a month the month count would read 0.
  if (dias < 15) return preencher("{0|último dia|últimos {0} dias}", {dias});
  return preencher("{0|último mês|últimos {0} meses}",
                   {arredondar(static_cast<double>(dias) / 30.0)});
}

// The monitor's last write as the trader reads it: on the computer's clock when the server's
// offset is known, moved as the operations' times are; else said to be the server's time.
std::string momento_do_registro(std::string_view atualizado, const FusoConta& fuso,
                                std::string_view do_servidor) {
  const std::optional<DataHora> d = ler_data_hora(atualizado);
  if (!d) return data_hora_br(atualizado);
  if (!fuso.tem_servidor_menos_local) return data_hora_br(atualizado) + std::string(do_servidor);
  const HoraLocal hora = hora_local(preencher("{0:02}:{1:02}", {d->hora, d->minuto}),
                                    fuso.servidor_menos_local_min, true);
  return data_br(deslocar_dia(texto_do_dia(*d), hora.dias)) + " " + hora.texto;
}

// The window as the period box and the calendar show it: a chosen range, the days a length
// reaches back from today, or the first and last days of the history. One day is said once.
std::string texto_do_periodo(std::string_view primeiro, std::string_view ultimo,
                             std::string_view rotulo, std::string_view atualizado,
                             const FusoConta& fuso) {
  // Plain text: the page makers escape it where it enters HTML.
  std::string texto =
      primeiro.empty() ? preencher("sem operações · {0}", {rotulo})
      : primeiro == ultimo
          ? preencher("{0} · {1}", {data_br(primeiro), rotulo})
          : preencher("{0} a {1} · {2}", {data_br(primeiro), data_br(ultimo), rotulo});
  if (!atualizado.empty())
    texto += " · dados até " + momento_do_registro(atualizado, fuso, HORA_DO_SERVIDOR);
  return texto;
}

std::string aviso_robo_parou(std::string_view atualizado, const FusoConta& fuso,
                             std::int64_t agora_utc_seg) {
  if (!fuso.tem_fuso_servidor) return {};
  auto d = ler_data_hora(atualizado);
  if (!d) return {};
  std::int64_t agora_min =
      (agora_utc_seg >= 0 ? agora_utc_seg / 60 : -((-agora_utc_seg + 59) / 60));
  agora_min += fuso.fuso_servidor_min;
  std::int64_t registro = dias_desde_1970(*d) * 1440 + std::int64_t{d->hora} * 60 + d->minuto;
  std::int64_t sem_dados = agora_min - registro;
  if (sem_dados < 120) return {};
  std::string tempo = sem_dados < 2880 ? preencher("{0} horas", {sem_dados / 60})
                                       : preencher("{0:n} dias", {sem_dados / 1440});
  return preencher(
      AVISO_ROBO_PAROU,
      {tempo, escapar_html(momento_do_registro(atualizado, fuso, HORA_DO_SERVIDOR_NO_AVISO))});
}

// Place of the last day of the calendar among the index's places [de, ate), or `ate`: days off
// the calendar (an unreadable date's 0000-00-00, a year of five digits) are never a period's end.
std::size_t ultimo_dia_do_calendario(const IndiceDeDias& indice, std::size_t de, std::size_t ate) {
  for (std::size_t d = ate; d > de; --d)
    if (dia_da_data(indice.dias[d - 1])) return d - 1;
  return ate;
}

// Places of the index's days up to the last day of today (`ultimo_dia_de_hoje`): the later ones
// hold operations a wrong clock or file dated after today. Every place without today's date.
std::size_t fim_de_hoje(const IndiceDeDias& indice, std::string_view hoje) {
  const std::string ultimo = ultimo_dia_de_hoje(hoje);
  return ultimo.empty() ? indice.dias.size() : primeiro_dia_apos(indice, ultimo);
}

// The operations of the days from `ate_hoje` on: how many, and the farthest day.
std::string aviso_depois_de_hoje(const IndiceDeDias& indice, std::size_t ate_hoje) {
  if (ate_hoje >= indice.dias.size()) return {};
  const std::uint64_t n = indice.inicio.back() - indice.inicio[ate_hoje];
  return preencher(AVISO_DEPOIS_DE_HOJE, {n, escapar_html(data_br(indice.dias.back()))});
}

// Offers the window's length up to the last day with operations, not after today; nothing when
// there is none.
std::string aviso_sem_operar(const IndiceDeDias& indice, std::int64_t dias, std::size_t ate_hoje) {
  const std::size_t lugar = ultimo_dia_do_calendario(indice, 0, ate_hoje);
  if (lugar == ate_hoje) return {};
  const std::string& ultimo = indice.dias[lugar];
  std::int64_t n_ultimo = dia_da_data(ultimo).value_or(0);
  std::string antes = texto_da_data(dentro_do_calendario(somar_saturado(n_ultimo, -(dias - 1))));
  return preencher(AVISO_SEM_OPERAR, {data_br(ultimo), antes, ultimo});
}

std::string juntar_notas(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "<br>" + b;
}

void suavizar(std::vector<Dica>& dicas) {
  for (Dica& d : dicas) {
    if (d.severidade == Severidade::Prioridade) {
      d.severidade = Severidade::Atrapalha;
    } else if (d.severidade == Severidade::Atrapalha) {
      d.severidade = Severidade::DeOlho;
    }
    d.cor = static_cast<std::uint8_t>(d.severidade) >= 2 ? CorDica::Alerta : CorDica::Positiva;
  }
}

std::string aviso_recorte_curto(std::int64_t dias) {
  std::string tempo =
      dias < 11 ? preencher("{0} {0|dia|dias}", {dias})
                : preencher("cerca de {0} semanas", {arredondar(static_cast<double>(dias) / 7.0)});
  return preencher(AVISO_RECORTE_CURTO, {tempo});
}

}  // namespace

std::string_view rotulo_de_origem(std::uint64_t n_manual, std::uint64_t n_robo) {
  if (n_robo == 0) return "operações suas";
  if (n_manual == 0) return "operações de robô";
  return "todas as operações";
}

ResultadoAnalise falha_de_analise(std::string erro) {
  ResultadoAnalise r;
  r.erro = std::move(erro);
  return r;
}

Relogio relogio_do_sistema() {
  return {segundos_utc_agora(), data_de_hoje()};
}

ResultadoAnalise montar_analise(const ContaCarregada& conta, std::string_view filtro,
                                std::int64_t dias, std::string_view de, std::string_view ate,
                                bool com_relatorio) {
  return montar_analise(conta, filtro, dias, de, ate, com_relatorio, relogio_do_sistema());
}

ResultadoAnalise montar_analise(const ContaCarregada& conta, std::string_view filtro,
                                std::int64_t dias, std::string_view de, std::string_view ate,
                                bool com_relatorio, const Relogio& relogio) {
  const ContaPreparada preparada{ContaCarregada(conta)};
  return montar_analise(preparada, filtro, dias, de, ate,
                        OpcoesAnalise{com_relatorio, VisoesDosDias::na_pagina}, relogio);
}

namespace {

// The operations of the period, and its length as the labels and rules count it.
struct Recorte {
  bool escolhido = false;
  std::int64_t dias_efetivos = 0;
  std::size_t dia_de = 0;  // places of the cut's days in the account's index
  std::size_t dia_ate = 0;
  // The window's first and last days (YYYY-MM-DD) as the header shows them; empty when the
  // whole history has no readable day.
  std::string primeiro, ultimo;
  std::vector<const Operacao*> periodo;
};

// The first and last days of the calendar among the index's places [de, ate).
void dias_do_historico(const IndiceDeDias& indice, std::size_t de, std::size_t ate,
                       std::string& primeiro, std::string& ultimo) {
  const std::size_t fim = ultimo_dia_do_calendario(indice, de, ate);
  if (fim == ate) return;
  while (!dia_da_data(indice.dias[de])) ++de;
  primeiro = indice.dias[de];
  ultimo = indice.dias[fim];
}

Recorte cortar(const ContaPreparada& preparada, std::int64_t dias, std::string_view de,
               std::string_view ate, std::string_view hoje) {
  const IndiceDeDias& indice = preparada.indice();
  Recorte c;
  c.escolhido = !de.empty() && !ate.empty() && !dia_antes(ate, de);
  c.dias_efetivos = dias < 0 ? 0 : dias;  // a negative window is the whole history
  c.dia_ate = indice.dias.size();
  if (c.escolhido) {
    const std::string inicio = dia_com_hifens(de), fim = dia_com_hifens(ate);
    if (inicio.empty() || fim.empty() || dia_antes(fim, inicio)) {
      c.dia_ate = 0;
    } else {
      c.dia_de = primeiro_dia_desde(indice, inicio);
      // A chosen period ends today too, whatever its last day.
      c.dia_ate = std::min(primeiro_dia_apos(indice, fim), fim_de_hoje(indice, hoje));
    }
    auto d0 = dia_da_data(de), d1 = dia_da_data(ate);
    c.dias_efetivos = d0 && d1 ? somar_saturado(*d1 - *d0, 1) : 0;
    if (d0 && d1) {
      c.primeiro = texto_da_data(*d0);
      c.ultimo = texto_da_data(*d1);
    } else {
      dias_do_historico(indice, c.dia_de, c.dia_ate, c.primeiro, c.ultimo);
    }
  } else if (c.dias_efetivos > 0) {
    // Without today's date, the window ends on the latest day with operations.
    std::string referencia(hoje);
    if (hoje.size() < 10) {
      const std::size_t ultimo = ultimo_dia_do_calendario(indice, 0, indice.dias.size());
      referencia = ultimo < indice.dias.size() ? indice.dias[ultimo] : std::string();
    }
    const std::int64_t fim = dia_da_data(referencia).value_or(0);
    const std::string inicio = texto_da_data(
        dentro_do_calendario(somar_saturado(fim, -dias_antes_do_fim(c.dias_efetivos))));
    c.dia_de = primeiro_dia_desde(indice, inicio);
    // A window ends today: a day after it counts only in the whole history.
    c.dia_ate = fim_de_hoje(indice, referencia);
    c.primeiro = inicio;
    c.ultimo = texto_da_data(fim);
  } else {
    // The whole history counts the days after today, but its span is that of the real ones: the
    // later days have a sentence of their own.
    dias_do_historico(indice, c.dia_de, fim_de_hoje(indice, hoje), c.primeiro, c.ultimo);
    if (c.primeiro.empty()) dias_do_historico(indice, c.dia_de, c.dia_ate, c.primeiro, c.ultimo);
  }
  c.periodo = operacoes_dos_dias(preparada.conta().operacoes, indice, c.dia_de, c.dia_ate);
  return c;
}

// The balance right after the cut's last day, as the period comparison takes it for the same
// days: the account's, less what closed on the days after; 0 when not known.
double saldo_no_fim_do_recorte(const ContaPreparada& preparada, const Recorte& c, double saldo) {
  if (!(saldo > 0)) return 0;
  if (c.dia_ate == 0 || c.dia_ate >= preparada.indice().dias.size()) return saldo;
  return saldo - preparada.resultados_posteriores()[c.dia_ate - 1];
}

// The weekly notes compare whole calendar weeks, whatever the cut leaves of its first one: the
// base's operations of the days from that week's Monday to the cut's end (`ate`, not after
// today), the trader's own when the base is theirs, and that week, before which the weeks hold
// only the pieces of trades opened earlier. The list is empty when the base has those days
// already, or when the cut is long enough to compare windows of days instead (its first week,
// a piece, is then no row); the week is the earliest one for the whole history.
struct SemanasInteiras {
  std::vector<const Operacao*> base;
  std::int64_t primeira = std::numeric_limits<std::int64_t>::min();
};
SemanasInteiras semanas_inteiras(const ContaPreparada& preparada, const Recorte& c, std::size_t ate,
                                 bool so_manuais) {
  SemanasInteiras s;
  const std::optional<std::int64_t> dia = dia_da_data(c.primeiro);
  if (!dia || (!c.escolhido && c.dias_efetivos <= 0)) return s;
  s.primeira = semana_desde_1970(*dia);
  // Week 1 begins on Monday 1970-01-05, day 4.
  const std::int64_t segunda = s.primeira * 7 - 3;
  if (!notas_por_semana(c.dias_efetivos)) {
    if (*dia != segunda) ++s.primeira;
    return s;
  }
  const IndiceDeDias& indice = preparada.indice();
  const std::size_t de = primeiro_dia_desde(indice, texto_da_data(dentro_do_calendario(segunda)));
  if (de >= c.dia_de) return s;
  for (const Operacao* op :
       operacoes_dos_dias(preparada.conta().operacoes, indice, de, std::min(c.dia_ate, ate)))
    if (!so_manuais || op->magic == 0) s.base.push_back(op);
  return s;
}

// The trader's own operations (magic 0) of the period, in its order: read in pieces at once.
std::vector<const Operacao*> manuais_do_periodo(std::span<const Operacao* const> periodo) {
  std::vector<std::vector<const Operacao*>> de_cada(pedacos_de(periodo.size()));
  repartir_em_pedacos(periodo.size(), ITENS_POR_PEDACO, &paralelo_do_programa(),
                      [&](std::size_t p, std::size_t de, std::size_t ate) {
                        for (const Operacao* op : periodo.subspan(de, ate - de))
                          if (op->magic == 0) de_cada[p].push_back(op);
                      });
  std::vector<const Operacao*> manuais;
  for (const auto& d : de_cada) manuais.insert(manuais.end(), d.begin(), d.end());
  return manuais;
}

// The operations of `lista` (some of the account's) on the days before the place `ate` of its
// index, in list order.
std::vector<const Operacao*> antes_do_dia(const ContaPreparada& preparada,
                                          std::span<const Operacao* const> lista, std::size_t ate) {
  const IndiceDeDias& indice = preparada.indice();
  const Operacao* const inicio = preparada.conta().operacoes.data();
  std::vector<const Operacao*> antes;
  for (const Operacao* op : lista)
    if (indice.dia_da_op[static_cast<std::size_t>(op - inicio)] < ate) antes.push_back(op);
  return antes;
}

bool de_robo(const Operacao& op) {
  return op.magic != 0;
}

// Each text goes with its length in front: no two periods share a key, whatever their texts
// hold.
std::string chave_da_visao(bool robos, std::int64_t dias, std::string_view de, std::string_view ate,
                           std::string_view hoje) {
  return preencher("{0}|{1}|{2}:{3}|{4}:{5}|{6}:{7}", {robos ? "robos" : "conta", dias, de.size(),
                                                       de, ate.size(), ate, hoje.size(), hoje});
}

// The analysis; `estado_feito` is the state it made for its view's days (the page whose days
// come on demand), the one a day of that view is answered from: the account's remembered views
// may have dropped it already when other views came in meanwhile.
ResultadoAnalise analisar_visao(const ContaPreparada& preparada, std::string_view filtro,
                                std::int64_t dias, std::string_view de, std::string_view ate,
                                const OpcoesAnalise& opcoes, const Relogio& relogio,
                                std::shared_ptr<const EstadoDaVisao>& estado_feito) {
  const ContaCarregada& conta = preparada.conta();
  ContextoPainel ctx;
  identificar_conta(ctx, conta);
  const std::string moeda = texto_do_campo(conta.campos, "moeda", "US$");
  if (conta.operacoes.empty()) return falha_de_analise("não encontrei operações neste arquivo");

  const Recorte corte = cortar(preparada, dias, de, ate, relogio.hoje);
  const std::vector<const Operacao*>& periodo = corte.periodo;
  const std::int64_t dias_efetivos = corte.dias_efetivos;
  const bool escolhido = corte.escolhido;
  const bool modo_robos = filtro == "robos";
  const std::span<const Operacao* const> todas = preparada.todas();

  const std::vector<const Operacao*> manuais = manuais_do_periodo(periodo);
  const std::uint64_t n_manual = manuais.size();
  const std::uint64_t n_robo = periodo.size() - manuais.size();
  const std::string_view rotulo = rotulo_de_origem(n_manual, n_robo);

  const FusoConta fuso = fuso_da_conta(conta);
  const std::string atualizado =
      conta.campos.contains("atualizado") ? conta.campos.at("atualizado") : "";
  const double saldo = preparada.saldo();
  const double saldo_do_periodo = saldo_no_fim_do_recorte(preparada, corte, saldo);
  const FechadasNosDias fechadas = preparada.fechadas_nos_dias();

  // Notes from the account's memory are read from the trader's operations when there are some.
  const std::span<const Operacao* const> base = conta.do_monitor && !manuais.empty()
                                                    ? std::span<const Operacao* const>(manuais)
                                                    : std::span<const Operacao* const>(periodo);
  // They compare weeks and windows of days, and the milestones count streaks back from the
  // newest operation: all of them end today. A cut that reaches days after it (the whole
  // history) leaves those out of the notes, and the milestones never read them.
  const std::size_t ate_hoje = fim_de_hoje(preparada.indice(), relogio.hoje);
  const bool base_inteira = corte.dia_ate <= ate_hoje;
  const bool todas_ate_hoje = ate_hoje >= preparada.indice().dias.size();
  const std::vector<const Operacao*> base_ate_hoje =
      base_inteira ? std::vector<const Operacao*>() : antes_do_dia(preparada, base, ate_hoje);
  const std::vector<const Operacao*> historico_ate_hoje =
      todas_ate_hoje ? std::vector<const Operacao*>() : antes_do_dia(preparada, todas, ate_hoje);
  EntradaMemoria memoria{
      memoria_no_arquivo(conta.campos),
      moeda,
      relogio.hoje,
      dias_efetivos,
      conta.do_monitor && n_manual == 0 ? &SUJEITO_ROBO : &SUJEITO_VOCE,
      base_inteira ? base : std::span<const Operacao* const>(base_ate_hoje),
      todas_ate_hoje ? todas : std::span<const Operacao* const>(historico_ate_hoje),
      conta.do_monitor,
      nullptr};

  const SemanasInteiras semanas_da_base =
      semanas_inteiras(preparada, corte, ate_hoje, conta.do_monitor && !manuais.empty());

  // A report has no milestones: the files the versions before named are the monitors'.
  std::error_code memoria_nao_gravada =
      conta.do_monitor
          ? adotar_memoria_antiga(memoria.conta,
                                  conta.campos_de_antes ? *conta.campos_de_antes : conta.campos)
          : std::error_code();

  // What does not depend on each other runs at the same time.
  Metricas m_periodo, m_manuais, m_historico_completa;
  const Metricas* m_historico = nullptr;
  const bool observa_manuais = conta.do_monitor && n_robo > 0 && n_manual > 0;
  // Only the account page reads it (calendar and day views); the robot page has its own.
  const bool com_historico = dias_efetivos > 0 && !modo_robos;
  const bool na_pagina = opcoes.visoes == VisoesDosDias::na_pagina;
  std::vector<Dica> notas;
  std::vector<SemanaHistorico> semanas;
  std::vector<Dica> comparacao;
  CartoesDeMarcos cartoes;
  std::shared_ptr<const std::vector<Marco>> marcos;
  std::string periodo_texto;
  // The period's day rows feed only days written into the page and the report document.
  const DetalheDosDias detalhe_do_periodo =
      na_pagina || opcoes.com_relatorio ? DetalheDosDias::com : DetalheDosDias::sem;
  // The period is read once for the statistics: the trader's own operations, the weeks and the
  // comparisons are parts of that reading. One long list's passes at a time, for memory.
  OperacoesLidas lidas_periodo, lidas_manuais, lidas_robos;
  const OperacoesLidas& lidas_base = observa_manuais ? lidas_manuais : lidas_periodo;
  memoria.lidas = base_inteira ? &lidas_base : nullptr;
  juntos(
      [&] {
        lidas_periodo = ler_para_metricas(preparada.registros(), periodo, &paralelo_do_programa());
        // The robots' page shows no share of the balance of the whole period: its robots' own.
        m_periodo = calcular_metricas(
            lidas_periodo, saldo_do_periodo,
            {detalhe_do_periodo, &paralelo_do_programa(), Medidas::todas, !modo_robos, fechadas});
        // The robots' page measures the robots' part.
        if (modo_robos)
          lidas_robos = parte_da_leitura(
              lidas_periodo, [](const CamposLidos& op) { return op.magic != 0; },
              &paralelo_do_programa());
        // The passes' short-lived blocks are gone: their pages go back before the parts
        // take room of their own.
        devolver_memoria_livre();
        if (observa_manuais) {
          lidas_manuais = parte_da_leitura(
              lidas_periodo, [](const CamposLidos& op) { return op.magic == 0; },
              &paralelo_do_programa());
          lidas_periodo = OperacoesLidas();
          devolver_memoria_livre();
        }
        juntos(
            [&] {
              if (observa_manuais)
                m_manuais = calcular_metricas(lidas_manuais, saldo_do_periodo,
                                              {DetalheDosDias::sem, &paralelo_do_programa(),
                                               Medidas::todas, !modo_robos, fechadas});
            },
            [&] {
              if (memoria.base.empty()) return;
              semanas =
                  semanas_da_base.base.empty()
                      ? historico_semanal(memoria.base, memoria.lidas, semanas_da_base.primeira)
                      : historico_semanal(semanas_da_base.base, nullptr, semanas_da_base.primeira);
            },
            [&] { comparacao = comparacao_da_memoria(memoria); });
      },
      [&] {
        periodo_texto = texto_do_periodo(corte.primeiro, corte.ultimo,
                                         rotulo_da_janela(escolhido, escolhido ? 0 : dias_efetivos),
                                         atualizado, fuso);
        // The calendar alone needs only the day and month tables.
        if (com_historico && na_pagina)
          m_historico_completa = calcular_metricas(
              todas, saldo, {DetalheDosDias::com, &paralelo_do_programa(), Medidas::todas, false});
        if (com_historico && !na_pagina) preparada.calendario_de_todas();
      },
      [&] {
        // Achievements written now under the account's own name would stop the earlier
        // version's unreadable ones from ever being adopted.
        if (!conta.do_monitor || memoria_nao_lida(memoria_nao_gravada)) return;
        EntradaMemoria com_marcos = memoria;
        marcos = preparada.marcos(moeda, ate_hoje);
        com_marcos.marcos = marcos.get();
        cartoes = cartoes_de_marcos(com_marcos);
      });
  if (!memoria.base.empty())
    notas = notas_da_memoria(memoria, semanas, std::move(comparacao), &memoria_nao_gravada);
  if (!memoria_nao_gravada) memoria_nao_gravada = cartoes.nao_gravado;
  lidas_periodo = OperacoesLidas();
  lidas_manuais = OperacoesLidas();
  if (com_historico)
    m_historico = na_pagina ? &m_historico_completa : &preparada.calendario_de_todas();

  // Observations and the note about whose operations they read.
  std::vector<Dica> dicas;
  std::string nota_obs, nota_obs_documento;
  if (conta.do_monitor) {
    if (n_robo == 0) {
      dicas = gerar_dicas(m_periodo, moeda, SUJEITO_VOCE_SEM_ROBOS, fuso);
    } else if (n_manual > 0) {
      dicas = gerar_dicas(m_manuais, moeda, SUJEITO_VOCE, fuso);
      nota_obs = preencher(NOTA_SO_MANUAIS, {n_manual, n_robo});
      nota_obs_documento = preencher(NOTA_SO_MANUAIS_DOCUMENTO, {n_manual, n_robo});
    } else {
      nota_obs = std::string(NOTA_SO_ROBOS);
      nota_obs_documento = std::string(NOTA_SO_ROBOS_DOCUMENTO);
    }
  } else {
    dicas = gerar_dicas(m_periodo, moeda, sujeito_do_recorte(rotulo), fuso);
  }

  // Notes from the account's memory go in front.
  dicas.insert(dicas.begin(), std::make_move_iterator(notas.begin()),
               std::make_move_iterator(notas.end()));
  const bool curto = dias_efetivos >= 1 && dias_efetivos <= 29;
  if (curto) suavizar(dicas);
  const std::string aviso_curto = curto ? aviso_recorte_curto(dias_efetivos) : std::string();
  const std::string nota_observacoes = juntar_notas(aviso_curto, nota_obs);
  dicas.insert(dicas.begin(), std::make_move_iterator(cartoes.na_frente.begin()),
               std::make_move_iterator(cartoes.na_frente.end()));
  dicas.insert(dicas.end(), std::make_move_iterator(cartoes.no_fim.begin()),
               std::make_move_iterator(cartoes.no_fim.end()));

  const VereditoPeriodo veredito = veredito_periodo(m_periodo, moeda, sujeito_do_recorte(rotulo));

  std::string nota = aviso_robo_parou(atualizado, fuso, relogio.agora_utc_seg);
  const std::string depois_de_hoje = aviso_depois_de_hoje(preparada.indice(), ate_hoje);
  nota = juntar_notas(nota, depois_de_hoje);
  nota = juntar_notas(nota, aviso_de_memoria_nao_gravada(memoria_nao_gravada));
  if (m_periodo.n == 0 && !escolhido && dias_efetivos > 0) {
    nota = juntar_notas(nota, aviso_sem_operar(preparada.indice(), dias_efetivos, ate_hoje));
  }

  ctx.moeda = moeda;
  ctx.texto_periodo = periodo_texto;
  ctx.rotulo_origem = std::string(rotulo);
  ctx.hoje = relogio.hoje;
  ctx.nota_dicas = nota_observacoes;
  ctx.nenhuma_operacao_observada = conta.do_monitor && n_robo > 0 && n_manual == 0;
  if (opcoes.com_relatorio) {
    ctx.nota_dicas_documento = juntar_notas(aviso_curto, nota_obs_documento);
    ctx.aviso_documento = depois_de_hoje;
  }
  ctx.metricas_historico = m_historico;
  ctx.dias = dias_efetivos;
  if (escolhido) ctx.de = std::string(de);
  // What the page says of the operations from before the monitor kept the distances, only where
  // it shows some of them.
  ctx.fuso = fuso_da_conta(conta, periodo, modo_robos ? &de_robo : nullptr);
  ctx.do_relatorio_terminal = !conta.do_monitor;
  ctx.modo_robos = modo_robos;

  ResultadoAnalise r;
  r.ok = true;
  r.conta = ctx.conta;
  r.corretora = ctx.corretora;
  r.periodo = periodo_texto;
  r.n_manual = n_manual;
  r.n_robo = n_robo;
  r.tem_magic = conta.do_monitor;
  EntradaVisao visao{preparada,
                     ctx,
                     m_periodo,
                     dicas,
                     veredito,
                     periodo,
                     saldo,
                     saldo_do_periodo,
                     moeda,
                     fuso,
                     conta.do_monitor,
                     n_robo,
                     opcoes.com_relatorio,
                     nota,
                     opcoes.visoes,
                     modo_robos ? &lidas_robos : nullptr};
  auto estado = std::make_shared<EstadoDaVisao>();
  if (modo_robos) {
    estado->robos = completar_visao_robos(visao, r);
    estado->dia_ate = preparada.indice().dias.size();
  } else {
    completar_visao_conta(visao, r);
    // The calendar (and so the days) covers the whole history, or the cut when it has none.
    estado->dia_de = com_historico ? 0 : corte.dia_de;
    estado->dia_ate = com_historico ? preparada.indice().dias.size() : corte.dia_ate;
  }
  if (!na_pagina) {
    estado->contexto = std::move(ctx);
    estado->contexto.metricas_historico = nullptr;
    estado->saldo = saldo;
    estado->so_manuais = conta.do_monitor && n_robo > 0;
    estado->sujeito = estado->so_manuais ? &SUJEITO_VOCE : &sujeito_do_recorte(rotulo);
    estado_feito = estado;
    preparada.guardar_estado(chave_da_visao(modo_robos, dias, de, ate, relogio.hoje),
                             std::move(estado));
  }
  return r;
}

}  // namespace

ResultadoAnalise montar_analise(const ContaPreparada& preparada, std::string_view filtro,
                                std::int64_t dias, std::string_view de, std::string_view ate,
                                const OpcoesAnalise& opcoes, const Relogio& relogio) {
  std::shared_ptr<const EstadoDaVisao> estado;
  return analisar_visao(preparada, filtro, dias, de, ate, opcoes, relogio, estado);
}

std::size_t RobosEmOrdem::lugar(std::int64_t magic) const {
  const auto achado =
      std::lower_bound(por_magic.begin(), por_magic.end(), magic,
                       [&](std::uint32_t lugar, std::int64_t m) { return robos[lugar].first < m; });
  return achado != por_magic.end() && robos[*achado].first == magic ? *achado : robos.size();
}

ConteudoDoDia conteudo_do_dia(const ContaPreparada& preparada, std::string_view filtro,
                              std::int64_t dias, std::string_view de, std::string_view ate,
                              std::string_view dia, const Relogio& relogio) {
  ConteudoDoDia c;
  const bool modo_robos = filtro == "robos";
  const std::string chave = chave_da_visao(modo_robos, dias, de, ate, relogio.hoje);
  std::shared_ptr<const EstadoDaVisao> estado = preparada.estado(chave);
  if (!estado) {
    // The view was not analysed here yet (or was forgotten): analyse it as the page would.
    ResultadoAnalise r =
        analisar_visao(preparada, filtro, dias, de, ate,
                       OpcoesAnalise{false, VisoesDosDias::sob_demanda}, relogio, estado);
    if (!r.ok) {
      c.erro = std::move(r.erro);
      return c;
    }
  }
  const std::size_t lugar = lugar_do_dia(preparada.indice(), dia);
  if (!estado || lugar >= preparada.indice().dias.size()) {
    c.erro = "não encontrei operações neste dia";
    return c;
  }
  juntos([&] { c.visao = visao_do_dia_da_visao(preparada, *estado, lugar); },
         [&] { c.aba = aba_do_dia_da_visao(preparada, *estado, lugar); });
  c.ok = true;
  return c;
}

ConteudoDoDia conteudo_do_dia(std::string_view tipo, std::string_view valor,
                              std::string_view filtro, std::int64_t dias, std::string_view de,
                              std::string_view ate, std::string_view dia) {
  auto aberta = conta_aberta(tipo, valor);
  if (auto* erro = std::get_if<std::string>(&aberta)) {
    ConteudoDoDia c;
    c.erro = std::move(*erro);
    return c;
  }
  return conteudo_do_dia(*std::get<std::shared_ptr<const ContaPreparada>>(aberta), filtro, dias, de,
                         ate, dia, relogio_do_sistema());
}

nlohmann::ordered_json serializar_conteudo_do_dia(ConteudoDoDia&& c) {
  nlohmann::ordered_json j;
  j["ok"] = c.ok;
  j["erro"] = std::move(c.erro);
  j["visao"] = std::move(c.visao);
  j["aba"] = std::move(c.aba);
  return j;
}

nlohmann::ordered_json serializar_resultado_analise(const ResultadoAnalise& r) {
  return serializar_resultado_analise(ResultadoAnalise(r));
}

nlohmann::ordered_json serializar_resultado_analise(ResultadoAnalise&& r) {
  nlohmann::ordered_json j;
  j["ok"] = r.ok;
  j["erro"] = std::move(r.erro);
  // The object's entries live in a vector that copies them when it grows (their keys are const):
  // the page goes in only after every key exists.
  j["html"] = nullptr;
  j["conta"] = std::move(r.conta);
  j["corretora"] = std::move(r.corretora);
  j["periodo"] = std::move(r.periodo);
  j["n_manual"] = r.n_manual;
  j["n_robo"] = r.n_robo;
  j["tem_magic"] = r.tem_magic;
  j["filtro_usado"] = std::move(r.filtro_usado);
  j["nota"] = std::move(r.nota);
  serializar_ativos(j, r.ativos);
  if (!r.relatorio.empty()) j["relatorio"] = std::move(r.relatorio);
  j["html"] = std::move(r.html);
  return j;
}

void serializar_ativos(nlohmann::ordered_json& destino, const std::vector<std::string>& ativos) {
  destino["ativos"] = nlohmann::ordered_json::array();
  for (const auto& a : ativos) destino["ativos"].push_back(a);
}

namespace {

ResultadoAnalise analisar_fonte(std::string_view tipo, std::string_view valor,
                                std::string_view filtro, std::int64_t dias, std::string_view de,
                                std::string_view ate) {
  auto aberta = conta_aberta(tipo, valor);
  if (auto* erro = std::get_if<std::string>(&aberta)) return falha_de_analise(std::move(*erro));
  const ContaPreparada& preparada = *std::get<std::shared_ptr<const ContaPreparada>>(aberta);
  // No operation because the file is damaged: it is the file to blame, whatever the monitor.
  if (preparada.conta().posicoes_danificadas)
    return falha_de_analise(
        std::string(tipo == "pasta" ? MONITOR_COM_ARQUIVO_DANIFICADO : ARQUIVO_DANIFICADO));
  // A monitor that has not seen a closed operation yet: there is no file to blame, and whether it
  // works is told by the rule the platform's card follows.
  if (tipo == "pasta" && preparada.conta().operacoes.empty())
    return falha_de_analise(std::string(monitor_recebendo(caminho_de_texto(valor))
                                            ? MONITOR_SEM_OPERACAO
                                            : MONITOR_PARADO_SEM_OPERACAO));
  return montar_analise(preparada, filtro, dias, de, ate,
                        OpcoesAnalise{false, VisoesDosDias::sob_demanda}, relogio_do_sistema());
}

}  // namespace

ResultadoAnalise analisar_arquivo(std::string_view caminho, std::string_view filtro,
                                  std::int64_t dias, std::string_view de, std::string_view ate) {
  return analisar_fonte("arquivo", caminho, filtro, dias, de, ate);
}

ResultadoAnalise analisar_pasta(std::string_view pasta, std::string_view filtro, std::int64_t dias,
                                std::string_view de, std::string_view ate) {
  ResultadoAnalise r = analisar_fonte("pasta", pasta, filtro, dias, de, ate);
  const std::filesystem::path p = caminho_de_texto(pasta);
  if (r.ok && !eh_conta_ctrader(p)) {
    // Only the name's presence matters: a folder of that name does not run as the monitor. One
    // that cannot be looked into is not said to have lost it.
    if (presenca_do_arquivo(p / "MQL5" / "Experts", MONITOR_EX5).presenca == Presenca::nao) {
      r.nota = juntar_notas(std::string(AVISO_MONITOR_APAGADO), r.nota);
    }
  }
  return r;
}

}  // namespace vuro
