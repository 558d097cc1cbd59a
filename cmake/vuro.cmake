# vuro_testes(<name> <folder> <libraries>...): one GoogleTest executable made of every *_test.cpp
# found under <folder>, registered with CTest. New test files are picked up without editing CMake.
function(vuro_testes nome pasta)
  if(NOT BUILD_TESTING OR VURO_FUZZ)
    return()
  endif()
  file(GLOB_RECURSE fontes CONFIGURE_DEPENDS "${pasta}/*_test.cpp")
  if(NOT fontes)
    return()
  endif()
  add_executable(${nome} ${fontes})
  target_link_libraries(${nome} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_include_directories(${nome} PRIVATE "${CMAKE_SOURCE_DIR}/tests/comum")
  target_compile_definitions(${nome} PRIVATE VURO_DIR_DADOS="${VURO_DIR_DADOS}")
  gtest_discover_tests(${nome} DISCOVERY_TIMEOUT 120 TEST_FILTER "-*Rodando.*"
    PROPERTIES ENVIRONMENT "VURO_DIR_DADOS=${VURO_DIR_DADOS}")
  # Suites named ...Rodando start a fake running terminal, which every listing of the computer
  # sees: they run alone.
  gtest_discover_tests(${nome} DISCOVERY_TIMEOUT 120 TEST_FILTER "*Rodando.*"
    PROPERTIES ENVIRONMENT "VURO_DIR_DADOS=${VURO_DIR_DADOS}" RUN_SERIAL TRUE)
endfunction()

# Sources of a folder, minus tests, fuzz targets and benchmarks.
function(vuro_fontes saida pasta)
  file(GLOB_RECURSE fontes CONFIGURE_DEPENDS "${pasta}/*.cpp")
  list(FILTER fontes EXCLUDE REGEX "_(test|fuzz|bench)\\.cpp$")
  set(${saida} ${fontes} PARENT_SCOPE)
endfunction()
