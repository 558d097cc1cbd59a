include("${CMAKE_CURRENT_LIST_DIR}/partes_da_pagina.cmake")

# The page as the program carries it, assembled in the build folder from dist/: index.html is the
# page's frame, and the parts listed in dist/partes.txt (dist/estilo/, dist/script/) go into its
# one style block and its one inline script (cmake/montar_pagina.cmake), with the account pages'
# style sheet (one source for the sheet); the QR image is made from the contact link; every other
# file of dist/ is carried as it is.
#   vuro_montar_dist(<folder out> <list of files out>)
function(vuro_montar_dist pasta_saida arquivos_saida)
  set(dist "${CMAKE_SOURCE_DIR}/dist")
  set(saida "${CMAKE_CURRENT_BINARY_DIR}/dist")
  set(estilo "${CMAKE_SOURCE_DIR}/core/src/painel/estilo_painel.css")
  set(montar "${CMAKE_SOURCE_DIR}/cmake/montar_pagina.cmake")
  set(lista "${dist}/partes.txt")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${lista}")
  vuro_partes_da_pagina(partes "${lista}")
  file(GLOB_RECURSE arquivos CONFIGURE_DEPENDS "${dist}/*")
  set(fontes_da_pagina "${dist}/index.html" "${lista}" "${montar}")
  if(EXISTS "${estilo}")
    list(APPEND fontes_da_pagina "${estilo}")
  endif()
  foreach(parte ${partes})
    if(NOT EXISTS "${dist}/${parte}")
      message(FATAL_ERROR "${lista} names ${parte}, which is not in dist/")
    endif()
    list(APPEND fontes_da_pagina "${dist}/${parte}")
  endforeach()

  set(feitos)
  foreach(arquivo ${arquivos})
    file(RELATIVE_PATH relativo "${dist}" "${arquivo}")
    if(relativo STREQUAL "partes.txt" OR relativo STREQUAL "index.html")
      continue()
    endif()
    # A part the list forgets would silently drop out of the page.
    if(relativo MATCHES "^(estilo|script)/")
      if(NOT relativo IN_LIST partes)
        message(FATAL_ERROR "dist/${relativo} is not listed in ${lista}")
      endif()
      continue()
    endif()
    set(destino "${saida}/${relativo}")
    add_custom_command(OUTPUT "${destino}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${arquivo}" "${destino}"
      DEPENDS "${arquivo}" VERBATIM)
    list(APPEND feitos "${destino}")
  endforeach()

  set(pagina "${saida}/index.html")
  add_custom_command(OUTPUT "${pagina}"
    COMMAND "${CMAKE_COMMAND}" "-DDIST=${dist}" "-DESTILO=${estilo}" "-DSAIDA=${pagina}"
            -P "${montar}"
    DEPENDS ${fontes_da_pagina} VERBATIM)
  list(APPEND feitos "${pagina}")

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
