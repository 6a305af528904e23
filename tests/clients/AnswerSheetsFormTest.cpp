// The verification window and the deletion of client names, driven with real keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "clients/ClientFile.h"
#include "clients/windows/VerifyForm.h"
#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "support/ClientFileBytes.h"
#include "support/GuiTestSupport.h"
#include "support/Keys.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

namespace vlt {
namespace {

using test::EveryDigitAnswerSheet;
using test::ReadFileBytes;
using test::RecordBytes;

// Drives the client-data verification window and the delete-client-names command with real key
// presses, then checks what the user was shown and the bytes left in the client file.
// ClientFileFixture points the session's data file into a temporary folder, writes and loads a
// client file, and keeps the file's bytes in fileBefore so a test can compare against what a
// command left behind. VerifyFormTest opens the form through nav::Verify and hands the open dialog
// to a test lambda once the answer box has focus. DeleteNamesTest calls nav::DeleteClientNames
// with scripted message-box answers and reads records back by slot through Record.
class ClientFileFixture : public test::GuiTest {
 protected:
  Session session = test::MakeSession();

  // GuiTest's own setup runs first. Then the install folder and the data file are pointed into the
  // temporary folder, so nothing outside it is touched. The client store starts empty, whatever
  // test::MakeSession put in it.
  void SetUp() override {
    GuiTest::SetUp();
    session.install.AppFolder = dir.path();
    session.install.DataFileName = dir.path() / "DATA201.VLT";
    session.clients = ClientStore{};
  }
  void TearDown() override {
    GuiTest::TearDown();
    session.clients = ClientStore{};
  }
  // The bytes are snapshotted only after Load, so fileBefore is the file exactly as the command
  // under test found it.
  void WriteFile(const std::vector<ClientRecord>& records) {
    test::WriteClientFile(session.install.DataFileName, records);
    session.clients.Load(session.install.DataFileName);
    fileBefore = ReadFileBytes(session.install.DataFileName);
  }
  // Slots are numbered from 1, so with 196-byte records Record(2) is bytes 196 to 391 of the file
  // as it is now. A slot that starts past the end makes substr throw std::out_of_range.
  std::string Record(int n) {
    return ReadFileBytes(session.install.DataFileName).substr((n - 1) * kRecordSize, kRecordSize);
  }

  test::TempDir dir;
  std::string fileBefore;
};

// ---- Verification ---------------------------------------------------------------------

class VerifyFormTest : public ClientFileFixture {
 protected:
  // Client 2 holds EveryDigitAnswerSheet as its responses and is made current, so whatever is
  // typed is compared with that sheet. Client 1 is there to show that its bytes stay untouched.
  void SetUp() override {
    ClientFileFixture::SetUp();
    ClientRecord first = NewClientRecord("Al First", "30", '1', '1', '1', "01/02/2026");
    ClientRecord second = NewClientRecord("Bea Second", "41", '2', '3', '4', "02/03/2026");
    SetField(second.Responses, EveryDigitAnswerSheet());
    WriteFile({first, second});
    session.clients.Select(2);
  }

