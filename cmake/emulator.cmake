# Build steps that run a program of the build (the manual's material table,
# the icon) run it under the emulator in a cross build. Wine makes its
# prefix the first time it starts, and two steps starting it at once on a
# prefix not made yet could fail: kalip_emulator_ready starts it once, and
# such steps come after it.
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/emulator-ready.stamp
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit
    COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/emulator-ready.stamp
    COMMENT "Starting Wine once before the build's own programs run under it" VERBATIM)
  add_custom_target(kalip_emulator_ready DEPENDS ${PROJECT_BINARY_DIR}/emulator-ready.stamp)
else()
  add_custom_target(kalip_emulator_ready)
endif()
