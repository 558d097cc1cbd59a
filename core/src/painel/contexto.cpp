/*
 * Turns an account's FusoConta into the HTML notes that pages show about its clocks, and labels
 * market sessions with hours on the computer's clock. nota_do_fuso first picks one note by what is
 * known: whether the server's zone is known, whether the server-minus-local distance is known, and
 * that distance's sign. It can then append historia_do_relogio, which joins with single spaces the
 * caveats about how the records were moved to the local clock. com_historia_do_relogio is the
 * joiner that both use. Texts are filled by preencher through numbered {n} placeholders.
 */
#include "painel/contexto.hpp"

#include <cstdlib>

#include "datas.hpp"
#include "modelo.hpp"
#include "painel/dia_civil.hpp"

namespace vuro {

namespace {

// The three notes for an unknown server zone. The damaged-file note wins over the monitor-folder
// one, and this one is the fallback.
constexpr std::string_view NOTA_SEM_FUSO =
    "Esta fonte não diz em que fuso está o servidor da corretora, e sem isso não dá para saber em "
    "que sessão cada operação caiu. Conectando pelo MetaTrader (com o CadrixMonitor), esta divisão "
    "aparece.";
constexpr std::string_view NOTA_SEM_FUSO_DO_MONITOR =
    "O CadrixMonitor desta conta é de uma versão que não diz em que fuso está o servidor da "
    "corretora, e sem isso não dá para saber em que sessão cada operação caiu. A versão mais nova "
    "do CadrixMonitor traz essa informação, e com ela esta divisão aparece.";
constexpr std::string_view NOTA_FUSO_DANIFICADO =
    "O arquivo da conta que o CadrixMonitor grava está danificado e não diz em que fuso está o "
    "servidor da corretora, e sem isso não dá para saber em que sessão cada operação caiu. O "
    "CadrixMonitor grava esse arquivo de novo enquanto estiver num gráfico: com a plataforma desta "
    "conta aberta, esta divisão volta a aparecer.";
// Where the sessions were found by the server's offset of today.
constexpr std::string_view SESSOES_PELO_SERVIDOR_DE_HOJE =
    "As sessões são marcadas pela abertura real dos mercados (Sydney/Tóquio, Londres, Nova York), "
    "contando a diferença que o servidor tem hoje para o horário universal: se ele muda de "
    "horário de verão, as operações da outra parte do ano perto do começo ou do fim de uma sessão "
    "podem estar na sessão vizinha.";
// {0} always receives SESSOES_PELO_SERVIDOR_DE_HOJE. Without the distance, sessions can only be
// placed by the server's offset of today.
constexpr std::string_view NOTA_HORA_DO_SERVIDOR =
    "As operações desta conta estão no <b>horário do servidor da corretora</b>: não foi possível "
    "saber quanto ele está adiantado ou atrasado em relação ao seu computador. {0}";
// Used only when utc_dos_horarios is exato. Every other value takes
// NOTA_BASE_PELO_SERVIDOR_DE_HOJE instead.
constexpr std::string_view NOTA_BASE =
    "As faixas acima estão no <b>horário do seu computador</b>. As sessões são marcadas pela "
    "abertura real dos mercados (Sydney/Tóquio, Londres, Nova York), então elas não mudam de lugar "
    "quando você viaja — o que muda é a hora que aparece no seu relógio.";
constexpr std::string_view NOTA_BASE_PELO_SERVIDOR_DE_HOJE =
    "As faixas acima estão no <b>horário do seu computador</b>. {0}";
// {0} is the chosen base note, {1} an amount such as "1h30", and {2} "adiantado" or "atrasado".
constexpr std::string_view NOTA_DIFERENCA =
    "{0}<br>⚠ O extrato do MetaTrader mostra <b>a hora do servidor</b>, que está <b>{1} {2}</b> em "
    "relação ao seu computador. Se conferir uma operação lá e o horário parecer não bater com o "
    "daqui, é essa a diferença — nenhuma das duas está errada.";
constexpr std::string_view NOTA_MESMA_HORA =
    "{0} O servidor da sua corretora marca a mesma hora que o seu computador.";

constexpr std::string_view DISTANCIA_MUDOU =
    "A diferença entre os dois relógios já mudou (numa troca de horário de verão, por exemplo): "
    "cada operação foi convertida pela diferença que valia quando ela aconteceu.";
// {0} is the first recorded day, formatted by data_br from its day number.
constexpr std::string_view ANTES_DO_MONITOR =
    "⚠ As operações de antes de {0} (quando o CadrixMonitor começou a anotar a diferença entre o "
    "relógio do servidor e o do seu computador) foram convertidas pela primeira diferença "
    "anotada: se um dos dois relógios mudou de horário de verão antes disso, elas podem estar uma "
    "hora adiantadas ou atrasadas.";
// Why the sessions were found by the server's offset of today although the monitor kept the
// list of distances.
constexpr std::string_view ZONA_CONTRADIZ =
    "⚠ O fuso horário deste computador não é o que o CadrixMonitor anotou junto com as operações "
    "(uma pasta trazida de outro computador, por exemplo): a sessão de cada operação foi marcada "
    "pelo que o arquivo da conta diz, a diferença que o servidor tem hoje para o horário "
    "universal, e não pelo fuso deste computador.";
constexpr std::string_view ZONA_ILEGIVEL =
    "⚠ O sistema não informou as regras de horário de verão do fuso deste computador: a sessão de "
    "cada operação foi marcada pela diferença que o servidor tem hoje para o horário universal.";

// Minute within a day, 0 to 1439, also for negative input. C++ % keeps the dividend's sign, so -60
// % 1440 is -60, which is lifted to 1380.
std::int64_t resto_do_dia(std::int64_t minuto) {
  std::int64_t r = minuto % 1440;
  return r < 0 ? r + 1440 : r;
}

// Order matters: a missing zone returns at once, whatever the distance. A missing distance gives
// the server-clock note. Otherwise the base text gets either the signed distance or the same-hour
// sentence.
std::string nota_do_relogio_de_hoje(const FusoConta& fuso) {
  // What a newer monitor writes, an older one is told about; a chosen file never says it.
  if (!fuso.tem_fuso_servidor)
    return std::string(fuso.fuso_servidor_danificado ? NOTA_FUSO_DANIFICADO
                       : fuso.pasta_do_monitor       ? NOTA_SEM_FUSO_DO_MONITOR
                                                     : NOTA_SEM_FUSO);
  // Checked before the distance is read, so an unknown distance, whose stored minutes may be 0,
  // never yields "the same hour".
  if (!fuso.tem_servidor_menos_local)
    return preencher(NOTA_HORA_DO_SERVIDOR, {SESSOES_PELO_SERVIDOR_DE_HOJE});
  const std::string base =
      fuso.utc_dos_horarios == UtcDosHorarios::exato
          ? std::string(NOTA_BASE)
          : preencher(NOTA_BASE_PELO_SERVIDOR_DE_HOJE, {SESSOES_PELO_SERVIDOR_DE_HOJE});
  if (fuso.servidor_menos_local_min != 0) {
    // Widened to 64 bits before llabs, so INT32_MIN becomes 2147483648 rather than overflowing in
    // 32 bits.
    std::int64_t m = std::llabs(static_cast<std::int64_t>(fuso.servidor_menos_local_min));
    // E.g. 90 gives h=1, r=30 and so "1h30"; 120 gives "2h"; 45 gives "0h45".
    std::int64_t h = m / 60, r = m % 60;
    std::string quanto =
        r == 0 ? preencher("{0}h", {static_cast<long long>(h)})
               : preencher("{0}h{1:02}", {static_cast<long long>(h), static_cast<long long>(r)});
    // A positive distance means the server's clock is ahead of the computer's.
    std::string_view sentido = fuso.servidor_menos_local_min > 0 ? "adiantado" : "atrasado";
    return preencher(NOTA_DIFERENCA, {base, quanto, sentido});
  }
  return preencher(NOTA_MESMA_HORA, {base});
}

}  // namespace

// Empty unless the records were moved to the local clock. Otherwise it joins, in this order, the
// changed-distance note, the before-the-monitor note and at most one zone caveat. It can still be
// empty when none applies.
std::string historia_do_relogio(const FusoConta& fuso) {
  if (!fuso.registros_no_relogio_local) return {};
  std::string texto;
  if (fuso.distancia_mudou) texto = DISTANCIA_MUDOU;
  const auto mais = [&texto](std::string_view frase) {
    if (!texto.empty()) texto += ' ';
    texto += frase;
  };
  if (fuso.dia_da_primeira_distancia)
    mais(preencher(ANTES_DO_MONITOR,
                   {data_br(texto_do_dia_civil(*fuso.dia_da_primeira_distancia))}));
  // These are two values of one enum, so at most one of the two caveats is added.
  if (fuso.utc_dos_horarios == UtcDosHorarios::zona_contradiz) mais(ZONA_CONTRADIZ);
  if (fuso.utc_dos_horarios == UtcDosHorarios::zona_ilegivel) mais(ZONA_ILEGIVEL);
  return texto;
}

// The separator is appended only with a non-empty history, so a note never ends in a dangling
// "<br>".
std::string com_historia_do_relogio(std::string nota, const FusoConta& fuso,
                                    std::string_view separador) {
  const std::string historia = historia_do_relogio(fuso);
  if (!historia.empty()) nota.append(separador).append(historia);
  return nota;
}

// Between the note and its history goes "<br>", while the history's own sentences are joined by
// spaces.
std::string nota_do_fuso(const FusoConta& fuso, bool com_historia) {
  std::string nota = nota_do_relogio_de_hoje(fuso);
  return com_historia ? com_historia_do_relogio(std::move(nota), fuso, "<br>") : nota;
}

std::string rotulo_da_sessao(const FusoConta& fuso, Sessao sessao) {
  auto i = static_cast<std::size_t>(sessao);
  if (i >= NOME_SESSAO.size()) return {};
  // Both offsets are needed for computer-clock hours. Lacking either, only the session's name is
  // returned.
  if (!fuso.tem_servidor_menos_local || !fuso.tem_fuso_servidor) return std::string(NOME_SESSAO[i]);
  // UTC to the computer's clock: + (server − UTC) − (server − local).
  const std::int64_t desvio = static_cast<std::int64_t>(fuso.fuso_servidor_min) -
                              static_cast<std::int64_t>(fuso.servidor_menos_local_min);
  // One deviation for both ends, since only today's distance is known. E.g. server offset 0 and
  // distance 180 give -180, which puts Europa at 04h–10h.
  return rotulo_da_sessao(sessao, desvio, desvio);
}

std::string rotulo_da_sessao(Sessao sessao, std::int64_t no_inicio, std::int64_t no_fim) {
  auto i = static_cast<std::size_t>(sessao);
  if (i >= NOME_SESSAO.size()) return {};
  // Hours are truncated, so an offset of 30 that moves a start from 07:00 to 07:30 still shows
  // "07h". Wrapping through resto_do_dia lets an end pass midnight, e.g. Américas ending at 01h.
  std::int64_t inicio = resto_do_dia(INICIO_SESSAO_UTC[i] + no_inicio) / 60;
  std::int64_t fim = resto_do_dia(FIM_SESSAO_UTC[i] + no_fim) / 60;
  return preencher("{0} · {1:02}h–{2:02}h",
                   {NOME_SESSAO[i], static_cast<long long>(inicio), static_cast<long long>(fim)});
}

// The number wins over the file name, and the fixed text is used only when both are empty.
std::string quem_e_a_conta(const ContextoPainel& contexto) {
  if (!contexto.conta.empty()) return "conta " + contexto.conta;
  if (!contexto.arquivo.empty()) return "arquivo " + contexto.arquivo;
  return "conta não identificada";
}

}  // namespace vuro
