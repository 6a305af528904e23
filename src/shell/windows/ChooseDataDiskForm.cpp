/*
 * Shows the data disks the caller found as one list row each, "name — client count", marks the
 * disk in use and preselects its row. Moving the selection shows that disk's full folder under the
 * list and adds it to the list's accessible description. Use This Data Disk takes the selected
 * row, Other Folder… takes a folder from the platform dialog only when DataDiskClients accepts it,
 * and either stores the folder in chosen_ and finishes Completed; Return to Main Menu finishes
 * Cancelled with nothing chosen. An event filter on the list lights its frame, sets the help line
 * and turns Enter into Use This Data Disk.
 */
#include "shell/windows/ChooseDataDiskForm.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "shell/windows/Accessibility.h"

namespace vlt::ui {
namespace {

// Twips: window client area, then each control relative to its container.
constexpr int kFormWidth = 8985, kFormHeight = 5295;
// Places are in twips and turned into pixels by TwipRect; the list's place is relative to its
// frame, the frame's and label's to the form.
constexpr Place kFraDataDisks{240, 180, 5535, 3495};
constexpr Place kLbDataDisks{120, 270, 5295, 3105};
constexpr Place kLblFolder{240, 3795, 8505, 735};
constexpr int kChoiceLeft = 6240;
// All three buttons share one left edge, their tops 660 twips apart.
constexpr int kChoiceTops[] = {300, 960, 1620};

const QString kListHelp =
    QStringLiteral("Use up or down arrow keys to select a data disk, then press Enter.");

}  // namespace

QString ClientsText(std::int64_t clients) {
  // Zero is checked first so a count of 0 reads "no clients" rather than "0 clients".
  if (clients == 0) return QStringLiteral("no clients");
  return clients == 1 ? QStringLiteral("1 client") : QStringLiteral("%1 clients").arg(clients);
}

QString DataDiskName(const std::filesystem::path& appFolder, const std::filesystem::path& folder) {
  const std::string setting = FilePathSetting(appFolder, folder);
  return QString::fromStdString(setting);
}

ChooseDataDiskForm::ChooseDataDiskForm(const Services& services, QWidget* parent,
                                       std::vector<DataDisk> disks,
                                       const std::filesystem::path& appFolder,
                                       const std::filesystem::path& current)
    : Form(services, parent, QStringLiteral("frmChooseDataDisk"),
           QStringLiteral("Choose Data Disk"), kFormWidth, kFormHeight),
      disks_(std::move(disks)),
      appFolder_(appFolder),
      current_(current) {
  diskListFrame = new QGroupBox(QStringLiteral("Data Disks"), this);
  diskListFrame->setObjectName(QStringLiteral("fraDataDisks"));
  diskListFrame->setGeometry(TwipRect(kFraDataDisks));
  // Starts unlit; the event filter lights it only while the list has the focus.
  SetFrameHighlight(diskListFrame, false);

  diskList = new QListWidget(diskListFrame);
  diskList->setObjectName(QStringLiteral("lbDataDisks"));
  diskList->setGeometry(TwipRect(kLbDataDisks));
  diskList->setSelectionMode(QAbstractItemView::SingleSelection);
  diskList->setTextElideMode(Qt::ElideMiddle);
  // Naming the list by the frame caption makes a reader say "Data Disks" rather than the text of
  // the focused row.
  diskList->setAccessibleName(diskListFrame->title());
  QPalette listPalette = diskList->palette();
  listPalette.setColor(QPalette::Base, kWhite);
  listPalette.setColor(QPalette::Text, kBlack);
  diskList->setPalette(listPalette);
  // Row 0 is preselected when no disk is marked current; when several are marked, the last one
  // wins.
  int currentRow = 0;
  for (std::size_t i = 0; i < disks_.size(); ++i) {
    const DataDisk& d = disks_[i];
    QString line =
        DataDiskName(appFolder_, d.folder) + QStringLiteral(" \u2014 ") + ClientsText(d.clients);
    if (d.current) {
      line += QStringLiteral(" (in use)");
      currentRow = static_cast<int>(i);
    }
    diskList->addItem(line);
  }
  // This selection change fires before the connect below, so the folder label is filled by the
  // explicit call at the end instead.
  if (diskList->count() > 0) diskList->setCurrentRow(currentRow);
  // The form sees the list's focus and key events before the list does.
  diskList->installEventFilter(this);
  connect(diskList, &QListWidget::currentRowChanged, this, [this] { ShowSelectedFolder(); });

  folderLabel = new QLabel(this);
  folderLabel->setObjectName(QStringLiteral("lblFolder"));
  folderLabel->setGeometry(TwipRect(kLblFolder));
  folderLabel->setWordWrap(true);
  folderLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  folderLabel->setTextInteractionFlags(Qt::NoTextInteraction);
  SetTextColour(folderLabel, kWhite);

  AddMenuChoice(
      Choice::UseDisk, QStringLiteral("Use This Data Disk"), kChoiceLeft, kChoiceTops[0],
      [this] { UseSelectedDisk(); }, QStringLiteral("Work on the data disk selected in the list."));
  AddMenuChoice(
      Choice::OtherFolder, QStringLiteral("Other Folder\u2026"), kChoiceLeft, kChoiceTops[1],
      [this] { ChooseOtherFolder(); },
      QStringLiteral("Pick a folder that holds a client file (DATA201.VLT)."));
  AddMenuChoice(
      Choice::Return, QStringLiteral("Return to Main Menu"), kChoiceLeft, kChoiceTops[2],
      [this] { Finish(Outcome::Cancelled); }, QStringLiteral("Keep the data disk in use."));
  AddMsgPanel();
  SetCancelChoice(Choice::Return);
  // With no rows Use This Data Disk is disabled, as there is no row for it to take.
  MenuChoiceButton(Choice::UseDisk)->setEnabled(diskList->count() > 0);

  // Tab runs from the list through the buttons in menu order.
  setTabOrder(diskList, MenuChoiceButton(Choice::UseDisk));
  setTabOrder(MenuChoiceButton(Choice::UseDisk), MenuChoiceButton(Choice::OtherFolder));
  setTabOrder(MenuChoiceButton(Choice::OtherFolder), MenuChoiceButton(Choice::Return));
  diskList->setFocus();
  // Fills the label and description for the preselected row, or the empty-list text.
  ShowSelectedFolder();
}

void ChooseDataDiskForm::ShowSelectedFolder() {
  const int row = diskList->currentRow();
  // currentRow is -1 on an empty list, which lands here.
  if (row < 0 || row >= static_cast<int>(disks_.size())) {
    folderLabel->setText(
        QStringLiteral("No folder beside the data disk in use holds a client "
                       "file. Choose Other Folder\u2026 to look elsewhere."));
    return;
  }
  folderLabel->setText(
      QStringLiteral("Folder: ") +
      QString::fromStdString(disks_[static_cast<std::size_t>(row)].folder.string()));
  // Only a valid row updates the description, e.g. "Use up or down… Folder: /srv/data"; the
  // empty-list case leaves it as it was.
  DescribeWithHelp(diskList, kListHelp + QLatin1Char(' ') + folderLabel->text());
}

void ChooseDataDiskForm::UseSelectedDisk() {
  const int row = diskList->currentRow();
  // Without a valid row the window simply stays open.
  if (row < 0 || row >= static_cast<int>(disks_.size())) return;
  chosen_ = disks_[static_cast<std::size_t>(row)].folder;
  Finish(Outcome::Completed);
}

void ChooseDataDiskForm::ChooseOtherFolder() {
  const QString picked = Platform().ChooseFolder(this, QStringLiteral("Choose Data Disk"),
                                                 QString::fromStdString(current_.string()));
  // An empty result means the dialog was cancelled; the form stays open.
  if (picked.isEmpty()) return;
  const std::filesystem::path folder = picked.toStdString();
  // A result that tests false rejects the folder with a message and leaves the form open for
  // another choice.
  if (!DataDiskClients(folder)) {
    // Only New Data Disk makes a client file, so none is made by accident.
    Platform().MessageBox(
        this, QStringLiteral("Choose Data Disk"),
        QStringLiteral("The folder %1 holds no client file (DATA201.VLT), so it is no data "
                       "disk.\n\nChoose a folder that holds one. To start a new data disk, use "
                       "Options \u2192 New Data Disk\u2026 instead.")
            .arg(picked),
        Icon::Information, Buttons::Ok);
    return;
  }
  chosen_ = folder;
  Finish(Outcome::Completed);
}

bool ChooseDataDiskForm::eventFilter(QObject* watched, QEvent* e) {
  // Events of any other watched object, such as the menu buttons, go to Form::eventFilter.
  if (watched == diskList) {
    switch (e->type()) {
      case QEvent::FocusIn:
        SetFrameHighlight(diskListFrame, true);
        SetHelp(kListHelp);
        break;
      case QEvent::FocusOut:
        SetFrameHighlight(diskListFrame, false);
        SetHelp(QString());
        break;
      case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
          // ClickMenuChoice ignores whether the button is enabled; on an empty list
          // UseSelectedDisk finds no row and returns.
          ClickMenuChoice(Choice::UseDisk);
          // Consuming Enter keeps it from the list and from Form::keyPressEvent's default choice.
          return true;
        }
        break;
      }
      default:
        break;
    }
    // Every other list event, arrows included, passes on to the list.
    return false;
  }
  return Form::eventFilter(watched, e);
}

}  // namespace vlt::ui
