#include "platform/system_environment.h"

#include <cstdlib>
#include <fstream>
#include <utility>

#include "platform/system_root.h"

namespace tessaly::platform {
namespace {

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}

bool IsName(const std::string& s) {
  if (s.empty() || !IsNameStart(s[0])) return false;
  for (char c : s) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

using Variables = std::vector<std::pair<std::string, std::string>>;

Variables ReadEnvironmentFile() {
  Variables variables;
  std::ifstream in(SystemRoot() / "etc/environment");
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("export", 0) == 0 && line.size() > 6 && (line[6] == ' ' || line[6] == '\t')) {
      line = Trim(line.substr(7));
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq);
    if (!IsName(name)) continue;
    std::string value = line.substr(eq + 1);
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
      value = value.substr(1, value.size() - 2);
    }
    bool known = false;
    for (auto& [n, v] : variables) {
      if (n == name) v = value, known = true;
    }
    if (!known) variables.emplace_back(name, std::move(value));
  }
  return variables;
}

std::optional<std::string> Lookup(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::vector<std::string> SystemEnvironmentNames() {
  std::vector<std::string> names;
  for (auto& [name, value] : ReadEnvironmentFile()) names.push_back(name);
  return names;
}

std::optional<std::string> SystemEnvironmentValue(const std::string& name) {
  for (auto& [n, value] : ReadEnvironmentFile()) {
    if (n == name) return value;
  }
  return std::nullopt;
}

std::string ExpandEnvironmentReferences(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    size_t end = std::string::npos;  // one past a reference
    std::optional<std::string> value;
    if (c == '%') {
      const size_t close = text.find('%', i + 1);
      if (close != std::string::npos) {
        value = Lookup(text.substr(i + 1, close - i - 1));
        end = close + 1;
      }
    } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '{') {
      const size_t close = text.find('}', i + 2);
      if (close != std::string::npos) {
        const std::string name = text.substr(i + 2, close - i - 2);
        if (IsName(name)) value = Lookup(name);
        end = close + 1;
      }
    } else if (c == '$' && i + 1 < text.size() && IsNameStart(text[i + 1])) {
      end = i + 1;
      while (end < text.size() && IsNameChar(text[end])) ++end;
      value = Lookup(text.substr(i + 1, end - i - 1));
    }
    if (end == std::string::npos) {
      out += c;
      ++i;
    } else {
      out += value ? *value : text.substr(i, end - i);
      i = end;
    }
  }
  return out;
}

}  // namespace tessaly::platform