  // WhenModal hands over the dialog once nav::Verify opens it. Keys are typed only after the
  // answer box has focus, because they go to the focused widget. If focus never comes, the ASSERT
  // leaves only the lambda, drive is skipped and ran stays false, which EXPECT_TRUE(ran) then
  // reports. A form that drive leaves open is closed so that nav::Verify returns.
  void Run(std::function<void(VerifyForm*)> drive) {
    bool ran = false;
    WhenModal("frmVerify", [&](QDialog* d) {
      auto* form = static_cast<VerifyForm*>(d);
      auto* box = form->findChild<QLineEdit*>("txtCurQuestion");
      ASSERT_TRUE(test::WaitFor([&] { return box->hasFocus(); }));
      ran = true;
      drive(form);
      if (form->isVisible()) form->close();
    });
    outcome = nav::Verify(services, nullptr, session);
    EXPECT_TRUE(ran);
  }
  Outcome outcome = Outcome::Cancelled;  // what the last verification returned
  static void Type(const std::string& keys) { test::Type(QString::fromStdString(keys)); }
  static void Key(Qt::Key key) { test::Press(key); }
  // A name that belongs to a QLabel is read from the label; any other name is taken to be a
  // QLineEdit.
  static QString Text(QWidget* form, const char* name) {
    if (auto* l = form->findChild<QLabel*>(name)) return l->text();
    return form->findChild<QLineEdit*>(name)->text();
  }
  static bool PreviousShown(QWidget* form) {
    return form->findChild<QGroupBox*>("Frame1")->isVisible();
  }
};

TEST_F(VerifyFormTest, OpensOnTheFirstQuestion) {
  Run([&](VerifyForm* form) {
    EXPECT_EQ(form->windowTitle(), "Test Data Input Verification");
    EXPECT_EQ(form->findChild<QGroupBox*>("frAll")->title(), "Data Verification");
    EXPECT_EQ(form->findChild<QGroupBox*>("Frame2")->title(), "Current Question");
    EXPECT_EQ(form->findChild<QGroupBox*>("Frame1")->title(), "Previous Question");
    EXPECT_EQ(Text(form, "lblCurQuestion"), "Question #1");
    EXPECT_FALSE(PreviousShown(form));
    EXPECT_EQ(Text(form, "pnlMessage"),
              "Enter response data from answer sheet. Press Backspace for previous question.");
    // Question 1 has no earlier question to go back to, so Backspace only beeps.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(beeps, 1);
    Type("2");
    EXPECT_EQ(Text(form, "lblCurQuestion"), "Question #2");
    EXPECT_TRUE(PreviousShown(form));
    EXPECT_EQ(Text(form, "lblPrevQuestion"), "Question #1");
    EXPECT_EQ(Text(form, "txtPrevQuestion"), "2");
    EXPECT_EQ(Text(form, "txtCurQuestion"), "");
    // Return on an empty entry is not an answer: it gives a second beep and no move.
    Key(Qt::Key_Return);
    EXPECT_EQ(beeps, 2);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(form, "lblCurQuestion"), "Question #1");
    EXPECT_FALSE(PreviousShown(form));
    // Tab moves the focus to Cancel, which changes the message line. Return there closes the form
    // with a Cancelled outcome and no box.
    Key(Qt::Key_Tab);
    EXPECT_TRUE(form->findChild<QPushButton*>("cmdCancel")->hasFocus());
    EXPECT_EQ(Text(form, "pnlMessage"),
              "Press Enter to Cancel Data Verification and return to Main Menu");
    Key(Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
  });
  EXPECT_EQ(outcome, Outcome::Cancelled);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
}

// The second entry matches the stored sheet answer for answer. After the last key the form closes
// by itself with one plain box, no beep and the file untouched.
TEST_F(VerifyFormTest, IdenticalSecondEntryNeedsNoCorrections) {
  Run([&](VerifyForm* form) {
    Type(EveryDigitAnswerSheet());
    EXPECT_FALSE(form->isVisible());
  });
  EXPECT_EQ(beeps, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Data Verification.");
  EXPECT_EQ(boxes[0].text, "Data Verification complete. No corrections needed.");
  EXPECT_EQ(outcome, Outcome::Completed);
  EXPECT_EQ(boxes[0].icon, ui::Icon::None);
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
}

// Index 6 is question 7 and index 129 is question 130. After the full entry one box asks for
// corrections. Only the questions where the two entries differ are asked again, in order.
TEST_F(VerifyFormTest, DifferencesAt7And130AreAskedAgainAndStored) {
  std::string second = EveryDigitAnswerSheet();
  second[6] = '2';    // stored '1'
  second[129] = '3';  // stored '0'
  Run([&](VerifyForm* form) {
    Type(second);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Data Corrections");
    EXPECT_EQ(boxes[0].text, "Data Correction needed. Please correct the following questions.");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Text(form, "lblCurQuestion"), "Question #7");
    EXPECT_FALSE(PreviousShown(form));
    EXPECT_TRUE(form->findChild<QLineEdit*>("txtCurQuestion")->hasFocus());
    // The correction pass starts with no earlier question, so Backspace at its first question
    // beeps.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(beeps, 1);
    Type("3");  // item 7 is a True/False item
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(Text(form, "lblCurQuestion"), "Question #7");
    // Once question 7 accepts '0', the pass jumps straight to 130 and skips every question that
    // matched.
    Type("0");
    EXPECT_EQ(Text(form, "lblCurQuestion"), "Question #130");
    EXPECT_EQ(Text(form, "lblPrevQuestion"), "Question #7");
    EXPECT_EQ(Text(form, "txtPrevQuestion"), "0");
    Type("4");
    EXPECT_FALSE(form->isVisible());
  });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Data Verification");
  EXPECT_EQ(boxes[1].text, "Data Verification complete.");
  EXPECT_EQ(outcome, Outcome::Completed);
  // The answers from the correction pass are the ones stored, '0' and '4', even though they match
  // neither the first entry nor the second.
  std::string expected = second;
  expected[6] = '0';
  expected[129] = '4';
  ClientRecord record = session.clients.Table().Clients[2];
  EXPECT_EQ(FieldText(record.Responses), expected);
  // Responses are bytes 41 to 193 of a record. Record 1 and the first 41 bytes of record 2 must
  // come through unchanged.
  EXPECT_EQ(Record(2).substr(41, 153), expected);
  EXPECT_EQ(Record(1), fileBefore.substr(0, kRecordSize));
  EXPECT_EQ(Record(2).substr(0, 41), fileBefore.substr(kRecordSize, 41));
  EXPECT_EQ(session.clients.ClientCount(), 2);
}

// Which keys are taken depends on the question: '3' is refused at 50 but taken at 120, and '5' is
// refused at 121. substr(49, 70) supplies the answers to questions 50 to 119, which lands on 120.
TEST_F(VerifyFormTest, KeysAllowedBySection) {
  Run([&](VerifyForm* form) {
    Type(EveryDigitAnswerSheet().substr(0, 49));
    ASSERT_EQ(Text(form, "lblCurQuestion"), "Question #50");
    Type("3");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Text(form, "lblCurQuestion"), "Question #50");
    Type(EveryDigitAnswerSheet().substr(49, 70));
    ASSERT_EQ(Text(form, "lblCurQuestion"), "Question #120");
    Type("3");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Text(form, "lblCurQuestion"), "Question #121");
    EXPECT_EQ(Text(form, "txtPrevQuestion"), "3");
    Type("5");
    EXPECT_EQ(beeps, 2);
  });
  // Run closes the unfinished form, so nothing is written.
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
}

