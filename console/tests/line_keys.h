// Key scripts for the line editor tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "terminal/model/keys.h"

namespace kalip::testing {

// Key scripts: plain characters stand for themselves; {Name} is a named
// key, {^X} is Ctrl+X, {#n} the character of code n, {xn} the extended key
// of scan code n.
inline std::vector<Key> line_keys(const std::string& script) {
  static const std::map<std::string, Key> named = {
      {"Enter", Key::ch(13)},
      {"BS", Key::ch(8)},
      {"Del", Key::ext(scan::kDelete)},
      {"Left", Key::ext(scan::kLeft)},
      {"Right", Key::ext(scan::kRight)},
      {"Home", Key::ext(scan::kHome)},
      {"End", Key::ext(scan::kEnd)},
      {"CLeft", Key::ext(scan::kCtrlLeft)},
      {"CRight", Key::ext(scan::kCtrlRight)},
      {"CEnd", Key::ext(scan::kCtrlEnd)},
      {"Esc", Key::ch(27)},
      {"Ins", Key::ext(scan::kInsert)},
      {"Tab", Key::ch(9)},
      {"Up", Key::ext(scan::kUp)},
      {"Down", Key::ext(scan::kDown)},
      {"F1", Key::ext(scan::kF1)},
      {"F12", Key::ext(scan::kF12)},
  };
  std::vector<Key> out;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      out.push_back(Key::ch(static_cast<std::uint8_t>(script[i])));
      continue;
    }
    const std::size_t close = script.find('}', i);
    const std::string name = script.substr(i + 1, close - i - 1);
    i = close;
    if (name[0] == '^' && name.size() == 2)
      out.push_back(Key::ch(static_cast<std::uint8_t>(name[1] - 64)));
    else if (name[0] == '#' && name.size() > 1)
      out.push_back(Key::ch(static_cast<std::uint8_t>(std::stoi(name.substr(1)))));
    else if (name[0] == 'x' && name.size() > 1)
      out.push_back(Key::ext(static_cast<std::uint8_t>(std::stoi(name.substr(1)))));
    else
      out.push_back(named.at(name));
  }
  return out;
}

}  // namespace kalip::testing
