/*
 * Parses terminal texts already held in memory. A window title is split on " - " into account,
 * server and last part, and journal lines are scanned for account, server and company. It also
 * reads the monitor's version value. ler_texto_do_diario feeds each trimmed line to
 * ler_linha_do_diario, which overwrites fields in place, so later matching lines win.
 */
#include "mt5/leitura_terminal.hpp"

#include <algorithm>
#include <vector>

#include "numeros.hpp"
#include "texto.hpp"

namespace vuro {

namespace {

bool eh_digitos(std::string_view s) {
  // An empty text fails, so an empty first title part or a quoted '' is never taken as an account.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text up to the first `fim` (the whole rest when there is none), trimmed.
std::string ate(std::string_view texto, std::string_view fim) {
  return std::string(aparar(texto.substr(0, texto.find(fim))));
}

void ler_linha_do_diario(std::string_view linha, DadosDoDiario& dados) {
  constexpr std::string_view AUTORIZADO = "authorized on ";
  constexpr std::string_view SINCRONIZADO = "terminal synchronized with ";
  auto abre = linha.find('\'');
  if (abre == std::string_view::npos) return;
  auto fecha = linha.find('\'', abre + 1);
  if (fecha == std::string_view::npos) return;
  std::string_view token = linha.substr(abre + 1, fecha - abre - 1);
  // Only a quoted token of ASCII digits counts. Lines with 'x', an unclosed quote or '' are
  // dropped before any marker is searched for.
  if (!eh_digitos(token)) return;
  if (auto p = linha.find(AUTORIZADO); p != std::string_view::npos) {
    dados.conta = token;
    dados.servidor = ate(linha.substr(p + AUTORIZADO.size()), " through ");
  } else if (auto q = linha.find(SINCRONIZADO); q != std::string_view::npos) {
    dados.conta = token;
    dados.empresa = ate(linha.substr(q + SINCRONIZADO.size()), ":");
  }
}

}  // namespace

std::optional<TituloTerminal> ler_titulo_terminal(std::string_view titulo) {
  constexpr std::string_view SEPARADOR = " - ";
  std::vector<std::string_view> partes;
  for (std::size_t inicio = 0;;) {
    std::size_t fim = titulo.find(SEPARADOR, inicio);
    if (fim == std::string_view::npos) {
      partes.push_back(aparar(titulo.substr(inicio)));
      break;
    }
    partes.push_back(aparar(titulo.substr(inicio, fim - inicio)));
    inicio = fim + SEPARADOR.size();
  }
  // The chart's symbol and period come last, in brackets.
  while (!partes.empty() && !partes.back().empty() && partes.back().front() == '[') {
    partes.pop_back();
  }
  if (partes.size() < 2 || !eh_digitos(partes[0])) return std::nullopt;
  TituloTerminal lido;
  lido.conta = partes[0];
  lido.servidor = ate(partes[1], ":");
  // Example: "77 - Srv: Real - Netting" has three parts, so ultima stays empty. The company is
  // taken only when there is a fourth part.
  if (partes.size() >= 4) lido.ultima = partes.back();
  return lido;
}

void ler_texto_do_diario(std::string_view texto, DadosDoDiario& dados) {
  for (std::string_view linha : dividir(aparar(texto), '\n')) ler_linha_do_diario(linha, dados);
}

std::uint32_t ler_versao_do_monitor(std::string_view valor) {
  // A value ler_sem_sinal rejects, such as text or a number above UINT32_MAX, becomes 0.
  return static_cast<std::uint32_t>(ler_sem_sinal(aparar(valor), UINT32_MAX).value_or(0));
}

std::uint32_t versao_no_texto(std::string_view texto) {
  constexpr std::string_view CHAVE = "ea_versao;";
  for (std::string_view linha : dividir(texto, '\n')) {
    if (linha.starts_with(CHAVE)) return ler_versao_do_monitor(linha.substr(CHAVE.size()));
  }
  return 0;
}

}  // namespace vuro
