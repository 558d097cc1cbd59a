#include <cstring>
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
    // Mono's sleeps on the monotonic clock go around libfaketime (sono_monotonico.c).
    Execucao e{programas.mono,
               {programas.simulador.string(), linha_do_tempo.string(), programas.robo.string(),
                saida.string(), (pasta / "cBots" / "CadrixMonitor").string()},
               {{"TZ", zona_do_computador(roteiro.fuso_local_min)},
                {"LD_PRELOAD", programas.sono.string() + " " + programas.faketime.string()},
                {"FAKETIME_TIMESTAMP_FILE", relogio.string()},
                {"FAKETIME_FMT", "%s"},
                {"FAKETIME_NO_CACHE", "1"},
                {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                {"NO_FAKE_STAT", "1"}},
               std::chrono::seconds(120)};
    return executar_e_esperar(e);
  };
  // A whole run ends with code 0 and the stand-in's mark written after the last step. Without
  // the mark, or by a signal, it ended early: that is the runtime's doing (Mono aborting writes
  // its crash report and may end with 0), never the robot's, whose every exception the stand-in
  // catches and shows as its state at the checkpoints. Such a run goes once more from an empty
  // folder; a fault that comes back fails here with what is known of it.
  auto inteira = [&](const FimDaExecucao& fim) {
    return fim.codigo == 0 && ler_arquivo_inteiro(saida / "fim.txt").has_value();
  };
  auto antes_do_fim = [&](const FimDaExecucao& fim) {
    return !fim.estourou && !fim.erro_ao_iniciar && (!fim.codigo || *fim.codigo == 0);
  };
  FimDaExecucao fim = rodar();
  if (!inteira(fim) && antes_do_fim(fim)) fim = rodar();
  if (!inteira(fim)) {
    std::string como =
        fim.erro_ao_iniciar ? std::string("não iniciou: ") + std::strerror(*fim.erro_ao_iniciar)
        : fim.estourou      ? std::string("passou de 120 s")
        : !fim.codigo       ? std::string("morreu por um sinal, duas vezes")
        : *fim.codigo == 0
            ? std::string("terminou com código 0 antes do fim da linha do tempo, duas vezes")
            : "código " + std::to_string(*fim.codigo);
    int verificacoes = 0;
    while (fs::exists(saida / ("verifica-" + std::to_string(verificacoes + 1)))) ++verificacoes;
    auto erro = ler_arquivo_inteiro(saida / "erro.txt");
    throw std::runtime_error("o simulador do cTrader falhou (" + como + "; " +
                             std::to_string(verificacoes) + " verificações gravadas)" +
                             (erro ? ":\n" + *erro : std::string()));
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
      abrir_como_o_programa(s, conta);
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
