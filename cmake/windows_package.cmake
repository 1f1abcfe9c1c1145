# The Windows packages, built by `cpack --preset windows` (or `cpack` in
# build/windows): a zip with kalip.exe and a text in Turkish and English on
# how to start it, and an NSIS installer (64-bit, Unicode) with a
# Start-menu entry and an uninstaller.
install(TARGETS kalip RUNTIME DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/OKUBENI.txt.in
  ${PROJECT_BINARY_DIR}/OKUBENI.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/OKUBENI.txt DESTINATION .)
# The manual as HTML beside it, under names a Windows user reads.
install(FILES ${KALIP_MAN_DIR}/en/kalip.html DESTINATION . RENAME MANUAL.html)
install(FILES ${KALIP_MAN_DIR}/tr/kalip.html DESTINATION . RENAME KILAVUZ.html)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME kalip)
set(CPACK_PACKAGE_VENDOR "kalip developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for the design of sheet-metal press tools")
set(CPACK_PACKAGE_FILE_NAME kalip-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY kalip)
set(CPACK_STRIP_FILES ON)

# The Start-menu entry runs kalip.exe from the installation folder.
set(CPACK_PACKAGE_EXECUTABLES kalip kalip)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_PACKAGE_NAME "kalip ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "kalip ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_UNINSTALL_NAME uninstall)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The default target is a 32-bit ANSI installer, which does nothing where
# only 64-bit programs run.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# The installer's own name says what it is.
file(WRITE ${PROJECT_BINARY_DIR}/cpack_windows.cmake "
if(CPACK_GENERATOR STREQUAL \"NSIS\")
  set(CPACK_PACKAGE_FILE_NAME \"${CPACK_PACKAGE_FILE_NAME}-setup\")
endif()
")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_windows.cmake)
include(CPack)
