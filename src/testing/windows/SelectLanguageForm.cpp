/*
 * Lets the supervisor pick the presentation language from up to three question tables, and wraps
 * that choice in navigation functions. The form builds three hidden language buttons and a Cancel
 * button. It then reveals one button per table name in the given order and ignores any tables past
 * the third. The chosen button's text becomes Chosen(). LanguageTables reads the table names and
 * turns a read failure into an error box and nullopt. TestLanguage asks TestLanguageStepFor
 * whether to show the form, present English at once or refuse, weighed against the WithoutEnglish
 * rule.
 */
#include "testing/windows/SelectLanguageForm.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>

#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/Ui.h"
#include "testing/QuestionStore.h"
#include "testing/TestLanguage.h"

namespace vlt {
namespace {

// Geometry in twips.
constexpr int kFormWidth = 6600;
constexpr int kFormHeight = 4800;
constexpr int kFrameWidth = 3000, kFrameHeight = 2760;
constexpr int kButtonLeft = 382, kButtonTop = 420, kButtonStep = 540;
// Only three language slots exist, so any table past the third never gets a button.
constexpr int kLanguageButtons = 3;
// The buttons below the languages' (cmdMenuChoice(0) to (2)).
enum class Choice { Cancel = 3 };

}  // namespace

SelectLanguageForm::SelectLanguageForm(const ui::Services& services,
                                       const std::vector<std::string>& tables, QWidget* parent)
    : ui::Form(services, parent, QStringLiteral("frmSelectLanguage"),
               QStringLiteral("Select Presentation Language"), kFormWidth, kFormHeight) {
  languageFrame = new QGroupBox(QStringLiteral("Select Language to Present"), this);
  languageFrame->setObjectName(QStringLiteral("fraLanguage"));
  languageFrame->setGeometry(ui::TwipRect(0, 0, kFrameWidth, kFrameHeight));
  ui::SetBackground(languageFrame, ui::kBlue);
  ui::SetTextColour(languageFrame, ui::kWhite);
  // The buttons are built hidden, so a list of fewer than three tables leaves no empty button in
  // sight.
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
        // Once the form is finishing, a further Cancel click is ignored.
        if (!Finishing()) CancelRequested();
      },
      QStringLiteral("Cancel presentation"), languageFrame);
  SetCancelChoice(Choice::Cancel);
  AddMsgPanel();

  // For tables {"English", "Spanish"}, buttons 0 and 1 are filled and shown, button 2 stays
  // hidden, and filled_ ends at 2.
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
}

void SelectLanguageForm::FormActivate() {
  ui::CenterFrame(languageFrame);
  // With no tables, focus goes to Cancel, the only button in sight.
  QPushButton* first = filled_ > 0 ? MenuChoiceButton(0) : MenuChoiceButton(Choice::Cancel);
  first->setFocus(Qt::OtherFocusReason);
}

void SelectLanguageForm::MenuChoiceFocused(int index) {
  // Only language buttons set a help line, so focusing Cancel, at index 3, leaves the help
  // unchanged.
  if (index >= 0 && index < kLanguageButtons)
    SetHelp(QStringLiteral("Present in ") + MenuChoiceButton(index)->text());
}

void SelectLanguageForm::ChooseLanguage(int index) {
  // Hidden buttons at index filled_ or above give no language, and a choice made while the form is
  // finishing is dropped.
  if (Finishing() || index >= filled_) return;
  // The language is the button's text, which is the table name as read from the database.
  chosen_ = MenuChoiceButton(index)->text();
  Finish(Outcome::Completed);
}

void SelectLanguageForm::CancelRequested() {
  // "Cancel Presentation", Escape and the close box.
  chosen_.reset();
  Finish(Outcome::Cancelled);
}

namespace nav {

std::optional<std::vector<std::string>> LanguageTables(const ui::Services& services,
                                                       QWidget* parent, const Session& session) {
  try {
    // Any std::exception, whether from opening the store or from reading its tables, becomes the
    // error box below.
    return QuestionStore(session.install.DatabaseFileName).LanguageTables();
  } catch (const std::exception& e) {
    services.MessageBox(parent, ui::ApplicationTitle(),
                        QStringLiteral("The question database cannot be read, so no test can be "
                                       "presented on the screen.\n\n%1")
                            .arg(QString::fromLocal8Bit(e.what())),
                        ui::Icon::Critical);
    return std::nullopt;
  }
}

namespace {

std::optional<QString> ChooseAmong(const ui::Services& services, QWidget* parent,
                                   const std::vector<std::string>& tables) {
  SelectLanguageForm form(services, tables, parent);
  // Any outcome other than Completed, including Cancel and the close box, gives nullopt.
  if (services.ShowModalOutcome(&form) != Outcome::Completed) return std::nullopt;
  return form.Chosen();
}

}  // namespace

std::optional<QString> SelectLanguage(const ui::Services& services, QWidget* parent,
                                      const Session& session) {
  // Nothing to choose from ends as a cancelled choice; the box has said why.
  const auto tables = LanguageTables(services, parent, session);
  if (!tables) return std::nullopt;
  return ChooseAmong(services, parent, *tables);
}

std::optional<QString> TestLanguage(const ui::Services& services, QWidget* parent,
                                    const Session& session, WithoutEnglish withoutEnglish) {
  const auto tables = LanguageTables(services, parent, session);
  if (!tables) return std::nullopt;
  const TestLanguageStep step = TestLanguageStepFor(*tables);
  // The form is shown only when the step asks the supervisor; every other step decides without it.
  if (step == TestLanguageStep::AskSupervisor) return ChooseAmong(services, parent, *tables);
  // With TryEnglish, "English" is returned even when the tables have no English one or no usable
  // table at all.
  if (step == TestLanguageStep::PresentEnglish || withoutEnglish == WithoutEnglish::TryEnglish)
    return QStringLiteral("English");
  // Only when the rule is Refuse: the message depends on whether no usable table or no English
  // table was found, and the call then ends like a cancelled choice.
  services.MessageBox(
      parent, ui::ApplicationTitle(),
      (step == TestLanguageStep::NoTable
           ? QStringLiteral("The question database %1 holds no question table named "
                            "\"English\" or \"Spanish\", so the test cannot be presented on "
                            "the screen.\nThe new client was not added.")
           : QStringLiteral("The question database %1 holds no English question table, so the "
                            "test cannot be presented on the screen.\nThe new client was not "
                            "added."))
          .arg(QString::fromStdString(session.install.DatabaseFileName.string())),
      ui::Icon::Critical);
  return std::nullopt;
}

}  // namespace nav
}  // namespace vlt
