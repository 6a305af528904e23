/*
 * Reads and writes INI settings by splitting the bytes into lines that keep their own line ends
 * and, set aside, a leading UTF-8 mark, then parsing each line on demand into a section header, a
 * key or neither. Reading scans from the first header of the wanted section and stops at the next
 * header. Writing edits or inserts one line in that vector and joins the lines back, so every line
 * it does not touch keeps its bytes. The file calls wrap the text calls: ReadWhole gets the bytes,
 * and the write goes through ReplaceFileAtomically.
 */
#include "shell/IniFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "shell/AtomicFile.h"
#include "shell/Trim.h"

namespace vlt {
namespace {

// No line-end characters here: Split has already cut them off each line.
constexpr std::string_view kBlanks = " \t\v\f";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           // The bytes go in as unsigned char, so bytes above 127 are valid arguments to
           // std::tolower.
           return std::tolower(x) == std::tolower(y);
         });
}

struct Line {
  std::string text;    // without its line end
  std::string ending;  // "\r\n", "\n", "\r", or "" for a last line without one
};

// The file as lines. A UTF-8 mark before the first line is kept aside, so that a file saved by
// an editor that adds one still has its first section.
struct Document {
  std::string mark;
  std::vector<Line> lines;
};

// "a\r\nb\nc" gives {"a","\r\n"}, {"b","\n"}, {"c",""}; "a\n" gives one line, with no empty line
// after it; empty content gives no lines.
Document Split(std::string_view content) {
  Document doc;
  if (content.substr(0, kUtf8Mark.size()) == kUtf8Mark) {
    doc.mark = kUtf8Mark;
    content.remove_prefix(kUtf8Mark.size());
  }
  std::size_t pos = 0;
  while (pos < content.size()) {
    const auto end = content.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      doc.lines.push_back({std::string(content.substr(pos)), ""});
      break;
    }
    // CR LF is one line end; a CR or LF alone is one byte. So "\r\r\n" is a CR line end followed
    // by a CR LF one.
    const std::size_t endLength = content.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    doc.lines.push_back(
        {std::string(content.substr(pos, end - pos)), std::string(content.substr(end, endLength))});
    pos = end + endLength;
  }
  return doc;
}

enum class Kind { Other, Section, Key };

struct Parsed {
  Kind kind = Kind::Other;
  std::string_view name;   // section or key name
  std::string_view value;  // a key's value
};

// The views point into `line`, so a Parsed is only good while the string it came from lives and is
// unchanged.
Parsed Parse(std::string_view line) {
  line = Trimmed(line, kBlanks);
  if (line.empty() || line.front() == ';') return {};
  if (line.front() == '[') {
    const auto close = line.find(']');
    // Without a "]" the rest of the line is the name; with one, only the text before it counts: "[
    // Main ] x" names "Main".
    return {Kind::Section,
            Trimmed(line.substr(1, close == std::string_view::npos ? close : close - 1), kBlanks),
            {}};
  }
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  // Only the first "=" splits, so "a = b=c" is key "a" with value "b=c"; "=x" is a key with an
  // empty name.
  return {Kind::Key, Trimmed(line.substr(0, eq), kBlanks), Trimmed(line.substr(eq + 1), kBlanks)};
}

// The first line naming the section, or lines.size().
std::size_t FindSection(const Document& doc, std::string_view section) {
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const Parsed p = Parse(doc.lines[i].text);
    if (p.kind == Kind::Section && SameName(p.name, section)) return i;
  }
  return doc.lines.size();
}

// Size 4 turns "hello" into "hel", as a buffer of that size holding a terminating zero would; size
// 0 gives "".
std::string CutToBuffer(std::string_view s, std::size_t bufferSize) {
  if (bufferSize == 0) return {};
  return std::string(s.substr(0, std::min(s.size(), bufferSize - 1)));
}

bool ReadWhole(const std::filesystem::path& file, std::string& content) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  content = ss.str();
  // A file that cannot be opened leaves `content` as the caller passed it.
  return !in.bad();
}

// Names and a value the reader finds and gives back as written: no line end anywhere, a section
// name without "]", a key name that is neither a comment nor a section line nor holds "=", and
// no blanks around the names other than the spaces the calls take off.
bool Writable(std::string_view section, std::string_view key, std::string_view value) {
  const auto hasLineEnd = [](std::string_view s) {
    // The three-character view includes NUL, so an embedded zero byte is refused as well.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
  };
  if (hasLineEnd(section) || hasLineEnd(key) || hasLineEnd(value)) return false;
  // A name still ending in a blank would lose it when read, and the key could not be found under
  // the name it was written with.
  if (Trimmed(section, kBlanks) != section || Trimmed(key, kBlanks) != key) return false;
  if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos)
    return false;
  // An empty key name is allowed.
  return key.empty() || (key.front() != ';' && key.front() != '[');
}

}  // namespace

