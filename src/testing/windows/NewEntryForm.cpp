/*
 * Shows a client's answers as a row of response grids and lets them be typed, corrected and saved.
 * A ResponseGrid holds the answers and the cursor, and each grid's model reads it for one grid
 * index. Key and mouse events from the views go to the ResponseGrid; Sync then keeps a changed
 * answer on the data disk before anything else happens, redraws the rows, updates the help line
 * and moves the accessible focus. The grids are built the first time the window is activated, and
 * events that arrive while they are built are ignored. Save hands the answers to the caller and
 * removes the progress file only when that succeeds; Cancel removes it without saving.
 */
#include "testing/windows/NewEntryForm.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

#include "clients/ClientRecord.h"
#include "shell/Session.h"
#include "shell/Text1252.h"
#include "shell/Trim.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/ScreenFit.h"
#include "shell/windows/Ui.h"
#include "shell/windows/WindowScreens.h"
#include "testing/EditAnswersFlow.h"
#include "testing/GridAnnouncements.h"
#include "testing/ProgressKeeper.h"
#include "testing/QuestionStore.h"
#include "testing/windows/GridAccessibility.h"
#include "testing/windows/ResponseGridModel.h"
#include "testing/windows/ResponseGridView.h"

namespace vlt {
namespace {

// The window's caption, also used for every message box raised from here.
const QString kCaption = QStringLiteral("Edit Client Responses");

// Geometry in twips.
using ui::Place;
constexpr int kFormWidth = 9600;
constexpr int kFormHeight = 7200;
constexpr Place kClientName{600, 120, 8400, 300};
constexpr int kEntryWidth = 7200;  // the grids' frame; placed when the window becomes active
constexpr int kEntryHeight = 5200;
constexpr int kGrid0Left = 200;  // grid 0 as designed, inside the grids' frame
constexpr int kGridTop = 600;
// One header row plus kGridVisibleRows rows of kGridRowTwips each, and 30 twips for the border.
constexpr int kGridHeight = (kGridVisibleRows + 1) * kGridRowTwips + 30;  // header, 17 rows, border
constexpr int kSectionHeight = 255;  // the caption directly above each grid
constexpr int kGridGap = 200;
constexpr Place kSave{2265, 5950, 2235, 375};
constexpr Place kCancel{5100, 5950, 2235, 375};
constexpr Place kCheck{7800, 5950, 1000, 375};

}  // namespace

NewEntryForm::NewEntryForm(const ui::Services& services, QWidget* parent, const QString& name,
                           std::vector<GridItem> items, const std::string& responses,
                           HandAnswers save, HandAnswers check, ProgressKeeper* progress)
    : ui::Form(services, parent, QStringLiteral("frmNewEntry"), kCaption, kFormWidth, kFormHeight),
      save_(std::move(save)),
      check_(std::move(check)),
      progress_(progress),
      items_(std::move(items)) {
  // Centred when the window becomes active, together with placing the grids.
  SetCenterOnLoad(false);

  clientName = new QLabel(this);
  clientName->setObjectName(QStringLiteral("lblClientName"));
  clientName->setGeometry(ui::TwipRect(kClientName));
  clientName->setAlignment(Qt::AlignCenter);
  ui::SetBold(clientName, true);
  clientName->setText(name);

  gridsFrame = new QGroupBox(this);
  gridsFrame->setObjectName(QStringLiteral("frEntry"));
  gridsFrame->setGeometry(ui::TwipRect(0, 0, kEntryWidth, kEntryHeight));

  // The buttons do nothing while the grids are being built or the window is closing.
  const auto whenIdle = [this](void (NewEntryForm::*act)()) {
    // Building_ and Finishing() are tested at click time, not when the lambda is made, so a press
    // during BuildGrids or after Finish does nothing.
    return [this, act] {
      if (!Finishing() && !building_) (this->*act)();
    };
  };
  AddMenuChoice(Choice::Save, QStringLiteral("Save"), kSave.left, kSave.top,
                whenIdle(&NewEntryForm::Save),
                QStringLiteral("SAVE data, close this window and return to Main Menu"));
  AddMenuChoice(Choice::Cancel, QStringLiteral("Cancel"), kCancel.left, kCancel.top,
                whenIdle(&NewEntryForm::Cancel),
                QStringLiteral("DISCARD data, close this window and return to Main Menu"));
  AddMenuChoice(Choice::Check, QStringLiteral("CHECK"), kCheck.left, kCheck.top,
                whenIdle(&NewEntryForm::Check), {}, nullptr, kCheck.width, kCheck.height);
  // The Check button starts hidden and disabled; Check() calls check_ only when one was given.
  MenuChoiceButton(Choice::Check)->hide();
  MenuChoicePanel(Choice::Check)->hide();
  MenuChoiceButton(Choice::Check)->setEnabled(false);
  AddMsgPanel();

  logic_ = std::make_unique<ResponseGrid>(items_, responses);
  accessibleFocus_ = new GridFocusFollower(this);
}

NewEntryForm::~NewEntryForm() = default;

QTableView* NewEntryForm::Grid(int index) const {
  return index >= 0 && index < static_cast<int>(grids.size()) ? grids[index] : nullptr;
}

ResponseGridView* NewEntryForm::MakeGrid(int index, AnswerFormat format, int leftTwips) {
  // Every model reads the same logic_ for its own grid index, so all grids show one set of answers
  // and one cursor.
  auto* grid = new ResponseGridView(new ResponseGridModel(*logic_, index), format, gridsFrame);
  grid->setObjectName(QStringLiteral("grdResponses(%1)").arg(index));
  grid->setProperty("Tag", static_cast<int>(format));
  grid->setGeometry(ui::TwipRect(leftTwips, kGridTop, GridWidthTwips(format), kGridHeight));
  accessibleFocus_->Watch(grid);
  connect(grid, &ResponseGridView::Entered, this, [this, index] { GridEntered(index); });
  connect(grid, &ResponseGridView::Left, this, [this, index] { GridLeft(index); });
  connect(grid, &ResponseGridView::RowClicked, this,
          [this, index](int row) { GridClicked(index, row); });
  connect(grid, &ResponseGridView::KeyPressed, this,
          [this, index](QKeyEvent* e) { GridKey(index, e); });

  auto* caption = new QLabel(QStringLiteral("Section %1").arg(index + 1), gridsFrame);
  caption->setObjectName(QStringLiteral("lblSection(%1)").arg(index));
  caption->setGeometry(
      ui::TwipRect(leftTwips, kGridTop - kSectionHeight, GridWidthTwips(format), kSectionHeight));
  caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  ui::SetTextColour(caption, ui::kWhite);
  ui::LabelField(caption, grid);
  // Hidden until BuildGrids has moved the grid and its caption to their centred places.
  grid->hide();
  caption->hide();
  grids.push_back(grid);
  sectionCaptions.push_back(caption);
  return grid;
}

void NewEntryForm::BuildGrids() {
  // The built_ flag makes this run once, however often the window is activated.
  if (built_) return;
  built_ = true;
  building_ = true;
  ui::WaitCursorOn();
  ui::CenterForm(this);
  ui::CenterFrame(gridsFrame);
  // Save is disabled and the menu choices are off during the build; Save and Cancel are enabled
  // again once the grids are placed.
  MenuChoiceButton(Choice::Save)->setEnabled(false);
  MenuChoicesOff();

  // The grids in the order their formats first appear, each laid out beside the one before.
  int leftTwips = kGrid0Left;
  std::vector<int> leftOf;
  for (int g = 0; g < logic_->GridCount(); ++g) {
    const AnswerFormat format = logic_->Grids()[g].format;
    MakeGrid(g, format, leftTwips);
    leftOf.push_back(leftTwips);
    leftTwips += GridWidthTwips(format) + kGridGap;
  }

  // The whole row of grids centred in the frame.
  // leftTwips is now the last grid's right edge plus the gap.
  const int shift = (kEntryWidth - leftTwips) / 2;
  for (int g = 0; g < logic_->GridCount(); ++g) {
    // Only x moves; y stays where MakeGrid put it.
    grids[g]->move(ui::Twips(leftOf[g] + shift), grids[g]->y());
    sectionCaptions[g]->move(ui::Twips(leftOf[g] + shift), sectionCaptions[g]->y());
    grids[g]->show();
    sectionCaptions[g]->show();
  }
  // The grids are made after the window was fitted to its screen.
  ui::FitAddedControls(this);

  // Tab: the grids by index, then Save, then Cancel.
  QWidget* previous = nullptr;
  for (QWidget* grid : grids) {
    if (previous) setTabOrder(previous, grid);
    previous = grid;
  }
  // Joins the last grid to Save only when there is a grid at all.
  if (previous) setTabOrder(previous, MenuChoiceButton(Choice::Save));
  setTabOrder(MenuChoiceButton(Choice::Save), MenuChoiceButton(Choice::Cancel));

  MenuChoiceButton(Choice::Save)->setEnabled(true);
  MenuChoiceButton(Choice::Cancel)->setEnabled(true);
  building_ = false;
  if (!grids.empty()) {
    // A sheet typed before the program stopped goes on after the last answer kept.
    const int resumeAt = progress_ && progress_->Progress().cursorItem > 0
                             ? std::min(progress_->Progress().cursorItem + 1, kItemCount)
                             : 0;
    const ResponseGrid::Place place =
        resumeAt > 0 ? logic_->PlaceOf(resumeAt) : ResponseGrid::Place{0, 1};
    // PlaceOf gives a negative grid for an item no grid holds; the cursor then falls back to row 1
    // of the first grid.
    const int g = place.grid >= 0 ? place.grid : 0;
    logic_->Select(g, place.grid >= 0 ? place.row : 1);
    grids[g]->setFocus(Qt::OtherFocusReason);
    Sync();
  }
  ui::WaitCursorOff();
}

void NewEntryForm::KeepAnswers(int item) {
  if (!progress_) return;
  // The keeper is given every answer and the item just typed. Keep calls the lambda on each
  // failure: Retry returns true and Keep tries again, Cancel returns false and the answers stay
  // only on the screen.
  progress_->SetAnswers(logic_->Responses(), item);
  progress_->Keep([this](const std::string& why) {
    return Platform().MessageBox(
               this, kCaption,
               QStringLiteral("The answers typed could not be kept on the data disk.\n%1\n\nRetry "
                              "to try again; Cancel goes on, with the answers only on the screen "
                              "until Save.")
                   .arg(QString::fromStdString(why)),
               ui::Icon::Warning, ui::Buttons::RetryCancel) == ui::Answer::Retry;
  });
}

void NewEntryForm::Sync(const ResponseGrid::Outcome& outcome) {
  // Nothing is kept or redrawn until BuildGrids has finished and makes its own Sync.
  if (building_) return;
  // On the disk before the cursor moves on.
  if (outcome.changedItem >= 1 && outcome.changedItem <= kItemCount)
    KeepAnswers(outcome.changedItem);
  // Only the row whose answer changed is redrawn and said again.
  if (const ResponseGrid::Place typed = logic_->PlaceOf(outcome.changedItem); typed.grid >= 0) {
    grids[typed.grid]->GridModel()->RowChanged(typed.row);
    // The reader hears the answer typed on the row it is on, before the cursor moves on.
    AnnounceGridRow(grids[typed.grid], typed.row);
  }
  for (ResponseGridView* grid : grids) grid->GridModel()->HighlightMoved();
  const int focused = logic_->FocusedGrid();
  if (focused >= 0) {
    const QString help = QString::fromStdString(GridHelpText(*logic_, focused));
    // The help is set again only when the focused grid changed or the panel shows other text;
    // GridEntered and MenuChoiceFocused set helpGrid_ to -1 to force it.
    if (helpGrid_ != focused || MsgPanel()->text() != help) {
      helpGrid_ = focused;
      SetHelp(help);
    }
    grids[focused]->ScrollToRow(logic_->HighlightedRow(focused));
    accessibleFocus_->Follow(grids[focused], logic_->HighlightedRow(focused));
  }
  // The ResponseGrid can ask that the keyboard move to another grid; the follower says that grid's
  // row once it has focus.
  if (outcome.focusGrid >= 0) grids[outcome.focusGrid]->setFocus(Qt::OtherFocusReason);
  if (outcome.beep) Platform().Beep();
}

void NewEntryForm::GridEntered(int index) {
  if (building_) return;
  logic_->Enter(index);
  helpGrid_ = -1;  // entering always shows the grid's help line
  Sync();
}

void NewEntryForm::GridLeft(int index) {
  if (building_) return;
  logic_->Leave(index);
  Sync();
}

void NewEntryForm::GridClicked(int index, int row) {
  if (building_) return;
  logic_->Select(index, row);
  Sync();
}

void NewEntryForm::GridKey(int index, QKeyEvent* e) {
  // Every key is accepted, so the view never acts on it itself, even when the form ignores it.
  e->accept();
  if (building_ || Finishing()) return;
  switch (e->key()) {
    case Qt::Key_Up:
      Sync(logic_->Up(index));
      return;
    case Qt::Key_Down:
      Sync(logic_->Down(index));
      return;
    case Qt::Key_Left:
    case Qt::Key_Right:
      return;
    case Qt::Key_Home:
      logic_->Select(index, 1);
      Sync();
      return;
    case Qt::Key_End:
      logic_->Select(index, logic_->RowCount(index));
      Sync();
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      const int step = e->key() == Qt::Key_PageUp ? -kGridVisibleRows : kGridVisibleRows;
      // PageUp on row 5 gives 5-17 = -12, clamped to row 1; PageDown on row 10 of a 20-row grid
      // gives 27, clamped to 20.
      const int row =
          std::clamp(logic_->Grids()[index].currentRow + step, 1, logic_->RowCount(index));
      logic_->Select(index, row);
      Sync();
      return;
    }
    default:
      break;
  }
  const QString text = e->text();
  if (text.isEmpty()) return;  // Shift, F-keys and the like type nothing
  // Text that is not one ASCII character reaches Type as '\0'.
  const char ch =
      text.size() == 1 && text[0].unicode() < 128 ? static_cast<char>(text[0].unicode()) : '\0';
  Sync(logic_->Type(index, ch));
}

