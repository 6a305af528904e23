/*
 * Turns the damage found while loading a client file into a single warning box titled Damaged Data
 * Disk, and reports whether a box appeared.
 */
#include "clients/windows/DamagedDataDisk.h"

#include "clients/ClientFileCheck.h"
#include "shell/windows/Services.h"

namespace vlt {

bool TellOfClientFileDamage(const ui::Services& services, QWidget* parent,
                            const ClientFileDamage& damage, const std::filesystem::path& file) {
  const std::string text = DescribeClientFileDamage(damage, file);
  // An empty description means the check found nothing, so no box is shown.
  if (text.empty()) return false;
  services.MessageBox(parent, QStringLiteral("Damaged Data Disk"), QString::fromStdString(text),
                      ui::Icon::Warning);
  return true;
}

}  // namespace vlt
