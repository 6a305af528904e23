// A spoken note reaches a screen reader the way the reader listens for one: a notification that
// appears (shown), inside the window, named by the text, once for every call, and nothing a
// person sees or can reach with the keyboard.
#include <QImage>
#include <QPushButton>

#include "accessibility/AccessibilityFixture.h"
#include "shell/windows/Announcement.h"
#include "shell/windows/FormConventions.h"

namespace vlt {
namespace {

class AnnouncementTest : public test::AccessibilityTest {
 protected:
  // The notifications that appeared, by the text they carried then.
  QStringList NotesShown() const {
    QStringList texts;
    for (const auto& e : events->Events()) {
      if (e.type != QAccessible::ObjectShow || !e.object) continue;
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(e.object.data());
      if (iface && iface->role() == QAccessible::Notification) texts << e.name;
    }
    return texts;
  }
};

TEST_F(AnnouncementTest, EachTextAppearsAsANotificationOfTheWindow) {
  ui::Form form(services, nullptr, "frmSample", "Sample", 6000, 3000);
  auto* button = new QPushButton(QStringLiteral("OK"), &form);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  button->setFocus();
  const QImage before = form.grab().toImage();
  events->Clear();

  // Said from a control inside the window; the same text twice is said twice.
  for (const char* text : {"Question #2.", "Question #2.", "Item 4, True"})
    ui::Announce(button, QString::fromLatin1(text));
  EXPECT_EQ(NotesShown(), QStringList({"Question #2.", "Question #2.", "Item 4, True"}));

  // The reader reaches the note from the window, as a child of it, by its role and text.
  const auto shown = events->Last(QAccessible::ObjectShow);
  ASSERT_TRUE(shown && shown->object);
  QAccessibleInterface* note = QAccessible::queryAccessibleInterface(shown->object.data());
  ASSERT_TRUE(note);
  ASSERT_TRUE(note->parent());
  EXPECT_EQ(note->parent()->object(), &form);
  EXPECT_GE(note->parent()->indexOfChild(note), 0);
  EXPECT_EQ(note->text(QAccessible::Name), "Item 4, True");

  // Nothing changed for the eye or the keyboard: the same picture, the focus where it was, and
  // Tab never stops on the note.
  QApplication::processEvents();
  EXPECT_EQ(form.grab().toImage(), before);
  EXPECT_EQ(QApplication::focusWidget(), button);
  EXPECT_EQ(qobject_cast<QWidget*>(shown->object.data())->focusPolicy(), Qt::NoFocus);
  form.close();
}

}  // namespace
}  // namespace vlt
