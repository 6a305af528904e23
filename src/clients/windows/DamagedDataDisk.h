#pragma once
// Telling the supervisor of a damaged client file as it is loaded (start-up, or a data disk
// chosen later): one box that names the file and the records.
#include <filesystem>

class QWidget;

namespace vlt {
struct ClientFileDamage;
namespace ui {
struct Services;
}

// Shows the box when `damage` found anything in `file`; nothing otherwise. True when shown.
bool TellOfClientFileDamage(const ui::Services& services, QWidget* parent,
                            const ClientFileDamage& damage, const std::filesystem::path& file);

}  // namespace vlt
