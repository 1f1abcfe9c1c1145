# Build steps that run a program of the build (the manual's material table,
# the icon) run it under the emulator in a cross build. The Windows build's
# programs run under Wine in a prefix of the build's own (build/windows/wine),
# without Wine's menu builder (it would copy the installer's Start-menu
# entries into this machine's applications menu), and with file names in
# UTF-8 whatever this machine's locale (with none, as on a bare machine,
# Wine writes "kayıt" as "kayD1t"). Wine makes its prefix the
# first time it starts, and two steps starting it at once on a prefix not
# made yet could fail: kalip_emulator_ready starts it once, and such steps
# come after it.
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
  set(KALIP_WINE ${CMAKE_CROSSCOMPILING_EMULATOR})
  set(KALIP_WINE_ENV WINEPREFIX=${PROJECT_BINARY_DIR}/wine WINEDEBUG=-all
    WINEDLLOVERRIDES=winemenubuilder.exe=d LC_CTYPE=C.UTF-8)
  set(CMAKE_CROSSCOMPILING_EMULATOR env ${KALIP_WINE_ENV} ${KALIP_WINE})
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/emulator-ready.stamp
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit
    COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/emulator-ready.stamp
    COMMENT "Starting Wine once before the build's own programs run under it" VERBATIM)
  add_custom_target(kalip_emulator_ready DEPENDS ${PROJECT_BINARY_DIR}/emulator-ready.stamp)
else()
  add_custom_target(kalip_emulator_ready)
endif()
