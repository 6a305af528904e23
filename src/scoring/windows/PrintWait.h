#pragma once
// Printing work that may wait on a printer runs off the window's thread: the window keeps
// painting under the wait cursor, and after a few seconds without progress a box offers Cancel.
#include <QString>
#include <functional>

#include "scoring/ReportText.h"

class QWidget;

namespace vlt {
namespace ui {
struct Services;
}

// Runs `work` on a worker thread and waits for it to end, taking no keys or clicks meanwhile.
// When `progress.sent` has not moved for services.printWait.boxAfter, a box (objectName
// "dlgPrintWait", shown through services.ShowModal) names `waitingFor` and offers Cancel, which
// sets `progress.cancel`; the work must watch it. The box closes by itself when the work ends. What
// the work throws is thrown again here.
void WaitForPrinter(const ui::Services& services, QWidget* parent, const QString& waitingFor,
                    PrintProgress& progress, const std::function<void()>& work);

}  // namespace vlt
