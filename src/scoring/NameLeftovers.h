#pragma once
// What Delete Names clears beside the client file: every file the program wrote that may still
// hold a client's real name. The last report, the numbered copies of print runs (also those an
// older version left beside it), and what cut-off saves and print runs left behind.
#include <filesystem>
#include <string>
#include <vector>

namespace vlt {

struct NameLeftovers {
  struct NotRemoved {
    std::filesystem::path path;
    std::string reason;  // "Permission denied"
  };
  std::vector<std::filesystem::path> removed;
  std::vector<NotRemoved> notRemoved;
};

// Removes them from the application folder and the folder of the client file.
NameLeftovers RemoveNameLeftovers(const std::filesystem::path& appFolder,
                                  const std::filesystem::path& dataFileName);

// For the closing box: what was removed and what could not be, and why; paths inside the
// application folder are named relative to it.
std::string DescribeNameLeftovers(const NameLeftovers& leftovers,
                                  const std::filesystem::path& appFolder);

}  // namespace vlt
