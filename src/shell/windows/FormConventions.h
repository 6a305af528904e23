#pragma once
// The look and keyboard conventions every window shares: a blue window, menu buttons on panels
// that light up cyan with a bold caption when focused, a help line along the foot, Enter
// pressing the focused button, every other key on a button swallowed, windows centred; and one
// lifecycle: a window finishes once with its result, its close box is its Cancel, and a failed
// write is offered again or given up.
// A window derives from Form and gets all of it from a line or two per control.
#include <QColor>
#include <QDialog>
#include <QRect>
#include <QString>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "shell/windows/Outcome.h"
#include "shell/windows/Services.h"

class QFrame;
class QLabel;
class QPushButton;

namespace vlt::ui {

// 15 twips make a pixel at 96 dpi.
constexpr int Twips(int twips) { return (twips + 7) / 15; }
inline QRect TwipRect(int left, int top, int width, int height) {
  return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}
// One control's place in twips, as the windows' geometry tables list them.
struct Place {
  int left, top, width, height;
};
inline QRect TwipRect(const Place& p) { return TwipRect(p.left, p.top, p.width, p.height); }

inline const QColor kBlue(0, 0, 255);    // &H00FF0000
inline const QColor kCyan(0, 255, 255);  // &H00FFFF00
inline const QColor kNavy(0, 0, 128);    // &H00800000
inline const QColor kGreen(0, 255, 0);   // &H0000FF00
inline const QColor kWhite(255, 255, 255);
inline const QColor kBlack(0, 0, 0);

void SetBackground(QWidget* w, const QColor& colour);
void SetTextColour(QWidget* w, const QColor& colour);
void SetBold(QWidget* w, bool bold);
// A frame around a list or field that lights up while the field has the focus.
void SetFrameHighlight(QWidget* frame, bool on);

// Centres the window on the screen it is on, unless it is maximised.
void CenterForm(QWidget* form);
// Where a window's frame of controls sits: centred across its parent, its middle 500 twips above
// the middle of the parent's height (or of `height`, for a window whose frame is laid out for
// the height of the whole window, title and menu bars included).
void CenterFrame(QWidget* frame, int height = -1);
// Selects the whole text of the focused control, if it has text to select.
void SelectAllText();
// The hourglass over the whole program, painted at once; and back.
void WaitCursorOn();
void WaitCursorOff();

// A window's names for its menu buttons: an enum whose values are the buttons' indexes, the n
// of cmdMenuChoice(n) by which tests and the accessibility tree know them.
template <typename C>
concept MenuChoiceName = std::is_enum_v<C>;

// The one rule for a failed write: `write` runs until it succeeds. Each failure shows `failure`
// (with %1 for the reason) in a Retry/Cancel box titled `title` over `parent`. True once written,
// false when the person gave up. A write that throws has changed and counted nothing.
bool SaveWithRetry(const Services& services, QWidget* parent, const QString& title,
                   const QString& failure, const std::function<void()>& write);

class Form : public QDialog {
  Q_OBJECT
 public:
  // `services`: what the window asks of the platform; it must outlive the window.
  Form(const Services& services, QWidget* parent, const QString& formName, const QString& caption,
       int clientWidthTwips, int clientHeightTwips);

  const Services& Platform() const { return services_; }

  // Adds button cmdMenuChoice(index) at the given place in `container` (the form itself when
  // null) on its panel sspMenuChoice(index), 60 twips larger on every side. `help` is what the
  // help line shows while the button has the focus.
  QPushButton* AddMenuChoice(int index, const QString& caption, int left, int top,
                             const QString& help = {}, QWidget* container = nullptr,
                             int width = 2235, int height = 375);
  QPushButton* MenuChoiceButton(int index) const;
  QFrame* MenuChoicePanel(int index) const;
  // What the button does on a click, Space or Enter, and as the default or cancel choice.
  void OnMenuChoice(int index, std::function<void()> action);

