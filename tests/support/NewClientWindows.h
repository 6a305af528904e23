#pragma once
// The grid and the presentation for a client being added, opened on their own as the window
// tests drive them: the real windows, committing through the store with the one retry rule as
// adding a client does when they hand their answers over.
#include <QString>
#include <optional>
#include <string>

#include "clients/NewClient.h"
#include "shell/Session.h"
#include "shell/windows/WindowScreens.h"
#include "testing/AddClientFlow.h"

namespace vlt::test {

// frmNewEntry for `draft`, each typed answer kept in `progress` when one is given.
inline Outcome EnterNewClientAnswers(const ui::Services& services, Session& session,
                                     const NewClientDraft& draft,
                                     ProgressKeeper* progress = nullptr) {
  ui::WindowScreens screens(services, nullptr, session);
  return screens.ShowNewClientGrid(
      draft, progress,
      CommitWithAnswers(session.clients, screens, draft, SaveKind::NewClientAnswers));
}

// frmPresentQA for `draft` in `language`; without one, the language of a test whose language
// was never chosen (the language window when the database offers two).
inline Outcome PresentQA(const ui::Services& services, Session& session,
                         const NewClientDraft& draft, const std::optional<QString>& language,
                         ProgressKeeper* progress = nullptr) {
  ui::WindowScreens screens(services, nullptr, session);
  const std::optional<std::string> table = language
                                               ? std::optional<std::string>(language->toStdString())
                                               : screens.ResumedTestLanguage();
  if (!table) return Outcome::Cancelled;
  return screens.PresentTest(
      draft, *table, progress,
      CommitWithAnswers(session.clients, screens, draft, SaveKind::NewClientTest));
}

}  // namespace vlt::test
