#include "testing/ResumeFlow.h"

#include <optional>

#include "shell/Clock.h"
#include "testing/AddClientFlow.h"
#include "testing/EditAnswersFlow.h"
#include "testing/ProgressKeeper.h"

namespace vlt {

ResumeFlow::ResumeFlow(ClientStore& store, Screens& screens, std::function<std::string()> now)
    : store_(store), screens_(screens), now_(std::move(now)) {
  if (!now_) now_ = [] { return FormatRecordTime(SystemNow()); };
}

Outcome ResumeFlow::Run(bool codeJustGiven) {
  const auto& dataFile = store_.DataFileName();
  const ProgressOnDisk found = ReadProgressFile(dataFile);
  if (found.state == ProgressOnDisk::State::None) return Outcome::Cancelled;
  if (found.state == ProgressOnDisk::State::Unusable) {
    SetAside(found.problem);
    return Outcome::Cancelled;
  }
  const ProgressCheck check = CheckProgress(found.progress, store_.Table());
  if (check.fit == ProgressFit::OtherDisk) {
    SetAside("it was written for another data disk: " + check.why);
    return Outcome::Cancelled;
  }
  if (check.fit == ProgressFit::AlreadyStored) {
    // Its save finished before the file could go: nothing is left to do.
    try {
      RemoveProgressFile(dataFile);
    } catch (const ProgressFileError&) {
    }
    return Outcome::Cancelled;
  }

  // Who was tested is for the supervisor's eyes only. Without a stored code there is nothing to
  // ask (the prompt has said how to set one), and the test is offered all the same.
  if (!codeJustGiven && screens_.AskSupervisorCode() == Screens::CodeAnswer::Refused)
    return Outcome::Cancelled;

  const std::string summary = ProgressSummary(found.progress, store_.Table());
  for (;;) {
    if (screens_.OfferToResume(summary)) return Resume(found.progress);
    if (!screens_.ConfirmDiscard(summary)) continue;
    try {
      RemoveProgressFile(dataFile);
    } catch (const ProgressFileError& e) {
      screens_.SayProgressNotRemoved(e.what());
    }
    return Outcome::Cancelled;
  }
}

void ResumeFlow::SetAside(const std::string& problem) {
  try {
    const auto aside = SetProgressFileAside(store_.DataFileName());
    screens_.SayProgressSetAside(problem, aside.string());
  } catch (const ProgressFileError& e) {
    screens_.SayProgressNotSetAside(problem, e.what());
  }
}

Outcome ResumeFlow::Resume(const TestProgress& found) {
  ProgressKeeper progress(store_.DataFileName(), found, now_);
  if (found.storedClient) return EditAnswersFlow(store_, screens_, now_).Resume(progress);
  const std::optional<NewClientDraft> draft = DraftOfProgress(found, store_.Table());
  if (!draft) {
    screens_.SayNoRoomToResume();  // the test stays on the disk
    return Outcome::Cancelled;
  }
  std::optional<std::string> language;
  if (found.method == EntryMethod::OnScreen) {
    language = found.language;
    if (language->empty()) {
      // Stopped before its language was chosen: chosen now, and kept with the answers.
      language = screens_.ResumedTestLanguage();
      if (!language) {
        store_.DropNewClient();
        return Outcome::Cancelled;
      }
      progress.SetLanguage(*language);
      progress.Keep(nullptr);
    }
  }
  return AnswerNewClient(store_, screens_, *draft, progress, language) ? Outcome::Completed
                                                                       : Outcome::Cancelled;
}

}  // namespace vlt
