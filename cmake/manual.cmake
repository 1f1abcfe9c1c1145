# The manual in English and Turkish, from doc/kalip.1.in and
# doc/kalip.tr.1.in: the pages with the version, the date and the table of
# material strengths filled in (man/LANG/kalip.1), and the same pages as
# HTML for Windows and the browser page (man/LANG/kalip.html, a document of
# its own, and man/LANG/kalip.fragment.html, its text alone, to go inside
# another page). The table is printed by the program's own (a cross-built
# tool runs under the emulator).

# The first heading of CHANGELOG.md names this version and its date; the
# date goes on the manual pages and into the package's changelog.
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md kalip_release REGEX "^## " LIMIT_COUNT 1)
if(NOT kalip_release MATCHES "^## ([0-9.]+) - ([0-9]+-[0-9]+-[0-9]+)$")
  message(FATAL_ERROR "CHANGELOG.md: the first '## ' heading is not '## VERSION - YYYY-MM-DD'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md is at ${CMAKE_MATCH_1}, the project at ${PROJECT_VERSION}")
endif()
set(KALIP_RELEASE_DATE ${CMAKE_MATCH_2})

add_executable(kalip_manual_materials ${PROJECT_SOURCE_DIR}/tools/src/manual_materials.cpp)
target_link_libraries(kalip_manual_materials PRIVATE kalip_dies kalip_options)
if(EMSCRIPTEN)
  # Run under node, it reads and writes the build's own files; node as it
  # is (the toolchain's emulator passes an option today's node refuses).
  target_link_options(kalip_manual_materials PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sSINGLE_FILE
    -sNODERAWFS=1)
  find_program(KALIP_NODE node REQUIRED)
  set_target_properties(kalip_manual_materials PROPERTIES CROSSCOMPILING_EMULATOR ${KALIP_NODE})
endif()
set(KALIP_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(kalip_pages "")
set(kalip_html "")
# mandoc writes the HTML; Windows' zip and installer need it.
find_program(KALIP_MANDOC mandoc)
if(KALIP_PLATFORM STREQUAL "windows" AND NOT KALIP_MANDOC)
  message(FATAL_ERROR "The Windows build's manual is HTML made by mandoc: sudo apt install mandoc")
endif()
foreach(lang en tr)
  set(suffix "")
  if(NOT lang STREQUAL en)
    set(suffix ".${lang}")
  endif()
  set(page ${KALIP_MAN_DIR}/${lang}/kalip.1)
  configure_file(${PROJECT_SOURCE_DIR}/doc/kalip${suffix}.1.in ${page}.in @ONLY)
  add_custom_command(OUTPUT ${page}
    COMMAND kalip_manual_materials ${lang} ${page}.in ${page}
    DEPENDS kalip_manual_materials ${page}.in
    COMMENT "Printing the material strengths into the ${lang} manual page")
  list(APPEND kalip_pages ${page})
  set(html ${KALIP_MAN_DIR}/${lang}/kalip.html)
  set(fragment ${KALIP_MAN_DIR}/${lang}/kalip.fragment.html)
  add_custom_command(OUTPUT ${html} ${fragment}
    COMMAND ${CMAKE_COMMAND} -DMANDOC=${KALIP_MANDOC} -DPAGE=${page} -DLANGUAGE=${lang}
      -DHTML=${html} -DFRAGMENT=${fragment} -P ${PROJECT_SOURCE_DIR}/cmake/manual_html.cmake
    DEPENDS ${page} ${PROJECT_SOURCE_DIR}/cmake/manual_html.cmake
    COMMENT "Writing the ${lang} manual as HTML")
  list(APPEND kalip_html ${html} ${fragment})
endforeach()
add_custom_target(kalip_manual_pages DEPENDS ${kalip_pages})
add_dependencies(kalip_manual_pages kalip_emulator_ready)

# The HTML is built with everything on Windows and where the tests are
# built (they compare it with man's text); elsewhere on demand.
if(KALIP_MANDOC)
  set(all "")
  if(KALIP_PLATFORM STREQUAL "windows" OR BUILD_TESTING)
    set(all ALL)
  endif()
  add_custom_target(kalip_manual_html ${all} DEPENDS ${kalip_html})
else()
  add_custom_target(kalip_manual_html
    COMMAND ${CMAKE_COMMAND} -E echo "The HTML manual is made by mandoc: sudo apt install mandoc"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
add_dependencies(kalip_manual_html kalip_manual_pages)
