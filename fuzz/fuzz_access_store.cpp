// The question store on any file that may be an Access database: libmdb walks it in a child
// process, so whatever the file holds, this process gets rows or a QuestionStoreError, in time,
// and the rows it gets are what the windows can use: the 153 items in order, text in UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "testing/QuestionStore.h"

namespace {

bool ValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
    i += n;
  }
  return true;
}

bool ValidField(const std::optional<std::string>& s) { return !s || ValidUtf8(*s); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = vlt::fuzz::PrivateFolder() / "VLT32.MDB";
  vlt::fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    const vlt::QuestionStore store(file);
    for (const std::string& table : store.LanguageTables()) {
      vlt::fuzz::Check(table == "English" || table == "Spanish");
      try {
        const auto rows = store.ReadTable(table);
        vlt::fuzz::Check(rows.size() == 153);
        for (std::size_t i = 0; i < rows.size(); ++i) {
          const vlt::QuestionRow& row = rows[i];
          vlt::fuzz::Check(row.ID == static_cast<int>(i) + 1);
          vlt::fuzz::Check(ValidUtf8(row.TestQuestion) && ValidField(row.QuestionAudio));
          for (int n = 0; n < 5; ++n)
            vlt::fuzz::Check(ValidField(row.Answers[n]) && ValidField(row.ChoiceAudio[n]));
        }
      } catch (const vlt::QuestionStoreError& e) {
        vlt::fuzz::Check(std::string_view(e.what()).find(file.string()) != std::string_view::npos);
      }
    }
  } catch (const vlt::QuestionStoreError& e) {
    vlt::fuzz::Check(std::string_view(e.what()).find(file.string()) != std::string_view::npos);
  }
  return 0;
}
