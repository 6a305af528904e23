// The presentation's recordings through a real sound server: a private PulseAudio with a null
// sink, whose monitor parecord records while keys are pressed. Each recording is found in what
// was really played, in order; a new screen cuts the last one off; damaged recordings are skipped
// and the test goes on.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QTest>
#include <QTextEdit>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "clients/ClientFile.h"
#include "clients/NewClient.h"
#include "shell/Session.h"
#include "shell/windows/Navigation.h"
#include "support/FileBytes.h"
#include "support/GuiTestSupport.h"
#include "support/NewClientWindows.h"
#include "support/PrivateServices.h"
#include "support/SoundCapture.h"
#include "support/TempDir.h"
#include "support/TestSession.h"
#include "support/WaveFiles.h"
#include "testing/QuestionDbFixture.h"
#include "testing/QuestionStore.h"
#include "testing/Recording.h"
#include "testing/windows/SoundPlayer.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 22050;  // the sample recordings' own rate, so the sink plays them unchanged

test::PrivatePulseServer* server = nullptr;
std::string serverProblem;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A recording of the sample installation, spoken at build time; else a made-up one of the same
// shape (syllables of noise), so the test needs no speech synthesiser.
std::string SpokenOr(const std::string& name, unsigned seed, int ms) {
  const fs::path spoken = fs::path(VLT_APP_DIR) / "vlttest/sound/English" / (name + ".wav");
  if (fs::exists(spoken)) return test::ReadFileBytes(spoken);
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0, 4000);
  std::vector<std::int16_t> s(static_cast<std::size_t>(kRate) * ms / 1000);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double syllable = std::max(0.0, std::sin(M_PI * static_cast<double>(i % 4410) / 4410));
    s[i] = static_cast<std::int16_t>(std::clamp(noise(random) * syllable, -32000.0, 32000.0));
  }
  return test::WaveBytes({}, test::Pcm16(s));
}

std::vector<float> Samples(const std::string& wav) {
  const test::TempDir dir;
  test::WriteFileBytes(dir.path() / "r.wav", wav);
  std::string why;
  const auto rec = LoadRecording(dir.path() / "r.wav", &why);
  std::vector<float> out;
  if (rec)
    for (const std::int16_t s : rec->samples) out.push_back(static_cast<float>(s) / 32768.0f);
  return out;
}

// Standard error into a file while it lives, to read what the program noted there.
class CapturedStderr {
 public:
  explicit CapturedStderr(fs::path file) : file_(std::move(file)) {
    std::fflush(stderr);
    saved_ = dup(2);
    const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    dup2(fd, 2);
    close(fd);
  }
  ~CapturedStderr() { Restore(); }
  std::string Text() {
    Restore();
    return test::ReadFileBytes(file_);
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }
  fs::path file_;
  int saved_ = -1;
};

