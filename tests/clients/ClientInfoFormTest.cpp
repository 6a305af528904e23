// The client information form driven with real keys, offscreen, on a temporary installation.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "clients/ClientInfo.h"
#include "clients/windows/ClientInfoForm.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/windows/Navigation.h"
#include "support/ClientFileBytes.h"
#include "support/GuiTestSupport.h"
#include "support/Keys.h"
#include "support/TestSession.h"

namespace vlt {
namespace {

using test::GuiTest;
using test::WaitFor;

// Each message is the exact text of the critical box raised when Enter or Tab leaves that field,
// or the Information OK button is pressed, while the field holds nothing acceptable.
const QString kNameMsg = "Enter client's name. Press Enter to continue.";
const QString kAgeMsg = "Enter age of client in number of years. Press Enter to continue.";
const QString kGenderMsg =
    "Press down arrow to select gender or N/A for not available. Press Enter to continue.";
const QString kRaceMsg = "Press down arrow to select ethnicity. Press Enter to continue.";
const QString kEducationMsg =
    "Press down arrow to select education or N/A for not available. Press Enter to continue.";
// Shown once when a change reaches the edit limit during a visit, and again when a record already
// at the limit is opened.
const QString kLimitOnOpen =
    "This client's information has been edited.\n3 times already. Further editing of this\n"
    "information is no longer permitted.";
// Shown on a later visit to a locked record, after kLimitOnOpen, once the OK button is pressed.
const QString kLimitOnActivate =
    "This client's information has been changed 3 times.\nNo further editing is permitted. Press "
    "Enter to continue.";

using test::ReadFileBytes;
using test::Type;

// This is the application-wide focus widget, so it is null while no window is active; tests wait
// for it before reading its name.
QWidget* Focused() { return QApplication::focusWidget(); }

class ClientInfoFormTest : public GuiTest {
 protected:
  // This first value is replaced in SetUp once the temporary installation exists, and replaced
  // again in TearDown.
  Session session = test::MakeSession();

  void SetUp() override {
    GuiTest::SetUp();
    // The ini points FilePath at the temporary folder, so ReadInstallation resolves the data file
    // inside it and no test touches a real installation.
    test::WriteFileBytes(install.path() / "VLT.ini",
                         "[Path]\nFilePath=" + install.path().string() + "\n");
    session = test::MakeSession();
    session.install = ReadInstallation(install.path());
  }
  void TearDown() override {
    GuiTest::TearDown();
    session = test::MakeSession();
  }

  // The file is written and then loaded, so the table and the file start out the same and later
  // byte snapshots of the file are meaningful.
  void WriteClients(const std::vector<ClientRecord>& records) {
    test::WriteClientFile(session.install.DataFileName, records);
    session.clients.Load(session.install.DataFileName);
  }
  std::string FileBytes() const { return ReadFileBytes(session.install.DataFileName); }

