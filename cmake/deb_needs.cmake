# Run by cpack before it makes the Debian package: without dpkg-shlibdeps
# the package would be made with an empty Depends, and without file cpack
# stops with a message that does not say what to install.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(KALIP_FILE_PROGRAM file)
find_program(KALIP_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(NOT KALIP_FILE_PROGRAM OR NOT KALIP_SHLIBDEPS_PROGRAM)
  message(FATAL_ERROR "The Debian package needs file and dpkg-shlibdeps: "
    "sudo apt install file dpkg-dev")
endif()
