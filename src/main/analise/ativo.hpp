#pragma once
// The page of one traded symbol over a chosen period, opened from inside an account tab.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "main/analise/conta.hpp"

namespace vuro {

class ContaPreparada;

struct ResultadoAtivo {
  bool ok = false;
  std::string erro;  // plain text, shown as text in the asset box
  std::string html;  // the asset block followed by its observations template
  std::uint64_t n = 0;
};

// `ativo` is compared byte for byte; `de` and `ate` are YYYY-MM-DD. The period holds no day
// after `hoje` (and tomorrow), the computer's date, when it is given.
ResultadoAtivo montar_ativo(const ContaCarregada& conta, std::string_view ativo,
                            std::string_view de, std::string_view ate, std::string_view hoje = {});
// The same of an account kept open, whose balance is known already.
ResultadoAtivo montar_ativo(const ContaPreparada& preparada, std::string_view ativo,
                            std::string_view de, std::string_view ate, std::string_view hoje = {});
ResultadoAtivo analisar_ativo(std::string_view tipo, std::string_view valor, std::string_view ativo,
                              std::string_view de, std::string_view ate);

// Takes the page over instead of copying it.
nlohmann::ordered_json serializar_resultado_ativo(ResultadoAtivo&& r);

}  // namespace vuro
