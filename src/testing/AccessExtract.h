#pragma once
// The part of reading an Access file that goes through libmdb: it runs in a child process of its
// own (see AccessFile.cpp), so it only walks the file and writes what it found as bytes, which
// the parent checks and decodes.
//
// The bytes, little-endian; a "string" is a u32 length and its bytes:
//   "VLTA" u8 state                       0 opened, 1 libmdb refused the file, 2 no catalog
//   (opened) u8 jet version, u16 code page, u32 table count, then per language table:
//     string name, u8 read (1) or not (0)
//     not read: string what is wrong
//     read: u8 column type x 13 (in kQuestionFieldNames order), u32 row count, then per row
//           and field: u8 present (0 = Null) and, when present, the string of its stored bytes
//           (a memo's whole text, wherever it is stored)
//   "DONE"
#include <string>

#include "testing/QuestionStore.h"

namespace vlt::access {

inline constexpr auto& kQuestionFields = kQuestionFieldNames;

inline constexpr char kExtractMagic[] = "VLTA";
inline constexpr char kExtractEnd[] = "DONE";

enum class ExtractState : unsigned char { Opened = 0, Refused = 1, NoCatalog = 2 };

// A table holding more rows than this is no question table; reading stops there.
inline constexpr unsigned kMaxRows = 1000;

// Walks the file's catalog and its tables named exactly "English" or "Spanish".
std::string ExtractQuestionTables(const std::string& file);

}  // namespace vlt::access
