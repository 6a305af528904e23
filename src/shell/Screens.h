#pragma once
// The windows as the flows see them. Each method shows one window (or box) over the one the flow
// is in, waits until the person has decided, and returns that decision; a window that saves while
// it stays open is given the save to call. The desktop program shows the real windows; tests
// script the answers.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "clients/ClientInfo.h"
#include "clients/NewClient.h"
#include "scoring/SupervisorOperation.h"
#include "shell/windows/Outcome.h"
#include "testing/TestProgress.h"

namespace vlt {

class ProgressKeeper;

// What a failed save was writing, so the box asking to try again can say so.
enum class SaveKind {
  ClientInformation,
  VerifiedAnswers,
  NewClientTest,
  NewClientAnswers,
  StoredClientAnswers,
  SampleClient,
  DeletedNames,
};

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

  // frmSelectEntryMethod: `add` runs for the way the person chooses, the window staying behind.
  // Completed when it returned true; Cancelled when it returned false, and on Cancel.
  virtual Outcome SelectEntryMethod(const std::function<bool(EntryMethod)>& add) = 0;
  // The box saying that no new client fits: every slot holds one.
  virtual void SayNoRoomForNewClient() = 0;
  // frmClientInfo for a client being added, one more than `storedClients`: the fields typed on
  // "Information OK", nothing on "Cancel Input".
  virtual std::optional<ClientInfoValues> NewClientInfo(int storedClients) = 0;
  // The box saying that the new client's test cannot be kept on the data disk for `reason`:
  // true for Retry, false to go on with the answers only in memory.
  virtual bool RetryKeepingProgress(const std::string& reason) = 0;
  // The question table of an on-screen test: the language window when the question database
  // offers two, "English" otherwise; nothing when it was cancelled or the test cannot be
  // presented (said in a box). Then, without sound output, the question whether to present the
  // test anyway: nothing for No.
  virtual std::optional<std::string> OnScreenTestLanguage() = 0;
  // The on-screen test in `language` for `draft`, each answer kept in `progress`: the start box,
  // frmPresentQA, then the supervisor's secret code however the test ended. The finished test's
  // answers go to `save`. Completed once saved; Cancelled when the test was abandoned or the
  // save gave up.
  virtual Outcome AdministerTest(const NewClientDraft& draft, const std::string& language,
                                 ProgressKeeper& progress, const SaveAnswers& save) = 0;
  // frmNewEntry for the answer sheet of `draft`, each typed answer kept in `progress`: Save
  // hands the answers to `save`, and the window stays open when the save gives up. Completed
  // once saved; Cancelled on Cancel.
  virtual Outcome EnterNewClientAnswers(const NewClientDraft& draft, ProgressKeeper& progress,
                                        const SaveAnswers& save) = 0;

  // Answers of stored clients, resuming, the sample client.
  // frmNewEntry for the stored client `stored`, opened on `shown` (its answers, or corrections
  // typed before the program stopped), each typed change kept in `progress`. Save hands the
  // answers to `save`, and the window stays open when the save gives up; the check button hands
  // them to `check`, and the window stays open either way. Completed once saved; Cancelled on
  // Cancel, or when the question database cannot be read (said in a box).
  virtual Outcome EditStoredClientAnswers(const ClientRecord& stored, const std::string& shown,
                                          ProgressKeeper& progress, const SaveAnswers& save,
                                          const SaveAnswers& check) = 0;
  // The box saying that the check button's write failed for `reason`; no retry is offered.
  virtual void SayAnswersNotWritten(const std::string& reason) = 0;
  // The boxes saying that a test in progress found on the data disk cannot be used, for
  // `problem`: set aside as `keptAs`, or left where it is because setting it aside failed (`why`).
  virtual void SayProgressSetAside(const std::string& problem, const std::string& keptAs) = 0;
  virtual void SayProgressNotSetAside(const std::string& problem, const std::string& why) = 0;
  // frmMyInputBox asking for the supervisor's secret code until it is given: Given; Refused on
  // Cancel; NoneStored when no code is stored, and the box has said how to set one.
  enum class CodeAnswer { Given, Refused, NoneStored };
  virtual CodeAnswer AskSupervisorCode() = 0;
  // The offer of the test in progress `summary` describes: true for Resume, false for Discard.
  virtual bool OfferToResume(const std::string& summary) = 0;
  // The question after Discard: true to discard its answers, false to keep them.
  virtual bool ConfirmDiscard(const std::string& summary) = 0;
  // The box saying that a discarded test in progress could not be removed, for `reason`.
  virtual void SayProgressNotRemoved(const std::string& reason) = 0;
  // The box saying that a new client's test cannot be resumed: every slot holds a client.
  virtual void SayNoRoomToResume() = 0;
  // The language of a resumed on-screen test that stopped before one was chosen: asked when the
  // question database offers two, "English" otherwise; nothing when cancelled or the database
  // cannot be read (said in a box).
  virtual std::optional<std::string> ResumedTestLanguage() = 0;
  // The sample client does not fit: every slot holds a client (a beep).
  virtual void SayNoRoomForSampleClient() = 0;

  // The box saying that a save of `kind` failed for `reason` and asking whether to try again:
  // true for Retry.
  virtual bool RetrySave(SaveKind kind, const std::string& reason) = 0;

  // The supervisor's operations.
  // Runs the operation chosen in the Supervisor Options window with the one-page summary box's
  // state: true when it ran to its end, false when it was given up.
  using SupervisorExecute = std::function<bool(SupervisorOperation operation, bool onePageSummary)>;
  // frmSupervisorOptions over `clientCount` clients, `currentClientName` (UTF-8) shown as the
  // current one: Execute Selection hands the operation to `execute` while the window stays open
  // behind what it shows. Completed when `execute` returned true; Cancelled when it returned
  // false, on "Go to Main Menu", and when there is no client to work on (said in a box).
  virtual Outcome SupervisorOptions(int clientCount, const std::string& currentClientName,
                                    const SupervisorExecute& execute) = 0;
  // The WARNING! box before every name is deleted, No as its default: true only for Yes.
  virtual bool ConfirmDeleteNames() = 0;
  // The closing box of Delete Names: `deleted` names went in this run; `cleaned` (UTF-8) says
  // what became of the files beside the client file that carried names, and
  // `everyLeftoverCleared` is false when one of them could not be cleared.
  virtual void TellNamesDeleted(int deleted, const std::string& cleaned,
                                bool everyLeftoverCleared) = 0;
  // frmViewReport with the report of client `client` of `table`, scored as it opens.
  virtual void ViewReport(const ClientTable& table, int client, bool onePageSummary) = 0;
  // frmPrintSelected over the clients of `table`, each pick printed while the window stays open:
  // the last client whose report a run went to print, 0 when none did.
  virtual int PrintSelected(const ClientTable& table, bool onePageSummary) = 0;
  // The reports of `clients` (slots of `table`) printed as one run, a failure said in a box.
  virtual void PrintReports(const ClientTable& table, const std::vector<int>& clients,
                            bool onePageSummary) = 0;
};

// The one retry rule: runs `write` until it succeeds (true) or, after a failure, `retry` given
// the failure's reason says not to try again (false).
bool SaveWithRetry(const std::function<void()>& write,
                   const std::function<bool(const std::string& reason)>& retry);
// The same, asking the screens' retry box about a save of `kind`.
bool SaveWithRetry(Screens& screens, SaveKind kind, const std::function<void()>& write);

}  // namespace vlt