  // The same by the window's names for its buttons; a named button says what it does as it is
  // added.
  template <MenuChoiceName C>
  QPushButton* AddMenuChoice(C choice, const QString& caption, int left, int top,
                             std::function<void()> action, const QString& help = {},
                             QWidget* container = nullptr, int width = 2235, int height = 375) {
    QPushButton* button =
        AddMenuChoice(ChoiceIndex(choice), caption, left, top, help, container, width, height);
    OnMenuChoice(ChoiceIndex(choice), std::move(action));
    return button;
  }
  template <MenuChoiceName C>
  void OnMenuChoice(C choice, std::function<void()> action) {
    OnMenuChoice(ChoiceIndex(choice), std::move(action));
  }
  template <MenuChoiceName C>
  QPushButton* MenuChoiceButton(C choice) const {
    return MenuChoiceButton(ChoiceIndex(choice));
  }
  template <MenuChoiceName C>
  QFrame* MenuChoicePanel(C choice) const {
    return MenuChoicePanel(ChoiceIndex(choice));
  }
  template <MenuChoiceName C>
  void SetDefaultChoice(C choice) {
    SetDefaultChoice(ChoiceIndex(choice));
  }
  template <MenuChoiceName C>
  void SetCancelChoice(C choice) {
    SetCancelChoice(ChoiceIndex(choice));
  }
  template <MenuChoiceName C>
  void MenuChoiceOn(C choice) {
    MenuChoiceOn(ChoiceIndex(choice));
  }
  template <MenuChoiceName C>
  void ClickMenuChoice(C choice) {
    ClickMenuChoice(ChoiceIndex(choice));
  }
  template <MenuChoiceName C>
  static constexpr int ChoiceIndex(C choice) {
    return static_cast<int>(choice);
  }

  // The help line along the foot of the window, full width, 375 twips high.
  QLabel* AddMsgPanel();
  QLabel* MsgPanel() const { return msgPanel_; }
  void SetHelp(const QString& text);

  // Enter anywhere but on a button presses the default choice; Escape the cancel choice.
  void SetDefaultChoice(int index) { defaultChoice_ = index; }
  void SetCancelChoice(int index) { cancelChoice_ = index; }
  // Whether a button losing the focus resets every highlight (most forms) or leaves it.
  void SetResetHighlightOnFocusLost(bool reset) { resetOnFocusLost_ = reset; }
  // The point size of the message boxes shown over this window (0: the program's own), for
  // windows read from a distance such as the presentation.
  void SetMessagePointSize(int points) { messagePointSize_ = points; }
  int MessagePointSize() const { return messagePointSize_; }
  // Whether the form centres itself when first shown (the default), or does it itself.
  void SetCenterOnLoad(bool center) { centerOnLoad_ = center; }

  void MenuChoicesOff();
  void MenuChoiceOn(int index);

  // Runs the button's action, as a click, Space or Enter on it would.
  void ClickMenuChoice(int index);

  // The close box (and anything else that rejects the window) asks for the window's Cancel;
  // once the window is finishing it only lets the window go.
  void reject() final;

 protected:
  // Ends the window with its result, once: it closes accepted for Completed, rejected for
  // Cancelled. Later calls do nothing.
  void Finish(Outcome outcome);
  // Finish has been called: the window is on its way out and acts on nothing more.
  bool Finishing() const { return finishing_; }
  // The window's Cancel, as its close box asks for it. By default it finishes cancelled.
  virtual void CancelRequested() { Finish(Outcome::Cancelled); }
  // Form_Activate, after the highlights have been reset.
  virtual void FormActivate() {}
  // Lights the menu button that holds the window's focus again after a reset of the highlights.
  void RelightFocusedChoice();
  // A menu button got the focus (after the highlight and help line were set).
  virtual void MenuChoiceFocused(int index) { Q_UNUSED(index); }

  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct ChoiceSlot {
    QPushButton* button = nullptr;
    QFrame* panel = nullptr;
    QString help;
    std::function<void()> action;
  };
  int IndexOf(QObject* button) const;

  const Services& services_;
  std::vector<ChoiceSlot> choices_;
  QLabel* msgPanel_ = nullptr;
  int defaultChoice_ = -1;
  int cancelChoice_ = -1;
  bool resetOnFocusLost_ = true;
  bool centerOnLoad_ = true;
  bool centered_ = false;
  bool finishing_ = false;
  int messagePointSize_ = 0;
};

}  // namespace vlt::ui