// Questions 1 and 2 differ, so the correction pass asks both. Cancelling after answering only
// question 1 must leave the file and the in-memory record as they were.
TEST_F(VerifyFormTest, CancelDuringTheCorrectionPassWritesNothing) {
  std::string second = EveryDigitAnswerSheet();
  second[0] = '0';
  second[1] = '0';
  const ClientRecord before = session.clients.Table().Clients[2];
  Run([&](VerifyForm* form) {
    Type(second);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(Text(form, "lblCurQuestion"), "Question #1");
    Type("0");
    ASSERT_EQ(Text(form, "lblCurQuestion"), "Question #2");
    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
  });
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(outcome, Outcome::Cancelled);
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
  EXPECT_EQ(RecordBytes(session.clients.Table().Clients[2]), RecordBytes(before));
}

// ---- Deleting names -------------------------------------------------------------------

class DeleteNamesTest : public ClientFileFixture {
 protected:
  // Every client gets the full answer sheet. The deleted argument is the NameDeleted flag: '0' for
  // a name still present, '1' for one already removed.
  static ClientRecord Client(const std::string& name, char deleted) {
    ClientRecord r = NewClientRecord(name, "30", '1', '2', '3', "01/02/2026");
    SetField(r.Responses, EveryDigitAnswerSheet());
    r.NameDeleted[0] = deleted;
    return r;
  }
};

