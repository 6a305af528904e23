#pragma once
// What the windows ask of the platform, in one object that start-up makes and passes on: message
// boxes, modal showing, the beep, the clock, the sound device, the printer, the PDF file chooser
// and the timings. A default-made Services is the real platform; a test makes one of its own per
// test and replaces what it must see or answer, so nothing one test sets can reach the next.
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "scoring/ReportText.h"
#include "shell/Clock.h"
#include "shell/windows/Outcome.h"
#include "shell/windows/Ui.h"

class QDialog;
class QPrinter;
class QWidget;

namespace vlt {

class SoundDevice;

// How long printing waits: no progress before a box offers Cancel, and a port device that takes
// nothing before the run ends.
struct PrintWaitTimes {
  std::chrono::milliseconds boxAfter{3000};
  std::chrono::milliseconds portGiveUp = kPortGiveUp;
};

namespace ui {

class MainMenuForm;

struct Services {
  // The real platform: Qt's message boxes, exec(), the system bell and date, the default audio
  // output, CUPS, the save dialog, the design timings.
  Services();

  // Shows a message box and returns the button pressed.
  std::function<Answer(QWidget* parent, const MessageBoxRequest& request)> messageBox;
  // Runs a dialog modally and returns its exec() result.
  std::function<int(QDialog* dialog)> runModal;
  std::function<void()> beep;
  // "Today" for new records.
  std::function<CivilDate()> today;
  // The device the presentation's recordings play on.
  std::function<std::unique_ptr<SoundDevice>()> soundDevice;
  // A printer standing in for the system's: when set, printing draws onto the QPrinter this sets
  // up (usually a PDF file) instead of asking CUPS; false with the reason when it cannot.
  std::function<bool(QPrinter& printer, QString* error)> printerStandIn;
  // Where Save as PDF writes: the chosen file, or an empty text when the person cancelled.
  std::function<QString(QWidget* parent, const QString& suggested)> pdfFileName;
  // A stand-in for the folder dialog of ChooseFolder, when set.
  std::function<QString(QWidget* parent, const QString& caption, const QString& start)>
      chooseFolder;
  PrintWaitTimes printWait;
  // The About and splash window's timer interval for its design interval (10 and 1000 ms).
  std::function<int(int designMs)> aboutInterval;
  // Sees each step of the main window's start-up sequence as it completes; none by default.
  std::function<void(int step, MainMenuForm* form)> startupObserver;

  // A box titled `title` (the program's title when empty). Closing it without a button answers
  // Cancel (Ok for a box that has only OK, No for Yes/No).
  Answer MessageBox(QWidget* parent, const QString& title, const QString& text,
                    Icon icon = Icon::None, Buttons buttons = Buttons::Ok,
                    std::optional<Answer> defaultAnswer = std::nullopt) const;
  int ShowModal(QDialog* dialog) const;
  // Completed when the dialog was accepted.
  Outcome ShowModalOutcome(QDialog* dialog) const;
  // The beep, with a brief flash of the active window's help line for desktops that ring no bell.
  void Beep() const;
  // The folder the person picks in a folder dialog titled `caption` that opens on `start`; an
  // empty text when they cancelled. Unless chooseFolder stands in, Qt's own dialog
  // (dlgChooseFolder) is shown through runModal.
  QString ChooseFolder(QWidget* parent, const QString& caption, const QString& start) const;
  // Whether the sound device has an audio output to read the test aloud on.
  bool SoundOutputFound() const;
};

}  // namespace ui
}  // namespace vlt
