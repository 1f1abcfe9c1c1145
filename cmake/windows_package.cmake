# The Windows packages, built by `cpack --preset windows`: a zip with
# kalip.exe and a text on how to start it, and an NSIS installer.
install(TARGETS kalip RUNTIME DESTINATION .)
