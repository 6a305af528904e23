// The question store on any file: opening it, listing its language tables and reading every row
// of them either works or throws QuestionStoreError, and what it gives is what the windows use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "testing/QuestionStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = vlt::fuzz::PrivateFolder() / "VLT32.MDB";
  vlt::fuzz::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    const vlt::QuestionStore store(file);
    for (const std::string& table : store.LanguageTables()) {
      vlt::fuzz::Check(table == "English" || table == "Spanish");
      for (const vlt::QuestionRow& row : store.ReadTable(table)) {
        const int format = static_cast<int>(vlt::AnswerFormatOf(row));
        vlt::fuzz::Check(format >= 0 && format <= 5);
        for (int n = 1; n <= 5; ++n)
          vlt::fuzz::Check(vlt::HasAnswer(row, n) ==
                           (row.Answers[n - 1] && !row.Answers[n - 1]->empty()));
        if (row.QuestionAudio) vlt::SoundFileName("/snd", table, *row.QuestionAudio);
      }
    }
  } catch (const vlt::QuestionStoreError&) {
  }
  return 0;
}
