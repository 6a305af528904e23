#include "shell/IniFile.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace vlt {
namespace {

std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\r\n";
  const auto first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

struct Line {
  std::string text;    // without its line end
  std::string ending;  // "\r\n", "\n" or "" for a last line without one
};

std::vector<Line> SplitLines(const std::string& content) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < content.size()) {
    const auto nl = content.find('\n', pos);
    if (nl == std::string::npos) {
      lines.push_back({content.substr(pos), ""});
      break;
    }
    std::size_t end = nl;
    std::string ending = "\n";
    if (end > pos && content[end - 1] == '\r') {
      --end;
      ending = "\r\n";
    }
    lines.push_back({content.substr(pos, end - pos), ending});
    pos = nl + 1;
  }
  return lines;
}

// The section name of a "[name]" line, or nothing.
bool SectionOf(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = Trim(line.substr(1, close - 1));
  return true;
}

// The key and value of a "key=value" line, or nothing (comments and blank lines).
bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value) {
  const auto trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';') return false;
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return !key.empty();
}

bool ReadWhole(const std::filesystem::path& file, std::string& content) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  content = ss.str();
  return true;
}

std::string CutToBuffer(std::string_view s, std::size_t bufferSize) {
  if (bufferSize == 0) return {};
  return std::string(s.substr(0, std::min(s.size(), bufferSize - 1)));
}

}  // namespace

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize) {
  std::string content;
  if (!ReadWhole(file, content)) return CutToBuffer(defaultValue, bufferSize);
  bool inSection = false;
  for (const auto& line : SplitLines(content)) {
    std::string_view name;
    if (SectionOf(line.text, name)) {
      inSection = SameName(name, section);
      continue;
    }
    std::string_view k, v;
    if (inSection && KeyOf(line.text, k, v) && SameName(k, key)) {
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      return CutToBuffer(v, bufferSize);
    }
  }
  return CutToBuffer(defaultValue, bufferSize);
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value) {
  std::string content;
  const bool existed = ReadWhole(file, content);
  auto lines = SplitLines(content);
  std::string eol = "\n";
  if (existed && content.find("\r\n") != std::string::npos) eol = "\r\n";
  const std::string newLine = std::string(key) + "=" + std::string(value);

  bool inSection = false;
  bool done = false;
  std::ptrdiff_t lastInSection = -1;  // last non-blank line of the wanted section
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    std::string_view name;
    if (SectionOf(lines[i].text, name)) {
      if (inSection) break;
      inSection = SameName(name, section);
      if (inSection) lastInSection = static_cast<std::ptrdiff_t>(i);
      continue;
    }
    if (!inSection) continue;
    std::string_view k, v;
    if (KeyOf(lines[i].text, k, v) && SameName(k, key)) {
      lines[i].text = newLine;
      done = true;
    } else if (!Trim(lines[i].text).empty()) {
      lastInSection = static_cast<std::ptrdiff_t>(i);
    }
  }
  if (!done) {
    if (!lines.empty() && lines.back().ending.empty()) lines.back().ending = eol;
    if (lastInSection >= 0) {
      lines.insert(lines.begin() + lastInSection + 1, Line{newLine, eol});
    } else {
      lines.push_back({"[" + std::string(section) + "]", eol});
      lines.push_back({newLine, eol});
    }
  }

  std::string out;
  for (const auto& l : lines) out += l.text + l.ending;

  // Write beside the file and rename, so a failed write never leaves half a settings file.
  auto temp = file;
  temp += ".tmp";
  {
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    if (!o) return false;
    o << out;
    o.flush();
    if (!o) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace vlt
