/*
 * Runs a blocking piece of printing work on a worker thread while the window's thread keeps its
 * event loop turning with no user input. WaitForPrinter first waits until the work ends or its
 * progress stalls. On a stall it shows a Cancel box, which closes itself when the work finishes;
 * pressing Cancel only raises a flag that the work must notice. The worker is joined on every path
 * before any exception it caught is thrown again.
 */
#include "scoring/windows/PrintWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

#include "shell/windows/FormConventions.h"
#include "shell/windows/Services.h"

namespace vlt {
namespace {

// Runs the event loop, leaving keys and clicks queued, until `done` holds.
void WaitUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(20);
  // The first check lets work that has already ended skip the loop. After that, the 20 ms timer
  // rechecks, since nothing else wakes the loop when `done` turns true.
  if (!done()) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void WaitForPrinter(const ui::Services& services, QWidget* parent, const QString& waitingFor,
                    PrintProgress& progress, const std::function<void()>& work) {
  std::atomic<bool> finished{false};
  std::exception_ptr failure;
  // The lambda captures locals by reference, which stays valid because the thread is joined before
  // this function returns.
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
  });

  ui::WaitCursorOn();
  QElapsedTimer still;
  still.start();
  std::uint64_t seen = progress.sent;
  // Each change in progress.sent restarts the stall clock, so the box appears only after boxAfter
  // passes with no progress, not boxAfter after the start.
  auto stalled = [&] {
    if (progress.sent != seen) {
      seen = progress.sent;
      still.restart();
    }
    return still.elapsed() >= services.printWait.boxAfter.count();
  };
  WaitUntil([&] { return finished || stalled(); });
  if (!finished) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Print Report"),
                    waitingFor + QStringLiteral("\n\nPress Cancel to stop; the report is then not "
                                                "printed."),
                    QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("dlgPrintWait"));
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &box, [&] {
      if (finished) box.done(QMessageBox::Ok);
    });
    closer.start(50);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // Cancel counts only if the work had not already ended; when the timer closes the box it
    // returns Ok and leaves cancel unset.
    if (services.ShowModal(&box) == QMessageBox::Cancel && !finished) progress.cancel = true;
    QApplication::restoreOverrideCursor();
    // After Cancel the work may still be winding down, so the loop keeps turning until it has
    // finished.
    WaitUntil([&] { return bool(finished); });
  }
  worker.join();
  ui::WaitCursorOff();
  // Thrown again on the window's thread after the wait cursor is off, so the caller's catch sees
  // the worker's exception as if the work had run here.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vlt
