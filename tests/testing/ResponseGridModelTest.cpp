// One grid of the response grid as a table model and as the view draws it.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QImage>
#include <QSignalSpy>

#include "testing/windows/ResponseGridModel.h"
#include "testing/windows/ResponseGridView.h"

namespace vlt {
namespace {

const QColor kCyan(0, 255, 255), kGreen(0, 255, 0), kWhite(255, 255, 255), kBlack(0, 0, 0),
    kNavy(0, 0, 128);

// 6 True/False items, then 3 rated 1 to 4; item 2 answered False, item 8 answered 3.
std::vector<GridItem> Items() {
  std::vector<GridItem> items;
  for (int i = 1; i <= 9; ++i)
    items.push_back({i, i <= 6 ? AnswerFormat::TrueFalse : AnswerFormat::OneToFour});
  return items;
}
std::string Answers() {
  std::string answers(153, '0');
  answers[1] = '2';
  answers[7] = '3';
  return answers;
}

QColor Colour(const ResponseGridModel& model, int row, int column, int role) {
  return model.index(row, column).data(role).value<QBrush>().color();
}

// The rows (0-based) a dataChanged signal covered, each spanning the whole row.
QList<int> RowsChanged(const QSignalSpy& spy, int columns) {
  QList<int> rows;
  for (const QList<QVariant>& signal : spy) {
    const auto from = signal[0].value<QModelIndex>(), to = signal[1].value<QModelIndex>();
    EXPECT_EQ(from.row(), to.row());
    EXPECT_EQ(from.column(), 0);
    EXPECT_EQ(to.column(), columns - 1);
    rows << from.row();
  }
  return rows;
}

TEST(ResponseGridModel, ShapeHeaderAndCellsFollowTheGrid) {
  const ResponseGrid logic(Items(), Answers());
  ResponseGridModel trueFalse(logic, 0), rated(logic, 1);
  QAbstractItemModelTester checkA(&trueFalse,
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester checkB(&rated, QAbstractItemModelTester::FailureReportingMode::Fatal);

  const struct {
    const ResponseGridModel& model;
    int rows, columns;
    const char* first;
    const char* lastHeader;
  } shapes[] = {{trueFalse, 6, 3, "1.", "2"}, {rated, 3, 5, "7.", "4"}};
  for (const auto& s : shapes) {
    EXPECT_EQ(s.model.rowCount(), s.rows);
    EXPECT_EQ(s.model.columnCount(), s.columns);
    EXPECT_EQ(s.model.index(0, 0).data().toString(), s.first);
    EXPECT_EQ(s.model.headerData(0, Qt::Horizontal).toString(), "Num");
    EXPECT_EQ(s.model.headerData(s.columns - 1, Qt::Horizontal).toString(), s.lastHeader);
    EXPECT_EQ(s.model.flags(s.model.index(0, 1)), Qt::ItemIsEnabled);
  }

  // Item 2 (row 1) is marked in column 2, item 8 (row 1 of the second grid) in column 3.
  const struct {
    const ResponseGridModel& model;
    int row, column;
    const char* text;
    QColor background, foreground;
  } cells[] = {
      {trueFalse, 1, 0, "2.", kWhite, kNavy}, {trueFalse, 1, 1, "", kWhite, kNavy},
      {trueFalse, 1, 2, "X", kGreen, kBlack}, {rated, 1, 3, "X", kGreen, kBlack},
      {rated, 1, 4, "", kWhite, kNavy},       {rated, 2, 3, "", kWhite, kNavy},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(c.model.index(c.row, c.column).data().toString(), c.text) << c.row << c.column;
    EXPECT_EQ(Colour(c.model, c.row, c.column, Qt::BackgroundRole), c.background)
        << c.row << "," << c.column;
    EXPECT_EQ(Colour(c.model, c.row, c.column, Qt::ForegroundRole), c.foreground)
        << c.row << "," << c.column;
  }
  // The reader hears a row on its label cell.
  EXPECT_EQ(trueFalse.index(1, 0).data(Qt::AccessibleTextRole).toString(), "Item 2, False");
  EXPECT_EQ(rated.index(2, 0).data(Qt::AccessibleTextRole).toString(), "Item 9, no answer");
}

TEST(ResponseGridModel, TypingChangesOnlyTheRowsItTouches) {
  ResponseGrid logic(Items(), Answers());
  ResponseGridModel trueFalse(logic, 0), rated(logic, 1);
  QAbstractItemModelTester checkA(&trueFalse,
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester checkB(&rated, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy spyA(&trueFalse, &QAbstractItemModel::dataChanged);
  QSignalSpy spyB(&rated, &QAbstractItemModel::dataChanged);

  logic.Enter(0);
  trueFalse.HighlightMoved();
  rated.HighlightMoved();
  EXPECT_EQ(RowsChanged(spyA, 3), QList<int>({0}));  // row 1 lit; nothing was lit before
  EXPECT_TRUE(spyB.isEmpty());
  EXPECT_EQ(Colour(trueFalse, 0, 1, Qt::BackgroundRole), kCyan);
  EXPECT_EQ(Colour(trueFalse, 0, 0, Qt::BackgroundRole), kWhite);  // the label stays white
  EXPECT_EQ(Colour(trueFalse, 0, 1, Qt::ForegroundRole), kBlack);

  spyA.clear();
  trueFalse.HighlightMoved();  // nothing moved
  EXPECT_TRUE(spyA.isEmpty());

  // A digit on item 1 marks it and moves the cursor to item 2.
  const ResponseGrid::Outcome typed = logic.Type(0, '1');
  trueFalse.RowChanged(logic.PlaceOf(typed.changedItem).row);
  trueFalse.HighlightMoved();
  EXPECT_EQ(RowsChanged(spyA, 3), QList<int>({0, 0, 1}));
  EXPECT_EQ(trueFalse.index(0, 1).data().toString(), "X");
  EXPECT_EQ(Colour(trueFalse, 0, 1, Qt::BackgroundRole), kGreen);
  EXPECT_EQ(Colour(trueFalse, 1, 1, Qt::BackgroundRole), kCyan);
  EXPECT_EQ(Colour(trueFalse, 1, 2, Qt::BackgroundRole), kCyan);  // lit over its mark
  EXPECT_EQ(trueFalse.index(1, 2).data().toString(), "X");

  // Off the end of the first grid into the second: each grid repaints its own rows only.
  spyA.clear();
  for (int i = 0; i < 5; ++i) logic.Down(0);
  trueFalse.HighlightMoved();
  rated.HighlightMoved();
  EXPECT_EQ(RowsChanged(spyA, 3), QList<int>({1}));
  EXPECT_EQ(RowsChanged(spyB, 5), QList<int>({0}));
  EXPECT_EQ(Colour(trueFalse, 1, 2, Qt::BackgroundRole), kGreen);
  EXPECT_EQ(Colour(rated, 0, 1, Qt::BackgroundRole), kCyan);
  // Rows that do not exist change nothing.
  spyA.clear();
  trueFalse.RowChanged(0);
  trueFalse.RowChanged(7);
  EXPECT_TRUE(spyA.isEmpty());
}

TEST(ResponseGridModel, TheViewDrawsTheModelsColours) {
  ResponseGrid logic(Items(), Answers());
  logic.Select(0, 4);
  ResponseGridView view(new ResponseGridModel(logic, 0), AnswerFormat::TrueFalse, nullptr);
  view.resize(120, 200);
  const QImage shot = view.grab().toImage();
  const auto pixel = [&](int row, int column) {
    const QRect cell = view.visualRect(view.model()->index(row, column));
    return QColor(shot.pixel(view.viewport()->mapTo(&view, cell.topLeft() + QPoint(1, 1))));
  };
  EXPECT_EQ(pixel(1, 2), kGreen);  // item 2's mark, in its corner away from the X
  EXPECT_EQ(pixel(1, 1), kWhite);
  EXPECT_EQ(pixel(3, 1), kCyan);  // the cursor's row
  EXPECT_EQ(pixel(3, 2), kCyan);
  EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), "Num");
  EXPECT_EQ(view.GridModel()->GridIndex(), 0);
}

}  // namespace
}  // namespace vlt
