// The two monitoring agents proven on this machine: every scripted account under contas/ is
// played against the Expert Advisor (as C++, in a hedging and a netting terminal) and against
// the cBot (with Mono, in the stand-in platform). What they write is read with the program's
// own reader and status code and must meet the script's checkpoints, and the agents must agree
// on every record.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <regex>
#include <set>

#include "execucao.hpp"
#include "mt5/monitor.hpp"
#include "operacao.hpp"
#include "pasta_temporaria.hpp"
#include "texto.hpp"

namespace vuro::agentes {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view CABECALHO =
    "position_id;abertura;fechamento;symbol;type;volume;preco_ent;preco_sai;profit;commission;"
    "swap;magic;comment;sl_inicial;sl_ultimo;valor_ponto;tp;sl_mudancas;sl_afastamentos;"
    "saldo_abertura;posicoes_abertas";

std::vector<std::string> roteiros() {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(VURO_CONTAS_AGENTES)) {
    if (e.path().extension() == ".txt") nomes.push_back(e.path().stem().string());
  }
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

Roteiro roteiro(const std::string& nome) {
  return ler_roteiro(fs::path(VURO_CONTAS_AGENTES) / (nome + ".txt"));
}

std::string numero(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
template <class T>
std::string opcional(const std::optional<T>& v) {
  if (!v) return "-";
  if constexpr (std::is_floating_point_v<T>) {
    return numero(*v);
  } else {
    return std::to_string(*v);
  }
}
std::string opcional(const NumeroOpcional& v) {
  return opcional(std::optional<double>(v));
}

// Times on the server's clock moved to UTC, the cBot's clock (none for the cBot's own).
std::string em_utc(const std::string& hora, const Roteiro* r) {
  if (r == nullptr || hora.size() != 19) return hora;
  std::string iso = hora;
  iso[4] = iso[7] = '-';
  return hora_dos_agentes(r->servidor_em_utc(segundos_de(iso)));
}

const char* nome_status(StatusStop s) {
  return s == StatusStop::Mantido    ? "mantido"
         : s == StatusStop::Afastado ? "afastado"
                                     : "desconhecido";
}

std::map<std::string, std::string> campos(const Operacao& o, const Roteiro* servidor) {
  return {{"id", std::to_string(o.position_id)},
          {"abertura", em_utc(texto_do_momento(o.abertura), servidor)},
          {"fechamento", em_utc(texto_do_momento(o.fechamento), servidor)},
          {"ativo", std::string(o.symbol)},
          {"tipo", std::string(o.type)},
          {"volume", numero(o.volume)},
          {"preco_ent", numero(o.preco_ent)},
          {"preco_sai", numero(o.preco_sai)},
          {"lucro", numero(o.profit)},
          {"comissao", numero(o.commission)},
          {"swap", numero(o.swap)},
          {"magic", std::to_string(o.magic)},
          {"comentario", std::string(o.comment)},
          {"sl_inicial", opcional(o.sl_inicial)},
          {"sl_ultimo", opcional(o.sl_ultimo)},
          {"valor_ponto", opcional(o.valor_ponto)},
          {"tp", opcional(o.tp)},
          {"mudancas", opcional(o.sl_mudancas)},
          {"afastamentos", opcional(o.sl_afastamentos)},
          {"saldo_abertura", opcional(o.saldo_abertura)},
          {"abertas", opcional(o.posicoes_abertas)},
          {"status", nome_status(o.status_stop)}};
}

// Every record as one comparable line, in position order.
std::vector<std::string> registros(const Saida& s, const Roteiro* servidor) {
  std::vector<std::string> linhas;
  if (!s.posicoes) return linhas;
  for (const Operacao& o : ler_posicoes_csv(*s.posicoes)) {
    std::string linha;
    for (const auto& [chave, valor] : campos(o, servidor)) linha += chave + "=" + valor + " ";
    linhas.push_back(linha);
  }
  std::sort(linhas.begin(), linhas.end());
  return linhas;
}

bool mesmo_valor(const std::string& esperado, const std::string& visto) {
  if (esperado == visto) return true;
  double a, b;
  auto ra = std::from_chars(esperado.data(), esperado.data() + esperado.size(), a);
  auto rb = std::from_chars(visto.data(), visto.data() + visto.size(), b);
  return ra.ec == std::errc() && rb.ec == std::errc() &&
         ra.ptr == esperado.data() + esperado.size() && std::abs(a - b) < 1e-9;
}

// The number columns of posicoes.csv that are neither empty nor written with '.' as the only
// decimal mark (a reader that takes ',' too would hide a number written in the user's culture).
std::vector<std::string> numeros_fora_do_formato(const std::string& posicoes) {
  static const std::regex NUMERO("-?[0-9]+(\\.[0-9]+)?");
  static const std::set<std::size_t> TEXTOS = {1, 2, 3, 4, 12};
  std::vector<std::string> fora;
  auto linhas = dividir(posicoes, '\n');
  for (std::size_t l = 1; l < linhas.size(); ++l) {
    auto colunas = dividir(linhas[l], ';');
    for (std::size_t c = 0; c < colunas.size(); ++c) {
      if (TEXTOS.count(c) || colunas[c].empty()) continue;
      if (!std::regex_match(colunas[c].begin(), colunas[c].end(), NUMERO)) {
        fora.push_back(std::string(colunas[c]));
      }
    }
  }
  return fora;
}

int linhas_de(const std::optional<std::string>& texto) {
  if (!texto) return 0;
  int n = 0;
  for (std::string_view l : dividir(*texto, '\n')) n += !l.empty();
  return n;
}

// One agent's run against the script's checkpoints.
void conferir(const Roteiro& r, const Resultado& resultado, const std::string& agente) {
  const bool ea = agente != "cbot";
  const Roteiro* servidor = ea ? &r : nullptr;  // the Expert Advisor writes the server's times
  for (const auto& v : r.verificacoes) {
    for (const auto& [login, s] : resultado.at(v.numero)) {
      SCOPED_TRACE(agente + ", verificação " + std::to_string(v.numero) + ", conta " +
                   std::to_string(login));
      if (s.posicoes) {
        EXPECT_TRUE(s.posicoes->starts_with(std::string(CABECALHO) + "\n")) << *s.posicoes;
        EXPECT_EQ(numeros_fora_do_formato(*s.posicoes), std::vector<std::string>{});
      }
      // A reader must never meet half a file; the cBot's sandbox must allow every call.
      EXPECT_EQ(s.escritas_no_lugar, std::vector<std::string>{});
      EXPECT_EQ(s.fora_do_sandbox, std::vector<std::string>{});
      // An exception that escapes the cBot stops it for good, on the platform as here: never
      // what an account wants, whatever else it checks; the journal says why.
      EXPECT_NE(s.estado, "caiu") << ::testing::PrintToString(s.diario);
    }
    for (const Expectativa& e : v.expectativas) {
      std::vector<std::string> p = e.palavras;
      if (p.size() >= 2 && p[p.size() - 2] == "so") {
        if (p.back() != (ea ? "ea" : "cbot")) continue;
        p.resize(p.size() - 2);
      }
      SCOPED_TRACE(agente + ", " + r.nome + ".txt:" + std::to_string(e.linha));
      const Saida& s = resultado.at(v.numero).at(e.conta);
      auto ops = s.posicoes ? ler_posicoes_csv(*s.posicoes) : std::vector<Operacao>{};
      const std::string& o = p[0];
      if (o == "operacoes") {
        EXPECT_EQ(ops.size(), std::stoul(p.at(1))) << s.posicoes.value_or("(sem posicoes.csv)");
      } else if (o == "ausente") {
        for (const auto& op : ops) EXPECT_NE(std::to_string(op.position_id), p.at(1));
      } else if (o == "posicao" || o == "local") {
        // "posicao 7@2": the second record of position 7 (a netting reversal writes two).
        // "local": as the program opens the folder, its times already on the computer's clock.
        const bool local = o == "local";
        if (local) ASSERT_EQ(s.recusa_do_programa, "");
        const auto& lista = local ? s.no_programa : ops;
        std::string id = p.at(1);
        std::size_t qual = 1;
        if (auto arroba = id.find('@'); arroba != std::string::npos) {
          qual = std::stoul(id.substr(arroba + 1));
          id.resize(arroba);
        }
        std::vector<const Operacao*> achadas;
        for (const auto& op : lista) {
          if (std::to_string(op.position_id) == id) achadas.push_back(&op);
        }
        ASSERT_GE(achadas.size(), qual) << "posição " << id << " ausente em\n"
                                        << s.posicoes.value_or("(sem posicoes.csv)");
        auto visto = campos(*achadas[qual - 1], local ? nullptr : servidor);
        for (std::size_t i = 2; i + 1 < p.size(); i += 2) {
          EXPECT_TRUE(visto.count(p[i])) << "campo desconhecido " << p[i];
          EXPECT_PRED2(mesmo_valor, p[i + 1], visto[p[i]]) << "posição " << id << ", " << p[i];
        }
      } else if (o == "campo") {
        ASSERT_TRUE(s.conta) << "sem conta.csv";
        auto mapa = ler_campos_conta(*s.conta);
        EXPECT_EQ(mapa[p.at(1)], p.at(2)) << p[1];
      } else if (o == "recebendo") {
        EXPECT_EQ(s.status.recebendo, p.at(1) == "sim");
      } else if (o == "conectado") {
        EXPECT_EQ(s.status.conectado, p.at(1) == "sim");
        if (p.at(1) == "sim") EXPECT_EQ(s.status.ea_versao, 4u);
      } else if (o == "idade") {
        ASSERT_TRUE(s.idades.count(p.at(1))) << p[1] << " nunca foi gravado";
        EXPECT_EQ(s.idades.at(p[1]), std::stoll(p.at(2))) << p[1];
      } else if (o == "stops") {
        EXPECT_EQ(linhas_de(s.stops), std::stoi(p.at(1))) << s.stops.value_or("(sem stops.csv)");
      } else if (o == "relogios") {
        EXPECT_EQ(linhas_de(s.relogios), std::stoi(p.at(1)))
            << s.relogios.value_or("(sem relogios.csv)");
      } else if (o == "aviso") {
        EXPECT_TRUE(std::regex_match(
            s.aviso, std::regex("CADRIX Vuro ativo — [0-9]+ operações enviadas ao aplicativo "
                                "\\([0-9]{2}:[0-9]{2}\\)")))
            << s.aviso;
      } else if (o == "diario") {
        EXPECT_TRUE(
            std::any_of(s.diario.begin(), s.diario.end(),
                        [&](const std::string& l) { return l.find(p.at(1)) != std::string::npos; }))
            << "nenhuma linha do diário tem: " << p[1];
      } else if (o == "diagnostico") {
        ASSERT_TRUE(s.diagnostico) << "sem diagnostico.txt";
        auto linhas = dividir(*s.diagnostico, '\n');
        EXPECT_NE(std::find(linhas.begin(), linhas.end(), p.at(1)), linhas.end())
            << "nenhuma linha é «" << p[1] << "» em\n"
            << *s.diagnostico;
      } else if (o == "estado") {
        EXPECT_EQ(s.estado, p.at(1));
      } else if (o == "sem_arquivos") {
        EXPECT_FALSE(s.posicoes);
        EXPECT_FALSE(s.conta);
      }
    }
  }
}

#ifdef VURO_MONO
ProgramasCtrader programas() {
  return {VURO_MONO, VURO_SIMULADOR_CTRADER, VURO_CBOT_DLL, VURO_FAKETIME, VURO_SONO_MONOTONICO};
}
#endif

class ContasRoteirizadas : public ::testing::TestWithParam<std::string> {
 protected:
  teste::PastaTemporaria pasta;
  Roteiro r = roteiro(GetParam());
};

TEST_P(ContasRoteirizadas, ExpertAdvisor) {
  for (const std::string& modo : r.modos) {
    Resultado resultado = executar_expert_advisor(r, modo, pasta / modo);
    conferir(r, resultado, "expert advisor " + modo);
  }
}

TEST_P(ContasRoteirizadas, CBot) {
#ifndef VURO_MONO
  GTEST_SKIP() << "sem Mono: o cBot não foi compilado";
#else
  if (r.so_metatrader) GTEST_SKIP() << "conta só de MetaTrader";
  conferir(r, executar_cbot(r, programas(), pasta / "cbot"), "cbot");
#endif
}

// Both agents' files read into the same records, checkpoint by checkpoint.
TEST_P(ContasRoteirizadas, OsAgentesConcordam) {
  std::vector<std::pair<std::string, Resultado>> execucoes;
  for (const std::string& modo : r.modos) {
    execucoes.emplace_back("expert advisor " + modo,
                           executar_expert_advisor(r, modo, pasta / modo));
  }
#ifdef VURO_MONO
  if (!r.so_metatrader)
    execucoes.emplace_back("cbot", executar_cbot(r, programas(), pasta / "cbot"));
#endif
  if (execucoes.size() < 2) GTEST_SKIP() << "um agente só";
  const auto& [primeiro, base] = execucoes.front();
  for (std::size_t i = 1; i < execucoes.size(); ++i) {
    const auto& [outro, resultado] = execucoes[i];
    for (const auto& v : r.verificacoes) {
      for (const auto& c : r.contas) {
        SCOPED_TRACE(primeiro + " × " + outro + ", verificação " + std::to_string(v.numero) +
                     ", conta " + std::to_string(c.login));
        const Saida& a = base.at(v.numero).at(c.login);
        const Saida& b = resultado.at(v.numero).at(c.login);
        // An account logged out of its MetaTrader terminal has no folder of its own there.
        if (!a.exibida || !b.exibida) continue;
        EXPECT_EQ(registros(a, &r), registros(b, outro == "cbot" ? nullptr : &r));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Agentes, ContasRoteirizadas, ::testing::ValuesIn(roteiros()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace vuro::agentes
