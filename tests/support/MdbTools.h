#pragma once
// mdbtools' own command-line readers (mdb-ver, mdb-tables, mdb-export), which hold the Access
// files our generator writes to a reader we did not write; and a real Access-made file that a
// Debian package ships.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "support/AccessWriter.h"

namespace vlt::test {

struct CommandOutput {
  int status = -1;
  std::string out;
};

inline CommandOutput RunCommand(const std::string& command) {
  CommandOutput result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  result.status = ::pclose(pipe);
  return result;
}

inline std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

inline bool HaveMdbTools() { return RunCommand("command -v mdb-export >/dev/null").status == 0; }

// What mdb-export prints for a table: quoted text (quotes doubled), numbers bare, and Null and
// empty text alike as nothing.
inline std::string ExpectedExport(const AccessTable& table) {
  std::string csv;
  for (std::size_t c = 0; c < table.columns.size(); ++c)
    csv += (c ? "," : "") + table.columns[c].name;
  csv += "\n";
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c) csv += ",";
      const bool text =
          table.columns[c].type == AccessType::Text || table.columns[c].type == AccessType::Memo;
      if (!row[c] || (text && row[c]->empty())) continue;
      if (!text) {
        csv += *row[c];
        continue;
      }
      csv += '"';
      for (char ch : *row[c]) csv += ch == '"' ? std::string("\"\"") : std::string(1, ch);
      csv += '"';
    }
    csv += "\n";
  }
  return csv;
}

// The file reads back through mdbtools as written: its version, its user tables in catalog
// order, and every table's rows.
inline void ExpectMdbToolsRead(const std::filesystem::path& file, const std::string& version,
                               const std::vector<AccessTable>& tables) {
  EXPECT_EQ(RunCommand("mdb-ver " + Quoted(file)).out, version + "\n");
  std::string names;
  for (const AccessTable& t : tables) names += t.name + "\n";
  EXPECT_EQ(RunCommand("mdb-tables -1 " + Quoted(file)).out, names);
  for (const AccessTable& t : tables)
    EXPECT_EQ(RunCommand("mdb-export " + Quoted(file) + " " + Quoted(t.name)).out,
              ExpectedExport(t))
        << "table " << t.name;
}

// mrtg-contrib's example Monitor.mdb (made by Access, Jet 4): installed, or fetched from the
// package into `scratch`. Nothing when neither works.
inline std::optional<std::filesystem::path> MonitorMdb(const std::filesystem::path& scratch) {
  const std::filesystem::path installed =
      "/usr/share/doc/mrtg-contrib/examples/contrib/monitor/Monitor.mdb";
  if (std::filesystem::exists(installed)) return installed;
  RunCommand("cd " + Quoted(scratch) +
             " && apt-get download -q mrtg-contrib >/dev/null 2>&1"
             " && dpkg-deb -x mrtg-contrib_*.deb x 2>&1");
  const std::filesystem::path fetched = scratch / "x" / installed.relative_path();
  if (std::filesystem::exists(fetched)) return fetched;
  return std::nullopt;
}

}  // namespace vlt::test
