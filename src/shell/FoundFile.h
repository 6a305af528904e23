#pragma once
// Files found as a case-insensitive file system finds them. An installation copied from its old
// machine or from a FAT diskette brings names in any case (`vltb.txt`, `Q001.WAV`); the program
// looks for the exact name first and takes a name that differs only by case when it is missing.
#include <filesystem>
#include <optional>
#include <string>

namespace vlt {

// The name of the entry of `folder` that stands for `name`: `name` itself when it is there,
// else the one entry whose name equals it under ASCII case folding. Several such entries and
// none exact: the least in byte order, so a folder always gives the same file. Nothing when
// no entry matches or the folder cannot be read.
std::optional<std::string> FoundName(const std::filesystem::path& folder, const std::string& name);

// `file` with its last component replaced by the name found in its folder; `file` itself when
// nothing matches, so a message names the path that was looked for.
std::filesystem::path FoundFile(const std::filesystem::path& file);

// `root` / `relative`, with each component of `relative` found in any case; the components from
// the first one not found on are kept as given.
std::filesystem::path FoundFileUnder(const std::filesystem::path& root,
                                     const std::filesystem::path& relative);

// Equal under ASCII case folding (bytes above 127 compare as they are).
bool SameNameAnyCase(const std::string& a, const std::string& b);

}  // namespace vlt