TEST_F(DeleteNamesTest, NoLeavesTheFileAsItWas) {
  WriteFile({Client("Al First", '0'), Client("Bea Second", '0')});
  session.clients.Select(2);
  AnswerBoxes({ui::Answer::No});
  EXPECT_EQ(nav::DeleteClientNames(services, nullptr, session), Outcome::Cancelled);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "WARNING!");
  EXPECT_EQ(boxes[0].text,
            "You are about to delete the Client Name from\n"
            "all tests on this diskette. This should not be done\n"
            "until you have printed all reports and are finished\n"
            "with this diskette and ready to return it.\n"
            "\n"
            "Are you SURE you want to do this?");
  EXPECT_EQ(boxes[0].icon, ui::Icon::Critical);
  EXPECT_EQ(boxes[0].buttons, ui::Buttons::YesNo);
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName), fileBefore);
  EXPECT_EQ(session.clients.CurrentClient(), 2);
  EXPECT_EQ(session.clients.Table().Clients[1].NameDeleted[0], '0');
}

// Clients 1 and 3 are already marked; client 2 has a name and client 4 a blank one. The message
// counts 2, so only records 2 and 4 are deleted now. Records 1 and 3 stay byte for byte as they
// were, and the current client moves from 3 to 1.
TEST_F(DeleteNamesTest, OnlyRecordsNotYetDeletedAreRewritten) {
  WriteFile({Client("X$k4 zz", '1'), Client("Bea Q Second", '0'), Client("q#R  w", '1'),
             Client("", '0')});
  session.clients.Select(3);
  AnswerBoxes({ui::Answer::Yes});
  EXPECT_EQ(nav::DeleteClientNames(services, nullptr, session), Outcome::Completed);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, ui::ApplicationTitle());
  EXPECT_EQ(boxes[1].text,
            "Process complete. Press Enter to continue.\n\n"
            "The names of 2 clients were deleted. No report or copy of a report with client names "
            "was left to remove.\n\nReports saved as PDF files are not changed.");
  EXPECT_EQ(boxes[1].icon, ui::Icon::None);
  EXPECT_EQ(session.clients.CurrentClient(), 1);
  EXPECT_EQ(session.clients.ClientCount(), 4);
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(session.clients.Table().Clients[n].NameDeleted[0], '1') << n;

  EXPECT_EQ(Record(1), fileBefore.substr(0, kRecordSize));
  EXPECT_EQ(Record(3), fileBefore.substr(2 * kRecordSize, kRecordSize));
  // The name is bytes 0 to 24 of a record and the flag is byte 195. The bytes 25 to 194 between
  // them must not change.
  const std::string before2 = fileBefore.substr(kRecordSize, kRecordSize), after2 = Record(2);
  EXPECT_EQ(after2[195], '1');
  EXPECT_EQ(after2.substr(25, 170), before2.substr(25, 170));
  // A uniform draw gives a letter back now and then; the whole name, practically never.
  EXPECT_NE(after2.substr(0, 25), before2.substr(0, 25));
  for (int i = 0; i < 25; ++i) {
    // Each position keeps whether it holds a space, so the name's spacing survives while its
    // letters are replaced.
    EXPECT_EQ(after2[i] == ' ', before2[i] == ' ') << i;
    if (before2[i] != ' ') {
      // Not the old +3/+7 rule.
      const unsigned char c = static_cast<unsigned char>(before2[i]);
      // This fails only when both this byte and the next equal their shifted value, +3 for an odd
      // code and +7 for an even one: 'A' (65) would give 'D', and 'B' (66) would give 'I'.
      // Checking a pair keeps one chance match from failing the test.
      EXPECT_FALSE(static_cast<unsigned char>(after2[i]) ==
                       static_cast<unsigned char>(c + (c % 2 ? 3 : 7)) &&
                   static_cast<unsigned char>(after2[i + 1]) ==
                       static_cast<unsigned char>(before2[i + 1] + (before2[i + 1] % 2 ? 3 : 7)))
          << i;
    }
  }
  // A blank name stays blank and is marked.
  EXPECT_EQ(Record(4).substr(0, 25), std::string(25, ' '));
  EXPECT_EQ(Record(4)[195], '1');
  EXPECT_EQ(ReadFileBytes(session.install.DataFileName).size(), fileBefore.size());
  // The table holds what the file holds.
  EXPECT_EQ(RecordBytes(session.clients.Table().Clients[2]), after2);
}

