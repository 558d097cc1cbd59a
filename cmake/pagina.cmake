# The page as the program carries it, assembled in the build folder from dist/: index.html with
# the account pages' style sheet put into its style block (one source for the sheet), the QR
# image made from the contact link, and every other file of dist/ as it is.
#   vuro_montar_dist(<folder out> <list of files out>)
function(vuro_montar_dist pasta_saida arquivos_saida)
  set(dist "${CMAKE_SOURCE_DIR}/dist")
  set(saida "${CMAKE_CURRENT_BINARY_DIR}/dist")
  set(estilo "${CMAKE_SOURCE_DIR}/core/src/painel/estilo_painel.css")
  set(montar "${CMAKE_SOURCE_DIR}/cmake/montar_pagina.cmake")
  file(GLOB_RECURSE arquivos CONFIGURE_DEPENDS "${dist}/*")
  set(feitos)
  foreach(arquivo ${arquivos})
    file(RELATIVE_PATH relativo "${dist}" "${arquivo}")
    set(destino "${saida}/${relativo}")
    if(relativo STREQUAL "index.html")
      set(dependencias "${arquivo}" "${montar}")
      if(EXISTS "${estilo}")
        list(APPEND dependencias "${estilo}")
      endif()
      add_custom_command(OUTPUT "${destino}"
        COMMAND "${CMAKE_COMMAND}" "-DPAGINA=${arquivo}" "-DESTILO=${estilo}" "-DSAIDA=${destino}"
                -P "${montar}"
        DEPENDS ${dependencias} VERBATIM)
    else()
      add_custom_command(OUTPUT "${destino}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${arquivo}" "${destino}"
        DEPENDS "${arquivo}" VERBATIM)
    endif()
    list(APPEND feitos "${destino}")
  endforeach()

  # The QR code of the default contact link, black on transparent with its own quiet zone.
  find_program(QRENCODE qrencode REQUIRED)
  set(enderecos "${CMAKE_SOURCE_DIR}/src/atualizacao/enderecos.hpp")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${enderecos}")
  file(STRINGS "${enderecos}" linha REGEX "URL_CONTATO = \"[^\"]+\"")
  string(REGEX MATCH "\"([^\"]+)\"" _ "${linha}")
  if(NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "URL_CONTATO not found in ${enderecos}")
  endif()
  set(qr "${saida}/qr-instagram.png")
  add_custom_command(OUTPUT "${qr}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${saida}"
    COMMAND "${QRENCODE}" -t PNG -s 8 -m 4 -l M --foreground=000000 --background=FFFFFF00
            -o "${qr}" -- "${CMAKE_MATCH_1}"
    DEPENDS "${enderecos}" VERBATIM)
  list(APPEND feitos "${qr}")

  set(${pasta_saida} "${saida}" PARENT_SCOPE)
  set(${arquivos_saida} ${feitos} PARENT_SCOPE)
endfunction()
