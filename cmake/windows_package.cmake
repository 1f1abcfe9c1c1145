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

# The installer's licence page: the project's licence (packaging/copyright),
# in Turkish and English, as NSIS reads a text (CR LF, a byte order mark).
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/licence.txt.in
  ${PROJECT_BINARY_DIR}/licence.txt @ONLY NEWLINE_STYLE CRLF)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/licence.txt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME kalip)
set(CPACK_PACKAGE_VENDOR "kalip developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for the design of sheet-metal press tools")
set(CPACK_PACKAGE_FILE_NAME kalip-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY kalip)
set(CPACK_STRIP_FILES ON)

# The Start menu: kalip, kalip with a record in the Documents folder, the
# manual in both languages and the uninstaller (which CPack adds; the
# uninstaller knows the folder as $MUI_TEMP).
set(CPACK_PACKAGE_EXECUTABLES kalip kalip)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(kalip_record_link "$SMPROGRAMS\\$STARTMENU_FOLDER\\kalip (kayıt ile).lnk")
set(CPACK_NSIS_CREATE_ICONS_EXTRA
  "CreateShortCut '${kalip_record_link}' '$INSTDIR\\kalip.exe' '--record-daily' '$INSTDIR\\kalip.exe' 0")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\$MUI_TEMP\\\\kalip (kayıt ile).lnk'")
set(CPACK_NSIS_MENU_LINKS KILAVUZ.html "kalip kılavuzu" MANUAL.html "kalip manual")
# The program's icon on the installer, the uninstaller and the entry in the
# list of programs.
set(CPACK_NSIS_MUI_ICON ${KALIP_ICON})
set(CPACK_NSIS_MUI_UNIICON ${KALIP_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME kalip.exe)

set(CPACK_NSIS_PACKAGE_NAME "kalip ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "kalip ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_UNINSTALL_NAME uninstall)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The default target is a 32-bit ANSI installer, which does nothing where
# only 64-bit programs run. The line at the foot of each page names the
# program, not the tool that made the installer (CPack's own setting of it
# trims the line, which makensis refuses off Windows).
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nBrandingText \\\"kalip ${PROJECT_VERSION}\\\"")
# The installer's own name says what it is.
file(WRITE ${PROJECT_BINARY_DIR}/cpack_windows.cmake "
if(CPACK_GENERATOR STREQUAL \"NSIS\")
  set(CPACK_PACKAGE_FILE_NAME \"${CPACK_PACKAGE_FILE_NAME}-setup\")
endif()
")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_windows.cmake)
include(CPack)
