/*
 * Asks the CUPS scheduler, through libcups, about one printer queue, and hands it a PDF job. Each
 * public call builds its own Connection. The connection's timeout callback counts the seconds of
 * silence and watches `progress.cancel`, so a mute scheduler or a cancel ends the wait. A
 * connection that fails becomes a PrintError or PrintCancelled through Unreachable. AskCupsQueue
 * finds the destination, then sends Get-Printer-Attributes to its URI. SubmitToCups prints the
 * file, then sends Get-Job-Attributes for the new job. Each answer is held in an Ipp, so it is
 * deleted on every return path.
 */
#include "scoring/CupsQueue.h"

#include <cups/cups.h>

#include <iterator>
#include <memory>
#include <vector>

namespace vlt {
namespace {

// A scheduler that stops answering is given this long in all.
constexpr int kAnswerSeconds = 30;

// State that libcups hands back to KeepWaiting through httpSetTimeout's data pointer; `seconds`
// grows by one per callback, over the whole life of one connection.
struct Waiting {
  PrintProgress* progress;
  int seconds = 0;
};

// libcups asks this each second it waits for the scheduler: go on waiting, or give up.
int KeepWaiting(http_t*, void* data) {
  auto* w = static_cast<Waiting*>(data);
  // With kAnswerSeconds at 30, calls 1 to 29 return true and the 30th makes `seconds` 30 and gives
  // up; a cancel gives up at the next one-second tick.
  return !w->progress->cancel && ++w->seconds < kAnswerSeconds;
}

// No password prompt on a terminal the program does not have.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// Prefers libcups's readable message and falls back to the name of the status code when that
// message is null or empty.
std::string LastError() {
  const char* s = cupsLastErrorString();
  return s && *s ? s : ippErrorString(cupsLastError());
}

// Only OK, OK-ignored-or-substituted and OK-conflicting pass; any status numerically above
// OK_CONFLICTING counts as failed here.
bool Failed() { return cupsLastError() > IPP_STATUS_OK_CONFLICTING; }

// cupsServer may return null; an empty string keeps the error text buildable.
std::string Server() {
  const char* s = cupsServer();
  return s ? s : "";
}

// A cancelled wait also ends in a failed call, so the cancel is checked first and reported as
// PrintCancelled rather than as an unreachable scheduler.
[[noreturn]] void Unreachable(PrintProgress& progress) {
  if (progress.cancel) throw PrintCancelled("Printing was cancelled. Nothing was printed.");
  throw PrintError("The printing system (CUPS at \"" + Server() + "\") cannot be reached (" +
                   LastError() + "), so the report was not printed.");
}

// One connection to the scheduler for one question or job.
class Connection {
 public:
  // Installs the password callback that answers null, so a request for credentials fails instead
  // of prompting. The connect itself is bounded by kAnswerSeconds in milliseconds (30000).
  explicit Connection(PrintProgress& progress) : waiting_{&progress} {
    cupsSetPasswordCB2(NoPassword, nullptr);
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         kAnswerSeconds * 1000, nullptr);
    // The constructor throws here with `http_` null, so no destructor runs and nothing is left to
    // close.
    if (!http_) Unreachable(progress);
    // The one-second timeout is what makes libcups call KeepWaiting once per second while the
    // scheduler is silent.
    httpSetTimeout(http_, 1.0, KeepWaiting, &waiting_);
  }
  ~Connection() { httpClose(http_); }
  // Copying would close the same http_t twice and would move `waiting_`, whose address libcups
  // holds.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  http_t* get() const { return http_; }

 private:
  Waiting waiting_;
  http_t* http_ = nullptr;
};

// Lets Ipp own an answer, so ippDelete runs on every return and throw.
struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// Reads the first value of the attribute, whatever its tag; gives an empty string when the
// attribute or its value is missing.
std::string Text(ipp_t* ipp, const char* name) {
  ipp_attribute_t* a = ippFindAttribute(ipp, name, IPP_TAG_ZERO);
  const char* s = a ? ippGetString(a, 0, nullptr) : nullptr;
  return s ? s : "";
}

// The keywords of a "…-state-reasons" attribute, "none" left out.
std::string Reasons(ipp_t* ipp, const char* name) {
  std::string out;
  // Only a keyword-tagged attribute is found; for example, values "media-empty", "none",
  // "toner-low" give "media-empty, toner-low", and a lone "none" gives "".
  if (ipp_attribute_t* a = ippFindAttribute(ipp, name, IPP_TAG_KEYWORD)) {
    for (int i = 0; i < ippGetCount(a); ++i) {
      const std::string r = ippGetString(a, i, nullptr);
      if (r == "none") continue;
      out += (out.empty() ? "" : ", ") + r;
    }
  }
  return out;
}

std::string PrinterUri(cups_dest_t* dest) {
  if (const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options))
    return uri;
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", dest->name);
  return uri;
}

}  // namespace

