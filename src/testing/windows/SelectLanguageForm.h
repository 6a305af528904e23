#pragma once
// frmSelectLanguage: one button per language table of the question database, and
// "Cancel Presentation", which drops the client being added.
#include <QString>
#include <string>
#include <vector>

#include "shell/windows/FormConventions.h"

class QGroupBox;

namespace vlt {

struct Session;

// The language tables of the installation's question database, in the database's order.
// When the database cannot be read, says so in a message box and returns false.
bool ReadLanguageTables(QWidget* parent, const Session& session, std::vector<std::string>* tables);

// Drops a new client that has not reached the file: its slot is blanked and client 1 is
// current again. An existing client is never touched.
void DiscardNewClient(Session& session);

class SelectLanguageForm : public ui::Form {
  Q_OBJECT
 public:
  SelectLanguageForm(Session& session, QWidget* parent = nullptr, QString* language = nullptr);

  // Fills one button per language table; -1 when the database cannot be read.
  int LanguageCount();

 protected:
  void MenuChoiceClick(int index) override;
  void FormActivate() override;
  void MenuChoiceFocused(int index) override;

 public slots:
  void reject() override;

 private:
  void CancelPresentation();

  Session& session_;
  QGroupBox* fraLanguage = nullptr;
  QString* language_ = nullptr;
  int filled_ = 0;
  bool closing_ = false;
};

}  // namespace vlt
