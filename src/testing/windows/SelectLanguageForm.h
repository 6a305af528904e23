#pragma once
// frmSelectLanguage: one button per language table of the question database, and
// "Cancel Presentation".
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "shell/windows/FormConventions.h"

class QGroupBox;

namespace vlt {

struct Session;

// The language tables of the installation's question database, in the database's order.
// When the database cannot be read, says so in a message box and returns false.
bool ReadLanguageTables(const ui::Services& services, QWidget* parent, const Session& session,
                        std::vector<std::string>* tables);

class SelectLanguageForm : public ui::Form {
  Q_OBJECT
 public:
  SelectLanguageForm(const ui::Services& services, const Session& session,
                     QWidget* parent = nullptr);

  // Fills one button per language table; -1 when the database cannot be read.
  int LanguageCount();
  // The table chosen; nothing before a choice or after "Cancel Presentation".
  std::optional<QString> Chosen() const { return chosen_; }

 protected:
  void FormActivate() override;
  void MenuChoiceFocused(int index) override;

 private:
  // The language on button `index` (the table order), once it holds one.
  void ChooseLanguage(int index);
  void CancelRequested() override;

  const Session& session_;
  QGroupBox* languageFrame = nullptr;
  std::optional<QString> chosen_;
  int filled_ = 0;
};

}  // namespace vlt
