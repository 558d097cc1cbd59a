/*
 * Checks the clock notes and session labels against the full expected texts, so any change to a
 * sentence or to the choice between sentences fails here. Account clock states are built with fuso
 * and do_monitor. The cases cover each known and unknown combination of offsets, the history's
 * ordering and separators, the three ways the session hours were obtained, and extreme offsets.
 */
#include "painel/contexto.hpp"

#include <gtest/gtest.h>

namespace vuro {
namespace {

// Puts the arguments into the aggregate's first four members in the order the braces give, with
// the distance first. The arguments themselves pair each value with its known-flag. Other members
// keep their defaults.
FusoConta fuso(std::int32_t menos_local, bool tem_local, std::int32_t servidor, bool tem_servidor) {
  return {menos_local, servidor, tem_local, tem_servidor};
}

// The base note spelled out rather than taken from the source constant, so an edit to that wording
// shows up as a failure.
const std::string BASE =
    "As faixas acima estão no <b>horário do seu computador</b>. As sessões são marcadas pela "
    "abertura real dos mercados (Sydney/Tóquio, Londres, Nova York), então elas não mudam de lugar "
    "quando você viaja — o que muda é a hora que aparece no seu relógio.";

// The expected difference note with BASE as its first part. `quanto` carries both amount and
// direction, like "1h30 adiantado".
std::string com_diferenca(const std::string& quanto) {
  return BASE + "<br>⚠ O extrato do MetaTrader mostra <b>a hora do servidor</b>, que está <b>" +
         quanto +
         "</b> em relação ao seu computador. Se conferir uma operação lá e o horário parecer não "
         "bater com o daqui, é essa a diferença — nenhuma das duas está errada.";
}

// Only the monitor-folder flag changes, which matters only when the server's zone is missing.
FusoConta do_monitor(FusoConta f) {
  f.pasta_do_monitor = true;
  return f;
}

// Each offset known or not, from a monitor folder or from a chosen file: the note says only what
// is known, and what brings the rest.
TEST(NotaDoFuso, CadaSituacaoDoRelogio) {
  const std::string sem_fuso =
      "Esta fonte não diz em que fuso está o servidor da corretora, e sem isso não dá para saber "
      "em que sessão cada operação caiu. Conectando pelo MetaTrader (com o CadrixMonitor), esta "
      "divisão aparece.";
  const std::string monitor_antigo =
      "O CadrixMonitor desta conta é de uma versão que não diz em que fuso está o servidor da "
      "corretora, e sem isso não dá para saber em que sessão cada operação caiu. A versão mais "
      "nova do CadrixMonitor traz essa informação, e com ela esta divisão aparece.";
  const std::string hora_do_servidor =
      "As operações desta conta estão no <b>horário do servidor da corretora</b>: não foi "
      "possível saber quanto ele está adiantado ou atrasado em relação ao seu computador. As "
      "sessões são marcadas pela abertura real dos mercados (Sydney/Tóquio, Londres, Nova York), "
      "contando a diferença que o servidor tem hoje para o horário universal: se ele muda de "
      "horário de verão, as operações da outra parte do ano perto do começo ou do fim de uma "
      "sessão podem estar na sessão vizinha.";
  const std::string mesma_hora =
      BASE + " O servidor da sua corretora marca a mesma hora que o seu computador.";
  // With the zone missing, the distance and its flag never change the text; only the monitor
  // folder does. 45 shows the zero hour "0h45". A server offset of 0 still shows the distance.
  // Distance 0 with both offsets known gives the same-hour note.
  struct Caso {
    FusoConta fuso;
    std::string esperado;
  } casos[] = {
      {fuso(90, true, 0, false), sem_fuso},
      {fuso(0, false, 0, false), sem_fuso},
      {do_monitor(fuso(90, true, 0, false)), monitor_antigo},
      {do_monitor(fuso(0, false, 0, false)), monitor_antigo},
      {fuso(90, true, 120, true), com_diferenca("1h30 adiantado")},
      {do_monitor(fuso(90, true, 120, true)), com_diferenca("1h30 adiantado")},
      {fuso(-120, true, 120, true), com_diferenca("2h atrasado")},
      {fuso(45, true, 120, true), com_diferenca("0h45 adiantado")},
      {fuso(180, true, 0, true), com_diferenca("3h adiantado")},
      {fuso(0, true, 120, true), mesma_hora},
      // The distance unknown: the hours are the server's, never "the same hour".
      {fuso(0, false, 120, true), hora_do_servidor},
      {do_monitor(fuso(0, false, 120, true)), hora_do_servidor},
  };
  for (const Caso& c : casos) EXPECT_EQ(nota_do_fuso(c.fuso), c.esperado);
}

// What the move by the monitor's history of distances could not know is said where asked, once.
TEST(NotaDoFuso, HistoriaDoRelogioSoOndeAPaginaPede) {
  // Distance 300 reads "5h adiantado". With no other history flag set the history is empty, so
  // asking for it adds no separator.
  FusoConta f = do_monitor(fuso(300, true, 120, true));
  f.registros_no_relogio_local = true;
  EXPECT_EQ(historia_do_relogio(f), "");
  EXPECT_EQ(nota_do_fuso(f, true), com_diferenca("5h adiantado"));
  const std::string mudou =
      "A diferença entre os dois relógios já mudou (numa troca de horário de verão, por exemplo): "
      "cada operação foi convertida pela diferença que valia quando ela aconteceu.";
  const std::string antes =
      "⚠ As operações de antes de 01/06/2026 (quando o CadrixMonitor começou a anotar a diferença "
      "entre o relógio do servidor e o do seu computador) foram convertidas pela primeira "
      "diferença anotada: se um dos dois relógios mudou de horário de verão antes disso, elas "
      "podem estar uma hora adiantadas ou atrasadas.";
  f.distancia_mudou = true;
  EXPECT_EQ(historia_do_relogio(f), mudou);
  // The day number goes through texto_do_dia_civil and data_br into the day/month/year text
  // expected below.
  f.dia_da_primeira_distancia = 20605;  // 2026-06-01
  // The changed-distance sentence comes first, joined to the next by one space.
  EXPECT_EQ(historia_do_relogio(f), mudou + " " + antes);
  EXPECT_EQ(nota_do_fuso(f), com_diferenca("5h adiantado"));
  // The note without history is untouched. With history, "<br>" separates the two parts.
  EXPECT_EQ(nota_do_fuso(f, true), com_diferenca("5h adiantado") + "<br>" + mudou + " " + antes);
  f.distancia_mudou = false;
  // With the first sentence gone, the remaining one starts the text with no leading space.
  EXPECT_EQ(historia_do_relogio(f), antes);
}

// Sessions found by the server's offset of today (no list of distances, or a list with a zone
// the program could not use) are not said to stay in place; why, where the page tells the
// clock's story and in the report document.
TEST(NotaDoFuso, SessoesPeloServidorDeHoje) {
  const std::string pelo_servidor =
      "As faixas acima estão no <b>horário do seu computador</b>. As sessões são marcadas pela "
      "abertura real dos mercados (Sydney/Tóquio, Londres, Nova York), contando a diferença que o "
      "servidor tem hoje para o horário universal: se ele muda de horário de verão, as operações "
      "da outra parte do ano perto do começo ou do fim de uma sessão podem estar na sessão "
      "vizinha.";
  const std::string contradiz =
      "⚠ O fuso horário deste computador não é o que o CadrixMonitor anotou junto com as "
      "operações (uma pasta trazida de outro computador, por exemplo): a sessão de cada operação "
      "foi marcada pelo que o arquivo da conta diz, a diferença que o servidor tem hoje para o "
      "horário universal, e não pelo fuso deste computador.";
  const std::string ilegivel =
      "⚠ O sistema não informou as regras de horário de verão do fuso deste computador: a sessão "
      "de cada operação foi marcada pela diferença que o servidor tem hoje para o horário "
      "universal.";
  struct Caso {
    UtcDosHorarios utc;
    std::string historia;
  } casos[] = {
      {UtcDosHorarios::fuso_de_hoje, ""},
      {UtcDosHorarios::zona_contradiz, contradiz},
      {UtcDosHorarios::zona_ilegivel, ilegivel},
  };
  for (const Caso& c : casos) {
    // Distance 0 and server offset 120. None of these cases is exato, so the base is the one by
    // today's offset, followed by the same-hour sentence.
    FusoConta f = do_monitor(fuso(0, true, 120, true));
    f.registros_no_relogio_local = true;
    f.utc_dos_horarios = c.utc;
    const std::string nota =
        pelo_servidor + " O servidor da sua corretora marca a mesma hora que o seu computador.";
    EXPECT_EQ(nota_do_fuso(f), nota);
    EXPECT_EQ(historia_do_relogio(f), c.historia);
    // fuso_de_hoje adds no history, and so no "<br>" either.
    EXPECT_EQ(nota_do_fuso(f, true), c.historia.empty() ? nota : nota + "<br>" + c.historia);
  }
}

TEST(RotuloDaSessao, HorasNoRelogioDoComputadorSoComOsDoisDesvios) {
  // fuso(180, true, 0, true) gives a deviation of 0 − 180 = −180, so Ásia wraps past midnight to
  // 19h–04h. fuso(0, true, 30, true) gives +30, but the hours truncate to 07h–13h. fuso(-60, true,
  // 120, true) gives 180, so Américas ends at 01h. Any missing flag leaves the bare name.
  struct Caso {
    FusoConta fuso;
    Sessao sessao;
    std::string esperado;
  } casos[] = {
      {fuso(180, true, 0, true), Sessao::Europa, "Europa · 04h–10h"},
      {fuso(180, true, 0, true), Sessao::Asia, "Ásia · 19h–04h"},
      {fuso(180, true, 0, true), Sessao::Americas, "Américas · 10h–19h"},
      {fuso(0, true, 30, true), Sessao::Europa, "Europa · 07h–13h"},
      {fuso(-60, true, 120, true), Sessao::Americas, "Américas · 16h–01h"},
      {fuso(180, false, 0, true), Sessao::Europa, "Europa"},
      {fuso(180, true, 0, false), Sessao::Asia, "Ásia"},
      {fuso(0, false, 0, false), Sessao::Americas, "Américas"},
  };
  for (const Caso& c : casos) EXPECT_EQ(rotulo_da_sessao(c.fuso, c.sessao), c.esperado);
}

TEST(RotuloDaSessao, DesviosExtremosNaoEstouram) {
  // The deviation is near 2^32, which only fits in 64 bits. Only substrings are checked: the label
  // keeps its name prefix, and the widened llabs gives a well-formed "atrasado" note.
  FusoConta f = fuso(INT32_MIN, true, INT32_MAX, true);
  EXPECT_NE(rotulo_da_sessao(f, Sessao::Asia).find("Ásia · "), std::string::npos);
  EXPECT_NE(nota_do_fuso(f).find("atrasado"), std::string::npos);
}

}  // namespace
}  // namespace vuro