class SoundOutputTest : public test::GuiTest {
 protected:
  static void SetUpTestSuite() {
    server = new test::PrivatePulseServer;
    serverProblem = server->Start(kRate);
    // Before Qt first looks for audio devices, which it does once per process.
    if (serverProblem.empty()) setenv("PULSE_SERVER", server->Address().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  void SetUp() override {
    GuiTest::SetUp();
    if (!serverProblem.empty()) GTEST_SKIP() << "no private PulseAudio server: " << serverProblem;
    if (!test::HaveProgram("parecord")) GTEST_SKIP() << "parecord is not installed";
    auto& install = session.install;
    install.AppFolder = dir.path();
    install.DatabaseFileName = dir.path() / "VLT32.MDB";
    install.DataFileName = dir.path() / "data" / "DATA201.VLT";
    install.SoundRoot = dir.path() / "snd";
    fs::create_directories(install.DataFileName.parent_path());
    test::WriteQuestionDb(install.DatabaseFileName, {"English"});
    draft = *session.clients.DraftForNextSlot(
        NewClientRecord("NEW CLIENT", "34", '1', '2', '3', "03/14/2026"));
  }

  void Recording(const std::string& name, const std::string& bytes) {
    const fs::path file = SoundFileName(session.install.SoundRoot, "English", name);
    fs::create_directories(file.parent_path());
    test::WriteFileBytes(file, bytes);
  }

  // Sends a key to whatever has the focus and answers when it was sent. Handling it must not
  // wait on the sound: the guard only catches a hang.
  Clock::time_point Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    EXPECT_NE(target, nullptr) << "nothing has the focus";
    const auto sent = Clock::now();
    if (target) QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
    EXPECT_LT(Ms(Clock::now() - sent), 1000) << "key " << key << " held the window up";
    return sent;
  }

  static std::string Screen(QDialog* form) {
    if (form->findChild<QGroupBox*>("fraInstructions")->isVisible()) return "instructions";
    return form->findChild<QTextEdit*>("txtQuestion")
        ->toPlainText()
        .section(". ", 0, 0)
        .toStdString();
  }

  test::TempDir dir;
  Session session = test::MakeSession();
  NewClientDraft draft;
};

TEST_F(SoundOutputTest, TheServersNullSinkCountsAsASoundOutput) {
  // So an on-screen test starts without the no-sound question.
  EXPECT_TRUE(services.SoundOutputFound());
}

TEST_F(SoundOutputTest, EachScreenPlaysItsRecordingInOrderAndANewScreenCutsTheLastOff) {
  struct Step {
    std::string file;  // in the question database's names
    std::string wav;   // what it holds
    int key;           // that starts it (0: the window's opening)
    int holdMs;        // before the next key
    Clock::time_point at{};
  };
  std::vector<Step> steps = {
      {"Inst0", SpokenOr("Inst0", 1, 8000), 0, 1200},
      {"Inst1", SpokenOr("Inst1", 2, 8000), Qt::Key_Return, 1200},
      {"Q1", SpokenOr("Q001", 3, 3800), Qt::Key_Return, 1200},
      {"A1_1", SpokenOr("A_TRUE", 4, 680), Qt::Key_Down, 1000},
      {"A1_2", SpokenOr("A_FALSE", 5, 700), Qt::Key_Down, 1000},
      {"Q2", SpokenOr("Q002", 6, 2300), Qt::Key_Return, 1200},
  };
  for (const Step& s : steps) Recording(s.file, s.wav);

  test::MonitorCapture capture;
  ASSERT_EQ(capture.Start(test::PrivatePulseServer::kSink, kRate, dir.path() / "parecord.log"), "");
  Clock::time_point abandoned{};
  WhenModal("frmPresentQA", [&](QDialog* form) {
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    steps[0].at = Clock::now();
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (i > 0) steps[i].at = Key(steps[i].key);
      QTest::qWait(steps[i].holdMs);
    }
    EXPECT_EQ(Screen(form), "2");
    abandoned = Key(Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier);
  });
  test::PresentQA(services, session, draft, QStringLiteral("English"));
  QTest::qWait(500);
  capture.Stop();
  const auto& heard = capture.samples();
  ASSERT_GT(heard.size(), static_cast<std::size_t>(kRate * 5)) << "parecord recorded too little";

  std::size_t from = 0;
  std::vector<test::Found> found;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.file);
    const test::Found f = test::FindRecording(heard, Samples(s.wav), from);
    ASSERT_TRUE(f.found);
    EXPECT_GT(f.score, 0.9);
    found.push_back(f);
    from = static_cast<std::size_t>(std::max(0.0, f.start + f.played * 0.5));
  }

  std::printf("sound: recording, onset after its key, heard of it, cut-off after the next key\n");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].file);
    const test::Found& f = found[i];
    const double onset = Ms(capture.TimeOf(f.start) - steps[i].at);
    if (i > 0) {
      // Started by its own key and not before it (to within a 10 ms fragment of the recorder).
      EXPECT_GT(onset, -15);
      EXPECT_LT(onset, 1000);
    }
    const auto next = i + 1 < steps.size() ? steps[i + 1].at : abandoned;
    const double cut = Ms(capture.TimeOf(f.start + f.played) - next);
    std::printf("sound: %-5s %7.1f ms %6.0f of %6.0f ms %7.1f ms\n", steps[i].file.c_str(), onset,
                f.played * 1000 / kRate, f.length * 1000 / kRate, cut);
    if (f.length - f.played > kRate / 5.0) {
      // Cut off: by the next key, and at most a block after it (the block size bounds the check).
      EXPECT_LT(cut, 150);
      if (i + 1 < steps.size()) {
        EXPECT_LE(f.start + f.played, found[i + 1].start + 220);
      }
    }
  }
  // The long ones were cut; the short answers played to their end.
  for (std::size_t i : {0u, 1u, 2u, 5u}) EXPECT_LT(found[i].played, found[i].length - kRate / 5.0);
  for (std::size_t i : {3u, 4u}) EXPECT_EQ(found[i].played, found[i].length);
  // Closing the window stops the sound: nothing is heard from shortly after the abandon key on.
  const auto quietFrom = static_cast<std::size_t>(capture.SampleAt(abandoned) + kRate * 0.15);
  double loudest = 0;
  for (std::size_t i = quietFrom; i < heard.size(); ++i)
    loudest = std::max(loudest, std::fabs(double{heard[i]}));
  EXPECT_LT(loudest, 0.01);
}

