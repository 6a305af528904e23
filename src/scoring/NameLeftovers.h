#pragma once
// What Delete Names clears beside the client file: every file the program wrote that may still
// hold a client's real name. The last report, the numbered copies of print runs (also those an
// older version left beside it) and what cut-off writes left behind are removed; a test in
// progress, kept or set aside, keeps its answers and gets the name deleted in it.
#include <filesystem>
#include <string>
#include <vector>

#include "clients/ClientFile.h"

namespace vlt {

struct NameLeftovers {
  struct NotCleared {
    std::filesystem::path path;
    std::string reason;  // "Permission denied"
  };
  std::vector<std::filesystem::path> removed;
  std::vector<std::filesystem::path> rewritten;  // tests in progress with the name deleted
  std::vector<NotCleared> notCleared;
};

// Clears them from the application folder and the folder of the client file. A test in progress
// of a stored client takes that client's deleted name from `clients`; a new client's is
// scrambled like the others.
NameLeftovers ClearNameLeftovers(const std::filesystem::path& appFolder,
                                 const std::filesystem::path& dataFileName,
                                 const ClientTable& clients);

// For the closing box: what was cleared and what could not be, and why; paths inside the
// application folder are named relative to it.
std::string DescribeNameLeftovers(const NameLeftovers& leftovers,
                                  const std::filesystem::path& appFolder);

}  // namespace vlt
