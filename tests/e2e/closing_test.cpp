// The end of the program: what is typed for it stays with it.
#include <signal.h>

#include <string>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

// Keys typed at the closing screen while the program could not read them
// (stopped), then the program ended: the shell does not get them.
TEST(Closing, KeysTypedAtTheClosingScreenNeverReachTheShell) {
  Session s(options());
  ASSERT_TRUE(reach_main_menu(s));
  s.send("6");
  ASSERT_TRUE(s.wait_text(10, "═══", 1, kLong)) << pty::dump(s);
  s.signal(SIGSTOP);
  ASSERT_TRUE(s.wait_stopped(kLong));
  s.send("ls -l\r");
  // Ended before it reads them: the ending signal is seen first.
  s.signal(SIGTERM);
  s.signal(SIGCONT);
  auto e = s.wait_exit(kLong);
  ASSERT_TRUE(e) << pty::dump(s);
  EXPECT_EQ(e->signal, SIGTERM) << e->describe();
  EXPECT_TRUE(restored(s));
  EXPECT_EQ(s.unread_input(), "");
}

}  // namespace
}  // namespace kalip::e2e
