#include "testing/windows/NewEntryForm.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <stdexcept>

#include "clients/ClientFile.h"
#include "shell/Clock.h"
#include "shell/Session.h"
#include "shell/Text1252.h"
#include "shell/Trim.h"
#include "shell/windows/Accessibility.h"
#include "shell/windows/Navigation.h"
#include "shell/windows/ScreenFit.h"
#include "shell/windows/Ui.h"
#include "testing/GridAnnouncements.h"
#include "testing/ProgressKeeper.h"
#include "testing/QuestionStore.h"
#include "testing/windows/GridAccessibility.h"

namespace vlt {
namespace {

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
constexpr int kRowHeight = 240;
constexpr int kGridHeight = (kGridVisibleRows + 1) * kRowHeight + 30;  // header, 17 rows, border
constexpr int kSectionHeight = 255;  // the caption directly above each grid
constexpr int kGridGap = 200;
constexpr int kLabelColumn = 425;
constexpr int kAnswerColumn = 200;
constexpr Place kSave{2265, 5950, 2235, 375};
constexpr Place kCancel{5100, 5950, 2235, 375};
constexpr Place kCheck{7800, 5950, 1000, 375};
const QColor kFixedGrey(212, 208, 200);

int GridWidthTwips(AnswerFormat format) {
  switch (MaxDigit(format)) {
    case 2:
      return 1120;
    case 4:
      return 1550;
    default:
      return 1750;
  }
}

// Cells drawn the way a flex grid draws them: the cell's colour edge to edge and its text with
// a one-pixel margin, so "153." fits its 425-twip column; no focus rectangle, since the cyan
// row is the cursor.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    const QVariant background = index.data(Qt::BackgroundRole);
    painter->fillRect(option.rect, background.canConvert<QBrush>() ? background.value<QBrush>()
                                                                   : option.palette.base());
    const QVariant foreground = index.data(Qt::ForegroundRole);
    painter->setPen(foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color()
                                                    : option.palette.text().color());
    painter->setFont(option.font);
    const int align = index.column() == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    painter->drawText(option.rect.adjusted(1, 0, -1, 0), align,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }
};

// grdResponses(i): the table reports focus, clicks and keys to the window, which asks the
// grid logic and paints the answer.
class ResponseGridView : public QTableWidget {
 public:
  ResponseGridView(NewEntryForm* form, int index, QWidget* parent)
      : QTableWidget(parent), form_(form), index_(index) {}

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QTableWidget::focusInEvent(e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
      form_->GridEntered(index_);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QTableWidget::focusOutEvent(e);
    // A message box or another program taking the window's focus is not leaving the grid.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
      form_->GridLeft(index_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    const int row = rowAt(e->position().toPoint().y());
    setFocus(Qt::MouseFocusReason);
    if (row >= 0) form_->GridClicked(index_, row + 1);
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
  void keyPressEvent(QKeyEvent* e) override { form_->GridKey(index_, e); }

 private:
  NewEntryForm* form_;
  int index_;
};

}  // namespace

NewEntryForm::NewEntryForm(const ui::Services& services, Session& session, QWidget* parent,
                           std::vector<GridItem> items, std::optional<NewClientDraft> newClient,
                           ProgressKeeper* progress)
    : ui::Form(services, parent, QStringLiteral("frmNewEntry"), kCaption, kFormWidth, kFormHeight),
      session_(session),
      newClient_(std::move(newClient)),
      progress_(progress),
      items_(std::move(items)) {
  // Centred when the window becomes active, together with placing the grids.
  SetCenterOnLoad(false);
  const ClientTable& table = session_.clients;
  const int slot = table.CurrentClient;
  const ClientRecord* record = newClient_                             ? &newClient_->record
                               : slot >= 1 && slot <= ClientsCapacity ? &table.Clients[slot]
                                                                      : nullptr;

  clientName = new QLabel(this);
  clientName->setObjectName(QStringLiteral("lblClientName"));
  clientName->setGeometry(ui::TwipRect(kClientName));
  clientName->setAlignment(Qt::AlignCenter);
  ui::SetBold(clientName, true);
  if (record) {
    const std::string name = FieldText(record->Name);
    clientName->setText(QString::fromStdString(Cp1252ToUtf8(TrimmedRight(name))));
  }

  gridsFrame = new QGroupBox(this);
  gridsFrame->setObjectName(QStringLiteral("frEntry"));
  gridsFrame->setGeometry(ui::TwipRect(0, 0, kEntryWidth, kEntryHeight));

  AddMenuChoice(0, QStringLiteral("Save"), kSave.left, kSave.top,
                QStringLiteral("SAVE data, close this window and return to Main Menu"));
  AddMenuChoice(1, QStringLiteral("Cancel"), kCancel.left, kCancel.top,
                QStringLiteral("DISCARD data, close this window and return to Main Menu"));
  AddMenuChoice(2, QStringLiteral("CHECK"), kCheck.left, kCheck.top, {}, nullptr, kCheck.width,
                kCheck.height);
  MenuChoiceButton(2)->hide();
  MenuChoicePanel(2)->hide();
  MenuChoiceButton(2)->setEnabled(false);
  AddMsgPanel();

  if (!newClient_ && progress_ && progress_->Progress().storedClient)
    record = &progress_->Progress().record;  // corrections typed before the program stopped
  const std::string responses =
      record ? FieldText(record->Responses) : std::string(kItemCount, '0');
  logic_ = std::make_unique<ResponseGrid>(items_, responses);
  accessibleFocus_ = new GridFocusFollower(this);
}

NewEntryForm::~NewEntryForm() = default;

QTableWidget* NewEntryForm::Grid(int index) const {
  return index >= 0 && index < static_cast<int>(grids.size()) ? grids[index] : nullptr;
}

QTableWidget* NewEntryForm::MakeGrid(int index, AnswerFormat format, int leftTwips) {
  const int columns = MaxDigit(format) + 1;
  auto* grid = new ResponseGridView(this, index, gridsFrame);
  grid->setObjectName(QStringLiteral("grdResponses(%1)").arg(index));
  accessibleFocus_->Watch(grid);
  grid->setProperty("Tag", static_cast<int>(format));
  grid->setGeometry(ui::TwipRect(leftTwips, kGridTop, GridWidthTwips(format), kGridHeight));
  grid->setItemDelegate(new GridCellDelegate(grid));
  QFont font = grid->font();
  font.setPointSize(8);
  grid->setFont(font);
  grid->setFrameShape(QFrame::Box);
  grid->setFrameShadow(QFrame::Plain);
  grid->setLineWidth(1);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setTabKeyNavigation(false);
  grid->setAutoScroll(false);
  grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setWordWrap(false);
  grid->setCornerButtonEnabled(false);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(ui::Twips(kRowHeight));
  QHeaderView* header = grid->horizontalHeader();
  header->setMinimumSectionSize(1);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setFixedHeight(ui::Twips(kRowHeight));
  header->setHighlightSections(false);
  header->setSectionsClickable(false);
  header->setFont(font);
  QPalette p = grid->palette();
  p.setColor(QPalette::Base, ui::kWhite);
  p.setColor(QPalette::Text, ui::kNavy);
  // The header and the corners in the grey of a fixed row, apart from the answer cells.
  p.setColor(QPalette::Window, kFixedGrey);
  p.setColor(QPalette::Button, kFixedGrey);
  p.setColor(QPalette::WindowText, ui::kBlack);
  p.setColor(QPalette::ButtonText, ui::kBlack);
  grid->setPalette(p);

  grid->setColumnCount(columns);
  QStringList labels{QStringLiteral("Num")};
  for (int c = 1; c < columns; ++c) labels << QString::number(c);
  grid->setHorizontalHeaderLabels(labels);
  grid->setColumnWidth(0, ui::Twips(kLabelColumn));
  for (int c = 1; c < columns; ++c) grid->setColumnWidth(c, ui::Twips(kAnswerColumn));

  auto* caption = new QLabel(QStringLiteral("Section %1").arg(index + 1), gridsFrame);
  caption->setObjectName(QStringLiteral("lblSection(%1)").arg(index));
  caption->setGeometry(
      ui::TwipRect(leftTwips, kGridTop - kSectionHeight, GridWidthTwips(format), kSectionHeight));
  caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  ui::SetTextColour(caption, ui::kWhite);
  ui::LabelField(caption, grid);
  grid->hide();
  caption->hide();
  grids.push_back(grid);
  sectionCaptions.push_back(caption);
  return grid;
}

void NewEntryForm::BuildGrids() {
  if (built_) return;
  built_ = true;
  building_ = true;
  ui::WaitCursorOn();
  ui::CenterForm(this);
  ui::CenterFrame(gridsFrame);
  MenuChoiceButton(0)->setEnabled(false);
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

  placeOfItem_.assign(kItemCount + 1, {-1, 0});
  painted_.assign(logic_->GridCount(), 0);
  for (int g = 0; g < logic_->GridCount(); ++g) {
    QTableWidget* grid = grids[g];
    const int rows = logic_->RowCount(g);
    const int columns = grid->columnCount();
    grid->setRowCount(rows);
    for (int r = 1; r <= rows; ++r) {
      const int item = logic_->ItemAt(g, r);
      if (item >= 1 && item <= kItemCount) placeOfItem_[item] = {g, r};
      auto* label = new QTableWidgetItem(QStringLiteral("%1.").arg(item));
      label->setFlags(Qt::ItemIsEnabled);
      grid->setItem(r - 1, 0, label);
      for (int c = 1; c < columns; ++c) {
        auto* cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setTextAlignment(Qt::AlignCenter);
        grid->setItem(r - 1, c, cell);
      }
      PaintRow(g, r);
    }
  }

  // The whole row of grids centred in the frame.
  // leftTwips is now the last grid's right edge plus the gap.
  const int shift = (kEntryWidth - leftTwips) / 2;
  for (int g = 0; g < logic_->GridCount(); ++g) {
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
  if (previous) setTabOrder(previous, MenuChoiceButton(0));
  setTabOrder(MenuChoiceButton(0), MenuChoiceButton(1));

  MenuChoiceButton(0)->setEnabled(true);
  MenuChoiceButton(1)->setEnabled(true);
  building_ = false;
  if (!grids.empty()) {
    // A sheet typed before the program stopped goes on after the last answer kept.
    const int resumeAt = progress_ && progress_->Progress().cursorItem > 0
                             ? std::min(progress_->Progress().cursorItem + 1, kItemCount)
                             : 0;
    const auto [grid, row] = resumeAt > 0 ? placeOfItem_[resumeAt] : std::pair{0, 1};
    const int g = grid >= 0 ? grid : 0;
    logic_->Select(g, grid >= 0 ? row : 1);
    grids[g]->setFocus(Qt::OtherFocusReason);
    Sync();
  }
  ui::WaitCursorOff();
}

void NewEntryForm::PaintRow(int grid, int row) {
  if (grid < 0 || grid >= static_cast<int>(grids.size()) || row < 1 || row > logic_->RowCount(grid))
    return;
  QTableWidget* table = grids[grid];
  const bool lit = logic_->HighlightedRow(grid) == row;
  const int mark = logic_->MarkColumn(grid, row);
  if (QTableWidgetItem* label = table->item(row - 1, 0)) {
    label->setBackground(ui::kWhite);
    label->setForeground(ui::kNavy);
  }
  NameGridRow(table, row, RowName(grid, row));
  for (int c = 1; c < table->columnCount(); ++c) {
    QTableWidgetItem* cell = table->item(row - 1, c);
    if (!cell) continue;
    const bool marked = c == mark;
    cell->setText(marked ? QStringLiteral("X") : QString());
    cell->setBackground(lit ? ui::kCyan : marked ? ui::kGreen : ui::kWhite);
    cell->setForeground(lit || marked ? ui::kBlack : ui::kNavy);
  }
}

void NewEntryForm::ScrollToRow(int grid, int row) {
  QTableWidget* table = grids[grid];
  const int top = table->rowAt(0);
  const int viewportHeight = table->viewport()->height();
  const int y = table->rowViewportPosition(row - 1);
  const bool visible = top >= 0 && y >= 0 && y + table->rowHeight(row - 1) <= viewportHeight;
  if (visible) return;
  const int newTop = ScrollTopRow(row, logic_->RowCount(grid) + 1);
  table->verticalScrollBar()->setValue(newTop - 1);
}

bool NewEntryForm::OnAnsweredLastItem(int grid, int row) const {
  return logic_->IsLastGrid(grid) && row == logic_->RowCount(grid) &&
         logic_->MarkColumn(grid, row) > 0;
}

QString NewEntryForm::RowName(int grid, int row) const {
  const int item = logic_->ItemAt(grid, row);
  QString name = QString::fromStdString(
      GridRowName(logic_->Grids()[grid].format, item, logic_->AnswerOf(item)));
  if (logic_->HighlightedRow(grid) == row && OnAnsweredLastItem(grid, row))
    name += QStringLiteral(". ") +
            QString::fromStdString(LastItemNote(UnansweredItems(logic_->Responses())));
  return name;
}

QString NewEntryForm::GridHelp(int grid) const {
  const int row = logic_->HighlightedRow(grid);
  if (OnAnsweredLastItem(grid, row))
    return QString::fromStdString(LastItemNote(UnansweredItems(logic_->Responses())));
  return QString::fromUtf8(GridHelpLine(logic_->Grids()[grid].format));
}

void NewEntryForm::KeepAnswers(int item) {
  if (!progress_) return;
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
  if (building_) return;
  // On the disk before the cursor moves on.
  if (outcome.changedItem >= 1 && outcome.changedItem <= kItemCount)
    KeepAnswers(outcome.changedItem);
  if (outcome.changedItem >= 1 && outcome.changedItem <= kItemCount) {
    const auto [g, r] = placeOfItem_[outcome.changedItem];
    PaintRow(g, r);
    // The reader hears the answer typed on the row it is on, before the cursor moves on.
    AnnounceGridRow(grids[g], r);
  }
  for (int g = 0; g < static_cast<int>(painted_.size()); ++g) {
    const int want = logic_->HighlightedRow(g);
    if (want == painted_[g]) continue;
    const int before = painted_[g];
    painted_[g] = want;
    PaintRow(g, before);
    PaintRow(g, want);
  }
  const int focused = logic_->FocusedGrid();
  if (focused >= 0) {
    const QString help = GridHelp(focused);
    if (helpGrid_ != focused || MsgPanel()->text() != help) {
      helpGrid_ = focused;
      SetHelp(help);
    }
    ScrollToRow(focused, logic_->HighlightedRow(focused));
    accessibleFocus_->Follow(grids[focused], logic_->HighlightedRow(focused));
  }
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
  const char ch =
      text.size() == 1 && text[0].unicode() < 128 ? static_cast<char>(text[0].unicode()) : '\0';
  Sync(logic_->Type(index, ch));
}

void NewEntryForm::MenuChoiceFocused(int) { helpGrid_ = -1; }

void NewEntryForm::FormActivate() {
  if (!built_) BuildGrids();
}

void NewEntryForm::MenuChoiceClick(int index) {
  if (Finishing() || building_) return;
  switch (index) {
    case 0:
      Save();
      break;
    case 1:
      Cancel();
      break;
    case 2:
      Check();
      break;
    default:
      break;
  }
}

void NewEntryForm::Save() {
  MenuChoiceButton(0)->setEnabled(false);
  MenuChoiceButton(1)->setEnabled(false);
  const bool saved = SaveWithRetry(
      kCaption,
      QStringLiteral("The answers could not be saved.\n%1\n\nRetry to try again; Cancel returns to "
                     "the answers, which are still on the screen."),
      [this] {
        if (newClient_) {
          newClient_->SetResponses(logic_->Responses());
          CommitNewClient(session_.clients, session_.install.DataFileName, *newClient_);
        } else {
          SaveCurrentResponses(session_.clients, session_.install.DataFileName,
                               logic_->Responses());
        }
      });
  if (!saved) {
    MenuChoiceButton(0)->setEnabled(true);
    MenuChoiceButton(1)->setEnabled(true);
    MenuChoiceButton(0)->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (progress_) progress_->Remove();
  Finish(Outcome::Completed);
}

void NewEntryForm::Cancel() {
  MenuChoiceButton(0)->setEnabled(false);
  MenuChoiceButton(1)->setEnabled(false);
  // Nothing is saved: a new client is not committed, a stored client keeps its answers, and
  // nothing is left to resume.
  if (progress_) progress_->Remove();
  Finish(Outcome::Cancelled);
}

void NewEntryForm::Check() {
  // The hidden check button writes a stored client's answers without closing the window; a
  // new client is only ever written whole, by Save.
  if (newClient_) return;
  ClientTable& table = session_.clients;
  const int slot = table.CurrentClient;
  if (slot < 1 || slot > ClientsCapacity) return;
  try {
    SaveCurrentResponses(table, session_.install.DataFileName, logic_->Responses());
  } catch (const std::exception& e) {
    Platform().MessageBox(this, kCaption, QString::fromStdString(e.what()), ui::Icon::Critical);
  }
}

namespace nav {

namespace {

// Opens the grid for `newClient`, or for the stored client CurrentClient without one.
Outcome ShowNewEntry(const ui::Services& services, QWidget* parent, Session& session,
                     std::optional<NewClientDraft> newClient, ProgressKeeper* progress) {
  std::vector<GridItem> items;
  std::unique_ptr<QuestionStore> store;
  try {
    store = std::make_unique<QuestionStore>(session.install.DatabaseFileName);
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
  NewEntryForm form(services, session, parent, std::move(items), std::move(newClient), progress);
  const Outcome outcome = services.ShowModalOutcome(&form);
  // The question database closes with the window.
  store.reset();
  return outcome;
}

}  // namespace

Outcome EnterNewClientAnswers(const ui::Services& services, QWidget* parent, Session& session,
                              NewClientDraft draft, ProgressKeeper* progress) {
  return ShowNewEntry(services, parent, session, std::move(draft), progress);
}

Outcome EditClientAnswers(const ui::Services& services, QWidget* parent, Session& session) {
  const ClientTable& table = session.clients;
  ProgressKeeper progress(
      session.install.DataFileName,
      ProgressOfStoredClient(table, table.CurrentClient, FormatRecordTime(SystemNow())));
  return ShowNewEntry(services, parent, session, std::nullopt, &progress);
}

Outcome ResumeClientAnswers(const ui::Services& services, QWidget* parent, Session& session,
                            ProgressKeeper& progress) {
  session.clients.CurrentClient = static_cast<std::int16_t>(progress.Progress().slot);
  return ShowNewEntry(services, parent, session, std::nullopt, &progress);
}

}  // namespace nav
}  // namespace vlt
