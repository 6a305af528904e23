#pragma once
// How windows open one another across subsystems. Each function shows its window modally over
// `parent` (through ui::ShowModal) and returns when the window has closed; results travel in
// the program-wide state (State().ProceedToNext and the client table), as everywhere else.
#include <QString>

class QWidget;

namespace vlt::nav {

void ClientInfo(QWidget* parent);  // frmClientInfo        clients/windows/ClientInfoForm.cpp
void SelectEntryMethod(
    QWidget* parent);  // frmSelectEntryMethod testing/windows/SelectEntryMethodForm.cpp
// LanguageCount: the number of language tables the question database offers (0, 1 or 2).
int LanguageCount();  //                      testing/windows/SelectLanguageForm.cpp
// frmSelectLanguage: on a choice, *language = the table name and ProceedToNext = True.
void SelectLanguage(QWidget* parent, QString* language);
void PresentQA(QWidget* parent);          // frmPresentQA         testing/windows/PresentQAForm.cpp
void NewEntry(QWidget* parent);           // frmNewEntry          testing/windows/NewEntryForm.cpp
void Verify(QWidget* parent);             // frmVerify            clients/windows/VerifyForm.cpp
void DeleteClientNames(QWidget* parent);  //                      clients/windows/DeleteNames.cpp
void SupervisorOptions(
    QWidget* parent);  // frmSupervisorOptions scoring/windows/SupervisorOptionsForm.cpp
// The supervisor's secret code, asked until given: True, or False on Cancel.
bool AskSecretCode(QWidget* parent);  // frmMyInputBox        shell/windows/SecretCodePrompt.cpp

}  // namespace vlt::nav
