#pragma once
// What the fuzz targets share: demonstration tables built in code (so that a target explores
// its own reader, not the tables file) and a private folder for the files a reader needs.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "scoring/ScoringTables.h"

namespace vlt::fuzz {

inline ScoringTables DemonstrationTables() {
  ScoringTables t;
  for (int s = 1; s <= 5; ++s) {
    t.ScaleItems[s].Count = 10;
    for (int i = 1; i <= 10; ++i)
      t.ScaleItems[s].Items[i] = static_cast<std::int16_t>(10 * (s - 1) + i);
  }
  t.AnswerKeys[1] = {std::string(50, '0'), std::string(50, '2'), std::string(50, '1'), "", ""};
  t.AnswerKeys[2] = {std::string(52, '0'), std::string(52, '1'), std::string(52, '0'), "", ""};
  for (int a = 0; a <= 4; ++a) t.AnswerKeys[3][a] = std::string(11, static_cast<char>('0' + a));
  for (int sex = 1; sex <= 2; ++sex)
    for (int s = 1; s <= 5; ++s) {
      t.PercentileTable[sex][s].N = 30;
      for (int r = 1; r <= 30; ++r)
        t.PercentileTable[sex][s].Values[r] = static_cast<std::int16_t>(3 * r);
    }
  for (int k = 1; k <= 47; ++k) t.StressThresholds[k] = static_cast<std::int16_t>(5 * k);
  for (int k = 1; k <= 46; ++k) t.StressPercentiles[k] = static_cast<std::int16_t>(2 * k);
  for (int i = 1; i <= 30; ++i) t.EscalationItems[i] = static_cast<std::int16_t>(i + 10);
  for (int i = 1; i <= 28; ++i) {
    t.SignificantItems[i] = static_cast<std::int16_t>(i + 5);
    t.SignificantItemTexts[i] = "Item " + std::to_string(i + 5);
  }
  for (int i = 1; i <= 44; ++i) t.InterviewTexts[i] = "Statement " + std::to_string(i);
  return t;
}

// A folder of this process's own, removed when the fuzzer exits; in memory where the machine
// has /dev/shm, since every run writes its input there.
class PrivateFolderOwner {
 public:
  PrivateFolderOwner() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "vlt-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~PrivateFolderOwner() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& PrivateFolder() {
  static const PrivateFolderOwner folder;
  return folder.path();
}

// A property of the reader that failed: the fuzzer reports the input.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

}  // namespace vlt::fuzz
