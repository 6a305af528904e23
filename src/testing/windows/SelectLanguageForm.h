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

class SelectLanguageForm : public ui::Form {
  Q_OBJECT
 public:
  // `tables`: the language tables of the question database, one button each in their order.
  SelectLanguageForm(const ui::Services& services, const std::vector<std::string>& tables,
                     QWidget* parent = nullptr);

  // The table chosen; nothing before a choice or after "Cancel Presentation".
  std::optional<QString> Chosen() const { return chosen_; }

 protected:
  void FormActivate() override;
  void MenuChoiceFocused(int index) override;

 private:
  // The language on button `index` (the table order), once it holds one.
  void ChooseLanguage(int index);
  void CancelRequested() override;

  QGroupBox* languageFrame = nullptr;
  std::optional<QString> chosen_;
  int filled_ = 0;
};

}  // namespace vlt