CupsQueueState AskCupsQueue(const std::string& name, PrintProgress& progress) {
  Connection http(progress);
  CupsQueueState state;
  // A null name makes libcups look up the default destination.
  cups_dest_t* dest = cupsGetNamedDest(http.get(), name.empty() ? nullptr : name.c_str(), nullptr);
  if (!dest) {
    // A queue that is not found is no error. The state keeps `exists` false and the name as asked,
    // which is empty when no default exists.
    if (Failed() && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) Unreachable(progress);
    state.name = name;
    return state;
  }
  state.name = dest->name;
  const std::string uri = PrinterUri(dest);
  // The name and URI are already copied into strings, so the destination can be freed before the
  // request.
  cupsFreeDests(1, dest);

  // cupsDoRequest takes ownership of `request` and frees it, so it is not deleted here.
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  // Limits the reply to the five attributes read below.
  static const char* const kWanted[] = {"printer-is-accepting-jobs", "printer-state",
                                        "printer-state-message", "printer-state-reasons",
                                        "media-default"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kWanted)), nullptr, kWanted);
  const Ipp answer(cupsDoRequest(http.get(), request, "/"));
  // A queue deleted between the lookup and this request is reported as not existing, with its name
  // kept.
  if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return state;
  if (!answer || Failed()) Unreachable(progress);

  state.exists = true;
  ipp_attribute_t* accepting =
      ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  // A missing attribute counts as not accepting.
  state.accepting = accepting && ippGetBoolean(accepting, 0);
  ipp_attribute_t* ps = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM);
  // Only "stopped" counts as paused; idle and processing do not.
  state.paused = ps && ippGetInteger(ps, 0) == IPP_PSTATE_STOPPED;
  state.reason = Text(answer.get(), "printer-state-message");
  if (state.reason.empty()) state.reason = Reasons(answer.get(), "printer-state-reasons");
  state.media = Text(answer.get(), "media-default");
  return state;
}

CupsJob SubmitToCups(const std::string& queue, const std::string& pdfFile, const std::string& title,
                     PrintProgress& progress) {
  Connection http(progress);
  cups_option_t* options = nullptr;
  // Names the document format as PDF instead of leaving it to the scheduler to detect.
  int count = cupsAddOption("document-format", CUPS_FORMAT_PDF, 0, &options);
  CupsJob job;
  job.id =
      cupsPrintFile2(http.get(), queue.c_str(), pdfFile.c_str(), title.c_str(), count, options);
  cupsFreeOptions(count, options);
  // A job id of zero means no job was created.
  if (job.id <= 0) {
    if (progress.cancel) throw PrintCancelled("Printing was cancelled. Nothing was printed.");
    throw PrintError("The printer \"" + queue + "\" refused the print job (CUPS says: \"" +
                     LastError() + "\"), so the report was not printed.");
  }
  // For CUPS, `sent` counts jobs handed over, one here, where port printing counts bytes.
  progress.sent += 1;

  // The job URI is built on localhost with the job id, as /jobs/<id>.
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/jobs/%d", job.id);
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  const Ipp answer(cupsDoRequest(http.get(), request, "/"));
  // The job exists; a scheduler that cannot say more now has still taken it.
  if (!answer || Failed()) return job;
  ipp_attribute_t* st = ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM);
  // A missing job-state is treated as pending, so the job is neither held nor stopped.
  const int state = st ? ippGetInteger(st, 0) : IPP_JSTATE_PENDING;
  job.held = state == IPP_JSTATE_HELD;
  // Pending, processing and completed jobs leave both flags false.
  job.stopped = state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED;
  job.reason = Text(answer.get(), "job-printer-state-message");
  if (job.reason.empty()) job.reason = Reasons(answer.get(), "job-state-reasons");
  return job;
}

}  // namespace vlt
