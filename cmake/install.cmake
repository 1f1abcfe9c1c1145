# What `cmake --install` puts where: the program, its manual pages in English
# and Turkish, the applications-menu entry and its icon, and the documents.
include(GNUInstallDirs)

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

# Windows has its own install: the .exe and a start text, in a zip and an
# installer.
if(KALIP_PLATFORM STREQUAL "windows")
  include(${CMAKE_CURRENT_LIST_DIR}/windows_package.cmake)
  return()
endif()

install(TARGETS kalip RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages: the version and date filled in, the table of material
# strengths printed from the program's own (a cross-built tool runs under
# the emulator), then compressed the way Debian keeps them (no name or time
# stamp in the gzip header).
add_executable(kalip_manual_materials ${PROJECT_SOURCE_DIR}/tools/src/manual_materials.cpp)
target_link_libraries(kalip_manual_materials PRIVATE kalip_dies kalip_options)
set(KALIP_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(kalip_manuals "")
foreach(lang en tr)
  set(suffix "")
  set(dir ${CMAKE_INSTALL_MANDIR}/man1)
  if(NOT lang STREQUAL en)
    set(suffix ".${lang}")
    set(dir ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
  endif()
  set(page ${KALIP_MAN_DIR}/${lang}/kalip.1)
  configure_file(${PROJECT_SOURCE_DIR}/doc/kalip${suffix}.1.in ${page}.in @ONLY)
  add_custom_command(OUTPUT ${page}
    COMMAND kalip_manual_materials ${lang} ${page}.in ${page}
    DEPENDS kalip_manual_materials ${page}.in
    COMMENT "Printing the material strengths into the ${lang} manual page")
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9 -n -c ${page} > ${page}.gz
    DEPENDS ${page} ${PROJECT_SOURCE_DIR}/doc/kalip${suffix}.1.in
    COMMENT "Compressing the ${lang} manual page")
  list(APPEND kalip_manuals ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${dir})
endforeach()
add_custom_target(kalip_manuals ALL DEPENDS ${kalip_manuals})

# The menu entry's second action starts the program through kalip-record,
# which keeps a record in the documents folder, one file a day.
set(KALIP_RECORD_COMMAND ${CMAKE_INSTALL_FULL_LIBEXECDIR}/kalip/kalip-record)
configure_file(${PROJECT_SOURCE_DIR}/packaging/kalip.desktop.in
  ${PROJECT_BINARY_DIR}/kalip.desktop @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kalip.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/kalip-record
  DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kalip)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kalip.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The README with the screen pictures it shows, and the list of changes
# under the name Debian gives an upstream changelog.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/CHANGELOG.md > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
add_custom_target(kalip_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/pictures
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc FILES_MATCHING PATTERN "*.svg" PATTERN "*.png")
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
