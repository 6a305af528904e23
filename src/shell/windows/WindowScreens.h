#pragma once
// The flows' screens as the real windows, shown modally through the services. While a window
// runs a save it was given, the boxes that save shows go over that window, in its words. Each
// window's method is defined beside the window, in its own source file.
#include <QString>
#include <functional>
#include <vector>

#include "shell/Screens.h"
#include "shell/windows/Ui.h"

class QWidget;

namespace vlt {
struct Session;
}

namespace vlt::ui {

struct Services;

class WindowScreens : public Screens {
 public:
  // `parent`: the window the flow starts from; `session`: the installation the windows show.
  // All three must outlive this object.
  WindowScreens(const Services& services, QWidget* parent, const Session& session)
      : services_(services), base_(parent), session_(session) {}

  Outcome EditClientInfo(const ClientRecord& stored, int storedClients,
                         const SaveRecord& save) override;
  Outcome Verify(const std::string& storedResponses, const SaveAnswers& save) override;
  Outcome SelectEntryMethod(const std::function<bool(EntryMethod)>& add) override;
  void SayNoRoomForNewClient() override;
  std::optional<ClientInfoValues> NewClientInfo(int storedClients) override;
  bool RetryKeepingProgress(const std::string& reason) override;
  std::optional<std::string> OnScreenTestLanguage() override;
  Outcome AdministerTest(const NewClientDraft& draft, const std::string& language,
                         ProgressKeeper& progress, const SaveAnswers& save) override;
  Outcome EnterNewClientAnswers(const NewClientDraft& draft, ProgressKeeper& progress,
                                const SaveAnswers& save) override;
  // Answers of stored clients, resuming, the sample client.
  Outcome EditStoredClientAnswers(const ClientRecord& stored, const std::string& shown,
                                  ProgressKeeper& progress, const SaveAnswers& save,
                                  const SaveAnswers& check) override;
  void SayAnswersNotWritten(const std::string& reason) override;
  void SayProgressSetAside(const std::string& problem, const std::string& keptAs) override;
  void SayProgressNotSetAside(const std::string& problem, const std::string& why) override;
  CodeAnswer AskSupervisorCode() override;
  bool OfferToResume(const std::string& summary) override;
  bool ConfirmDiscard(const std::string& summary) override;
  void SayProgressNotRemoved(const std::string& reason) override;
  void SayNoRoomToResume() override;
  std::optional<std::string> ResumedTestLanguage() override;
  void SayNoRoomForSampleClient() override;
  // The grid and the presentation alone for a client being added, the test kept in `progress`
  // when one is given: what EnterNewClientAnswers and AdministerTest show, without the start box
  // and the secret code around the presentation.
  Outcome ShowNewClientGrid(const NewClientDraft& draft, ProgressKeeper* progress,
                            const SaveAnswers& save);
  Outcome PresentTest(const NewClientDraft& draft, const std::string& language,
                      ProgressKeeper* progress, const SaveAnswers& save);

  // The box is the one of the window whose save failed, over that window; a deletion of names
  // asks in Delete Names' words wherever it runs.
  bool RetrySave(SaveKind kind, const std::string& reason) override;

  // The supervisor's operations.
  Outcome SupervisorOptions(int clientCount, const std::string& currentClientName,
                            const SupervisorExecute& execute) override;
  bool ConfirmDeleteNames() override;
  void TellNamesDeleted(int deleted, const std::string& cleaned,
                        bool everyLeftoverCleared) override;
  void ViewReport(const ClientTable& table, int client, bool onePageSummary) override;
  int PrintSelected(const ClientTable& table, bool onePageSummary) override;
  void PrintReports(const ClientTable& table, const std::vector<int>& clients,
                    bool onePageSummary) override;

 private:
  // The Retry/Cancel box of a failed save, made from its reason.
  using FailureBox = std::function<MessageBoxRequest(const std::string& reason)>;

  // While it lives, `window` is the parent of what the flow shows next, and a failed save asks
  // with `failureBox` (given while the window runs a save).
  class Over {
   public:
    Over(WindowScreens& screens, QWidget* window, FailureBox failureBox = {}) : screens_(screens) {
      screens_.open_.push_back({window, std::move(failureBox)});
    }
    ~Over() { screens_.open_.pop_back(); }
    Over(const Over&) = delete;
    Over& operator=(const Over&) = delete;

   private:
    WindowScreens& screens_;
  };
  struct Open {
    QWidget* window;
    FailureBox failureBox;
  };

  // The window the next one goes over.
  QWidget* Parent() const { return open_.empty() ? base_ : open_.back().window; }

  // Says a help text on the entry method window while a client is added from it.
  using HelpLine = std::function<void(const QString&)>;

  const Services& services_;
  QWidget* base_;
  const Session& session_;
  std::vector<Open> open_;
  HelpLine helpLine_;
};

}  // namespace vlt::ui
