# vuro_gemeos_windows(<list> <suffix>): a file with a Windows twin beside it (x<suffix>.cpp and
# x_windows<suffix>.cpp) gives way to the twin on Windows; twins are left out elsewhere.
macro(vuro_gemeos_windows lista sufixo)
  if(WIN32)
    foreach(fonte ${${lista}})
      if(fonte MATCHES "^(.*)_windows${sufixo}\\.cpp$")
        list(REMOVE_ITEM ${lista} "${CMAKE_MATCH_1}${sufixo}.cpp")
      endif()
    endforeach()
  else()
    list(FILTER ${lista} EXCLUDE REGEX "_windows${sufixo}\\.cpp$")
  endif()
endmacro()

# vuro_testes(<name> <folder> <libraries>...): one GoogleTest executable made of every *_test.cpp
# found under <folder>, registered with CTest. New test files are picked up without editing CMake.
set(VURO_CABECALHOS_DE_TESTE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <chrono> <cmath>
  <filesystem> <limits> <map> <optional> <regex> <string> <string_view> <thread> <vector>)

# A test's own code only sets up cases and compares: optimised lightly, it builds in two thirds
# of the time. What it tests comes from the program's libraries, optimised in full.
function(vuro_otimizar_pouco nome)
  target_compile_options(${nome} PRIVATE $<$<CONFIG:Release>:-O1>)
endfunction()

function(vuro_testes nome pasta)
  if(NOT BUILD_TESTING OR VURO_FUZZ)
    return()
  endif()
  file(GLOB_RECURSE fontes CONFIGURE_DEPENDS "${pasta}/*_test.cpp")
  # Tests of a Windows twin (x_windows_test.cpp) stand in for x_test.cpp there, as the sources do.
  vuro_gemeos_windows(fontes "_test")
  if(NOT fontes)
    return()
  endif()
  add_executable(${nome} ${fontes})
  target_link_libraries(${nome} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_include_directories(${nome} PRIVATE "${CMAKE_SOURCE_DIR}/tests/comum")
  target_compile_definitions(${nome} PRIVATE VURO_DIR_DADOS="${VURO_DIR_DADOS}")
  # Every test file includes GoogleTest and most of the standard library: parsed once per target
  # (a CI machine of two cores spends most of its time compiling).
  target_precompile_headers(${nome} PRIVATE ${VURO_CABECALHOS_DE_TESTE})
  vuro_otimizar_pouco(${nome})
  gtest_discover_tests(${nome} DISCOVERY_TIMEOUT 120 TEST_FILTER "-*Rodando.*"
    PROPERTIES ENVIRONMENT "VURO_DIR_DADOS=${VURO_DIR_DADOS}")
  # Suites named ...Rodando start a fake running terminal, which every listing of the computer
  # sees: they run alone.
  gtest_discover_tests(${nome} DISCOVERY_TIMEOUT 120 TEST_FILTER "*Rodando.*"
    PROPERTIES ENVIRONMENT "VURO_DIR_DADOS=${VURO_DIR_DADOS}" RUN_SERIAL TRUE)
endfunction()

# Sources of a folder, minus tests, fuzz targets and benchmarks, with their Windows twins.
function(vuro_fontes saida pasta)
  file(GLOB_RECURSE fontes CONFIGURE_DEPENDS "${pasta}/*.cpp")
  list(FILTER fontes EXCLUDE REGEX "_(test|fuzz|bench)\\.cpp$")
  vuro_gemeos_windows(fontes "")
  set(${saida} ${fontes} PARENT_SCOPE)
endfunction()