// Recordings copied from a FAT diskette come with their names in upper case, folders too; the
// old platform played them, and so does the program.
TEST_F(SoundOutputTest, RecordingsNamedInAnyCasePlay) {
  const struct {
    std::string path;  // under the sound root, as the copy named it
    std::string wav;
  } files[] = {
      {"VLTTEST/SOUND/ENGLISH/INST0.WAV", SpokenOr("Inst0", 1, 1500)},
      {"VLTTEST/SOUND/ENGLISH/inst1.wav", SpokenOr("Inst1", 2, 1500)},
      {"VLTTEST/SOUND/ENGLISH/Q1.WAV", SpokenOr("Q001", 3, 1500)},
  };
  for (const auto& f : files) {
    const fs::path file = session.install.SoundRoot / f.path;
    fs::create_directories(file.parent_path());
    test::WriteFileBytes(file, f.wav);
  }
  test::MonitorCapture capture;
  ASSERT_EQ(capture.Start(test::PrivatePulseServer::kSink, kRate, dir.path() / "parecord.log"), "");
  std::vector<std::string> screens;
  WhenModal("frmPresentQA", [&](QDialog* form) {
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    QTest::qWait(1200);
    Key(Qt::Key_Return);
    QTest::qWait(1200);
    Key(Qt::Key_Return);
    screens.push_back(Screen(form));
    QTest::qWait(1200);
    Key(Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier);
  });
  test::PresentQA(services, session, draft, QStringLiteral("English"));
  QTest::qWait(300);
  capture.Stop();
  EXPECT_EQ(screens, std::vector<std::string>{"1"});
  std::size_t from = 0;
  for (const auto& f : files) {
    SCOPED_TRACE(f.path);
    const test::Found found = test::FindRecording(capture.samples(), Samples(f.wav), from);
    ASSERT_TRUE(found.found);
    EXPECT_GT(found.score, 0.9);
    from = static_cast<std::size_t>(found.start + found.played * 0.5);
  }
}

TEST_F(SoundOutputTest, DamagedRecordingsAreSkippedOnceNotedAndTheTestGoesOn) {
  const std::string real = SpokenOr("Q001", 3, 3800);
  std::string claims2GB = test::WaveBytes({}, std::string(956, '\x11'));
  claims2GB.replace(4, 4, std::string("\xF8\xFF\xFF\x7F", 4));
  claims2GB.replace(40, 4, std::string("\xD4\xFF\xFF\x7F", 4));
  std::mt19937 random(14);
  std::string noise(8000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string answer = SpokenOr("A_FALSE", 5, 700);
  Recording("Inst0", "");                            // 0 bytes
  Recording("Inst1", claims2GB);                     // claims 2 GB over 1000 bytes
  Recording("Q1", real.substr(0, real.size() / 2));  // a real recording cut in half
  Recording("A1_1", noise);                          // random bytes
  Recording("A1_2", answer);                         // sound again
  ASSERT_EQ(claims2GB.size(), 1000u);

  test::MonitorCapture capture;
  ASSERT_EQ(capture.Start(test::PrivatePulseServer::kSink, kRate, dir.path() / "parecord.log"), "");
  CapturedStderr err(dir.path() / "stderr.txt");
  std::vector<std::string> screens;
  WhenModal("frmPresentQA", [&](QDialog* form) {
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
    screens.push_back(Screen(form));
    Key(Qt::Key_Return);  // the general instructions' recording was empty
    screens.push_back(Screen(form));
    Key(Qt::Key_Return);  // section 1's claimed 2 GB
    screens.push_back(Screen(form));
    Key(Qt::Key_Down);  // the answer's recording is noise
    Key(Qt::Key_Up);    // the question's cut in half, again
    Key(Qt::Key_Down);  // the noise again
    Key(Qt::Key_Down);  // a good recording
    QTest::qWait(1000);
    Key(Qt::Key_Return);
    screens.push_back(Screen(form));
    Key(Qt::Key_F10, Qt::ShiftModifier | Qt::AltModifier);
  });
  test::PresentQA(services, session, draft, QStringLiteral("English"));
  const std::string noted = err.Text();
  QTest::qWait(300);
  capture.Stop();

  EXPECT_EQ(screens, (std::vector<std::string>{"instructions", "instructions", "1", "2"}));
  // Each damaged file named once on standard error, with its reason; the good one not at all.
  for (const char* name : {"Inst0.wav", "Inst1.wav", "Q1.wav", "A1_1.wav"}) {
    SCOPED_TRACE(name);
    const std::string line = std::string("/English/") + name + " skipped";
    const auto at = noted.find(line);
    ASSERT_NE(at, std::string::npos) << noted;
    EXPECT_EQ(noted.find(line, at + 1), std::string::npos) << "noted twice:\n" << noted;
  }
  EXPECT_EQ(noted.find("A1_2.wav"), std::string::npos) << noted;
  EXPECT_NE(noted.find("cut short"), std::string::npos) << noted;
  // The good recording after them still sounded.
  const test::Found f = test::FindRecording(capture.samples(), Samples(answer), 0);
  EXPECT_TRUE(f.found);
  EXPECT_GT(f.score, 0.9);
}

}  // namespace
}  // namespace vlt
