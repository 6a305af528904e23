#pragma once
// Paths in VLT.ini written for the platform the file format comes from ("a:", "C:\VLT\DATA\"):
// here they name no folder, and start-up says so in plain words.
#include <string_view>

namespace vlt {

// Whether a FilePath or SndPath setting is written the old platform's way: a drive letter and a
// colon at its start ("a:", "C:\VLT", "c:data"), or any backslash. Such a setting never names
// the folder it meant on this system.
bool IsOldPlatformPath(std::string_view setting);

}  // namespace vlt
