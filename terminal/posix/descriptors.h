// The descriptors the back end reads and writes the terminal through: its
// own, opened again from the terminal's name so that making them
// non-blocking does not touch the ones the shell shares with it, or else
// the standard ones made non-blocking, their flags put back at the end.
#pragma once

namespace kalip::posix {

class Descriptors {
 public:
  // Throws std::system_error.
  Descriptors();
  ~Descriptors();
  Descriptors(const Descriptors&) = delete;
  Descriptors& operator=(const Descriptors&) = delete;

  int in() const { return in_.fd; }
  int out() const { return out_.fd; }

 private:
  struct Taken {
    int fd = -1;
    bool own = false;  // opened here, closed at the end
    int flags = -1;    // a shared one's flags, to put back
    void take(int standard);
    void give_back();
  };
  Taken out_, in_;
};

// Standard input and standard output are both the same terminal (also
// where one of them is /dev/tty). On two terminals the modes would be set
// on one and the screen drawn on the other, and the terminal's answers
// would be read from a terminal that was not asked.
bool standard_streams_are_one_terminal();

}  // namespace kalip::posix
