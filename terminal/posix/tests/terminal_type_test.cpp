#include "terminal/posix/terminal_type.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kalip::posix {
namespace {

// Descriptions compiled into a folder of their own, found through TERMINFO.
class TerminalType : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kalip-terminfo-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const std::string source = dir_ + "/test.src";
    std::ofstream(source) << "kalip-nocup|printing terminal,\n\tam, cols#80,\n\tbel=^G, cr=\\r, cud1=\\n,\n"
                             "kalip-cup|addressable terminal,\n\tcols#80, lines#25,\n"
                             "\tclear=\\E[H\\E[2J, cup=\\E[%i%p1%d;%p2%dH,\n"
                             // Numbers this large need the 32-bit format.
                             "kalip-direct|direct colour,\n\tcolors#0x1000000, pairs#0x10000,\n"
                             "\tcup=\\E[%i%p1%d;%p2%dH,\n"
                             "kalip-direct-nocup|direct colour without addressing,\n"
                             "\tcolors#0x1000000, pairs#0x10000, bel=^G,\n";
    const std::string tic = "tic -x -o " + dir_ + " " + source + " 2>/dev/null";
    ASSERT_EQ(std::system(tic.c_str()), 0);
    ::setenv("TERMINFO", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("TERMINFO");
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(TerminalType, ADescriptionWithoutCursorAddressingCannotShowTheScreen) {
  struct Case {
    const char* term;
    bool positions;
  };
  const Case cases[] = {
      {"kalip-nocup", false},
      {"kalip-cup", true},
      {"kalip-direct", true},
      {"kalip-direct-nocup", false},
      {"dumb", false},            // the system's own description
      {"xterm-256color", true},
      {"linux", true},
      {"", true},                 // unset: the common sequences
      {"kalip-undescribed", true},
      {"../kalip-nocup", true},   // no path is looked up
  };
  for (const Case& c : cases) EXPECT_EQ(positions_cursor(c.term), c.positions) << c.term;
}

// What lies under a type's name in an earlier folder and is no regular
// file of a description's size is no description: the later folders are
// looked at, and nothing waits (a FIFO would block an open until a writer
// came). Run in a child that an alarm ends, so that a hang fails.
TEST_F(TerminalType, OnlyARegularFileOfASaneSizeIsADescription) {
  const std::string other = dir_ + "/other";
  for (const char* sub : {"/k", "/6b"})
    std::filesystem::create_directories(other + sub);
  ASSERT_EQ(::mkfifo((other + "/k/kalip-nocup").c_str(), 0600), 0);
  std::filesystem::create_directories(other + "/k/kalip-cup");
  // A description with cursor addressing, padded far beyond any real one.
  std::filesystem::copy_file(dir_ + "/k/kalip-cup", other + "/k/kalip-direct-nocup");
  std::ofstream(other + "/k/kalip-direct-nocup", std::ios::app) << std::string(1 << 17, '\0');
  ::setenv("TERMINFO", other.c_str(), 1);
  ::setenv("TERMINFO_DIRS", dir_.c_str(), 1);
  EXPECT_EXIT(
      {
        ::alarm(5);
        const bool ok = !positions_cursor("kalip-nocup") && positions_cursor("kalip-cup") &&
                        !positions_cursor("kalip-direct-nocup");
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  ::unsetenv("TERMINFO_DIRS");
}

TEST_F(TerminalType, TheMessageNamesTheTypeOnOneLine) {
  const std::string m = cannot_position_message("dumb");
  EXPECT_NE(m.find("\"dumb\""), std::string::npos);
  EXPECT_NE(m.find("TERM="), std::string::npos);
  EXPECT_EQ(m.find('\n'), m.size() - 1);
}

}  // namespace
}  // namespace kalip::posix