  // Looks a child up by object name; a missing child records a non-fatal failure carrying the name
  // and returns null.
  template <class T>
  static T* Child(QWidget* form, const char* name) {
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // Runs the form through its navigation entry point for `mode`; `drive` acts inside its modal
  // loop. What the form returned lands in `draft` and `outcome`.
  void RunForm(std::function<void(ClientInfoForm*)> drive) {
    bool driven = false;
    // The callback runs inside the form's modal loop. It waits until the form is active and
    // something has focus, because typed keys go to the focus widget.
    WhenModal("frmClientInfo", [&](QDialog* d) {
      auto* form = static_cast<ClientInfoForm*>(d);
      EXPECT_TRUE(WaitFor([&] { return Focused() != nullptr && form->isActiveWindow(); }));
      drive(form);
      driven = true;
      // A form the drive left open is rejected, so the modal loop ends and the navigation call
      // below returns.
      if (form->isVisible()) form->reject();
    });
    // A new client's entry point returns an optional draft, so the outcome is derived from whether
    // one came back; the edit entry point returns its outcome directly.
    if (mode == ClientMode::NewClient) {
      draft = nav::NewClientInfo(services, nullptr, session);
      outcome = draft ? Outcome::Completed : Outcome::Cancelled;
    } else {
      outcome = nav::EditClientInfo(services, nullptr, session);
    }
    // This fails when the form never opened, for example if the entry point returned before
    // showing it.
    EXPECT_TRUE(driven);
  }

  // Gives the texts of the boxes in the order they were shown, for tests that check a sequence of
  // messages.
  std::vector<QString> BoxTexts() const {
    std::vector<QString> texts;
    for (const auto& b : boxes) texts.push_back(b.text);
    return texts;
  }

  test::TempInstallation install;
  // Selects which navigation entry point RunForm calls; EditClientTest switches it to an existing
  // client.
  ClientMode mode = ClientMode::NewClient;
  std::optional<NewClientDraft> draft;  // a new client's form: what it handed over
  Outcome outcome = Outcome::Cancelled;
};

// Ann is stored with gender '2', race '1', education '4' and all 153 responses '1'. The edit count
// and the name-deleted flag are single characters chosen by the caller.
ClientRecord Ann(char editCount = '0', char nameDeleted = '0') {
  ClientRecord r = NewClientRecord("Ann Smith", "40", '2', '1', '4', "01/02/2025");
  std::memset(r.Responses, '1', sizeof r.Responses);
  r.EditCount[0] = editCount;
  r.NameDeleted[0] = nameDeleted;
  return r;
}

// Each case opens a fresh new-client form, focuses one field, types the keys, then checks the
// text, beeps, box, focus and dropdown. For example, "10\r" on the age field is rejected with a
// beep and kAgeMsg, while "11\r" is accepted and moves on. "123" keeps "12" because age takes two
// characters, and 26 letters in the name keep 25.
TEST_F(ClientInfoFormTest, KeysTable) {
  struct Case {
    const char* field;
    QString keys;
    QString text;  // the field's text afterwards
    int beeps;
    QString box;        // the critical box shown, if any
    const char* focus;  // where the focus is afterwards
    bool droppedDown;   // a list opened for the user to pick from
  };
  const Case cases[] = {
      {"txtName", "Ann\r", "Ann", 0, "", "txtAge", false},
      {"txtName", "\r", "", 1, kNameMsg, "txtName", false},
      {"txtName", "  \t", "  ", 1, kNameMsg, "txtName", false},
      {"txtName", "n\t", "N", 0, "", "txtAge", false},
      {"txtName", "Jos\u00e9\b\u00e9", "Jos\u00e9", 0, "", "txtName", false},
      {"txtName", "Jo\u0142", "Jo", 1, "", "txtName", false},  // no Windows-1252 form
      {"txtName", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxy", 0, "", "txtName",
       false},
      {"txtAge", "42\t", "42", 0, "", "cmbGender", false},
      {"txtAge", "11\r", "11", 0, "", "cmbGender", false},
      {"txtAge", "99\r", "99", 0, "", "cmbGender", false},
      {"txtAge", "10\r", "", 1, kAgeMsg, "txtAge", false},
      {"txtAge", "n\r", "N", 0, "", "cmbGender", false},
      {"txtAge", "4x", "", 1, "", "txtAge", false},
      {"txtAge", "4\b", "", 1, "", "txtAge", false},
      {"txtAge", "123", "12", 0, "", "txtAge", false},
      {"txtAge", "\t", "", 1, kAgeMsg, "txtAge", false},
      {"cmbGender", "2", "Female", 0, "", "cmbGender", false},
      {"cmbGender", "12", "Female", 0, "", "cmbGender", false},  // a second digit replaces the item
      {"cmbGender", "n", "N/A", 0, "", "cmbGender", false},
      {"cmbGender", "1\r", "Male", 0, "", "cmbRace", false},
      {"cmbGender", "3", "", 1, "", "cmbGender", true},
      {"cmbGender", "M", "", 1, "", "cmbGender", true},
      {"cmbGender", "\r", "", 1, kGenderMsg, "cmbGender", false},
      {"cmbGender", "2\b", "", 1, "", "cmbGender", true},
      {"cmbRace", "5", "Native American", 0, "", "cmbRace", false},
      {"cmbRace", "N", "N/A", 0, "", "cmbRace", false},
      {"cmbRace", "6\t", "Other", 0, "", "cmbEducation", false},
      {"cmbRace", "7", "", 1, "", "cmbRace", true},
      {"cmbRace", "\t", "", 1, kRaceMsg, "cmbRace", false},
      {"cmbRace", "3\b", "", 1, "", "cmbRace", true},
      {"cmbEducation", "0", "N/A", 0, "", "cmbEducation", false},
      {"cmbEducation", "3", "GED", 0, "", "cmbEducation", false},
      {"cmbEducation", "8\r", "Prof./Graduate School", 0, "", "cmdMenuChoice(0)", false},
      {"cmbEducation", "9", "", 1, "", "cmbEducation", true},
      {"cmbEducation", "\r", "", 1, kEducationMsg, "cmbEducation", false},
      {"cmbEducation", "\b", "", 1, "", "cmbEducation", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " keys \"" + c.keys.toStdString() + "\"");
    // Boxes and beeps accumulate across RunForm calls, so they are cleared for each case.
    boxes.clear();
    beeps = 0;
    RunForm([&](ClientInfoForm* form) {
      auto* field = Child<QWidget>(form, c.field);
      field->setFocus(Qt::OtherFocusReason);
      ASSERT_TRUE(WaitFor([&] { return Focused() == field; }));
      Type(c.keys);
      auto* combo = qobject_cast<QComboBox*>(field);
      // Only combo boxes and line edits appear in the table, so any field that is not a combo is
      // read as a QLineEdit.
      const QString text = combo ? combo->currentText() : static_cast<QLineEdit*>(field)->text();
      EXPECT_EQ(text, c.text);
      EXPECT_EQ(beeps, c.beeps);
      if (c.box.isEmpty()) {
        // The streamed message is evaluated only when the expectation fails, that is when boxes is
        // non-empty, so front() has an element.
        EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
      } else if (boxes.size() != 1) {
        ADD_FAILURE() << boxes.size() << " boxes instead of one";
      } else {
        EXPECT_EQ(boxes[0].text, c.box);
        // Every validation box shares the application title, a critical icon and a single OK
        // button.
        EXPECT_EQ(boxes[0].title, ui::ApplicationTitle());
        EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
        EXPECT_EQ(boxes[0].buttons, ui::Buttons::Ok);
      }
      ASSERT_NE(Focused(), nullptr);
      // A dropped-down list has the keys, for the arrows to pick an item.
      if (c.droppedDown)
        EXPECT_EQ(Focused(), combo->view());
      else
        EXPECT_EQ(Focused()->objectName(), QString::fromLatin1(c.focus));
      if (combo) {
        EXPECT_EQ(combo->view()->isVisible(), c.droppedDown);
        // The popup is closed before the form is rejected at the end of RunForm.
        combo->hidePopup();
      }
      // Nothing was accepted: no slot is filled.
      EXPECT_EQ(session.clients.CurrentClient(), 0);
    });
  }
}

// The message panel and the bold label follow the focus field by field. "33\r2\r" passes age and
// gender, and "1\r0\r" picks race 1 and education N/A, which lands on the OK button. A Tab then
// reaches Cancel.
TEST_F(ClientInfoFormTest, FocusShowsTheFieldsInstructionAndBoldLabel) {
  RunForm([&](ClientInfoForm* form) {
    auto* msg = Child<QLabel>(form, "MsgPanel");
    EXPECT_EQ(Focused()->objectName(), "txtName");
    EXPECT_EQ(msg->text(),
              "Type client's name (up to 25 characters) or N for not available, then press Enter.");
    EXPECT_TRUE(Child<QLabel>(form, "lblInfo(0)")->font().bold());
    Type("Al\r");
    EXPECT_FALSE(Child<QLabel>(form, "lblInfo(0)")->font().bold());
    EXPECT_TRUE(Child<QLabel>(form, "lblInfo(1)")->font().bold());
    EXPECT_EQ(msg->text(), "Type age in years or N for not available, then press Enter.");
    Type("33\r2\r");
    EXPECT_EQ(msg->text(),
              "Use up or down arrow keys to select ethnicity/race or N/A for not available, then "
              "press Enter.");
    Type("1\r0\r");
    EXPECT_EQ(Focused()->objectName(), "cmdMenuChoice(0)");
    EXPECT_EQ(msg->text(),
              "If information is correct press Enter or press Tab to change an entry.");
    Type("\t");
    EXPECT_EQ(msg->text(), "Cancel information input and return to Main Menu.");
  });
}

TEST_F(ClientInfoFormTest, NewClientIsHandedOverAsADraftAndNothingElseChanges) {
  // Two stored clients put the next free slot at 3.
  WriteClients({Ann(), Ann()});
  const std::string before = FileBytes();
  // Name, then "n" for age, gender 1, race 5 and education 7, each confirmed with Enter; the last
  // Enter presses Information OK.
  RunForm([&](ClientInfoForm*) { Type("Jos\u00e9 Pe\u00f1a\rn\r1\r5\r7\r\r"); });
  ASSERT_TRUE(draft);
  // The draft names slot 3, yet slot 3 in the table stays blank and the count stays 2: handing
  // over a draft neither stores nor selects it.
  EXPECT_EQ(draft->slot, 3);
  EXPECT_EQ(session.clients.ClientCount(), 2);
  EXPECT_EQ(session.clients.CurrentClient(), 1);
  EXPECT_EQ(test::RecordBytes(session.clients.Table().Clients[3]),
            test::RecordBytes(BlankRecord()));
  EXPECT_EQ(FileBytes(), before);
  const ClientRecord& r = draft->record;
  // The name is stored as single-byte characters padded to 25. "José Peña" has 9 characters, hence
  // 16 spaces, and the age "N" is padded to 3.
  EXPECT_EQ(FieldText(r.Name), std::string("Jos\xe9 Pe\xf1"
                                           "a") +
                                   std::string(16, ' '));
  EXPECT_EQ(FieldText(r.Age), "N  ");
  EXPECT_EQ(r.Gender[0], '1');
  EXPECT_EQ(r.Race[0], '5');
  EXPECT_EQ(r.Education[0], '7');
  EXPECT_EQ(FieldText(r.TestDate), "03/14/2026");
  EXPECT_EQ(FieldText(r.Responses), std::string(153, '0'));
  EXPECT_EQ(r.EditCount[0], '0');
  EXPECT_EQ(r.NameDeleted[0], '0');
}

TEST_F(ClientInfoFormTest, CancelForANewClientChangesNothing) {
  WriteClients({Ann()});
  const std::string before = FileBytes();
  // Slot 2 is the next free slot; the snapshot proves Cancel leaves it byte for byte as it was.
  const ClientRecord slot2 = session.clients.Table().Clients[2];
  RunForm([&](ClientInfoForm*) {
    Type("Bob\r55\r1\r");
    auto* cancel =
        QApplication::focusWidget()->window()->findChild<QPushButton*>("cmdMenuChoice(1)");
    cancel->setFocus(Qt::TabFocusReason);
    Type("\r");
  });
  EXPECT_EQ(outcome, Outcome::Cancelled);
  EXPECT_FALSE(draft);
  EXPECT_EQ(session.clients.ClientCount(), 1);
  EXPECT_EQ(session.clients.CurrentClient(), 1);
  EXPECT_EQ(std::memcmp(&session.clients.Table().Clients[2], &slot2, sizeof slot2), 0);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_TRUE(boxes.empty());
}

// Each press of OK finds the first unacceptable field, shows its box with a beep and moves focus
// there, so the form stays open until every field holds a value. The order is name, age, race,
// gender, education, and five presses give five beeps.
TEST_F(ClientInfoFormTest, InformationOkChecksNameAgeRaceGenderEducationInThatOrder) {
  RunForm([&](ClientInfoForm* form) {
    auto* ok = Child<QPushButton>(form, "cmdMenuChoice(0)");
    ok->setFocus(Qt::TabFocusReason);
    Type("\r");
    Type("Cy\r");
    ok->setFocus(Qt::TabFocusReason);
    Type("\r");
    Type("20\r");
    ok->setFocus(Qt::TabFocusReason);
    Type("\r");  // race is checked before gender
    EXPECT_EQ(Focused()->objectName(), "cmbRace");
    Type("2");
    ok->setFocus(Qt::TabFocusReason);
    Type("\r");
    EXPECT_EQ(Focused()->objectName(), "cmbGender");
    Type("2");
    ok->setFocus(Qt::TabFocusReason);
    Type("\r");
    EXPECT_EQ(Focused()->objectName(), "cmbEducation");
    EXPECT_TRUE(form->isVisible());
  });
  EXPECT_EQ(BoxTexts(),
            (std::vector<QString>{kNameMsg, kAgeMsg, kRaceMsg, kGenderMsg, kEducationMsg}));
  EXPECT_EQ(beeps, 5);
  // RunForm rejects the still-open form, so the outcome is Cancelled and no client is current.
  EXPECT_EQ(outcome, Outcome::Cancelled);
  EXPECT_EQ(session.clients.CurrentClient(), 0);
}

// Each test here edits a stored client; the form opens with focus on Information OK.
class EditClientTest : public ClientInfoFormTest {
 protected:
  void SetUp() override {
    ClientInfoFormTest::SetUp();
    mode = ClientMode::ExistingClient;
  }
  // From "Information OK", where an edit starts, to the name field.
  static void ToName() { Type("\t\t"); }
};

// Ann('1') starts the form's change count at 1. The age change makes it 2 and the name change
// makes it 3, which locks every field, shows the limit box and moves focus to OK. OK then writes
// the record with edit count '3'.
TEST_F(EditClientTest, EditCountStory) {
  // Two changes with one left before the limit: the second locks the fields.
  WriteClients({Ann(), Ann('1')});
  session.clients.Select(2);
  const std::string before = FileBytes();
  RunForm([&](ClientInfoForm* form) {
    EXPECT_EQ(Focused()->objectName(), "cmdMenuChoice(0)");
    EXPECT_TRUE(boxes.empty());
    ToName();
    // The age is replaced by 41 and leaving the field with Tab counts the change.
    Type("\t41\t");  // the age: first change
    EXPECT_EQ(form->ChangeCount(), 2);
    EXPECT_TRUE(Child<QWidget>(form, "txtName")->isEnabled());
    // Focus rests on gender after the Tab; two of these keys step back through age to the name
    // field.
    Type("\x01\x01");
    EXPECT_EQ(Focused()->objectName(), "txtName");
    Type("Ann Jones\r");  // the name: second change, the limit
    // The lock is waited for rather than checked at once after the name is accepted.
    ASSERT_TRUE(WaitFor([&] { return !Child<QWidget>(form, "txtName")->isEnabled(); }));
    EXPECT_EQ(form->ChangeCount(), 3);
    for (const char* f : {"txtAge", "cmbGender", "cmbRace", "cmbEducation"})
      EXPECT_FALSE(Child<QWidget>(form, f)->isEnabled()) << f;
    for (int i = 0; i < 5; ++i)
      EXPECT_FALSE(Child<QLabel>(form, QStringLiteral("lblInfo(%1)").arg(i).toLatin1().constData())
                       ->font()
                       .bold())
          << i;
    EXPECT_EQ(Focused()->objectName(), "cmdMenuChoice(0)");
    EXPECT_EQ(
        Child<QLabel>(form, "MsgPanel")->text(),
        "Exceeded limits of editing. No further editing is permitted. Press Enter to continue.");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Edit Limit Reached");
    EXPECT_EQ(boxes[0].text, kLimitOnOpen);
    EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
    Type("\r");
  });
  EXPECT_EQ(outcome, Outcome::Completed);

  // The record written: exactly 196 bytes in place of record 2, field by field.
  const std::string after = FileBytes();
  // The file still holds two records and record 1 is untouched. In record 2 the offsets follow the
  // layout: name 0–24, age 25–27, gender 28, race 29, education 30, date 31–40, responses 41–193,
  // edit count 194 and name-deleted 195.
  ASSERT_EQ(after.size(), 2 * kRecordSize);
  EXPECT_EQ(after.substr(0, kRecordSize), before.substr(0, kRecordSize));
  const std::string rec = after.substr(kRecordSize);
  EXPECT_EQ(rec.substr(0, 25), "Ann Jones" + std::string(16, ' '));
  EXPECT_EQ(rec.substr(25, 3), "41 ");
  EXPECT_EQ(rec.substr(28, 1), "2");
  EXPECT_EQ(rec.substr(29, 1), "1");
  EXPECT_EQ(rec.substr(30, 1), "4");
  EXPECT_EQ(rec.substr(31, 10), "01/02/2025");
  EXPECT_EQ(rec.substr(41, 153), std::string(153, '1'));
  EXPECT_EQ(rec.substr(194, 1), "3");
  EXPECT_EQ(rec.substr(195, 1), "0");
  EXPECT_EQ(std::memcmp(&session.clients.Table().Clients[2], rec.data(), kRecordSize), 0);

  // The next visit: both boxes, nothing editable, nothing written.
  boxes.clear();
  // On the next visit the stored count of 3 locks all fields from the start; Enter on OK completes
  // without writing.
  RunForm([&](ClientInfoForm* form) {
    for (const char* f : {"txtName", "txtAge", "cmbGender", "cmbRace", "cmbEducation"})
      EXPECT_FALSE(Child<QWidget>(form, f)->isEnabled()) << f;
    EXPECT_EQ(Child<QLineEdit>(form, "txtName")->text(), "Ann Jones");
    Type("\r");
  });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].title, "Edit Limit Reached");
  EXPECT_EQ(boxes[0].text, kLimitOnOpen);
  EXPECT_EQ(boxes[1].title, "Edit Limit Reached");
  EXPECT_EQ(boxes[1].text, kLimitOnActivate);
  EXPECT_EQ(outcome, Outcome::Completed);
  EXPECT_EQ(FileBytes(), after);
}

// A stored count of 2 means a single change, here gender Female to Male, reaches 3 and locks.
TEST_F(EditClientTest, WithTwoChangesStoredTheNextChangeLocks) {
  WriteClients({Ann('2')});
  RunForm([&](ClientInfoForm* form) {
    ToName();
    // From the name, two Tabs reach gender, "1" picks Male, and Tab leaves the field so the change
    // is counted.
    Type("\t\t1\t");  // gender Female -> Male
    ASSERT_TRUE(WaitFor([&] { return !Child<QWidget>(form, "cmbRace")->isEnabled(); }));
    EXPECT_EQ(Focused()->objectName(), "cmdMenuChoice(0)");
    Type("\r");
  });
  const std::string rec = FileBytes();
  ASSERT_EQ(rec.size(), kRecordSize);
  EXPECT_EQ(rec[28], '1');
  EXPECT_EQ(rec[194], '3');
}

TEST_F(EditClientTest, AVisitWithoutChangesWritesNothing) {
  WriteClients({Ann(), Ann('1')});
  session.clients.Select(2);
  const std::string before = FileBytes();
  // The real path is kept to read the file back after the session's path has been redirected.
  const auto file = session.install.DataFileName;
  // Any attempt to write would fail here and say so in a box.
  session.install.DataFileName = install.path() / "absent" / "DATA201.VLT";
  RunForm([&](ClientInfoForm* form) {
    ToName();
    // Five Tabs walk from the name through age, gender, race and education to OK. No value
    // differs, so the count stays at the stored 1.
    Type("\t\t\t\t\t");  // every field visited, each accepted as it is
    EXPECT_EQ(Focused()->objectName(), "cmdMenuChoice(0)");
    EXPECT_EQ(form->ChangeCount(), 1);
    Type("\r");
  });
  EXPECT_EQ(outcome, Outcome::Completed);
  // No box appeared although any write would have failed, so no write was attempted.
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ReadFileBytes(file), before);
}

