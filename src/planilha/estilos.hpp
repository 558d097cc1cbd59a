#pragma once
// The workbook's constant styles part, xl/styles.xml: number formats, fonts, fills, borders and
// the 14 cell formats that the sheet refers to by index.
#include <string_view>

namespace vuro {

extern const std::string_view ESTILOS_XML;

}  // namespace vuro
