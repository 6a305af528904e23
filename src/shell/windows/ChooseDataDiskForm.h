#pragma once
// frmChooseDataDisk: the supervisor picks the data disk to work on, from the folders beside and
// in the one in use that hold a client file, or from any folder through the folder dialog. It
// returns the folder chosen; switching to it is the caller's.
#include <filesystem>
#include <optional>
#include <vector>

#include "shell/DataDisks.h"
#include "shell/windows/FormConventions.h"

class QGroupBox;
class QLabel;
class QListWidget;

namespace vlt::ui {

class ChooseDataDiskForm : public Form {
  Q_OBJECT
 public:
  // `disks`: what ListDataDisks offers; `appFolder`: folders inside it are shown by their place
  // in it; `current`: where the folder dialog opens.
  ChooseDataDiskForm(const Services& services, QWidget* parent, std::vector<DataDisk> disks,
                     const std::filesystem::path& appFolder, const std::filesystem::path& current);

  // The folder chosen, once the window finished with Completed.
  const std::optional<std::filesystem::path>& Chosen() const { return chosen_; }

  QGroupBox* diskListFrame = nullptr;
  QListWidget* diskList = nullptr;
  QLabel* folderLabel = nullptr;

  // The menu buttons, cmdMenuChoice(0) to (2).
  enum class Choice { UseDisk = 0, OtherFolder = 1, Return = 2 };

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ShowSelectedFolder();
  void UseSelectedDisk();
  void ChooseOtherFolder();

  std::vector<DataDisk> disks_;
  std::filesystem::path appFolder_;
  std::filesystem::path current_;
  std::optional<std::filesystem::path> chosen_;
};

// How a data disk is named in lists and on the main menu: its place in the installation folder
// when it lies inside it ("data", "disks/two"), else its whole path.
QString DataDiskName(const std::filesystem::path& appFolder, const std::filesystem::path& folder);
// "no clients", "1 client", "12 clients".
QString ClientsText(std::int64_t clients);

}  // namespace vlt::ui
