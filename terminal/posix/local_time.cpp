// The local time of day on a POSIX system.
#include <ctime>

#include "terminal/model/system_clock.h"

namespace kalip {

LocalTime SystemClock::local_now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm t{};
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &t);
  LocalTime lt;
  lt.year = t.tm_year + 1900;
  lt.month = t.tm_mon + 1;
  lt.day = t.tm_mday;
  lt.hour = t.tm_hour;
  lt.minute = t.tm_min;
  lt.second = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second shows as :59
  lt.hundredths = static_cast<int>(ts.tv_nsec / 10'000'000);
  return lt;
}

}  // namespace kalip