TEST_F(EditClientTest, ADeletedNameIsLockedAndNothingIsWritten) {
  // The name-deleted flag locks the form regardless of the edit count of 0.
  WriteClients({Ann('0', '1')});
  const std::string before = FileBytes();
  RunForm([&](ClientInfoForm* form) {
    for (const char* f : {"txtName", "txtAge", "cmbGender", "cmbRace", "cmbEducation"})
      EXPECT_FALSE(Child<QWidget>(form, f)->isEnabled()) << f;
    EXPECT_EQ(Focused()->objectName(), "cmdMenuChoice(0)");
    EXPECT_EQ(Child<QLabel>(form, "MsgPanel")->text(),
              "Client name has been deleted.  Editing is not permitted.  Press Enter to continue.");
    Type("\r");
  });
  EXPECT_EQ(outcome, Outcome::Completed);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Name Deleted");
  EXPECT_EQ(
      boxes[0].text,
      "This client's name has been deleted.\nEditing this information is no longer permitted.");
  EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
  EXPECT_EQ(FileBytes(), before);
}

// A change typed in the form stays in the form: after Cancel the file and the table still hold the
// old name.
TEST_F(EditClientTest, CancelLeavesTheRecordAsItWas) {
  WriteClients({Ann()});
  const std::string before = FileBytes();
  RunForm([&](ClientInfoForm* form) {
    ToName();
    Type("Zed\r");
    EXPECT_EQ(form->ChangeCount(), 1);
    Child<QPushButton>(form, "cmdMenuChoice(1)")->setFocus(Qt::TabFocusReason);
    Type("\r");
  });
  EXPECT_EQ(outcome, Outcome::Cancelled);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(FieldTrimmed(session.clients.Table().Clients[1].Name), "Ann Smith");
}

