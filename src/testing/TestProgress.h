#pragma once
// A test in progress, kept on the data disk beside the client file as it is answered, so that a
// crash, a power cut or a closed window costs at most the answer being given. One file per data
// disk: the client being added (or the stored client whose answers are being corrected), how the
// answers come in, and every answer so far. It is written whole or not at all, flushed before
// the next item shows, and removed once the client is committed or deliberately dropped.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "clients/ClientFile.h"
#include "clients/NewClient.h"

namespace vlt {

// 8.3 names, which a FAT data disk keeps as they are.
inline constexpr const char* kProgressFileName = "PROGRESS.VLT";
inline constexpr const char* kProgressTempName = "PROGRESS.NEW";

enum class EntryMethod { OnScreen, AnswerSheet };

struct TestProgress {
  // A new client's draft, or the answers of a stored client corrected in the grid.
  bool storedClient = false;
  EntryMethod method = EntryMethod::OnScreen;
  // The question table of an on-screen test; empty until the language is chosen.
  std::string language;
  // The slot the new client was drafted for, or the stored client's slot.
  int slot = 0;
  // Records in the client file when the test began, and the mark of those records.
  int clientsAtStart = 0;
  std::string diskMark;
  // The record as it will be stored, the answers so far in Responses.
  ClientRecord record{};
  // When the test began and when its last answer was kept ("mm/dd/yyyy hh:mm", local time).
  std::string started;
  std::string updated;
  // The grid's cursor: the item it was on when the last answer was kept (0: none).
  int cursorItem = 0;

  // Items with an answer.
  int AnsweredCount() const;
  // The first item without an answer; 154 when every item has one.
  int FirstUnanswered() const;
};

// What tells one data disk from another: the dates of its first `count` records, which no
// operation ever changes once a record is written.
std::string DiskMark(const ClientTable& table, int count);

// The progress of the new client `draft` about to be answered by `method`, begun `now`.
TestProgress ProgressOfNewClient(const ClientTable& table, const NewClientDraft& draft,
                                 EntryMethod method, const std::string& now);
// The progress of the stored client in `slot` whose answers are corrected in the grid.
TestProgress ProgressOfStoredClient(const ClientTable& table, int slot, const std::string& now);

// The file's bytes: a first line that names it, a version, one "key value" line each, and a
// check over all of it last, so a file cut short or changed is told from a whole one.
std::string EncodeProgress(const TestProgress& progress);
// The progress the bytes hold, or why they hold none (the `problem`, one sentence).
struct ProgressReading {
  std::optional<TestProgress> progress;
  std::string problem;
};
ProgressReading ParseProgress(std::string_view bytes);

// What a progress file found on a data disk is for.
enum class ProgressFit {
  Resumable,      // the client is not stored yet (or the stored client's answers differ)
  AlreadyStored,  // its record is on the disk already: a save finished, the file outlived it
  OtherDisk,      // written for another data disk, or its stored client is not on this one
};
struct ProgressCheck {
  ProgressFit fit = ProgressFit::Resumable;
  int storedSlot = 0;  // AlreadyStored: where the record is
  std::string why;     // OtherDisk: one sentence
};
ProgressCheck CheckProgress(const TestProgress& progress, const ClientTable& table);

// A draft that commits the progress into the next free slot, as an uninterrupted test does;
// nothing when the table is full.
std::optional<NewClientDraft> DraftOfProgress(const TestProgress& progress,
                                              const ClientTable& table);

// What the "Test in Progress" box says: who, when, how, and how far.
std::string ProgressSummary(const TestProgress& progress, const ClientTable& table);

// A progress file that could not be written, read, removed or set aside. The file is as it was.
class ProgressFileError : public std::runtime_error {
 public:
  ProgressFileError(int number, const std::string& what)
      : std::runtime_error(what), errorNumber(number) {}
  int errorNumber;
};

// The progress file of the data disk holding `dataFileName`.
std::filesystem::path ProgressFileOf(const std::filesystem::path& dataFileName);

// Writes the progress beside the client file, all or nothing, flushed to the disk before it
// returns (unless `flush` is false), with the client file's permission bits. Refuses when the
// client file is not in its folder, so a pulled disk's mount folder never gets the file.
// Throws ProgressFileError.
void WriteProgressFile(const std::filesystem::path& dataFileName, const TestProgress& progress,
                       bool flush = true);

// What is on the disk.
struct ProgressOnDisk {
  enum class State { None, Found, Unusable };
  State state = State::None;
  TestProgress progress;  // Found
  std::string problem;    // Unusable: why
};
ProgressOnDisk ReadProgressFile(const std::filesystem::path& dataFileName);

// Removes the progress file (and a new file a killed write left). Nothing there is no error.
// Throws ProgressFileError.
void RemoveProgressFile(const std::filesystem::path& dataFileName);

// Renames the progress file aside to the first free "PROGRESS.001" .. "PROGRESS.999", so it is
// never used again but nothing of it is lost. Returns the new path; throws ProgressFileError.
std::filesystem::path SetProgressFileAside(const std::filesystem::path& dataFileName);

}  // namespace vlt
