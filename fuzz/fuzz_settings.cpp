// The settings reader on any bytes. Every read fits its buffer and the installation's settings
// can be derived from the file. Writing a setting into the file, as the program and the tool do,
// keeps the reader and the writer agreeing: the setting reads back as written and every other
// setting reads as it did before.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "shell/IniFile.h"
#include "shell/Settings.h"

namespace {

struct Setting {
  const char* section;
  const char* key;
  const char* defaultValue;
  std::size_t buffer;
};

// The program's settings with the read buffers it uses, and one name of no setting.
constexpr std::array<Setting, 10> kSettings = {{{"Options", "SystemDB", "", 512},
                                                {"Settings", "NumLock", "True", 10},
                                                {"Settings", "PrintDOS", "True", 10},
                                                {"Settings", "DistributorCode", "b", 2},
                                                {"Settings", "SecretCode", "", 512},
                                                {"Settings", "PrintDevice", "/dev/usb/lp0", 260},
                                                {"Settings", "PrinterName", "", 260},
                                                {"Path", "FilePath", "a:", 50},
                                                {"Path", "SndPath", "c:", 50},
                                                {"", "", "none  ", 8}}};

constexpr std::array<std::string_view, 5> kValues = {"True", "False", "", "/opt/vlt app/varpex.mda",
                                                     "x=;[y]"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::array<std::string, kSettings.size()> before;
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    const Setting& s = kSettings[i];
    before[i] = vlt::ProfileStringFromText(text, s.section, s.key, s.defaultValue, s.buffer);
    vlt::fuzz::Check(before[i].size() < s.buffer);
  }

  const std::size_t pick = size > 0 ? data[0] : 0;
  const Setting& written = kSettings[pick % kSettings.size()];
  const std::string_view value = kValues[(pick / kSettings.size()) % kValues.size()];
  const auto after = vlt::ProfileTextWithString(text, written.section, written.key, value);
  vlt::fuzz::Check(after.has_value());
  for (std::size_t i = 0; i < kSettings.size(); ++i) {
    const Setting& s = kSettings[i];
    const std::string read =
        vlt::ProfileStringFromText(*after, s.section, s.key, s.defaultValue, std::string::npos);
    if (&s == &written)
      vlt::fuzz::Check(read == value);
    else
      vlt::fuzz::Check(read.substr(0, s.buffer - 1) == before[i]);
  }

  // The settings as start-up reads them, from the file itself.
  static const auto folder = vlt::fuzz::PrivateFolder();
  vlt::fuzz::WriteBytes(folder / vlt::kSettingsFileName, text);
  const vlt::Installation inst = vlt::ReadInstallation(folder);
  vlt::fuzz::Check(inst.FilePath == vlt::GetINIFilePath(inst.IniFile));
  return 0;
}
