/*
 * Each member function forwards to one of the std::function members, which the constructor fills
 * with the real platform calls and a test may replace. ChooseFolder shows its dialog through
 * ShowModal, so a replaced runModal also sees the folder dialog. Beep adds a help-line flash to
 * the bell.
 */
#include "shell/windows/Services.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

#include "shell/windows/Accessibility.h"
#include "testing/windows/SoundPlayer.h"

namespace vlt::ui {

// printerStandIn, pdfFileName, chooseFolder and startupObserver are left empty here; aboutInterval
// hands back the design interval unchanged.
Services::Services()
    : messageBox(ShowMessageBox),
      runModal([](QDialog* dialog) { return dialog->exec(); }),
      beep([] { QApplication::beep(); }),
      today(SystemToday),
      soundDevice(MakeSystemSoundDevice),
      aboutInterval([](int designMs) { return designMs; }) {}

QString Services::ChooseFolder(QWidget* parent, const QString& caption,
                               const QString& start) const {
  if (chooseFolder) return chooseFolder(parent, caption, start);
  // Qt's own dialog, not the desktop's: it runs through runModal like every other window.
  QFileDialog dialog(parent, caption, start);
  dialog.setObjectName(QStringLiteral("dlgChooseFolder"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // A cancelled dialog and an accepted one with nothing selected both answer an empty text.
  if (ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

Answer Services::MessageBox(QWidget* parent, const QString& title, const QString& text, Icon icon,
                            Buttons buttons, std::optional<Answer> defaultAnswer) const {
  return messageBox(parent, {title, text, icon, buttons, defaultAnswer});
}

int Services::ShowModal(QDialog* dialog) const { return runModal(dialog); }

Outcome Services::ShowModalOutcome(QDialog* dialog) const {
  return ShowModal(dialog) == QDialog::Accepted ? Outcome::Completed : Outcome::Cancelled;
}

void Services::Beep() const {
  beep();
  // Most desktops ring no bell: the help line shows the refusal too.
  FlashHelpLine();
}

bool Services::SoundOutputFound() const {
  // No device at all, or one that is not Usable, counts as no sound output.
  const auto device = soundDevice();
  return device && device->Usable();
}

}  // namespace vlt::ui
