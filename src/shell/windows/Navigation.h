#pragma once
// How windows open one another across subsystems. Each function shows its window modally over
// `parent` (through ui::ShowModal) on the running program's session and returns when the
// window has closed.
#include <QString>

class QWidget;

namespace vlt {
struct Session;
}

namespace vlt::nav {

// frmClientInfo (clients/windows/ClientInfoForm.cpp).
void ClientInfo(QWidget* parent, Session& session);
// frmSelectEntryMethod (testing/windows/SelectEntryMethodForm.cpp).
void SelectEntryMethod(QWidget* parent, Session& session);
// The number of language tables the question database offers (0, 1 or 2).
int LanguageCount(Session& session);
// frmSelectLanguage: on a choice, *language = the table name and ProceedToNext = True.
void SelectLanguage(QWidget* parent, Session& session, QString* language);
// frmPresentQA (testing/windows/PresentQAForm.cpp).
void PresentQA(QWidget* parent, Session& session);
// frmNewEntry (testing/windows/NewEntryForm.cpp).
void NewEntry(QWidget* parent, Session& session);
// frmVerify (clients/windows/VerifyForm.cpp).
void Verify(QWidget* parent, Session& session);
// The supervisor's confirmation and the names deleted (clients/windows/DeleteNames.cpp).
void DeleteClientNames(QWidget* parent, Session& session);
// frmSupervisorOptions (scoring/windows/SupervisorOptionsForm.cpp).
void SupervisorOptions(QWidget* parent, Session& session);
// The supervisor's secret code, asked until given: True, or False on Cancel (frmMyInputBox,
// shell/windows/SecretCodePrompt.cpp).
bool AskSecretCode(QWidget* parent, const Session& session);

}  // namespace vlt::nav
