/*
 * Turns the exception being handled into an exit status, signal and message by rethrowing it and
 * letting the first matching handler build the Ending.
 */
#include "shell/ending.h"

#include <exception>
#include <new>

#include "terminal/model/run_time_error.h"

namespace kalip::shell {

Ending current_ending() {
  try {
    throw;
  } catch (const ProgramEnd& end) {
    return Ending{end.status, end.signal, {}};
  } catch (const std::bad_alloc&) {
    // Must stand before std::exception, its base class, which would otherwise take it.
    return Ending{kNoResource, 0, "out of memory"};
  } catch (const std::exception& e) {
    return Ending{kSoftwareFailure, 0, e.what()};
  } catch (...) {
    return Ending{kSoftwareFailure, 0, "internal error"};
  }
}

}  // namespace kalip::shell
