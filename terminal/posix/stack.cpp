#include "terminal/posix/stack.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace kalip::posix {

namespace {

sigjmp_buf g_no_room;

void on_fault(int) { siglongjmp(g_no_room, 1); }

// Touches every page of `bytes` below the caller's frame, from the top
// down, as a growing stack is touched; then lets the whole pages go, so
// that the stack keeps its room without holding memory.
[[gnu::noinline]] void touch(std::size_t bytes) {
  volatile char* p = static_cast<volatile char*>(__builtin_alloca(bytes));
  for (std::size_t off = bytes; off > 0; off -= off < 4096 ? off : 4096) p[off - 1] = 0;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto first = (reinterpret_cast<std::uintptr_t>(p) + page - 1) / page * page;
  const auto last = (reinterpret_cast<std::uintptr_t>(p) + bytes) / page * page;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace

bool reserve_heap(std::size_t bytes) {
  // Through a volatile pointer: a call to malloc and one to free with
  // nothing between them may otherwise be left out altogether.
  void* volatile p = std::malloc(bytes);
  if (p == nullptr) return false;
  std::free(p);
  return true;
}

bool reserve_stack(std::size_t bytes) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur < bytes + 64 * 1024)
    return false;

  // A page that cannot be had faults: the handler, on a stack of its own,
  // comes back here.
  alignas(16) static char fault_stack[16 * 1024];
  stack_t alt{}, old_alt{};
  alt.ss_sp = fault_stack;
  alt.ss_size = sizeof fault_stack;
  if (::sigaltstack(&alt, &old_alt) != 0) return false;
  struct sigaction sa{}, old_segv{}, old_bus{};
  sa.sa_handler = on_fault;
  sa.sa_flags = SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGSEGV, &sa, &old_segv);
  ::sigaction(SIGBUS, &sa, &old_bus);

  bool ok = true;
  if (sigsetjmp(g_no_room, 1) == 0)
    touch(bytes);
  else
    ok = false;

  ::sigaction(SIGSEGV, &old_segv, nullptr);
  ::sigaction(SIGBUS, &old_bus, nullptr);
  ::sigaltstack(&old_alt, nullptr);
  return ok;
}

}  // namespace kalip::posix
