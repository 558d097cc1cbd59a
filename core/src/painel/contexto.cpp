#include "painel/contexto.hpp"

#include <cstdlib>

#include "modelo.hpp"

namespace vuro {

namespace {

constexpr std::string_view NOTA_SEM_FUSO =
    "Esta fonte não diz em que fuso está o servidor da corretora, e sem isso não dá para saber em "
    "que sessão cada operação caiu. Conectando pelo MetaTrader (com o CadrixMonitor), esta divisão "
    "aparece.";
constexpr std::string_view NOTA_BASE =
    "As faixas acima estão no <b>horário do seu computador</b>. As sessões são marcadas pela "
    "abertura real dos mercados (Sydney/Tóquio, Londres, Nova York), então elas não mudam de lugar "
    "quando você viaja — o que muda é a hora que aparece no seu relógio.";
constexpr std::string_view NOTA_DIFERENCA =
    "{0}<br>⚠ O extrato do MetaTrader mostra <b>a hora do servidor</b>, que está <b>{1} {2}</b> em "
    "relação ao seu computador. Se conferir uma operação lá e o horário parecer não bater com o "
    "daqui, é essa a diferença — nenhuma das duas está errada.";
constexpr std::string_view NOTA_MESMA_HORA =
    "{0} O servidor da sua corretora marca a mesma hora que o seu computador.";

std::int64_t resto_do_dia(std::int64_t minuto) {
  std::int64_t r = minuto % 1440;
  return r < 0 ? r + 1440 : r;
}

}  // namespace

std::string nota_do_fuso(const FusoConta& fuso) {
  if (!fuso.tem_fuso_servidor) return std::string(NOTA_SEM_FUSO);
  if (fuso.tem_servidor_menos_local && fuso.servidor_menos_local_min != 0) {
    std::int64_t m = std::llabs(static_cast<std::int64_t>(fuso.servidor_menos_local_min));
    std::int64_t h = m / 60, r = m % 60;
    std::string quanto =
        r == 0 ? preencher("{0}h", {static_cast<long long>(h)})
               : preencher("{0}h{1:02}", {static_cast<long long>(h), static_cast<long long>(r)});
    std::string_view sentido = fuso.servidor_menos_local_min > 0 ? "adiantado" : "atrasado";
    return preencher(NOTA_DIFERENCA, {NOTA_BASE, quanto, sentido});
  }
  return preencher(NOTA_MESMA_HORA, {NOTA_BASE});
}

std::string rotulo_da_sessao(const FusoConta& fuso, Sessao sessao) {
  auto i = static_cast<std::size_t>(sessao);
  if (i >= NOME_SESSAO.size()) return {};
  if (!fuso.tem_servidor_menos_local || !fuso.tem_fuso_servidor) return std::string(NOME_SESSAO[i]);
  // UTC to the computer's clock: + (server − UTC) − (server − local).
  std::int64_t desvio = static_cast<std::int64_t>(fuso.fuso_servidor_min) -
                        static_cast<std::int64_t>(fuso.servidor_menos_local_min);
  std::int64_t inicio = resto_do_dia(INICIO_SESSAO_UTC[i] + desvio) / 60;
  std::int64_t fim = resto_do_dia(FIM_SESSAO_UTC[i] + desvio) / 60;
  return preencher("{0} · {1:02}h–{2:02}h",
                   {NOME_SESSAO[i], static_cast<long long>(inicio), static_cast<long long>(fim)});
}

std::string quem_e_a_conta(const ContextoPainel& contexto) {
  if (!contexto.conta.empty()) return "conta " + contexto.conta;
  if (!contexto.arquivo.empty()) return "arquivo " + contexto.arquivo;
  return "conta não identificada";
}

}  // namespace vuro
