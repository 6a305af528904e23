#pragma once
// Printing work that may wait on a printer runs off the window's thread: the window keeps
// painting under the wait cursor, and after a few seconds without progress a box offers Cancel.
#include <QString>
#include <chrono>
#include <functional>

#include "scoring/ReportText.h"

class QWidget;

namespace vlt {

// Runs `work` on a worker thread and waits for it to end, taking no keys or clicks meanwhile.
// When `progress.sent` has not moved for the box delay, a box (objectName "dlgPrintWait", shown
// through ui::ShowModal) names `waitingFor` and offers Cancel, which sets `progress.cancel`; the
// work must watch it. The box closes by itself when the work ends. What the work throws is
// thrown again here.
void WaitForPrinter(QWidget* parent, const QString& waitingFor, PrintProgress& progress,
                    const std::function<void()>& work);

// How long printing waits: no progress before the box shows, and a port device that takes nothing
// before the run ends. Tests shorten them; the defaults are 3 s and 30 s.
struct PrintWaitTimes {
  std::chrono::milliseconds boxAfter{3000};
  std::chrono::milliseconds portGiveUp = kPortGiveUp;
};
const PrintWaitTimes& PrintWaitTimings();
void SetPrintWaitTimings(const PrintWaitTimes& times);

}  // namespace vlt
