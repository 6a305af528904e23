#pragma once
// grdResponses(i): one grid of the response grid on the screen, drawn the way a flex grid draws
// it. It reports focus, clicks and keys; the window decides and tells the model what changed.
#include <QTableView>

#include "testing/TestLayout.h"

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace vlt {

class ResponseGridModel;

class ResponseGridView : public QTableView {
  Q_OBJECT
 public:
  // Shows `model` (taken over) in a grid of `format`'s width, header row first.
  ResponseGridView(ResponseGridModel* model, AnswerFormat format, QWidget* parent);

  ResponseGridModel* GridModel() const { return model_; }
  // Brings `row` (1-based) into sight the way the grid pages when it is out of sight.
  void ScrollToRow(int row);

 signals:
  // The grid got or lost the keyboard by the person's doing (not a message box coming up).
  void Entered();
  void Left();
  void RowClicked(int row);
  void KeyPressed(QKeyEvent* e);

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  ResponseGridModel* model_;
};

// The grid's width on the form, in twips, by the digits its format takes.
int GridWidthTwips(AnswerFormat format);
// The height of each row, the header's too, in twips.
inline constexpr int kGridRowTwips = 240;

}  // namespace vlt