// Moving to a menu button forgets the help grid, so coming back to a grid shows its help again.
void NewEntryForm::MenuChoiceFocused(int) { helpGrid_ = -1; }

void NewEntryForm::FormActivate() {
  if (!built_) BuildGrids();
}

void NewEntryForm::Save() {
  MenuChoiceButton(Choice::Save)->setEnabled(false);
  MenuChoiceButton(Choice::Cancel)->setEnabled(false);
  // A missing save callback counts as a failed save: the buttons come back, Save gets the focus
  // and the progress file stays.
  if (!save_ || !save_(this, logic_->Responses())) {
    MenuChoiceButton(Choice::Save)->setEnabled(true);
    MenuChoiceButton(Choice::Cancel)->setEnabled(true);
    MenuChoiceButton(Choice::Save)->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Removed only after the save succeeded, so a failed save leaves the answers resumable.
  if (progress_) progress_->Remove();
  Finish(Outcome::Completed);
}

void NewEntryForm::Cancel() {
  MenuChoiceButton(Choice::Save)->setEnabled(false);
  MenuChoiceButton(Choice::Cancel)->setEnabled(false);
  // Nothing is saved: a new client is not committed, a stored client keeps its answers, and
  // nothing is left to resume.
  if (progress_) progress_->Remove();
  Finish(Outcome::Cancelled);
}

void NewEntryForm::Check() {
  // What check_ returns is not used here.
  if (check_) check_(this, logic_->Responses());
}

namespace nav {

namespace {

const QString kNotSaved = QStringLiteral(
    "The answers could not be saved.\n%1\n\nRetry to try again; Cancel returns to the answers, "
    "which are still on the screen.");

QString NameOf(const ClientRecord& record) {
  // Trailing blanks are dropped and the code page 1252 text is converted to UTF-8 for display.
  return QString::fromStdString(Cp1252ToUtf8(TrimmedRight(FieldText(record.Name))));
}

// Opens the grid over `responses`; Save hands them to `save`, the check button to `check`.
Outcome ShowNewEntry(const ui::Services& services, QWidget* parent, const Session& session,
                     const QString& clientName, const std::string& responses,
                     const NewEntryForm::HandAnswers& save, const NewEntryForm::HandAnswers& check,
                     ProgressKeeper* progress) {
  std::vector<GridItem> items;
  std::unique_ptr<QuestionStore> store;
  try {
    store = std::make_unique<QuestionStore>(session.install.DatabaseFileName);
    // Only each row's ID and answer format are taken, so the English table serves for either
    // language.
    for (const QuestionRow& row : store->ReadTable("English"))
      items.push_back({row.ID, AnswerFormatOf(row)});
  } catch (const QuestionStoreError& e) {
    services.MessageBox(
        parent, kCaption,
        QStringLiteral("The answers cannot be entered: the question database cannot be "
                       "read.\n%1")
            .arg(QString::fromStdString(e.what())),
        ui::Icon::Critical);
    // A new client with nothing typed yet has nothing to resume; typed answers stay kept.
    if (progress && !progress->Progress().storedClient && progress->Progress().AnsweredCount() == 0)
      progress->Remove();
    return Outcome::Cancelled;
  }
  NewEntryForm form(services, parent, clientName, std::move(items), responses, save, check,
                    progress);
  // The question store stays open while the window is shown and closes after it returns.
  const Outcome outcome = services.ShowModalOutcome(&form);
  // The question database closes with the window.
  store.reset();
  return outcome;
}

// While a save the grid was given runs, its boxes go over the grid, in its words.
ui::MessageBoxRequest GridFailureBox(const std::string& why) {
  // Unlike NameOf, the reason is decoded with the local 8-bit code page.
  return {kCaption, kNotSaved.arg(QString::fromLocal8Bit(why.c_str())), ui::Icon::Critical,
          ui::Buttons::RetryCancel};
}

}  // namespace

Outcome EditClientAnswers(const ui::Services& services, QWidget* parent, Session& session) {
  ui::WindowScreens screens(services, parent, session);
  return EditAnswersFlow(session.clients, screens).Run(session.clients.CurrentClient());
}

}  // namespace nav

Outcome ui::WindowScreens::ShowNewClientGrid(const NewClientDraft& draft, ProgressKeeper* progress,
                                             const SaveAnswers& save) {
  return nav::ShowNewEntry(
      services_, Parent(), session_, nav::NameOf(draft.record), FieldText(draft.record.Responses),
      [this, &save](QWidget* boxParent, const std::string& responses) {
        const Over window(*this, boxParent, nav::GridFailureBox);
        return save(responses);
      },
      {}, progress);
}

Outcome ui::WindowScreens::EnterNewClientAnswers(const NewClientDraft& draft,
                                                 ProgressKeeper& progress,
                                                 const SaveAnswers& save) {
  return ShowNewClientGrid(draft, &progress, save);
}

Outcome ui::WindowScreens::EditStoredClientAnswers(const ClientRecord& stored,
                                                   const std::string& shown,
                                                   ProgressKeeper& progress,
                                                   const SaveAnswers& save,
                                                   const SaveAnswers& check) {
  return nav::ShowNewEntry(
      services_, Parent(), session_, nav::NameOf(stored), shown,
      [this, &save](QWidget* boxParent, const std::string& responses) {
        const Over window(*this, boxParent, nav::GridFailureBox);
        return save(responses);
      },
      [this, &check](QWidget* boxParent, const std::string& responses) {
        // The check's message boxes also go over the grid, but without the "could not be saved"
        // wording.
        const Over window(*this, boxParent);
        return check(responses);
      },
      &progress);
}

void ui::WindowScreens::SayAnswersNotWritten(const std::string& reason) {
  services_.MessageBox(Parent(), kCaption, QString::fromStdString(reason), Icon::Critical);
}

}  // namespace vlt
