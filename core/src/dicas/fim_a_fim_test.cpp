// From a monitor's positions file to the observation cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "dicas_apoio.hpp"
#include "marcos/marco.hpp"
#include "modelo.hpp"
#include "operacao.hpp"
#include "painel/dia_civil.hpp"

namespace vuro::teste {
namespace {

std::string ler_arquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// 60 hand-placed EURUSD trades over four weeks, three a day at 03:00, 10:00 and 16:00 on a
// server at UTC+2 (Asia, Europe, the Americas): wins net 50 in 10 minutes, losses net -40 in 30;
// twelve entered without a stop, three with the stop moved away.
std::vector<Dica> dicas_do_arquivo(const std::string& texto, const Sujeito& sujeito) {
  const auto ops = ler_posicoes_csv(texto);
  std::vector<const Operacao*> refs;
  for (const auto& op : ops) refs.push_back(&op);
  const Metricas m = calcular_metricas(refs, 0);
  // Server at UTC+2, computer at UTC-3.
  const FusoConta fuso{300, 120, true, true};
  return gerar_dicas(m, "R$", sujeito, fuso);
}

const std::string CAMINHO = std::string(VURO_DIR_DADOS) + "/dicas/posicoes_60.csv";

TEST(DicasFimAFim, ArquivoDePosicoesViraCartoesOrdenados) {
  const std::string texto = ler_arquivo(CAMINHO);
  ASSERT_FALSE(texto.empty()) << CAMINHO;
  const auto dicas = dicas_do_arquivo(texto, SUJEITO_VOCE);

  const std::vector<Esperado> esperado = {
      {PRIORIDADE, "O mesmo método rende diferente conforme a hora",
       "Separando por sessão do mercado: da Ásia, das 19h às 04h no seu relógio, somou R$ 280,00 "
       "em 20 operações; das Américas, das 10h às 19h no seu relógio, perdeu R$ 530,00 em 20. É a "
       "mesma estratégia nos dois casos — muda a hora em que a ordem entra, e com ela a liquidez, "
       "o tamanho dos movimentos e quem está do outro lado.",
       "Antes de mudar o método, teste mudar só a janela: duas semanas sem operar a sessão das "
       "Américas. Se o resultado melhorar, você achou o ajuste mais barato possível."},
      {PRIORIDADE, "Você rende nas terças; perde nas sextas",
       "Somando o período: as terças deram R$ 420,00 em 12 operações; as sextas deram "
       "R$ \u2212480,00 em 12.",
       "Vale olhar o que muda na sua sexta — rotina, horário, cansaço. Muitas vezes não é o "
       "mercado, é o dia."},
      {ATRAPALHA, "Você dá mais tempo para a perda do que para o ganho",
       "As operações vencedoras duram em média 10 minutos. As perdedoras, 30 — 3,00 vezes mais. Na "
       "prática você fecha o que está dando certo e espera o que está dando errado.",
       "Dê ao ganho pelo menos o mesmo tempo que você dá à perda. Um alvo definido antes de entrar "
       "resolve isso sem exigir força de vontade."},
      {DE_OLHO, "Você acerta poucas vezes, e cada acerto não compensa",
       "Acertar 40% é pouco — e uma frequência assim só fecha a conta se cada acerto valer bem "
       "mais "
       "que cada erro. O resultado não vem do quanto você acerta, vem do tamanho de cada acerto "
       "contra o tamanho de cada erro. Os ganhos valem em média R$ 50,00 e as perdas R$ 40,00: "
       "cada ganho cobre 1,25 perdas. Com essa proporção, seria preciso acertar 44% para ficar no "
       "zero a zero — e cada operação hoje custa, em média, R$ 4,00.",
       "Escolha UMA das duas pontas para mexer neste mês — deixar o ganho correr mais, ou encurtar "
       "a perda. Mexer nas duas ao mesmo tempo impede você de saber qual funcionou."},
      {DE_OLHO, "O stop é o que transforma risco em número",
       "12 das 60 operações entraram sem stop (20%). Isso tem uma consequência prática além do "
       "risco: sem a distância até o stop não existe cálculo de tamanho de posição — nem eu nem "
       "você conseguimos dizer quanto cada operação estava arriscando. Todo o resto da gestão "
       "depende desse número existir.",
       "Coloque o stop na mesma ordem da entrada. Se a distância parecer grande demais para o "
       "lote, o lote é que está grande — não o stop."},
      {DE_OLHO, "Em algumas operações o stop foi afastado",
       "Em 3 operações o stop foi afastado depois da entrada. Mesmo quando a operação acaba no "
       "lucro, nesse tempo a perda ficou sem o limite combinado na entrada.",
       "O stop só anda a favor. Se ele precisou ser afastado, a entrada é que estava errada."},
      {DE_OLHO, "Sequência ruim não é, por si, um sinal",
       "A maior sequência de erros no período foi de 7 operações — contra 5 acertos seguidos no "
       "melhor momento. Para um acerto de 40% em 60 operações, o esperado é justamente algo perto "
       "de 7: essa sequência é ruído estatístico, não um sinal de que algo quebrou. O perigo de "
       "uma sequência raramente é ela: é a reação a ela, que quase sempre vem junto com aumento "
       "de mão.",
       "Deixe escrito, hoje, com a conta fria, o que você fará na próxima sequência de 8. Decisão "
       "tomada antes vale mais que decisão tomada no meio — e se o valor perdido nessa conta "
       "assustar, o tamanho da operação é que está grande demais."},
      // The lines carry the balance each trade opened with: the drop's share of the peak is
      // known without the account's balance. It is 10.000 at every opening, what was won taken
      // out and what was lost put back: 10.000 when the fall began, not 10.000 and all that was
      // won before.
      {DE_OLHO, "O quanto a conta recuou no pior momento",
       "Em algum momento o resultado recuou R$ 570,00 desde o ponto mais alto, e o resultado do "
       "período foi R$ \u2212240,00 — houve um trecho bem pior do que o número final mostra. "
       "A queda foi de 5,7% do melhor saldo, e desfazer isso pediria 6,0% de ganho. Esse "
       "recuo merece atenção por uma razão aritmética: cair e voltar não custam a mesma coisa. Uma "
       "queda de 25% "
       "exige 33% de ganho para empatar; uma de 50% exige 100%. É por isso que segurar a queda vem "
       "antes de buscar o ganho.",
       "Defina qual queda você aceita ver sem mudar nada — e qual queda te faz reduzir o tamanho "
       "pela metade. Ter os dois números escritos evita decidir isso no pior dia."},
  };
  const std::vector<std::string> ids_esperados = {
      "faixa-horario", "dia-semana",     "corta-ganho",      "payoff",
      "sem-stop",      "stop-arrastado", "sequencia-perdas", "recuo-forte"};
  ASSERT_EQ(ids(dicas), ids_esperados);
  for (std::size_t i = 0; i < dicas.size(); ++i) {
    EXPECT_EQ(dicas[i].severidade, esperado[i].grau) << dicas[i].id;
    EXPECT_EQ(dicas[i].cor, cor_da_severidade(esperado[i].grau)) << dicas[i].id;
    EXPECT_EQ(dicas[i].titulo, esperado[i].titulo) << dicas[i].id;
    EXPECT_EQ(dicas[i].texto, esperado[i].texto) << dicas[i].id;
    EXPECT_EQ(dicas[i].acao, esperado[i].acao) << dicas[i].id;
  }

  // The robot's voice changes words, never the cards or their grades.
  const auto robo = dicas_do_arquivo(texto, SUJEITO_ROBO);
  ASSERT_EQ(ids(robo), ids_esperados);
  for (std::size_t i = 0; i < robo.size(); ++i) EXPECT_EQ(robo[i].severidade, dicas[i].severidade);
}

TEST(DicasFimAFim, LinhaComNumeroNaoFinitoNaoMudaOsCartoes) {
  const std::string original = ler_arquivo(CAMINHO);
  ASSERT_FALSE(original.empty());
  const auto esperadas = dicas_do_arquivo(original, SUJEITO_VOCE);
  // A line whose money is not a number is unreadable: the cards are those of the file without it.
  for (const char* linha :
       {"5999;2026.01.30 18:00:00;2026.01.30 18:20:00;EURUSD;buy;0.10;1.1;1.1;nan;-1.00;0.00;0;;"
        "1.09500;1.09500;;1.11000;0;0;10000.00;0\n",
        "5999;2026.01.30 18:00:00;2026.01.30 18:20:00;EURUSD;buy;0.10;1.1;1.1;5;-inf;0.00;0;;"
        "1.09500;1.09500;;1.11000;0;0;10000.00;0\n"}) {
    const auto dicas = dicas_do_arquivo(original + linha, SUJEITO_VOCE);
    ASSERT_EQ(ids(dicas), ids(esperadas)) << linha;
    for (std::size_t i = 0; i < dicas.size(); ++i) EXPECT_EQ(dicas[i].texto, esperadas[i].texto);
  }
}

// A small account, a day's operations at a time from Monday 2024-01-01: each result is one
// operation risking 10 to its stop, kept where it was set unless `afastado`.
struct ContaPequena {
  std::vector<Operacao> ops;
  void dia(int dia, std::vector<double> resultados, std::vector<bool> afastado = {}) {
    std::string data = texto_do_dia_civil(19723 + dia);
    std::replace(data.begin(), data.end(), '-', '.');
    for (std::size_t i = 0; i < resultados.size(); ++i) {
      Operacao o;
      o.abertura = preencher("{0} 10:{1:02}:00", {data, i * 5});
      o.fechamento = preencher("{0} 10:{1:02}:00", {data, i * 5 + 3});
      o.symbol = "WINJ24";
      o.type = "buy";
      o.volume = 1;
      o.valor_ponto = 1;
      o.preco_ent = 100;
      o.sl_inicial = o.sl_ultimo = 90;
      o.profit = resultados[i];
      o.tem_dados_stop = true;
      o.status_stop = StatusStop::Mantido;
      if (i < afastado.size() && afastado[i]) {
        o.sl_ultimo = 80;
        o.status_stop = StatusStop::Afastado;
      }
      ops.push_back(o);
    }
  }
};

TEST(DicasFimAFim, FrasesDizemOQueSeusNumerosContam) {
  // Nine weeks: a day that lost 1000, losing days of 10, one of 35; four stops moved away, three
  // of them in operations that ended in profit; the losses outweigh the gains.
  ContaPequena c;
  c.dia(0, {-1000});
  c.dia(3, {-10});
  c.dia(10, {-10});
  c.dia(16, {-35});
  c.dia(22, {-10});
  for (int d : {7, 13, 19, 25, 28, 31}) c.dia(d, {5, 5, -5}, {d == 7, d == 19 || d == 25, d == 31});
  std::vector<const Operacao*> refs;
  for (const auto& o : c.ops) refs.push_back(&o);
  const auto dicas = gerar_dicas(calcular_metricas(refs, 10000), "R$", SUJEITO_VOCE, FusoConta{});
  const auto marcos = gerar_marcos(refs, "R$");

  const Dica* arrastado = achar(dicas, "stop-arrastado");
  ASSERT_NE(arrastado, nullptr);
  EXPECT_EQ(arrastado->titulo, "Em algumas operações o stop foi afastado");
  EXPECT_EQ(arrastado->texto.rfind("Em 4 operações o stop foi afastado depois da entrada.", 0), 0u)
      << arrastado->texto;

  const Dica* ruina = achar(dicas, "risco-de-ruina");
  ASSERT_NE(ruina, nullptr);
  EXPECT_EQ(ruina->titulo, "Risco de perder metade da conta: 100%");
  EXPECT_EQ(ruina->acao.find("pela metade"), std::string::npos) << ruina->acao;
  EXPECT_NE(ruina->acao.find("vantagem de cada operação"), std::string::npos) << ruina->acao;

  // The day that lost 1000 does not widen the usual losing day of 10: the day of 35 is out of
  // control, and only one figure on the page is called the usual daily loss.
  const Dica* limite = achar(dicas, "limite-diario");
  ASSERT_NE(limite, nullptr);
  EXPECT_NE(limite->texto.find("perda média dos dias negativos do período"), std::string::npos)
      << limite->texto;
  std::size_t comuns = 0;
  const auto contar = [&](const std::string& texto) {
    comuns += texto.find("perda diária comum") != std::string::npos;
  };
  for (const auto& d : dicas) contar(d.titulo + d.texto + d.acao);
  for (const auto& m : marcos) {
    contar(m.titulo + m.texto + m.acao);
    EXPECT_FALSE(m.id.starts_with("dia-sob-controle")) << m.texto;
  }
  EXPECT_LE(comuns, 1u);
}

}  // namespace
}  // namespace vuro::teste
