// Terminal types: one that cannot move its cursor is refused before
// anything is sent; no type at all gets the common sequences.
#include <string>

#include "tests/e2e/e2e_support.h"

namespace kalip::e2e {
namespace {

using pty::Session;

TEST(TerminalTypes, OneThatCannotMoveTheCursorIsRefusedWithTheTerminalUntouched) {
  pty::Options o = options();
  o.term = "dumb";
  o.colorterm = "";
  Session s(o);
  auto e = s.wait_exit(kLong);
  ASSERT_TRUE(e) << pty::dump(s);
  EXPECT_TRUE(e->exited && e->code == 2) << e->describe();
  EXPECT_EQ(s.bytes_written(), 0u);
  EXPECT_TRUE(pty::Session::same_modes(s.modes(), s.initial_modes()));
  const std::string err = s.error_output();
  EXPECT_NE(err.find("\"dumb\""), std::string::npos) << err;
  EXPECT_NE(err.find("TERM="), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

TEST(TerminalTypes, NoTypeAtAllRunsOnTheCommonSequences) {
  pty::Options o = options();
  o.term = "";
  o.colorterm = "";
  Session s(o);
  ASSERT_TRUE(reach_main_menu(s));
  ASSERT_TRUE(quit(s));
  EXPECT_TRUE(restored(s));
  EXPECT_EQ(s.error_output(), "");
}

}  // namespace
}  // namespace kalip::e2e
