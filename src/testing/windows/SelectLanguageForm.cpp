#include "testing/windows/SelectLanguageForm.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"
#include "testing/QuestionStore.h"

namespace vlt {
namespace {

// Geometry in twips.
constexpr int kFormWidth = 6600;
constexpr int kFormHeight = 4800;
constexpr int kFrameWidth = 3000, kFrameHeight = 2760;
constexpr int kButtonLeft = 382, kButtonTop = 420, kButtonStep = 540;
constexpr int kLanguageButtons = 3;
// The buttons below the languages' (cmdMenuChoice(0) to (2)).
enum class Choice { Cancel = 3 };

}  // namespace

bool ReadLanguageTables(const ui::Services& services, QWidget* parent, const Session& session,
                        std::vector<std::string>* tables) {
  const auto& file = session.install.DatabaseFileName;
  try {
    QuestionStore store(file);
    *tables = store.LanguageTables();
    return true;
  } catch (const std::exception& e) {
    services.MessageBox(parent, ui::ApplicationTitle(),
                        QStringLiteral("The question database cannot be read, so no test can be "
                                       "presented on the screen.\n\n%1")
                            .arg(QString::fromLocal8Bit(e.what())),
                        ui::Icon::Critical);
    return false;
  }
}

SelectLanguageForm::SelectLanguageForm(const ui::Services& services, const Session& session,
                                       QWidget* parent)
    : ui::Form(services, parent, QStringLiteral("frmSelectLanguage"),
               QStringLiteral("Select Presentation Language"), kFormWidth, kFormHeight),
      session_(session) {
  languageFrame = new QGroupBox(QStringLiteral("Select Language to Present"), this);
  languageFrame->setObjectName(QStringLiteral("fraLanguage"));
  languageFrame->setGeometry(ui::TwipRect(0, 0, kFrameWidth, kFrameHeight));
  ui::SetBackground(languageFrame, ui::kBlue);
  ui::SetTextColour(languageFrame, ui::kWhite);
  for (int i = 0; i < kLanguageButtons; ++i) {
    AddMenuChoice(i, QString(), kButtonLeft, kButtonTop + i * kButtonStep, QString(),
                  languageFrame);
    OnMenuChoice(i, [this, i] { ChooseLanguage(i); });
    MenuChoiceButton(i)->hide();
    MenuChoicePanel(i)->hide();
  }
  AddMenuChoice(
      Choice::Cancel, QStringLiteral("Cancel Presentation"), kButtonLeft,
      kButtonTop + ChoiceIndex(Choice::Cancel) * kButtonStep,
      [this] {
        if (!Finishing()) CancelRequested();
      },
      QStringLiteral("Cancel presentation"), languageFrame);
  SetCancelChoice(Choice::Cancel);
  AddMsgPanel();
}

int SelectLanguageForm::LanguageCount() {
  std::vector<std::string> tables;
  if (!ReadLanguageTables(Platform(),
                          parentWidget() ? parentWidget() : QApplication::activeWindow(), session_,
                          &tables))
    return -1;
  filled_ = 0;
  for (const auto& table : tables) {
    if (filled_ >= kLanguageButtons) break;
    MenuChoiceButton(filled_)->setText(QString::fromStdString(table));
    MenuChoicePanel(filled_)->show();
    MenuChoiceButton(filled_)->show();
    ++filled_;
  }
  // Tab runs through the buttons top to bottom.
  for (int i = 0; i < filled_; ++i)
    setTabOrder(MenuChoiceButton(i),
                i + 1 < filled_ ? MenuChoiceButton(i + 1) : MenuChoiceButton(Choice::Cancel));
  return filled_;
}

void SelectLanguageForm::FormActivate() {
  ui::CenterFrame(languageFrame);
  QPushButton* first = filled_ > 0 ? MenuChoiceButton(0) : MenuChoiceButton(Choice::Cancel);
  first->setFocus(Qt::OtherFocusReason);
}

void SelectLanguageForm::MenuChoiceFocused(int index) {
  if (index >= 0 && index < kLanguageButtons)
    SetHelp(QStringLiteral("Present in ") + MenuChoiceButton(index)->text());
}

void SelectLanguageForm::ChooseLanguage(int index) {
  if (Finishing() || index >= filled_) return;
  chosen_ = MenuChoiceButton(index)->text();
  Finish(Outcome::Completed);
}

void SelectLanguageForm::CancelRequested() {
  // "Cancel Presentation", Escape and the close box.
  chosen_.reset();
  Finish(Outcome::Cancelled);
}

namespace nav {

std::optional<QString> SelectLanguage(const ui::Services& services, QWidget* parent,
                                      const Session& session) {
  SelectLanguageForm form(services, session, parent);
  // Nothing to choose from ends as a cancelled choice; the box has said why.
  if (form.LanguageCount() < 0) return std::nullopt;
  if (services.ShowModalOutcome(&form) != Outcome::Completed) return std::nullopt;
  return form.Chosen();
}

}  // namespace nav
}  // namespace vlt
