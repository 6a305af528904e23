#pragma once
// The windows as the flows see them. Each method shows one window (or box) over the one the flow
// is in, waits until the person has decided, and returns that decision; a window that saves while
// it stays open is given the save to call. The desktop program shows the real windows; tests
// script the answers.
#include <functional>
#include <string>

#include "clients/ClientRecord.h"
#include "shell/windows/Outcome.h"

namespace vlt {

// What a failed save was writing, so the box asking to try again can say so.
enum class SaveKind { ClientInformation, VerifiedAnswers };

class Screens {
 public:
  // A save a window runs while it stays open: true once written, false when the person gave up.
  using SaveRecord = std::function<bool(const ClientRecord& edited)>;
  using SaveAnswers = std::function<bool(const std::string& responses)>;

  virtual ~Screens() = default;

  // frmClientInfo for the stored client `stored`, one of `storedClients`. "Information OK" hands
  // an accepted change to `save`: Completed once it is saved, or at once when nothing changed;
  // when the save gives up the form stays open. Cancelled on "Cancel Input".
  virtual Outcome EditClientInfo(const ClientRecord& stored, int storedClients,
                                 const SaveRecord& save) = 0;

  // frmVerify over a stored client's answers: the verified answers go to `save`, unchanged ones
  // too. Completed once they are saved; Cancelled on Cancel or when the save gave up.
  virtual Outcome Verify(const std::string& storedResponses, const SaveAnswers& save) = 0;

  // The box saying that a save of `kind` failed for `reason` and asking whether to try again:
  // true for Retry.
  virtual bool RetrySave(SaveKind kind, const std::string& reason) = 0;
};

// The one retry rule: runs `write` until it succeeds (true) or, after a failure, `retry` given
// the failure's reason says not to try again (false).
bool SaveWithRetry(const std::function<void()>& write,
                   const std::function<bool(const std::string& reason)>& retry);
// The same, asking the screens' retry box about a save of `kind`.
bool SaveWithRetry(Screens& screens, SaveKind kind, const std::function<void()>& write);

}  // namespace vlt
