# What the Windows build takes in place of the Linux packages (scripts/testar-windows.sh prepares
# the sources and libraries named here):
# - Unicode from the system's icu.dll (Windows 10 1903 and later): its C API without version
#   suffixes, linked through an import library made from icu.def with headers from ICU's source.
#   Wine has no icu.dll, so the tests get a stand-in of the same name built from that source.
# - libsodium, cross-built beforehand into VURO_SODIO (include/ and lib/).
# - Brotli's decoder, built here from its source (the embedded page is compressed with it).
# - GoogleTest built from Debian's source; nlohmann-json and asio as header-only copies.
# - The resource generator, a build tool, built natively.
set(VURO_ICU_FONTE "" CACHE PATH "ICU's source folder (the one holding common/ and data/)")
set(VURO_SODIO "" CACHE PATH "libsodium cross-built for Windows (prefix with include/ and lib/)")
set(VURO_BROTLI_FONTE "" CACHE PATH "Brotli's source folder (the one holding c/)")
set(VURO_GTEST_FONTE "/usr/src/googletest" CACHE PATH "GoogleTest's source")
foreach(pasta VURO_ICU_FONTE VURO_SODIO VURO_BROTLI_FONTE)
  if(NOT IS_DIRECTORY "${${pasta}}")
    message(FATAL_ERROR "${pasta} must name a folder (scripts/testar-windows.sh prepares it)")
  endif()
endforeach()

# Windows 10 is the oldest the program supports (icu.dll, GetSystemTimePreciseAsFileTime).
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX
  WIN32_LEAN_AND_MEAN)

# --- ICU ---------------------------------------------------------------------------------------
set(icu_def "${CMAKE_SOURCE_DIR}/cmake/icu.def")
set(icu_importacao "${CMAKE_BINARY_DIR}/icu/libicu_sistema.a")
add_custom_command(OUTPUT "${icu_importacao}"
  COMMAND "${CMAKE_DLLTOOL}" -d "${icu_def}" -D icu.dll -l "${icu_importacao}"
  DEPENDS "${icu_def}" VERBATIM)
add_custom_target(icu_importacao DEPENDS "${icu_importacao}")
add_library(icu_sistema STATIC IMPORTED GLOBAL)
set_target_properties(icu_sistema PROPERTIES IMPORTED_LOCATION "${icu_importacao}")
add_dependencies(icu_sistema icu_importacao)
add_library(ICU::uc INTERFACE IMPORTED GLOBAL)
target_include_directories(ICU::uc SYSTEM INTERFACE "${VURO_ICU_FONTE}/common")
# The system's DLL carries the C API under its plain names, and no C++ API.
target_compile_definitions(ICU::uc INTERFACE U_DISABLE_RENAMING=1 U_SHOW_CPLUSPLUS_API=0)
target_link_libraries(ICU::uc INTERFACE icu_sistema)

# The stand-in icu.dll for Wine: ICU's common library and its whole data, exporting what
# icu.def lists. Built once per build tree; the tests find it through WINEPATH.
file(GLOB icu_fontes "${VURO_ICU_FONTE}/common/*.cpp")
file(GLOB icu_dados "${VURO_ICU_FONTE}/data/in/icudt*l.dat")
list(LENGTH icu_dados n_dados)
if(NOT n_dados EQUAL 1)
  message(FATAL_ERROR "ICU's data archive not found under ${VURO_ICU_FONTE}/data/in")
endif()
string(REGEX MATCH "icudt([0-9]+)l" _ "${icu_dados}")
set(icu_dados_c "${CMAKE_BINARY_DIR}/icu/dados_icu.c")
file(WRITE "${icu_dados_c}.novo"
  "/* ICU's data archive as the entry point its common library looks for. */\n"
  "__asm__(\".section .rdata,\\\"dr\\\"\\n.balign 16\\n.globl icudt${CMAKE_MATCH_1}_dat\\n\"\n"
  "        \"icudt${CMAKE_MATCH_1}_dat:\\n.incbin \\\"${icu_dados}\\\"\\n.text\\n\");\n")
