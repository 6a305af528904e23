#pragma once
// How windows open one another across subsystems. Each function shows its window modally over
// `parent` (through services.ShowModal) on the running program's session, and returns what the
// window decided once it has closed.
#include <QString>
#include <optional>

#include "clients/NewClient.h"
#include "shell/windows/Outcome.h"

class QWidget;

namespace vlt {
struct Session;
namespace ui {
struct Services;
}
}  // namespace vlt

namespace vlt::nav {

// frmClientInfo for a client being added (clients/windows/ClientInfoForm.cpp): the draft on
// "Information OK", nothing on "Cancel Input". Neither the table nor the file changes.
std::optional<NewClientDraft> NewClientInfo(const ui::Services& services, QWidget* parent,
                                            Session& session);
// frmClientInfo for the stored client CurrentClient: Completed on "Information OK" (a change is
// saved first), Cancelled on "Cancel Input".
Outcome EditClientInfo(const ui::Services& services, QWidget* parent, Session& session);

// frmSelectEntryMethod, Add New Client's way in (testing/windows/SelectEntryMethodForm.cpp):
// Completed when a new client was committed. Every other end drops the client being added.
Outcome SelectEntryMethod(const ui::Services& services, QWidget* parent, Session& session);
// frmSelectLanguage (testing/windows/SelectLanguageForm.cpp): the language table chosen;
// nothing on "Cancel Presentation" or when the question database cannot be read (said in a box).
std::optional<QString> SelectLanguage(const ui::Services& services, QWidget* parent,
                                      const Session& session);
// frmPresentQA (testing/windows/PresentQAForm.cpp): the client being added takes the test in
// `language`; without one, the language window asks first when the database offers two.
// Completed once the answers are saved and the client is committed.
Outcome PresentQA(const ui::Services& services, QWidget* parent, Session& session,
                  NewClientDraft draft, std::optional<QString> language);
// frmNewEntry (testing/windows/NewEntryForm.cpp) for the client being added: Completed once the
// answers are saved and the client is committed.
Outcome EnterNewClientAnswers(const ui::Services& services, QWidget* parent, Session& session,
                              NewClientDraft draft);
// frmNewEntry for the stored client CurrentClient: Completed once the answers are saved.
Outcome EditClientAnswers(const ui::Services& services, QWidget* parent, Session& session);

// frmVerify (clients/windows/VerifyForm.cpp): Completed once the verified answers are saved.
Outcome Verify(const ui::Services& services, QWidget* parent, Session& session);
// The supervisor's confirmation and every name deleted (clients/windows/DeleteNames.cpp):
// Completed when all names are deleted.
Outcome DeleteClientNames(const ui::Services& services, QWidget* parent, Session& session);
// frmSupervisorOptions (scoring/windows/SupervisorOptionsForm.cpp): Completed when an operation
// was executed, Cancelled for "Go to Main Menu".
Outcome SupervisorOptions(const ui::Services& services, QWidget* parent, Session& session);
// frmMyInputBox asking for the supervisor's secret code until it is given
// (shell/windows/SecretCodePrompt.cpp): Completed when given, Cancelled on Cancel.
Outcome AskSecretCode(const ui::Services& services, QWidget* parent, const Session& session);

}  // namespace vlt::nav