TEST_F(EditClientTest, AFailedSaveKeepsTheFormOpenAndTheTableUnchanged) {
  WriteClients({Ann()});
  // The stored record is copied so the table can be compared byte for byte after the failed save.
  const ClientRecord stored = session.clients.Table().Clients[1];
  // The data disk taken out: the loaded file is not there any more.
  std::filesystem::rename(session.install.DataFileName, install.path() / "DATA201.OUT");
  // The two scripted answers, Retry and then Cancel, are consumed by the two failure boxes in
  // order.
  AnswerBoxes({ui::Answer::Retry, ui::Answer::Cancel});
  RunForm([&](ClientInfoForm* form) {
    ToName();
    Type("Zed\t");
    Child<QPushButton>(form, "cmdMenuChoice(0)")->setFocus(Qt::TabFocusReason);
    Type("\r");
    // After Cancel in the failure box the form is still open; RunForm then rejects it, which gives
    // the Cancelled outcome.
    EXPECT_TRUE(form->isVisible());
  });
  // Offered again once, then given up.
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& box : boxes) {
    EXPECT_TRUE(box.text.startsWith("The client's information could not be saved."));
    EXPECT_EQ(box.buttons, ui::Buttons::RetryCancel);
    EXPECT_EQ(box.icon, ui::Icon::Critical);
  }
  EXPECT_EQ(outcome, Outcome::Cancelled);
  EXPECT_EQ(std::memcmp(&session.clients.Table().Clients[1], &stored, sizeof stored), 0);
}

}  // namespace
}  // namespace vlt