file(COPY_FILE "${icu_dados_c}.novo" "${icu_dados_c}" ONLY_IF_DIFFERENT)
set_source_files_properties("${icu_dados_c}" PROPERTIES OBJECT_DEPENDS "${icu_dados}")
add_library(icu_substituta SHARED ${icu_fontes} "${icu_dados_c}" "${icu_def}")
set_target_properties(icu_substituta PROPERTIES OUTPUT_NAME icu PREFIX "" IMPORT_PREFIX "lib"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/icu/dll" CXX_STANDARD 17)
target_include_directories(icu_substituta PRIVATE "${VURO_ICU_FONTE}/common")
target_compile_definitions(icu_substituta PRIVATE U_COMMON_IMPLEMENTATION U_STATIC_IMPLEMENTATION
  U_DISABLE_RENAMING=1 U_ATTRIBUTE_DEPRECATED=)
target_compile_options(icu_substituta PRIVATE -w -O2)
target_link_libraries(icu_substituta PRIVATE advapi32)

# Tests and build steps run through Wine with the stand-in in reach, in a Wine prefix of this
# build tree (scripts/testar-windows.sh keeps its server running for speed).
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(VURO_WINEPREFIX "${CMAKE_BINARY_DIR}/wine" CACHE PATH "Wine prefix of the tests")
  set(VURO_AMBIENTE_WINE "WINEPREFIX=${VURO_WINEPREFIX}" "WINEPATH=${CMAKE_BINARY_DIR}/icu/dll"
    "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml=")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${VURO_AMBIENTE_WINE};${VURO_WINE}")
  # A program that uses ICU runs at build time (its tests are listed through Wine): the
  # stand-in must be there before it links.
  add_dependencies(icu_sistema icu_substituta)
endif()

# --- libsodium ---------------------------------------------------------------------------------
add_library(vuro_sodio STATIC IMPORTED GLOBAL)
set_target_properties(vuro_sodio PROPERTIES IMPORTED_LOCATION "${VURO_SODIO}/lib/libsodium.a"
  INTERFACE_INCLUDE_DIRECTORIES "${VURO_SODIO}/include"
  INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
target_link_libraries(vuro_sodio INTERFACE advapi32)

# --- Brotli's decoder ----------------------------------------------------------------------------
file(GLOB brotli_fontes "${VURO_BROTLI_FONTE}/c/common/*.c" "${VURO_BROTLI_FONTE}/c/dec/*.c")
add_library(vuro_brotli STATIC ${brotli_fontes})
target_include_directories(vuro_brotli SYSTEM PUBLIC "${VURO_BROTLI_FONTE}/c/include")
target_compile_options(vuro_brotli PRIVATE -w -O2)

# --- header-only libraries, without the rest of the Linux include folder ------------------------
set(inclusoes "${CMAKE_BINARY_DIR}/inclusoes")
file(MAKE_DIRECTORY "${inclusoes}")
foreach(item nlohmann asio asio.hpp)
  if(NOT EXISTS "${inclusoes}/${item}")
    file(CREATE_LINK "/usr/include/${item}" "${inclusoes}/${item}" SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${inclusoes}")
add_library(vuro_asio INTERFACE IMPORTED GLOBAL)
target_include_directories(vuro_asio SYSTEM INTERFACE "${inclusoes}")
target_link_libraries(vuro_asio INTERFACE ws2_32 mswsock)

# --- GoogleTest --------------------------------------------------------------------------------
if(BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory("${VURO_GTEST_FONTE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
endif()

# --- the resource generator, for this machine ---------------------------------------------------
include(ExternalProject)
set(ferramentas "${CMAKE_BINARY_DIR}/ferramentas_nativas")
ExternalProject_Add(ferramentas_nativas
  SOURCE_DIR "${CMAKE_SOURCE_DIR}/src/plataforma/ferramentas"
  BINARY_DIR "${ferramentas}"
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS "${ferramentas}/gerar_recursos")
set(VURO_GERAR_RECURSOS "${ferramentas}/gerar_recursos")
