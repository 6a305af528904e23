#pragma once
// Question tables of an Access database (Jet 3 = Access 97, Jet 4 = Access 2000-2003, ACE =
// Access 2007 and later) that an installation brought from elsewhere keeps as VLT32.MDB.
// libmdb walks the file in a child process with a time limit (a damaged file can crash or hang
// it); this process checks and decodes what the child hands back.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testing/QuestionStore.h"

namespace vlt {

// The file starts as an Access database does: its first page's version stamp.
bool IsAccessFileStart(std::string_view firstBytes);

struct AccessQuestionTable {
  std::string name;               // "English" or "Spanish"
  std::string problem;            // what keeps the table from being read; empty when it was read
  std::vector<QuestionRow> rows;  // as stored, not yet in ID order
};

inline constexpr std::chrono::milliseconds kAccessReadTimeLimit{3000};

// The tables named exactly "English" or "Spanish", in the order of the file's catalog. Throws
// QuestionStoreError (naming the file) when the file as a whole cannot be read.
std::vector<AccessQuestionTable> ReadAccessQuestionTables(
    const std::filesystem::path& file, std::chrono::milliseconds timeLimit = kAccessReadTimeLimit);

// Jet 4 text as stored (UTF-16LE, or "compressed" when it starts FF FE) in UTF-8.
std::string DecodeJet4Text(std::string_view stored);

}  // namespace vlt
