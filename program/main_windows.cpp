// kalip.exe: the press-tool calculator in the Windows console it is
// started in (a window of its own when started from the desktop). The
// command line comes as UTF-16, whatever the code page.
#include "program/windows_platform.h"

int wmain(int argc, wchar_t** argv) {
  kalip::program::WindowsPlatform platform(argc, argv);
  return kalip::program::run(platform);
}
