# What `cmake --install` puts where: the program, its manual pages in English
# and Turkish, the applications-menu entry and its icon, and the documents.
include(GNUInstallDirs)

# The manual pages, and the same as HTML.
include(${CMAKE_CURRENT_LIST_DIR}/manual.cmake)

# Windows has its own install: the .exe, a start text and the manual, in a
# zip and an installer.
if(KALIP_PLATFORM STREQUAL "windows")
  include(${CMAKE_CURRENT_LIST_DIR}/windows_package.cmake)
  return()
endif()

install(TARGETS kalip RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages (manual.cmake), compressed the way Debian keeps them (no
# name or time stamp in the gzip header).
set(kalip_manuals "")
foreach(lang en tr)
  set(dir ${CMAKE_INSTALL_MANDIR}/man1)
  if(NOT lang STREQUAL en)
    set(dir ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
  endif()
  set(page ${KALIP_MAN_DIR}/${lang}/kalip.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9 -n -c ${page} > ${page}.gz
    DEPENDS ${page}
    COMMENT "Compressing the ${lang} manual page")
  list(APPEND kalip_manuals ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${dir})
endforeach()
add_custom_target(kalip_manuals ALL DEPENDS ${kalip_manuals})
add_dependencies(kalip_manuals kalip_manual_pages)

# The menu entry's second action starts the program through kalip-record,
# which keeps a record in the documents folder, one file a day. The entry
# names the script by its full path, so it is written when it is installed,
# under the prefix of that install: cpack installs under /usr, whatever the
# build was configured with. The build's own copy (for tools/emulators)
# names the configured prefix.
set(KALIP_RECORD_COMMAND ${CMAKE_INSTALL_FULL_LIBEXECDIR}/kalip/kalip-record)
configure_file(${PROJECT_SOURCE_DIR}/packaging/kalip.desktop.in
  ${PROJECT_BINARY_DIR}/kalip.desktop @ONLY)
install(CODE "
  set(KALIP_RECORD_COMMAND \"${CMAKE_INSTALL_LIBEXECDIR}/kalip/kalip-record\")
  if(NOT IS_ABSOLUTE \"\${KALIP_RECORD_COMMAND}\")
    set(KALIP_RECORD_COMMAND \"\${CMAKE_INSTALL_PREFIX}/\${KALIP_RECORD_COMMAND}\")
  endif()
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/kalip.desktop.in\"
    \"${PROJECT_BINARY_DIR}/installed/kalip.desktop\" @ONLY)
")
install(FILES ${PROJECT_BINARY_DIR}/installed/kalip.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/kalip-record
  DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kalip)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kalip.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The README with the screen pictures it shows, and the list of changes
# under the name Debian gives an upstream changelog.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/doc/DEVELOPING.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/CHANGELOG.md > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
add_custom_target(kalip_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/pictures
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc FILES_MATCHING PATTERN "*.svg" PATTERN "*.png")
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