// With the file renamed away the rewrite fails; the scripted answers are Yes to the warning and
// Cancel to the failure box. The file is renamed back right after the call, before any ASSERT can
// end the test early.
TEST_F(DeleteNamesTest, AFailedWriteIsReported) {
  WriteFile({Client("Al First", '0')});
  // The data disk taken out: the loaded file is not there any more.
  const auto file = session.install.DataFileName;
  std::filesystem::rename(file, dir.path() / "DATA201.OUT");
  AnswerBoxes({ui::Answer::Yes, ui::Answer::Cancel});
  EXPECT_EQ(nav::DeleteClientNames(services, nullptr, session), Outcome::Cancelled);
  std::filesystem::rename(dir.path() / "DATA201.OUT", file);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Delete Names");
  EXPECT_EQ(boxes[1].icon, ui::Icon::Critical);
  EXPECT_EQ(session.clients.Table().Clients[1].NameDeleted[0], '0');
  EXPECT_EQ(FieldTrimmed(session.clients.Table().Clients[1].Name), "Al First");
  EXPECT_EQ(session.clients.CurrentClient(), 1);
}

TEST_F(DeleteNamesTest, RetryOnceTheFileIsBackDeletesEveryName) {
  WriteFile({Client("Al First", '0'), Client("Bea Second", '0'), Client("Cy Gone", '1')});
  const auto file = session.install.DataFileName;
  const auto away = dir.path() / "DATA201.OUT";
  std::filesystem::rename(file, away);
  // The function answers Yes to the warning and Ok to any other box that is not RetryCancel. The
  // RetryCancel box puts the file back and then answers Retry, so the second attempt finds the
  // file. Client 3 was already marked, so the final count is 2.
  services.messageBox = [&](QWidget*, const ui::MessageBoxRequest& r) {
    boxes.push_back(r);
    if (r.buttons == ui::Buttons::YesNo) return ui::Answer::Yes;
    if (r.buttons != ui::Buttons::RetryCancel) return ui::Answer::Ok;
    std::filesystem::rename(away, file);
    return ui::Answer::Retry;
  };
  EXPECT_EQ(nav::DeleteClientNames(services, nullptr, session), Outcome::Completed);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1].title, "Delete Names");
  EXPECT_EQ(boxes[1].icon, ui::Icon::Critical);
  EXPECT_TRUE(boxes[1].text.startsWith("The client names could not all be deleted.\n"))
      << boxes[1].text.toStdString();
  EXPECT_TRUE(
      boxes[2].text.startsWith("Process complete. Press Enter to continue.\n\n"
                               "The names of 2 clients were deleted."))
      << boxes[2].text.toStdString();
  const std::string after = ReadFileBytes(file);
  ASSERT_EQ(after.size(), fileBefore.size());
  // Every record carries the flag, in the file and in the table alike. Record 3's bytes are left
  // exactly as they were.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(Record(n)[195], '1') << n;
    EXPECT_EQ(RecordBytes(session.clients.Table().Clients[n]), Record(n)) << n;
  }
  EXPECT_EQ(Record(3), fileBefore.substr(2 * kRecordSize, kRecordSize));
  EXPECT_EQ(session.clients.CurrentClient(), 1);
}

}  // namespace
}  // namespace vlt