std::string ProfileStringFromText(std::string_view content, std::string_view section,
                                  std::string_view key, std::string_view defaultValue,
                                  std::size_t bufferSize) {
  section = Trimmed(section);
  key = Trimmed(key);
  const Document doc = Split(content);
  // A missing section makes FindSection return the line count, so the loop starts past the end and
  // the default is used.
  for (std::size_t i = FindSection(doc, section) + 1; i < doc.lines.size(); ++i) {
    const Parsed p = Parse(doc.lines[i].text);
    if (p.kind == Kind::Section) break;
    if (p.kind == Kind::Key && SameName(p.name, key)) {
      std::string_view v = p.value;
      // Only a pair of equal quotes comes off: 'a' gives a, but "a' stays as written.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      return CutToBuffer(v, bufferSize);
    }
  }
  return CutToBuffer(TrimmedRight(defaultValue), bufferSize);
}

std::optional<std::string> ProfileTextWithString(std::string_view content, std::string_view section,
                                                 std::string_view key, std::string_view value) {
  section = Trimmed(section);
  key = Trimmed(key);
  if (!Writable(section, key, value)) return std::nullopt;
  Document doc = Split(content);
  // The first line end in the file; CR LF when no line has one, as in an empty file or a single
  // line without an end.
  const std::string eol = [&] {
    for (const Line& l : doc.lines)
      if (!l.ending.empty()) return l.ending;
    return std::string("\r\n");
  }();
  const std::string newKey = std::string(key) + "=" + std::string(value);
  const std::size_t header = FindSection(doc, section);
  if (header == doc.lines.size()) {
    // A last line without an end gets one, so the new header does not join it.
    if (!doc.lines.empty() && doc.lines.back().ending.empty()) doc.lines.back().ending = eol;
    doc.lines.push_back({std::string("[").append(section).append("]"), eol});
    doc.lines.push_back({newKey, eol});
  } else {
    // Starting at the header puts a key into a section with no keys right after its header line.
    std::size_t lastKey = header;
    std::size_t found = doc.lines.size();
    for (std::size_t i = header + 1; i < doc.lines.size() && found == doc.lines.size(); ++i) {
      const Parsed p = Parse(doc.lines[i].text);
      if (p.kind == Kind::Section) break;
      if (p.kind != Kind::Key) continue;
      if (SameName(p.name, key))
        found = i;
      else
        lastKey = i;
    }
    if (found < doc.lines.size()) {
      Line& line = doc.lines[found];
      // The name's view is copied into the new string before the assignment replaces the text it
      // points into. "  Name = old" becomes "Name=new".
      line.text = std::string(Parse(line.text).name) + "=" + std::string(value);
      if (line.ending.empty()) line.ending = eol;
    } else {
      if (doc.lines[lastKey].ending.empty()) doc.lines[lastKey].ending = eol;
      // Comments and blank lines after the section's last key stay below the new key.
      doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(lastKey) + 1,
                       Line{newKey, eol});
    }
  }

  std::string out(doc.mark);
  for (const Line& l : doc.lines) {
    out += l.text;
    out += l.ending;
  }
  return out;
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize) {
  std::string content;
  // The result is not checked: an unreadable or missing file leaves `content` empty, so every key
  // reads as the default.
  ReadWhole(file, content);
  return ProfileStringFromText(content, section, key, defaultValue, bufferSize);
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value, std::string* whyNot) {
  const auto fail = [whyNot](std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
    return false;
  };
  std::string content;
  std::error_code ec;
  // A file that is there but cannot be read is not replaced by one holding a single key.
  if (!ReadWhole(file, content)) {
    // Taken right after the failed read, before the exists call can change errno.
    const int err = errno;
    if (std::filesystem::exists(file, ec)) return fail(file.string() + ": " + ErrnoText(err));
  }
  const std::optional<std::string> out = ProfileTextWithString(content, section, key, value);
  if (!out) return fail("the setting holds a line end");
  // A failed write never leaves half a settings file.
  if (const int err = ReplaceFileAtomically(file, *out))
    return fail(file.string() + ": " + PathErrorText(err, file));
  return true;
}

}  // namespace vlt
