// Keys as the program sees them, and the one keyboard queue every screen
// shares.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kalip {

// The Esc key's character, and the byte that begins a terminal's escape
// sequences.
inline constexpr std::uint8_t kEsc = 27;

// A character key gives one code page 857 character (Enter 13, Backspace 8,
// Tab 9, Esc 27, Ctrl+letter 1-26). An extended key gives none; `code` is
// then its PC keyboard scan code (see `scan`).
struct Key {
  bool extended = false;
  std::uint8_t code = 0;

  static constexpr Key ch(std::uint8_t c) { return Key{false, c}; }
  static constexpr Key ext(std::uint8_t s) { return Key{true, s}; }
  bool operator==(const Key&) const = default;
};

// Scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t kCtrlBreak = 0;  // Ctrl+Break
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75,
                              kRight = 77, kEnd = 79, kDown = 80,
                              kPageDown = 81, kInsert = 82, kDelete = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // 84..93
inline constexpr std::uint8_t kCtrlF1 = 94;   // 94..103
inline constexpr std::uint8_t kAltF1 = 104;   // 104..113
inline constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116,
                              kCtrlEnd = 117, kCtrlPageDown = 118,
                              kCtrlHome = 119;
inline constexpr std::uint8_t kAlt1 = 120;  // Alt+1..Alt+9, Alt+0: 120..129
inline constexpr std::uint8_t kAltMinus = 130, kAltEquals = 131;
inline constexpr std::uint8_t kCtrlPageUp = 132;
inline constexpr std::uint8_t kF11 = 133, kF12 = 134;
inline constexpr std::uint8_t kShiftF11 = 135, kShiftF12 = 136,
                              kCtrlF11 = 137, kCtrlF12 = 138, kAltF11 = 139,
                              kAltF12 = 140;
inline constexpr std::uint8_t kCtrlUp = 141, kCtrlDown = 145,
                              kCtrlInsert = 146, kCtrlDelete = 147;
inline constexpr std::uint8_t kAltHome = 151, kAltUp = 152, kAltPageUp = 153,
                              kAltLeft = 155, kAltRight = 157, kAltEnd = 159,
                              kAltDown = 160, kAltPageDown = 161,
                              kAltInsert = 162, kAltDelete = 163;
inline constexpr std::uint8_t kAltTab = 165, kAltEnter = 28,
                              kAltBackspace = 14, kAltEsc = 1;
// Alt+letter: the scan code of the letter's key (Q=16 .. M=50).
std::uint8_t alt_letter(char letter);  // 'a'..'z' or 'A'..'Z'; 0 if none
// Any other Alt+character the keyboard gives.
inline constexpr std::uint8_t kAltOther = 250;
// A key the terminal reports that has no PC equivalent, or a character that
// code page 857 lacks.
inline constexpr std::uint8_t kUnknown = 255;
}  // namespace scan

// What the terminal reports: a key for the queue, or a key-down event of a
// key that gives nothing (a modifier or lock key pressed alone), which only
// ends a timed wait.
struct InputEvent {
  enum class Kind : std::uint8_t { Key, KeyDown } kind = Kind::Key;
  Key key{};
  static constexpr InputEvent of(Key k) { return InputEvent{Kind::Key, k}; }
  static constexpr InputEvent key_down() { return InputEvent{Kind::KeyDown, {}}; }
  bool operator==(const InputEvent&) const = default;
};

// Bounded FIFO of keys; memory never grows with input.
class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 1024;
  bool push(Key k);  // false when full (the key is dropped)
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == kCapacity; }
  std::size_t size() const { return size_; }
  Key pop();         // the queue must not be empty
  void clear() { head_ = size_ = 0; }

 private:
  std::array<Key, kCapacity> buf_{};
  std::size_t head_ = 0, size_ = 0;
};

}  // namespace kalip
