#pragma once
// How windows open one another across subsystems. Each function shows its window modally over
// `parent` (through services.ShowModal) on the running program's session, and returns what the
// window decided once it has closed.
#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// The sample client, dated today, added to the session's clients
// (clients/windows/SampleClient.cpp): Completed once committed; Cancelled after a beep when the
// table is full, or when the person gave up on a failed save.
Outcome AddSampleClient(const ui::Services& services, QWidget* parent, Session& session);

// frmSelectEntryMethod, Add New Client's way in (testing/windows/SelectEntryMethodForm.cpp):
// Completed when a new client was committed. Every other end drops the client being added.
Outcome SelectEntryMethod(const ui::Services& services, QWidget* parent, Session& session);
// frmSelectLanguage (testing/windows/SelectLanguageForm.cpp): the language table chosen;
// nothing on "Cancel Presentation" or when the question database cannot be read (said in a box).
std::optional<QString> SelectLanguage(const ui::Services& services, QWidget* parent,
                                      const Session& session);
// The language tables of the installation's question database, in the database's order;
// nothing when the database cannot be read (said in a box).
std::optional<std::vector<std::string>> LanguageTables(const ui::Services& services,
                                                       QWidget* parent, const Session& session);
// What the test is presented in when the database has no "English" table and there is no
// choice to make: nothing, said in a box, or "English" all the same, so that reading its
// questions says what is missing in the client's language.
enum class WithoutEnglish { Refuse, TryEnglish };
// The language of an on-screen test: chosen in frmSelectLanguage when the database offers two
// tables, "English" otherwise. Nothing when the choice was cancelled, when the database cannot
// be read and, for Refuse, when it has no English table (both said in a box).
std::optional<QString> TestLanguage(const ui::Services& services, QWidget* parent,
                                    const Session& session, WithoutEnglish withoutEnglish);
// frmNewEntry for the stored client CurrentClient (testing/windows/NewEntryForm.cpp): Completed
// once the answers are saved; Cancelled without a window when no stored client is current. Typed
// changes are kept as a test in progress until Save or Cancel.
Outcome EditClientAnswers(const ui::Services& services, QWidget* parent, Session& session);
// A test in progress left on the data disk (testing/windows/ProgressOffer.cpp): an unusable one
// is said and set aside; a usable one is offered to the supervisor (after the secret code) to
// resume or discard. Completed when a resumed client was saved. `codeJustGiven`: the supervisor
// gave the code for the step that led here (a data disk switch) and is not asked again.
Outcome OfferTestInProgress(const ui::Services& services, QWidget* parent, Session& session,
                            bool codeJustGiven = false);

// frmVerify (clients/windows/VerifyForm.cpp): Completed once the verified answers are saved.
Outcome Verify(const ui::Services& services, QWidget* parent, Session& session);
// Delete Names as SupervisorFlow runs it (scoring/windows/SupervisorOptionsForm.cpp): the
// supervisor's confirmation, every name deleted through the client store with the one retry rule,
// the reports and copies that still carry names cleared, and the closing box. Completed when all
// names are deleted.
Outcome DeleteClientNames(const ui::Services& services, QWidget* parent, Session& session);
// frmSupervisorOptions with SupervisorFlow behind it (scoring/windows/SupervisorOptionsForm.cpp):
// Completed when an operation was executed, Cancelled for "Go to Main Menu".
Outcome SupervisorOptions(const ui::Services& services, QWidget* parent, Session& session);
// frmMyInputBox asking for the supervisor's secret code until it is given
// (shell/windows/SecretCodePrompt.cpp): Completed when given, Cancelled on Cancel.
Outcome AskSecretCode(const ui::Services& services, QWidget* parent, const Session& session);
// frmMyInputBox asking the supervisor to choose the secret code, then to type it again, and
// storing its hash in `ini` (shell/windows/SecretCodePrompt.cpp). Completed once stored;
// Cancelled on Cancel, or when it could not be stored (said in a box).
Outcome ChooseSecretCode(const ui::Services& services, QWidget* parent,
                         const std::filesystem::path& ini);

}  // namespace vlt::nav
