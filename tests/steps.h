// The script of steps that native_screens plays on the fake terminal and
// console_walk plays in a real console: one step a line, its mode, a tab,
// its keys with \r, \xHH and \\ escapes; blank lines are skipped.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace kalip::steps {

struct Step {
  std::string mode;
  std::string keys;  // UTF-8
};

inline std::string unescape(const std::string& s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      r += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'r') {
      r += '\r';
    } else if (c == 'x' && i + 2 < s.size()) {
      r += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      r += c;
    }
  }
  return r;
}

inline std::vector<Step> read(std::istream& in) {
  std::vector<Step> steps;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    steps.push_back({line.substr(0, tab), tab == std::string::npos ? "" : unescape(line.substr(tab + 1))});
  }
  return steps;
}

}  // namespace kalip::steps
