// What the POSIX back end needs that differs between POSIX systems, behind
// one file: os_linux.cpp on Linux. A port to another system (a BSD, macOS)
// gives its own in that file's place, and nothing else changes.
#pragma once

#include <span>

#include <sys/types.h>

namespace kalip::posix::os {

// A pipe whose two ends do not block and are closed across exec; false,
// with errno set, when it cannot be made.
bool make_wake_pipe(int ends[2]);

// The signals of this system, beyond those POSIX names, whose default
// action ends a process.
std::span<const int> more_ending_signals();
// The real-time signals, from first to last; none where first > last.
int first_realtime_signal();
int last_realtime_signal();

// Whether two descriptors lead to one terminal, as the system names the
// terminal behind each; -1 where it cannot say, 0 or 1 where it can.
int same_terminal_device(int a, int b);
// A device that stands for another terminal (/dev/tty, /dev/console).
bool stands_for_another_terminal(dev_t device);

}  // namespace kalip::posix::os
