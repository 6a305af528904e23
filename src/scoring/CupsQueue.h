#pragma once
// The system's printer queues as CUPS sees them, asked through libcups: whether a queue is
// there and takes jobs, handing it a PDF, and what became of the job. Each call opens its own
// connection to the scheduler that CUPS_SERVER or the client configuration names, with time
// limits, so it may run on a worker thread and never waits for good.
#include <string>

#include "scoring/ReportText.h"

namespace vlt {

struct CupsQueueState {
  std::string name;        // the queue's own name (the default's, when none was asked for)
  bool exists = false;     // false: no such queue, or no default queue
  bool accepting = false;  // printer-is-accepting-jobs
  bool paused = false;     // printer-state "stopped": jobs wait in the queue
  std::string reason;      // printer-state-message, else the printer-state-reasons
  std::string media;       // media-default, a PWG name such as "iso_a4_210x297mm"
};

// Asks about the queue `name`, or the default queue when `name` is empty. Throws PrintError when
// the scheduler cannot be reached or answers with an error. `progress.cancel` ends a wait.
CupsQueueState AskCupsQueue(const std::string& name, PrintProgress& progress);

struct CupsJob {
  int id = 0;
  bool held = false;     // pending-held, or waiting in a paused queue
  bool stopped = false;  // cancelled or aborted already
  std::string reason;    // job-printer-state-message, else the job-state-reasons
};

// Hands a PDF file to the queue as one job titled `title` and asks what became of it. Throws
// PrintError, with CUPS's own words, when no job was created.
CupsJob SubmitToCups(const std::string& queue, const std::string& pdfFile, const std::string& title,
                     PrintProgress& progress);

}  // namespace vlt
