#include <stdexcept>

#include "execucao.hpp"
#include "mt5/monitor.hpp"
#include "plataforma/arquivo_inteiro.hpp"
#include "plataforma/processo.hpp"
#include "plataformas_teste.hpp"
#include "texto.hpp"

namespace vuro::agentes {

namespace fs = std::filesystem;

namespace {

// The computer's zone for a whole-hour offset from UTC (the Etc zones count the other way).
std::string zona(std::int64_t minutos) {
  if (minutos % 60 != 0) throw std::runtime_error("fuso local do cBot: só horas inteiras");
  std::int64_t horas = -minutos / 60;
  if (horas == 0) return "Etc/UTC";
  return std::string("Etc/GMT") + (horas > 0 ? "+" : "") + std::to_string(horas);
}

std::vector<std::string> linhas(const std::optional<std::string>& texto) {
  std::vector<std::string> saida;
  if (!texto) return saida;
  for (std::string_view l : dividir(*texto, '\n')) {
    if (!l.empty()) saida.emplace_back(l);
  }
  return saida;
}

}  // namespace

Resultado executar_cbot(const Roteiro& roteiro, const ProgramasCtrader& programas,
                        const fs::path& pasta) {
  fs::path linha_do_tempo = pasta / "linha-do-tempo.txt";
  fs::path saida = pasta / "saida";
  // The computer's clock is the script's: libfaketime reads it from a file that the stand-in
  // rewrites as the script's time moves (stopped in between, as the script's steps take no time).
  fs::path relogio = pasta / "relogio.txt";
  auto rodar = [&] {
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    if (auto erro = gravar_arquivo_atomico(linha_do_tempo, linha_do_tempo_ctrader(roteiro))) {
      throw std::runtime_error(*erro);
    }
    if (auto erro =
            gravar_arquivo_atomico(relogio, std::to_string(segundos_de(roteiro.relogio)) + "\n")) {
      throw std::runtime_error(*erro);
    }
    Execucao e{programas.mono,
               {programas.simulador.string(), linha_do_tempo.string(), programas.robo.string(),
                saida.string(), (pasta / "cBots" / "CadrixMonitor").string()},
               {{"TZ", zona(roteiro.fuso_local_min)},
                {"LD_PRELOAD", programas.faketime.string()},
                {"FAKETIME_TIMESTAMP_FILE", relogio.string()},
                {"FAKETIME_FMT", "%s"},
                {"FAKETIME_NO_CACHE", "1"},
                {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                {"NO_FAKE_STAT", "1"}},
               std::chrono::seconds(120)};
    return executar_e_esperar(e);
  };
  FimDaExecucao fim = rodar();
  // On a busy machine Mono under libfaketime now and then dies by a signal, outside the robot's
  // code (whose failures end with a code): the script runs once more from an empty folder.
  if (!fim.codigo && !fim.estourou && !fim.erro_ao_iniciar) fim = rodar();
  if (fim.codigo != 0) {
    throw std::runtime_error(
        "o simulador do cTrader falhou (" +
        (fim.codigo ? std::to_string(*fim.codigo) : std::string("sem código")) + ")");
  }
  auto sandbox = ler_arquivo_inteiro(saida / "sandbox.txt");
  Resultado resultado;
  for (const auto& v : roteiro.verificacoes) {
    fs::path aqui = saida / ("verifica-" + std::to_string(v.numero));
    // Each file's time of writing on the script's clock, seen from the real one the status reads.
    std::uint64_t agora = agora_em_tempo_de_arquivo();
    const std::string idades = ler_arquivo_inteiro(aqui / "idades.txt").value_or("");
    std::map<std::string, std::int64_t> por_arquivo;
    for (std::string_view linha : dividir(idades, '\n')) {
      auto partes = dividir(linha, '\t');
      if (partes.size() != 2) continue;
      std::error_code erro;
      fs::path arquivo = aqui / std::string(partes[0]);
      if (!fs::exists(arquivo, erro)) continue;
      // Less than nothing: the computer's clock was set back since (a time in the future).
      std::int64_t idade = std::stoll(std::string(partes[1]));
      teste::definir_escrita(arquivo,
                             agora - static_cast<std::uint64_t>(idade) * UNIDADES_POR_SEGUNDO);
      por_arquivo[std::string(partes[0])] = idade;
    }
    for (const auto& c : roteiro.contas) {
      Saida s;
      fs::path conta = aqui / pasta_da_conta_ctrader(c);
      s.posicoes = ler_arquivo_inteiro(conta / "posicoes.csv");
      s.conta = ler_arquivo_inteiro(conta / "conta.csv");
      s.stops = ler_arquivo_inteiro(conta / "stops.csv");
      s.diagnostico = ler_arquivo_inteiro(conta / "diagnostico.txt");
      s.status = montar_status(conta, {});
      std::string login = std::to_string(c.login);
      s.diario = linhas(ler_arquivo_inteiro(aqui / ("diario-" + login + ".txt")));
      s.aviso = ler_arquivo_inteiro(aqui / ("aviso-" + login + ".txt")).value_or("");
      s.estado = ler_arquivo_inteiro(aqui / ("estado-" + login + ".txt")).value_or("");
      s.fora_do_sandbox = linhas(sandbox);
      const std::string prefixo = pasta_da_conta_ctrader(c) + "/";
      for (const auto& [caminho, idade] : por_arquivo) {
        if (caminho.starts_with(prefixo)) s.idades[caminho.substr(prefixo.size())] = idade;
      }
      resultado[v.numero][c.login] = std::move(s);
    }
  }
  return resultado;
}

}  // namespace vuro::agentes
