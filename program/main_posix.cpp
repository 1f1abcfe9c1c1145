// kalip: the press-tool calculator on the terminal it is started in.
#include "program/posix_platform.h"

int main(int argc, char** argv) {
  kalip::program::PosixPlatform platform(argc, argv);
  return kalip::program::run(platform);
}
