// Tries several ways of doing one thing from the same starting point and
// keeps the one that writes the fewest bytes; on a tie the first tried.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace kalip::render {

inline std::size_t bytes_of(const std::string& s) { return s.size(); }
template <class T>
std::size_t bytes_of(const T& t) {
  return t.out.size();
}

template <class Trial>
class Cheapest {
 public:
  explicit Cheapest(Trial start) : start_(std::move(start)) {}

  // Runs `attempt` on a copy of the start. An attempt that returns false
  // could not be done and is not counted.
  template <class Attempt>
  void consider(Attempt&& attempt) {
    Trial t = start_;
    if constexpr (std::is_same_v<decltype(attempt(t)), bool>) {
      if (!attempt(t)) return;
    } else {
      attempt(t);
    }
    if (!best_ || bytes_of(t) < bytes_of(*best_)) best_ = std::move(t);
  }

  bool found() const { return best_.has_value(); }
  std::size_t best_bytes() const { return bytes_of(*best_); }
  Trial& best() { return *best_; }

 private:
  Trial start_;
  std::optional<Trial> best_;
};

}  // namespace kalip::render
