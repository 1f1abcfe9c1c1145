# The tests of a cross build compare its programs with this machine's: the
# formula digits, the screens the browser and Windows walks expect and the
# manual's text come from a native build, the ci preset's (which the unit
# stage builds too). The fixture host_tools configures it if need be and
# brings those tools up to date before the first test that needs them.
set(KALIP_HOST_PRESET ci CACHE STRING
  "The preset of the native build whose tools a cross build's tests compare with")
set(KALIP_HOST_DIR ${PROJECT_SOURCE_DIR}/build/${KALIP_HOST_PRESET})
set(KALIP_HOST_DIGITS ${KALIP_HOST_DIR}/tools/kalip_formula_digits)
set(KALIP_HOST_SCREENS ${KALIP_HOST_DIR}/tests/web/web_native_screens)
set(KALIP_HOST_MANUAL_TEXT ${KALIP_HOST_DIR}/tools/kalip_manual_text)
add_test(NAME host_tools COMMAND sh -c
  "{ [ -f \"$0/CMakeCache.txt\" ] || cmake --preset \"$1\"; } && cmake --build --preset \"$1\" --target kalip_formula_digits web_native_screens kalip_manual_text"
  ${KALIP_HOST_DIR} ${KALIP_HOST_PRESET})
set_tests_properties(host_tools PROPERTIES FIXTURES_SETUP host_tools
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} TIMEOUT 3600 LABELS unit)
